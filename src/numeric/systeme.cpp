#include "numeric/systeme.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>
#include "numeric/modules.h"
#include "numeric/reels.h"

int NbreDerivee = 5;
int DegreDerivee = 2;
bool ExtrapoleDerivee = true;

void RazDerivee() {
  NbreDerivee = 5;
  DegreDerivee = 2;
  ExtrapoleDerivee = true;
}

namespace {


// Gauss elimination with partial pivoting, in place (m is spoilt); false when
// a pivot is too small.
bool resoutInterne(TmatriceSysteme& m, int n, double* solution) {
  for (int k = 0; k < n; ++k) {
    int c = k;
    for (int i = k + 1; i < n; ++i)
      if (std::fabs(m[i][k]) > std::fabs(m[c][k])) c = i;
    if (std::fabs(m[c][k]) <= 1e-100) return false;
    if (c != k)
      for (int j = k; j <= n; ++j) std::swap(m[k][j], m[c][j]);
    for (int i = k + 1; i < n; ++i) {
      const double f = m[i][k] / m[k][k];
      for (int j = k + 1; j <= n; ++j) m[i][j] -= f * m[k][j];
      m[i][k] = 0;
    }
  }
  for (int i = n - 1; i >= 0; --i) {
    double s = m[i][n];
    for (int j = i + 1; j < n; ++j) s -= m[i][j] * solution[j];
    solution[i] = s / m[i][i];
  }
  return true;
}

// Least-squares polynomial of a window, written in the reduced variable
// u = (x - xm)/e (xm the mean abscissa of the window, e its half-extent)
// so that abscissas far from the origin keep their precision:
// p(x) = c0 + c1 u + c2 u^2 + c3 u^3.
struct PolynomeLocal {
  int degre = 1;
  double c[4] = {0, 0, 0, 0};
  double xm = 0;
  double e = 1;

  void echec() {
    c[0] = c[1] = c[2] = c[3] = NaN;
  }
  double valeur(double x) const {
    const double u = (x - xm) / e;
    return c[0] + u * (c[1] + u * (c[2] + u * c[3]));
  }
  double derivee(double x) const {
    const double u = (x - xm) / e;
    return (c[1] + u * (2 * c[2] + 3 * c[3] * u)) / e;
  }
  double seconde(double x) const {
    const double u = (x - xm) / e;
    return (2 * c[2] + 6 * c[3] * u) / (e * e);
  }
};

// Fits a polynomial of degree degre (1..3) to the points debut..debut+nb-1.
// With sauteNaN, points whose x or y is NaN are left out. On failure every
// coefficient is NaN (so are the derivatives) and false is returned.
bool ajuste(const double* x, const double* y, int debut, int nb, int degre, bool sauteNaN,
            PolynomeLocal& p) {
  p.degre = degre;
  p.c[0] = p.c[1] = p.c[2] = p.c[3] = 0;
  double sx = 0, sy = 0;
  double xmin = std::numeric_limits<double>::infinity();
  double xmax = -xmin;
  int compte = 0;
  bool nanX = false;
  for (int i = debut; i < debut + nb; ++i) {
    if (sauteNaN && (std::isnan(x[i]) || std::isnan(y[i]))) continue;
    sx += x[i];
    sy += y[i];
    xmin = std::min(xmin, x[i]);
    xmax = std::max(xmax, x[i]);
    nanX = nanX || std::isnan(x[i]);
    ++compte;
  }
  if (compte < degre + 1) {
    p.echec();
    return false;
  }
  const double xm = sx / compte;
  const double ym = sy / compte;
  double e = nanX ? NaN : std::max(xmax - xm, xm - xmin);
  if (!(e > 0) || !std::isfinite(e)) e = 1;
  p.xm = xm;
  p.e = e;
  double S[7] = {0, 0, 0, 0, 0, 0, 0};
  double T[4] = {0, 0, 0, 0};
  const int kmax = 2 * degre;
  const double inverseE = 1 / e;
  for (int i = debut; i < debut + nb; ++i) {
    if (sauteNaN && (std::isnan(x[i]) || std::isnan(y[i]))) continue;
    const double u = (x[i] - xm) * inverseE;
    const double v = y[i] - ym;
    double puissance = 1;
    for (int k = 0; k <= kmax; ++k) {
      S[k] += puissance;
      if (k <= degre) T[k] += v * puissance;
      puissance *= u;
    }
  }
  TmatriceSysteme m{};
  for (int i = 0; i <= degre; ++i) {
    for (int j = 0; j <= degre; ++j) m[i][j] = S[i + j];
    m[i][degre + 1] = T[i];
  }
  double solution[nbreEquationsMax];
  if (!resoutInterne(m, degre + 1, solution)) {
    p.echec();
    return false;
  }
  for (int k = 0; k <= degre; ++k) p.c[k] = solution[k];
  p.c[0] += ym;
  return true;
}

// ---- Evenly spaced abscissas: the sliding polynomial as fixed kernels ----

// Weights of the sliding polynomial of a window of nb points and degree
// degre fitted to abscissas 0..nb-1: poids[pos * nb + j] is the weight of
// point j in the first (or second) derivative at position pos. With a step
// h, the derivative at pos is sum(poids * y) / h (or / h^2).
struct Noyau {
  int nb = 0, degre = 0;
  bool seconde = false;
  std::vector<double> poids;
};

const Noyau& noyau(int nb, int degre, bool seconde) {
  static std::vector<Noyau> noyaux;
  for (const Noyau& k : noyaux)
    if (k.nb == nb && k.degre == degre && k.seconde == seconde) return k;
  Noyau k{nb, degre, seconde, std::vector<double>(static_cast<std::size_t>(nb) * nb)};
  std::vector<double> x(static_cast<std::size_t>(nb)), y(static_cast<std::size_t>(nb), 0.0);
  for (int j = 0; j < nb; ++j) x[static_cast<std::size_t>(j)] = j;
  for (int j = 0; j < nb; ++j) {
    y[static_cast<std::size_t>(j)] = 1;
    PolynomeLocal p;
    ajuste(x.data(), y.data(), 0, nb, degre, false, p);
    for (int pos = 0; pos < nb; ++pos)
      k.poids[static_cast<std::size_t>(pos * nb + j)] = seconde ? p.seconde(pos) : p.derivee(pos);
    y[static_cast<std::size_t>(j)] = 0;
  }
  noyaux.push_back(std::move(k));
  return noyaux.back();
}

// Step of x[0..n-1] when the abscissas are evenly spaced (to 1e-9 of the
// step), 0 otherwise.
double pasRegulier(const double* x, int n) {
  if (n < 2) return 0;
  const double h = x[1] - x[0];
  if (!std::isfinite(h) || h == 0) return 0;
  const double tolerance = 1e-9 * std::fabs(h);
  for (int i = 1; i < n; ++i) {
    const double d = x[i] - x[i - 1];
    if (!(std::fabs(d - h) <= tolerance)) return 0;
  }
  return h;
}

// Sum of the weights of position pos times the points debut..debut+nb-1.
inline double applique(const Noyau& k, int pos, const double* y, int debut) {
  const double* w = k.poids.data() + static_cast<std::ptrdiff_t>(pos) * k.nb;
  const double* v = y + debut;
  double s = 0;
  for (int j = 0; j < k.nb; ++j) s += w[j] * v[j];
  return s;
}

// Derivatives of every point by the kernels: the centred position inside,
// the first and last windows' polynomial at the ends (when ends is true).
void deriveeNoyau(const double* y, int n, double* d, const Noyau& k, double echelle, bool ends) {
  const int nb = k.nb;
  const int h = nb / 2;
  const int dernier = n - nb + h;
  if (ends)
    for (int j = 0; j < h; ++j) d[j] = applique(k, j, y, 0) / echelle;
  d[h] = applique(k, h, y, 0) / echelle;
  const double* w = k.poids.data() + static_cast<std::ptrdiff_t>(h) * nb;
  for (int c = h + 1; c <= dernier; ++c) {
    const double* v = y + (c - h);
    double s = 0;
    for (int j = 0; j < nb; ++j) s += w[j] * v[j];
    d[c] = s / echelle;
  }
  // An infinite point gives no derivative (NaN, as the fit of its window).
  for (int j = 0; j < n; ++j)
    if (std::isinf(d[j])) d[j] = NaN;
  if (ends)
    for (int j = dernier + 1; j < n; ++j) d[j] = applique(k, j - (n - nb), y, n - nb) / echelle;
}

int bornePoints(int n, const TVecteur& a, const TVecteur& b) {
  const std::size_t t = std::min(a.size(), b.size());
  if (n < 0) return 0;
  return static_cast<std::size_t>(n) > t ? static_cast<int>(t) : n;
}

void prepareSortie(TVecteur& v, int n) {
  if (v.size() < static_cast<std::size_t>(n)) v.resize(n);
  std::fill(v.begin(), v.begin() + n, NaN);
}

}  // namespace

void ResoutSystemeLineaire(const TmatriceSysteme& matrice, int n, std::span<double> solution) {
  if (n < 1 || n > nbreEquationsMax || solution.size() < static_cast<std::size_t>(n))
    throw EsystemeLineaireError(messageErreurSysteme);
  TmatriceSysteme m = matrice;
  if (!resoutInterne(m, n, solution.data())) throw EsystemeLineaireError(messageErreurSysteme);
}

bool ReglesFenetreDerivee(int n, int& nbrePoints, int& degre) {
  if (n < nbrePoints) {
    while (n < nbrePoints && nbrePoints > 3) nbrePoints -= 2;
    if (n < nbrePoints) return false;
  }
  degre = std::clamp(degre, 1, 3);
  if (degre == 2 && nbrePoints < 5)
    degre = 1;
  else if (degre == 3 && nbrePoints < 7)
    degre = 2;
  if (nbrePoints < 3) nbrePoints = 3;
  // A window wider than the data would read past its end.
  return n >= nbrePoints;
}

void DeriveeSerie(const TVecteur& x, const TVecteur& y, int n, TVecteur& dy, int degre,
                  int nbrePoints) {
  n = bornePoints(n, x, y);
  prepareSortie(dy, n);
  if (!ReglesFenetreDerivee(n, nbrePoints, degre)) return;
  if (degre == 3 && nbrePoints < 5) degre = 2;
  const int h = nbrePoints / 2;
  const double* px = x.data();
  const double* py = y.data();
  if (const double pas = pasRegulier(px, n); pas != 0) {
    deriveeNoyau(py, n, dy.data(), noyau(nbrePoints, degre, false), pas, ExtrapoleDerivee);
    return;
  }
  PolynomeLocal p;
  // Each window is summed afresh (at most a few tens of points): sums
  // updated by adding and removing points could not stay centred, and one
  // NaN would stay in them for good.
  ajuste(px, py, 0, nbrePoints, degre, false, p);
  if (ExtrapoleDerivee)
    for (int j = 0; j < h; ++j) dy[j] = p.derivee(px[j]);
  dy[h] = p.derivee(px[h]);
  const int dernier = n - nbrePoints + h;  // last point with a whole window
  for (int c = h + 1; c <= dernier; ++c) {
    ajuste(px, py, c - h, nbrePoints, degre, false, p);
    dy[c] = p.derivee(px[c]);
  }
  if (ExtrapoleDerivee)
    for (int j = dernier + 1; j < n; ++j) dy[j] = p.derivee(px[j]);
}

void DeriveeSecondeSerie(const TVecteur& x, const TVecteur& y, int n, TVecteur& d2y, int degre,
                         int nbrePoints) {
  n = bornePoints(n, x, y);
  prepareSortie(d2y, n);
  degre = std::clamp(degre, 2, 3);
  if (nbrePoints < 5) nbrePoints = 5;
  if (n < nbrePoints) return;
  const int h = nbrePoints / 2;
  const double* px = x.data();
  const double* py = y.data();
  if (const double pas = pasRegulier(px, n); pas != 0) {
    deriveeNoyau(py, n, d2y.data(), noyau(nbrePoints, degre, true), pas * pas, true);
    return;
  }
  PolynomeLocal p;
  ajuste(px, py, 0, nbrePoints, degre, false, p);
  for (int j = 0; j <= h; ++j) d2y[j] = p.seconde(px[j]);
  const int dernier = n - nbrePoints + h;
  for (int c = h + 1; c <= dernier; ++c) {
    ajuste(px, py, c - h, nbrePoints, degre, false, p);
    d2y[c] = p.seconde(px[c]);
  }
  for (int j = dernier + 1; j < n; ++j) d2y[j] = p.seconde(px[j]);
}

namespace {

// Shared fit of DeriveeIndice and DeriveeSecondeIndice; false when no value
// can be given.
bool ajusteIndice(const TVecteur& x, const TVecteur& y, int indice, int n, int degre,
                  int nbrePoints, PolynomeLocal& p) {
  n = bornePoints(n, x, y);
  if (indice < 0 || indice >= n) return false;
  if (std::isnan(x[indice]) || std::isnan(y[indice])) return false;
  if (!ReglesFenetreDerivee(n, nbrePoints, degre)) return false;
  int b = std::max(0, indice - nbrePoints / 2);
  if (b + nbrePoints - 1 >= n) b = n - nbrePoints;
  return ajuste(x.data(), y.data(), b, nbrePoints, degre, true, p);
}

}  // namespace

double DeriveeIndice(const TVecteur& x, const TVecteur& y, int indice, int n, int degre,
                     int nbrePoints) {
  PolynomeLocal p;
  if (!ajusteIndice(x, y, indice, n, degre, nbrePoints, p)) return NaN;
  return p.derivee(x[indice]);
}

double DeriveeSecondeIndice(const TVecteur& x, const TVecteur& y, int indice, int n, int degre,
                            int nbrePoints) {
  PolynomeLocal p;
  if (!ajusteIndice(x, y, indice, n, degre, nbrePoints, p)) return NaN;
  if (p.degre == 1) return 0;
  return p.seconde(x[indice]);
}

namespace {

double incertitudeLocale(const TVecteur& x, const TVecteur& y, const TVecteur& ux,
                         const TVecteur& uy, int i) {
  const double dx = std::fabs(x[i - 1] - x[i + 1]);
  const double dyv = std::fabs(y[i - 1] - y[i + 1]);
  const double dx2 = dx * dx;
  return std::sqrt(dx2 * (uy[i - 1] * uy[i - 1] + uy[i + 1] * uy[i + 1]) +
                   dyv * dyv * (ux[i - 1] * ux[i - 1] + ux[i + 1] * ux[i + 1])) /
         dx2;
}

int bornePoints4(int n, const TVecteur& x, const TVecteur& y, const TVecteur& ux,
                 const TVecteur& uy) {
  return std::min(bornePoints(n, x, y), bornePoints(n, ux, uy));
}

}  // namespace

void IncertDerivee(const TVecteur& x, const TVecteur& y, const TVecteur& ux, const TVecteur& uy,
                   int n, TVecteur& udy, int nbrePoints) {
  n = bornePoints4(n, x, y, ux, uy);
  if (n < 3) return;
  if (udy.size() < static_cast<std::size_t>(n)) udy.resize(n);
  for (int i = 1; i <= n - 2; ++i) udy[i] = incertitudeLocale(x, y, ux, uy, i);
  udy[0] = udy[1];
  udy[n - 1] = udy[n - 2];
  const double racine = std::sqrt(static_cast<double>(std::max(nbrePoints, 1)));
  for (int i = 0; i < n; ++i)
    if (!std::isnan(udy[i])) udy[i] /= racine;
}

double IncertDeriveeIndice(const TVecteur& x, const TVecteur& y, const TVecteur& ux,
                           const TVecteur& uy, int n, int indice) {
  n = bornePoints4(n, x, y, ux, uy);
  if (n < 3) return 0;
  indice = std::clamp(indice, 1, n - 2);
  const double u = incertitudeLocale(x, y, ux, uy, indice);
  if (std::isnan(u)) return u;
  return u / std::sqrt(static_cast<double>(std::max(NbreDerivee, 1)));
}

void ParaboleLocale(const TVecteur& x, const TVecteur& y, int nbrePoints, int indice,
                    TVecteur& X, TVecteur& Y, TVecteur& pente) {
  X.assign(42, NaN);
  Y.assign(42, NaN);
  pente.assign(42, NaN);
  const int n = bornePoints(static_cast<int>(std::min(x.size(), y.size())), x, y);
  if (indice < 0 || indice >= n) return;
  const int h = std::max(nbrePoints / 2, 0);
  // The window is kept inside the data.
  const int bas = std::max(indice - h, 0);
  const int haut = std::min(indice + h, n - 1);
  PolynomeLocal p;
  ajuste(x.data(), y.data(), bas, haut - bas + 1, 2, false, p);
  const double x0 = x[indice];
  const double pasDroite = (x[haut] - x0) / 20;
  const double pasGauche = (x[bas] - x0) / 20;
  for (int i = 0; i <= 20; ++i) {
    X[20 + i] = x0 + i * pasDroite;
    X[20 - i] = x0 + i * pasGauche;
  }
  for (int i = 0; i <= 40; ++i) {
    Y[i] = p.valeur(X[i]);
    pente[i] = p.derivee(X[i]);
  }
}

double PenteParabole3(const TVecteur& x, const TVecteur& y, int indice, double x0) {
  const int n = static_cast<int>(std::min(x.size(), y.size()));
  if (indice < 1 || indice + 1 >= n) return NaN;
  PolynomeLocal p;
  if (!ajuste(x.data(), y.data(), indice - 1, 3, 2, false, p)) return NaN;
  return p.derivee(x0);
}

// Part of the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistreSysteme = EnregistreRaz(RazDerivee);
}  // namespace
