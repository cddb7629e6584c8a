// A graph placed on the open print job, below the position bas.
#pragma once
#include <QPainter>
#include <QPrinter>

#include "graph/graphker.h"

// Draws the graph on printer (whose painter p is active) below bas (printer
// pixels) and returns in bas the position below it. Landscape: the graph
// takes the rest of the page (a new page when bas is beyond 3 margins).
// Portrait: hauteurGr of the printable height, on a new page when it does
// not fit. monochrome, the option ImpMono or a printer without colour
// draws in black. On
// failure shows "Impossible d'imprimer : " with the reason and returns
// false; the graph's printing flags, scale and canvas are restored either way.
bool VersImprimante(TgrapheKor& g, QPrinter& printer, QPainter& p, double hauteurGr, int& bas,
                    int marge, bool monochrome);
