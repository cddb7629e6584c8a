// The picture of a graph kept between paints (bitmapKor) and the marks drawn
// over it: the owner's paint event draws the cached picture, then the marks
// that are on (crosshairs, data cursors, chord, bounds, rubber band, frames,
// tangent preview, origin line). The picture is redrawn only when the graph
// changed; a mark switched on or off only asks for a paint.
#pragma once
#include <QImage>
#include <QPainter>
#include <QSize>

#include "graph/graphker.h"

class TimageGraphe {
public:
  // The graph changed: the next picture is painted again.
  void invalide() { aJour_ = false; }
  // The cached picture of the graph at that size (repainted when needed).
  const QImage& image(TgrapheKor& g, QSize taille);
  bool aJour() const { return aJour_; }

private:
  QImage bitmapKor_;
  bool aJour_ = false;
};

// The graph painted into a white picture of that size (the graph's font,
// its area the picture's); the marks are not drawn.
QImage PeintGraphe(TgrapheKor& g, QSize taille);
// Draws the marks of g that are on over what the painter holds.
void PeintMarques(QPainter& p, TgrapheKor& g);
// The paint event: the cached picture, then the marks.
void PeintGrapheEtMarques(QPainter& p, TimageGraphe& cache, TgrapheKor& g, QSize taille);
