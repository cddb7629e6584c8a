// Smooth curves through or near measured points: B-spline curve with the
// points as control points, band-limited (Lanczos) interpolation of an
// evenly sampled signal, and Akima cubic splines.
#pragma once
#include "numeric/erreurs.h"
#include "numeric/vecteur.h"

// Raised by the spline builders when given too few nodes (a caller's
// mistake: SplineAkima never does it).
KORVANEL_ERREUR(ESplineError);

// Cubic coefficients: on interval i (x_i <= x < x_{i+1}) the spline is
// A_i + s (B_i + s (C_i + s D_i)) with s = x - x_i.
struct TcoefsSpline {
  TVecteur A, B, C, D;
};

// B-spline curve of order ordre (clamped to 3..7) with the n points as
// control points: xs, ys receive 1025 points and n becomes 1025, when
// ordre < n < 512; otherwise xs, ys are copies of x, y and n is unchanged.
void SplineB(const TVecteur& x, const TVecteur& y, int ordre, int& n, TVecteur& xs,
             TVecteur& ys);
// Band-limited interpolation of n evenly spaced samples by facteur (2..15,
// lowered so that facteur n <= 4096); n becomes facteur n. With fewer than
// 15 samples or too many, xs, ys are copies of x, y and n is unchanged.
void InterpoleSinc(const TVecteur& x, const TVecteur& y, int facteur, int& n, TVecteur& xs,
                   TVecteur& ys);
// Cubic Hermite coefficients from node values y and node derivatives d.
// Raises ESplineError "BuildHermiteSpline: N<2!" when N < 2.
void BuildHermiteSpline(const TVecteur& x, const TVecteur& y, const TVecteur& d, int N,
                        TcoefsSpline& coefs);
// Akima node derivatives, then BuildHermiteSpline. Raises ESplineError
// "BuildAkimaSpline: N<5!" when N < 5.
void BuildAkimaSpline(const TVecteur& x, const TVecteur& y, int N, TcoefsSpline& coefs);
// Evaluates at x[0..n-1] (increasing) the Akima spline through the ns nodes
// (xs, ys) into y (lengthened to n when shorter). Values exist on
// [xs[2], xs[ns-3]); NaN elsewhere. Fewer than 5 nodes: y unchanged.
void SplineAkima(const TVecteur& x, int n, const TVecteur& xs, const TVecteur& ys, int ns,
                 TVecteur& y);
// Derivative at t of the parabola through three points.
double DeriveeParabole3Points(double t, double x0, double y0, double x1, double y1, double x2,
                              double y2);
