// Column-wide treatments: first-order low-pass filter, centred moving
// average, maxima and minima of a curve, area enclosed by a loop, and the
// span of a signal that holds a whole number of periods.
#pragma once
#include <span>

#include "numeric/vecteur.h"

// Default time constant of the low-pass filter and half-width of the moving
// average, in samples, when the expression gives none (2 at start).
extern int OrdreFiltrage;
void RazFiltres();

// dest[0..n-1] = low-pass filtered src (time constant clamped to 1..32
// samples). dest is lengthened to n values when shorter; it may be src.
void FiltrePasseBas(const TVecteur& src, TVecteur& dest, int constante, int n);
// dest[0..n-1] = centred moving average of src (half-width clamped to 1..32,
// and reduced to (n-1)/2 on short columns). A NaN or infinite value affects
// only the windows that hold it. dest may be src.
void MoyenneGlissante(const TVecteur& src, TVecteur& dest, int demiLargeur, int n);
// Maxima (maxima true) or minima of y(x), found where the sliding derivative
// (settings DegreDerivee, NbreDerivee) changes sign; xe and ye are resized to
// n and receive nbre points.
void ChercheExtremums(const TVecteur& x, const TVecteur& y, int n, bool maxima, int& nbre,
                      TVecteur& xe, TVecteur& ye);
// Signed area of the loop described by the points (positive when travelled
// clockwise in the usual axes); the end of the first turn is searched.
double AireCourbeFermee(const TVecteur& x, const TVecteur& y, int n);
// Span [debut, fin] of y[0..n-1] holding whole periods.
void CherchePeriode(std::span<const double> y, int n, int& debut, int& fin);
