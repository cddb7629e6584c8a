// Draws a display list of the light plots (video/tracesimple.h) with a
// QPainter: what the sound and optics windows' paint handlers call.
#pragma once
#include <QColor>

#include "video/tracesimple.h"

class QPainter;

QColor CouleurTrace(TcouleurTrace couleur);
void PeintTrace(QPainter& peintre, const TlisteTrace& trace);
