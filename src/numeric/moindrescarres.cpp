#include "numeric/moindrescarres.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/lois.h"
#include "numeric/vecteur.h"
#include "numeric/reels.h"

namespace {


// Relative change of the sum below which a fit has converged, and the level
// (relative to the sum of y²) below which a sum is rounding noise.
constexpr double ToleranceConvergence = 1e-12;
constexpr double NiveauArrondi = 1e-24;
// Decrease of the sum predicted for a Gauss-Newton step (relative) below
// which the accepted values are taken as the minimum without another
// evaluation.
constexpr double ToleranceDecroissance = 1e-16;
// Relative change of every parameter below which, with the sum's, a fit
// has converged.
constexpr double ToleranceParametres = 1e-9;
// Change of a parameter, as a fraction of its standard uncertainty, below
// which it has settled: an ill-determined parameter (one tied to others,
// along a flat valley) goes on moving by rounding from one step to the
// next once the sum has settled, far beyond ToleranceParametres of its
// value but far within its uncertainty.
constexpr double FractionIncertitude = 1e-5;
// Decrease of the sum still predicted by a Gauss-Newton step at the end of
// a fit, in squared standard uncertainties, above which the fit ended far
// from a minimum (the remaining step is larger than the uncertainties).
constexpr double ToleranceMinimum = 1;
// A step that raises the sum by more than this (relative) is worse.
constexpr double ToleranceHausse = 1e-7;
// A pivot of the scaled normal matrix below this: parameter undetermined.
constexpr double PivotMinimal = 1e-13;
constexpr int MaxDemiPas = 6;
// Levenberg-Marquardt damping: start, bounds, and factors on failure and
// on success. Below LambdaMin the step is left undamped (Gauss-Newton's,
// halved when too long), so that the last iterations converge as fast as
// Gauss-Newton's. Raising by 2 and lowering by 3 reaches the minimum from
// starts where factors of 10 run out of iterations (NIST Misra1a, BoxBOD,
// first start).
constexpr double LambdaDepart = 0.001, LambdaMin = 0.0001, LambdaMax = 10000;
constexpr double LambdaHausse = 2, LambdaBaisse = 3;

}  // namespace

TsolveurMC::TsolveurMC(TproblemeMC& probleme, int nbre, int prem, int dern)
    : p(std::clamp(nbre, 0, MaxInconnues)), premier(prem), dernier(dern),
      sommes(static_cast<std::size_t>(std::max(dern, 0)) + 1),
      avant(static_cast<std::size_t>(std::max(dern, 0)) + 1), pb_(probleme) {
  for (TsommeMC& s : avant) s.S = s.chi2 = NaN;
}

// ---- Evaluation ---------------------------------------------------------------------------

void TsolveurMC::evalue(bool derivees) {
  for (int m = premier; m <= dernier; ++m) {
    sommes[m].S = 0;
    sommes[m].chi2 = 0;
  }
  g.fill(0);
  for (auto& l : A) l.fill(0);
  erreur = !pb_.evalue(*this, derivees);
  fatale_ = pb_.erreurFatale();
  avecDeriveesDerniere_ = derivees;
  // The tests bear on the whole sum minimised (weighted sums, or the
  // chi-square): in a joint fit one model's sum may rise while the whole
  // falls.
  double total = 0, totalAvant = 0;
  bool arrondi = true;
  for (int m = premier; m <= dernier; ++m) {
    const TsommeMC &s = sommes[m], &a = avant[m];
    arrondi = arrondi && std::max(s.S, a.S) <= NiveauArrondi * s.sommeY;
    if (chi2) {
      total += s.chi2;
      totalAvant += a.chi2;
    } else {
      total += s.poids * s.S;
      totalAvant += s.poids * a.S;
    }
    if (!std::isfinite(s.S)) erreur = true;
  }
  const double d = total - totalAvant;
  pire = d > ToleranceHausse * total && !arrondi;
  converge = std::fabs(d) <= ToleranceConvergence * totalAvant || arrondi;
}

// ---- Normal equations -----------------------------------------------------------------------

void TsolveurMC::resoutNormales() {
  // Scaled matrix (unit diagonal), damped, factorised as L.Lt.
  std::array<int, MaxInconnues> idx{};
  int q = 0;
  for (int k = 1; k <= p; ++k)
    if (bouge[k]) idx[q++] = k;
  std::array<double, MaxInconnues> echelle{};
  std::array<std::array<double, MaxInconnues>, MaxInconnues> L{};
  std::array<bool, MaxInconnues> nul{};
  for (int a = 0; a < q; ++a) {
    const double d = A[idx[a]][idx[a]];
    echelle[a] = (d > 0 && std::isfinite(d)) ? 1 / std::sqrt(d) : 0;
    nul[a] = echelle[a] == 0;
  }
  auto As = [&](int a, int b) {
    const int i = std::max(idx[a], idx[b]), j = std::min(idx[a], idx[b]);
    return A[i][j] * echelle[a] * echelle[b];
  };
  for (int a = 0; a < q; ++a) {
    if (nul[a]) continue;
    double s = (1 + lambda);
    for (int k = 0; k < a; ++k) s -= L[a][k] * L[a][k];
    if (!(s > PivotMinimal * (1 + lambda)) || !std::isfinite(s)) {
      nul[a] = true;
      for (int k = 0; k < q; ++k) L[a][k] = L[k][a] = 0;
      continue;
    }
    L[a][a] = std::sqrt(s);
    for (int b = a + 1; b < q; ++b) {
      double t = As(b, a);
      for (int k = 0; k < a; ++k) t -= L[a][k] * L[b][k];
      L[b][a] = t / L[a][a];
    }
  }
  erreur = false;
  // Inverse, column by column.
  std::array<std::array<double, MaxInconnues>, MaxInconnues> inv{};
  for (int c = 0; c < q; ++c) {
    std::array<double, MaxInconnues> z{};
    for (int a = 0; a < q; ++a) {
      if (nul[a]) continue;
      double t = a == c ? 1 : 0;
      for (int k = 0; k < a; ++k) t -= L[a][k] * z[k];
      z[a] = t / L[a][a];
    }
    for (int a = q - 1; a >= 0; --a) {
      if (nul[a]) {
        z[a] = 0;
        continue;
      }
      double t = z[a];
      for (int k = a + 1; k < q; ++k) t -= L[k][a] * z[k];
      z[a] = t / L[a][a];
    }
    for (int a = 0; a < q; ++a) inv[a][c] = nul[c] ? 0 : z[a];
  }
  for (auto& l : Ainv) l.fill(0);
  for (int a = 0; a < q; ++a)
    for (int b = 0; b < q; ++b) Ainv[idx[a]][idx[b]] = inv[a][b] * echelle[a] * echelle[b];
  // Residual variance of the whole fit: weighted sum over the degrees of
  // freedom left by all the points and the parameters moved.
  nu = -q;
  double num = 0;
  for (int m = premier; m <= dernier; ++m) {
    nu += sommes[m].points;
    num += sommes[m].poids * sommes[m].S;
  }
  nu = std::max(nu, 1);
  const double s = chi2 ? 1.0 : std::sqrt(num / nu);
  for (int a = 0; a < q; ++a) {
    const int i = idx[a];
    indetermine[i] = nul[a];
    double u = std::sqrt(Ainv[i][i]) * s / pb_.echelle(i);
    const double v = pb_.valeur(i);
    if (pb_.inverse(i)) u *= v * v;
    double d = 0;
    for (int b = 0; b < q; ++b) d -= Ainv[i][idx[b]] * g[idx[b]];
    if (nul[a] || !std::isfinite(u)) {
      incertitude[i] = NaN;
      incertitude95[i] = NaN;
      d = 0;
    } else {
      incertitude[i] = u;
      incertitude95[i] = u * StudentT95(nu);
    }
    if (!std::isfinite(d)) d = 0;
    if (std::fabs(d) > ValeurInfinie) erreur = true;
    delta[i] = d / pb_.echelle(i);
  }
  pb_.apresResolution(*this);
}

// ---- Parameters ---------------------------------------------------------------------------------

// Parameters at base + f * step (the step acts on the inverse of an
// inverted parameter).
void TsolveurMC::place(const TtableauMC& base, double f) {
  for (int i = 1; i <= p; ++i) {
    if (!bouge[i] || indetermine[i]) continue;
    const double v = base[i];
    pb_.fixe(i, pb_.inverse(i) ? 1 / (1 / v + delta[i] * f) : v + delta[i] * f);
  }
}

void TsolveurMC::retablit(const TtableauMC& valeurs) {
  for (int i = 1; i <= p; ++i)
    if (bouge[i]) pb_.fixe(i, valeurs[i]);
}

void TsolveurMC::copie(TtableauMC& dest) const {
  for (int i = 1; i <= p; ++i) dest[i] = pb_.valeur(i);
}

// ---- Tests ------------------------------------------------------------------------------------

void TsolveurMC::debutIteration() {
  for (int m = premier; m <= dernier; ++m) {
    avant[m].S = sommes[m].S;
    avant[m].chi2 = sommes[m].chi2;
  }
}

// Decrease of the sum that the linear model predicts for the full step,
// and the sum at the start of the iteration.
double TsolveurMC::decroissancePrevue() const {
  double predit = 0;
  for (int i = 1; i <= p; ++i)
    if (bouge[i] && !indetermine[i]) predit -= g[i] * delta[i] * pb_.echelle(i);
  return predit;
}

double TsolveurMC::sommeAvant() const {
  double somme = 0;
  for (int m = premier; m <= dernier; ++m) somme += chi2 ? avant[m].chi2 : sommes[m].poids * avant[m].S;
  return somme;
}

// The start is the minimum already (the step would change nothing).
bool TsolveurMC::departMinimum() const {
  const double somme = sommeAvant();
  return decroissancePrevue() <= ToleranceConvergence * somme || somme == 0;
}

// The weighted sum of the y² of the models fitted: the size of the data.
double TsolveurMC::sommeCarresY() const {
  double sommeY = 0;
  for (int m = premier; m <= dernier; ++m) sommeY += sommes[m].poids * sommes[m].sommeY;
  return sommeY;
}

// The decrease of the sum still predicted is rounding: below the tolerance
// beside the sum, or (exact data: the sum itself is rounding) beside the
// sum of the y².
bool TsolveurMC::decroissanceArrondie(double reste) const {
  double total = 0;
  for (int m = premier; m <= dernier; ++m) total += chi2 ? sommes[m].chi2 : sommes[m].poids * sommes[m].S;
  return reste <= ToleranceDecroissance * total || (!chi2 && reste <= NiveauArrondi * sommeCarresY());
}

double TsolveurMC::variance() const {
  if (chi2) return 1;
  int n = 0;
  double num = 0;
  for (int m = premier; m <= dernier; ++m) {
    n += sommes[m].points;
    num += sommes[m].poids * sommes[m].S;
  }
  for (int i = 1; i <= p; ++i)
    if (bouge[i]) --n;
  return num / std::max(n, 1);
}

// Every parameter has stopped moving: its change is small beside its
// value, beside its standard uncertainty (as the last normal equations
// gave it), or its effect on the model is small beside the data. A
// parameter whose value is zero (exact data, b = 0 in y = a*x+b) moves by
// rounding from one step to the next and never settles relatively; the
// model it moves, of rms sqrt(A_ii / n) per unit, shows the change is
// nothing.
bool TsolveurMC::parametresStables(const TtableauMC& valeursAvant) const {
  // The change of the model allowed, in the units of the sum minimised:
  // a millionth of a standard deviation of the points for the chi-square,
  // otherwise ToleranceParametres of the data themselves.
  const double seuil = chi2 ? 1e-6 : ToleranceParametres * std::sqrt(sommeCarresY());
  for (int i = 1; i <= p; ++i) {
    if (!bouge[i] || indetermine[i]) continue;
    const double a = valeursAvant[i], b = pb_.valeur(i), d = std::fabs(b - a);
    if (d <= ToleranceParametres * std::max(std::fabs(a), std::fabs(b))) continue;
    const double u = incertitude[i];
    if (u > 0 && std::isfinite(u) && d <= FractionIncertitude * u) continue;
    const double Aii = A[i][i];
    if (Aii > 0 && std::isfinite(Aii) && d * std::sqrt(Aii) <= seuil) continue;
    return false;
  }
  return true;
}

// ---- Iterations -------------------------------------------------------------------------------

TissueMC TsolveurMC::iterationsGaussNewton() {
  lambda = 0;
  int n = 0;
  do {
    ++n;
    debutIteration();
    resoutNormales();
    if (erreur) {
      retablit(accepte);
      return TissueMC::HorsDomaine;
    }
    const bool minimum = departMinimum();
    // The step would change the sum by less than the tolerance: the
    // accepted values are the minimum, with their derivatives at hand.
    if (n > 1 && decroissancePrevue() <= ToleranceDecroissance * sommeAvant()) {
      converge = true;
      break;
    }
    place(accepte, 1);
    evalue(true);
    if (fatale_) {
      retablit(accepte);
      return TissueMC::HorsDomaine;
    }
    double f = 1;
    int k = 0;
    while ((pire || erreur) && k < MaxDemiPas) {
      ++k;
      f /= 2;
      place(accepte, f);
      evalue(false);
    }
    if (pire && (converge || (n <= 1 && minimum))) {
      retablit(accepte);
      evalue(true);
      pire = false;
      converge = true;
      k = 0;
    }
    if (erreur || fatale_ || pire) {
      retablit(accepte);
      iterations = n;
      if (erreur || fatale_) return TissueMC::HorsDomaineDemiPas;
      return n <= 1 ? TissueMC::DepartImpossible : TissueMC::Divergence;
    }
    // The sum no longer changes: converged once the parameters no longer
    // move either (in a flat valley the sum settles first).
    converge = converge && parametresStables(accepte);
    copie(accepte);
    if (k > 0 && !converge) {
      ++n;
      evalue(true);
    }
    if (!converge) pb_.iterationFaite(n);
  } while (n <= maxIterations && !converge);
  iterations = n;
  arret = n > maxIterations;
  if (!avecDeriveesDerniere_) evalue(true);
  resoutNormales();
  return TissueMC::Reussi;
}

TissueMC TsolveurMC::iterationsLevenberg() {
  // What an evaluation with derivatives leaves for the normal equations:
  // a failed step is solved again with more damping instead of evaluating
  // the models again at the same values.
  struct Tetat {
    std::vector<TsommeMC> sommes;
    TtableauMC g;
    TmatriceMC A;
  };
  lambda = LambdaDepart;
  int n = 0;
  Tetat accepteEtat{sommes, g, A};
  // The last evaluation was made at the accepted values; the last step
  // left the sum and the parameters as they were.
  bool aJour = true, stable = false;
  // The last accepted step was undamped (a Gauss-Newton step): once it
  // left the sum as it was and moved no parameter beyond a small fraction
  // of its uncertainty, the minimum is reached.
  bool nonAmorti = false;
  // An error that ends the fit: back to the start.
  auto arretFatal = [&] {
    if (!fatale_) return false;
    retablit(depart);
    iterations = n;
    return true;
  };
  do {
    ++n;
    debutIteration();
    if (n > 1) {
      // Converged when the undamped step would no longer change the sum
      // (a damped step is short whatever the distance to the minimum):
      // below the rounding, or below the tolerance once the last step
      // left the sum and the parameters as they were.
      const double l = lambda;
      lambda = 0;
      resoutNormales();
      lambda = l;
      const double reste = decroissancePrevue(), somme = sommeAvant();
      if (reste <= ToleranceDecroissance * somme || decroissanceArrondie(reste) ||
          (stable && (nonAmorti || reste <= ToleranceConvergence * somme))) {
        converge = true;
        break;
      }
    }
    resoutNormales();
    // A step beyond any value fails as a worse one does.
    bool echec = erreur;
    if (!echec) {
      place(accepte, 1);
      evalue(true);
      aJour = false;
      if (arretFatal()) return TissueMC::HorsDomaine;
      echec = pire || erreur;
      // An undamped step too long along a good direction: shortened as
      // Gauss-Newton does before damping turns the direction (on badly
      // conditioned problems damping alone crawls).
      double f = 1;
      int k = 0;
      while (echec && lambda == 0 && k < MaxDemiPas) {
        ++k;
        f /= 2;
        place(accepte, f);
        evalue(false);
        if (arretFatal()) return TissueMC::HorsDomaine;
        echec = pire || erreur;
      }
      if (k > 0 && !echec) {
        // Derivatives at the new point: one more evaluation.
        evalue(true);
        ++n;
      }
    }
    if (echec) {
      retablit(accepte);
      sommes = accepteEtat.sommes;
      g = accepteEtat.g;
      A = accepteEtat.A;
      converge = false;
      stable = false;
      nonAmorti = false;
      if (lambda >= LambdaMax) {
        iterations = n;
        return TissueMC::Divergence;
      }
      lambda = lambda < LambdaMin ? LambdaMin : lambda * LambdaHausse;
    } else {
      stable = converge && parametresStables(accepte);
      nonAmorti = lambda == 0;
      converge = false;
      copie(accepte);
      accepteEtat = {sommes, g, A};
      aJour = true;
      lambda /= LambdaBaisse;
      if (lambda < LambdaMin) lambda = 0;
    }
    if (!converge) pb_.iterationFaite(n);
  } while (n <= maxIterations && !converge);
  iterations = n;
  arret = n > maxIterations;
  if (!aJour) {
    const bool c = converge;
    evalue(true);
    converge = c;
  }
  // Uncertainties from the undamped matrix.
  lambda = 0;
  resoutNormales();
  return TissueMC::Reussi;
}

// After the iterations, with the normal equations solved undamped at the
// values reached: a fit that leaves every parameter it moves undetermined,
// whose models are not finite on the data, or whose remaining step is
// larger than the uncertainties is no result. The parameters go back to
// their start values.
TissueMC TsolveurMC::resultatValable() {
  int mobiles = 0, determines = 0;
  for (int i = 1; i <= p; ++i) {
    if (!bouge[i]) continue;
    ++mobiles;
    if (!indetermine[i]) ++determines;
  }
  bool finis = true;
  for (int m = premier; m <= dernier; ++m) finis = finis && std::isfinite(sommes[m].S);
  const double reste = decroissancePrevue();
  const bool arrondi = decroissanceArrondie(reste);
  TissueMC issue = TissueMC::Reussi;
  if (mobiles > 0 && determines == 0) {
    issue = TissueMC::AucunDetermine;
  } else if (!finis || !pb_.modelesFinis()) {
    issue = TissueMC::ModeleNonFini;
  } else if (!arrondi && reste > ToleranceMinimum * variance()) {
    issue = TissueMC::MinimumNonAtteint;
  }
  if (issue == TissueMC::Reussi) return issue;
  retablit(depart);
  for (int i = 1; i <= p; ++i)
    if (bouge[i]) incertitude[i] = incertitude95[i] = NaN;
  return issue;
}

TissueMC TsolveurMC::itere() {
  arret = false;
  const TissueMC issue = levenberg ? iterationsLevenberg() : iterationsGaussNewton();
  return issue == TissueMC::Reussi ? resultatValable() : issue;
}
