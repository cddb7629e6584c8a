// An annotation dragged with the mouse, the same in every graph window: the
// press grabs the annotation and handle under the mouse, each move carries
// the handle (a frame only shows its outline until the release), the
// release puts the annotation at its final place. While it is dragged, the
// outline of a frame or the segment of the grabbed handle is a mark of the
// graph (g.marques), drawn over the cached picture.
#pragma once
#include "graph/graphker.h"

class Tdessin;

class TsaisieDessin {
public:
  // Grabs the annotation and handle under (x, y) (the graph's DessinCourant
  // and posDessinCourant); false when there is none.
  bool Saisit(TgrapheKor& g, int x, int y);
  // The mouse at (x, y) with an annotation grabbed (shift keeps a line
  // horizontal or vertical).
  void Deplace(TgrapheKor& g, int x, int y, bool shift);
  // Released at (x, y): the annotation at its final place, the marks off,
  // no annotation current. False when nothing was grabbed.
  bool Relache(TgrapheKor& g, int x, int y, bool shift);
  // The drag dropped (the annotation stays where it was).
  void Abandonne(TgrapheKor& g);
  bool saisi() const { return saisi_; }

  // From the mouse to the grabbed handle's reference point (the frame's
  // centre, the grabbed point, the line's middle).
  int dx = 0, dy = 0;
  // The outline shown while dragging.
  TRect contour;

private:
  void marque(TgrapheKor& g, const Tdessin& d, TselectDessin s);
  bool saisi_ = false;
};

// The outline of an annotation for its grabbed handle: the frame of a text,
// the whole width or height of a reminder line, else the segment between
// the annotation's points.
TRect ContourDessin(const Tdessin& d, TselectDessin s);
