// Sound: compressed files decoded into WAV, the decimation step and the
// transfer of an extract to the document.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "acquisition/decodeson.h"
#include "acquisition/selectionson.h"
#include "acquisition/transfertson.h"
#include "docfiles/configfenetres.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/moteur.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "numeric/son.h"

extern "C" {
#include <libavutil/log.h>
}

namespace fs = std::filesystem;

namespace {

std::uint32_t lu32(const std::vector<unsigned char>& o, std::size_t i) {
  return o[i] | (o[i + 1] << 8) | (o[i + 2] << 16) | (static_cast<std::uint32_t>(o[i + 3]) << 24);
}
std::uint16_t lu16(const std::vector<unsigned char>& o, std::size_t i) {
  return static_cast<std::uint16_t>(o[i] | (o[i + 1] << 8));
}

class SonTest : public ::testing::Test {
protected:
  void SetUp() override {
    DemarreCoeur();
    InstalleFenetresSansFenetre();
    dossier = fs::temp_directory_path() / ("korvanel-test-acqson-" + std::to_string(::getpid()));
    fs::create_directories(dossier);
  }
  void TearDown() override {
    fs::remove_all(dossier);
    RazCoeur();
  }
  std::string chemin(const std::string& nom) const { return (dossier / nom).string(); }
  // A sine made by the ffmpeg program, coded by codec into nom.
  bool fabrique(const std::string& nom, const std::string& codec, int canaux, double secondes = 2) {
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) return false;
    const std::string commande =
        "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i sine=frequency=440:sample_rate=44100:duration=" +
        std::to_string(secondes) + " -ac " + std::to_string(canaux) + " -c:a " + codec + " '" + chemin(nom) + "'";
    return std::system(commande.c_str()) == 0;
  }
  fs::path dossier;
};

// MP3, AAC and M4A files of a 440 Hz sine: the header agrees with the data
// (PCM 16 bits, the sizes patched), the samples are those of the source
// within one coded frame, and the spectrum finds the sine.
TEST_F(SonTest, DecodageEnWavEnteteEtFrequence) {
  struct Cas {
    const char* nom;
    const char* codec;
    int canaux;
  };
  const Cas cas[] = {{"la.mp3", "libmp3lame", 1}, {"la.aac", "aac", 2}, {"la.m4a", "aac", 1}, {"la6.m4a", "aac", 6}};
  for (const Cas& c : cas) {
    if (!fabrique(c.nom, c.codec, c.canaux)) GTEST_SKIP() << "pas de ffmpeg (ou de codec " << c.codec << ")";
    const std::string wav = chemin(std::string(c.nom) + ".wav");
    std::string erreur;
    int dernier = -1;
    ASSERT_TRUE(DecodeEnWav(chemin(c.nom), wav, erreur, [&](int p) {
      dernier = p;
      return true;
    })) << c.nom << " : " << erreur;
    EXPECT_GE(dernier, 0) << c.nom;
    std::ifstream f(wav, std::ios::binary);
    const std::vector<unsigned char> o{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    ASSERT_GT(o.size(), 44u);
    const int canaux = std::min(c.canaux, 2);
    EXPECT_EQ(lu16(o, 20), 1) << c.nom;
    EXPECT_EQ(lu16(o, 22), canaux) << c.nom;
    EXPECT_EQ(lu32(o, 24), 44100u) << c.nom;
    EXPECT_EQ(lu32(o, 28), 44100u * 2 * canaux) << c.nom;
    EXPECT_EQ(lu16(o, 32), 2 * canaux) << c.nom;
    EXPECT_EQ(lu16(o, 34), 16) << c.nom;
    EXPECT_EQ(lu32(o, 4), o.size() - 8) << c.nom;
    EXPECT_EQ(lu32(o, 40), o.size() - 44) << c.nom;

    TvecteurSon son;
    son.lit(wav);
    EXPECT_EQ(son.stereo, canaux == 2);
    EXPECT_NEAR(son.NbrePoints(), 88200, 2048) << c.nom;  // within a coded frame or two
    // The period of the sine, counted by its rises through a third of its
    // peak after a value under minus a third: the coding noise makes no
    // crossing. (Six channels are mixed down to two, at a lower level.)
    float crete = 0;
    for (float v : son.valeur) crete = std::max(crete, std::fabs(v));
    int montees = 0, premiere = -1, derniere = -1;
    bool bas = false;
    for (int i = 0; i < son.NbrePoints(); ++i) {
      const float v = son.valeur[static_cast<std::size_t>(i)];
      if (v < -crete / 3) bas = true;
      if (bas && v > crete / 3) {
        bas = false;
        if (premiere < 0) premiere = i;
        derniere = i;
        ++montees;
      }
    }
    ASSERT_GT(montees, 100) << c.nom << " crête " << crete;
    const double f0 = (montees - 1) * 44100.0 / (derniere - premiere);
    EXPECT_NEAR(f0, 440, 1) << c.nom;
  }
}

// Once a decoding has begun FFmpeg writes nothing on the standard error,
// not even its errors: the program says what fails in its own words.
TEST_F(SonTest, FFmpegMuetDesLeDecodage) {
  std::string erreur;
  EXPECT_FALSE(DecodeEnWav(chemin("absent.mp3"), chemin("absent.wav"), erreur));
  testing::internal::CaptureStderr();
  av_log(nullptr, AV_LOG_ERROR, "erreur de FFmpeg\n");
  av_log(nullptr, AV_LOG_WARNING, "note de FFmpeg\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SonTest, FichierIllisibleOuCibleImpossible) {
  std::string erreur;
  {
    std::ofstream f(chemin("faux.mp3"));
    f << "pas du son";
  }
  EXPECT_FALSE(DecodeEnWav(chemin("faux.mp3"), chemin("faux.wav"), erreur));
  EXPECT_EQ(erreur, "Problème de lecture du fichier son");
  EXPECT_FALSE(fs::exists(chemin("faux.wav")));
  EXPECT_FALSE(DecodeEnWav(chemin("absent.mp3"), chemin("absent.wav"), erreur));
  // A name that looks like a protocol is a file name all the same.
  EXPECT_FALSE(DecodeEnWav("concat:" + chemin("faux.mp3"), chemin("x.wav"), erreur));
  if (!fabrique("la.mp3", "libmp3lame", 1, 0.5)) GTEST_SKIP() << "pas de ffmpeg";
  EXPECT_FALSE(DecodeEnWav(chemin("la.mp3"), chemin("dossier-absent/la.wav"), erreur));
  EXPECT_EQ(erreur, "Impossible d'écrire le fichier son temporaire");
  EXPECT_FALSE(DecodeEnWav(chemin("la.mp3"), chemin("la.wav"), erreur, [](int) { return false; }));
  EXPECT_EQ(erreur, "Conversion interrompue");
  EXPECT_FALSE(fs::exists(chemin("la.wav")));
}

// Files that are sound files only by their name: playlists and
// concatenation lists (they would make the decoder read another file), a
// FIFO (it would wait forever) and a long FLAC named .mp3 (decoded no
// further than the 2^22 frames the sound window keeps, plus the one frame
// that tells it the sound was cut).
TEST_F(SonTest, ConteneursEtLongueursRefuses) {
  if (!fabrique("autre.wav", "pcm_s16le", 1, 0.5)) GTEST_SKIP() << "pas de ffmpeg";
  std::string erreur;
  std::ofstream(chemin("liste.mp3")) << "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n"
                                     << chemin("autre.wav") << "\n#EXT-X-ENDLIST\n";
  std::ofstream(chemin("concat.mp3")) << "ffconcat version 1.0\nfile '" << chemin("autre.wav") << "'\n";
  for (const char* nom : {"liste.mp3", "concat.mp3"}) {
    EXPECT_FALSE(DecodeEnWav(chemin(nom), chemin("sortie.wav"), erreur)) << nom;
    EXPECT_EQ(erreur, "Problème de lecture du fichier son") << nom;
    EXPECT_FALSE(fs::exists(chemin("sortie.wav"))) << nom;
  }
  const std::string tube = chemin("tube.mp3");
  ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
  auto decodage = std::async(std::launch::async, [&] {
    std::string e;
    return DecodeEnWav(tube, chemin("tube.wav"), e);
  });
  if (decodage.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    std::ofstream(tube) << "x";
    FAIL() << "le décodage attend un écrivain";
  }
  EXPECT_FALSE(decodage.get());

  // Ten minutes of silence at 8 kHz: 4 800 000 frames in a few kB.
  const std::string commande = "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
                               "anullsrc=sample_rate=8000:channel_layout=mono -t 600 -c:a flac -f flac '" +
                               chemin("long.mp3") + "'";
  ASSERT_EQ(std::system(commande.c_str()), 0);
  ASSERT_LT(fs::file_size(chemin("long.mp3")), 200000u);
  ASSERT_TRUE(DecodeEnWav(chemin("long.mp3"), chemin("long.wav"), erreur)) << erreur;
  EXPECT_EQ(fs::file_size(chemin("long.wav")), 44u + 2u * (TvecteurSon::NbrePointsMax + 1u));
  TvecteurSon s;
  s.lit(chemin("long.wav"));
  EXPECT_EQ(s.NbrePoints(), TvecteurSon::NbrePointsMax);
  EXPECT_TRUE(s.fichierTronque);
  EXPECT_EQ(s.freqAudio, 8000u);
}

// Damaged files of a few hundred bytes: a WAV whose INFO list claims
// gigabytes (FFmpeg would allocate them), refused at once; an MP3 that goes
// from stereo to mono, decoded whole (each frame converted with its own
// layout, not read past its planes).
TEST_F(SonTest, ListeInfoGeanteEtCanauxQuiChangent) {
  if (!fabrique("info.wav", "pcm_s16le", 1, 0.5)) GTEST_SKIP() << "pas de ffmpeg";
  std::string erreur;
  ASSERT_TRUE(ListesInfoRiffPlausibles(chemin("info.wav")));
  ASSERT_TRUE(DecodeEnWav(chemin("info.wav"), chemin("info-sortie.wav"), erreur)) << erreur;
  std::vector<unsigned char> o;
  {
    std::ifstream f(chemin("info.wav"), std::ios::binary);
    o.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  const std::string texte(o.begin(), o.end());
  const auto liste = texte.find("LIST");
  ASSERT_NE(liste, std::string::npos) << "ffmpeg écrit une liste INFO";
  o[liste + 4] = 0x00, o[liste + 5] = 0x1A, o[liste + 6] = 0x00, o[liste + 7] = 0x99;  // 2.5 GB
  o[liste + 16] = 0x00, o[liste + 17] = 0x00, o[liste + 18] = 0xF0, o[liste + 19] = 0x7F;  // its first tag: 2 GB
  std::ofstream(chemin("geante.wav"), std::ios::binary).write(reinterpret_cast<const char*>(o.data()),
                                                              static_cast<std::streamsize>(o.size()));
  EXPECT_FALSE(ListesInfoRiffPlausibles(chemin("geante.wav")));
  const auto debut = std::chrono::steady_clock::now();
  EXPECT_FALSE(DecodeEnWav(chemin("geante.wav"), chemin("geante-sortie.wav"), erreur));
  EXPECT_EQ(erreur, "Problème de lecture du fichier son");
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(2));

  ASSERT_TRUE(fabrique("mono.mp3", "libmp3lame", 1, 1));
  ASSERT_TRUE(fabrique("stereo.mp3", "libmp3lame", 2, 1));
  {
    std::ofstream mixte(chemin("mixte.mp3"), std::ios::binary);
    for (const char* n : {"stereo.mp3", "mono.mp3"}) mixte << std::ifstream(chemin(n), std::ios::binary).rdbuf();
  }
  ASSERT_TRUE(DecodeEnWav(chemin("mixte.mp3"), chemin("mixte.wav"), erreur)) << erreur;
  TvecteurSon s;
  s.lit(chemin("mixte.wav"));
  EXPECT_NEAR(s.NbrePoints() / 44100.0, 2.0, 0.1);
}

TEST(ChoixPasKor, PasEtFrequencesUsuelles) {
  struct Cas {
    int freq, debut, fin;
    int pas, frequence;
    const char* libelle;
  };
  const Cas cas[] = {
      {44100, 0, 1048575, 1, 44100, "FeKor=44100 Hz"},
      {44100, 0, 1048576, 2, 22050, "FeKor=22050 Hz"},
      {44100, 0, 2999999, 4, 11025, "FeKor=11025 Hz"},
      {22050, 0, 2499999, 3, 7350, "FeKor=7350 Hz ?!"},
      {48000, 0, 3999999, 4, 12000, "FeKor=12000 Hz"},
      {96000, 0, 3999999, 4, 24000, "FeKor=24000 Hz"},
      {96000, 10, 20, 1, 96000, "FeKor=96000 Hz"},
  };
  for (const Cas& c : cas) {
    const TpasKor p = ChoixPasKor(c.freq, c.debut, c.fin);
    EXPECT_EQ(p.pas, c.pas) << c.freq << " " << c.fin;
    EXPECT_EQ(p.frequence, c.frequence) << c.freq << " " << c.fin;
    EXPECT_EQ(LibelleFreqKor(p), c.libelle);
  }
}

TvecteurSon sonSinus(int n, int freq, bool stereo) {
  TvecteurSon s;
  s.stereo = stereo;
  s.freqAudio = static_cast<std::uint32_t>(freq);
  s.setNbrePoints(n);
  for (int i = 0; i < n; ++i) {
    s.valeur[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(2 * M_PI * 440 * i / freq));
    if (stereo) s.valeurBis[static_cast<std::size_t>(i)] = static_cast<float>(0.5 * std::cos(2 * M_PI * 440 * i / freq));
  }
  return s;
}

// A new document (t, s), then a stereo page added to it: sD comes first,
// the earlier page has no values for it.
TEST_F(SonTest, TransfertNouveauDocumentPuisNouvellePage) {
  const TvecteurSon mono = sonSinus(3000, 44100, false);
  std::string erreur;
  ASSERT_TRUE(TransfertSon(mono, 100, 1099, erreur)) << erreur;
  ASSERT_EQ(NbrePages, 1);
  EXPECT_EQ(ModeAcquisition, acqSon);
  const int t = IndexNom("t"), s = IndexNom("s");
  ASSERT_NE(t, GrandeurInconnue);
  ASSERT_NE(s, GrandeurInconnue);
  EXPECT_EQ(grandeurs[static_cast<std::size_t>(t)]->nomUnite(), "s");
  Tpage& p1 = *pages[1];
  ASSERT_EQ(p1.nmes(), 1000);
  EXPECT_DOUBLE_EQ(p1.ValeurVar[static_cast<std::size_t>(t)][999], 999.0 / 44100);
  EXPECT_EQ(p1.ValeurVar[static_cast<std::size_t>(s)][0], mono.valeur[100]);
  EXPECT_EQ(p1.CommentaireP, "Acquisition à fech=44100 Hz");
  const TreglagesGraphe& g = fenetresDocument.grapheVariab->Graphe(1);
  EXPECT_EQ(g.coordonnee[1].nomX, "t");
  EXPECT_EQ(g.coordonnee[1].nomY, "s");

  const TvecteurSon stereo = sonSinus(500, 44100, true);
  ASSERT_TRUE(TransfertSon(stereo, 0, 499, erreur)) << erreur;
  ASSERT_EQ(NbrePages, 2);
  const int d = IndexNom("sD");
  ASSERT_NE(d, GrandeurInconnue);
  EXPECT_EQ(pages[2]->nmes(), 500);
  EXPECT_EQ(pages[2]->ValeurVar[static_cast<std::size_t>(d)][10], stereo.valeurBis[10]);
  EXPECT_TRUE(std::isnan(pages[1]->ValeurVar[static_cast<std::size_t>(d)][10]));

  // An empty extract changes nothing.
  EXPECT_FALSE(TransfertSon(stereo, 400, 399, erreur));
  EXPECT_EQ(NbrePages, 2);
}

// 2^20 + 1 samples at 44100 Hz go over at 22050 Hz: one sample out of two.
TEST_F(SonTest, TransfertDecimeSousLeMaximumDeLignes) {
  const TvecteurSon son = sonSinus(1048577, 44100, false);
  std::string erreur;
  ASSERT_TRUE(TransfertSon(son, 0, 1048576, erreur)) << erreur;
  Tpage& p = *pages[1];
  EXPECT_EQ(p.nmes(), 524289);
  EXPECT_DOUBLE_EQ(p.ValeurVar[static_cast<std::size_t>(IndexNom("t"))][1], 2.0 / 44100);
  EXPECT_EQ(p.CommentaireP, "Acquisition à fech=22050 Hz");
}

}  // namespace
