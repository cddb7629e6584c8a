// Uncertainty propagation trees: from the value tree of a computed quantity
// y = f(x1, x2, ...) a new tree is built symbolically for the first-order
// propagation u(y) = sqrt(sum (df/dxk * u(xk))^2). The tree is evaluated row
// by row like any other (Incert elements read each quantity's current
// uncertainty). The source tree is never changed; the caller owns the result.
//
// Parts of an expression whose uncertainty cannot be propagated (IF,
// PIECEWISE, whole-column functions other than MOYP, MOY, SOMME and DIFF,
// comparisons, MOD, NAND and the logical operators, functions without a known
// derivative) give an undefined uncertainty (NaN) as soon as they read a
// quantity, never a false 0.
#pragma once
#include <vector>

#include "document/arbre.h"

// One term of the propagation: the partial derivative of the expression with
// respect to one input, and the uncertainty of that input (an Incert element
// u(x), an IncertIndicee element for x[row], or another tree: the argument of
// NOISE, or the number 1 of an undefined term whose derivative is NaN).
struct TderiveeIncert {
  Pelement deriveX = nullptr;
  Pelement incertX = nullptr;
};
using PderiveeIncert = TderiveeIncert*;
// Ordered list of terms; the trees of its terms belong to the list until
// they are moved into a result tree or freed by LibereTermes.
using TlisteDeriveeIncert = std::vector<TderiveeIncert>;

// The terms of tree e (empty for nil). Their trees share the sub-trees of e.
TlisteDeriveeIncert TermesIncertitude(const Telement* e);
// Frees the trees of every term and empties the list.
void LibereTermes(TlisteDeriveeIncert& liste);

// Most elements an uncertainty tree may hold.
inline constexpr long NbreMaxElementsIncertitude = 250000;

// Uncertainty tree of the compiled expression f: frees arbre; when f.calcul
// is nil or f.depend is empty, arbre stays nil; otherwise
// arbre := SQRT(0 + SQR(incertX1*deriveX1) + SQR(incertX2*deriveX2) + ...),
// built with the simplifying constructors. The tree shares its sub-trees
// (PartageSousArbre): its size grows linearly with the expression's. A tree
// beyond NbreMaxElementsIncertitude elements is refused: False, arbre nil
// (the uncertainty is then undefined) and "Expression trop compliquée" in
// messageErreurCompile.
bool ArbreIncertitude(const Tfonction& f, Pelement& arbre);

// True when tree e reads the value of a quantity (a quantity, an indexed
// quantity, an Euler value, or a whole-column function over a quantity).
bool LitGrandeur(const Telement* e);
