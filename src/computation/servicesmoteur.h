// Small services of the expression engine for the windows and the page
// computation: crossing point of two curves, typical magnitude of a
// quantity, recomputation of one row, window of the sliding polynomials,
// initial-value quantity of a quantity.
#pragma once
#include "document/arbre.h"
#include "document/tables.h"

// x := an abscissa in [x1, x2] where the trees f and g take the same value,
// quantity grandeurs[index] playing the abscissa (15 halvings); y := value
// of f there. The page's constants and parameters are bound first. x and y
// are NaN when f - g does not change sign between x1 and x2 (an end where
// f = g is a crossing), or when an evaluation fails. True when found.
bool ChercheZero(TCodePage page, TcodeGrandeur index, const Telement* f, const Telement* g,
                 double x1, double x2, double& y, double& x);

// Typical magnitude of g (Tgrandeur.OrdreDeGrandeur): mean absolute value
// of the first quantity of the document, in order, with the same unit as g
// (variable: over the rows of the current page; constant: over the pages;
// document constant: its value); 1 when none gives a number.
double OrdreDeGrandeur(const Tgrandeur& g);

// Recomputes the computed variables and the uncertainties of row
// numeroLigne of page p (Tpage.calculLigne). p is bound first; the current
// page is bound again afterwards when p is another page. Never raises.
void calculLigne(Tpage& p, int numeroLigne);

// Degree (1..3) and window size (odd, at most 15, at least 3/5/7 points for
// degree 1/2/3) of the sliding polynomials from the optional argument trees
// of DIFF, DIFF2 and the smoothing functions (nil: the defaults DegreDerivee
// and NbreDerivee).
void ParametresLissage(const Telement* eDegre, const Telement* eNombre, int& degre, int& nombre);

// Index of the quantity named nom + "[0]", else nom + "0"; 127 when neither
// exists (Tgrandeur.IndexVarInit).
TcodeGrandeur IndexVarInit(const Tgrandeur& g);
