// Painting of a whole graph on its surface, in its layers: fonts and
// margins measured, worlds scaled, axes, curves, axes through zero again,
// the wire frame and the labels that identify superposed pages.
#pragma once
#include <string>
#include <vector>

#include "graph/graphker.h"

// What the page labels show (the page identification dialog's choices):
// the page comment, and the values on each page of the named constants or
// parameters, in this order.
extern bool IdentCommentaire;
extern std::vector<std::string> IdentValeurs;

// Font height in pixels for a graph area of width largeur and height
// hauteur on a device of dpi dots per inch: hauteur / 20 while printing or
// exporting a picture, else largeur / 50; then kept within 10..18 points.
int HauteurFonteGraphe(int largeur, int hauteur, int dpi, bool impressionOuImage);

// Whole graph: nothing when the area is under 50 pixels wide or the scaling
// finds nothing to draw.
void DessineGraphe(TgrapheKor& g);

// Text of page p's label: its comment, then the chosen values, with the
// prefix that leaves room for the legend.
std::string TexteIdentPage(int p);

// One row per active page in the right-hand margin.
void TraceIdentPages(TgrapheKor& g);
