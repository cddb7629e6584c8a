// The light plot of the sound window's waveforms: one linear scale per
// direction, no axes, no graduations. DrawG computes the scales and fills a
// display list (trace); the window's paint handler renders it with
// PeintTrace (numeric/ui/peinttrace.h) and converts its mouse positions with
// the scales of the last drawing (MondeXY, Xecran).
#pragma once
#include "numeric/tracesimple.h"

class TvecteurSon;

namespace Grapheu {

// A linear scale between real values and pixels: pixel = a*reel + b.
class Tmonde {
 public:
  float mini = 0, maxi = 1;
  float a = 1;  // pixels per real unit (negative for a scale growing upwards)
  float b = 0;  // pixel of the real value 0
  // a*xr + b in double precision, rounded to the nearest integer (halves to
  // even); -1 when the result is not a number or outside the int range.
  void ToScreen(float xr, int& xi) const;
  // (xi - b) / a in double precision.
  void ToReal(int xi, float& xr) const;
};

// The white ground of a plot's rectangle: the first shape of a display list.
TtraceSimple FondTrace(const TrectEntier& r);

}  // namespace Grapheu

// Waveform of a sound: every sample as a polyline vertex, or, above five
// samples per pixel column, one vertical stroke per column (Xecran's
// columns, through the one column thinning, numeric/colonnespixels.h):
// from the lowest to the highest sample on it, reaching the last sample of
// the column before; the rows the line through every sample covers.
class TgrapheSon {
 public:
  TrectEntier LimiteCourbe;  // set by the owner before each drawing
  Grapheu::Tmonde mondeX, mondeY;
  int debutS = 0, finS = 0;  // samples drawn, both included
  const TvecteurSon* vecteurSon = nullptr;  // not owned
  bool Enveloppe = false;  // the last drawing was an envelope
  TlisteTrace trace;       // what the last DrawG drew: the white ground, then each channel

  void MondeXY(int xi, int yi, float& xr, float& yr) const;
  // xr relative to debutS.
  void WindowXY(float xr, float yr, int& xi, int& yi) const;
  // Column of the absolute sample index xr.
  int Xecran(float xr) const;
  void DrawG();
};
