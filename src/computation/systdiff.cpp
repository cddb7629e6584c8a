#include "computation/systdiff.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <string>

#include "document/evaluateur.h"
#include "computation/feuille.h"
#include "document/grandeur.h"
#include "computation/servicesmoteur.h"
#include "numeric/entier.h"
#include "numeric/hooks.h"
#include "numeric/lois.h"
#include "numeric/options.h"
#include "numeric/uniteker.h"
#include "numeric/modules.h"
#include "numeric/reels.h"

double delaiTraiteEvenements = 2.0;

void RazSystemes() { delaiTraiteEvenements = 2.0; }

namespace {


enum GenreMembre { mFonction = 0, mDiff1 = 1, mDiff2 = 2, mRecurrence = 3 };

struct Membre {
  int index = 0;
  GenreMembre genre = mFonction;
  Tgrandeur* g = nullptr;
  const Telement* arbre = nullptr;  // right-hand side (equations) or definition
  Tgrandeur* yp = nullptr;          // y' (equations)
  Tgrandeur* yp2 = nullptr;         // y'' (second order)
  int premiereLigne = 0;
  bool recurrence = false;  // reads earlier rows of the loop's own quantities
  double* col = nullptr;
  double* colYp = nullptr;
  double* colYp2 = nullptr;
};

// Every candidate and closure member is collected (even beyond the limit),
// so that a system that cannot be run still knows its columns.
struct Systeme {
  int nbre = 0;
  std::array<Membre, NbreSlots> m;
  TsetGrandeur membres, depend;
  bool equationTrouvee = false;
  bool valide = true;
  bool tropDeMembres = false;

  int premier() const { return nbre > 0 ? m[0].index : GrandeurInconnue; }
  int dernier() const { return nbre > 0 ? m[nbre - 1].index : GrandeurInconnue; }

  // Inserts in index order.
  void insere(const Membre& x) {
    int pos = nbre;
    while (pos > 0 && m[pos - 1].index > x.index) {
      m[pos] = m[pos - 1];
      --pos;
    }
    m[pos] = x;
    ++nbre;
    membres.set(static_cast<std::size_t>(x.index));
    depend |= x.g->fonct.depend;
  }
};

int indexGrandeur(const Tgrandeur* g) {
  if (!g) return -1;
  for (int i = 0; i < NbreGrandeurs; ++i)
    if (grandeurs[i] == g) return i;
  return -1;
}

// Writable column of g on the bound page, nullptr when shorter than N.
double* colonneEcrite(Tgrandeur* g, int N) {
  if (!g || !g->valeur.estLie() || g->valeur.size() < static_cast<std::size_t>(std::max(N, 1)))
    return nullptr;
  return g->valeur.data();
}

bool estDerivee(TgenreCalcul c) {
  return c == g_derivee || c == g_deriveeSeconde || c == g_diff1 || c == g_diff2 || c == g_euler;
}

// Kind 0 candidate: a column already flagged as a system member.
// (Only ordinary functions join a system: a flag left on a quantity whose
// kind has changed since is ignored.)
bool candidatFonction(const Tgrandeur* g) {
  return g->genreG == Variable && g->fonct.isSysteme && !estDerivee(g->fonct.genreC) &&
         g->fonct.genreC == g_fonction;
}

bool lignesAnterieures(const Telement* e, const TsetGrandeur& s) {
  if (!e) return false;
  auto dans = [&](const Tgrandeur* g) {
    const int k = indexGrandeur(g);
    return k >= 0 && s.test(static_cast<std::size_t>(k));
  };
  switch (e->TypeElement) {
    case TCodeElement::Operateur:
      return lignesAnterieures(e->OperG, s) || lignesAnterieures(e->OperD, s);
    case TCodeElement::Fonction: return lignesAnterieures(e->Operand, s);
    case TCodeElement::IfThenElse:
      return lignesAnterieures(e->test, s) || lignesAnterieures(e->positif, s) ||
             lignesAnterieures(e->negatif, s);
    case TCodeElement::PieceWise:
      return lignesAnterieures(e->PWtest, s) || lignesAnterieures(e->PWthen, s) ||
             lignesAnterieures(e->PWtestElse, s);
    case TCodeElement::GrandeurIndicee:
      return dans(e->Pvariab) || lignesAnterieures(e->IndexLigne, s) ||
             lignesAnterieures(e->indexPage, s);
    case TCodeElement::grandeurEuler: return dans(e->PvariabE) || lignesAnterieures(e->IndexLigneE, s);
    case TCodeElement::FonctionGlb:
      return lignesAnterieures(e->OperandGlb, s) || lignesAnterieures(e->OperandDebut, s) ||
             lignesAnterieures(e->OperandFin, s);
    default: return false;
  }
}

// Value on page p of the quantity holding an initial value, read by its kind:
// a per-page constant from the page, a variable from its first row, any
// other (document-wide constant, parameter) from its current value.
double valeurInitiale(const Tpage& p, int index) {
  const Tgrandeur* q = (index >= 0 && index < NbreSlots) ? grandeurs[index] : nullptr;
  if (!q) return NaN;
  switch (q->genreG) {
    case Constante: return index < NbreGrandeurs ? p.ValeurConst[index] : q->valeurCourante;
    case Variable: return q->valeur.size() > 0 ? q->valeur[0] : NaN;
    default: return q->valeurCourante;
  }
}

// Initial value of equation g defined on page p: the quantity its
// definition starts from, else the one named name[0] or name0.
bool initialeDefinie(const Tpage& p, const Tgrandeur& g) {
  const Telement* r = g.fonct.calcul;
  const Tgrandeur* x = r && r->TypeElement == TCodeElement::FonctionGlb ? r->varx : nullptr;
  int k = x ? indexGrandeur(x) : -1;
  if (x && k < 0) {
    // A parameter or a special quantity: its current value.
    return !std::isnan(static_cast<double>(x->valeurCourante));
  }
  if (!x) k = IndexVarInit(g);
  if (k < 0 || k >= GrandeurInconnue) return false;
  return !std::isnan(valeurInitiale(p, k));
}

// Steps 1 to 6 of the building; false when the system must not run.
void construit(Tpage& p, bool differentiel, Systeme& s) {
  for (int q = 0; q < NbreGrandeurs; ++q) {
    Tgrandeur* g = grandeurs[q];
    if (!g) continue;
    const TgenreCalcul c = g->fonct.genreC;
    const bool equation =
        g->genreG == Variable && (differentiel ? (c == g_diff1 || c == g_diff2) : c == g_euler);
    if (!equation && !candidatFonction(g)) continue;
    Membre m;
    m.index = q;
    m.g = g;
    m.arbre = g->fonct.calcul;
    if (equation) {
      s.equationTrouvee = true;
      if (differentiel) {
        m.genre = c == g_diff1 ? mDiff1 : mDiff2;
        m.arbre = g->fonct.calcul && g->fonct.calcul->TypeElement == TCodeElement::FonctionGlb
                      ? g->fonct.calcul->OperandGlb
                      : nullptr;
        m.yp = g->fonct.addrYp;
        if (m.genre == mDiff2) m.yp2 = g->fonct.addrYp2;
      } else {
        m.genre = mRecurrence;
      }
    }
    if (!m.arbre) s.valide = false;
    s.insere(m);
  }
  if (!s.equationTrouvee) return;
  // Closure: the functions the system reads that depend on it or lie
  // between its members.
  for (bool ajout = true; ajout;) {
    ajout = false;
    for (int q = 0; q < NbreGrandeurs; ++q) {
      Tgrandeur* g = grandeurs[q];
      if (!g || g->genreG != Variable || g->fonct.genreC != g_fonction) continue;
      if (s.membres.test(static_cast<std::size_t>(q)) || !s.depend.test(static_cast<std::size_t>(q)))
        continue;
      const bool lie = (g->fonct.depend & s.membres).any() || (q > s.premier() && q < s.dernier());
      if (!lie) continue;
      Membre m;
      m.index = q;
      m.g = g;
      m.arbre = g->fonct.calcul;
      if (!m.arbre) s.valide = false;
      s.insere(m);
      g->fonct.isSysteme = true;
      ajout = true;
    }
  }
  if (s.nbre > MaxMembres) {
    s.tropDeMembres = true;
    s.valide = false;
  }
}

// Columns of a system that cannot run: NaN on every row, so that nothing
// computed from them looks valid.
void invalide(Systeme& s, int N) {
  auto vide = [N](Tgrandeur* g) {
    if (double* c = colonneEcrite(g, N)) std::fill(c, c + N, NaN);
  };
  for (int k = 0; k < s.nbre; ++k) {
    vide(s.m[k].g);
    vide(s.m[k].yp);
    vide(s.m[k].yp2);
  }
}

// Columns and flags (step 7); false when a column is missing.
bool lieColonnes(Systeme& s, int N) {
  for (int k = 0; k < s.nbre; ++k) {
    Membre& m = s.m[k];
    m.col = colonneEcrite(m.g, N);
    if (!m.col) return false;
    if (m.genre == mDiff1 || m.genre == mDiff2) {
      m.colYp = colonneEcrite(m.yp, N);
      if (!m.colYp) return false;
      m.yp->fonct.isSysteme = true;
    }
    if (m.genre == mDiff2) {
      m.colYp2 = colonneEcrite(m.yp2, N);
      if (!m.colYp2) return false;
      m.yp2->fonct.isSysteme = true;
    }
  }
  return true;
}

void calculeDependances(Tpage& p, const Systeme& s, const TregleColonne& regle) {
  for (int q = 0; q < NbreGrandeurs; ++q)
    if (s.depend.test(static_cast<std::size_t>(q)) && !s.membres.test(static_cast<std::size_t>(q)))
      regle(p, q);
}

// ---- Recurrences ---------------------------------------------------------------

void executeBoucle(Systeme& s, int N) {
  AffecteLigne(0);
  for (int k = 0; k < s.nbre; ++k) {
    Membre& m = s.m[k];
    if (m.genre != mFonction) continue;
    const double v = CalculElement(m.arbre);
    m.g->valeurCourante = v;
    m.col[0] = v;
  }
  int debut = 0, fin = N - 1;
  const Tgrandeur* i = grandeurs[IndexNumeroLigne];
  for (const Telement* b : listeBoucles) {
    if (!b || b->TypeElement != TCodeElement::BoucleFor || b->PvariabI != i) continue;
    if (b->Istart) debut = std::max(arrondiEntier(CalculElement(b->Istart), 0), 0);
    if (b->Iend) fin = std::min(arrondiEntier(CalculElement(b->Iend), -1), N - 1);
    break;
  }
  for (int r = debut; r <= fin; ++r) {
    AffecteLigne(r);
    try {
      for (int k = 0; k < s.nbre; ++k) {
        Membre& m = s.m[k];
        if (m.premiereLigne > r) continue;
        double v = CalculElement(m.arbre);
        // A recurrence starts from 0 where its earlier rows do not exist;
        // anything else keeps NaN, as an index out of the page gives.
        if (std::isnan(v) && m.recurrence) v = 0;
        m.g->valeurCourante = v;
        m.col[r] = v;
      }
    } catch (const std::exception& e) {
      messageErreurCalcul = e.what();
    }
  }
}

// ---- Runge-Kutta -------------------------------------------------------------------

class Integrateur {
public:
  Integrateur(Systeme& s, int N) : s_(s), N_(N) {}

  void integre() {
    Tgrandeur* g0 = grandeurs[0];
    if (!g0 || N_ == 0) return;
    t_ = colonneEcrite(g0, N_);
    if (!t_) return;
    temps_ = g0;
    coef_ = UniteSI ? g0->coeffSI : 1.0;
    const auto debut = std::chrono::steady_clock::now();
    int i = 0;
    try {
      AffecteLigne(0);
      for (int k = 0; k < s_.nbre; ++k) {
        const Membre& m = s_.m[k];
        y_[k] = m.col[0];
        if (m.colYp) yp_[k] = m.colYp[0];
        if (m.colYp2) yp2_[k] = m.colYp2[0];
      }
      etat(t_[0] * coef_);
      evalueLigne(0);
      for (i = 1; i < N_; ++i) {
        if (i % 1024 == 0) {
          const std::chrono::duration<double> ecoule = std::chrono::steady_clock::now() - debut;
          if (ecoule.count() > delaiTraiteEvenements) TraiteEvenements();
        }
        pas(i);
      }
    } catch (const std::exception& e) {
      messageErreurCalcul = e.what();
      for (int k = 0; k < s_.nbre; ++k) {
        const Membre& m = s_.m[k];
        std::fill(m.col + i, m.col + N_, NaN);
        if (m.colYp) std::fill(m.colYp + i, m.colYp + N_, NaN);
        if (m.colYp2) std::fill(m.colYp2 + i, m.colYp2 + N_, NaN);
      }
    }
  }

private:
  Systeme& s_;
  const int N_;
  double* t_ = nullptr;
  Tgrandeur* temps_ = nullptr;
  double coef_ = 1;
  // Work arrays by member number: values at the previous row, stage state,
  // stage derivatives and stage values of y'.
  std::array<double, NbreSlots> y0_{}, yp0_{}, y_{}, yp_{}, yp2_{};
  std::array<std::array<double, NbreSlots>, 4> k_{}, ypk_{};

  // Current values: abscissa, then every member's stage state (a value
  // set after the row binding takes precedence over the column).
  void etat(double t) {
    temps_->valeurCourante = t;
    for (int k = 0; k < s_.nbre; ++k) {
      const Membre& m = s_.m[k];
      if (m.yp) m.yp->valeurCourante = yp_[k];
      if (m.yp2) m.yp2->valeurCourante = yp2_[k];
      m.g->valeurCourante = y_[k];
    }
  }

  // The functions of the system first (in index order, each seen at once by
  // the next ones), then the right-hand sides.
  template <class F>
  void evalue(F&& recoit) {
    for (int k = 0; k < s_.nbre; ++k) {
      const Membre& m = s_.m[k];
      if (m.genre != mFonction) continue;
      const double v = evalueArbre(m.arbre);
      m.g->valeurCourante = v;
      recoit(k, v);
    }
    for (int k = 0; k < s_.nbre; ++k)
      if (s_.m[k].genre != mFonction) recoit(k, evalueArbre(s_.m[k].arbre));
  }

  static double evalueArbre(const Telement* e) { return CalculElement(e); }

  // Row r from the state at its abscissa: the functions' values and the
  // derivatives that the equations give there.
  void evalueLigne(int r) {
    evalue([&](int k, double v) {
      const Membre& m = s_.m[k];
      switch (m.genre) {
        case mFonction: m.col[r] = v; break;
        case mDiff1:
          m.colYp[r] = v;
          m.yp->valeurCourante = v;
          break;
        case mDiff2:
          m.colYp2[r] = v;
          m.yp2->valeurCourante = v;
          break;
        default: break;
      }
    });
  }

  void pas(int i) {
    const double t0 = t_[i - 1] * coef_;
    const double h = t_[i] * coef_ - t0;
    AffecteLigne(i);
    for (int k = 0; k < s_.nbre; ++k) {
      const Membre& m = s_.m[k];
      y0_[k] = m.col[i - 1];
      y_[k] = y0_[k];
      if (m.colYp) {
        yp0_[k] = m.colYp[i - 1];
        yp_[k] = yp0_[k];
      }
      if (m.colYp2) yp2_[k] = m.colYp2[i - 1];
    }
    static constexpr double fractionTemps[4] = {0, 0.5, 0.5, 1};
    static constexpr double fractionPas[4] = {0.5, 0.5, 1, 0};
    for (int e = 0; e < 4; ++e) {
      const double facteur = fractionPas[e] * h;
      etat(t0 + fractionTemps[e] * h);
      evalue([&](int k, double v) {
        const Membre& m = s_.m[k];
        k_[e][k] = v;
        switch (m.genre) {
          case mFonction: y_[k] = v; break;
          case mDiff1: y_[k] = y0_[k] + facteur * v; break;
          case mDiff2:
            ypk_[e][k] = yp_[k];
            y_[k] = y0_[k] + facteur * yp_[k];
            yp_[k] = yp0_[k] + facteur * v;
            break;
          default: break;
        }
      });
    }
    for (int k = 0; k < s_.nbre; ++k) {
      const Membre& m = s_.m[k];
      const double K = (k_[0][k] + 2 * k_[1][k] + 2 * k_[2][k] + k_[3][k]) / 6;
      switch (m.genre) {
        case mDiff1: y_[k] = y0_[k] + h * K; break;
        case mDiff2: {
          const double Kp = (ypk_[0][k] + 2 * ypk_[1][k] + 2 * ypk_[2][k] + ypk_[3][k]) / 6;
          yp_[k] = yp0_[k] + h * K;
          y_[k] = y0_[k] + h * Kp;
          m.colYp[i] = yp_[k];
          break;
        }
        case mFonction: y_[k] = m.col[i - 1]; break;
        default: break;
      }
      if (m.genre != mFonction) m.col[i] = y_[k];
    }
    // The functions and derivatives of row i are those of the new state at
    // t[i] (the mean slope of the step belongs to no row).
    etat(t_[i] * coef_);
    evalueLigne(i);
  }
};

// Builds and runs one system; see CalculSystemesP.
void calculeSysteme(Tpage& p, int& k0, const TregleColonne& regle, bool differentiel,
                    TsetGrandeur& tousMembres) {
  const int N = p.nmes();
  auto s = std::make_unique<Systeme>();  // a few kilobytes: not on the stack
  construit(p, differentiel, *s);
  if (!s->equationTrouvee) return;
  tousMembres |= s->membres;
  k0 = std::min(k0, s->premier());
  if (s->tropDeMembres)
    AfficheErreur(std::string(messageMaxiEquations) + std::to_string(MaxMembres));
  if (!s->valide || !lieColonnes(*s, N)) {
    invalide(*s, N);
    return;
  }
  // What the system reads is computed first; the initial values may be
  // among it.
  calculeDependances(p, *s, regle);
  if (differentiel) {
    for (int k = 0; k < s->nbre; ++k) {
      const Membre& m = s->m[k];
      if (m.genre != mFonction && !initialeDefinie(p, *m.g)) {
        invalide(*s, N);  // undefined on this page: nothing computed, no message
        return;
      }
    }
    for (int k = 0; k < s->nbre; ++k) {
      Membre& m = s->m[k];
      if (m.genre == mFonction || N == 0) continue;
      const Telement* r = m.g->fonct.calcul;
      const Tgrandeur* x = r->varx;
      const Tgrandeur* xp = r->vary;
      m.col[0] = x ? static_cast<double>(x->valeurCourante) : NaN;
      if (m.genre == mDiff2) m.colYp[0] = xp ? static_cast<double>(xp->valeurCourante) : NaN;
    }
  } else {
    TsetGrandeur recurrences;
    for (int k = 0; k < s->nbre; ++k)
      if (s->m[k].genre == mRecurrence) recurrences.set(static_cast<std::size_t>(s->m[k].index));
    for (int k = 0; k < s->nbre; ++k) {
      Membre& m = s->m[k];
      m.recurrence = lignesAnterieures(m.arbre, recurrences);
      if (m.genre != mRecurrence) continue;
      m.g->fonct.isSysteme = true;
      if (N == 0) continue;
      if (m.g->varInit) {
        m.col[0] = m.g->varInit->valeurCourante;
        m.premiereLigne = 1;
      } else {
        m.col[0] = 0;
        m.premiereLigne = 0;
      }
    }
  }
  if (N == 0) return;
  if (differentiel) {
    std::make_unique<Integrateur>(*s, N)->integre();
  } else {
    executeBoucle(*s, N);
  }
}

}  // namespace

bool LitLignesAnterieures(const Telement* e, const TsetGrandeur& membres) {
  return lignesAnterieures(e, membres);
}

void CalculBoucleP(Tpage& p, int& k0, const TregleColonne& regle) {
  TsetGrandeur m;
  calculeSysteme(p, k0, regle, false, m);
}

void CalculEquaDiffP(Tpage& p, int& k0, const TregleColonne& regle) {
  TsetGrandeur m;
  calculeSysteme(p, k0, regle, true, m);
}

void CalculSystemesP(Tpage& p, int& k0, const TregleColonne& regle) {
  TsetGrandeur membres;
  calculeSysteme(p, k0, regle, false, membres);
  calculeSysteme(p, k0, regle, true, membres);
  // A function flagged by an earlier system that belongs to none now would
  // never be computed again: it becomes an ordinary column.
  for (int q = 0; q < NbreGrandeurs; ++q) {
    Tgrandeur* g = grandeurs[q];
    if (!g || membres.test(static_cast<std::size_t>(q)) || !candidatFonction(g)) continue;
    if (g->fonct.genreC != g_fonction) continue;
    g->fonct.isSysteme = false;
    if (q < k0) regle(p, q);
  }
}

void RemplitAbscisseSimulationP(Tpage& p) {
  if (NbreGrandeurs == 0) return;
  const double pasSimulation = p.DeltaSimulation();
  const int N = p.nmes();
  TVecteur& x = p.ValeurVar[0];
  if (x.size() < static_cast<std::size_t>(N) + 1) return;
  x[0] = p.miniSimulation;
  for (int r = 1; r <= N; ++r)
    x[r] = remplissageExponentiel ? x[r - 1] * pasSimulation : p.miniSimulation + r * pasSimulation;
  AffecteNbreFFT(p);
  p.PeriodeFFT = p.maxiSimulation - p.miniSimulation;
  p.ModifiedP = true;
  if (Tgrandeur* d = grandeurs[IndexDeltaT]) d->valeurCourante = pasSimulation;
  tolerancePeigne = pasSimulation / 2;
}

// Part of the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistreSystdiff = EnregistreRaz(RazSystemes);
}  // namespace
