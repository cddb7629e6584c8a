// What the tangent tool does once its dialog ("Tracé de tangentes") is
// accepted: the page's constructions removed when asked, the derivative
// quantity looked for, then either the tool started or, for the tangents
// placed by hand, the equivalence points of the current page placed
// automatically at the jumps of the derivative.
#pragma once
#include "numeric/vecteur.h"

class TgrapheKor;

enum class TsuiteTangente { standard, outil, placees };

// The jumps of a derivative s over the abscissas X of n points: the index
// of the largest |s| (principal, -1 when n < 1), and, each -1 when absent,
// the largest |s| above half of it left of principal - n/5 (gauche) and the
// largest above a third of it right of principal + n/5 (droite).
struct TsautsDerivee {
  int principal = -1;
  int gauche = -1;
  int droite = -1;
};
TsautsDerivee ChercheSautsDerivee(const TVecteur& s, int n);

// Places the automatic constructions of graph g's current page (its tool
// curve and derivative quantity d); returns how many were placed.
int PlaceEquivalencesAuto(TgrapheKor& g, int d);

inline constexpr const char* messageGraduationsNonLineaires = "Impossible : graduations non linéaires";
inline constexpr const char* messageAxeAGauche = "L'axe doit être à gauche";

// After the dialog's OK, on graph 1: suppression is "Suppression des
// tangentes existantes". standard: no derivative (or a scale that is not
// linear, or no quantity on the left axis: said), the standard tool comes
// back; outil: the tangent tool starts; placees: the points were placed
// and the standard tool comes back.
TsuiteTangente ApresDialogueTangente(TgrapheKor& g, bool suppression);
