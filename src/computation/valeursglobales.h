// Values of the global functions of the expression language (MIN, MOY,
// SOMME, STDEV, EFF, FREQ, PHASE, POS, PENTE, SOLVE, INTG with bounds,
// INTGD, the generators and laws...). The whole-column values are computed
// when the row index (slot 123) is 0 and kept in the element's valeurGlb;
// the per-row functions are computed at each evaluation (INTG with bounds is
// reused from row to row of a column when nothing it reads changes between
// rows). The functions that produce a whole column at once (FILTRE, ENV,
// LISSEC, INTG without bounds...) are computed by the page computation and
// only read here (valeurGlb).
#pragma once
#include "document/arbre.h"

// Value of the FonctionGlb element e at the bound row (never raises: NaN
// for what cannot be computed).
double EvalueFonctionGlb(Telement* e);

// Standard uncertainty of a MOYP, MOY or SOMME element e, u being the
// uncertainty tree of its operand; NaN for any other code.
double IncertitudeFonctionGlb(Telement* e, const Telement* u);

// Installs EvalueFonctionGlb as the evaluator's entry for global functions.
void InstalleValeursGlobales();

// Back to the start state (the evaluator's entry is installed again).
void RazValeursGlobales();

// Keeps the bindings of the evaluator across a routine that walks the rows
// or the pages: on destruction the row bound before is bound again, and
// every quantity whose current value (or uncertainty) had been set by hand
// since the last binding gets that value back. A whole-column statistic
// evaluated in the middle of another evaluation (SOLVE, a model curve,
// ChercheZero) thus leaves the values of that evaluation as they were.
// No allocation.
class TgardeLiaison {
public:
  TgardeLiaison();
  ~TgardeLiaison();
  TgardeLiaison(const TgardeLiaison&) = delete;
  TgardeLiaison& operator=(const TgardeLiaison&) = delete;

private:
  struct Entree {
    Tgrandeur* g;
    double valeur;
    double incert;
  };
  static constexpr int capacite = NbreSlots + NbreGenresParam * (MaxParametres + 1);
  Entree entrees_[capacite];
  int nbre_ = 0;
  int ligne_;
};
