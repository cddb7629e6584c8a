// Model curves: adaptive sampling of y = f(x), curves of the parameters
// graph, sweeps of implicit models and parametric curves.
#include <algorithm>
#include <cmath>
#include <functional>

#include "document/aide_modeles.h"
#include "document/courbemodele.h"

namespace {

// Largest gap between the curve and the chords drawn between consecutive
// points (checked at the middle and quarter points of each chord).
double ecartCorde(const TVecteur& X, const TVecteur& Y, int fin,
                  const std::function<double(double)>& f) {
  double ecart = 0;
  for (int j = 0; j < fin; ++j) {
    for (double q : {0.25, 0.5, 0.75}) {
      const double xm = X[j] + q * (X[j + 1] - X[j]);
      const double corde = Y[j] + q * (Y[j + 1] - Y[j]);
      ecart = std::max(ecart, std::fabs(corde - f(xm)));
    }
  }
  return ecart;
}

}  // namespace

class CourbeModeleTest : public ModeleTest {};

TEST_F(CourbeModeleTest, PointsExactsEtTolerance) {
  struct Cas {
    const char* ligne;
    double mini, maxi;
    std::function<double(double)> f;
  };
  const Cas cas[] = {
      {"y=sin(t)", 0, 10, [](double v) { return std::sin(v); }},
      // Steep step in the middle, flat on both sides.
      {"y=1/(1+exp(-(t-5.003)/0.02))", 0, 10,
       [](double v) { return 1 / (1 + std::exp(-(v - 5.003) / 0.02)); }},
      // Flat then steep.
      {"y=exp(t)", 0, 10, [](double v) { return std::exp(v); }},
      // Narrow peak.
      {"y=1/(1+((t-3.3)/0.03)^2)", 0, 10,
       [](double v) { return 1 / (1 + std::pow((v - 3.3) / 0.03, 2)); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ligne);
    RazCompilateur();
    ViderParametres();
    ASSERT_TRUE(compileModele(1, c.ligne));
    TVecteur X(2049), Y(2049);
    int fin = -1;
    modeles[1]->GenereM(X, Y, c.mini, c.maxi, false, fin);
    ASSERT_GE(fin, 192);
    ASSERT_LT(fin, 2049);
    EXPECT_DOUBLE_EQ(X[0], c.mini);
    double ymin = Y[0], ymax = Y[0];
    for (int j = 0; j <= fin; ++j) {
      if (j > 0) { EXPECT_LT(X[j - 1], X[j]) << j; }
      EXPECT_NEAR(Y[j], c.f(X[j]), 1e-9 * (1 + std::fabs(Y[j]))) << j;
      ymin = std::min(ymin, Y[j]);
      ymax = std::max(ymax, Y[j]);
    }
    EXPECT_NEAR(X[fin], c.maxi, 1e-9);
    // Within 1/128 of the height of the curve, as the graph draws it.
    EXPECT_LE(ecartCorde(X, Y, fin, c.f), (ymax - ymin) / 128);
  }
}

TEST_F(CourbeModeleTest, RaffinementAuPasFin) {
  // 1153 points: 10 points per refinement, fine step (maxi - mini)/1152.
  ASSERT_TRUE(compileModele(1, "y=abs(t-5.01)"));
  TVecteur X(1153), Y(1153);
  int fin = -1;
  modeles[1]->GenereM(X, Y, 0, 10, false, fin);
  EXPECT_EQ(fin, 192 + 10);
  int pasFins = 0;
  for (int j = 1; j <= fin; ++j)
    if (std::fabs(X[j] - X[j - 1] - 10.0 / 1152) < 1e-9) ++pasFins;
  EXPECT_GE(pasFins, 9);
  // Without room for refinement nothing is added.
  TVecteur X2(200), Y2(200);
  modeles[1]->GenereM(X2, Y2, 0, 10, false, fin);
  EXPECT_EQ(fin, 192);
}

TEST_F(CourbeModeleTest, ModeleIndefiniSurUnePartie) {
  ASSERT_TRUE(compileModele(1, "y=sqrt(t-4)"));
  TVecteur X(2049), Y(2049);
  int fin = -1;
  modeles[1]->GenereM(X, Y, 0, 10, false, fin);
  ASSERT_GT(fin, 50);
  for (int j = 0; j <= fin; ++j) {
    EXPECT_GE(X[j], 4 - 1e-12);
    EXPECT_FALSE(std::isnan(Y[j]));
    if (j > 0) { EXPECT_LT(X[j - 1], X[j]); }
  }
  // Nowhere defined: no point.
  RazCompilateur();
  ASSERT_TRUE(compileModele(1, "y=sqrt(-1-t*t)"));
  modeles[1]->GenereM(X, Y, 0, 10, false, fin);
  EXPECT_EQ(fin, -1);
}

TEST_F(CourbeModeleTest, AbscisseLogarithmiqueEtCoeffSI) {
  ASSERT_TRUE(compileModele(1, "y=1/t"));
  modeles[1]->CoeffSI = 2;
  TVecteur X(2049), Y(2049);
  int fin = -1;
  modeles[1]->GenereM(X, Y, 0.01, 100, true, fin);
  ASSERT_GE(fin, 192);
  EXPECT_NEAR(X[1] / X[0], std::pow(10.0, 4.0 / 192), 1e-12);
  EXPECT_NEAR(X[fin], 100, 1e-9);
  for (int j = 0; j <= fin; ++j) EXPECT_NEAR(Y[j], 0.5 / X[j], 1e-9 / X[j]);
  // A logarithmic range that does not stay positive gives no curve.
  modeles[1]->GenereM(X, Y, -1, 100, true, fin);
  EXPECT_EQ(fin, -1);
}

TEST_F(CourbeModeleTest, AutreVariableLueALaLigneLaPlusProche) {
  // t = 0..4 is monotonic: x is read at the row nearest to each abscissa.
  ASSERT_TRUE(compileModele(1, "y=t+x"));
  ASSERT_EQ(modeles[1]->indexX, 0);
  TVecteur X(2049), Y(2049);
  int fin = -1;
  modeles[1]->GenereM(X, Y, 0, 4, false, fin);
  ASSERT_GT(fin, 0);
  for (int j = 0; j <= fin; ++j) {
    const int r = static_cast<int>(std::nearbyint(X[j]));
    EXPECT_NEAR(Y[j], X[j] + (10 * r + 1), 1e-9) << X[j];
  }
}

TEST_F(CourbeModeleTest, ParametresGrapheEtBalayage) {
  ASSERT_TRUE(compileModele(1, "y=3*t"));
  TVecteur X(10), Y(10);
  int fin = -1;
  modeles[1]->GenereMGlb(X, Y, 1, 2, false, fin);
  ASSERT_EQ(fin, 256);
  ASSERT_GE(X.size(), 257u);
  EXPECT_DOUBLE_EQ(X[0], 1);
  EXPECT_NEAR(X[256], 2, 1e-12);
  EXPECT_NEAR(Y[128], 3 * X[128], 1e-12);

  // Sweep of t over its range on the page: never reaches the maximum.
  TVecteur U, V;
  modeles[1]->GenereEquation(U, V, *t, *y, 1, fin);
  ASSERT_EQ(fin, 340);
  EXPECT_DOUBLE_EQ(U[0], 0);
  EXPECT_NEAR(U[340], 4.0 * 340 / 341, 1e-12);
  EXPECT_NEAR(V[340], 3 * U[340], 1e-12);
}

TEST_F(CourbeModeleTest, CourbeParametrique) {
  ASSERT_TRUE(compileModele(1, "x=cos(t)"));
  ASSERT_TRUE(compileModele(2, "y=sin(2*t)"));
  TVecteur a, b;
  int n = -1;
  const double pi = 3.141592653589793;
  EchantillonAdaptatif(a, b, 0, 2 * pi, n);
  ASSERT_GE(n, 200);
  ASSERT_LT(n, 2001);
  // The points lie on the curve, in increasing t (x = cos t is monotonic
  // on each half: check the curve's own equation y = 2 x sin t instead).
  int avant = 0;
  for (int j = 0; j <= n; ++j) {
    const double tt = std::acos(std::clamp(a[j], -1.0, 1.0));
    EXPECT_NEAR(std::fabs(b[j]), std::fabs(std::sin(2 * tt)), 1e-9);
    if (a[j] < -0.999) ++avant;
  }
  EXPECT_GT(avant, 0);
  EXPECT_NEAR(a[0], std::cos(-2 * pi / 200), 1e-12);
}
