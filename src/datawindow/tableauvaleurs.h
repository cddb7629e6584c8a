// The value table of the data window (its Tableau tab) as texts: one column
// per variable (two when uncertainties are shown), row 0 the titles, row 1
// the units, row r >= 2 the point r - 2, column 0 the point numbers. Every
// cell is formatted from the current page; nothing is kept here. The data
// window shows this grid; the macro GET|GRID copies it.
#pragma once
#include "numeric/grilletexte.h"

struct TreglagesTableau {
  bool delta = false;   // uncertainty columns (DeltaBtn down)
  bool saisie = false;  // entry mode: one more row for a new point
};

// The quantity of column c (127 for column 0 or none); incertitude: the
// column holds its uncertainties.
int GrandeurColonne(int c, bool delta, bool& incertitude);
// Chooses the display prefix (PuissAff, CoeffAff) of every variable.
void PrepareColonnesVariab(const TreglagesTableau& r);
// The text of one cell from the current page.
std::string TexteCelluleVariab(int c, int r, bool delta);
// The whole table (empty grid without variables or current page).
TgrilleTexte TableauValeurs(const TreglagesTableau& r = {});

// Installs the value table as the table that the macro GET|GRID copies.
void InstalleTableauValeurs();
