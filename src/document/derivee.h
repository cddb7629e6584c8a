// Symbolic derivative and analysis of compiled trees. The Tfonction methods
// (DeriveeF, genreFonction, SetDependF, ChercheDebutDepend,
// ChangementVariable) are declared in arbre.h; the free routines are here.
#pragma once
#include "document/arbre.h"

// Derivative of tree n with respect to quantity x (a new tree).
Pelement DeriveeElement(const Telement* n, const Tgrandeur* x);
// True when e is j, or an operator or function over a tree containing j.
bool ContientRacineMoinsUn(const Telement* e);
// t := EquaDiff1(e * parameter i of ParamDiff1 + t).
void AjouteTermeDiff1(const Telement* e, Pelement& t, TCodeParam i);
// t := EquaDiff2(e * ParamDiff1 i + f * ParamDiff2 i + t).
void AjouteTermeDiff2(const Telement* e, const Telement* f, Pelement& t, TCodeParam i);
// t := -(t / e); the previous tree of t is left to the caller.
void OpposeQuotient(const Telement* e, Pelement& t);
