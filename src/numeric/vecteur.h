// Vectors of values, shared numeric types and small numeric routines used
// throughout the program: validity of a value, extremes of a column, vector
// copy and growth, swaps, ordered pairs, powers of ten and of two.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "numeric/erreurs.h"

// Every column of values, uncertainty column and work array. Copies are
// explicit (CopieVecteur); where two names must share one array, pass a
// reference.
using TVecteur = std::vector<double>;
// Array of integers (bit-reversal permutation of the FFT...).
using TVecteurInt = std::vector<int>;
// A row of model template parameters.
using TmatriceLigne = std::array<double, 5>;
// Number of a model within a page (1..4), one fit interval per model.
using TCodeIntervalle = int;
inline constexpr TCodeIntervalle CodeIntervalleMin = 1;
inline constexpr TCodeIntervalle CodeIntervalleMax = 4;

// Finite substitute for infinity (initial extremes of scale searches,
// overflow threshold).
inline constexpr double ValeurInfinie = 1e36;

// Error classes shared by the numeric library and the expression engine.
KORVANEL_ERREUR(EComplexe);
KORVANEL_ERREUR(EsystemeLineaireError);

// ---- Validity and extremes ------------------------------------------------

// True when x is neither NaN nor an infinity.
bool NombreValide(double x);
// Negation of NombreValide.
bool NombreInvalide(double x);

// Extremes of x[debut..fin]. Leading invalid values are skipped while the
// index is below fin; maxi and mini start at that value; later invalid values
// are ignored. An empty range (after clipping to the vector) gives NaN for
// both.
void MinMaxIntervalle(const TVecteur& x, double& maxi, double& mini, int debut, int fin);
// Extremes of the error bars x ± ux over [debut..fin]; a point whose ux is
// invalid contributes x alone. Empty range: NaN for both.
void MinMaxIncert(const TVecteur& x, const TVecteur& ux, double& maxi, double& mini,
                  int debut, int fin);
// Extremes of the first n values ignoring NaN (infinities count); both 0 when
// every value is NaN or n <= 0.
void MinMaxSansNaN(std::span<const double> x, int n, double& mini, double& maxi);
void MinMaxSansNaN(const double* x, int n, double& mini, double& maxi);

// ---- Vectors -----------------------------------------------------------------

// dest becomes an independent copy of the whole of src (same length).
void CopieVecteur(TVecteur& dest, const TVecteur& src);
// Copies every value of src into dest from index 0, lengthening dest when it
// is shorter (never shortening it); returns the number of values copied.
int RecopieVecteur(TVecteur& dest, const TVecteur& src);
// Lengthens v to n values when it is shorter (new values 0); never shortens.
void AlloueVecteur(TVecteur& v, int n);
// Exchanges the two vectors (their storage, no copy).
void EchangeVecteurs(TVecteur& a, TVecteur& b);

// ---- Pairs -------------------------------------------------------------------

void EchangeReels(double& a, double& b);
void EchangeEntiers(int& a, int& b);
// Exchanges so that a <= b.
void OrdonneEntiers(int& a, int& b);
// Exchanges so that a <= b; does nothing when either is NaN or infinite.
void OrdonneReels(double& a, double& b);

// ---- Powers and integers -----------------------------------------------------

// x^n by recursive squaring; x^0 = 1; for n < 0, 1/x^(-n). No error codes.
double PuissanceEntiereSimple(double x, int n);
// 10^n.
double PuissanceDix(int n);
// Largest power of two <= n: 1 for n = 1, 0 for n <= 0.
int Puissance2Inf(int n);
// Smallest power of two >= n (0 for n <= 0). Beyond 2^30 the power of two
// does not fit an int: n is then taken as 2^30 (pages never exceed 2^20).
int Puissance2Sup(int n);
// n = nearest integer to x (ties to even); true when |x - n| < 1e-6.
bool EstEntier(double x, int& n);

// A count held within 0..taille (the length of the vectors it walks).
inline int BorneIndice(int n, std::size_t taille) {
  if (n < 0) return 0;
  return static_cast<std::size_t>(n) > taille ? static_cast<int>(taille) : n;
}
