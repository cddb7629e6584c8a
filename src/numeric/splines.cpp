/*
 * Computes smooth curves from a set of points: a B-spline drawn on 1025 points, a windowed-sinc
 * oversampling and an Akima cubic spline. The first two copy the input to the output before
 * anything else, so unsuitable input comes back unchanged with its count. The Akima path estimates
 * a slope at each node, turns values and slopes into cubic coefficients per segment, then
 * evaluates them in one forward pass. That pass needs nodes and evaluation points in increasing
 * order.
 */
#include "numeric/splines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <vector>

#include "numeric/entier.h"
#include "numeric/reels.h"

namespace {



}  // namespace

void SplineB(const TVecteur& x, const TVecteur& y, int ordre, int& n, TVecteur& xs,
             TVecteur& ys) {
  xs = x;
  ys = y;
  // k is the order of the spline, so its pieces have degree k - 1.
  const int k = std::clamp(ordre, 3, 7);
  const int np = BorneIndice(n, std::min(x.size(), y.size()));
  if (np != n || !(k < n && n < 512)) return;
  // Knots t[1..n+k], clamped at both ends, uniform inside.
  std::vector<double> t(n + k + 2, 0.0);
  // With n = 5 and k = 3 the knots are 0 0 0 1 2 3 3 3.
  for (int j = 1; j <= k; ++j) t[j] = 0;
  for (int j = k + 1; j <= n; ++j) t[j] = j - k;
  for (int j = n + 1; j <= n + k; ++j) t[j] = n - k + 1;
  std::vector<double> N(n + k + 2, 0.0);
  TVecteur sx(1025), sy(1025);
  // The clamped curve starts and ends on the outer points, so these are copied. The loop then
  // keeps u strictly inside the knots, and span cannot pass n.
  sx[0] = x[0];
  sy[0] = y[0];
  sx[1024] = x[n - 1];
  sy[1024] = y[n - 1];
  // u grows with s, so span only moves forward.
  int span = k;
  for (int s = 1; s <= 1023; ++s) {
    const double u = s * static_cast<double>(n - k + 1) / 1024;
    while (u > t[span + 1]) ++span;
    // Cox-de Boor: only N_{span-k+1..span} can be non-zero.
    for (int i = span - k + 1; i <= span + 1; ++i) N[i] = 0;
    N[span] = 1;
    for (int m = 2; m <= k; ++m) {
      // Orders are built in place: going upwards, N[i + 1] still holds the previous order when
      // N[i] is computed. N[span + 1] stays 0.
      for (int i = span - m + 1; i <= span; ++i) {
        double v = 0;
        const double d1 = t[i + m - 1] - t[i];
        // Repeated knots at the ends give a zero width; the term then counts as 0 instead of
        // dividing by zero.
        if (d1 != 0) v += (u - t[i]) * N[i] / d1;
        const double d2 = t[i + m] - t[i + 1];
        if (d2 != 0) v += (t[i + m] - u) * N[i + 1] / d2;
        N[i] = v;
      }
    }
    double px = 0, py = 0;
    for (int i = span - k + 1; i <= span; ++i) {
      // Knots and basis functions count from 1, the points from 0.
      px += x[i - 1] * N[i];
      py += y[i - 1] * N[i];
    }
    sx[s] = px;
    sy[s] = py;
  }
  xs = std::move(sx);
  ys = std::move(sy);
  n = 1025;
}

void InterpoleSinc(const TVecteur& x, const TVecteur& y, int facteur, int& n, TVecteur& xs,
                   TVecteur& ys) {
  xs = x;
  ys = y;
  const int np = BorneIndice(n, std::min(x.size(), y.size()));
  if (np != n || n < 15) return;
  facteur = std::clamp(facteur, 2, 15);
  while (static_cast<long long>(facteur) * n > 4096 && facteur > 2) --facteur;
  // 2000 points bring the factor down to 2 (4000 values); 2049 points exceed 4096 even then, and
  // the copy is returned.
  if (static_cast<long long>(facteur) * n > 4096) return;
  constexpr int tailleNoyau = 208;
  std::array<double, tailleNoyau + 1> K;
  K[0] = 1;
  for (int i = 1; i <= tailleNoyau; ++i) {
    const double d = i * std::numbers::pi / facteur;
    // Lanczos kernel of half-width 6, tabulated by distance in output steps. It vanishes at
    // multiples of facteur, so an input point is reproduced; K[0] is set apart because the formula
    // gives 0/0 there.
    K[i] = 6 * std::sin(d) * std::sin(d / 6) / (d * d);
  }
  const int b = facteur * n;
  TVecteur sx(b + 1), sy(b + 1);
  const double pas = (x[n - 1] - x[0]) / (static_cast<double>(n - 1) * facteur);
  for (int i = 0; i <= b; ++i) {
    sx[i] = x[0] + i * pas;
    // Thirteen inputs around the nearest one, the window being shifted whole at the ends. With n =
    // 20 and facteur = 4, i = 40 uses 4 to 16 and i = 72 uses 7 to 19.
    int f = std::max(arrondiEntier(static_cast<double>(i) / facteur) - 6, 0);
    int g = f + 12;
    if (g >= n) {
      f = std::max(n - 13, 0);
      g = n - 1;
    }
    double somme = 0, poids = 0;
    for (int k = f; k <= g; ++k) {
      const double w = K[std::min(std::abs(facteur * k - i), tailleNoyau)];
      somme += y[k] * w;
      poids += w;
    }
    // The cut kernel does not sum exactly to 1; the division keeps a constant signal constant.
    sy[i] = somme / poids;
  }
  // The value at index b is one step past the last output, filled by the
  // same rule; the caller counts b points.
  xs = std::move(sx);
  ys = std::move(sy);
  n = b;
}

void BuildHermiteSpline(const TVecteur& x, const TVecteur& y, const TVecteur& d, int N,
                        TcoefsSpline& coefs) {
  if (N < 2) throw ESplineError("BuildHermiteSpline: N<2!");
  if (x.size() < static_cast<std::size_t>(N) || y.size() < static_cast<std::size_t>(N) ||
      d.size() < static_cast<std::size_t>(N))
    throw ESplineError("BuildHermiteSpline: N>Length!");
  coefs.A.assign(N, 0.0);
  coefs.B.assign(N, 0.0);
  coefs.C.assign(N, 0.0);
  coefs.D.assign(N, 0.0);
  // N points make N - 1 segments, so the last coefficients stay 0. Equal neighbouring abscissas
  // would divide by zero.
  for (int i = 0; i + 1 < N; ++i) {
    const double h = x[i + 1] - x[i];
    coefs.A[i] = y[i];
    coefs.B[i] = d[i];
    // C and D make the cubic reach the next node's value and slope: h = 1, y from 0 to 1 and zero
    // slopes give C = 3, D = -2.
    coefs.C[i] = (3 * (y[i + 1] - y[i]) - 2 * d[i] * h - d[i + 1] * h) / (h * h);
    coefs.D[i] = (2 * (y[i] - y[i + 1]) + d[i] * h + d[i + 1] * h) / (h * h * h);
  }
}

// Differentiates the Lagrange parabola through three points with distinct abscissas: (0,0), (1,1),
// (2,4) at t = 1 give 2.
double DeriveeParabole3Points(double t, double x0, double y0, double x1, double y1, double x2,
                              double y2) {
  return y0 * ((t - x1) + (t - x2)) / ((x0 - x1) * (x0 - x2)) +
         y1 * ((t - x0) + (t - x2)) / ((x1 - x0) * (x1 - x2)) +
         y2 * ((t - x0) + (t - x1)) / ((x2 - x0) * (x2 - x1));
}

void BuildAkimaSpline(const TVecteur& x, const TVecteur& y, int N, TcoefsSpline& coefs) {
  if (N < 5) throw ESplineError("BuildAkimaSpline: N<5!");
  if (x.size() < static_cast<std::size_t>(N) || y.size() < static_cast<std::size_t>(N))
    throw ESplineError("BuildAkimaSpline: N>Length!");
  TVecteur m(N, 0.0), w(N, 0.0), d(N, 0.0);
  // m[i] is the slope of segment i, and w[i] the change of slope at node i.
  for (int i = 0; i + 1 < N; ++i) m[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
  for (int i = 1; i + 1 < N; ++i) w[i] = std::fabs(m[i] - m[i - 1]);
  for (int i = 2; i + 2 < N; ++i) {
    // Each side's slope is weighted by the change on the other side, so the steadier side wins:
    // slopes 0, 0, 1, 3 give 0. When both changes are 0 the weights vanish, and the segment
    // lengths serve instead.
    if (w[i - 1] + w[i + 1] != 0)
      d[i] = (w[i + 1] * m[i - 1] + w[i - 1] * m[i]) / (w[i + 1] + w[i - 1]);
    else
      d[i] = ((x[i + 1] - x[i]) * m[i - 1] + (x[i] - x[i - 1]) * m[i]) / (x[i + 1] - x[i - 1]);
  }
  // The first two and last two nodes lack the two neighbours on each side that the formula needs.
  d[0] = DeriveeParabole3Points(x[0], x[0], y[0], x[1], y[1], x[2], y[2]);
  d[1] = DeriveeParabole3Points(x[1], x[0], y[0], x[1], y[1], x[2], y[2]);
  d[N - 2] = DeriveeParabole3Points(x[N - 2], x[N - 3], y[N - 3], x[N - 2], y[N - 2], x[N - 1],
                                    y[N - 1]);
  d[N - 1] = DeriveeParabole3Points(x[N - 1], x[N - 3], y[N - 3], x[N - 2], y[N - 2], x[N - 1],
                                    y[N - 1]);
  BuildHermiteSpline(x, y, d, N, coefs);
}

void SplineAkima(const TVecteur& x, int n, const TVecteur& xs, const TVecteur& ys, int ns,
                 TVecteur& y) {
  ns = BorneIndice(ns, std::min(xs.size(), ys.size()));
  if (ns < 5) return;
  n = BorneIndice(n, x.size());
  if (y.size() < static_cast<std::size_t>(n)) y.resize(n);
  TcoefsSpline c;
  BuildAkimaSpline(xs, ys, ns, c);
  int i = 0;
  while (i < n && x[i] < xs[2]) y[i++] = NaN;
  // Evaluation starts at the third node, past the segments that use the parabola slopes at the
  // left end.
  int j = 2;
  for (; i < n; ++i) {
    // A point may pass over several nodes when the nodes are closer than
    // the evaluation points: move to the segment that holds it.
    bool fin = false;
    while (x[i] >= xs[j + 1]) {
      // With 10 nodes the last segment used is 6, so points from xs[7] on get NaN.
      if (j >= ns - 4) {
        fin = true;
        break;
      }
      ++j;
    }
    if (fin) break;
    const double s = x[i] - xs[j];
    y[i] = c.A[j] + s * (c.B[j] + s * (c.C[j] + s * c.D[j]));
  }
  for (; i < n; ++i) y[i] = NaN;
}
