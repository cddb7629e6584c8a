// Local logarithmic models of a pH jump and the cubic refinement of the
// equivalence point.
#include "graph/titrage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "numeric/moindrescarres.h"
#include "numeric/systeme.h"

namespace {

constexpr double ln10 = std::numbers::ln10;
// Two halves of 20 steps sharing their middle point. The vectors are given one element more, which
// stays at 0.
constexpr int NbreEchantillons = 41;

}  // namespace

tModeleEquivalence::tModeleEquivalence(tPositionEquivalence position)
    : Xl(NbreEchantillons + 1, 0.0),
      Yl(NbreEchantillons + 1, 0.0),
      Yder(NbreEchantillons + 1, 0.0),
      positionEquivalence(position) {}

// Parameters count from 1: p1 is a level, p2 the abscissa of the vertical asymptote, p3 a factor
// on the logarithm. X must lie below p2 for pAvant and pEAvant, above it for the others. With p1 =
// 7, p2 = 10 and signe = 1, pAvant at X = 9.9 gives 7 - log10(0.1) = 8.
double tModeleEquivalence::valeur(double X) const {
  const double p1 = valeurParamE[1], p2 = valeurParamE[2], p3 = valeurParamE[3];
  switch (positionEquivalence) {
    case pAvant: return p1 - signe * std::log10(p2 - X);
    case pApres: return p1 + signe * std::log10(X - p2);
    case pEAvant: return p1 - signe * p3 * std::log10(p2 - X);
    case pEApres: return p1 + signe * p3 * std::log10(X - p2);
  }
  return std::nan("");
}

// Derivative of valeur with respect to X. The "after" cases also use p2 - X, negative there, which
// explains their leading minus sign.
double tModeleEquivalence::pente(double X) const {
  const double p2 = valeurParamE[2], p3 = valeurParamE[3];
  switch (positionEquivalence) {
    case pAvant: return signe / (ln10 * (p2 - X));
    case pApres: return -signe / (ln10 * (p2 - X));
    case pEAvant: return p3 * signe / (ln10 * (p2 - X));
    case pEApres: return -p3 * signe / (ln10 * (p2 - X));
  }
  return std::nan("");
}

namespace {

// The parameters p1..pn of a model and its sums over the points debut..fin.
struct TajustementEquivalence final : TproblemeMC {
  tModeleEquivalence& me;
  const TVecteur &x, &y;
  int n;
  TajustementEquivalence(tModeleEquivalence& modele, const TVecteur& vx, const TVecteur& vy, int nbre)
      : me(modele), x(vx), y(vy), n(nbre) {}

  // The solver reads and writes the model's own parameters, so me.valeur uses the values being
  // tried, and the fit starts from what valeurParamE already holds.
  double valeur(int i) const override { return me.valeurParamE[static_cast<std::size_t>(i)]; }
  void fixe(int i, double v) override { me.valeurParamE[static_cast<std::size_t>(i)] = v; }

  // False when a point cannot be evaluated (a logarithm of zero or less).
  bool evalue(TsolveurMC& s, bool) override {
    const double sg = me.signe, p2 = me.valeurParamE[2], p3 = me.valeurParamE[3];
    const tPositionEquivalence position = me.positionEquivalence;
    for (int i = me.debut; i <= me.fin; ++i) {
      const double xi = x[static_cast<std::size_t>(i)];
      // Distance to the asymptote, positive on the model's own side.
      const double ecart = (position == pAvant || position == pEAvant) ? p2 - xi : xi - p2;
      if (!(ecart > 0)) return false;
      const double l = std::log10(ecart);
      // Derivatives of the model with respect to p1, p2 and p3. The one for p1 is 1; the one for
      // p3 stays 0 in the models without that factor.
      double D[3] = {1, 0, 0};
      switch (position) {
        case pAvant:
        // One formula for both sides: the sign in front of the logarithm and the sign of p2 inside
        // it change together.
        case pApres: D[1] = -sg / (ln10 * ecart); break;
        case pEAvant:
          D[1] = -sg * p3 / (ln10 * ecart);
          D[2] = -sg * l;
          break;
        case pEApres:
          D[1] = -sg * p3 / (ln10 * ecart);
          D[2] = sg * l;
          break;
      }
      const double v = me.valeur(xi);
      if (!std::isfinite(v) || !std::isfinite(D[1])) return false;
      // Indexed from debut, not from the start of the curve, and overwritten at each evaluation.
      me.valeurYth[static_cast<std::size_t>(i - me.debut)] = v;
      const double r = v - y[static_cast<std::size_t>(i)];
      s.sommes[0].S += r * r;
      for (int j = 0; j < n; ++j) {
        s.g[static_cast<std::size_t>(j + 1)] += r * D[j];
        // Only the triangle k <= j is summed, with the solver's indexes starting at 1. The limit n
        // leaves out the derivatives of parameters that are not fitted.
        for (int k = 0; k <= j; ++k) s.A[static_cast<std::size_t>(j + 1)][static_cast<std::size_t>(k + 1)] += D[k] * D[j];
      }
    }
    return true;
  }
};

}  // namespace

bool tModeleEquivalence::EffectueModeleNum(const TVecteur& x, const TVecteur& y) {
  const int n = std::clamp(NParam, 1, 3);
  if (debut < 0 || fin < debut || static_cast<std::size_t>(fin) >= x.size() ||
      static_cast<std::size_t>(fin) >= y.size())
    return false;
  // Must be sized before the first evaluation, which writes one value per point, debut and fin
  // included.
  valeurYth.assign(static_cast<std::size_t>(fin - debut + 1), 0.0);
  TajustementEquivalence F(*this, x, y, n);
  TsolveurMC mc(F, n, 0, 0);
  for (int j = 1; j <= n; ++j) mc.bouge[static_cast<std::size_t>(j)] = true;
  TsommeMC& somme = mc.sommes[0];
  for (int i = debut; i <= fin; ++i) somme.sommeY += y[static_cast<std::size_t>(i)] * y[static_cast<std::size_t>(i)];
  somme.points = fin - debut + 1;
  mc.evalue(true);
  // Starting values that put a point on the wrong side of p2 end the fit here, before any
  // iteration.
  if (mc.erreur) return false;
  mc.copie(mc.depart);
  mc.copie(mc.accepte);
  // On this path Xl, Yl and Yder keep their previous contents, as they are rebuilt only below.
  if (mc.itere() != TissueMC::Reussi) return false;
  const int m = (debut + fin) / 2;
  const double xd = x[static_cast<std::size_t>(debut)], xm = x[static_cast<std::size_t>(m)],
               xf = x[static_cast<std::size_t>(fin)];
  Xl.assign(NbreEchantillons + 1, 0.0);
  Yl.assign(NbreEchantillons + 1, 0.0);
  Yder.assign(NbreEchantillons + 1, 0.0);
  // The middle measured point falls exactly on index 20. For abscissas 8, 9 and 12, index 10 is at
  // 8.5 and index 30 at 10.5, so the spacing differs between the halves.
  for (int k = 0; k <= 20; ++k) {
    Xl[static_cast<std::size_t>(k)] = xd + k * (xm - xd) / 20;
    Xl[static_cast<std::size_t>(20 + k)] = xm + k * (xf - xm) / 20;
  }
  for (int k = 0; k < NbreEchantillons; ++k) {
    Yl[static_cast<std::size_t>(k)] = valeur(Xl[static_cast<std::size_t>(k)]);
    Yder[static_cast<std::size_t>(k)] = pente(Xl[static_cast<std::size_t>(k)]);
  }
  // An interrupted fit returns false even though the sampled curve has been filled.
  return !mc.arret;
}

tModeleEquivalence& ModeleEqAvant() {
  // One instance for the whole program, built at the first call; its parameters and range persist
  // between calls.
  static tModeleEquivalence m(pAvant);
  return m;
}

tModeleEquivalence& ModeleEqApres() {
  static tModeleEquivalence m(pApres);
  return m;
}

bool EquivalenceCubique(const TVecteur& Y, const TVecteur& X, int i, TVecteur& Yl, TVecteur& Xl,
                        double& ve, double& phe, double pente) {
  // Cleared before the checks, so a refused point leaves zeros here, while ve and phe change only
  // on success.
  Yl.assign(NbreEchantillons + 1, 0.0);
  Xl.assign(NbreEchantillons + 1, 0.0);
  // The five points must exist.
  if (i < 2 || static_cast<std::size_t>(i) + 2 >= Y.size() || static_cast<std::size_t>(i) + 2 >= X.size())
    return false;
  // Sums for a least-squares cubic giving the abscissa as a function of the ordinate, which stays
  // single-valued where the curve is nearly vertical. The normal equations need powers of y up to
  // 3 + 3 = 6.
  double sY[7] = {}, sXY[4] = {};
  for (int j = i - 2; j <= i + 2; ++j) {
    const double yj = Y[static_cast<std::size_t>(j)], xj = X[static_cast<std::size_t>(j)];
    double puissance = 1;
    for (int k = 0; k <= 6; ++k) {
      sY[k] += puissance;
      if (k <= 3) sXY[k] += xj * puissance;
      puissance *= yj;
    }
  }
  double a[4] = {};
  TmatriceSysteme mat{};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) mat[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = sY[r + c];
    // The fifth column is the right-hand side of the system.
    mat[static_cast<std::size_t>(r)][4] = sXY[r];
  }
  try {
    ResoutSystemeLineaire(mat, 4, std::span<double>(a, 4));
  } catch (const std::exception&) {
    // A system that cannot be solved yields a NaN cubic; the comparisons of the Newton loop then
    // fail and the function returns false.
    a[1] = std::nan("");
    a[2] = a[3] = 0;
  }
  auto cubique = [&](double y) { return a[0] + y * (a[1] + y * (a[2] + y * a[3])); };
  auto derivee = [&](double y) { return a[1] + 2 * a[2] * y + 3 * a[3] * y * y; };
  const double y0 = Y[static_cast<std::size_t>(i - 2)], ym = Y[static_cast<std::size_t>(i)],
               y4 = Y[static_cast<std::size_t>(i + 2)];
  for (int k = 0; k <= 20; ++k) {
    Yl[static_cast<std::size_t>(k)] = y0 + k * (ym - y0) / 20;
    Yl[static_cast<std::size_t>(20 + k)] = ym + k * (y4 - ym) / 20;
  }
  for (int k = 0; k < NbreEchantillons; ++k) Xl[static_cast<std::size_t>(k)] = cubique(Yl[static_cast<std::size_t>(k)]);
  const double s0 = derivee(Yl[0]);
  for (int k = 1; k < NbreEchantillons; ++k) {
    const double sk = derivee(Yl[static_cast<std::size_t>(k)]);
    // The cubic must not turn back between the outer points. A small reversal is tolerated: with
    // s0 = 0.32 a slope of -0.005 passes and -0.02 is refused, the limit being 0.01.
    if (sk * s0 < 0 && std::abs(sk) > std::abs(s0) / 32) return false;
  }
  // Zero where the cubic meets the line of slope pente through (ve, phe), written as abscissa
  // against ordinate.
  auto f = [&](double y) { return cubique(y) - ve - (y - phe) / pente; };
  auto fp = [&](double y) { return derivee(y) - 1 / pente; };
  // Compared with the square of f: phe = 7 gives 7e-8, so f must come within about 2.6e-4 of zero.
  const double t = std::max(1e-8 * std::abs(phe), 1e-15);
  double y = phe;
  double fy = f(y);
  double f2 = fy * fy;
  bool trouve = false;
  for (int iteration = 1; iteration <= 12; ++iteration) {
    const double delta = fy / fp(y);
    y -= delta;
    fy = f(y);
    double facteur = 1.0 / 3;
    // When the Newton step increases the square of f, part of it is taken back: a third, then a
    // ninth, and so on. After five tries about half the step remains. The negated test also treats
    // NaN as no progress.
    for (int essai = 0; essai < 5 && !(fy * fy <= f2); ++essai) {
      y += delta * facteur;
      facteur /= 3;
      fy = f(y);
    }
    if (!(fy * fy <= f2)) return false;
    if (fy * fy <= t) {
      // Convergence reached only on the twelfth iteration counts as a failure.
      trouve = iteration <= 11;
      break;
    }
    f2 = fy * fy;
  }
  if (!trouve) return false;
  // The refined ordinate is kept only within 5 % of the given one: for phe = 8 it must lie less
  // than 0.4 away. Otherwise phe stays, and ve is still read on the cubic at that ordinate.
  if (std::abs(phe - y) < phe / 20) phe = y;
  ve = cubique(phe);
  return true;
}
