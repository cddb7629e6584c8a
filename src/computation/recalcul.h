// Page computation: every computed quantity of a page recomputed from its
// definition, in index order, each by the routine of its family (row by
// row, derivative, smoothing, signal families); differential equations and
// recurrences integrated as systems; uncertainties last.
//
// These are the page's computations; they take the page as first argument
// (Tpage.RecalculP is RecalculP(page)). Nothing here raises: a failing row
// or quantity gets NaN and the message of the last failure stays in
// messageErreurCalcul.
//
// While a page is computed the document is guarded (calculsEnCours, see
// tables.h): commands that would change or free it are refused, and a page
// computation requested from inside another one (the event loop runs during
// long integrations) is refused too, the page being left marked ModifiedP.
#pragma once
#include "document/page.h"

// Recomputes the whole page p.
void RecalculP(Tpage& p);
// Computes quantity index on page p; lisse computes it into its smoothed
// vector from smoothed inputs.
void calcColonneP(Tpage& p, int index, bool lisse);
// Recomputes the quantities that depend on whole columns (after rows were
// deleted).
void calculGlb(Tpage& p);
// After row ligne of quantity index was typed on page p: the row's computed
// quantities again, then, when a quantity reading whole columns (derivative,
// smoothing, loop, indexed row, page statistic...) depends on the edited
// one, directly or through others, the whole page, so that nothing shown or
// saved keeps a value of the column as it was.
void CalculApresSaisie(Tpage& p, int index, int ligne);
// Fills the smoothed vectors of page p from the fitted models of the
// variables graph (modeles[1..NbreModele]) and computes, from smoothed
// inputs, the quantities that depend on them (before a fit or a Fourier
// analysis of model values).
void RemplitVarLisse(Tpage& p);
// Computes the uncertainties of quantity i on page p.
void CalculIncertG(Tpage& p, int i);
// Uncertainties of the quantities index.. recomputed on every page, the
// current page bound again; update code 12 when notifier.
void RecalculIncertitudes(int index, bool notifier = true);

// Installs these computations as the document's page computations
// (calculsPage of repertoire.h, used by RecalculGeneral and IndexDerivee).
// Called once at engine start; tests call it after DemarreMoteur.
void InstalleCalculsPage();

// Holds the document guard for its lifetime.
class TgardeCalcul {
public:
  TgardeCalcul() { ++calculsEnCours; }
  ~TgardeCalcul() { --calculsEnCours; }
  TgardeCalcul(const TgardeCalcul&) = delete;
  TgardeCalcul& operator=(const TgardeCalcul&) = delete;
};

// Back to the start state (guard released).
void RazRecalcul();
