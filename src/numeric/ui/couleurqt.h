// A colour of the core (TCouleur, 0x00BBGGRR) as a QColor: its red, green
// and blue. The graphs' painter turns the system colours into the palette's
// first (graph/ui/surfacepainter).
#pragma once
#include <QColor>

#include "numeric/latexcar.h"

inline QColor EnQColor(TCouleur c) { return QColor(rougeDe(c), vertDe(c), bleuDe(c)); }
