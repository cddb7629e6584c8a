/*
 * Integrates differential-equation models by fourth-order Runge-Kutta, at the page's points or
 * along an evenly spaced curve, and iterates Euler recurrences before interpolating them at the
 * points. Formulas read the valeurCourante of shared quantities, so the abscissa, the states and
 * the measured quantities are written there before a right-hand side is evaluated. Parameters must
 * be bound before the differential entry points run, while CalculModeleEuler binds them itself.
 * Sensitivities to the parameters travel in the same state vector as the solution. A failed
 * computation at the points raises EMathError after NaN is stored, whereas a curve keeps its
 * non-finite values.
 */
#include "modelling/integrediff.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "document/evaluateur.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "computation/feuille.h"
#include "document/compilateur.h"
#include "modelling/recurrences.h"
#include "numeric/entier.h"
#include "numeric/modules.h"
#include "numeric/reels.h"

namespace {


// True lets CalculModeleEuler use the compiled program when it can be built; false forces the
// tree-by-tree loop.
bool recurrencesCompilees = true;
void razRecurrences() { recurrencesCompilees = true; }
[[maybe_unused]] const bool razEnregistreIntegrediff = EnregistreRaz(razRecurrences);

void libereTable(auto& table) {
  for (auto& ligne : table)
    for (Pelement& e : ligne) LibereElement(e);
}

// ---- Measured quantities read by the models ---------------------------------------

// Variables (other than the abscissa and the models' own y and y') that the
// models premier..dernier read; rebuilt for every integration.
struct TgrandeursExp {
  // Filled for the first nbre entries; slot 0, the abscissa, is left out because the search starts
  // at 1.
  std::array<TcodeGrandeur, MaxGrandeurs> index{};
  int nbre = 0;
};

// Keeps a variable if at least one model of the set depends on it and none computes it. With y1' =
// u - y2 and y2' = y1, u alone is listed: y1 and y2 must come from the integrated state, and their
// measured columns would break the coupling.
TgrandeursExp ChercheGrandeursExp(int premier, int dernier) {
  TgrandeursExp r;
  for (int q = 1; q < NbreGrandeurs && q < MaxGrandeurs; ++q) {
    const Tgrandeur* g = grandeurs[q];
    if (!g || g->genreG != Variable) continue;
    bool lue = false, propre = false;
    for (int m = premier; m <= dernier; ++m) {
      lue = lue || modeles[m]->depend.test(q);
      propre = propre || modeles[m]->addrY == g || modeles[m]->addrYp == g;
    }
    if (lue && !propre) r.index[r.nbre++] = static_cast<TcodeGrandeur>(q);
  }
  return r;
}

// Sets the abscissa to x and each listed quantity to its value at x,
// interpolated between the two points of the page that bracket x (the first
// or last value outside the data).
class Tabscisse {
public:
  // Keeps references to the page and the list, so both must outlive it; the point count and the
  // factor are read once here and must not change during an integration.
  Tabscisse(Tpage& page, const TgrandeursExp& liste) : page_(page), liste_(liste) {
    x0_ = grandeurs[0];
    n_ = page.nmes();
    X_ = n_ > 0 ? &page.ValeurVar[0] : nullptr;
    facteurX_ = x0_ ? facteurLigne(*x0_) : 1.0;
  }

  // The bracket is searched once per abscissa and shared by the listed quantities. Callers have
  // already checked that grandeurs[0] exists.
  void affecte(double x) {
    x0_->valeurCourante = x;
    if (liste_.nbre == 0) return;
    int b = 0;
    double f = 0;  // weight of point b + 1
    position(x, b, f);
    for (int i = 0; i < liste_.nbre; ++i) {
      Tgrandeur* g = grandeurs[liste_.index[i]];
      const TVecteur& v = page_.ValeurVar[liste_.index[i]];
      const double c = facteurLigne(*g);
      double y = lit(v, b);
      // With f = 0 the next point is not read, so a NaN there cannot spoil a value falling exactly
      // on point b. Values 2 and 4 with f = 0.25 give 2.5.
      if (f != 0) y += f * (lit(v, b + 1) - y);
      // Interpolation works on stored values; the factor then gives what a bound row would read.
      g->valeurCourante = y * c;
    }
  }

private:
  Tpage& page_;
  const TgrandeursExp& liste_;
  Tgrandeur* x0_;
  int n_;
  const TVecteur* X_;
  double facteurX_;

  // A column shorter than the page yields NaN for its absent points.
  static double lit(const TVecteur& v, int i) {
    return (i >= 0 && static_cast<std::size_t>(i) < v.size()) ? v[static_cast<std::size_t>(i)] : NaN;
  }
  // x already carries the factor, so the stored abscissas must be scaled before they are compared
  // with it.
  double xa(int i) const { return (*X_)[static_cast<std::size_t>(i)] * facteurX_; }

  // Bracketing point b and weight f of point b + 1 for x (abscissas in
  // increasing or decreasing order).
  void position(double x, int& b, double& f) const {
    // Point 0 with weight 0 is the answer left by the early returns below.
    b = 0;
    f = 0;
    if (!X_ || n_ < 2) return;
    const double premier = xa(0), dernier = xa(n_ - 1);
    if (!(premier != dernier)) return;
    const bool croissant = premier < dernier;
    // Means "earlier along the data", which lets one search serve both directions.
    auto avant = [&](double a, double c) { return croissant ? a < c : a > c; };
    if (!avant(premier, x)) return;  // before the data (or NaN)
    if (!avant(x, dernier)) {
      b = n_ - 1;
      return;
    }
    // With abscissas 0, 1, 2, 4 and x = 3, mid = 1 then mid = 2 both move lo, giving b = 2 and f =
    // (3 - 2) / (4 - 2) = 0.5. An abscissa equal to x goes to lo, hence weight 0.
    int lo = 0, hi = n_ - 1;  // xa(lo) before x, x before xa(hi)
    while (hi - lo > 1) {
      const int mid = lo + (hi - lo) / 2;
      if (avant(xa(mid), x) || xa(mid) == x)
        lo = mid;
      else
        hi = mid;
    }
    b = lo;
    const double d = xa(lo + 1) - xa(lo);
    // A zero or non-finite gap gives weight 0, so point b alone is used.
    f = d != 0 && std::isfinite(d) ? (x - xa(lo)) / d : 0;
  }
};

// ---- The Runge-Kutta stepper --------------------------------------------------------

// State of the models of a set: y (and y' for second order) per model, then
// the sensitivities s (and s') per model and parameter.
constexpr int TailleEtat = 2 * MaxModeles + 2 * MaxModeles * MaxParametres;
using Tetat = std::array<double, TailleEtat>;

// Positions in Tetat: the y of the models, their y', then s and s' by model and parameter. Models
// count from 0 inside the set but parameters from 1, hence k - 1: iS(1, 3) is 2 * MaxModeles +
// MaxParametres + 2.
constexpr int iY(int m) { return m; }
constexpr int iV(int m) { return MaxModeles + m; }
constexpr int iS(int m, int k) { return 2 * MaxModeles + m * MaxParametres + (k - 1); }
constexpr int iR(int m, int k) { return 2 * MaxModeles + MaxModeles * MaxParametres + m * MaxParametres + (k - 1); }

// Advances one set of coupled models together. Model i here is model premier + i in the page's and
// the derivatives' tables.
class TintegrateurDiff {
public:
  TintegrateurDiff(Tpage& page, int premier, int dernier, int ordre, const TderiveesModeles* d)
      : premier_(premier),
        nm_(dernier - premier + 1),
        ordre_(ordre),
        derivees_(d),
        liste_(ChercheGrandeursExp(premier, dernier)),
        abscisse_(page, liste_) {
    // Without derivatives np_ is 0, which switches off the sensitivity part of the state.
    np_ = d ? std::min(NbreParametres[ParamNormal], MaxParametres) : 0;
    for (int i = 0; i < nm_; ++i) {
      Tmodele* m = modeles[premier + i];
      modele_[i] = m;
      // A FonctionGlb node holds the formula together with the quantities giving its initial
      // values; the slopes need the formula alone, and initial() reads the rest.
      rhs_[i] = (m->calcul && m->calcul->TypeElement == TCodeElement::FonctionGlb)
                    ? m->calcul->OperandGlb
                    : m->calcul;
      // stocke files y' under indexYp, so the slot numbers are looked up again from the
      // quantities' addresses before any point is stored.
      if (ordre == 2) {
        if (m->addrY) m->indexY = static_cast<TcodeGrandeur>(indexDeGrandeur(m->addrY));
        if (m->addrYp) m->indexYp = static_cast<TcodeGrandeur>(indexDeGrandeur(m->addrYp));
      }
    }
  }

  int nm() const { return nm_; }
  int np() const { return np_; }
  Tmodele& modele(int i) const { return *modele_[i]; }

  // Initial state from the current values of the initial-value quantities.
  void initial(Tetat& e) const {
    // Unused positions need a defined value because pas also copies them into its trial states.
    e.fill(0);
    for (int i = 0; i < nm_; ++i) {
      const Telement* c = modele_[i]->calcul;
      const bool glb = c && c->TypeElement == TCodeElement::FonctionGlb;
      const Tgrandeur* vx = glb ? c->varx : nullptr;
      const Tgrandeur* vy = glb ? c->vary : nullptr;
      // Without an initial-value quantity the state starts at NaN, and integrePoints then fails on
      // its first interval.
      e[iY(i)] = vx ? static_cast<double>(vx->valeurCourante) : NaN;
      if (ordre_ == 2) e[iV(i)] = vy ? static_cast<double>(vy->valeurCourante) : NaN;
      for (int k = 1; k <= np_; ++k) {
        // A sensitivity starts at the derivative of the initial value: 1 when y(0) is the
        // parameter itself, 0 when y(0) does not depend on it.
        e[iS(i, k)] = derivees_->initS[premier_ + i][k];
        if (ordre_ == 2) e[iR(i, k)] = derivees_->initSp[premier_ + i][k];
      }
    }
  }

  // Slopes of every state value at x.
  void pentes(double x, const Tetat& e, Tetat& p) {
    abscisse_.affecte(x);
    // All states are bound before the first formula runs, since a model may read another's y; in a
    // single loop, model 1 would see an outdated y of model 2.
    for (int i = 0; i < nm_; ++i) {
      Tmodele& m = *modele_[i];
      if (m.addrY) m.addrY->valeurCourante = e[iY(i)];
      if (ordre_ == 2 && m.addrYp) m.addrYp->valeurCourante = e[iV(i)];
    }
    for (int i = 0; i < nm_; ++i) {
      const double f = rhs_[i] ? CalculElement(rhs_[i]) : NaN;
      if (ordre_ == 1) {
        p[iY(i)] = f;
      } else {
        // y'' = f is carried as two first-order equations: the slope of y is the state's y', and
        // the slope of y' is f.
        p[iY(i)] = e[iV(i)];
        p[iV(i)] = f;
      }
    }
    if (np_ == 0) return;
    // Jacobian of the right-hand sides with respect to the states.
    std::array<std::array<double, MaxModeles>, MaxModeles> jy{}, jv{};
    // Evaluated once, outside the loop on parameters, as these derivatives do not depend on k. A
    // nil tree counts as 0.
    for (int i = 0; i < nm_; ++i)
      for (int j = 0; j < nm_; ++j) {
        jy[i][j] = valeur(derivees_->dfdy[premier_ + i][premier_ + j]);
        if (ordre_ == 2) jv[i][j] = valeur(derivees_->dfdyp[premier_ + i][premier_ + j]);
      }
    for (int i = 0; i < nm_; ++i)
      for (int k = 1; k <= np_; ++k) {
        // The slope of s is df/dp plus the sum of df/dy * s over the models, with df/dy' * s'
        // added for second order. For y' = -p*y with p = 2, y = 3, s = 0.5, it is -3 + (-2) * 0.5
        // = -4.
        double r = valeur(derivees_->dfdp[premier_ + i][k]);
        for (int j = 0; j < nm_; ++j) {
          r += jy[i][j] * e[iS(j, k)];
          if (ordre_ == 2) r += jv[i][j] * e[iR(j, k)];
        }
        if (ordre_ == 1) {
          p[iS(i, k)] = r;
        } else {
          p[iS(i, k)] = e[iR(i, k)];
          p[iR(i, k)] = r;
        }
      }
  }

  // One classical Runge-Kutta step of width H from x0; false when a value
  // is not a number.
  bool pas(double x0, double H, Tetat& e) {
    const int n = utiles();
    pentes(x0, e, k1_);
    // Each trial state starts from e, which must stay untouched until the four slopes are known.
    // For y' = y, y = 1 and H = 0.1 the slopes are 1, 1.05, 1.0525 and 1.10525, and y becomes
    // about 1.10517.
    for (int i = 0; i < n; ++i) t_[i] = e[i] + H / 2 * k1_[i];
    pentes(x0 + H / 2, t_, k2_);
    for (int i = 0; i < n; ++i) t_[i] = e[i] + H / 2 * k2_[i];
    pentes(x0 + H / 2, t_, k3_);
    for (int i = 0; i < n; ++i) t_[i] = e[i] + H * k3_[i];
    pentes(x0 + H, t_, k4_);
    bool ok = true;
    for (int i = 0; i < n; ++i) {
      // Positions outside the set are neither advanced nor tested, so they cannot make the step
      // fail.
      if (!actif(i)) continue;
      e[i] += H * (k1_[i] + 2 * k2_[i] + 2 * k3_[i] + k4_[i]) / 6;
      ok = ok && std::isfinite(e[i]);
    }
    return ok;
  }

private:
  int premier_, nm_, ordre_, np_ = 0;
  const TderiveesModeles* derivees_;
  // Must stay declared before abscisse_, which is built from it and keeps a reference to it:
  // members are initialised in declaration order.
  TgrandeursExp liste_;
  Tabscisse abscisse_;
  std::array<Tmodele*, MaxModeles> modele_{};
  std::array<const Telement*, MaxModeles> rhs_{};
  Tetat k1_{}, k2_{}, k3_{}, k4_{}, t_{};

  static double valeur(const Telement* e) { return e ? CalculElement(e) : 0.0; }
  int utiles() const { return np_ > 0 ? TailleEtat : 2 * MaxModeles; }
  // Inverse of iY, iV, iS and iR. The modulo folds s' onto s; the quotient is then the model and
  // the remainder is k - 1.
  bool actif(int i) const {
    if (i < MaxModeles) return i < nm_;
    if (i < 2 * MaxModeles) return ordre_ == 2 && i - MaxModeles < nm_;
    const bool secondeMoitie = i >= 2 * MaxModeles + MaxModeles * MaxParametres;
    if (secondeMoitie && ordre_ != 2) return false;
    const int r = (i - 2 * MaxModeles) % (MaxModeles * MaxParametres);
    return r / MaxParametres < nm_ && r % MaxParametres < np_;
  }
};

// An index outside the column is ignored and the column is not enlarged.
void ecrit(TVecteur& v, int i, double x) {
  if (i >= 0 && static_cast<std::size_t>(i) < v.size()) v[static_cast<std::size_t>(i)] = x;
}

// The values of points debut..fin of every model of the set become NaN.
void effaceDepuis(Tpage& page, TintegrateurDiff& I, int premier, int debut, int fin, bool ordre2) {
  for (int i = 0; i < I.nm(); ++i) {
    for (int j = debut; j <= fin; ++j) {
      ecrit(page.ValeurTheorique[premier + i], j, NaN);
      if (ordre2 && I.modele(i).indexYp < NbreSlots)
        ecrit(page.ValeurLisse[I.modele(i).indexYp], j, NaN);
    }
  }
}

// D receives the sensitivities of y; those of y' serve the integration and are not stored.
void stocke(Tpage& page, TintegrateurDiff& I, int premier, const Tetat& e, int j, bool ordre2,
            TmatriceSensibilite* D) {
  for (int i = 0; i < I.nm(); ++i) {
    ecrit(page.ValeurTheorique[premier + i], j, e[iY(i)]);
    if (ordre2 && I.modele(i).indexYp < NbreSlots)
      ecrit(page.ValeurLisse[I.modele(i).indexYp], j, e[iV(i)]);
    if (D)
      for (int k = 1; k <= I.np(); ++k) ecrit((*D)[premier + i][k], j, e[iS(i, k)]);
  }
}

void integrePoints(Tpage& page, int premier, int dernier, int ordre,
                   const TderiveesModeles* derivees, TmatriceSensibilite* D) {
  if (premier < 1 || dernier > MaxModeles || dernier < premier || !grandeurs[0]) return;
  // The trees and the matrix work as a pair: if either is absent, the models are integrated
  // without sensitivities.
  if (!D) derivees = nullptr;
  if (!derivees) D = nullptr;
  for (int m = premier; m <= dernier; ++m) page.valeurTheoriqueEcrite(m);
  TintegrateurDiff I(page, premier, dernier, ordre, derivees);
  // The first model's range serves the whole set, because coupled models advance in one state.
  const int debut = page.Debut[premier], fin = page.Fin[premier];
  if (debut < 0 || fin < debut) return;
  const TVecteur& X = page.ValeurVar[0];
  const double cx = facteurLigne(*grandeurs[0]);
  auto xa = [&](int j) {
    return (j >= 0 && static_cast<std::size_t>(j) < X.size()) ? X[static_cast<std::size_t>(j)] * cx : NaN;
  };
  // Must precede initial(), which reads the current values of the initial-value quantities.
  AffecteLigne(debut);
  Tetat e;
  I.initial(e);
  stocke(page, I, premier, e, debut, ordre == 2, D);
  // First order takes one step per interval between points; second order divides it.
  int sousPas = 1, nbrePas = 0;
  if (ordre == 2) CalculNbrePasDiff(debut, fin, page.NmesMax, nbrePas, sousPas);
  for (int j = debut; j < fin; ++j) {
    AffecteLigne(j);
    const double x1 = xa(j), x2 = xa(j + 1);
    // H is negative for decreasing abscissas. From 2 to 3 with sousPas = 4, H = 0.25 and the steps
    // start at 2, 2.25, 2.5 and 2.75.
    const double H = (x2 - x1) / sousPas;
    bool ok = std::isfinite(e[iY(0)]);
    for (int s = 0; s < sousPas && ok; ++s) ok = I.pas(x1 + s * H, H, e);
    if (!ok) {
      // Points up to j keep their results; the later ones are cleared before raising, so no model
      // values from a previous computation remain there.
      effaceDepuis(page, I, premier, j + 1, fin, ordre == 2);
      throw EMathError(messageErreurCalculModele);
    }
    stocke(page, I, premier, e, j + 1, ordre == 2, D);
  }
}

// Starts at the initial point and integrates outwards, first up to index N - 1, then down to index
// 0. The arrays have N + 1 entries and the last one stays NaN.
void genereCourbe(Tpage& page, int debut, double mini, double maxi, TVecteur& X,
                  std::array<TVecteur, MaxModeles + 1>& Y, std::array<TVecteur, MaxModeles + 1>* Yp,
                  int premier, int dernier, int ordre) {
  if (premier < 1 || dernier > MaxModeles || dernier < premier || !grandeurs[0]) return;
  const int N = page.NmesMax;
  const std::size_t taille = static_cast<std::size_t>(N) + 1;
  X.assign(taille, NaN);
  for (int m = premier; m <= dernier; ++m) {
    Y[m].assign(taille, NaN);
    if (Yp) (*Yp)[m].assign(taille, NaN);
  }
  TintegrateurDiff I(page, premier, dernier, ordre, nullptr);
  AffecteLigne(debut);
  const double x0 = (debut >= 0 && static_cast<std::size_t>(debut) < page.ValeurVar[0].size())
                        ? page.ValeurVar[0][static_cast<std::size_t>(debut)] * facteurLigne(*grandeurs[0])
                        : NaN;
  if (!std::isfinite(x0) || N < 2) return;
  // The curve always reaches the initial point, on both sides.
  if (!(mini <= x0)) mini = x0;
  // The negated comparisons also replace a NaN bound by x0.
  if (!(maxi >= x0)) maxi = x0;
  double dx = (maxi - mini) / N;
  // An empty or unusable interval leaves the initial state alone on the curve, with X equal to x0
  // at indices 0 to N - 1.
  if (!(dx > 0) || !std::isfinite(dx)) dx = 0;
  // The grid is shifted so that a node falls exactly on x0. With mini = 0, maxi = 10, N = 100 and
  // x0 = 2.53, dx = 0.1 and i0 = 25, so X runs from 0.03 to 9.93.
  int i0 = dx > 0 ? std::clamp(arrondiEntier((x0 - mini) / dx), 0, N - 1) : 0;
  for (int i = 0; i < N; ++i) X[static_cast<std::size_t>(i)] = x0 + (i - i0) * dx;
  Tetat depart;
  I.initial(depart);
  auto range = [&](int i, const Tetat& e) {
    for (int k = 0; k < I.nm(); ++k) {
      Y[premier + k][static_cast<std::size_t>(i)] = e[iY(k)];
      if (Yp) (*Yp)[premier + k][static_cast<std::size_t>(i)] = e[iV(k)];
    }
  };
  range(i0, depart);
  if (dx == 0) return;
  Tetat e = depart;
  for (int i = i0; i <= N - 2; ++i) {
    // The result of pas is not tested: a value that stops being finite remains so to the end of
    // this branch, and nothing is raised.
    I.pas(X[static_cast<std::size_t>(i)], dx, e);
    range(i + 1, e);
  }
  // Restarting from the saved state keeps the backward branch independent of what happened going
  // forward.
  e = depart;
  for (int i = i0; i >= 1; --i) {
    I.pas(X[static_cast<std::size_t>(i)], -dx, e);
    range(i - 1, e);
  }
}

}  // namespace

void TderiveesModeles::libere() {
  libereTable(dfdp);
  libereTable(dfdy);
  libereTable(dfdyp);
  for (auto& l : initS) l.fill(0);
  for (auto& l : initSp) l.fill(0);
}

// Aims at about nmesMax steps in all, with 1 to 10 per interval. For 10 intervals, nmesMax = 50
// gives 5 per interval and 50 steps; for 3 intervals, 100 gives 33, limited to 10, and 30 steps. A
// range of one point counts as one interval in the division, but gives no step.
void CalculNbrePasDiff(int debut, int fin, int nmesMax, int& nbrePas, int& sousPas) {
  const int intervalles = std::max(fin - debut, 1);
  sousPas = std::clamp(nmesMax / intervalles, 1, 10);
  nbrePas = (fin - debut) * sousPas;
}

void IntegreDiff1(Tpage& page, int premier, int dernier, const TderiveesModeles* derivees,
                  TmatriceSensibilite* D) {
  integrePoints(page, premier, dernier, 1, derivees, D);
}

void IntegreDiff2(Tpage& page, int premier, int dernier, const TderiveesModeles* derivees,
                  TmatriceSensibilite* D) {
  integrePoints(page, premier, dernier, 2, derivees, D);
}

void GenereDiff1(Tpage& page, int debut, double mini, double maxi, TVecteur& X,
                 std::array<TVecteur, MaxModeles + 1>& Y, int premier, int dernier) {
  genereCourbe(page, debut, mini, maxi, X, Y, nullptr, premier, dernier, 1);
}

void GenereDiff2(Tpage& page, int debut, double mini, double maxi, TVecteur& X,
                 std::array<TVecteur, MaxModeles + 1>& Y, std::array<TVecteur, MaxModeles + 1>& Yp,
                 int premier, int dernier) {
  genereCourbe(page, debut, mini, maxi, X, Y, &Yp, premier, dernier, 2);
}

void RecurrencesCompilees(bool compilees) { recurrencesCompilees = compilees; }
bool RecurrencesCompilees() { return recurrencesCompilees; }

// Works in three stages: starting values, nbre steps of every model, then linear interpolation of
// the steps at the page's points. departs supplies the starting values and the spacing, and
// receives the place of a failure; when null, the page supplies the starting values.
void CalculModeleEuler(int nbre, TdepartsEuler* departs) {
  if (!PageCouranteOuRien()) return;
  if (NbreModele < 1 || nbre < 1) return;
  Tpage& page = *pages[pageCourante];
  const int nm = std::min(NbreModele, MaxModeles);
  AffecteLigne(0);
  page.AffecteConstParam(true);
  // Number of the model that computes quantity 0, whose steps then serve as the abscissa axis; 0
  // if there is none.
  int temps = 0;
  for (int m = 1; m <= nm; ++m)
    if (modeles[m]->indexY == 0) temps = m;
  const std::size_t taille = static_cast<std::size_t>(nbre) + 1;
  // Without a model of the first quantity, the steps fall at x0 + i pas.
  TVecteur pasReguliers;
  if (temps == 0 && departs) {
    pasReguliers.resize(taille);
    for (std::size_t i = 0; i < taille; ++i)
      pasReguliers[i] = departs->x0 + static_cast<double>(i) * departs->pas;
  } else if (temps == 0) {
    // With neither such a model nor departs, the steps of model 1 serve as the axis.
    temps = 1;
  }
  for (int m = 1; m <= nm; ++m) {
    Tmodele& M = *modeles[m];
    // The steps are written below, each before any formula reads it when
    // the compiled program allows; else they take NaN first.
    M.valeurYEuler.resize(taille);
    // The start is taken from departs or from the parameter named by the formula; if that is NaN,
    // the first measured value replaces it.
    double depart = NaN;
    if (departs) {
      depart = departs->valeur[static_cast<std::size_t>(m)];
    } else {
      const Telement* c = M.calcul;
      const Tgrandeur* vx = (c && c->TypeElement == TCodeElement::FonctionGlb) ? c->varx : nullptr;
      const TcodeGrandeur iv = vx ? IndexNom(vx->nom) : GrandeurInconnue;
      const TcodeGrandeur k = iv < NbreSlots ? NumeroParam(ParamNormal, iv) : GrandeurInconnue;
      if (k >= 1 && k <= MaxParametres) depart = page.ValeurParam[ParamNormal][k];
    }
    if (std::isnan(depart) && M.indexY < NbreSlots && !page.ValeurVar[M.indexY].empty())
      depart = page.ValeurVar[M.indexY][0];
    M.valeurYEuler[0] = depart;
    // Step 1 reads the starting values through the quantities, so they are bound here.
    if (M.addrY) M.addrY->valeurCourante = depart;
  }
  if (departs) {
    departs->pasEchec = -1;
    departs->modeleEchec = 0;
  }
  int pasEchec = -1, modeleEchec = 0;
  TrecurrencesEuler programme;
  const bool compilees = recurrencesCompilees && programme.construit(nm);
  if (!compilees || programme.litAvantCalcul())
    for (int m = 1; m <= nm; ++m) std::fill(modeles[m]->valeurYEuler.begin() + 1, modeles[m]->valeurYEuler.end(), NaN);
  if (compilees) {
    programme.itere(nbre, pasEchec, modeleEchec);
  } else {
    Tgrandeur* indice = grandeurs[IndexNumeroLigne];
    for (int i = 1; i <= nbre && pasEchec < 0; ++i) {
      // Formulas that use the row number see the step number during the iteration.
      if (indice) indice->valeurCourante = i;
      for (int m = 1; m <= nm; ++m) {
        Tmodele& M = *modeles[m];
        const double v = M.calcul ? CalculElement(M.calcul) : NaN;
        if (!std::isfinite(v)) {
          pasEchec = i;
          modeleEchec = m;
          break;
        }
        M.valeurYEuler[static_cast<std::size_t>(i)] = v;
        // Bound at once, so the next model of the same step reads this new value, not that of the
        // previous step: the order of the models matters.
        if (M.addrY) M.addrY->valeurCourante = v;
      }
    }
  }
  if (pasEchec >= 1) {
    // The failing step is cleared for every model, including those already computed in it. Earlier
    // steps stay, but raising here leaves the page's model values unwritten.
    for (int q = 1; q <= nm; ++q)
      std::fill(modeles[q]->valeurYEuler.begin() + pasEchec, modeles[q]->valeurYEuler.end(), NaN);
    if (departs) {
      departs->pasEchec = pasEchec;
      departs->modeleEchec = modeleEchec;
    }
    throw EMathError(messageErreurCalculModele);
  }
  for (int m = 1; m <= nm; ++m) ecrit(page.valeurTheoriqueEcrite(m), 0, modeles[m]->valeurYEuler[0]);
  const TVecteur& T = temps > 0 ? modeles[temps]->valeurYEuler : pasReguliers;
  const TVecteur& X = page.ValeurVar[0];
  // i is not reset between points, so the walk relies on abscissas and steps that both increase.
  int i = 0;
  for (int j = 1; j < page.nmes() && static_cast<std::size_t>(j) < X.size(); ++j) {
    const double a = X[static_cast<std::size_t>(j)];
    while (i < nbre && a > T[static_cast<std::size_t>(i)]) ++i;
    for (int m = 1; m <= nm; ++m) {
      const TVecteur& Ym = modeles[m]->valeurYEuler;
      double v;
      // The model serving as the axis gets the measured abscissa itself.
      if (m == temps) {
        v = a;
      } else if (i == 0) {
        v = Ym[0];
      } else {
        // f is the weight of step i - 1. Steps at 1 and 2 with values 10 and 20 give, at a = 1.25,
        // f = 0.75 and v = 12.5. Past the last step f turns negative and the last segment is
        // extended: a = 2.5 gives 25.
        const double f = (T[static_cast<std::size_t>(i)] - a) /
                         (T[static_cast<std::size_t>(i)] - T[static_cast<std::size_t>(i - 1)]);
        v = Ym[static_cast<std::size_t>(i - 1)] * f + Ym[static_cast<std::size_t>(i)] * (1 - f);
      }
      ecrit(page.ValeurTheorique[m], j, v);
    }
  }
}
