/*
 * Checks the brightness profile sampled along a segment of a picture, using synthetic pictures
 * whose period, contrast or grey level is known beforehand. ChargeImage fits a picture to a panel
 * and places the handles; a test then sets the segment, scale and gamma fields directly and calls
 * CalculeProfil, which fills the position and intensity arrays. Nbre is the last valid index, so a
 * profile holds Nbre + 1 samples. Error messages are read back from the shared journal, so tests
 * depend on what earlier steps left in it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "editing/moteur.h"
#include "numeric/modules.h"
#include "numeric/hooks.h"
#include "video/profiloptique.h"

namespace {

class ProfilOptique : public ::testing::Test {
 protected:
  // Gamma counts the journal's errors without clearing it first, so it relies on this start and
  // stop pair leaving no error from an earlier test.
  void SetUp() override { DemarreCoeur(); }
  void TearDown() override { RazCoeur(); }
};

TimageRGB gris(int l, int h, std::uint8_t v) {
  TimageRGB im(l, h);
  std::fill(im.octets.begin(), im.octets.end(), v);
  return im;
}

// Vertical fringes: grey level vmin + (vmax - vmin) cos²(pi x / periode).
TimageRGB franges(int l, int h, double periode, double vmin, double vmax) {
  // All lines are alike, so averaging over a band across a horizontal segment must not change the
  // profile. With periode 40, vmin 40 and vmax 220, x = 0 gives 220, x = 10 gives 130 and x = 20
  // gives 40.
  TimageRGB im(l, h);
  for (int x = 0; x < l; ++x) {
    const double c = std::cos(std::numbers::pi * x / periode);
    const auto v = static_cast<std::uint8_t>(std::lround(vmin + (vmax - vmin) * c * c));
    for (int y = 0; y < h; ++y) {
      std::uint8_t* p = im.pixel(x, y);
      p[0] = p[1] = p[2] = v;
    }
  }
  return im;
}

// Mean distance between successive upward crossings of the profile's mean.
double periodeMesuree(const TprofilOptique& p) {
  double moyenne = 0;
  for (int i = 0; i <= p.Nbre; ++i) moyenne += p.Intensite[static_cast<std::size_t>(i)];
  moyenne /= p.Nbre + 1;
  std::vector<double> passages;
  for (int i = 0; i < p.Nbre; ++i) {
    const double a = p.Intensite[static_cast<std::size_t>(i)] - moyenne;
    const double b = p.Intensite[static_cast<std::size_t>(i) + 1] - moyenne;
    if (a < 0 && b >= 0) {
      // Linear interpolation between the two samples: a = -0.1 and b = 0.3 give t = 0.25. The test
      // above makes a - b strictly negative, so the division is defined.
      const double t = a / (a - b);
      passages.push_back(p.Position[static_cast<std::size_t>(i)] +
                         t * (p.Position[static_cast<std::size_t>(i) + 1] - p.Position[static_cast<std::size_t>(i)]));
    }
  }
  // n crossings enclose n - 1 periods. Fewer than two give 0, which fails the caller's comparison
  // instead of dividing by zero.
  if (passages.size() < 2) return 0;
  return (passages.back() - passages.front()) / static_cast<double>(passages.size() - 1);
}

}  // namespace

TEST_F(ProfilOptique, FrangesPeriodeEtContraste) {
  struct Cas {
    int largeurPanneau, hauteurPanneau;  // panel: the fit factor
    double periode;                      // in picture pixels
    int moyenne;
  };
  const Cas cas[] = {
      {1200, 400, 40.0, 0},  // f = 1: the picture as it is
      {1200, 400, 25.5, 8},  // band of 17 lines
      {600, 200, 40.0, 3},   // f = 0.5: through the resampling
      {900, 300, 64.0, 0},   // f = 0.75
  };
  const double vmin = 40, vmax = 220;
  const double contrasteAttendu = (vmax - vmin) / (vmax + vmin);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.periode);
    TprofilOptique p;
    p.ChargeImage(franges(1200, 400, c.periode, vmin, vmax), c.largeurPanneau, c.hauteurPanneau);
    p.typeEchelle = 1;
    p.texteEchelle = "1";
    p.unite = 0;  // 1 m per displayed pixel
    p.moyenne = c.moyenne;
    ASSERT_TRUE(p.CalculeProfil());
    // Distances count displayed pixels, so the period shrinks with the picture: 40 at factor 0.5
    // becomes 20.
    const double attendue = c.periode * p.facteur;
    EXPECT_NEAR(periodeMesuree(p), attendue, 0.01 * attendue);
    // Both start outside the 0 to 1 range of intensities, so the first sample replaces them.
    float mini = 2, maxi = -1;
    for (int i = 0; i <= p.Nbre; ++i) {
      mini = std::min(mini, p.Intensite[static_cast<std::size_t>(i)]);
      maxi = std::max(maxi, p.Intensite[static_cast<std::size_t>(i)]);
    }
    EXPECT_NEAR((maxi - mini) / (maxi + mini), contrasteAttendu, 0.02 * contrasteAttendu);
  }
}

TEST_F(ProfilOptique, LumaDesCouleursPures) {
  struct Cas {
    std::uint8_t r, g, b;
    float luma;
  } const cas[] = {
      {255, 0, 0, 0.299f}, {0, 255, 0, 0.587f}, {0, 0, 255, 0.114f}, {255, 255, 255, 1.0f},
      {0, 0, 0, 0.0f},     {255, 255, 0, 0.886f}, {128, 128, 128, 128.0f / 255},
  };
  for (const Cas& c : cas) {
    EXPECT_NEAR(LumaBT601(c.r, c.g, c.b), c.luma, 1e-6);
    TprofilOptique p;
    TimageRGB im(1, 1);
    im.octets = {c.r, c.g, c.b};
    p.ChargeImage(im, 0, 0);
    ASSERT_TRUE(p.LitPixel(0, 0));
    EXPECT_EQ(p.rr, c.r);
    EXPECT_EQ(p.bb, c.b);
    EXPECT_NEAR(p.lum, c.luma, 1e-6);
    // The 0 x 0 panel left the picture at 1 x 1, so column 1 is already outside and the read is
    // refused.
    EXPECT_FALSE(p.LitPixel(1, 0));
  }
}

TEST_F(ProfilOptique, Gamma) {
  struct Cas {
    const char* texte;
    float gamma;
  } const cas[] = {{"2", 2.0f}, {"1,5", 1.5f}, {"1.5", 1.5f}, {"abc", 1.0f}, {"", 1.0f}};
  for (const Cas& c : cas) {
    TprofilOptique p;
    p.ChargeImage(gris(400, 100, 128), 0, 0);
    p.texteGamma = c.texte;
    ASSERT_TRUE(p.CalculeProfil());
    EXPECT_FLOAT_EQ(p.Gamma, c.gamma);
    EXPECT_EQ(p.texteGamma, c.texte);  // the text is kept
    for (int i : {0, p.Nbre / 2, p.Nbre}) {
      // Gamma acts on the intensity alone: for 2, 128 / 255 = 0.502 becomes 0.252 while the red
      // and blue channels stay at 0.502.
      EXPECT_NEAR(p.Intensite[static_cast<std::size_t>(i)], std::pow(128.0f / 255, c.gamma), 1e-6);
      EXPECT_NEAR(p.rouge[static_cast<std::size_t>(i)], 128.0f / 255, 1e-6);
      EXPECT_NEAR(p.bleu[static_cast<std::size_t>(i)], 128.0f / 255, 1e-6);
    }
  }
  // Unlike a bad scale, a bad gamma is replaced silently.
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 0u);
}

TEST_F(ProfilOptique, PoidsInversesDesDistances) {
  float w[4];
  PoidsVoisins(0.5f, 0.5f, w);
  for (float x : w) EXPECT_NEAR(x, 1 / std::sqrt(0.5f), 1e-6);
  // The weights run left to right, then top to bottom. Here the left neighbours are 0.559 away and
  // the right ones 0.901, hence about 1.79 and 1.11.
  PoidsVoisins(0.25f, 0.5f, w);
  EXPECT_NEAR(w[0], 1 / std::sqrt(0.0625f + 0.25f), 1e-6);
  EXPECT_NEAR(w[1], 1 / std::sqrt(0.5625f + 0.25f), 1e-6);
  EXPECT_NEAR(w[2], w[0], 1e-6);
  EXPECT_NEAR(w[3], w[1], 1e-6);
  // A 2x1 row doubled: copies at whole positions, the mean in between.
  TimageRGB im(2, 1);
  im.octets = {0, 0, 0, 255, 255, 255};
  RedimBitmap(im, 2.0f);
  ASSERT_EQ(im.largeur, 4);
  ASSERT_EQ(im.hauteur, 2);
  // Pixel i is read at i / 2 - 0.5: i = 0 falls before the first column and takes its value, i = 1
  // lands on 0, i = 2 on 0.5, where 127.5 is truncated to 127, and i = 3 on 1.
  const std::uint8_t rangee[] = {0, 0, 127, 255};
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(im.pixel(i, j)[1], rangee[i]) << i << "," << j;
  // Four corners: the centre weighted evenly.
  TimageRGB carre(2, 2);
  carre.octets = {0, 0, 0, 100, 100, 100, 200, 200, 200, 40, 40, 40};
  RedimBitmap(carre, 1.5f);  // pixel (1,1) sits at (0.1667, 0.1667)
  ASSERT_EQ(carre.largeur, 3);
  {
    const float d = 1.0f / 1.5f - 0.5f;
    float p[4];
    PoidsVoisins(d, d, p);
    const float attendu = (p[0] * 0 + p[1] * 100 + p[2] * 200 + p[3] * 40) / (p[0] + p[1] + p[2] + p[3]);
    // The weighted mean is about 51.98 and the cast truncates it to 51; rounding to 52 would fail.
    EXPECT_EQ(carre.pixel(1, 1)[0], static_cast<std::uint8_t>(attendu));
  }
}

TEST_F(ProfilOptique, Ajustement) {
  TprofilOptique p;
  p.ChargeImage(franges(1000, 600, 30, 0, 255), 1500, 600);
  // The smaller ratio wins: 1500 / 1000 = 1.5 but 600 / 600 = 1.
  EXPECT_FLOAT_EQ(p.facteur, 1.0f);
  EXPECT_EQ(p.image.octets, p.source.octets);
  // The profile handles sit at 1/16 and 15/16 of the width, truncated from 62.5 and 937.5, at
  // mid-height. The scale handles sit at 1/5 and 4/5, three quarters of the way down.
  EXPECT_EQ(p.P1, (TpointOptique{62, 300}));
  EXPECT_EQ(p.P2, (TpointOptique{937, 300}));
  EXPECT_EQ(p.E1, (TpointOptique{200, 450}));
  EXPECT_EQ(p.E2, (TpointOptique{800, 450}));
  p.regleZoom(500, 300, false);
  EXPECT_EQ(p.image.largeur, 500);
  EXPECT_EQ(p.image.hauteur, 300);
  EXPECT_EQ(p.P1, (TpointOptique{62, 300}));  // handles kept
  // Refitting starts from the source each time.
  p.regleZoom(1500, 600, false);
  // Enlarging the 500 x 300 picture back could not restore these fine fringes byte for byte.
  EXPECT_EQ(p.image.octets, p.source.octets);
  // Zoom: too small or dragged upwards, refused; else the part is fitted.
  EXPECT_FALSE(p.Zoome(10, 10, 50, 210, 1500, 600));
  EXPECT_FALSE(p.Zoome(300, 300, 100, 100, 1500, 600));
  // The selected part replaces the source itself, so later refits start from it. Its 300 x 100
  // pixels are enlarged by min(5, 6) = 5.
  ASSERT_TRUE(p.Zoome(100, 100, 400, 200, 1500, 600));
  EXPECT_EQ(p.source.largeur, 300);
  EXPECT_EQ(p.source.hauteur, 100);
  EXPECT_EQ(p.image.largeur, 1500);
}

TEST_F(ProfilOptique, Segments) {
  TprofilOptique p;
  p.ChargeImage(gris(400, 100, 128), 0, 0);
  p.typeEchelle = 1;
  p.texteEchelle = "1";
  p.unite = 1;  // mm
  // Horizontal: 201 samples, 1 mm apart.
  p.P1 = {100, 50};
  p.P2 = {300, 50};
  ASSERT_TRUE(p.CalculeProfil());
  EXPECT_EQ(p.axeI, aX);
  EXPECT_EQ(p.Nbre, 200);
  for (int i : {0, 1, 57, 200}) EXPECT_FLOAT_EQ(p.Position[static_cast<std::size_t>(i)], i * 0.001f);
  // Ends exchanged: distances from the left end.
  p.P1 = {300, 50};
  p.P2 = {100, 50};
  p.CalculeProfil();
  // CalculeProfil reorders the handles themselves, not just its own working copy.
  EXPECT_EQ(p.P1, (TpointOptique{100, 50}));
  EXPECT_EQ(p.PosRet[0], (TpointOptique{100, 50}));
  // Slope 3: stepped along y, x rounded.
  p.P1 = {10, 10};
  p.P2 = {20, 40};
  p.CalculeProfil();
  EXPECT_EQ(p.axeI, apY);
  EXPECT_EQ(p.Nbre, 30);
  for (int i = 0; i <= 30; ++i) {
    // Stepping along the longer side leaves no gaps: 30 steps in y, with x moving a third of a
    // pixel each time. For i = 1, 0.33 rounds to 0; for i = 2, 0.67 rounds to 1.
    EXPECT_EQ(p.PosRet[static_cast<std::size_t>(i)].x, 10 + static_cast<int>(std::nearbyint(i / 3.0f)));
    EXPECT_EQ(p.PosRet[static_cast<std::size_t>(i)].y, 10 + i);
  }
  // One point: vertical, one sample.
  p.P1 = p.P2 = {50, 50};
  p.CalculeProfil();
  EXPECT_EQ(p.axeI, aY);
  EXPECT_EQ(p.Nbre, 0);
  // Band across the top edge: outside lines count as zero.
  p.P1 = {100, 0};
  p.P2 = {300, 0};
  p.moyenne = 2;
  p.CalculeProfil();
  // A moyenne of 2 takes two lines on either side, five in total. Two fall above the picture, yet
  // the divisor stays 5, giving about 0.301.
  EXPECT_NEAR(p.rouge[5], 3 * 128.0f / 255 / 5, 1e-6);
  EXPECT_NEAR(p.Intensite[5], 3 * 128.0f / 255 / 5, 1e-6);
}

TEST_F(ProfilOptique, EchelleIncorrecteOuNulle) {
  TprofilOptique p;
  p.ChargeImage(gris(400, 100, 128), 0, 0);
  p.unite = 0;
  p.texteEchelle = "abc";
  p.typeEchelle = 1;
  ASSERT_TRUE(p.CalculeProfil());
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), messageEchelleIncorrecte);
  // No valid scale has been set yet, so the fallback is 1 metre per pixel and the text is
  // rewritten to match.
  EXPECT_EQ(p.texteEchelle, "1");
  EXPECT_FLOAT_EQ(p.metresParPixel, 1.0f);
  // Scale segment of 250 pixels for 5 mm, then both ends on one pixel: the
  // previous scale stays and the user is told.
  p.typeEchelle = 0;
  p.unite = 1;
  p.texteEchelle = "5";
  p.E1 = {50, 80};
  p.E2 = {300, 80};
  p.CalculeProfil();
  // 5 mm over 250 pixels is 0.00002 m a pixel, the value the refusals below must preserve.
  EXPECT_FLOAT_EQ(p.metresParPixel, 0.005f / 250);
  p.E2 = p.E1;
  p.CalculeProfil();
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), messageEchelleNulle);
  EXPECT_FLOAT_EQ(p.metresParPixel, 0.005f / 250);
  for (int i = 0; i <= p.Nbre; ++i) EXPECT_TRUE(std::isfinite(p.Position[static_cast<std::size_t>(i)]));
  // A length of zero, below zero or letters once a scale is known: the
  // message, the previous scale and its text; the distances stay apart.
  p.E2 = {300, 80};
  for (const char* t : {"0", "-2", "abc"}) {
    // Without this, a message left by the previous case could satisfy the check.
    journalHooks().entrees.clear();
    p.texteEchelle = t;
    p.P1 = {0, 50};
    p.P2 = {100, 50};
    p.CalculeProfil();
    EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), messageEchelleIncorrecte) << t;
    // The text returns to the last accepted length, so what is displayed agrees with the scale
    // still in use.
    EXPECT_EQ(p.texteEchelle, "5") << t;
    EXPECT_FLOAT_EQ(p.metresParPixel, 0.005f / 250) << t;
    EXPECT_FLOAT_EQ(p.Position[100] - p.Position[0], 100 * 0.005f / 250) << t;
  }
}

TEST_F(ProfilOptique, SansImageOuTropLong) {
  TprofilOptique p;
  EXPECT_FALSE(p.CalculeProfil());
  p.ChargeImage(gris(9000, 4, 10), 0, 0);
  p.P1 = {0, 2};
  p.P2 = {8999, 2};
  ASSERT_TRUE(p.CalculeProfil());
  // The segment asks for indices up to 8999; the call still succeeds, with Nbre held at the bound.
  EXPECT_EQ(p.Nbre, MaxIndiceOptique);  // the arrays' bound
}
