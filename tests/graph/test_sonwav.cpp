// Sound file of a curve: header fields, standard rates, amplitude scaling,
// silence of a flat curve, refused curves and the whole replacement of an
// older file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

#include "graph/sonwav.h"
#include "numeric/hooks.h"

namespace {

// Checks how a sampled curve becomes a 16-bit mono PCM sound: DonneesSon builds the complete byte
// image in memory, and GenereSon must put exactly those bytes on disk. The tests decode the image
// with two readers that assemble little-endian bytes by hand, so the byte order of the machine
// plays no part. Samples start at offset 44 and take two bytes, which puts sample m at 44 + 2 * m.
// A refused curve gives a message and leaves the image empty.
std::uint32_t lit32(const std::string& s, std::size_t p) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(s[p])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[p + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[p + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[p + 3])) << 24;
}
// The cast through int16_t restores the sign: bytes B8 8E make 0x8EB8 = 36536, which reads as
// -29000.
int lit16(const std::string& s, std::size_t p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(
      static_cast<unsigned char>(s[p]) | static_cast<unsigned char>(s[p + 1]) << 8));
}

// n points of a sine of amplitude amp sampled at rate Hz.
void sinus(int n, double rate, double amp, TVecteur& x, TVecteur& y) {
  x.resize(static_cast<std::size_t>(n));
  y.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Abscissas are times in seconds; their spacing 1 / rate is all DonneesSon has to find the
    // sampling rate.
    x[static_cast<std::size_t>(i)] = i / rate;
    y[static_cast<std::size_t>(i)] = amp * std::sin(2 * std::numbers::pi * 440 * i / rate);
  }
}

TEST(SonWav, EnTeteSuitLaTable) {
  TVecteur x, y;
  sinus(1000, 8000, 1, x, y);
  TdonneesSon son;
  std::string err;
  ASSERT_TRUE(DonneesSon(x, y, 0, 999, son, err)) << err;
  const std::string& s = son.octets;
  ASSERT_GE(s.size(), 44u);
  EXPECT_EQ(s.substr(0, 4), "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus two bytes per sample.
  EXPECT_EQ(lit32(s, 4), 2u * static_cast<std::uint32_t>(son.nbre) + 36);
  EXPECT_EQ(s.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(lit32(s, 16), 16u);
  EXPECT_EQ(lit16(s, 20), 1);
  EXPECT_EQ(lit16(s, 22), 1);
  EXPECT_EQ(lit32(s, 24), 8000u);
  // Bytes per second: 8000 samples of 2 bytes on one channel.
  EXPECT_EQ(lit32(s, 28), 16000u);
  EXPECT_EQ(lit16(s, 32), 2);
  EXPECT_EQ(lit16(s, 34), 16);
  EXPECT_EQ(s.substr(36, 4), "data");
  EXPECT_EQ(lit32(s, 40), 2u * static_cast<std::uint32_t>(son.nbre));
  EXPECT_EQ(s.size(), 44u + 2u * static_cast<std::size_t>(son.nbre));
}

struct CasFrequence {
  double entree;
  std::uint32_t sortie;
};

TEST(SonWav, FrequencesStandardGardees) {
  // The first three rates are standard and pass unchanged; 96000 is brought down to 44100 and 3100
  // is raised to 4000.
  for (const CasFrequence c : {CasFrequence{8000, 8000}, {22050, 22050}, {44100, 44100},
                               {96000, 44100}, {3100, 4000}}) {
    TVecteur x, y;
    sinus(4000, c.entree, 1, x, y);
    TdonneesSon son;
    std::string err;
    ASSERT_TRUE(DonneesSon(x, y, 0, 3999, son, err)) << c.entree;
    EXPECT_EQ(lit32(son.octets, 24), c.sortie) << c.entree;
  }
}

TEST(SonWav, EtendueDeCentDevient58000) {
  // A triangle between -50 and 50: span 100, far below 8000.
  TVecteur x(801), y(801);
  for (std::size_t i = 0; i < x.size(); ++i) {
    x[i] = static_cast<double>(i) / 8000;
    y[i] = i % 2 == 0 ? -50.0 : 50.0;
  }
  TdonneesSon son;
  std::string err;
  ASSERT_TRUE(DonneesSon(x, y, 0, 800, son, err));
  // The span of 100 is stretched to 58000 around its centre 0, a factor of 580: -50 * 580 =
  // -29000.
  EXPECT_EQ(lit16(son.octets, 44), -29000);
  EXPECT_EQ(lit16(son.octets, 46), 29000);
}

TEST(SonWav, EtendueMoyenneNonAmplifiee) {
  TVecteur x(101), y(101);
  for (std::size_t i = 0; i < x.size(); ++i) {
    x[i] = static_cast<double>(i) / 8000;
    y[i] = i % 2 == 0 ? 1000.0 : 11000.0;  // span 10000: kept, centred on 6000
  }
  TdonneesSon son;
  std::string err;
  ASSERT_TRUE(DonneesSon(x, y, 0, 100, son, err));
  // Only the centre is taken away, with no gain: 1000 - 6000 = -5000 and 11000 - 6000 = 5000.
  EXPECT_EQ(lit16(son.octets, 44), -5000);
  EXPECT_EQ(lit16(son.octets, 46), 5000);
}

TEST(SonWav, CourbePlateDonneSilence) {
  TVecteur x(200), y(200, 3.5);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i) / 8000;
  TdonneesSon son;
  std::string err;
  ASSERT_TRUE(DonneesSon(x, y, 0, 199, son, err));
  // Without a sample the loop below would check nothing. A flat curve has a span of 0, so no
  // scaling factor can be derived from it, and its level 3.5 must still come out as 0.
  ASSERT_GT(son.nbre, 0);
  for (int m = 0; m < son.nbre; ++m) ASSERT_EQ(lit16(son.octets, 44 + 2 * static_cast<std::size_t>(m)), 0);
}

TEST(SonWav, PlageAuDelaDeLaCourbeBornee) {
  TVecteur x, y;
  sinus(500, 8000, 1, x, y);
  TdonneesSon son;
  std::string err;
  // Both bounds lie outside the curve and must be cut to 0 and 499; the rate is still found from
  // the real points.
  ASSERT_TRUE(DonneesSon(x, y, -10, 100000, son, err)) << err;
  EXPECT_EQ(lit32(son.octets, 24), 8000u);
  EXPECT_LE(son.nbre, 500);
}

struct CasRefus {
  const char* nom;
  TVecteur x;
  const char* message;
};

TEST(SonWav, CourbesRefusees) {
  // The three curves fail on the abscissa step: too long, negative and zero. The last two share
  // one message.
  TVecteur lente(100), decroit(100), fixe(100, 1.0);
  for (std::size_t i = 0; i < 100; ++i) {
    lente[i] = static_cast<double>(i) / 900;  // 900 Hz
    decroit[i] = -static_cast<double>(i) / 8000;
  }
  const CasRefus cas[] = {
      {"lente", lente, "Fréquence d'échantillonnage trop basse pour un fichier son"},
      {"décroissante", decroit,
       "Abscisses non croissantes : pas de fréquence d'échantillonnage pour un fichier son"},
      {"constante", fixe,
       "Abscisses non croissantes : pas de fréquence d'échantillonnage pour un fichier son"},
      {"un point", TVecteur{0.0}, "Pas assez de points pour un fichier son"},
  };
  for (const CasRefus& c : cas) {
    TVecteur y(c.x.size(), 1.0);
    TdonneesSon son;
    std::string err;
    EXPECT_FALSE(DonneesSon(c.x, y, 0, static_cast<int>(c.x.size()) - 1, son, err)) << c.nom;
    EXPECT_EQ(err, c.message) << c.nom;
    EXPECT_TRUE(son.octets.empty()) << c.nom;
  }
}

TEST(SonWav, FichierAncienRemplaceEnEntier) {
  RazHooks();
  RazSon();
  const auto dossier = std::filesystem::temp_directory_path() / "korvanel_test_sonwav";
  std::filesystem::create_directories(dossier);
  const std::string nom = (dossier / "korson1.WAV").string();
  {
    // The old content is longer than the sound of an 800-point curve, so writing without
    // truncation would leave Z bytes at the end. The enclosing block closes the stream, and so
    // flushes it, before GenereSon opens the same name.
    std::ofstream f(nom, std::ios::binary);
    f << std::string(100000, 'Z');
  }
  TVecteur x, y;
  sinus(800, 8000, 1, x, y);
  ASSERT_TRUE(GenereSon(nom, x, y, 0, 799));
  std::ifstream f(nom, std::ios::binary);
  const std::string contenu((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The data size stored at offset 40 must account for everything after the 44-byte header.
  EXPECT_EQ(contenu.size(), 44u + lit32(contenu, 40));
  TdonneesSon attendu;
  std::string err;
  ASSERT_TRUE(DonneesSon(x, y, 0, 799, attendu, err));
  EXPECT_EQ(contenu, attendu.octets);
  EXPECT_EQ(NomFichierSon, nom);
  EXPECT_EQ(FrequenceSon, 8000);

  // A refused curve reports through the error hook and keeps the file.
  TVecteur lente(100), plat(100, 0.0);
  for (std::size_t i = 0; i < 100; ++i) lente[i] = static_cast<double>(i) / 500;
  EXPECT_FALSE(GenereSon(nom, lente, plat, 0, 99));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur),
            "Fréquence d'échantillonnage trop basse pour un fichier son");
  EXPECT_EQ(std::filesystem::file_size(nom), contenu.size());
  std::filesystem::remove_all(dossier);
}

}  // namespace
