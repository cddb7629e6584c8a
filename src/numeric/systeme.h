// Small linear systems (Gauss elimination with partial pivoting, at most 5
// equations) and the sliding least-squares polynomials that give the first
// and second derivatives of measured columns.
#pragma once
#include <array>
#include <span>

#include "numeric/vecteur.h"  // TVecteur, EsystemeLineaireError

// Augmented matrix of a system of n equations (1 <= n <= 5), indexed from 0:
// matrice[i][j] is the coefficient of variable j in equation i for j < n,
// and matrice[i][n] the right-hand side.
inline constexpr int nbreEquationsMax = 5;
using TmatriceSysteme = std::array<std::array<double, nbreEquationsMax + 1>, nbreEquationsMax>;

inline constexpr const char* messageErreurSysteme = "Erreur résolution système linéaire";

// ---- Settings of the derivatives ----------------------------------------
extern int NbreDerivee;        // points of the sliding window (5 at start)
extern int DegreDerivee;       // degree of the polynomial, 1..3 (2 at start)
// Fewest points of the sliding window for a degree (3, 5, 7 for 1, 2, 3).
inline int PointsMiniDerivee(int degre) { return 2 * degre + 1; }
extern bool ExtrapoleDerivee;  // derivatives also on the first and last half-window
// Back to the start-up values of the settings above.
void RazDerivee();

// Solves the n x n system (the matrix is not modified); solution[0..n-1]
// receive the variables. Raises EsystemeLineaireError when a pivot is
// <= 1e-100 in magnitude, or when n is outside 1..5 or solution too short.
void ResoutSystemeLineaire(const TmatriceSysteme& matrice, int n, std::span<double> solution);

// Adapts the window (nbrePoints) and the degree to n available points;
// false when no window fits.
bool ReglesFenetreDerivee(int n, int& nbrePoints, int& degre);

// dy/dx at every point 0..n-1 (dy is lengthened to n values when shorter;
// NaN where undefined).
void DeriveeSerie(const TVecteur& x, const TVecteur& y, int n, TVecteur& dy, int degre,
                  int nbrePoints);
// d2y/dx2 at every point 0..n-1.
void DeriveeSecondeSerie(const TVecteur& x, const TVecteur& y, int n, TVecteur& d2y, int degre,
                         int nbrePoints);
// First and second derivative at one point (points whose x or y is NaN are
// left out of the window's fit).
double DeriveeIndice(const TVecteur& x, const TVecteur& y, int indice, int n, int degre,
                     int nbrePoints);
double DeriveeSecondeIndice(const TVecteur& x, const TVecteur& y, int indice, int n, int degre,
                            int nbrePoints);

// Uncertainty of the derivative at every point (nothing when n < 3).
void IncertDerivee(const TVecteur& x, const TVecteur& y, const TVecteur& ux, const TVecteur& uy,
                   int n, TVecteur& udy, int nbrePoints);
double IncertDeriveeIndice(const TVecteur& x, const TVecteur& y, const TVecteur& ux,
                           const TVecteur& uy, int n, int indice);

// Local parabola around point indice for drawing a tangent: X, Y and pente
// get 42 values, samples 0..40 are filled (X[20] = x[indice]).
void ParaboleLocale(const TVecteur& x, const TVecteur& y, int nbrePoints, int indice,
                    TVecteur& X, TVecteur& Y, TVecteur& pente);
// Slope at x0 of the parabola through points indice-1, indice, indice+1.
double PenteParabole3(const TVecteur& x, const TVecteur& y, int indice, double x0);
