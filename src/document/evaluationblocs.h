// Evaluation of a tree over many rows of the current page at once.
//
// A tree whose value at a row depends on that row alone (numbers, the
// current value of quantities, operators, functions, conditions, and the
// whole-column statistics that give one value per column) is evaluated by
// blocks of rows: each leaf reads a slice of its column, each operator and
// function runs as one loop over the block. The values are those of the row
// by row evaluation (AffecteLigne then CalculElement), bit for bit. Any
// other tree (indexed rows, Euler models, random draws...) is evaluated row
// by row.
#pragma once
#include "document/arbre.h"

// Rows per block.
inline constexpr int TailleBlocLignes = 512;

// True when e can be evaluated by blocks (false for a nil tree).
bool EvaluableParBlocs(const Telement* e);

// True when e is NaN at every row 0..n-1 of the current page, as its inputs
// stand (known without evaluating it, for a tree that EvaluableParBlocs
// accepts): an operator or a function of such an operand, a condition whose
// branches all are, a NaN number, the uncertainty of a variable whose
// column holds no value (none, or NaN in every row) or of a constant whose
// uncertainty is NaN. False when that cannot be known.
bool IndefiniSurLaPage(const Telement* e, int n);

// sortie[k] := the value of e at row debut + k of the current page, for k in
// 0..n-1, as AffecteLigne(debut + k) followed by CalculElement(e) gives it;
// the last row stays bound. A nil e raises EMathError like CalculElement.
void CalculLignes(const Telement* e, int debut, int n, double* sortie);

// The row loops built for the base instruction set, even where the
// processor offers wider ones (the values are the same; tests compare
// both); false: the widest offered.
void BouclesDeBase(bool base);
// Back to the widest loops offered.
void RazEvaluationBlocs();
