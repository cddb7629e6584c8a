// The keys of the video window (the magnifier hands its keys on to it):
// the arrows and the numeric pad's 4, 6, 8 and 2 nudge the mouse pointer by
// one pixel, eight with Shift; Page Up and Page Down by eight pixels up or
// down, left or right with Shift. Those keys go no further. Enter and Space
// record the point under the pointer while measuring and still reach the
// control that has the focus. The window turns its key into a TtoucheVideo
// and applies what ActionTouche asks.
#pragma once
#include <cstdint>

#include "video/reperes.h"

enum class TtoucheVideo : std::uint8_t {
  autre,
  gauche, droite, haut, bas,          // arrow keys
  pave4, pave6, pave8, pave2,         // numeric pad
  pageHaut, pageBas,
  entree, espace
};

struct TactionTouche {
  int dx = 0, dy = 0;            // pointer move in screen pixels (y downward)
  bool consommee = false;        // the key is not passed on
  bool enregistrePoint = false;  // AjoutePoint at the pointer's picture position
};

// majuscule: Shift held; surImage: the pointer lies over the displayed frame
// (a point is never recorded from elsewhere).
TactionTouche ActionTouche(TtoucheVideo touche, bool majuscule, TstyleDrag mode, bool surImage);
