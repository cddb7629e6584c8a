// Complex sub-expressions (ABS, RE, IM, ARG of expressions in j) rewritten
// as real trees, built with the simplifying constructors. The source tree is
// never changed; the caller owns the result. Errors raise ECompile.
#pragma once
#include "document/arbre.h"

// The real tree of a whole expression. A part whose rewriting would make
// more than NbreMaxElementsComplexe elements (a product of n complex factors
// makes about 2^n) is refused with "Expression trop compliquée" before
// anything is built.
Pelement ArbreReel(const Telement* e);
inline constexpr double NbreMaxElementsComplexe = 200000;
// Raises ECompile("Expression trop compliquée") when the part (reelle,
// imaginaire, argument, else the modulus) of the complex tree z would be
// larger than NbreMaxElementsComplexe.
void VerifieTailleComplexe(const Telement* z, TCodeFonction partie);
// Whether e contains j (through operators, functions, the OperandGlb of a
// global function, IF and PIECEWISE).
bool ContientJ(const Telement* e);

// Symbolic parts of a complex tree z (angles in the user's angle unit).
Pelement PartieReelleArbre(const Telement* z);
Pelement PartieImaginaireArbre(const Telement* z);
Pelement ModuleComplexe(const Telement* z);
Pelement ArgumentComplexe(const Telement* z);

// (a op2 b) op1 (c op2 d), with the simplifying constructors (takes the four).
Pelement CombineProduits(char16_t op1, char16_t op2, Pelement a, Pelement b, Pelement c,
                         Pelement d);
// SQR(p) + SQR(q) (takes both).
Pelement SommeCarres(Pelement p, Pelement q);
