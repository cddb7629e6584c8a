// The placement of an analysis window kept in text documents: its MDI
// frame's state, position and size.
#pragma once
#include <QWidget>

#include "datawindow/fenetrevaleurs.h"

// Reads and applies the frame of fenetre (its parent in the MDI area).
TplacementFenetre PlacementCadre(QWidget& fenetre);
