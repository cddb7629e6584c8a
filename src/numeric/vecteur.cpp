/*
 * Finds extremes of columns, copies and grows vectors, orders pairs, and computes integer powers
 * and powers of two. The two range searches first clip their indexes through bornes, then skip
 * values that are not finite; MinMaxSansNaN takes a count instead and skips NaN alone. The integer
 * powers rest on one recursive squaring routine. Results go back through references or return
 * values, with no state kept between calls.
 */
#include "numeric/vecteur.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "numeric/entier.h"
#include "numeric/reels.h"

namespace {


// Clips [debut..fin] to the indexes of a vector of taille values; false when
// nothing is left.
bool bornes(std::size_t taille, int& debut, int& fin) {
  if (taille == 0) return false;
  if (debut < 0) debut = 0;
  // The last index must fit an int, so a larger vector is searched only up to the largest int.
  const int dernier = taille > static_cast<std::size_t>(std::numeric_limits<int>::max())
                          ? std::numeric_limits<int>::max()
                          : static_cast<int>(taille) - 1;
  if (fin > dernier) fin = dernier;
  return debut <= fin;
}

// The depth follows the number of bits of n, not n itself. For 13 the calls go through 6, 3, 1 and
// 0; on the way back x^6 is squared and multiplied by x, since 13 is odd.
double puissanceNaturelle(double x, unsigned n) {
  if (n == 0) return 1.0;
  const double moitie = puissanceNaturelle(x, n / 2);
  const double carre = moitie * moitie;
  return (n % 2 != 0) ? carre * x : carre;
}

}  // namespace

bool NombreValide(double x) { return std::isfinite(x); }
bool NombreInvalide(double x) { return !std::isfinite(x); }

void MinMaxIntervalle(const TVecteur& x, double& maxi, double& mini, int debut, int fin) {
  if (!bornes(x.size(), debut, fin)) {
    maxi = NaN;
    mini = NaN;
    return;
  }
  int i = debut;
  while (i < fin && NombreInvalide(x[i])) ++i;
  // The search stops at fin without testing it, so a range with no finite value returns x[fin]
  // itself, NaN or infinite, in both results.
  maxi = x[i];
  mini = x[i];
  for (int j = i + 1; j <= fin; ++j) {
    const double v = x[j];
    if (NombreInvalide(v)) continue;
    // Both extremes start from the same value, so mini never exceeds maxi and one value cannot
    // move both.
    if (v > maxi)
      maxi = v;
    else if (v < mini)
      mini = v;
  }
}

void MinMaxIncert(const TVecteur& x, const TVecteur& ux, double& maxi, double& mini,
                  int debut, int fin) {
  if (!bornes(x.size(), debut, fin)) {
    maxi = NaN;
    mini = NaN;
    return;
  }
  // An uncertainty column shorter than the values counts as invalid there.
  auto incert = [&](int k) { return static_cast<std::size_t>(k) < ux.size() ? ux[k] : NaN; };
  int i = debut;
  while (i < fin && NombreInvalide(x[i])) ++i;
  {
    const double u = incert(i);
    if (NombreValide(u)) {
      maxi = x[i] + u;
      mini = x[i] - u;
    } else {
      maxi = x[i];
      mini = x[i];
    }
  }
  for (int j = i + 1; j <= fin; ++j) {
    const double v = x[j];
    if (NombreInvalide(v)) continue;
    const double u = incert(j);
    double haut = v, bas = v;
    if (NombreValide(u)) {
      haut = v + u;
      bas = v - u;
    }
    // Two independent tests, because one bar can widen both ends: with extremes 4 and 5, the point
    // 4.5 ± 2 gives 2.5 and 6.5.
    if (haut > maxi) maxi = haut;
    if (bas < mini) mini = bas;
  }
}

void MinMaxSansNaN(const double* x, int n, double& mini, double& maxi) {
  bool trouve = false;
  mini = 0;
  maxi = 0;
  for (int i = 0; i < n; ++i) {
    const double v = x[i];
    if (std::isnan(v)) continue;
    // The first number replaces the initial zeros; otherwise a column of positive values would
    // keep 0 as its minimum.
    if (!trouve) {
      mini = v;
      maxi = v;
      trouve = true;
    } else if (v > maxi) {
      maxi = v;
    } else if (v < mini) {
      mini = v;
    }
  }
}

void MinMaxSansNaN(std::span<const double> x, int n, double& mini, double& maxi) {
  // The size is capped before its conversion to int. When this test succeeds the size is below n,
  // so the next conversion fits too.
  if (n > static_cast<int>(std::min<std::size_t>(x.size(), std::numeric_limits<int>::max())))
    n = static_cast<int>(x.size());
  MinMaxSansNaN(x.data(), n, mini, maxi);
}

void CopieVecteur(TVecteur& dest, const TVecteur& src) {
  // assign must not receive iterators into the vector it is changing.
  if (&dest == &src) return;
  dest.assign(src.begin(), src.end());
}

int RecopieVecteur(TVecteur& dest, const TVecteur& src) {
  if (&dest == &src) return static_cast<int>(src.size());
  if (dest.size() < src.size()) dest.resize(src.size());
  // Values of dest beyond src.size() stay: copying 3 values into 5 leaves the last two as they
  // were. The returned count tells which part is new.
  std::copy(src.begin(), src.end(), dest.begin());
  return static_cast<int>(src.size());
}

void AlloueVecteur(TVecteur& v, int n) {
  if (n > 0 && v.size() < static_cast<std::size_t>(n)) v.resize(static_cast<std::size_t>(n));
}

void EchangeVecteurs(TVecteur& a, TVecteur& b) { a.swap(b); }

void EchangeReels(double& a, double& b) { std::swap(a, b); }
void EchangeEntiers(int& a, int& b) { std::swap(a, b); }

void OrdonneEntiers(int& a, int& b) {
  if (a > b) std::swap(a, b);
}

void OrdonneReels(double& a, double& b) {
  // An infinity would compare normally and could be swapped; this exit leaves such a pair in
  // place.
  if (NombreInvalide(a) || NombreInvalide(b)) return;
  if (a > b) std::swap(a, b);
}

double PuissanceEntiereSimple(double x, int n) {
  if (n >= 0) return puissanceNaturelle(x, static_cast<unsigned>(n));
  // -n computed in unsigned arithmetic: defined for INT_MIN too.
  return 1.0 / puissanceNaturelle(x, 0u - static_cast<unsigned>(n));
}

double PuissanceDix(int n) { return PuissanceEntiereSimple(10.0, n); }

int Puissance2Inf(int n) {
  if (n <= 0) return 0;
  // For n above 2^30 the loop reaches 2^31, which an int cannot hold.
  long long p = 1;
  while (p < n) p *= 2;
  // The loop ends on the first power not below n: 20 gives 32, halved to 16, while 16 stops at 16
  // and is kept.
  if (n < p) p /= 2;
  return static_cast<int>(p);
}

int Puissance2Sup(int n) {
  constexpr int plusGrande = 1 << 30;
  // Without this limit, doubling 2^30 below would overflow.
  if (n > plusGrande) n = plusGrande;
  int p = Puissance2Inf(n);
  if (p < n) p *= 2;
  return p;
}

bool EstEntier(double x, int& n) {
  // n is written even when the answer is false. 2.0000001 gives n = 2 and true, its distance being
  // 1e-7.
  n = arrondiEntier(x);
  return std::fabs(x - n) < 1e-6;
}
