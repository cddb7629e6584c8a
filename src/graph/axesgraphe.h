// Axes of a graph: the ticks of each world as they are drawn (position,
// grid line, label that fits), the drawing of the abscissa, the ordinate
// axes at the left and right, the lanes of a stacked display, bit lanes,
// logarithmic, inverse and decibel graduations, the polar grid, and the axis
// titles with their legend markers and clickable regions.
#pragma once
#include <string>
#include <vector>

#include "graph/graphker.h"

// One tick of a world. pixel is the column (abscissa) or row (ordinate).
struct TtickAxe {
  double valeur = 0;     // value in the graduation's space (plain value on an inverse axis)
  int pixel = 0;
  bool majeur = false;   // solid grid line, long tick
  bool grille = true;    // drawn as a grid line when the grid is allowed (else a short tick)
  bool avecLibelle = false;
  std::string libelle;
};

// Kind of graduation as drawn: inverse, logarithmic, bits, else linear
// (linear, decibel, dates, durations, angles).
enum TgenreAxe : std::uint8_t { axeLineaire, axeLog, axeInverse, axeBits };
TgenreAxe GenreAxe(const Tmonde& w);

// The ticks of world m as DrawAxis draws them: only those that fall in the
// plot (not on the other axis, not under the ordinate arrowhead), labels only
// where they fit. The tick loops end when a value no longer grows (a step
// below the values' resolution). xAxe, yAxe: column of the ordinate axis and
// row of the abscissa being drawn.
std::vector<TtickAxe> TicksMonde(const TgrapheKor& g, TindiceMonde m, int xAxe, int yAxe);

// The ticks of a linear world w (graduated by setDelta) whose pixels lie
// between debut and fin, every labelled step with its label: the axes of
// the small plots drawn outside a graph.
std::vector<TtickAxe> TicksLineaires(const Tmonde& w, int debut, int fin);

// Column of the ordinate axis of world m and row of the abscissa axis.
int ColonneAxe(const TgrapheKor& g, TindiceMonde m);
int LigneAxeAbscisse(const TgrapheKor& g);

// Colour of the axis and title of ordinate world m: black when every curve
// is on world 1 or the graph is a stack, else the colour of its first curve.
TCouleur CouleurAxeMonde(const TgrapheKor& g, TindiceMonde m);

// Draws every axis of the graph; initialisation allows the grid.
void DrawAxis(TgrapheKor& g, bool initialisation);

// Title of quantity q on world m at the world's title anchor, in the colour
// and with the marker of curve indexCourbe; the anchor moves past the text.
void TraceTitreAxe(TgrapheKor& g, Tgrandeur* q, TindiceMonde m, int indexCourbe);

// Title text of quantity q on world m: name (or definition), unit text
// ("/dB" on a dB world, the imposed display unit, else the axis unit), and
// the residual forms of a residual graph.
struct TtitreAxe {
  std::string nom, unite;
};
TtitreAxe TexteTitreAxe(TgrapheKor& g, Tgrandeur* q, TindiceMonde m);
