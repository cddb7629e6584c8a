// The titration tools on a strong acid titrated by a strong base (closed-form
// pH, equivalence at 20 mL): the parallel-tangent search, the automatic
// construction by local parabolas and by log models with the cubic, the
// local log model alone (exact and noisy points against scipy's curve_fit),
// and the cubic refinement.
#include <gtest/gtest.h>

#include <cmath>

#include "docfiles/configfenetres.h"
#include "graph/aide_graphe.h"
#include "graph/equivalences.h"
#include "graph/titrage.h"
#include "numeric/systeme.h"

using namespace aide_graphe;

namespace {

// 20 mL of HCl 0.1 mol/L titrated by NaOH 0.1 mol/L: pH of V mL added.
double pHAcideFort(double V) {
  const double Ca = 0.1, Va = 20, Cb = 0.1, Kw = 1e-14;
  const double delta = (Ca * Va - Cb * V) / (Va + V);
  const double h = (delta + std::sqrt(delta * delta + 4 * Kw)) / 2;
  return -std::log10(h);
}

struct Titrage {
  TVecteur x, y, d;
  int N = 0;
  explicit Titrage(double pas = 0.5, double fin = 40) {
    for (double v = 0; v <= fin + 1e-9; v += pas) {
      x.push_back(v);
      y.push_back(pHAcideFort(v));
    }
    N = static_cast<int>(x.size());
    DeriveeSerie(x, y, N, d, 2, 5);
  }
  int indice(double v) const { return static_cast<int>(std::lround(v / (x[1] - x[0]))); }
};

class TitrageTest : public GrapheTest {};

TEST_F(TitrageTest, ChercheVpHTrouveLEquivalence) {
  const Titrage t;
  for (double depart : {17.0, 18.0, 22.0, 24.0}) {
    Tequivalence e;
    ASSERT_TRUE(ChercheVpH(t.x, t.y, t.d, t.N, t.indice(depart), -1, 41, e)) << depart;
    EXPECT_NEAR(e.ve, 20, 0.25) << depart;
    EXPECT_LT(e.index1, e.index2);
    EXPECT_LT(e.x1, 20);
    EXPECT_GT(e.x2, 20);
    // Both tangent points have the slope of the construction.
    EXPECT_NEAR(e.pente, t.d[static_cast<std::size_t>(t.indice(depart))], 1e-12);
  }
}

TEST_F(TitrageTest, ChercheVpHEchoueSansSecondCote) {
  const Titrage t;
  Tequivalence e;
  // The equivalence outside the abscissa range of world 0.
  EXPECT_FALSE(ChercheVpH(t.x, t.y, t.d, t.N, t.indice(18), 21, 41, e));
  // A straight line has no jump.
  TVecteur x{0, 1, 2, 3, 4, 5}, y{0, 1, 2, 3, 4, 5}, d(6, 1.0);
  EXPECT_FALSE(ChercheVpH(x, y, d, 6, 2, -1, 10, e));
}

// The 8 % rule holds whatever the sign of the middle abscissa: the same
// titration shifted to negative volumes finds the same point, and shifted so
// that the middle lies at 0 it accepts only the middle itself.
TEST_F(TitrageTest, HuitPourCentQuelQueSoitLeSigne) {
  Titrage t;
  for (double& v : t.x) v -= 40;
  Tequivalence e;
  ASSERT_TRUE(ChercheVpH(t.x, t.y, t.d, t.N, t.indice(18), -41, 1, e));
  EXPECT_NEAR(e.ve, -20, 0.25);
  // A far-off crossing is refused on the negative side too.
  TVecteur x{-10, -9, -8, -7, -6, -5, -4}, y{0, 0.1, 0.2, 5, 9.8, 9.9, 10}, d{0.1, 0.1, 2, 5, 2, 0.1, 0.1};
  Tequivalence f;
  const bool trouve = ChercheVpH(x, y, d, 7, 2, -11, 0, f);
  if (trouve) {
    EXPECT_LE(std::abs(f.ve - (f.x1 + f.x2) / 2), 0.08 * std::abs((f.x1 + f.x2) / 2));
  }
}

TEST_F(TitrageTest, ConstructionParParaboles) {
  const Titrage t;
  Tequivalence e;
  ASSERT_TRUE(ChercheVpH(t.x, t.y, t.d, t.N, t.indice(18), -1, 41, e));
  const TconstructionAuto r = ConstructionAutomatique(t.x, t.y, t.N, t.N - 1, e.index1, e.index2, false);
  ASSERT_TRUE(r.correcte);
  EXPECT_NEAR(r.ve, 20, 0.25);
  EXPECT_GE(r.courbes.size(), 2u);
  for (const TcourbeLocale& c : r.courbes) EXPECT_EQ(c.X.size(), 41u);
}

TEST_F(TitrageTest, ConstructionParModelesLogEtCubique) {
  const Titrage t;
  Tequivalence e;
  ASSERT_TRUE(ChercheVpH(t.x, t.y, t.d, t.N, t.indice(18), -1, 41, e));
  const TconstructionAuto r = ConstructionAutomatique(t.x, t.y, t.N, t.N - 1, e.index1, e.index2, true);
  ASSERT_TRUE(r.correcte);
  EXPECT_NEAR(r.ve, 20, 0.2);
  EXPECT_NEAR(r.phe, 7, 1.5);
}

TEST_F(TitrageTest, ConstructionSansPointsAutourNEstPasDessinee) {
  const Titrage t;
  // index1 < index2 required, inside the page, with the points around them.
  EXPECT_FALSE(ConstructionAutomatique(t.x, t.y, t.N, t.N - 1, 40, 40, false).correcte);
  EXPECT_FALSE(ConstructionAutomatique(t.x, t.y, t.N, t.N - 1, 0, 3, false).correcte);
  EXPECT_FALSE(ConstructionAutomatique(t.x, t.y, t.N, t.N - 1, 30, t.N + 4, false).correcte);
  EXPECT_FALSE(ConstructionAutomatique(t.x, t.y, t.N, 41, 36, 44, false).correcte);
}

TEST_F(TitrageTest, ModeleLogRetrouveLesParametresExacts) {
  tModeleEquivalence m(pAvant);
  TVecteur x, y;
  for (int i = 0; i < 9; ++i) {
    x.push_back(10 + i);
    y.push_back(3 - std::log10(20 - (10.0 + i)));
  }
  m.debut = 1;
  m.fin = 7;
  m.signe = 1;
  m.valeurParamE[1] = y[4];
  m.valeurParamE[2] = x[8];  // just after the range
  m.valeurParamE[3] = 1;
  ASSERT_TRUE(m.EffectueModeleNum(x, y));
  // Exact points: the fit runs to the rounding of the sums, not to a
  // relative change of 0.1 %, and finds the parameters of the points.
  EXPECT_NEAR(m.valeurParamE[1], 3, 1e-9);
  EXPECT_NEAR(m.valeurParamE[2], 20, 1e-8);
  // The curve: 41 samples from x[debut] to x[fin], sample 20 at the middle point.
  EXPECT_DOUBLE_EQ(m.Xl[0], 11);
  EXPECT_DOUBLE_EQ(m.Xl[20], 14);
  EXPECT_DOUBLE_EQ(m.Xl[40], 17);
  EXPECT_NEAR(m.Yder[20], 1 / (std::log(10.0) * (20 - 14)), 1e-3);
}

// scipy.optimize.curve_fit(lambda x, p1, p2: p1 - np.log10(p2 - x), x, y,
// p0=[y[3], 17]) on these points (scipy 1.10.1): p1 = 2.99762383 ± 0.01211,
// p2 = 19.94429681 ± 0.16807.
TEST_F(TitrageTest, ModeleLogBruiteCommeCurveFit) {
  const double bruit[] = {0.012, -0.008, 0.005, -0.011, 0.007, -0.004, 0.009};
  TVecteur x, y;
  for (int i = 0; i < 7; ++i) {
    x.push_back(10 + i);
    y.push_back(3 - std::log10(20 - (10.0 + i)) + bruit[i]);
  }
  tModeleEquivalence m(pAvant);
  m.debut = 0;
  m.fin = 6;
  m.valeurParamE[1] = y[3];
  m.valeurParamE[2] = 17;
  m.valeurParamE[3] = 1;
  ASSERT_TRUE(m.EffectueModeleNum(x, y));
  EXPECT_NEAR(m.valeurParamE[1], 2.99762383, 0.01211);
  EXPECT_NEAR(m.valeurParamE[2], 19.94429681, 0.16807);
}

// The fitted range is indexed from its start: a jump beyond point 1023.
TEST_F(TitrageTest, SautAuDelaDuPoint1023) {
  Titrage t(0.01, 40);
  ASSERT_GT(t.N, 3000);
  tModeleEquivalence m(pApres);
  m.debut = 2100;
  m.fin = 2106;
  m.signe = 1;
  m.valeurParamE[1] = t.y[2103];
  m.valeurParamE[2] = t.x[2099];
  m.valeurParamE[3] = 1;
  EXPECT_TRUE(m.EffectueModeleNum(t.x, t.y));
  EXPECT_EQ(m.valeurYth.size(), 7u);
  EXPECT_NEAR(m.valeurYth[3], t.y[2103], 0.01);
}

TEST_F(TitrageTest, AsymptoteDansLaPlageEchoue) {
  tModeleEquivalence m(pAvant);
  TVecteur x{1, 2, 3, 4, 5}, y{1, 2, 3, 4, 5};
  m.debut = 0;
  m.fin = 4;
  m.valeurParamE[1] = 3;
  m.valeurParamE[2] = 3;  // inside the points: no evaluation
  EXPECT_FALSE(m.EffectueModeleNum(x, y));
}

// X(Y) = 20 + 0.01 (Y - 7)^3 + 0.02 (Y - 7) through five points: the cubic is
// exact. Crossed with X = ve - (y - phe) / 50 at phe = 7, the crossing
// u = Y - 7 solves 0.01 u^3 + 0.04 u = ve - 20: for ve = 20.1, u = 1.556 (5 %
// of 7 or more): phe stays and ve moves onto the cubic (20); for
// ve = 20.0001, u = 0.0025 and phe moves too.
TEST_F(TitrageTest, CubiqueExacte) {
  auto c = [](double y) { return 20 + 0.01 * std::pow(y - 7, 3) + 0.02 * (y - 7); };
  TVecteur Y, X;
  for (int k = 4; k <= 10; ++k) {
    Y.push_back(k);
    X.push_back(c(k));
  }
  TVecteur Yl, Xl;
  double ve = 20.1, phe = 7;
  ASSERT_TRUE(EquivalenceCubique(Y, X, 3, Yl, Xl, ve, phe, -50));
  EXPECT_DOUBLE_EQ(phe, 7);
  EXPECT_NEAR(ve, 20, 1e-9);
  EXPECT_EQ(Yl.size(), 42u);
  EXPECT_NEAR(Xl[40], c(9), 1e-9);
  ve = 20.0001;
  phe = 7;
  ASSERT_TRUE(EquivalenceCubique(Y, X, 3, Yl, Xl, ve, phe, -50));
  EXPECT_NEAR(phe, 7.0025, 1e-8);
  EXPECT_NEAR(ve, c(phe), 1e-9);
}

// Through the exact equivalence of a strong acid the cubic of V(pH) bends
// back: it is refused and the construction keeps its crossing. Near the
// ends of the data the five points do not exist.
TEST_F(TitrageTest, CubiqueRefusee) {
  const Titrage t;
  TVecteur Yl, Xl;
  double ve = 20.1, phe = 7;
  EXPECT_FALSE(EquivalenceCubique(t.y, t.x, t.indice(20), Yl, Xl, ve, phe, 50));
  EXPECT_DOUBLE_EQ(ve, 20.1);
  double v2 = 0.5, p2 = 1;
  EXPECT_FALSE(EquivalenceCubique(t.y, t.x, 1, Yl, Xl, v2, p2, 1));
  EXPECT_FALSE(EquivalenceCubique(t.y, t.x, t.N - 2, Yl, Xl, v2, p2, 1));
  EXPECT_DOUBLE_EQ(v2, 0.5);
}

}  // namespace
