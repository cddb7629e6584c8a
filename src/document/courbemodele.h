// Model curves: the points a graph window draws for a model, sampled over
// the axis range and refined where the curve bends. The routines are
// members of Tmodele (GenereM, GenereMGlb, GenereEquation) and the free
// routine EchantillonAdaptatif, all declared in modeles.h; this header adds
// the sorting helper they share.
#pragma once
#include <cstddef>

#include "document/modeles.h"
#include "numeric/vecteur.h"

// Sorts points 0..fin by cle (Shell sort, gaps 1, 4, 13, ...), carrying a
// and b (either may be nullptr) along.
void TriShellPoints(TVecteur& cle, TVecteur* a, TVecteur* b, int fin);
