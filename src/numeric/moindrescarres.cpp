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
// Relative change of every parameter in the step still to come below which
// a fit whose sum has settled has converged (MINPACK's xtol, taken
// parameter by parameter): a weakly determined parameter barely changes
// the sum while it still moves in its sixth digit.
constexpr double TolerancePasRelatif = 1e-7;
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
// Halvings of a Gauss-Newton step that raises the sum (or leaves the
// domain): the step is a descent direction, so some fraction of it lowers
// the sum; from a poor start the full step may be thousands of times too
// long.
constexpr int MaxDemiPas = 40;
// Scaled length of the parameters (or of a step) relative to which a step
// is negligible: the tolerance of the parameters.
constexpr double TolerancePas = 1e-10;
// Cosine of the angle between the residuals and any column of the Jacobian
// below which the gradient is nothing.
constexpr double ToleranceGradient = 1e-13;
// Levenberg-Marquardt: first trust radius (times the scaled length of the
// start), and the fraction of the predicted fall of the sum that a step
// must reach to be kept. A first radius of the start's own length keeps the
// first steps from leaping into a far valley: from MGH09's first NIST start
// a hundred times that length led the fit along a valley towards infinite
// parameters, whereas the radius grows within a few steps wherever the
// model is trusted.
constexpr double FacteurRayon = 1, RatioAccepte = 1e-4;
// After the cap of iterations, a fit goes on while the sum falls, over the
// cap's count of iterations, by more than this (relative), up to this
// many times the cap.
constexpr double ToleranceProgres = 1e-6;
constexpr int FacteurIterationsProgres = 32;

}  // namespace

// The normal equations of the parameters taken, scaled to a unit diagonal
// and damped, factorised as L.Lt. A vanishing pivot leaves its parameter
// out (undetermined: no step, no uncertainty).
struct TsolveurMC::TcholeskyMC {
  int q = 0;
  std::array<int, MaxInconnues> idx{};
  std::array<double, MaxInconnues> echelle{};  // 1 / sqrt(A_ii)
  std::array<bool, MaxInconnues> nul{};
  std::array<std::array<double, MaxInconnues>, MaxInconnues> L{};

  template <class Tpris>
  void factorise(const TsolveurMC& s, double lambda, Tpris pris) {
    q = 0;
    for (int k = 1; k <= s.p; ++k)
      if (pris(k)) idx[q++] = k;
    for (int a = 0; a < q; ++a) {
      const double d = s.A[idx[a]][idx[a]];
      echelle[a] = (d > 0 && std::isfinite(d)) ? 1 / std::sqrt(d) : 0;
      nul[a] = echelle[a] == 0;
    }
    for (auto& l : L) l.fill(0);
    for (int a = 0; a < q; ++a) {
      if (nul[a]) continue;
      // The damping on the scaled diagonal: lambda times the column's
      // scale over its current norm, squared.
      const double e = s.echelleColonne[idx[a]];
      const double amorti = lambda * (e > 0 ? e * e * echelle[a] * echelle[a] : 1.0);
      double t = 1 + amorti;
      for (int k = 0; k < a; ++k) t -= L[a][k] * L[a][k];
      if (!(t > PivotMinimal * (1 + amorti)) || !std::isfinite(t)) {
        nul[a] = true;
        for (int k = 0; k < q; ++k) L[a][k] = L[k][a] = 0;
        continue;
      }
      L[a][a] = std::sqrt(t);
      for (int b = a + 1; b < q; ++b) {
        const int i = std::max(idx[a], idx[b]), j = std::min(idx[a], idx[b]);
        double u = s.A[i][j] * echelle[a] * echelle[b];
        for (int k = 0; k < a; ++k) u -= L[a][k] * L[b][k];
        L[b][a] = u / L[a][a];
      }
    }
  }
  // z := L^-1 z.
  void descend(std::array<double, MaxInconnues>& z) const {
    for (int a = 0; a < q; ++a) {
      if (nul[a]) {
        z[a] = 0;
        continue;
      }
      double t = z[a];
      for (int k = 0; k < a; ++k) t -= L[a][k] * z[k];
      z[a] = t / L[a][a];
    }
  }
  // z := (L.Lt)^-1 z.
  void resout(std::array<double, MaxInconnues>& z) const {
    descend(z);
    for (int a = q - 1; a >= 0; --a) {
      if (nul[a]) {
        z[a] = 0;
        continue;
      }
      double t = z[a];
      for (int k = a + 1; k < q; ++k) t -= L[k][a] * z[k];
      z[a] = t / L[a][a];
    }
  }
};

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
  TcholeskyMC c;
  c.factorise(*this, lambda, [&](int k) { return bouge[k]; });
  const int q = c.q;
  erreur = false;
  // Inverse, column by column.
  std::array<std::array<double, MaxInconnues>, MaxInconnues> inv{};
  for (int col = 0; col < q; ++col) {
    std::array<double, MaxInconnues> z{};
    z[col] = 1;
    c.resout(z);
    for (int a = 0; a < q; ++a) inv[a][col] = c.nul[col] ? 0 : z[a];
  }
  for (auto& l : Ainv) l.fill(0);
  for (int a = 0; a < q; ++a)
    for (int b = 0; b < q; ++b) Ainv[c.idx[a]][c.idx[b]] = inv[a][b] * c.echelle[a] * c.echelle[b];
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
    const int i = c.idx[a];
    indetermine[i] = c.nul[a];
    double u = std::sqrt(Ainv[i][i]) * s / pb_.echelle(i);
    const double v = pb_.valeur(i);
    if (pb_.inverse(i)) u *= v * v;
    double d = 0;
    for (int b = 0; b < q; ++b) d -= Ainv[i][c.idx[b]] * g[c.idx[b]];
    if (c.nul[a] || !std::isfinite(u)) {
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

// The damped step of Levenberg-Marquardt whose scaled length is about the
// trust radius (Moré): lambda = 0 when the undamped step is within it,
// otherwise the lambda, searched from par, at which |D.step| is within a
// tenth of the radius. The step in the units of A (internal values), its
// scaled length in normePas; returns lambda.
double TsolveurMC::pasLevenberg(double rayon, double par, TtableauMC& pas, double& normePas) const {
  auto pris = [&](int k) { return bouge[k] && !indetermine[k]; };
  TcholeskyMC c;
  std::array<double, MaxInconnues> ps{}, dcs{};
  // The step at damping l, scaled, and its scaled length.
  auto etape = [&](double l) {
    c.factorise(*this, l, pris);
    for (int a = 0; a < c.q; ++a) {
      ps[a] = c.nul[a] ? 0 : -g[c.idx[a]] * c.echelle[a];
      dcs[a] = echelleColonne[c.idx[a]] * c.echelle[a];
    }
    c.resout(ps);
    double n2 = 0;
    for (int a = 0; a < c.q; ++a) n2 += dcs[a] * dcs[a] * ps[a] * ps[a];
    return std::sqrt(n2);
  };
  // |L^-1 D².step / |D.step||²: the slope of the length with lambda.
  auto pente = [&](double norme) {
    std::array<double, MaxInconnues> y{};
    for (int a = 0; a < c.q; ++a) y[a] = dcs[a] * dcs[a] * ps[a] / norme;
    c.descend(y);
    double n2 = 0;
    for (int a = 0; a < c.q; ++a) n2 += y[a] * y[a];
    return n2;
  };
  double norme = etape(0);
  double fp = norme - rayon;
  if (fp > 0.1 * rayon) {
    bool plein = true;
    for (int a = 0; a < c.q; ++a) plein = plein && !c.nul[a];
    double bas = 0;
    if (plein && norme > 0) {
      const double t = pente(norme);
      if (t > 0) bas = fp / rayon / t;
    }
    double gnorme = 0;
    for (int a = 0; a < c.q; ++a) {
      const double d = echelleColonne[c.idx[a]];
      if (d > 0) gnorme += (g[c.idx[a]] / d) * (g[c.idx[a]] / d);
    }
    gnorme = std::sqrt(gnorme);
    const double petit = std::numeric_limits<double>::min();
    double haut = gnorme / rayon;
    if (haut == 0) haut = petit / std::min(rayon, 0.1);
    par = std::clamp(par, bas, std::max(bas, haut));
    if (par == 0 && norme > 0) par = gnorme / norme;
    for (int iter = 1; iter <= 10; ++iter) {
      if (par == 0) par = std::max(petit, 0.001 * haut);
      norme = etape(par);
      const double avantFp = fp;
      fp = norme - rayon;
      if (std::fabs(fp) <= 0.1 * rayon || (bas == 0 && fp <= avantFp && avantFp < 0) || iter == 10) break;
      const double t = pente(norme);
      const double corr = t > 0 ? fp / rayon / t : 0;
      if (fp > 0) bas = std::max(bas, par);
      if (fp < 0) haut = std::min(haut, par);
      par = std::max(bas, par + corr);
    }
  } else {
    par = 0;
  }
  pas.fill(0);
  for (int a = 0; a < c.q; ++a) pas[c.idx[a]] = c.nul[a] ? 0 : ps[a] * c.echelle[a];
  normePas = norme;
  return par;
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

// The sum minimised at the current values.
double TsolveurMC::sommeCourante() const {
  double total = 0;
  for (int m = premier; m <= dernier; ++m) total += chi2 ? sommes[m].chi2 : sommes[m].poids * sommes[m].S;
  return total;
}

// The value the models see: SI, and the inverse of an inverted parameter.
double TsolveurMC::interne(int i) const {
  const double v = pb_.valeur(i);
  return (pb_.inverse(i) ? 1 / v : v) * pb_.echelle(i);
}

// Length of v (internal values) scaled by the columns' norms.
double TsolveurMC::normeEchelonnee(const TtableauMC& v) const {
  double n2 = 0;
  for (int i = 1; i <= p; ++i)
    if (bouge[i] && !indetermine[i] && std::isfinite(v[i])) n2 += echelleColonne[i] * echelleColonne[i] * v[i] * v[i];
  return std::sqrt(n2);
}

// The scale of each parameter: the norm of its Jacobian column, the largest
// met since the start (1 for a column that is zero at the start).
void TsolveurMC::majEchelles(bool premiere) {
  for (int i = 1; i <= p; ++i) {
    if (!bouge[i]) continue;
    const double a = A[i][i], d = a > 0 && std::isfinite(a) ? std::sqrt(a) : 0;
    echelleColonne[i] = premiere ? (d > 0 ? d : 1) : std::max(echelleColonne[i], d);
  }
}

// The residuals are orthogonal to every column of the Jacobian, to the
// tolerance: the cosine of each angle.
bool TsolveurMC::gradientNegligeable() const {
  const double somme = sommeCourante();
  if (!(somme > 0)) return somme == 0;
  for (int i = 1; i <= p; ++i) {
    if (!bouge[i] || indetermine[i]) continue;
    const double a = A[i][i];
    if (!(a > 0) || !std::isfinite(a)) continue;
    if (!(std::fabs(g[i]) <= ToleranceGradient * std::sqrt(a * somme))) return false;
  }
  return true;
}

// The step of the last solve, scaled by the columns' norms, is below the
// tolerance beside the parameters scaled alike.
bool TsolveurMC::pasNegligeable() const {
  TtableauMC x{}, d{};
  for (int i = 1; i <= p; ++i)
    if (bouge[i]) {
      x[i] = interne(i);
      d[i] = delta[i] * pb_.echelle(i);
    }
  return normeEchelonnee(d) <= TolerancePas * normeEchelonnee(x);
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

// Every moving, determined parameter i has changed by a negligible amount:
// propre(i, d) sets its change d and tells whether the change is small by
// the caller's own measure; otherwise its effect on the model must be small
// beside the data. A parameter whose value is zero (exact data, b = 0 in
// y = a*x+b) moves by rounding from one step to the next and never settles
// relatively; the model it moves, of rms sqrt(A_ii / n) per unit, shows the
// change is nothing.
template <class Propre>
bool TsolveurMC::changementsNegligeables(Propre propre) const {
  // The change of the model allowed, in the units of the sum minimised:
  // a millionth of a standard deviation of the points for the chi-square,
  // otherwise ToleranceParametres of the data themselves.
  const double seuil = chi2 ? 1e-6 : ToleranceParametres * std::sqrt(sommeCarresY());
  for (int i = 1; i <= p; ++i) {
    if (!bouge[i] || indetermine[i]) continue;
    double d = 0;
    if (propre(i, d)) continue;
    const double Aii = A[i][i];
    if (Aii > 0 && std::isfinite(Aii) && d * std::sqrt(Aii) <= seuil) continue;
    return false;
  }
  return true;
}

// Every parameter has stopped moving: its change is small beside its
// value, beside its standard uncertainty (as the last normal equations
// gave it), or its effect on the model is small beside the data.
bool TsolveurMC::parametresStables(const TtableauMC& valeursAvant) const {
  return changementsNegligeables([&](int i, double& d) {
    const double a = valeursAvant[i], b = pb_.valeur(i);
    d = std::fabs(b - a);
    if (d <= ToleranceParametres * std::max(std::fabs(a), std::fabs(b))) return true;
    const double u = incertitude[i];
    return u > 0 && std::isfinite(u) && d <= FractionIncertitude * u;
  });
}

// The step of the last solve changes every parameter by less than
// TolerancePasRelatif of its value, or (a parameter at zero) the models by
// less than the tolerance of the data, as in parametresStables.
bool TsolveurMC::pasRelatifNegligeable() const {
  return changementsNegligeables([&](int i, double& d) {
    d = std::fabs(delta[i] * pb_.echelle(i));
    return d <= TolerancePasRelatif * std::fabs(interne(i));
  });
}

// ---- Iterations -------------------------------------------------------------------------------

// The step of the last solve from the accepted values, once the fit has
// converged: kept when it does not raise the sum beyond its tolerance (at
// the minimum the sum changes by rounding only), otherwise undone (the
// models evaluated again, with their derivatives, at the accepted values).
// True when kept.
bool TsolveurMC::dernierPas() {
  const double avantPas = sommeCourante();
  place(accepte, 1);
  evalue(true);
  if (erreur || fatale_ || !(sommeCourante() <= avantPas * (1 + ToleranceConvergence))) {
    retablit(accepte);
    evalue(true);
    return false;
  }
  copie(accepte);
  return true;
}

// The iterations go on after the cap while they make progress: the sum
// at iteration n (the accepted values) has fallen by more than its
// tolerance since the cap's count of iterations ago, up to a hard limit.
bool TsolveurMC::enProgres(int n) {
  if (pb_.arretDemande()) return false;
  const double somme = sommeCourante();
  if (historique_.empty()) historique_.push_back(somme);
  while (static_cast<int>(historique_.size()) <= n) historique_.push_back(somme);
  historique_[static_cast<std::size_t>(n)] = somme;
  if (n <= maxIterations) return true;
  if (n > FacteurIterationsProgres * maxIterations) return false;
  const double avantCap = historique_[static_cast<std::size_t>(n - maxIterations)];
  return avantCap - somme > ToleranceProgres * somme;
}

TissueMC TsolveurMC::iterationsGaussNewton() {
  lambda = 0;
  int n = 0;
  double precedente = NaN;
  do {
    ++n;
    // Weights that depend on the parameters are fixed at the accepted
    // values for the whole iteration: the step, its halvings and the tests
    // compare sums of the same weights, and the weights follow the
    // parameters from one iteration to the next (the effective variance
    // iterated to its fixed point). Compared across weights, a step toward
    // that point may raise the sum: the fit crept by halved steps to the
    // cap of iterations.
    if (pb_.poidsVariables()) {
      pb_.figePoids();
      evalue(true);
    }
    debutIteration();
    resoutNormales();
    if (erreur) {
      retablit(accepte);
      return TissueMC::HorsDomaine;
    }
    majEchelles(n == 1);
    if (n == 1) indetermineDepart_ = indetermine;
    const bool minimum = departMinimum();
    // Converged, with the derivatives at hand: the step would change the
    // sum by less than the tolerance, and the last one did; or the step is
    // negligible beside the parameters; or the residuals are orthogonal to
    // the Jacobian.
    const double somme = sommeAvant(), prevue = decroissancePrevue();
    // A step that still moves a parameter in its seventh digit is taken,
    // however little it changes the sum.
    if ((n > 1 &&
         (prevue <= ToleranceDecroissance * somme ||
          (prevue <= ToleranceConvergence * somme &&
           std::fabs(precedente - somme) <= ToleranceConvergence * precedente)) &&
         pasRelatifNegligeable()) ||
        pasNegligeable() || gradientNegligeable()) {
      // The last step, negligible as it is, goes the rest of the way
      // (exact data).
      dernierPas();
      converge = true;
      break;
    }
    precedente = somme;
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
    // move either (in a flat valley the sum settles first), and the step
    // to come would not move them.
    converge = converge && parametresStables(accepte);
    copie(accepte);
    if (k > 0 && !converge) {
      ++n;
      evalue(true);
    }
    if (converge) {
      if (pb_.poidsVariables()) {
        // Converged at fixed weights: the fixed point once the step at the
        // weights of the values reached is negligible too.
        pb_.figePoids();
        evalue(true);
      } else if (!avecDeriveesDerniere_) {
        evalue(true);
      }
      resoutNormales();
      converge = !erreur && pasRelatifNegligeable();
    }
    if (!converge) pb_.iterationFaite(n);
  } while (!converge && enProgres(n));
  iterations = n;
  arret = !converge;
  if (!avecDeriveesDerniere_) evalue(true);
  resoutNormales();
  return TissueMC::Reussi;
}

// Levenberg-Marquardt as a trust region (Moré): each step is the damped
// step whose length, scaled by the norms of the Jacobian's columns, is about
// the radius; the radius grows when the sum falls as the linear model
// predicts and shrinks when it does not. A step is kept when the sum falls
// by at least a small fraction of the fall predicted.
TissueMC TsolveurMC::iterationsLevenberg() {
  // What an evaluation with derivatives leaves for the normal equations:
  // a failed step is tried again from them, shorter, without evaluating the
  // models again at the accepted values.
  struct Tetat {
    std::vector<TsommeMC> sommes;
    TtableauMC g;
    TmatriceMC A;
  };
  int n = 0;
  Tetat accepteEtat{sommes, g, A};
  // The last evaluation was made at the accepted values.
  bool aJour = true;
  double rayon = 0, par = 0, somme = sommeCourante();
  TtableauMC pas{};
  converge = false;
  for (bool premiere = true; !converge && enProgres(n); premiere = false) {
    // The undamped solve: undetermined parameters, uncertainties shown
    // while the fit runs.
    lambda = 0;
    resoutNormales();
    majEchelles(premiere);
    if (premiere) indetermineDepart_ = indetermine;
    TtableauMC x{};
    for (int i = 1; i <= p; ++i)
      if (bouge[i]) x[i] = interne(i);
    double xnorme = normeEchelonnee(x);
    if (premiere) rayon = xnorme > 0 ? FacteurRayon * xnorme : FacteurRayon;
    if (somme == 0 || gradientNegligeable() || decroissanceArrondie(decroissancePrevue())) {
      converge = true;
      break;
    }
    double ratio = 0;
    do {
      ++n;
      debutIteration();
      double normePas = 0;
      par = pasLevenberg(rayon, par, pas, normePas);
      lambda = par;
      if (premiere) rayon = std::min(rayon, normePas);
      // The fall of the sum that the linear model predicts, relative.
      double jp2 = 0;
      for (int i = 1; i <= p; ++i)
        for (int j = 1; j <= p; ++j) jp2 += pas[i] * A[std::max(i, j)][std::min(i, j)] * pas[j];
      const double t1 = jp2 / somme, t2 = par * normePas * normePas / somme;
      const double prevue = t1 + 2 * t2, derivee = -(t1 + t2);
      for (int i = 1; i <= p; ++i) delta[i] = pas[i] / pb_.echelle(i);
      place(accepte, 1);
      evalue(true);
      aJour = false;
      if (fatale_) {
        retablit(depart);
        iterations = n;
        return TissueMC::HorsDomaine;
      }
      const double somme1 = sommeCourante();
      const bool valable = !erreur && std::isfinite(somme1);
      const double reelle = valable && 0.1 * std::sqrt(somme1) < std::sqrt(somme) ? 1 - somme1 / somme : -1;
      ratio = prevue != 0 ? reelle / prevue : 0;
      if (ratio <= 0.25) {
        double t = reelle >= 0 ? 0.5 : 0.5 * derivee / (derivee + 0.5 * reelle);
        if (!valable || 0.1 * std::sqrt(somme1) >= std::sqrt(somme) || t < 0.1) t = 0.1;
        rayon = t * std::min(rayon, normePas / 0.1);
        par /= t;
      } else if (par == 0 || ratio >= 0.75) {
        rayon = normePas / 0.5;
        par *= 0.5;
      }
      if (ratio >= RatioAccepte) {
        copie(accepte);
        accepteEtat = {sommes, g, A};
        aJour = true;
        somme = somme1;
        for (int i = 1; i <= p; ++i)
          if (bouge[i]) x[i] = interne(i);
        xnorme = normeEchelonnee(x);
      } else {
        retablit(accepte);
        sommes = accepteEtat.sommes;
        g = accepteEtat.g;
        A = accepteEtat.A;
      }
      // Converged: the sum falls, and would fall, by less than its
      // tolerance; or the radius is below the tolerance of the parameters.
      converge = (std::fabs(reelle) <= ToleranceConvergence && prevue <= ToleranceConvergence &&
                  ratio <= 2) ||
                 rayon <= TolerancePas * xnorme;
      if (!converge) pb_.iterationFaite(n);
    } while (ratio < RatioAccepte && !converge && enProgres(n));
  }
  iterations = n;
  arret = !converge;
  const bool c = converge;
  if (!aJour) evalue(true);
  if (c) {
    // The last undamped steps, each kept when it does not raise the sum:
    // the damped steps stop short of the minimum by their tolerance, the
    // Gauss-Newton steps go the rest of the way, while a parameter still
    // moves in its seventh digit (a weakly determined one barely changes
    // the sum).
    lambda = 0;
    resoutNormales();
    for (int k = 0; k < maxIterations; ++k) {
      const bool fini = pasRelatifNegligeable();
      if (!dernierPas() || fini) break;
      pb_.iterationFaite(++n);
      resoutNormales();
    }
    iterations = n;
  }
  converge = c;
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
  // A parameter the data determined at the start and no longer do: the
  // fit ran along a valley out to where the models no longer depend on it
  // (an exponential's rate grown until its term vanishes), not to a
  // minimum.
  bool perdu = false;
  for (int i = 1; i <= p; ++i) {
    if (!bouge[i]) continue;
    ++mobiles;
    if (!indetermine[i]) ++determines;
    else if (!indetermineDepart_[i]) perdu = true;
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
  } else if (perdu || (!arrondi && !pasNegligeable() && reste > ToleranceMinimum * variance())) {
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
  historique_.clear();
  const TissueMC issue = levenberg ? iterationsLevenberg() : iterationsGaussNewton();
  // Stopped by the user: the parameters reached are kept, as they are.
  if (issue == TissueMC::Reussi && pb_.arretDemande()) return issue;
  return issue == TissueMC::Reussi ? resultatValable() : issue;
}

// ---- Start values -------------------------------------------------------------------------------

namespace {

// The grid of the start values searched: m·10^k of either sign, k over
// the decades a quantity of a lesson takes in any unit.
constexpr double MantissesDepart[] = {1, 3};
constexpr int DecadeMinDepart = -15, DecadeMaxDepart = 15;
// Evaluations of a model at a point that a search may spend.
constexpr double BudgetDepart = 4e6;
// Rounds of one parameter after the other, beyond two parameters.
constexpr int ToursDepart = 3;
// The narrowing stops at this factor.
constexpr double FacteurDepartFin = 1.001;
constexpr int MaxPasDepart = 200;

}  // namespace

// The sum at the current values, the parameters lineaire first solved (the
// least squares of a linear model, one solve); infinite when the models
// cannot be evaluated at every point.
double TsolveurMC::sommeDepart(const std::array<bool, MaxInconnues + 1>& lineaire) {
  constexpr double infini = std::numeric_limits<double>::infinity();
  bool lineaires = false;
  for (int i = 1; i <= p; ++i) {
    bouge[i] = lineaire[i];
    lineaires = lineaires || lineaire[i];
  }
  if (lineaires) {
    evalue(true);
    if (erreur || fatale_ || !pb_.tousLesPoints()) return infini;
    TcholeskyMC c;
    c.factorise(*this, 0, [&](int k) { return bouge[k]; });
    std::array<double, MaxInconnues> z{};
    for (int a = 0; a < c.q; ++a) z[a] = c.nul[a] ? 0 : -g[c.idx[a]] * c.echelle[a];
    c.resout(z);
    for (int a = 0; a < c.q; ++a) {
      if (c.nul[a]) continue;
      const int i = c.idx[a];
      const double d = z[a] * c.echelle[a] / pb_.echelle(i), v = pb_.valeur(i);
      if (std::isfinite(d)) pb_.fixe(i, pb_.inverse(i) ? 1 / (1 / v + d) : v + d);
    }
  }
  evalue(false);
  if (erreur || fatale_ || !pb_.tousLesPoints() || !pb_.modelesFinis()) return infini;
  const double s = sommeCourante();
  return std::isfinite(s) ? s : infini;
}

void TsolveurMC::chercheDepart(const std::array<bool, MaxInconnues + 1>& cherche,
                               const std::array<bool, MaxInconnues + 1>& lineaire) {
  std::array<bool, MaxInconnues + 1> lin{};
  std::vector<int> nonLineaires;
  for (int i = 1; i <= p; ++i)
    if (cherche[i] && !lineaire[i]) nonLineaires.push_back(i);
  // Models linear in every parameter searched: the fit's first step is
  // their least squares from any start.
  if (nonLineaires.empty()) return;
  double points = 0;
  for (int m = premier; m <= dernier; ++m) points += std::max(sommes[m].points, 1);
  std::vector<double> grille;
  for (int k = DecadeMinDepart; k <= DecadeMaxDepart; ++k)
    for (const double m : MantissesDepart)
      for (const double signe : {1.0, -1.0}) grille.push_back(signe * m * std::pow(10.0, k));
  const std::size_t n = nonLineaires.size();
  const double g = static_cast<double>(grille.size());
  // Two evaluations a point of the grid (the linear solve, then the sum).
  const double parPoint = 2 * points;
  const bool complete = n <= 2 && std::pow(g, static_cast<double>(n)) * parPoint <= BudgetDepart;
  if (!complete && g * static_cast<double>(n) * ToursDepart * parPoint > BudgetDepart) return;
  for (int i = 1; i <= p; ++i) {
    if (!cherche[i]) continue;
    lin[i] = lineaire[i];
    // Any value: a linear parameter is solved, the others take the grid's.
    pb_.fixe(i, 1);
  }
  const auto bougeAvant = bouge;
  TtableauMC meilleures{};
  copie(meilleures);
  double meilleure = std::numeric_limits<double>::infinity();
  // The sum at the values placed; kept when it is the least met.
  auto essaie = [&] {
    const double s = sommeDepart(lin);
    if (s < meilleure) {
      meilleure = s;
      copie(meilleures);
    }
  };
  auto placeMeilleures = [&] {
    for (int i = 1; i <= p; ++i)
      if (cherche[i]) pb_.fixe(i, meilleures[i]);
  };
  essaie();
  if (n == 1 && complete) {
    for (const double v : grille) {
      pb_.fixe(nonLineaires[0], v);
      essaie();
    }
  } else if (n == 2 && complete) {
    for (const double u : grille)
      for (const double v : grille) {
        pb_.fixe(nonLineaires[0], u);
        pb_.fixe(nonLineaires[1], v);
        essaie();
      }
  } else {
    for (int t = 0; t < ToursDepart; ++t)
      for (const int i : nonLineaires)
        for (const double v : grille) {
          placeMeilleures();
          pb_.fixe(i, v);
          essaie();
        }
  }
  // Narrowed around the best: each parameter times or over a factor
  // while the sum falls, the factor shrinking when neither does.
  int pas = 0;
  for (double f = std::sqrt(MantissesDepart[1]); f > FacteurDepartFin && std::isfinite(meilleure) && pas < MaxPasDepart;
       ++pas) {
    bool mieux = false;
    for (const int i : nonLineaires)
      for (const double facteur : {f, 1 / f}) {
        const double avant = meilleure;
        placeMeilleures();
        pb_.fixe(i, meilleures[i] * facteur);
        essaie();
        mieux = mieux || meilleure < avant;
      }
    if (!mieux) f = std::sqrt(f);
  }
  placeMeilleures();
  // The linear parameters of the best point, every value evaluated again.
  if (std::isfinite(meilleure)) sommeDepart(lin);
  bouge = bougeAvant;
}

std::array<bool, MaxInconnues + 1> TsolveurMC::ParametresLineaires(const std::array<bool, MaxInconnues + 1>& cherche,
                                                                   int p, const std::function<bool(int, int)>& lit) {
  std::array<bool, MaxInconnues + 1> lineaire{};
  p = std::clamp(p, 0, MaxInconnues);
  for (int j = 1; j <= p; ++j) {
    if (!cherche[j]) continue;
    bool lin = true;
    for (int k = 1; k <= p && lin; ++k)
      if (k == j || lineaire[k]) lin = !lit(j, k) && !lit(k, j);
    lineaire[j] = lin;
  }
  return lineaire;
}
