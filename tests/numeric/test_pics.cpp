#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

#include "numeric/dossiers.h"
#include "numeric/fft.h"
#include "numeric/options.h"
#include "numeric/pics.h"
#include "numeric/modules.h"

namespace {

class Pics : public ::testing::Test {
protected:
  void SetUp() override {
    RazCoeur();
    Periodique = false;
  }
  void TearDown() override {
    Periodique = false;
    RazCoeur();
  }
};

TEST_F(Pics, NettoieFusionneLesPicsProches) {
  Periodique = true;
  TlistePic l;
  l.Add(100, 1);
  l.Add(101, 0.5);
  l.Add(300, 0.8);
  l.Nettoie(10000);  // limit min(100, 100/4) = 25 Hz
  ASSERT_EQ(l.nbre(), 2);
  EXPECT_EQ(l.picsF[0], 100);
  EXPECT_EQ(l.picsF[1], 300);
  EXPECT_EQ(l.picsH[1], 0.8);
  // The last pair is merged too, keeping the higher; a run of close peaks
  // collapses onto its highest.
  TlistePic m;
  for (double f : {10.0, 500.0, 510.0, 515.0, 900.0, 905.0}) m.Add(f, f == 510.0 ? 2 : f / 1000);
  Periodique = false;
  m.Nettoie(10000);  // limit min(19.5, 510/32 = 15.9)
  ASSERT_EQ(m.nbre(), 3);
  EXPECT_EQ(m.picsF[0], 10);
  EXPECT_EQ(m.picsF[1], 510);
  EXPECT_EQ(m.picsF[2], 905);
  TlistePic vide;
  vide.Nettoie(1000);
  EXPECT_EQ(vide.nbre(), 0);
}

TEST_F(Pics, TrisEtProche) {
  TlistePic l;
  for (int i = 0; i < 200; ++i) l.Add(10.0 * i, (i * 37) % 200);  // heights 0..199, mixed
  l.TriValeurDecroissante();
  ASSERT_EQ(l.nbre(), 128);
  for (int i = 0; i < 128; ++i) {
    EXPECT_EQ(l.picsH[i], 199 - i);
    EXPECT_EQ(std::fmod(l.picsF[i] / 10 * 37, 200), l.picsH[i]);  // lists moved together
  }
  l.TriFrequenceCroissante();
  for (int i = 1; i < 128; ++i) EXPECT_LT(l.picsF[i - 1], l.picsF[i]);

  TlistePic p;
  p.Add(500, 1);
  p.Add(1250, 1);
  p.Add(1290, 1);
  EXPECT_EQ(p.proche(1000, 0, 10000), -1);  // nothing within 200
  EXPECT_EQ(p.proche(1280, 0, 10000), 2);
  EXPECT_EQ(p.proche(1270, 0, 10000), 1);   // tie: the first
  EXPECT_EQ(p.proche(1060, 0, 10000), 1);
  EXPECT_EQ(p.proche(600, 0, 10000), 0);
}

TEST_F(Pics, RechercheSurToutLeSpectre) {
  const int n = 1024;
  TVecteur AA(n, 0.0), AF(n);
  for (int i = 0; i < n; ++i) AF[i] = 10.0 * i;
  auto pic = [&](int i, double h) {
    AA[i] = h;
    AA[i - 1] = AA[i + 1] = h / 3;
  };
  pic(100, 1.0);
  pic(200, 0.5);
  pic(300, 0.3);
  pic(700, 0.2);   // well beyond the fundamental's search range
  pic(900, 0.02);  // below the threshold (5 % of the fundamental)
  TlistePic l;  // empty list: the whole spectrum is still scanned
  l.CherchePicEnv(AA, AF, 5000);
  ASSERT_EQ(l.nbre(), 4);
  const double f[] = {1000, 2000, 3000, 7000};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(l.picsF[i], f[i]);
}

TEST_F(Pics, FichierCSV) {
  const std::string nom = testing::TempDir() + "pics_korvanel.csv";
  for (const char sep : {',', '.'}) {
    separateurDecimal = sep;
    TlistePic l;
    l.Add(300.25, 0.5);
    l.Add(100.5, 1.25);
    l.Add(50, 0.125);
    NbreHarmAff = 2;
    l.ecritCSV(nom);
    std::ifstream f(nom, std::ios::binary);
    std::stringstream contenu;
    contenu << f.rdbuf();
    EXPECT_EQ(contenu.str(), "f,a\r\nHz,\r\n100.5,1.25\r\n300.25,0.5\r\n") << sep;
  }
  std::remove(nom.c_str());
  TlistePic l;
  EXPECT_ANY_THROW(l.ecritCSV("/dossier/qui/n/existe/pas/pics.csv"));
}

TEST_F(Pics, Sonagramme) {
  const int n = 44100;
  const double fe = 44100;
  TVecteur y(n);
  for (int i = 0; i < n; ++i) y[i] = std::sin(2 * std::numbers::pi * 1000 * i / fe);
  CalculSonagramme(n, y, fe);
  EXPECT_EQ(decalageSonagramme, 1323);
  EXPECT_EQ(recouvrementSonagramme, 1);
  EXPECT_EQ(nbreColonnesSonagramme, 33);
  EXPECT_NEAR(pasFreqSonagramme, 1323 / (1024 * 0.03 * 2), 1e-9);
  EXPECT_NEAR(pasFreqSonagramme, 21.53, 0.01);
  EXPECT_EQ(FreqSonMax, 11000);
  EXPECT_EQ(tailleTablesFFT, 0);
  ASSERT_EQ(matriceSonagramme.size(), 1025u * 1025u);
  // Each column peaks at 1000 Hz: bin 1000/(fe/(1024 q)) = 46.4, q = 2.
  float plusGrand = 0;
  for (int c = 0; c < nbreColonnesSonagramme; ++c) {
    const float* col = matriceSonagramme.data() + c * 1025;
    int kmax = 1;
    for (int k = 1; k <= 511; ++k) {
      if (col[k] > col[kmax]) kmax = k;
      ASSERT_LE(col[k], 1.0f);
    }
    EXPECT_NEAR(kmax, 46.4, 1) << c;
    plusGrand = std::max(plusGrand, col[kmax]);
  }
  EXPECT_FLOAT_EQ(plusGrand, 1.0f);
  // Against the direct sum: column 5, frame of a = 1323 samples taken one in
  // q = 2 from sample 5 * 1323, Hamming-weighted, in 1,024 bins. Relative
  // magnitudes at the line, beside it and far from it.
  {
    const int c = 5, q = 2, a = 1323 * 1 / q;
    std::vector<double> trame(a);
    for (int k = 0; k < a; ++k)
      trame[k] = y[c * 1323 + k * q] * (0.54 - 0.46 * std::cos(2 * std::numbers::pi * k / a));
    auto module = [&](int j) {
      double re = 0, im = 0;
      for (int k = 0; k < a; ++k) {
        re += trame[k] * std::cos(2 * std::numbers::pi * j * k / 1024);
        im -= trame[k] * std::sin(2 * std::numbers::pi * j * k / 1024);
      }
      return std::hypot(re, im);
    };
    const float* col = matriceSonagramme.data() + c * 1025;
    const double pic = module(46) / col[46];
    for (int j : {44, 47, 48, 100, 300})
      EXPECT_NEAR(col[j], module(j) / pic, 1e-5) << j;
  }

  // Low sampling rate: the hop is raised to 32 samples; the highest
  // frequency follows Nyquist.
  TVecteur silence(2000, 0.0);
  CalculSonagramme(2000, silence, 500);
  EXPECT_EQ(decalageSonagramme, 32);
  EXPECT_EQ(recouvrementSonagramme, 8);
  EXPECT_EQ(FreqSonMax, 250);
  EXPECT_EQ(nbreColonnesSonagramme, 1999 / 32);
  for (int c = 0; c < nbreColonnesSonagramme; ++c)
    for (int k = 0; k <= 511; ++k) ASSERT_FALSE(std::isnan(matriceSonagramme[c * 1025 + k]));
}

}  // namespace
