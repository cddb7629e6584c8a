#include "computation/valeursglobales.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <utility>

#include "document/compilateur.h"
#include "document/evaluateur.h"
#include "document/evaluationblocs.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "computation/servicesmoteur.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "numeric/entier.h"
#include "numeric/filtres.h"
#include "numeric/fmath.h"
#include "numeric/lois.h"
#include "numeric/systeme.h"
#include "numeric/uniteker.h"
#include "numeric/vecteur.h"
#include "numeric/modules.h"
#include "numeric/reels.h"

using G = TCodeFonctionGlb;

namespace {


inline bool memeValeur(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// Value of an optional argument tree (NaN when absent).
inline double valeurOptionnelle(const Telement* e) { return e ? CalculElement(e) : NaN; }

// The column of a variable holds at least n rows.
inline bool colonneValide(const Tgrandeur* g, int n) {
  return g && n > 0 && g->valeur.size() >= static_cast<std::size_t>(n);
}

// Row index (slot 123) as the evaluator sees it; -1 when it is no row.
int ligneCourante() {
  const Tgrandeur* n = grandeurs[IndexNumeroLigne];
  if (!n) return ligneLiee;
  return arrondiEntier(n->valeurCourante, -1);
}

inline double coefSI(const Tgrandeur* g) { return UniteSI && g ? g->coeffSI : 1.0; }

// ---- Accumulation of a statistic ----------------------------------------------

// Minimum and maximum ignore NaN; the sums take every value (one NaN makes
// them NaN). The sum of squares of deviations is taken about the first
// value, which keeps the standard deviation exact for large offsets.
struct Cumul {
  double mini = ValeurInfinie, maxi = -ValeurInfinie;
  double somme = 0, origine = NaN, sommeEcart = 0, sommeEcart2 = 0;
  int n = 0, nValides = 0;

  void ajoute(double v) {
    if (v < mini) mini = v;
    if (v > maxi) maxi = v;
    if (!std::isnan(v)) ++nValides;
    if (n == 0) origine = v;
    somme += v;
    const double d = v - origine;
    sommeEcart += d;
    sommeEcart2 += d * d;
    ++n;
  }

  double resultat(G code) const {
    if (n == 0) return NaN;
    switch (code) {
      case G::Minimum: return nValides > 0 ? mini : NaN;
      case G::Maximum: return nValides > 0 ? maxi : NaN;
      case G::Moyenne:
      case G::MoyenneAll: return somme / n;
      case G::Somme: return somme;
      case G::EcartType: {
        if (n < 2) return NaN;
        const double var = (sommeEcart2 - sommeEcart * sommeEcart / n) / (n - 1);
        return std::sqrt(var < 0 ? 0.0 : var);
      }
      default: return NaN;
    }
  }
};

// Rows i..j of a statistic over the rows: the whole page, or the rows whose
// abscissa lies between the values of D and F.
void bornesLignes(const Telement* e, int N, int& i, int& j) {
  i = 0;
  j = N - 1;
  const Tgrandeur* abscisse = grandeurs[0];
  const bool colonne = colonneValide(abscisse, N);
  if (e->OperandDebut && colonne) {
    const double d = CalculElement(e->OperandDebut);
    while (i < N - 2 && abscisse->valeur[static_cast<std::size_t>(i)] < d) ++i;
  }
  if (e->OperandFin && colonne) {
    const double f = CalculElement(e->OperandFin);
    while (j > 0 && abscisse->valeur[static_cast<std::size_t>(j)] > f) --j;
  }
  if (i > j) std::swap(i, j);
}

// s + v[0] + v[1] + ... + v[m-1], added in that order (the running sum
// kept in a register).
[[gnu::noinline]] double sommeBloc(const double* v, int m, double s) {
  for (int r = 0; r < m; ++r) s += v[r];
  return s;
}

// s + v[0]*v[0] + ... + v[m-1]*v[m-1], added in that order.
[[gnu::noinline]] double sommeCarresBloc(const double* v, int m, double s) {
  for (int r = 0; r < m; ++r) s += v[r] * v[r];
  return s;
}

// c.ajoute(v[0]) ... c.ajoute(v[m-1]) (the running values kept in registers).
[[gnu::noinline]] void cumuleBloc(Cumul& c, const double* v, int m) {
  Cumul l = c;
  for (int r = 0; r < m; ++r) l.ajoute(v[r]);
  c = l;
}

void StatistiqueLignes(Telement* e) {
  e->valeurGlb = NaN;
  const int N = NpointsCourant;
  if (N < 2) return;
  TgardeLiaison garde;
  int i, j;
  bornesLignes(e, N, i, j);
  double valeurs[TailleBlocLignes];
  const G code = e->CodeFglb;
  if (code == G::Moyenne || code == G::MoyenneAll || code == G::Somme) {
    // The sum alone, added in the same order as Cumul does.
    double somme = 0;
    for (int k = i; k <= j; k += TailleBlocLignes) {
      const int m = std::min(TailleBlocLignes, j - k + 1);
      CalculLignes(e->OperandGlb, k, m, valeurs);
      somme = sommeBloc(valeurs, m, somme);
    }
    e->valeurGlb = code == G::Somme ? somme : somme / (j - i + 1);
    return;
  }
  Cumul c;
  for (int k = i; k <= j; k += TailleBlocLignes) {
    const int m = std::min(TailleBlocLignes, j - k + 1);
    CalculLignes(e->OperandGlb, k, m, valeurs);
    cumuleBloc(c, valeurs, m);
  }
  e->valeurGlb = c.resultat(code);
}

void StatistiquePages(Telement* e) {
  e->valeurGlb = NaN;
  if (NbrePages < 1) return;
  TgardeLiaison garde;
  Cumul c;
  for (int p = 1; p <= NbrePages; ++p) {
    if (!pages[p]) {
      c.ajoute(NaN);
      continue;
    }
    pages[p]->AffecteConstParam(false);
    c.ajoute(CalculElement(e->OperandGlb));
  }
  e->valeurGlb = c.resultat(e->CodeFglb);
  if (PageCouranteOuRien())
    pages[pageCourante]->AffecteConstParam(false);
}

void StatistiqueSpectre(Telement* e) {
  e->valeurGlb = NaN;
  const int nFFT = NbreFFTCourant;
  if (nFFT < 2) return;
  TgardeLiaison garde;
  double somme = 0;
  for (int k = 0; k < nFFT / 2; ++k) {
    AffecteLigneSpectre(k);
    somme += CalculElement(e->OperandGlb);
  }
  e->valeurGlb = e->CodeFglb == G::MoyenneFFT ? somme / nFFT : somme;
}

// ---- Signal measures ------------------------------------------------------------

// Next crossing of the level from row k: the rows on the crossed side, then
// the rows on the other side, are skipped; the first row past them (n when
// the column ends first).
int CroisementSuivant(const double* s, int n, double niveau, bool montant, int k) {
  if (montant) {
    while (k < n && !(s[k] < niveau)) ++k;
    while (k < n && s[k] < niveau) ++k;
  } else {
    while (k < n && !(s[k] > niveau)) ++k;
    while (k < n && s[k] > niveau) ++k;
  }
  return k;
}

// Window debut..fin of whole periods of s. False when the column holds no
// complete period (the window is then the whole column).
bool ChercheBornesPeriodes(const double* s, int n, double& niveau, bool toutesPeriodes,
                           int& debut, int& fin, int& periodes, bool& montant) {
  double mini, maxi;
  MinMaxSansNaN(s, n, mini, maxi);
  if (std::isnan(niveau)) niveau = (mini + maxi) / 2;
  montant = s[0] < niveau;
  int k = 0;
  if (montant)
    while (k < n && s[k] < niveau) ++k;
  else
    while (k < n && s[k] > niveau) ++k;
  debut = k;
  if (debut == 0) montant = s[1] > niveau;
  fin = CroisementSuivant(s, n, niveau, montant, debut);
  periodes = 1;
  const int T1 = fin - debut;
  if (toutesPeriodes)
    while (fin < n - 2 * T1) {
      fin = CroisementSuivant(s, n, niveau, montant, fin);
      ++periodes;
    }
  if (fin >= n) {
    debut = 0;
    fin = n - 1;
    return false;
  }
  return true;
}

// Time of the crossing of the level at row k (linear interpolation with row
// k-1).
inline double tempsCroisement(const double* t, const double* s, int k, double niveau) {
  return t[k] - (t[k] - t[k - 1]) * (s[k] - niveau) / (s[k] - s[k - 1]);
}

double CalculPhase(const Telement* e, const double* t, int n, bool montant, double t1,
                   double t2) {
  const Tgrandeur* Y = e->vary;
  if (!colonneValide(Y, n)) return NaN;
  const double* y = Y->valeur.data();
  double mini, maxi;
  MinMaxSansNaN(y, n, mini, maxi);
  const double niveau = (mini + maxi) / 2;
  int k = 0;
  if (montant) {
    while (k < n && !(y[k] < niveau)) ++k;
    while (k < n && y[k] < niveau) ++k;
  } else {
    while (k < n && !(y[k] > niveau)) ++k;
    while (k < n && y[k] > niveau) ++k;
  }
  if (k >= n) return NaN;
  const double ty = k > 0 ? tempsCroisement(t, y, k, niveau) : t[k];
  double c = (ty - t1) / (t2 - t1);
  if (c > 0.5) c -= 1;
  if (c < -0.5) c += 1;
  return AngleEnDegre ? c * 360 : c * deuxPi;
}

// POS(q, equation, mode): q's column at the row found.
void CalculPosition(Telement* e) {
  e->valeurGlb = NaN;
  const int N = NpointsCourant;
  const Tgrandeur* q = e->varx;
  if (N < 2 || !colonneValide(q, N)) return;
  TgardeLiaison garde;
  auto g = [e](int k) {
    AffecteLigne(k);
    return CalculElement(e->OperandGlb);
  };
  const int mode = e->modeGlb;
  int ligne = -1;
  if (mode == 3 || mode == 4) {
    double extreme = mode == 3 ? ValeurInfinie : -ValeurInfinie;
    for (int k = 0; k < N; ++k) {
      const double v = g(k);
      if (mode == 3 ? v < extreme : v > extreme) {
        extreme = v;
        ligne = k;
      }
    }
  } else {
    double avant = g(0);
    for (int k = 1; k < N; ++k) {
      const double v = g(k);
      const bool croise = v * avant <= 0;
      const bool trouve = (mode == 1)   ? croise && avant < v
                          : (mode == 2) ? croise && avant > v
                                        : croise;
      if (trouve) {
        ligne = (mode == 0 && std::fabs(v) > std::fabs(avant)) ? k - 1 : k;
        break;
      }
      avant = v;
    }
  }
  if (ligne >= 0) e->valeurGlb = q->valeur[static_cast<std::size_t>(ligne)];
}

// POS, EFF, EFFTOUT, FREQ, PHASE, AIRE of a variable.
void MesureSignal(Telement* e) {
  if (e->CodeFglb == G::Position) {
    CalculPosition(e);
    return;
  }
  e->valeurGlb = NaN;
  const int N = NpointsCourant;
  const Tgrandeur* X = e->varx;
  const Tgrandeur* abscisse = grandeurs[0];
  if (N < 2 || !colonneValide(X, N) || !colonneValide(abscisse, N)) return;
  const double* s = X->valeur.data();
  const double* t = abscisse->valeur.data();
  const G code = e->CodeFglb;
  int debut = 0, fin = N - 1, periodes = 1;
  bool montant = true, periodesEntieres = false;
  double niveau = NaN;
  if (code == G::Frequence || code == G::cPhase) niveau = valeurOptionnelle(e->OperandFin);
  if (code == G::Efficace || code == G::Frequence || code == G::cPhase)
    periodesEntieres = ChercheBornesPeriodes(s, N, niveau, code != G::cPhase, debut, fin,
                                             periodes, montant);
  switch (code) {
    case G::Frequence:
    case G::cPhase: {
      const double t1 = debut > 0 ? tempsCroisement(t, s, debut, niveau) : t[debut];
      // fin is a crossing only when whole periods were found.
      const double t2 = (periodesEntieres && fin > 0) ? tempsCroisement(t, s, fin, niveau) : t[fin];
      if (code == G::Frequence)
        e->valeurGlb = t2 > t1 ? periodes / (t2 - t1) : NaN;
      else
        e->valeurGlb = e->vary ? CalculPhase(e, t, N, montant, t1, t2) : NaN;
      break;
    }
    case G::cSurface: {
      const Tgrandeur* Y = e->vary;
      if (!colonneValide(Y, N)) break;
      e->valeurGlb = AireCourbeFermee(X->valeur, Y->valeur, N) * coefSI(X) * coefSI(Y);
      break;
    }
    case G::EfficaceAll: {
      double s2 = 0;
      for (int k = 0; k < N; ++k) s2 += s[k] * s[k];
      e->valeurGlb = std::sqrt(s2 / N);
      break;
    }
    case G::Efficace: {
      // Row fin begins the next period: the mean is taken over whole periods.
      const int dernier = periodesEntieres ? fin - 1 : fin;
      double s2 = 0;
      for (int k = debut; k <= dernier; ++k) s2 += s[k] * s[k];
      e->valeurGlb = std::sqrt(s2 / (dernier - debut + 1)) * coefSI(X);
      break;
    }
    default: break;
  }
}

// The same measures for a constant: over the pages.
void StatistiqueConstante(Telement* e) {
  e->valeurGlb = NaN;
  const Tgrandeur* X = e->varx;
  if (NbrePages < 1 || !X) return;
  const Tgrandeur* ref = NbreConst >= 1 && grandeurs[indexConst[0]] ? grandeurs[indexConst[0]] : X;
  double mini = ValeurInfinie, maxi = -ValeurInfinie, refMini = NaN, refMaxi = NaN, s2 = 0;
  for (int p = 1; p <= NbrePages; ++p) {
    const double x = X->valeurPage[static_cast<std::size_t>(p)];
    if (x < mini) {
      mini = x;
      refMini = ref->valeurPage[static_cast<std::size_t>(p)];
    }
    if (x > maxi) {
      maxi = x;
      refMaxi = ref->valeurPage[static_cast<std::size_t>(p)];
    }
    s2 += x * x;
  }
  switch (e->CodeFglb) {
    case G::Position:
      e->valeurGlb = (e->modeGlb == 2 || e->modeGlb == 3) ? refMini : refMaxi;
      break;
    case G::Efficace:
    case G::EfficaceAll: e->valeurGlb = std::sqrt(s2 / NbrePages); break;
    default: break;
  }
}

void ValeurInitiale(Telement* e) {
  e->valeurGlb = NaN;
  const Tgrandeur* X = e->varx;
  const int N = NpointsCourant;
  if (!colonneValide(X, N)) return;
  for (int k = 0; k < N; ++k) {
    const double v = X->valeur[static_cast<std::size_t>(k)];
    if (!std::isnan(v)) {
      e->valeurGlb = v;
      return;
    }
  }
}

// PENTE(y, x) and ORIGINE(y, x): least-squares line over every row.
void DroiteMoindresCarres(Telement* e) {
  e->valeurGlb = NaN;
  const int N = NpointsCourant;
  const Tgrandeur* X = e->varx;
  const Tgrandeur* Y = e->vary;
  if (N < 2 || !colonneValide(X, N) || !colonneValide(Y, N)) return;
  const double* x = X->valeur.data();
  const double* y = Y->valeur.data();
  double sx = 0, sy = 0;
  for (int k = 0; k < N; ++k) {
    sx += x[k];
    sy += y[k];
  }
  const double xm = sx / N, ym = sy / N;
  double cov = 0, varx = 0;
  for (int k = 0; k < N; ++k) {
    cov += (x[k] - xm) * (y[k] - ym);
    varx += (x[k] - xm) * (x[k] - xm);
  }
  const double pente = cov / varx;
  if (e->CodeFglb == G::cPente)
    e->valeurGlb = pente * coefSI(Y) / coefSI(X);
  else
    e->valeurGlb = (ym - xm * pente) * coefSI(Y);
}

// ---- SOLVE -------------------------------------------------------------------------

constexpr int iterationsNewtonMax = 50;

// f' at the sought quantity's current value: the derivative tree, or a
// centred difference when the sheet made none.
double deriveeEquation(const Telement* e, Tgrandeur* Y, double x, double echelle) {
  if (e->OperandDer) return CalculElement(e->OperandDer);
  double h = 1e-7 * echelle;
  if (h == 0) h = 1e-7;
  Y->valeurCourante = x + h;
  const double fplus = CalculElement(e->OperandGlb);
  Y->valeurCourante = x - h;
  const double fmoins = CalculElement(e->OperandGlb);
  Y->valeurCourante = x;
  return (fplus - fmoins) / (2 * h);
}

// Newton's method from x0. Convergence is judged on the step just applied,
// relative to the value (|dx| <= 1e-12 |x|, or 1e-14 |x0| for a root at 0),
// or on an exact zero, so that it does not depend on the scale of f or x.
double Newton(const Telement* e, Tgrandeur* Y, double x0) {
  auto f = [e, Y](double x) {
    Y->valeurCourante = x;
    return CalculElement(e->OperandGlb);
  };
  double x = x0;
  double fx = f(x);
  if (!std::isfinite(fx)) return NaN;
  const double echelle0 = std::fabs(x0);
  for (int iteration = 0; iteration < iterationsNewtonMax; ++iteration) {
    if (fx == 0) {
      Y->valeurCourante = x;
      return x;
    }
    Y->valeurCourante = x;
    const double fp = deriveeEquation(e, Y, x, std::fmax(std::fabs(x), echelle0));
    double dx = fx / fp;
    if (!std::isfinite(dx)) return NaN;
    double xn = x - dx;
    if (std::fabs(dx) <= 1e-12 * std::fabs(xn) || std::fabs(dx) <= 1e-14 * echelle0) {
      Y->valeurCourante = xn;
      return xn;
    }
    double fn = f(xn);
    for (int recul = 0; recul < 5 && !(std::fabs(fn) <= std::fabs(fx)); ++recul) {
      dx /= 3;
      xn = x - dx;
      fn = f(xn);
    }
    if (!(std::fabs(fn) <= std::fabs(fx))) return NaN;
    x = xn;
    fx = fn;
  }
  return NaN;
}

double ResoutEquation(Telement* e) {
  Tgrandeur* Y = e->vary;
  if (!Y || !e->OperandGlb) return NaN;
  double resultat = NaN;
  try {
    double maxi = valeurOptionnelle(e->OperandFin);
    double mini = valeurOptionnelle(e->OperandDebut);
    const bool borne = !std::isnan(mini);
    if (!borne) {
      double x0 = Y->valeurCourante;
      if (!std::isfinite(x0) && Y->genreG == Variable) {
        const int r = ligneCourante();
        if (r > 0 && static_cast<std::size_t>(r) <= Y->valeur.size())
          x0 = Y->valeur[static_cast<std::size_t>(r - 1)] * facteurLigne(*Y);
      }
      if (std::isfinite(x0)) {
        resultat = Newton(e, Y, x0);
      } else {
        double echelle = 1;
        for (int k = 0; k <= 3 && std::isnan(resultat); ++k, echelle *= 10)
          resultat = Newton(e, Y, (2 * TirageUniforme() - 1) * echelle);
      }
    } else {
      const double x0 = std::isnan(maxi) ? mini : (mini + maxi) / 2;
      resultat = Newton(e, Y, x0);
      if (maxi < mini) std::swap(mini, maxi);
      if (resultat < mini || resultat > maxi) resultat = NaN;
    }
  } catch (...) {
    resultat = NaN;
  }
  Y->valeurCourante = resultat;
  return Y->valeurCourante;
}

// ---- Integrals ---------------------------------------------------------------------

// INTGD(t, a, b, e): trapezoids halved until the last change is below a
// thousandth of the result (in absolute value, whatever its sign).
double IntegraleMuette(const Telement* e) {
  Tgrandeur* t = e->varx;
  if (!t) return NaN;
  try {
    const double a = CalculElement(e->OperandDebut);
    const double b = CalculElement(e->OperandFin);
    auto f = [e, t](double u) {
      t->valeurCourante = u;
      return CalculElement(e->OperandGlb);
    };
    double h = (b - a) / 2;
    double T = h * (f(a) + f(b) + 2 * f((a + b) / 2)) / 2;
    int n = 1;
    double R;
    for (;;) {
      n *= 2;
      h /= 2;
      double S = 0;
      for (int k = 0; k < n; ++k) S += f(a + (2 * k + 1) * h);
      R = T / 2 + S * h;
      if (std::isnan(R) || std::fabs(S * h - T / 2) <= std::fabs(R) / 1000 || n > 100) break;
      T = R;
    }
    return R;
  } catch (...) {
    return NaN;
  }
}

// INTG(e, x, a, b): trapezoids of e over the rows against x, between the
// values a and b (evaluated at row 0).
double IntegraleDonnees(const Telement* e) {
  const Tgrandeur* X = e->varx;
  const int N = NpointsCourant;
  if (N < 2 || !colonneValide(X, N)) return NaN;
  TgardeLiaison garde;
  double resultat = NaN;
  try {
    const double c = (UniteSI && X->coeffSI != 1) ? X->coeffSI : 1.0;
    const double* xs = X->valeur.data();
    auto x = [xs, c](int k) { return xs[k] * c; };
    auto valeur = [e](int k) {
      AffecteLigne(k);
      return EvalueElement(e->OperandGlb);
    };
    AffecteLigne(0);
    double a = EvalueElement(e->OperandDebut);
    double b = EvalueElement(e->OperandFin);
    double signe = 1;
    if (b < a) {
      std::swap(a, b);
      signe = -1;
    }
    int p = 0;
    while (p < N - 1 && !(x(p) >= a)) ++p;
    int q = N - 1;
    while (q > 1 && !(x(q) <= b)) --q;
    auto interpole = [&](int k, double ek, double ek1, double u) {
      return ek + (ek1 - ek) * (u - x(k)) / (x(k + 1) - x(k));
    };
    double somme = 0;
    if (p > q) {
      // Both bounds inside the interval q..p.
      const double eq = valeur(q), ep = valeur(p);
      somme = (b - a) * (interpole(q, eq, ep, a) + interpole(q, eq, ep, b)) / 2;
    } else {
      double ep = valeur(p);
      if (p > 0) {
        const double eavant = valeur(p - 1);
        somme += (x(p) - a) * (interpole(p - 1, eavant, ep, a) + ep) / 2;
      }
      double ek = ep;
      for (int k = p; k < q; ++k) {
        const double ek1 = valeur(k + 1);
        somme += (x(k + 1) - x(k)) * (ek + ek1) / 2;
        ek = ek1;
      }
      if (q < N - 1) {
        const double eapres = valeur(q + 1);
        somme += (b - x(q)) * (ek + interpole(q, ek, eapres, b)) / 2;
      }
    }
    resultat = signe * somme;
  } catch (const std::exception& ex) {
    messageErreurCalcul = ex.what();
    resultat = NaN;
  } catch (...) {
    resultat = NaN;
  }
  return resultat;
}

// ---- INTG with bounds over a column -------------------------------------------------
//
// IntegraleDonnees binds row 0 for its bounds and row k for the integrand at
// row k, so its value only changes from row to row when the expression reads
// something that moves while a column is computed: the column being defined
// (or a member of a row-by-row system), a random function, the row index or
// another row of a quantity, an uncertainty column, a parameter or a special
// quantity set by hand, or a nested global function with its own state. When
// it reads none of these and belongs to the definition of a quantity, the
// value computed at one row is reused at the next one as long as the rows are
// walked one by one (row r+1 bound just after the evaluation at row r, with
// nothing bound in between). Row 0 always computes it again, as does any
// evaluation outside such a walk (one row recomputed alone, spectrum rows,
// a model curve...).

// Quantity whose values stay the same while one column is computed.
bool grandeurStable(const Tgrandeur* g, const Tgrandeur* defini) {
  if (!g || g == defini) return false;
  // Only the quantities of the document: not the special ones (row index,
  // dummy variable, frequency, pages...).
  bool duDocument = false;
  for (int k = 0; k < NbreGrandeurs && !duDocument; ++k)
    duDocument = grandeurs[static_cast<std::size_t>(k)] == g;
  if (!duDocument) return false;
  if (g->genreG == Constante || g->genreG == ConstanteGlb) return true;
  if (g->genreG != Variable || g->fonct.isSysteme) return false;
  switch (g->fonct.genreC) {
    case g_experimentale:
    case g_fonction:
    case g_equation:
    case g_derivee:
    case g_deriveeSeconde:
    case g_lissageCentre:
    case g_lissageGlissant:
    case g_FreqInst:
    case g_RmsInst:
    case g_phaseContinue:
    case g_filtrage:
    case g_retardCorr:
    case g_enveloppe:
    case g_harmonique:
    case g_correlation:
    case g_integrale:
    case g_decalage: return true;
    default: return false;
  }
}

// True when the value of tree e may change from one row to the next of the
// computation of defini's column (conservative: anything unusual counts).
bool arbreVarieSelonLigne(const Telement* e, const Tgrandeur* defini) {
  if (!e) return false;
  switch (e->TypeElement) {
    case TCodeElement::Nombre:
    case TCodeElement::RacineMoinsUn:
    case TCodeElement::Texte: return false;
    case TCodeElement::Operateur:
      return arbreVarieSelonLigne(e->OperG, defini) || arbreVarieSelonLigne(e->OperD, defini);
    case TCodeElement::Fonction:
      if (e->CodeF == TCodeFonction::aleatoire || e->CodeF == TCodeFonction::CodeBruit)
        return true;
      return arbreVarieSelonLigne(e->Operand, defini);
    case TCodeElement::Grandeur: return !grandeurStable(e->Pvar, defini);
    case TCodeElement::IfThenElse:
      return arbreVarieSelonLigne(e->test, defini) || arbreVarieSelonLigne(e->positif, defini) ||
             arbreVarieSelonLigne(e->negatif, defini);
    case TCodeElement::PieceWise:
      return arbreVarieSelonLigne(e->PWtest, defini) ||
             arbreVarieSelonLigne(e->PWthen, defini) ||
             arbreVarieSelonLigne(e->PWtestElse, defini);
    default: return true;  // indexed rows, uncertainties, loops, nested global functions
  }
}

bool contientElement(const Telement* arbre, const Telement* e) {
  if (!arbre) return false;
  if (arbre == e) return true;
  switch (arbre->TypeElement) {
    case TCodeElement::Operateur:
      return contientElement(arbre->OperG, e) || contientElement(arbre->OperD, e);
    case TCodeElement::Fonction: return contientElement(arbre->Operand, e);
    case TCodeElement::IfThenElse:
      return contientElement(arbre->test, e) || contientElement(arbre->positif, e) ||
             contientElement(arbre->negatif, e);
    case TCodeElement::PieceWise:
      return contientElement(arbre->PWtest, e) || contientElement(arbre->PWthen, e) ||
             contientElement(arbre->PWtestElse, e);
    case TCodeElement::FonctionGlb:
      return contientElement(arbre->OperandGlb, e) || contientElement(arbre->OperandDer, e) ||
             contientElement(arbre->OperandDebut, e) || contientElement(arbre->OperandFin, e);
    case TCodeElement::GrandeurIndicee:
    case TCodeElement::IncertIndicee:
      return contientElement(arbre->IndexLigne, e) || contientElement(arbre->indexPage, e);
    case TCodeElement::grandeurEuler: return contientElement(arbre->IndexLigneE, e);
    case TCodeElement::BoucleFor:
      return contientElement(arbre->Istart, e) || contientElement(arbre->Iend, e);
    default: return false;
  }
}

inline bool calculParLignes(const Tfonction& f) {
  return f.isSysteme || f.genreC == g_diff1 || f.genreC == g_diff2 ||
         f.genreC == g_forward || f.genreC == g_euler;
}

// True when the INTG element e gives the same value at every row of the
// column it helps to define.
bool integraleStable(const Telement* e) {
  const Tfonction* definition = nullptr;
  Tfonction::PourChaque([&](Tfonction& f) {
    if (!definition && contientElement(f.calcul, e)) definition = &f;
  });
  if (!definition || !definition->addrY) return false;
  const Tgrandeur* defini = definition->addrY;
  if (calculParLignes(*definition) || calculParLignes(defini->fonct)) return false;
  return grandeurStable(e->varx, defini) && !arbreVarieSelonLigne(e->OperandGlb, defini) &&
         !arbreVarieSelonLigne(e->OperandDebut, defini) &&
         !arbreVarieSelonLigne(e->OperandFin, defini);
}

// Last value of each stable INTG element and the walk it belongs to.
struct IntegraleRetenue {
  const Telement* e = nullptr;
  double valeur = 0;
  std::uint64_t generation = 0;  // generationLigne just after the evaluation
  int ligne = -1;
  int npoints = 0;
  int page = 0;
};
constexpr int nbreIntegralesRetenues = 16;
IntegraleRetenue integralesRetenues[nbreIntegralesRetenues];
int prochaineRetenue = 0;

void OublieIntegrales() {
  for (IntegraleRetenue& r : integralesRetenues) r = IntegraleRetenue{};
  prochaineRetenue = 0;
}

double IntegraleColonne(const Telement* e) {
  IntegraleRetenue* retenue = nullptr;
  for (IntegraleRetenue& r : integralesRetenues)
    if (r.e == e) {
      retenue = &r;
      break;
    }
  const int ligne = ligneLiee;
  if (retenue && ligne > 0 && ligne == retenue->ligne + 1 &&
      generationLigne == retenue->generation + 1 && NpointsCourant == retenue->npoints &&
      pageCourante == retenue->page) {
    retenue->ligne = ligne;
    retenue->generation = generationLigne;
    return retenue->valeur;
  }
  const double v = IntegraleDonnees(e);
  if (!integraleStable(e)) {
    if (retenue) *retenue = IntegraleRetenue{};
    return v;
  }
  if (!retenue) {
    retenue = &integralesRetenues[prochaineRetenue];
    prochaineRetenue = (prochaineRetenue + 1) % nbreIntegralesRetenues;
  }
  *retenue = {e, v, generationLigne, ligne, NpointsCourant, pageCourante};
  return v;
}

// ---- Values of the whole column (at row 0) ------------------------------------------

void CalculColonne(Telement* e) {
  switch (e->CodeFglb) {
    case G::Minimum:
    case G::Moyenne:
    case G::MoyenneAll:
    case G::Somme:
    case G::EcartType:
    case G::Maximum:
      if (e->typeGlb == Variable)
        StatistiqueLignes(e);
      else
        StatistiquePages(e);
      break;
    case G::MoyenneFFT:
    case G::SommeFFT:
      if (e->typeGlb == Variable)
        StatistiqueSpectre(e);
      else
        e->valeurGlb = NaN;  // an average over the pages has no spectrum
      break;
    case G::Position:
    case G::Efficace:
    case G::EfficaceAll:
    case G::Frequence:
    case G::cPhase:
    case G::cSurface:
      if (e->varx && e->varx->genreG == Variable)
        MesureSignal(e);
      else
        StatistiqueConstante(e);
      break;
    case G::Initial: ValeurInitiale(e); break;
    case G::cPente:
    case G::cOrigine: DroiteMoindresCarres(e); break;
    default: break;
  }
}

// Rounded value of an argument; false when it is not a finite number.
bool entierArgument(const Telement* a, int& n) {
  const double v = valeurOptionnelle(a);
  if (!std::isfinite(v)) return false;
  n = arrondiEntier(v);
  return true;
}

double valeurCouranteX(const Telement* e) {
  return e->varx ? static_cast<double>(e->varx->valeurCourante) : NaN;
}

double EvalueLigne(Telement* e) {
  const int N = NpointsCourant;
  switch (e->CodeFglb) {
    case G::cCnp: {
      int n, k;
      if (!entierArgument(e->OperandGlb, n) || !entierArgument(e->OperandDebut, k)) return NaN;
      return Combinaison(n, k);
    }
    case G::cCreneau:
    case G::cTriangle: {
      const double t = valeurOptionnelle(e->OperandGlb);
      const double f = valeurOptionnelle(e->OperandDebut);
      double rapport = valeurOptionnelle(e->OperandFin);
      if (std::isnan(rapport)) rapport = 0.5;
      return e->CodeFglb == G::cCreneau ? SignalCreneau(t, f, rapport)
                                        : SignalTriangle(t, f, rapport);
    }
    case G::cBitAlea: {
      int b = 1;
      if (e->OperandFin) {
        if (!entierArgument(e->OperandFin, b)) b = 1;
        b = b < 1 ? 1 : (b > 8 ? 8 : b);
      }
      return BitAleatoire(valeurOptionnelle(e->OperandGlb), valeurOptionnelle(e->OperandDebut), b);
    }
    case G::Equation: return ResoutEquation(e);
    case G::cDerivee:
    case G::cDeriveeSeconde: {
      const Tgrandeur* X = e->varx;
      const Tgrandeur* Y = e->vary;
      const int r = ligneCourante();
      if (!colonneValide(X, N) || !colonneValide(Y, N) || r < 0 || r >= N) return NaN;
      int degre, nombre;
      ParametresLissage(e->OperandGlb, e->OperandDebut, degre, nombre);
      return e->CodeFglb == G::cDerivee
                 ? DeriveeIndice(X->valeur, Y->valeur, r, N, degre, nombre)
                 : DeriveeSecondeIndice(X->valeur, Y->valeur, r, N, degre, nombre);
    }
    case G::FonctionPage: {
      int n;
      if (!entierArgument(e->OperandGlb, n) || n < 0 || n > MaxPages) return NaN;
      const Tgrandeur* ip = grandeurs[IndexIPage];
      if (!ip || static_cast<std::size_t>(n) >= ip->valeur.size()) return NaN;
      return ip->valeur[static_cast<std::size_t>(n)];
    }
    case G::grandeurPage: {
      // x(n): the value of x on page n that the computed page set.
      int n;
      const int slot = indexDeGrandeur(e->varx);
      if (!entierArgument(e->OperandGlb, n) || !PageNumero(n) || slot >= GrandeurInconnue)
        return NaN;
      return pages[n]->ValeurCourante[static_cast<std::size_t>(slot)];
    }
    case G::IntegraleDefinie: return IntegraleColonne(e);
    case G::IntegraleMuette: return IntegraleMuette(e);
    case G::cPoisson: return ProbaPoisson(valeurCouranteX(e), valeurOptionnelle(e->OperandGlb));
    case G::cGauss:
      return DensiteGauss(valeurCouranteX(e), valeurOptionnelle(e->OperandGlb),
                          valeurOptionnelle(e->OperandDebut));
    case G::cBinomial: {
      int n, k;
      const double m = valeurCouranteX(e);
      if (!std::isfinite(m) || !entierArgument(e->OperandGlb, n) ||
          !entierArgument(e->OperandDebut, k))
        return NaN;
      return ProbaBinomiale(m, n, k);
    }
    case G::cBessel: {
      int ordre;
      const double x = valeurOptionnelle(e->OperandDebut);
      if (!entierArgument(e->OperandGlb, ordre) || !std::isfinite(x)) return NaN;
      return FonctionBesselJ(x, ordre);
    }
    case G::cPeigne:
      return FonctionPeigne(valeurOptionnelle(e->OperandDebut), valeurOptionnelle(e->OperandGlb));
    case G::cPhaseModulo:
      return ModuloIntervalle(valeurCouranteX(e), valeurOptionnelle(e->OperandGlb),
                              valeurOptionnelle(e->OperandDebut));
    case G::dGaussMean:
      return DeriveeGaussMoyenne(valeurCouranteX(e), valeurOptionnelle(e->OperandGlb),
                                 valeurOptionnelle(e->OperandDebut));
    case G::dGaussSigma:
      return DeriveeGaussSigma(valeurCouranteX(e), valeurOptionnelle(e->OperandGlb),
                               valeurOptionnelle(e->OperandDebut));
    case G::PythonVar:
    case G::PythonConst: return valeurCouranteX(e);
    case G::cIncertDiff: {
      const Tgrandeur* X = e->varx;
      const Tgrandeur* Y = e->vary;
      const int r = ligneCourante();
      if (!colonneValide(X, N) || !colonneValide(Y, N) || r < 0 || r >= N) return NaN;
      if (X->ValIncert.size() < static_cast<std::size_t>(N) ||
          Y->ValIncert.size() < static_cast<std::size_t>(N))
        return NaN;
      return IncertDeriveeIndice(X->valeur, Y->valeur, X->ValIncert, Y->ValIncert, N, r);
    }
    default: return e->valeurGlb;
  }
}

}  // namespace

// ---- Binding guard -------------------------------------------------------------------

TgardeLiaison::TgardeLiaison() : ligne_(ligneLiee) {
  auto ajoute = [this](Tgrandeur* g) {
    if (!g || nbre_ >= capacite) return;
    entrees_[nbre_++] = {g, static_cast<double>(g->valeurCourante),
                         static_cast<double>(g->IncertCourante)};
  };
  for (int i = 0; i < NbreSlots; ++i) ajoute(grandeurs[i]);
  for (const auto& genre : parametres)
    for (Tgrandeur* p : genre) ajoute(p);
}

TgardeLiaison::~TgardeLiaison() {
  AffecteLigne(ligne_ >= 0 ? ligne_ : 0);
  for (int k = 0; k < nbre_; ++k) {
    Entree& en = entrees_[k];
    if (!memeValeur(en.g->valeurCourante, en.valeur)) en.g->valeurCourante = en.valeur;
    if (!memeValeur(en.g->IncertCourante, en.incert)) en.g->IncertCourante = en.incert;
  }
}

// ---- Entry points --------------------------------------------------------------------

double EvalueFonctionGlb(Telement* e) {
  if (!e || e->TypeElement != TCodeElement::FonctionGlb) return NaN;
  try {
    if (ligneCourante() == 0 || !grandeurs[IndexNumeroLigne]) CalculColonne(e);
    return EvalueLigne(e);
  } catch (...) {
    return NaN;
  }
}

double IncertitudeFonctionGlb(Telement* e, const Telement* u) {
  if (!e || e->TypeElement != TCodeElement::FonctionGlb) return NaN;
  const G code = e->CodeFglb;
  if (code != G::Moyenne && code != G::MoyenneAll && code != G::Somme) return NaN;
  const int N = NpointsCourant;
  if (N < 2 || !u) return NaN;
  // One NaN makes the sum NaN: without uncertainties on the rows, nothing
  // to walk.
  if (IndefiniSurLaPage(u, N)) return NaN;
  try {
    TgardeLiaison garde;
    int i, j;
    bornesLignes(e, N, i, j);
    double somme = 0;
    double valeurs[TailleBlocLignes];
    for (int k = i; k <= j; k += TailleBlocLignes) {
      const int m = std::min(TailleBlocLignes, j - k + 1);
      if (EvaluableParBlocs(u)) {
        CalculLignes(u, k, m, valeurs);
      } else {
        for (int r = 0; r < m; ++r) {
          AffecteLigne(k + r);
          valeurs[r] = EvalueElement(u);
        }
      }
      somme = sommeCarresBloc(valeurs, m, somme);
    }
    return code == G::Somme ? std::sqrt(somme) : std::sqrt(somme) / (j - i + 1);
  } catch (...) {
    return NaN;
  }
}

void InstalleValeursGlobales() {
  InstalleEvalueFonctionGlb(EvalueFonctionGlb);
  evalueFonctionGlbColonne = EvalueFonctionGlb;
}

void RazValeursGlobales() {
  OublieIntegrales();
  InstalleValeursGlobales();
}

// Part of the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistreValeursglobales = EnregistreRaz(RazValeursGlobales);
}  // namespace
