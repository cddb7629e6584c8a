// Keywords of the global (whole-column, multi-argument) functions of the
// expression language and the rules about where they may stand. Their call
// forms are parsed by EtatCompilation::CompileFonctionGlb (compilateur.h).
#pragma once
#include <string_view>

#include "document/arbre.h"

// French keywords, indexed by TCodeFonctionGlb (empty: no keyword).
extern const std::string_view nomFonctionGlb[NbreFonctionsGlb];
// English synonyms, indexed the same way.
extern const std::string_view nomFonctionGlbAnglais[NbreFonctionsGlb];

// Code of a keyword (French rows first, then English), without regard to
// case; false when the word is no global function.
bool CherchFonctionGlb(std::string_view mot, TCodeFonctionGlb& code);

// Functions computed as a whole column by the page computation: their
// element must be the whole definition (root of the tree). For INTG only the
// form without bounds is concerned; INTG with bounds has a value anywhere.
bool FonctionGlbIsolee(TCodeFonctionGlb code);

// The message given when such a function is used inside an expression.
inline constexpr const char* messageFonctionIsolee =
    "Les fonctions Intg Diff Harm Filtre ... doivent être utilisées isolément";
