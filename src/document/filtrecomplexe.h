// Complex evaluation of filter expressions: a transfer function written with
// j and the frequency f (for instance 1/(1+j*f/100)) is evaluated as a
// complex number for the current values of the quantities. Quantities give
// (valeurCourante, valeurCouranteIm); j is (0, 1).
//
// Forms that have no complex value (indexed quantities, Euler values, the
// angle operators #, @ and &, a missing operand) give the complex NaN.
// Exceptions (a power with a non-integer exponent, EComplexe; an integer MOD
// by zero, EDivisionEntiere) leave the routine: the caller catches them.
#pragma once
#include "document/arbre.h"
#include "numeric/complexe.h"

// z := the complex value of tree e.
void ValeurComplexe(const Telement* e, Tcomplexe& z);
// The complex value of a FonctionGlb element (real values, imaginary part 0;
// (1, 0) for the functions that have no value row by row).
Tcomplexe ValeurComplexeGlb(const Telement* e);
