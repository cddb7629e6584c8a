// Derivatives of evenly spaced series by fixed kernels: the same values as
// the fit of each window (DeriveeIndice), ends included, for every window
// and degree; and the exact derivatives of polynomials the window holds.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "numeric/modules.h"
#include "numeric/systeme.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

class DeriveeNoyau : public ::testing::Test {
protected:
  void SetUp() override { RazCoeur(); }
  void TearDown() override { RazCoeur(); }
};

TEST_F(DeriveeNoyau, MemesValeursQueLaFenetreAjustee) {
  const int n = 300;
  std::mt19937_64 gen(3);
  std::uniform_real_distribution<double> bruit(-0.01, 0.01);
  TVecteur x(n), y(n);
  for (int i = 0; i < n; ++i) {
    x[static_cast<std::size_t>(i)] = 12.5 + i * 0.002;
    y[static_cast<std::size_t>(i)] = std::sin(3 * x[static_cast<std::size_t>(i)]) + bruit(gen);
  }
  for (int nb : {3, 5, 7, 9, 11}) {
    for (int degre : {1, 2, 3}) {
      SCOPED_TRACE(std::to_string(nb) + " points, degree " + std::to_string(degre));
      TVecteur d, d2;
      DeriveeSerie(x, y, n, d, degre, nb);
      DeriveeSecondeSerie(x, y, n, d2, degre, nb);
      for (int i = 0; i < n; ++i) {
        const double attendu = DeriveeIndice(x, y, i, n, degre, nb);
        EXPECT_NEAR(d[static_cast<std::size_t>(i)], attendu, 1e-9 * (1 + std::fabs(attendu))) << i;
      }
      // (The series keeps degree 3 on 5 points where the single-point
      // routine drops to degree 2: their ends differ by design.)
      if (nb >= 5 && !(nb == 5 && degre == 3)) {
        for (int i = 0; i < n; ++i) {
          const double attendu = DeriveeSecondeIndice(x, y, i, n, std::max(degre, 2), nb);
          EXPECT_NEAR(d2[static_cast<std::size_t>(i)], attendu, 1e-6 * (1 + std::fabs(attendu))) << i;
        }
      }
    }
  }
}

TEST_F(DeriveeNoyau, PolynomesExacts) {
  // A cubic is its own fit of degree 3: derivative 3t^2 - 4t + 1, second
  // derivative 6t - 4, at every point, ends included.
  const int n = 40;
  TVecteur t(n), y(n);
  for (int i = 0; i < n; ++i) {
    const double u = -1 + i * 0.125;
    t[static_cast<std::size_t>(i)] = u;
    y[static_cast<std::size_t>(i)] = u * u * u - 2 * u * u + u + 7;
  }
  TVecteur d, d2;
  DeriveeSerie(t, y, n, d, 3, 7);
  DeriveeSecondeSerie(t, y, n, d2, 3, 7);
  for (int i = 0; i < n; ++i) {
    const double u = t[static_cast<std::size_t>(i)];
    EXPECT_NEAR(d[static_cast<std::size_t>(i)], 3 * u * u - 4 * u + 1, 1e-10) << i;
    EXPECT_NEAR(d2[static_cast<std::size_t>(i)], 6 * u - 4, 1e-9) << i;
  }
}

TEST_F(DeriveeNoyau, PointsManquantsEtInfinis) {
  const int n = 30;
  TVecteur x(n), y(n);
  for (int i = 0; i < n; ++i) {
    x[static_cast<std::size_t>(i)] = i;
    y[static_cast<std::size_t>(i)] = 2.0 * i;
  }
  y[10] = NaN;
  y[20] = std::numeric_limits<double>::infinity();
  TVecteur d;
  DeriveeSerie(x, y, n, d, 2, 5);
  // Windows holding the missing or infinite point give NaN, the others 2.
  for (int i = 0; i < n; ++i) {
    const bool touche = std::abs(i - 10) <= 2 || std::abs(i - 20) <= 2;
    if (touche)
      EXPECT_TRUE(std::isnan(d[static_cast<std::size_t>(i)])) << i;
    else
      EXPECT_NEAR(d[static_cast<std::size_t>(i)], 2.0, 1e-12) << i;
  }
  // Without extrapolation the first and last half-windows stay NaN.
  ExtrapoleDerivee = false;
  DeriveeSerie(x, x, n, d, 2, 5);
  EXPECT_TRUE(std::isnan(d[0]) && std::isnan(d[1]) && std::isnan(d[28]) && std::isnan(d[29]));
  EXPECT_NEAR(d[2], 1.0, 1e-12);
}

}  // namespace
