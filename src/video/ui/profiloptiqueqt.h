// The profiles under the optics window's picture: luminance, red, blue and
// green, each on a vertical scale of its own (5 % margins, never below 0),
// with the zero levels as lines when a zero colour is set. The horizontal
// scale maps sample indices onto the rectangle, which the cursors read back.
#pragma once
#include <QPainter>
#include <QRect>

#include "video/profiloptique.h"

class TtraceProfilOptique {
 public:
  bool wR = false, wG = false, wB = false, wL = true;
  bool traceMini = false;
  float miniI = 0, miniRouge = 0, miniVert = 0, miniBleu = 0;

  void dessine(QPainter& p, const QRect& zone, const TprofilOptique& profil);
  // Sample index under a pixel column of the last drawing.
  int getIndice(int x) const;

 private:
  double a_ = 1, b_ = 0;  // column = a * index + b
};
