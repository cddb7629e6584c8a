// Marks that the cursor tools leave on a page of a graph (Space key), the
// erasing of tool marks, and the shift of the abscissa origin with the
// quantities it may create.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "graph/graphker.h"

// A mark is removed when one of its three points lies within this many
// pixels (|dx| + |dy|) of the pointer.
inline constexpr int DistanceRepere = 12;

// Reticle marks ("repères"): lrXdeY, lrReticule, lrX, lrY, lrPente;
// tangents and equivalences: lrEquivalence, lrTangente, lrEquivalenceManuelle.
bool EstRepere(TligneRappel l);
bool EstTangente(TligneRappel l);

// The reticle marks (lrReticule, lrX, lrY, lrPente) of page p of g that
// have a point within DistanceRepere of (x, y) on world m are removed:
// true when one was.
bool RetireReperesProches(TgrapheKor& g, int p, int x, int y, TindiceMonde m);

// A row of the cursor table: abscissa and ordinate.
using TligneTableau = std::pair<double, double>;

// Space with a reticle tool at (x, y) of g on the current page: the marks
// near the pointer removed, else the tool's marks added. Returns the table
// rows of the marks added (empty after a removal). dedans: the pointer is
// inside the paint box (the free reticle needs it).
std::vector<TligneTableau> MarquePosition(TgrapheKor& g, Tcurseur outil, int x, int y, bool dedans,
                                          bool& retire);

// "RàZ tangentes" and "RàZ repères" on g, every page 1..32.
void ViderTangentes(TgrapheKor& g);
void ViderReperes(TgrapheKor& g);

// ---- Origin shift ----
// The dialog's line for quantity nom: nom + "0=" + nom + "-δ" + nom.
std::string LigneOrigine(const std::string& nom);
// "Oui": every value of x on the current page decreases by origine.
// "Non": the constant "δx" (x's unit) holds origine on the current page and
// the variable "x0" = x - δx is defined (once; its line returned to be added
// to the calculation sheet, "" when it existed) and computed. False with an
// error (AfficheErreur) when x is not an experimental variable of the page.
enum TchoixOrigine { coAnnule, coDecale, coCree };
struct TresultatOrigine {
  bool fait = false;
  bool grandeurCreee = false;
  std::string ligne;
};
TresultatOrigine ChangeOrigine(int indexX, double origine, TchoixOrigine choix);

