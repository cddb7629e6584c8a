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

// Values of an operand over a block of rows: one number for every row
// (scalaire) or n values.
struct TvaleursBloc {
  const double* p = nullptr;
  double c = 0;
  bool scalaire = false;
  double operator[](int k) const { return scalaire ? c : p[k]; }
};

// One node of a tree over a block, its operands already evaluated: out[k],
// k in 0..n-1, := what the row walk gives for the operator element e
// (Operateur) when its operands are a[k] and b[k] (or for the function
// element e (Fonction) of operand x[k]). May raise as the row walk does (MOD
// by zero...). out is none of the operands' blocks.
void OperateurBloc(const Telement* e, const TvaleursBloc& a, const TvaleursBloc& b, int n,
                   double* out);
void FonctionBloc(const Telement* e, const TvaleursBloc& x, int n, double* out);
// True when p[k] is finite for every k in 0..n-1 (one vectorised pass).
bool TousFinis(const double* p, int n);

// The row loops built for the base instruction set, even where the
// processor offers wider ones (the values are the same; tests compare
// both); false: the widest offered.
void BouclesDeBase(bool base);
// True while wider loops than the base ones run (tests).
bool BouclesLarges();
// Back to the widest loops offered.
void RazEvaluationBlocs();
