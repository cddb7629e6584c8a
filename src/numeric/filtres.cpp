#include "numeric/filtres.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/systeme.h"
#include "numeric/modules.h"

int OrdreFiltrage = 2;

void RazFiltres() { OrdreFiltrage = 2; }

void FiltrePasseBas(const TVecteur& src, TVecteur& dest, int constante, int n) {
  n = BorneIndice(n, src.size());
  if (dest.size() < static_cast<std::size_t>(n)) dest.resize(n);
  if (n == 0) return;
  constante = std::clamp(constante, 1, 32);
  const double e = std::exp(-1.0 / constante);
  dest[0] = src[0];
  for (int i = 1; i < n; ++i) dest[i] = (1 - e) * src[i] + e * dest[i - 1];
}

void MoyenneGlissante(const TVecteur& src, TVecteur& dest, int demiLargeur, int n) {
  if (&src == &dest) {  // the averages are written over values still to be read
    const TVecteur copie = src;
    MoyenneGlissante(copie, dest, demiLargeur, n);
    return;
  }
  n = BorneIndice(n, src.size());
  if (dest.size() < static_cast<std::size_t>(n)) dest.resize(n);
  if (n == 0) return;
  int r = std::clamp(demiLargeur, 1, 32);
  // A short column narrows the window rather than reading past its end.
  r = std::min(r, (n - 1) / 2);
  const double* s = src.data();
  auto moyenneDirecte = [s](int debut, int fin) {
    double somme = 0;
    for (int k = debut; k <= fin; ++k) somme += s[k];
    return somme / (fin - debut + 1);
  };
  if (r == 0) {
    std::copy(s, s + n, dest.begin());
    return;
  }
  // Head: the windows are cut by the start of the column.
  for (int i = 0; i <= r; ++i) dest[i] = moyenneDirecte(0, i + r);
  // Body: running sum of the finite values and count of the others; a window
  // holding a NaN or an infinity is averaged directly, so that such a value
  // affects only the windows that hold it. The sum is recomputed now and
  // then so that rounding does not drift.
  const int largeur = 2 * r + 1;
  double somme = 0;
  int invalides = 0;
  auto ajoute = [&](double v, int signe) {
    if (std::isfinite(v))
      somme += signe * v;
    else
      invalides += signe;
  };
  auto resomme = [&](int debut) {
    somme = 0;
    invalides = 0;
    for (int k = debut; k < debut + largeur; ++k) ajoute(s[k], 1);
  };
  resomme(0);
  for (int i = r + 1; i <= n - r - 1; ++i) {
    if ((i & 255) == 0) {
      resomme(i - r);
    } else {
      ajoute(s[i + r], 1);
      ajoute(s[i - r - 1], -1);
    }
    dest[i] = invalides > 0 ? moyenneDirecte(i - r, i + r) : somme / largeur;
  }
  // Tail: the windows are cut by the end of the column.
  for (int c = 0; c < r; ++c) {
    const int i = n - r + c;
    dest[i] = moyenneDirecte(i - r, n - 1);
  }
}

void ChercheExtremums(const TVecteur& x, const TVecteur& y, int n, bool maxima, int& nbre,
                      TVecteur& xe, TVecteur& ye) {
  n = BorneIndice(n, std::min(x.size(), y.size()));
  nbre = 0;
  xe.resize(n);
  ye.resize(n);
  if (n < 2) return;
  TVecteur d;
  DeriveeSerie(x, y, n, d, DegreDerivee, NbreDerivee);
  for (int i = 0; i + 1 < n; ++i) {
    const bool trouve = maxima ? (d[i] >= 0 && d[i + 1] < 0) : (d[i] <= 0 && d[i + 1] > 0);
    if (!trouve) continue;
    const double xz = x[i] - d[i] * (x[i + 1] - x[i]) / (d[i + 1] - d[i]);
    xe[nbre] = xz;
    ye[nbre] = y[i] + (xz - x[i]) * (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
    ++nbre;
  }
}

double AireCourbeFermee(const TVecteur& x, const TVecteur& y, int n) {
  n = BorneIndice(n, std::min(x.size(), y.size()));
  if (n < 2) return 0;
  int fin = n - 1;
  if (n >= 16) {
    double xmin, xmax, ymin, ymax;
    MinMaxSansNaN(x.data(), n, xmin, xmax);
    MinMaxSansNaN(y.data(), n, ymin, ymax);
    const double lx = xmax - xmin;
    const double ly = ymax - ymin;
    auto dist = [&](int i) {
      return std::fabs((x[i] - x[0]) / lx) + std::fabs((y[i] - y[0]) / ly);
    };
    auto entre = [&](int i) {
      return (x[i] - x[0]) * (x[i] - x[1]) < 0 && (y[i] - y[0]) * (y[i] - y[1]) < 0;
    };
    // Leave the neighbourhood of the first point.
    int i = 2;
    while (i < n - 1 && !(dist(i) > 0.25)) ++i;
    if (i < n - 1) {
      // Come back near it.
      ++i;
      while (i < n - 1 && !(dist(i) < 0.0625 || entre(i))) ++i;
      fin = i;
      // Closest return.
      double meilleur = 0.0625;
      while (i < n - 1 && dist(i) <= 0.25) {
        const double d = dist(i);
        if (d < meilleur) {
          fin = i;
          meilleur = d;
        }
        ++i;
      }
      if (entre(fin)) --fin;
    }
  }
  double aire = 0;
  for (int i = 1; i <= fin; ++i) aire += (x[i] - x[i - 1]) * (y[i] + y[i - 1]) / 2;
  if (fin < n - 1) aire += (x[0] - x[fin]) * (y[0] + y[fin]) / 2;
  return aire;
}

void CherchePeriode(std::span<const double> y, int n, int& debut, int& fin) {
  n = BorneIndice(n, y.size());
  if (n <= 9) {
    debut = 0;
    fin = n - 1;
    return;
  }
  double mini, maxi;
  MinMaxSansNaN(y.data(), n, mini, maxi);
  const double m = (maxi + mini) / 2;
  // The side of a sample: a sample within rounding of the mid level is on
  // it (0), as the start of a sine or of a square wave at t = 0, whose mid
  // level computed from the extremes is a few ulps off zero.
  const double arrondi = 64 * std::numeric_limits<double>::epsilon() * std::max(std::fabs(maxi), std::fabs(mini));
  auto cote = [&](int i) {
    const double d = y[static_cast<std::size_t>(i)] - m;
    return std::fabs(d) <= arrondi ? 0 : (d > 0 ? 1 : -1);
  };
  int r = 0;
  while (r < n / 2 && cote(r) == 0) ++r;
  const int y0 = cote(r);
  ++r;
  while (r < n / 2 && !(cote(r) * y0 < 0)) ++r;
  debut = r;
  const int coteR = cote(r);
  int s = std::min(r + 5, n - 1);
  while (s < n - 1 && cote(s) * coteR >= 0) ++s;
  s = std::min(s + 5, n - 1);
  while (s < n - 1 && !(cote(s) * coteR > 0)) ++s;
  double h = (maxi - mini) / 20;
  double meilleur = 5 * h * h;
  for (int j = s; j <= n - 6; ++j) {
    if (!(std::fabs(y[j] - m) < h)) continue;
    double e = 0;
    for (int k = 0; k < 5; ++k) {
      const double ecart = y[j + k] - y[r + k];
      e += ecart * ecart;
    }
    if (e < meilleur) {
      meilleur = e;
      h = std::sqrt(e / 5);
      s = j;
    }
  }
  fin = s - 1;
}

// Part of the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistreFiltres = EnregistreRaz(RazFiltres);
}  // namespace
