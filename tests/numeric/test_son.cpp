// WAV sound vector: files made by Python's wave module (tests/data/son,
// made once with python3's wave) are read; files written here are checked
// byte by byte and, when python3 is present, by Python's wave module.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "cheminsessai.h"
#include "numeric/dossiers.h"
#include "numeric/son.h"

namespace fs = std::filesystem;

namespace {

const std::string donnees = std::string(KORVANEL_TEST_DATA) + "/son/";

class Son : public ::testing::Test {
protected:
  void SetUp() override {
    dossier = fs::temp_directory_path() / ("korvanel-test-son-" + std::to_string(::getpid()));
    fs::create_directories(dossier);
  }
  void TearDown() override { fs::remove_all(dossier); }
  std::string chemin(const std::string& nom) const { return (dossier / nom).string(); }

  fs::path dossier;
};

std::vector<unsigned char> octetsDe(const std::string& nom) {
  std::ifstream f(nom, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void ecritOctets(const std::string& nom, const std::vector<unsigned char>& o) {
  std::ofstream f(nom, std::ios::binary);
  f.write(reinterpret_cast<const char*>(o.data()), static_cast<std::streamsize>(o.size()));
}

void ajoute32(std::vector<unsigned char>& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void ajoute16(std::vector<unsigned char>& o, uint16_t v) {
  o.push_back(static_cast<unsigned char>(v));
  o.push_back(static_cast<unsigned char>(v >> 8));
}

// A WAV file with the given fmt fields and chunks between fmt and data.
std::vector<unsigned char> fabriqueWav(uint16_t format, uint16_t canaux, uint32_t freq, uint16_t bits,
                                       const std::vector<unsigned char>& echantillons,
                                       const std::vector<unsigned char>& blocsAvant = {},
                                       uint32_t tailleFmt = 16) {
  std::vector<unsigned char> o;
  for (char c : std::string("RIFF")) o.push_back(static_cast<unsigned char>(c));
  ajoute32(o, static_cast<uint32_t>(4 + 8 + tailleFmt + blocsAvant.size() + 8 + echantillons.size()));
  for (char c : std::string("WAVEfmt ")) o.push_back(static_cast<unsigned char>(c));
  ajoute32(o, tailleFmt);
  ajoute16(o, format);
  ajoute16(o, canaux);
  ajoute32(o, freq);
  ajoute32(o, freq * canaux * bits / 8);
  ajoute16(o, static_cast<uint16_t>(canaux * bits / 8));
  ajoute16(o, bits);
  for (uint32_t i = 16; i < tailleFmt; ++i) o.push_back(0);
  o.insert(o.end(), blocsAvant.begin(), blocsAvant.end());
  for (char c : std::string("data")) o.push_back(static_cast<unsigned char>(c));
  ajoute32(o, static_cast<uint32_t>(echantillons.size()));
  o.insert(o.end(), echantillons.begin(), echantillons.end());
  return o;
}

bool pythonPresent() { return std::system("python3 -c 'import wave' >/dev/null 2>&1") == 0; }

}  // namespace

TEST_F(Son, LitLesFichiersDuModuleWaveDePython) {
  TvecteurSon s;
  s.lit(donnees + "mono8.wav");
  EXPECT_FALSE(s.stereo);
  EXPECT_EQ(s.formatWave, f8);
  EXPECT_EQ(s.freqAudio, 8000u);
  ASSERT_EQ(s.NbrePoints(), 4);
  EXPECT_FLOAT_EQ(s.valeur[0], -1.0f);
  EXPECT_FLOAT_EQ(s.valeur[1], 0.0f);
  EXPECT_FLOAT_EQ(s.valeur[2], 0.9921875f);
  EXPECT_FLOAT_EQ(s.valeur[3], -0.5f);
  EXPECT_TRUE(s.valeurBis.empty());

  s.lit(donnees + "stereo16.wav");
  EXPECT_TRUE(s.stereo);
  EXPECT_EQ(s.formatWave, f16);
  EXPECT_EQ(s.freqAudio, 44100u);
  ASSERT_EQ(s.NbrePoints(), 3);
  ASSERT_EQ(s.valeurBis.size(), 3u);
  EXPECT_FLOAT_EQ(s.valeur[0], -1.0f);
  EXPECT_NEAR(s.valeurBis[0], 0.999969, 1e-6);
  EXPECT_FLOAT_EQ(s.valeur[1], 0.0f);
  EXPECT_FLOAT_EQ(s.valeurBis[1], 1.0f / 32768);
  EXPECT_FLOAT_EQ(s.valeur[2], 0.5f);
  EXPECT_FLOAT_EQ(s.valeurBis[2], -0.5f);

  s.lit(donnees + "stereo8.wav");
  EXPECT_TRUE(s.stereo);
  ASSERT_EQ(s.NbrePoints(), 2);
  EXPECT_FLOAT_EQ(s.valeur[0], -1.0f);
  EXPECT_FLOAT_EQ(s.valeurBis[0], 0.9921875f);
  EXPECT_FLOAT_EQ(s.valeur[1], 0.0f);
  EXPECT_FLOAT_EQ(s.valeurBis[1], -127.0f / 128);

  s.lit(donnees + "mono16.wav");
  EXPECT_FALSE(s.stereo);
  EXPECT_EQ(s.freqAudio, 22050u);
  ASSERT_EQ(s.NbrePoints(), 5);
  EXPECT_FLOAT_EQ(s.valeur[1], 1000.0f / 32768);
  EXPECT_FLOAT_EQ(s.valeur[4], -1.0f);
}

TEST_F(Son, VingtQuatreEtTrenteDeuxBitsEtBlocAvantLesDonnees) {
  // A LIST chunk whose text holds "data" comes before the data chunk.
  std::vector<unsigned char> list = {'L', 'I', 'S', 'T', 12, 0, 0, 0, 'I', 'N', 'F', 'O',
                                     'm', 'e', 't', 'a', 'd', 'a', 't', 'a'};
  std::string nom = chemin("s24.wav");
  ecritOctets(nom, fabriqueWav(1, 1, 48000, 24, {0x00, 0x00, 0x80, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x7F}, list));
  TvecteurSon s;
  s.lit(nom);
  EXPECT_EQ(s.formatWave, f24);
  ASSERT_EQ(s.NbrePoints(), 3);
  EXPECT_FLOAT_EQ(s.valeur[0], -1.0f);
  EXPECT_FLOAT_EQ(s.valeur[1], 1.0f / 8388608);
  EXPECT_FLOAT_EQ(s.valeur[2], 8388607.0f / 8388608);

  // IEEE float samples.
  float f[2] = {0.25f, -0.75f};
  std::vector<unsigned char> o(reinterpret_cast<unsigned char*>(f), reinterpret_cast<unsigned char*>(f) + 8);
  ecritOctets(nom, fabriqueWav(3, 1, 8000, 32, o));
  s.lit(nom);
  EXPECT_EQ(s.formatWave, f32);
  ASSERT_EQ(s.NbrePoints(), 2);
  EXPECT_FLOAT_EQ(s.valeur[0], 0.25f);
  EXPECT_FLOAT_EQ(s.valeur[1], -0.75f);

  // 32-bit integer PCM is read as integers.
  ecritOctets(nom, fabriqueWav(1, 1, 8000, 32, {0, 0, 0, 0x40, 0, 0, 0, 0x80}));
  s.lit(nom);
  ASSERT_EQ(s.NbrePoints(), 2);
  EXPECT_FLOAT_EQ(s.valeur[0], 0.5f);
  EXPECT_FLOAT_EQ(s.valeur[1], -1.0f);
}

// WAVE_FORMAT_EXTENSIBLE: the sample format is the sub-format's first two
// bytes (PCM 1, float 3); a longer fmt chunk moves the chunks after it.
TEST_F(Son, FormatExtensiblePcmEtFlottant) {
  const std::string nom = chemin("ext.wav");
  std::vector<unsigned char> o =
      fabriqueWav(0xFFFE, 2, 96000, 24, {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x40, 0, 0, 0}, {}, 40);
  o[20 + 24] = 1;  // sub-format: PCM
  ecritOctets(nom, o);
  TvecteurSon s;
  s.lit(nom);
  EXPECT_TRUE(s.stereo);
  EXPECT_EQ(s.freqAudio, 96000u);
  ASSERT_EQ(s.NbrePoints(), 2);
  EXPECT_FLOAT_EQ(s.valeur[0], -1.0f);
  EXPECT_FLOAT_EQ(s.valeurBis[0], 8388607.0f / 8388608);
  EXPECT_FLOAT_EQ(s.valeur[1], 0.5f);
  EXPECT_FLOAT_EQ(s.valeurBis[1], 0.0f);

  float f[2] = {0.25f, -0.75f};
  o = fabriqueWav(0xFFFE, 1, 8000, 32, {reinterpret_cast<unsigned char*>(f), reinterpret_cast<unsigned char*>(f) + 8}, {}, 40);
  o[20 + 24] = 3;  // sub-format: IEEE float
  ecritOctets(nom, o);
  s.lit(nom);
  ASSERT_EQ(s.NbrePoints(), 2);
  EXPECT_FLOAT_EQ(s.valeur[1], -0.75f);

  // Files written by the ffmpeg program (24-bit and float at 96 kHz), when
  // it is installed.
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "pas de ffmpeg";
  for (const char* codec : {"pcm_s24le", "pcm_f32le"}) {
    const std::string cible = chemin(std::string(codec) + ".wav");
    const std::string commande = "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
                                 "sine=frequency=1000:sample_rate=96000:duration=0.5 -c:a " +
                                 std::string(codec) + " '" + cible + "'";
    ASSERT_EQ(std::system(commande.c_str()), 0) << commande;
    s.lit(cible);
    EXPECT_EQ(s.freqAudio, 96000u) << codec;
    EXPECT_EQ(s.NbrePoints(), 48000) << codec;
    float crete = 0;
    for (float v : s.valeur) crete = std::max(crete, std::fabs(v));
    EXPECT_NEAR(crete, 0.125, 0.01) << codec;  // the generator's amplitude
  }
}

TEST_F(Son, ErreursDeLecture) {
  auto texte = [](const std::string& t) { return std::vector<unsigned char>(t.begin(), t.end()); };
  struct Cas {
    std::vector<unsigned char> octets;
    const char* message;
  };
  std::vector<unsigned char> deux = {0, 0, 0, 0};
  std::vector<unsigned char> sansData = fabriqueWav(1, 1, 8000, 16, deux);
  sansData[36] = 'x';  // "data" becomes "xata"
  const Cas cas[] = {
      {fabriqueWav(0xFFFE, 1, 8000, 16, deux, {}, 40), "Format de fichier attendu : PCM"},
      {fabriqueWav(2, 1, 8000, 16, deux), "Format de fichier attendu : PCM"},
      {fabriqueWav(1, 1, 8000, 12, deux), "Format de fichier attendu : PCM 8/16/24/32 bits"},
      {sansData, "Problème de lecture du fichier .wav"},
      {{'R', 'I', 'F', 'F'}, "Problème de lecture du fichier .wav"},
      {{}, "Problème de lecture du fichier .wav"},
      // Text files named .wav, longer and shorter than a header.
      {texte("t;y\n0;1,5\n0,1;2,25\n0,2;3\n0,3;3,5\n"), "Format de fichier attendu : PCM"},
      {texte("t;y\n0;1\n"), "Format de fichier attendu : PCM"},
  };
  std::string nom = chemin("faux.wav");
  for (const auto& c : cas) {
    ecritOctets(nom, c.octets);
    TvecteurSon s;
    s.lit(donnees + "mono16.wav");
    try {
      s.lit(nom);
      ADD_FAILURE() << "pas d'erreur pour " << c.message;
    } catch (const EWavError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(s.NbrePoints(), 0);
    EXPECT_TRUE(s.valeur.empty());
    EXPECT_TRUE(s.valeurBis.empty());
  }
  TvecteurSon s;
  try {
    s.lit(chemin("absent.wav"));
    ADD_FAILURE();
  } catch (const EWavError& e) {
    EXPECT_STREQ(e.what(), "Le fichier n'existe pas");
  }
}

// Headers that lie: the reader believes none of their sizes, refuses what
// no sound file holds before anything changes (the Fourier option included),
// and reads no more than the bytes the file has.
TEST_F(Son, EnTetesMensongers) {
  const std::vector<unsigned char> ech(1000, 0x11);
  auto avec = [&](std::vector<unsigned char> o, std::size_t i, std::uint32_t v, int octets) {
    for (int k = 0; k < octets; ++k) o[i + static_cast<std::size_t>(k)] = static_cast<unsigned char>(v >> (8 * k));
    return o;
  };
  const std::vector<unsigned char> mono = fabriqueWav(1, 1, 192000, 16, ech);
  struct Cas {
    std::vector<unsigned char> octets;
    const char* message;
  };
  const Cas cas[] = {
      // 65535 channels and 4 GB of data announced in 1 kB.
      {avec(avec(mono, 22, 65535, 2), 40, 0xFFFFFFF0u, 4), "Nombre de voies du fichier .wav incorrect"},
      {avec(mono, 22, 0, 2), "Nombre de voies du fichier .wav incorrect"},
      {avec(mono, 22, 65, 2), "Nombre de voies du fichier .wav incorrect"},
      {avec(mono, 24, 0, 4), "Fréquence d'échantillonnage du fichier .wav nulle"},
      {avec(mono, 0, 0x58464952u, 4), "Format de fichier attendu : PCM"},
      {avec(mono, 8, 0x49564141u, 4), "Format de fichier attendu : PCM"},
  };
  const std::string nom = chemin("menteur.wav");
  for (const Cas& c : cas) {
    ecritOctets(nom, c.octets);
    Periodique = true;
    TvecteurSon s;
    try {
      s.lit(nom);
      ADD_FAILURE() << "pas d'erreur pour " << c.message;
    } catch (const EWavError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(s.NbrePoints(), 0);
    EXPECT_TRUE(Periodique) << c.message;
  }
  // 4 GB of mono data announced, 1000 bytes there: 500 frames read, and the
  // sound is not taken for one cut at 2^22 frames.
  ecritOctets(nom, avec(fabriqueWav(1, 1, 8000, 16, ech), 40, 0xFFFFFFF0u, 4));
  TvecteurSon s;
  s.lit(nom);
  EXPECT_EQ(s.NbrePoints(), 500);
  EXPECT_FALSE(s.fichierTronque);
}

// A FIFO (or any other file that is not a regular one) is refused at once:
// opening it would wait for a writer forever.
TEST_F(Son, TubeRefuseSansAttendre) {
  const std::string tube = chemin("tube.wav");
  ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
  auto lecture = std::async(std::launch::async, [&] {
    TvecteurSon s;
    try {
      s.lit(tube);
    } catch (const EWavError& e) {
      return std::string(e.what());
    }
    return std::string();
  });
  if (lecture.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // Let the blocked reader go before failing.
    std::ofstream(tube) << "x";
    FAIL() << "la lecture attend un écrivain";
  }
  EXPECT_EQ(lecture.get(), "Problème d'ouverture du fichier .wav");
}

TEST_F(Son, ArrondiEtSaturationALEcriture) {
  TvecteurSon s;
  s.freqAudio = 8000;
  s.setNbrePoints(7);
  const float v[7] = {0.5f, 1.0f, -1.0f, 2.0f, -3.0f, 1.5f / 32768, 2.5f / 32768};
  std::copy(v, v + 7, s.valeur.begin());
  std::string nom = chemin("ecrit.wav");
  ASSERT_TRUE(s.ecrit(nom));
  auto o = octetsDe(nom);
  ASSERT_EQ(o.size(), 44u + 14u);
  EXPECT_EQ(std::string(o.begin(), o.begin() + 4), "RIFF");
  EXPECT_EQ(o[4] | (o[5] << 8), 14 + 36);
  EXPECT_EQ(std::string(o.begin() + 8, o.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(std::string(o.begin() + 36, o.begin() + 40), "data");
  auto echantillon = [&](int i) { return static_cast<int16_t>(o[44 + 2 * i] | (o[45 + 2 * i] << 8)); };
  EXPECT_EQ(echantillon(0), 16384);
  EXPECT_EQ(echantillon(1), 32767);   // 1.0 held at the top, not wrapped
  EXPECT_EQ(echantillon(2), -32768);
  EXPECT_EQ(echantillon(3), 32767);
  EXPECT_EQ(echantillon(4), -32768);
  EXPECT_EQ(echantillon(5), 2);       // 1.5 rounds to even
  EXPECT_EQ(echantillon(6), 2);       // 2.5 rounds to even
}

TEST_F(Son, EcritureRemplaceUnFichierPlusLongEtLitSansCorrection) {
  std::string nom = chemin("long.wav");
  ecritOctets(nom, std::vector<unsigned char>(5000, 0x55));
  TvecteurSon s;
  s.freqAudio = 192000;
  s.setNbrePoints(2000);
  for (int i = 0; i < 2000; ++i) s.valeur[static_cast<size_t>(i)] = (i % 7 - 3) / 8.0f;
  ASSERT_TRUE(s.ecrit(nom));
  EXPECT_EQ(fs::file_size(nom), 44u + 4000u);

  // A 16-bit mono sound above 96 kHz reads as it is and nothing is written.
  Periodique = true;
  TvecteurSon r;
  r.lit(nom);
  EXPECT_FALSE(Periodique);
  ASSERT_EQ(r.NbrePoints(), 2000);
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(r.valeur[static_cast<size_t>(i)], s.valeur[static_cast<size_t>(i)]) << i;
  EXPECT_FALSE(fs::exists(chemin("long-cor.wav")));
  std::size_t n = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dossier)) ++n;
  EXPECT_EQ(n, 1u);  // no temporary file left beside it
  Periodique = false;
}

TEST_F(Son, FichierEcritLuParLeModuleWaveDePython) {
  if (!pythonPresent()) GTEST_SKIP() << "python3 absent";
  TvecteurSon s;
  s.freqAudio = 11025;
  s.setNbrePoints(4);
  const float v[4] = {0.0f, 0.5f, -0.25f, 1.0f};
  std::copy(v, v + 4, s.valeur.begin());
  std::string nom = chemin("python.wav");
  ASSERT_TRUE(s.ecrit(nom));
  std::string sortie = chemin("python.txt");
  std::string commande = "python3 -c \"import wave,struct,sys; w=wave.open(sys.argv[1]); "
                         "n=w.getnframes(); print(w.getnchannels(), w.getsampwidth(), w.getframerate(), n, "
                         "*struct.unpack('<%dh' % n, w.readframes(n)))\" '" + nom + "' > '" + sortie + "'";
  ASSERT_EQ(std::system(commande.c_str()), 0);
  std::ifstream f(sortie);
  std::string ligne;
  std::getline(f, ligne);
  EXPECT_EQ(ligne, "1 2 11025 4 0 16384 -8192 32767");
}

// The one header writer of the program (the sound window's files, the
// decoded and recorded sounds, the graph's sound): each field at its
// offset for mono and stereo, 8 and 16 bits; the byte rate is rate ×
// channels × bytes per sample; the sizes are those given (data) and 36
// more (RIFF), so a header rewritten after the data describes the file.
TEST_F(Son, EnTeteWavDeChaqueFormat) {
  struct Cas {
    int canaux;
    std::uint32_t frequence;
    int bits;
    std::uint32_t donnees;
    std::uint32_t octetsParSeconde;  // rate × channels × bytes per sample
    std::uint16_t bloc;
  };
  const Cas cas[] = {{1, 8000, 16, 14, 16000, 2},
                     {2, 44100, 16, 4000, 176400, 4},
                     {1, 11025, 8, 3, 11025, 1},
                     {2, 22050, 8, 0, 44100, 2}};
  for (const Cas& c : cas) {
    const std::string h = EnteteWav(c.canaux, c.frequence, c.bits, c.donnees);
    ASSERT_EQ(h.size(), 44u);
    std::vector<unsigned char> attendu;
    for (char x : std::string("RIFF")) attendu.push_back(static_cast<unsigned char>(x));
    ajoute32(attendu, c.donnees + 36);
    for (char x : std::string("WAVEfmt ")) attendu.push_back(static_cast<unsigned char>(x));
    ajoute32(attendu, 16);
    ajoute16(attendu, 1);  // PCM
    ajoute16(attendu, static_cast<uint16_t>(c.canaux));
    ajoute32(attendu, c.frequence);
    ajoute32(attendu, c.octetsParSeconde);
    ajoute16(attendu, c.bloc);
    ajoute16(attendu, static_cast<uint16_t>(c.bits));
    for (char x : std::string("data")) attendu.push_back(static_cast<unsigned char>(x));
    ajoute32(attendu, c.donnees);
    EXPECT_EQ(std::vector<unsigned char>(h.begin(), h.end()), attendu) << c.canaux << " voies, " << c.bits << " bits";

    // Followed by its data, the file reads back as announced.
    std::vector<unsigned char> fichier(h.begin(), h.end());
    fichier.resize(44 + c.donnees, 0x80);
    const std::string nom = chemin("entete.wav");
    ecritOctets(nom, fichier);
    if (c.donnees == 0) continue;
    TvecteurSon s;
    s.lit(nom);
    EXPECT_EQ(s.NbrePoints(), static_cast<int>(c.donnees / c.bloc));
    EXPECT_EQ(s.stereo, c.canaux == 2);
    EXPECT_EQ(s.freqAudio, c.frequence);
  }
}
