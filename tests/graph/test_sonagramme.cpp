// The sonagram cell under a time and a frequency: column, bin, and the
// frequency of the strongest bin within three of it; indexes held within
// the matrix and the curve.
#include <gtest/gtest.h>

#include "graph/aide_graphe.h"
#include "graph/sonagramme.h"
#include "numeric/pics.h"

using namespace aide_graphe;

namespace {

class SonagrammeTest : public GrapheTest {
protected:
  TgrapheKor g;
  TVecteur temps, frequences;

  // 10 columns of 100 samples over one second at 1000 Hz; bins every 100 Hz.
  void SetUp() override {
    GrapheTest::SetUp();
    temps.resize(1001);
    for (int i = 0; i <= 1000; ++i) temps[static_cast<std::size_t>(i)] = i / 1000.0;
    frequences.resize(tailleSonagramme);
    for (int k = 0; k < tailleSonagramme; ++k) frequences[static_cast<std::size_t>(k)] = 100.0 * k;
    g.AjouteCourbe(temps, frequences, 1, 1001, nullptr, nullptr, 1);
    nbreColonnesSonagramme = 10;
    decalageSonagramme = 100;
    pasFreqSonagramme = 100;
    FreqSonMax = 11000;
    matriceSonagramme.assign(static_cast<std::size_t>(tailleSonagramme) * tailleSonagramme, 0.0f);
  }
  static void cellule(int colonne, int bin, float v) {
    matriceSonagramme[static_cast<std::size_t>(colonne) * tailleSonagramme +
                      static_cast<std::size_t>(bin)] = v;
  }
};

}  // namespace

TEST_F(SonagrammeTest, CelluleEtPicVoisin) {
  // Column 3 (t = 0.31 s: 3.1 columns); bin 12 (1234 Hz: 110 × 1234 / 11000 = 12.34).
  cellule(3, 12, 0.5f);
  cellule(3, 14, 0.9f);
  cellule(3, 9, 0.95f);  // three bins below, the strongest
  cellule(3, 16, 1.0f);  // four bins above: too far
  cellule(4, 13, 1.0f);  // another column
  int it = -1, ifreq = -1;
  double freq = -1;
  ASSERT_TRUE(getIndexSonagramme(g, 0.31, 1234, it, ifreq, freq));
  EXPECT_EQ(it, 3);
  EXPECT_EQ(ifreq, 12);
  EXPECT_DOUBLE_EQ(freq, 900);
  // Nothing stronger around: the bin's own frequency.
  ASSERT_TRUE(getIndexSonagramme(g, 0.52, 3000, it, ifreq, freq));
  EXPECT_EQ(it, 5);
  EXPECT_EQ(ifreq, 30);
  EXPECT_DOUBLE_EQ(freq, 3000);
  // Halves round to even: 3.5 columns give column 4.
  ASSERT_TRUE(getIndexSonagramme(g, 0.35, 1300, it, ifreq, freq));
  EXPECT_EQ(it, 4);
  EXPECT_DOUBLE_EQ(freq, 1300);
}

// Times and frequencies beyond the sonagram stay within its table.
TEST_F(SonagrammeTest, IndicesBornes) {
  const struct {
    double t, f;
    int it, ifreq;
  } cas[] = {
      {100, 1e9, 9, 110},
      {-5, -300, 0, 0},
      {0.99, 10999, 9, 110},
  };
  for (const auto& c : cas) {
    int it = -1, ifreq = -1;
    double freq = 0;
    ASSERT_TRUE(getIndexSonagramme(g, c.t, c.f, it, ifreq, freq)) << c.t;
    EXPECT_EQ(it, c.it) << c.t;
    EXPECT_EQ(ifreq, c.ifreq) << c.f;
  }
  // A curve shorter than the columns' span: the column count follows it.
  TVecteur court(501);
  for (int i = 0; i <= 500; ++i) court[static_cast<std::size_t>(i)] = i / 1000.0;
  TgrapheKor g2;
  g2.AjouteCourbe(court, frequences, 1, 501, nullptr, nullptr, 1);
  int it = -1, ifreq = -1;
  double freq = 0;
  ASSERT_TRUE(getIndexSonagramme(g2, 0.3, 1000, it, ifreq, freq));
  EXPECT_EQ(it, 3);
}

TEST_F(SonagrammeTest, SansSonagramme) {
  int it = 7, ifreq = 8;
  double freq = 9;
  TgrapheKor vide;
  EXPECT_FALSE(getIndexSonagramme(vide, 0.3, 1000, it, ifreq, freq));
  matriceSonagramme.clear();
  EXPECT_FALSE(getIndexSonagramme(g, 0.3, 1000, it, ifreq, freq));
  matriceSonagramme.assign(10, 0.0f);  // not even one column
  EXPECT_FALSE(getIndexSonagramme(g, 0.3, 1000, it, ifreq, freq));
  nbreColonnesSonagramme = 0;
  EXPECT_FALSE(getIndexSonagramme(g, 0.3, 1000, it, ifreq, freq));
  EXPECT_EQ(it, 7);
  EXPECT_EQ(ifreq, 8);
  EXPECT_DOUBLE_EQ(freq, 9);
}
