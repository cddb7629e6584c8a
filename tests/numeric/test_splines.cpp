#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "numeric/splines.h"

namespace {

const double pi = std::numbers::pi;

TEST(Splines, SplineBBornesEtLimites) {
  TVecteur x{0, 1, 3, 4}, y{1, 5, -2, 3}, xs, ys;
  int n = 4;
  SplineB(x, y, 3, n, xs, ys);
  ASSERT_EQ(n, 1025);
  ASSERT_EQ(xs.size(), 1025u);
  EXPECT_EQ(xs[0], 0);
  EXPECT_EQ(ys[0], 1);
  EXPECT_EQ(xs[1024], 4);
  EXPECT_EQ(ys[1024], 3);
  // Too many points, or no more points than the order: unchanged.
  TVecteur grand(600);
  for (int i = 0; i < 600; ++i) grand[i] = i;
  n = 600;
  SplineB(grand, grand, 4, n, xs, ys);
  EXPECT_EQ(n, 600);
  EXPECT_EQ(xs, grand);
  n = 4;
  SplineB(x, y, 5, n, xs, ys);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(ys, y);
  // Order 9 is 7 and order 1 is 3.
  TVecteur px(20), py(20), a, b, c, d;
  for (int i = 0; i < 20; ++i) {
    px[i] = i;
    py[i] = std::sin(i);
  }
  int n1 = 20, n2 = 20;
  SplineB(px, py, 9, n1, a, b);
  SplineB(px, py, 7, n2, c, d);
  EXPECT_EQ(b, d);
  n1 = n2 = 20;
  SplineB(px, py, 1, n1, a, b);
  SplineB(px, py, 3, n2, c, d);
  EXPECT_EQ(b, d);
}

TEST(Splines, SplineBValeursDeReference) {
  // Reference: scipy.interpolate.BSpline (scipy 1.10) with the clamped knots
  // [0,0,0,0,1,2,3,3,3,3], degree 3, at u = s*3/1024.
  TVecteur x{0, 1, 2, 3, 4, 5}, y{0, 2, 1, 3, 0, 1}, xs, ys;
  int n = 6;
  SplineB(x, y, 4, n, xs, ys);
  struct Ref {
    int s;
    double x, y;
  };
  const Ref ref[] = {{1, 0.00877619837410748, 0.017513829516246915},
                     {256, 1.58203125, 1.58203125},
                     {512, 2.5, 1.9375},
                     {700, 3.147509142756462, 1.8452784568071365},
                     {1023, 4.9912238016258925, 0.9912752204108983}};
  for (const auto& r : ref) {
    EXPECT_NEAR(xs[r.s], r.x, 1e-13) << r.s;
    EXPECT_NEAR(ys[r.s], r.y, 1e-13) << r.s;
  }
  // Control points on a line give a curve on that line.
  TVecteur ly(6);
  for (int i = 0; i < 6; ++i) ly[i] = 2 * x[i] + 1;
  n = 6;
  SplineB(x, ly, 5, n, xs, ys);
  for (int s = 0; s < 1025; ++s) EXPECT_NEAR(ys[s], 2 * xs[s] + 1, 1e-12) << s;
}

TEST(Splines, InterpolationLimiteeEnBande) {
  TVecteur x(14), y(14), xs, ys;
  for (int i = 0; i < 14; ++i) x[i] = y[i] = i;
  int n = 14;
  InterpoleSinc(x, y, 4, n, xs, ys);
  EXPECT_EQ(n, 14);
  EXPECT_EQ(ys, y);

  TVecteur t(300), c(300, 2.5);
  for (int i = 0; i < 300; ++i) t[i] = 0.1 * i;
  n = 300;
  InterpoleSinc(t, c, 15, n, xs, ys);
  EXPECT_EQ(n, 3900);  // the factor drops to 13
  for (int i = 0; i < n; ++i) ASSERT_NEAR(ys[i], 2.5, 1e-14) << i;
  EXPECT_NEAR(xs[13], t[1], 1e-12);

  // A slow sine: the samples are kept and the values between them are close
  // to the sine.
  const int m = 200;
  TVecteur ts(m), s(m);
  for (int i = 0; i < m; ++i) {
    ts[i] = i;
    s[i] = std::sin(2 * pi * i / 25.0);
  }
  n = m;
  InterpoleSinc(ts, s, 4, n, xs, ys);
  ASSERT_EQ(n, 800);
  for (int i = 0; i < m; ++i) EXPECT_NEAR(ys[4 * i], s[i], 1e-12) << i;
  // Lanczos-6 ripple: a few thousandths inside, more at the clamped ends.
  for (int i = 40; i < 760; ++i)
    EXPECT_NEAR(ys[i], std::sin(2 * pi * xs[i] / 25.0), 6e-3) << i;
}

TEST(Splines, HermiteEtParabole) {
  EXPECT_DOUBLE_EQ(DeriveeParabole3Points(1.5, 0, 0, 1, 1, 2, 4), 3);  // y = x^2
  EXPECT_NEAR(DeriveeParabole3Points(0, -1, 1, 0.5, 0.25, 3, 9), 0, 1e-15);
  TVecteur x{0, 1, 3}, y{1, 2, 0}, d{0.5, -1, 2};
  TcoefsSpline c;
  BuildHermiteSpline(x, y, d, 3, c);
  for (int i = 0; i < 2; ++i) {
    const double h = x[i + 1] - x[i];
    EXPECT_DOUBLE_EQ(c.A[i], y[i]);
    EXPECT_DOUBLE_EQ(c.B[i], d[i]);
    EXPECT_NEAR(c.A[i] + h * (c.B[i] + h * (c.C[i] + h * c.D[i])), y[i + 1], 1e-14);
    EXPECT_NEAR(c.B[i] + h * (2 * c.C[i] + 3 * h * c.D[i]), d[i + 1], 1e-14);
  }
  EXPECT_THROW(BuildHermiteSpline(x, y, d, 1, c), ESplineError);
  try {
    BuildAkimaSpline(x, y, 3, c);
    ADD_FAILURE();
  } catch (const ESplineError& e) {
    EXPECT_STREQ(e.what(), "BuildAkimaSpline: N<5!");
  }
}

TEST(Splines, Akima) {
  // Reference: scipy.interpolate.Akima1DInterpolator (scipy 1.10), which uses
  // the same node derivatives away from the two outer nodes at each end.
  TVecteur xs{0, 1, 2.5, 3, 4.2, 5, 6.5, 7}, ys{1, 0, 2, 1.5, 3, 2, 0, 1};
  TVecteur x{1.0, 2.5, 2.7, 3.0, 3.6, 4.9, 5.0, 5.5, 6.4}, y;
  SplineAkima(x, 9, xs, ys, 8, y);
  ASSERT_EQ(y.size(), 9u);
  EXPECT_TRUE(std::isnan(y[0]));
  const double ref[] = {2.0, 1.8303347962382444, 1.5, 2.4370381773399017, 2.1287109374999997};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(y[i + 1], ref[i], 1e-13) << x[i + 1];
  for (int i = 6; i < 9; ++i) EXPECT_TRUE(std::isnan(y[i])) << x[i];

  // Fewer than 5 nodes: y untouched.
  TVecteur y4{7, 7};
  SplineAkima(x, 2, xs, ys, 4, y4);
  EXPECT_EQ(y4, (TVecteur{7, 7}));
  // 6 nodes: values on [xs[2], xs[3]) only.
  TVecteur x6{0.5, 2.5, 2.9, 3.0, 4.5};
  TVecteur y6;
  SplineAkima(x6, 5, xs, ys, 6, y6);
  EXPECT_TRUE(std::isnan(y6[0]));
  EXPECT_FALSE(std::isnan(y6[1]));
  EXPECT_FALSE(std::isnan(y6[2]));
  EXPECT_TRUE(std::isnan(y6[3]));
  EXPECT_TRUE(std::isnan(y6[4]));

  // Collinear nodes: the spline is the line and passes through its nodes.
  TVecteur lx{0, 0.5, 2, 3, 3.2, 5, 8, 8.5, 10}, ly(9);
  for (int i = 0; i < 9; ++i) ly[i] = 3 - 0.5 * lx[i];
  TcoefsSpline c;
  BuildAkimaSpline(lx, ly, 9, c);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(c.B[i], -0.5, 1e-14) << i;
  TVecteur lxe{2, 2.3, 2.9, 3.1, 4, 7.99}, lye;
  SplineAkima(lxe, 6, lx, ly, 9, lye);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(lye[i], 3 - 0.5 * lxe[i], 1e-14) << i;
}

TEST(Splines, AkimaPointsPlusEspacesQueLesNoeuds) {
  // The spline passes through its nodes, and a point that lies several
  // nodes further on is evaluated on its own segment.
  TVecteur xs(21), ys(21);
  for (int i = 0; i < 21; ++i) {
    xs[i] = i;
    ys[i] = std::sin(0.7 * i);
  }
  TVecteur x{2, 3, 7, 12.5, 17}, y;
  SplineAkima(x, 5, xs, ys, 21, y);
  EXPECT_NEAR(y[0], ys[2], 1e-14);
  EXPECT_NEAR(y[1], ys[3], 1e-14);
  EXPECT_NEAR(y[2], ys[7], 1e-14);
  EXPECT_NEAR(y[4], ys[17], 1e-14);
  TVecteur ySeul;
  TVecteur dense;
  for (double v = 2; v <= 12.5; v += 0.5) dense.push_back(v);
  SplineAkima(dense, static_cast<int>(dense.size()), xs, ys, 21, ySeul);
  EXPECT_NEAR(y[3], ySeul.back(), 1e-14);
}

}  // namespace
