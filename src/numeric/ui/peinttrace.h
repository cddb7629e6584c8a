// Draws a display list (numeric/tracesimple.h) with a QPainter: what the
// sound, optics and board windows' paint handlers call. Texts take the
// painter's font.
#pragma once
#include <QColor>

#include "numeric/tracesimple.h"

class QPainter;

QColor CouleurTrace(const TtraceSimple& trace);
void PeintTrace(QPainter& peintre, const TlisteTrace& trace);
