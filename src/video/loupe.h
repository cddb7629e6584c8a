// Geometry of the magnifier: the round window that shows, enlarged k times,
// the part of a picture under the mouse pointer with a crosshair. The
// using window calls AfficheLoupe on each mouse move over its picture
// (mouse mode not idle, k > 1) and hands the result to the magnifier window
// (video/ui/fenetreloupe.h), which draws it. All integer divisions truncate;
// roundings go to the nearest integer, halves to even.
#pragma once
#include <array>

#include "numeric/tracesimple.h"

// Largest magnifier side, in device-independent pixels.
constexpr int TailleMaxiLoupe = 192;

struct TgeometrieLoupe {
  bool visible = false;     // false when k <= 1 or the picture has no size
  int largeur = 0, hauteur = 0;  // W, H: 2r, capped by the largest side
  // Part of the displayed picture shown (display pixels), and the same part
  // in picture pixels (display / pasZoom, rounded).
  TrectEntier sourceAffichee, sourceImage;
  // Where it lands in the magnifier: (offX, offY) to offX + (R - L)k ...
  TrectEntier destination;
  // Magnifier's top left from the pointer's screen position: -W div 2, -H div 2.
  int decalageX = 0, decalageY = 0;
  // Bands showing what lies beyond the picture's edges: see-through, and
  // clicks there reach the window below.
  bool bandeHorizontale = false, bandeVerticale = false;
  int bandeY1 = 0, bandeY2 = 0;  // horizontal band, full width
  int bandeX1 = 0, bandeX2 = 0;  // vertical band, full height
  // Crosshair (drawn inverting what lies beneath): two long arms each way
  // leaving the centre free, and a small cross at the centre.
  std::array<TpointEntier, 12> reticule{};
  // The video window's square magnifier: no disc; the crosshair's long
  // arms (reticule's first four segments) leave a gap round the centre,
  // drawn in a colour that stands out on the part shown and then inverted
  // one pixel on each side, with a circle of radius rayonCercle about
  // (centre, centre). flechesAxes: two arrowheads at the ends of the right
  // and upper arms, while a moving origin is expected.
  bool carree = false;
  int centre = 0;
  int rayonCercle = 0;
  bool flechesAxes = false;
  std::array<TpointEntier, 6> fleches{};
};

// (X, Y): pointer in the displayed picture's pixels; pasZoom: display pixels
// per picture pixel; (largeurAff, hauteurAff): displayed picture size; k:
// whole enlargement; r: radius in screen pixels.
TgeometrieLoupe AfficheLoupe(int X, int Y, double pasZoom, int largeurAff, int hauteurAff, int k, int r,
                             int tailleMaxi = TailleMaxiLoupe);

// The video window's magnifier, shown from k = 1 on: with
// h = hauteurEcran div 10 div k div 2, the displayed pixels X - h .. X + h
// (and the same rows) are enlarged k times into a square of side
// (2h + 1)k whose centre, at hk, lies under the pointer. What lies beyond
// the picture's edges becomes see-through bands.
TgeometrieLoupe AfficheLoupeVideo(int X, int Y, double pasZoom, int largeurAff, int hauteurAff, int k,
                                  int hauteurEcran, bool flechesAxes);
