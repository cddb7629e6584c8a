/*
 * Checks the linear solver and the derivatives of sampled curves against results known in closed
 * form. The samples come mainly from polynomials whose degree the local fit can reach, so the
 * expected slope is exact and the tolerance covers rounding alone. The Serie functions fill a
 * whole vector and the Indice functions return the value at one point; several tests run both on
 * the same samples. Short series, NaN samples and equal abscissas must give NaN rather than a
 * plausible number. ExtrapoleDerivee is a global that changes the ends of a series, so the fixture
 * calls RazCoeur around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numeric/modules.h"
#include "numeric/systeme.h"

namespace {

class Systeme : public ::testing::Test {
protected:
  void SetUp() override { RazCoeur(); }
  void TearDown() override { RazCoeur(); }
};

TEST_F(Systeme, ResolutionAvecPivot) {
  TmatriceSysteme m{};
  // Each row holds its coefficients followed by the right-hand side: s1 = 2, then s0 = 3. The zero
  // in the first diagonal place means elimination cannot start without exchanging the rows.
  m[0] = {0, 1, 2};
  m[1] = {1, 0, 3};
  double s[2];
  ResoutSystemeLineaire(m, 2, s);
  EXPECT_EQ(s[0], 3);
  EXPECT_EQ(s[1], 2);
  EXPECT_EQ(m[0][0], 0);  // the caller's matrix is left alone

  // 3 x 3 with solution (1, -2, 3).
  TmatriceSysteme a{};
  // The last column is written as the row applied to (1, -2, 3): 2*1 + 1*(-2) - 1*3 = -3.
  a[0] = {2, 1, -1, 2 - 2 - 3};
  a[1] = {-3, -1, 2, -3 + 2 + 6};
  a[2] = {-2, 1, 2, -2 - 2 + 6};
  double t[3];
  ResoutSystemeLineaire(a, 3, t);
  EXPECT_NEAR(t[0], 1, 1e-14);
  EXPECT_NEAR(t[1], -2, 1e-14);
  EXPECT_NEAR(t[2], 3, 1e-14);

  // The second row is twice the first, so the determinant 1*4 - 2*2 is zero and no single solution
  // exists.
  TmatriceSysteme sing{};
  sing[0] = {1, 2, 3};
  sing[1] = {2, 4, 6};
  try {
    ResoutSystemeLineaire(sing, 2, s);
    ADD_FAILURE() << "EsystemeLineaireError attendue";
  } catch (const EsystemeLineaireError& e) {
    EXPECT_STREQ(e.what(), "Erreur résolution système linéaire");
  }
}

TEST_F(Systeme, ReglesFenetre) {
  struct Cas {
    int n, points, degre;
    bool ok;
    int pointsAttendu, degreAttendu;
  };
  const Cas cas[] = {
      {4, 5, 2, true, 3, 1},   {2, 5, 2, false, 0, 0},  {100, 5, 2, true, 5, 2},
      {6, 7, 3, true, 5, 2},   {100, 7, 3, true, 7, 3}, {100, 5, 3, true, 5, 2},
      {100, 1, 1, true, 3, 1}, {2, 1, 1, false, 0, 0},  {9, 15, 2, true, 9, 2},
  };
  for (const auto& c : cas) {
    // The function adjusts window and degree through its arguments, so it gets copies. A window
    // too wide for the series shrinks to an odd size that fits, and the degree follows: 4 points
    // asked for 5 and degree 2 give 3 and 1. A window of 5 holds the degree to 2, and 7 allows 3.
    // Two points are refused, and the outputs are then not compared.
    int p = c.points, d = c.degre;
    const bool ok = ReglesFenetreDerivee(c.n, p, d);
    EXPECT_EQ(ok, c.ok) << c.n << " " << c.points;
    if (ok) {
      EXPECT_EQ(p, c.pointsAttendu) << c.n << " " << c.points;
      EXPECT_EQ(d, c.degreAttendu) << c.n << " " << c.points;
    }
  }
}

TEST_F(Systeme, DeriveeParaboleEtExtrapolation) {
  TVecteur x, y, dy;
  for (int i = 0; i < 10; ++i) {
    x.push_back(i);
    y.push_back(i * i);
  }
  // This first call relies on extrapolation being on after SetUp: the window of 5 reaches two
  // points to either side, so indices 0, 1, 8 and 9 have no centred window and are filled from the
  // nearest fit. With the switch off they become NaN.
  DeriveeSerie(x, y, 10, dy, 2, 5);
  ASSERT_EQ(dy.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(dy[i], 2 * i, 1e-12) << i;
  ExtrapoleDerivee = false;
  DeriveeSerie(x, y, 10, dy, 2, 5);
  for (int i : {0, 1, 8, 9}) EXPECT_TRUE(std::isnan(dy[i])) << i;
  for (int i = 2; i < 8; ++i) EXPECT_NEAR(dy[i], 2 * i, 1e-12) << i;
  // Too few points: everything NaN.
  DeriveeSerie(x, y, 2, dy, 2, 5);
  EXPECT_TRUE(std::isnan(dy[0]) && std::isnan(dy[1]));
}

// A polynomial of degree at most the fit degree is derived exactly, also far
// from the origin with a small step, for every window and degree.
TEST_F(Systeme, DeriveeExacteLoinDeOrigine) {
  for (const double origine : {0.0, 1e6, -3e5}) {
    for (const double pas : {0.1, 0.01, 1e-3}) {
      for (int degre = 1; degre <= 3; ++degre) {
        // Windows start at 7 because a narrower one would lower degree 3 to 2, and the cubic would
        // no longer be derived exactly.
        for (int points = 7; points <= 15; points += 2) {
          const int n = 40;
          TVecteur x(n), y(n), dy, d2y;
          auto p = [&](double t) {  // degree `degre` in t = x - origine
            // Working in u keeps the ordinates small at an origin of 1e6, so the test measures how
            // the fit handles large abscissas and not digits already lost in y.
            const double u = t - origine;
            return 3 - 2 * u + (degre >= 2 ? 0.7 * u * u : 0) + (degre == 3 ? 1.3 * u * u * u : 0);
          };
          auto dp = [&](double t) {
            const double u = t - origine;
            return -2 + (degre >= 2 ? 1.4 * u : 0) + (degre == 3 ? 3.9 * u * u : 0);
          };
          for (int i = 0; i < n; ++i) {
            x[i] = origine + pas * i;
            y[i] = p(x[i]);
          }
          DeriveeSerie(x, y, n, dy, degre, points);
          for (int i = 0; i < n; ++i) {
            // The 1 + |slope| factor makes the tolerance relative for steep slopes and absolute
            // near zero.
            ASSERT_NEAR(dy[i], dp(x[i]), 1e-6 * (1 + std::fabs(dp(x[i]))))
                << "origine " << origine << " pas " << pas << " degre " << degre << " points "
                << points << " i " << i;
          }
          for (int i : {0, n / 2, n - 1})
            ASSERT_NEAR(DeriveeIndice(x, y, i, n, degre, points), dp(x[i]),
                        1e-6 * (1 + std::fabs(dp(x[i]))));
        }
      }
    }
  }
}

TEST_F(Systeme, DeriveeAbscisseGrandeAvecOrdonneeGrande) {
  // y = x^2 with x near 10^6 (y near 10^12), step 0.1 then 0.01.
  for (const double pas : {0.1, 0.01}) {
    const int n = 30;
    TVecteur x(n), y(n), dy;
    for (int i = 0; i < n; ++i) {
      x[i] = 1e6 + pas * i;
      y[i] = x[i] * x[i];
    }
    DeriveeSerie(x, y, n, dy, 2, 5);
    // Near 1e12 neighbouring doubles are about 1.2e-4 apart. Over a window 0.04 wide that can
    // shift the slope by a few thousandths, around 1e-9 of 2e6, hence a relative check at 1e-8.
    for (int i = 0; i < n; ++i) EXPECT_NEAR(dy[i] / (2 * x[i]), 1, 1e-8) << pas << " " << i;
    EXPECT_NEAR(DeriveeIndice(x, y, 7, n, 2, 5) / (2 * x[7]), 1, 1e-8);
  }
}

TEST_F(Systeme, DeriveeSeconde) {
  const int n = 20;
  TVecteur x(n), y(n), d2y;
  for (int i = 0; i < n; ++i) {
    x[i] = 0.5 * i - 3;
    y[i] = x[i] * x[i] * x[i];
  }
  DeriveeSecondeSerie(x, y, n, d2y, 3, 7);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(d2y[i], 6 * x[i], 1e-10) << i;
  for (int i : {0, 5, n - 1}) EXPECT_NEAR(DeriveeSecondeIndice(x, y, i, n, 3, 7), 6 * x[i], 1e-10);
  // The degree is raised to 2 and the window to 5: a parabola is exact.
  for (int i = 0; i < n; ++i) y[i] = 1.5 * x[i] * x[i];
  DeriveeSecondeSerie(x, y, n, d2y, 1, 3);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(d2y[i], 3, 1e-10) << i;
  DeriveeSecondeSerie(x, y, 4, d2y, 2, 5);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isnan(d2y[i]));
  // Unlike the series, the single-point function does not raise degree 1: a straight line has a
  // second derivative of 0.
  EXPECT_EQ(DeriveeSecondeIndice(x, y, 3, n, 1, 5), 0);
}

TEST_F(Systeme, ValeursManquantes) {
  const int n = 30;
  TVecteur x(n), y(n), dy;
  for (int i = 0; i < n; ++i) {
    x[i] = i;
    y[i] = i * i;
  }
  y[10] = NAN;
  // The series: only the windows that hold the NaN are affected.
  DeriveeSerie(x, y, n, dy, 2, 5);
  for (int i = 0; i < n; ++i) {
    // A window of 5 centred on 8 to 12 contains index 10.
    if (i >= 8 && i <= 12)
      EXPECT_TRUE(std::isnan(dy[i])) << i;
    else
      EXPECT_NEAR(dy[i], 2 * i, 1e-10) << i;
  }
  // One point: the NaN is left out of the fit.
  EXPECT_NEAR(DeriveeIndice(x, y, 11, n, 2, 5), 22, 1e-10);
  // A point that is itself NaN gives NaN even though its neighbours would allow a fit, and so does
  // an index one past the end.
  EXPECT_TRUE(std::isnan(DeriveeIndice(x, y, 10, n, 2, 5)));
  EXPECT_TRUE(std::isnan(DeriveeIndice(x, y, n, n, 2, 5)));
  // Window of 4 points: 3 points, degree 1.
  TVecteur xl{0, 1, 2, 3}, yl{1, 3, 5, 7};
  EXPECT_NEAR(DeriveeIndice(xl, yl, 0, 4, 2, 5), 2, 1e-12);
  EXPECT_NEAR(DeriveeIndice(xl, yl, 3, 4, 2, 5), 2, 1e-12);
  EXPECT_TRUE(std::isnan(DeriveeIndice(xl, yl, 0, 2, 2, 5)));
  // Equal abscissas: no fit, NaN for both derivatives.
  TVecteur xc(10, 4.0), yc(10);
  for (int i = 0; i < 10; ++i) yc[i] = i;
  TVecteur d2;
  DeriveeSerie(xc, yc, 10, dy, 2, 5);
  DeriveeSecondeSerie(xc, yc, 10, d2, 2, 5);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(std::isnan(dy[i]) && std::isnan(d2[i])) << i;
}

TEST_F(Systeme, Incertitude) {
  TVecteur x{0, 1, 2, 3}, y{0, 1, 4, 9}, zero(4, 0.0), uy(4, 0.1), udy;
  IncertDerivee(x, y, zero, zero, 4, udy, 5);
  for (double u : udy) EXPECT_EQ(u, 0);
  // udy[1] = sqrt(dx^2 (uy0^2 + uy2^2)) / dx^2 = sqrt(4 * 0.02) / 4, / sqrt(5)
  IncertDerivee(x, y, zero, uy, 4, udy, 5);
  const double attendu = std::sqrt(0.08) / 4 / std::sqrt(5.0);
  // An end point takes the uncertainty of its inner neighbour, so udy[0] equals udy[1] and udy[3]
  // equals udy[2].
  EXPECT_NEAR(udy[0], attendu, 1e-15);
  EXPECT_NEAR(udy[1], attendu, 1e-15);
  EXPECT_NEAR(udy[3], udy[2], 0);
  EXPECT_NEAR(IncertDeriveeIndice(x, y, zero, uy, 4, 0), attendu, 1e-15);  // NbreDerivee = 5
  EXPECT_EQ(IncertDeriveeIndice(x, y, zero, uy, 2, 0), 0);
  // x[0] and x[2] are now equal, so the width dx used for index 1 is zero and the division cannot
  // give a finite result.
  TVecteur xd{0, 1, 0, 3};
  IncertDerivee(xd, y, zero, uy, 4, udy, 5);
  EXPECT_FALSE(std::isfinite(udy[1]));
}

TEST_F(Systeme, ParaboleLocaleEtPente3) {
  const int n = 21;
  TVecteur x(n), y(n), X, Y, pente;
  for (int i = 0; i < n; ++i) {
    x[i] = 5e5 + 0.05 * i;
    const double u = x[i] - 5e5;
    y[i] = 2 + u - 3 * u * u;
  }
  // The window of 7 around index 10 runs from x[7] to x[13] and is resampled at indices 0 to 40,
  // with the centre at 20.
  ParaboleLocale(x, y, 7, 10, X, Y, pente);
  ASSERT_EQ(X.size(), 42u);
  EXPECT_EQ(X[20], x[10]);
  EXPECT_NEAR(X[0], x[7], 1e-9);
  EXPECT_NEAR(X[40], x[13], 1e-9);
  for (int i = 0; i <= 40; ++i) {
    const double u = X[i] - 5e5;
    EXPECT_NEAR(Y[i], 2 + u - 3 * u * u, 1e-6) << i;
    EXPECT_NEAR(pente[i], 1 - 6 * u, 1e-6) << i;
  }
  const double u0 = 0.37;
  // The samples form one parabola, so the slope 1 - 6 * 0.37 = -1.22 holds whichever points are
  // fitted, even though 0.37 falls between two samples.
  EXPECT_NEAR(PenteParabole3(x, y, 4, 5e5 + u0), 1 - 6 * u0, 1e-6);
  EXPECT_TRUE(std::isnan(PenteParabole3(x, y, 0, 0)));
}

}  // namespace
