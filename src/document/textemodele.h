// Texts of fitted models and of parameter values, display title of a
// quantity, and the uncertainty services of a quantity.
//
// The services act on a quantity (Tgrandeur) or a model; they are free
// routines taking the object. The model writers take any model type with the
// fields `calcul` (its tree), `indexY` and `indexX` (Tmodele).
#pragma once
#include <string>

#include "document/arbre.h"
#include "document/tables.h"

// ---- Values and titles -----------------------------------------------------------

// Text of g.valeurCourante with as many significant digits as g.IncertCourante
// justifies (7 without a usable uncertainty). isLatex: '.' separator and
// "*10^(e)"; otherwise the user's separator and "·10" with a superscript
// exponent. The exponent is a multiple of 3.
std::string ValeurNum(const Tgrandeur& g, bool isLatex);
// Display title: the definition text when AffSignif is set and the text is
// not empty, else the name; "$...$" in LaTeX mode.
std::string TitreAff(const Tgrandeur& g);

// ---- Model texts ----------------------------------------------------------------

// Element e is a model parameter fitted through its inverse: its tree
// multiplies by it where the model divides by it.
bool EstParametreInverse(const Telement* e);

// Brackets of a typeset formula (LaTeX, MathML), where a quotient is a
// fraction and an exponent is raised: the operand of op (droite: its right
// one) is bracketed when it binds more weakly (a-(b+c), 2*(x+1)), as
// strongly on the right of a difference (a-(b-c)), when it is a sign or a
// negative number after +, - or * (a+(-b)), and for a power's base when it
// is anything but a name, a positive number or a function's call
// ((a+b)^2, (-x)^2, (a^b)^c).
bool OperandeEntoure(char16_t op, const Telement* operande, bool droite);
// The argument of a sign: -(a+b), -(-x), never -a*b.
bool OpposeEntoure(const Telement* argument);

// A number for pgfplots' expressions, every digit the program keeps (the
// curve drawn is the model computed, not its rounded text); empty when not
// finite.
std::string NombrePgf(double v);
// Text of tree n with model parameters written as values (·, superscripts).
std::string TexteNumeriqueArbre(const Telement* n);
// pgfplots text of tree n: parameters as values, the quantity of slot indexX
// as "x" followed by exposantX; empty when some part cannot be written.
std::string TexteLatexArbre(const Telement* n, TcodeGrandeur indexX,
                            const std::string& exposantX);

// Name of the Y quantity of slot indexY (empty when there is none), "=", and
// the text of the tree.
std::string ExpressionNumeriqueModele(const Telement* calcul, TcodeGrandeur indexY);

template <class TM>
std::string expressionNumerique(const TM& modele) {
  return ExpressionNumeriqueModele(modele.calcul, modele.indexY);
}
template <class TM>
std::string expressionLatex(const TM& modele, const std::string& exposantX) {
  return TexteLatexArbre(modele.calcul, modele.indexX, exposantX);
}

// ---- Uncertainties of a quantity -----------------------------------------------

// sqrt(A^2 + B^2) of the type A and type B uncertainty expressions (a missing
// one counts 0); Avaleur untouched when both are empty. A failing term gives
// NaN, its message in messageErreurCalcul.
void CalculIncertitudeExp(Tgrandeur& g, double& Avaleur);
// Value of the uncertainty tree (IncertCalcA.calcul) of a computed quantity;
// NaN without a tree; divided by coeffSI when UniteSI is on and the unit is
// imposed. A failure gives NaN, its message in messageErreurCalcul.
void CalculIncertitudeFonct(Tgrandeur& g, double& Avaleur);
// True when the quantity has usable uncertainties.
bool IncertDefinie(const Tgrandeur& g);
// True when either uncertainty expression is not empty.
bool IncertCalculee(const Tgrandeur& g);
// A number of the sheet (a document-wide constant that reads no quantity,
// L=0.500): its uncertainty is the one given for it, typed or by expression.
bool NombreDeLaFeuille(const Tgrandeur& g);
// The uncertainty of g is a typed value, kept as typed: an experimental
// quantity or a number of the sheet, without uncertainty expression.
bool IncertitudeTapee(const Tgrandeur& g);
