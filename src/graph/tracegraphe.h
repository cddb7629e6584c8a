// Painting of a scaled graph on its surface: linear axes with ticks, grid
// and labels, and line curves reduced to one vertical stroke per pixel
// column, so that a curve of a million points costs a few thousand lines.
#pragma once
#include "graph/graphker.h"

// Axes of world 0 and world 1 (and world 2 at the right) for linear worlds:
// ticks every deltaAxe from pointDebut, labelled every Nticks with
// FormatMonde, the grid when OgQuadrillage is set, an arrowhead at each axis
// end. A tick loop stops when the value no longer grows (a step below the
// values' resolution).
void DessineAxes(TgrapheKor& g);

// Curve i: its line (per-column reduction; NaN and out-of-range points
// break the line) and, when the curve has points, its markers.
void DessineCourbe(TgrapheKor& g, int i);

// Whole graph: scaling (ChercheMonde), background, axes, curves. Nothing
// when the area is under 50 pixels wide or the scaling fails.
void DessineGraphe(TgrapheKor& g);
