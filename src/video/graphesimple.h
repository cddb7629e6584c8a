// The light plots of the sound and optics windows: one linear scale per
// direction, no axes, no graduations. DrawG computes the scales and fills a
// display list (trace); the window's paint handler renders it with
// PeintTrace (video/ui/peinttrace.h) and converts its mouse positions with
// the scales of the last drawing (MondeXY, Xecran, getIndice).
#pragma once
#include <vector>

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

}  // namespace Grapheu

// Waveform of a sound: every sample as a polyline vertex, or, above five
// samples per pixel column, one vertical min-max stroke per column.
class TgrapheSon {
 public:
  TrectEntier LimiteCourbe;  // set by the owner before each drawing
  Grapheu::Tmonde mondeX, mondeY;
  int debutS = 0, finS = 0;  // samples drawn, both included
  const TvecteurSon* vecteurSon = nullptr;  // not owned
  bool Enveloppe = false;  // the last drawing was an envelope
  TlisteTrace trace;       // what the last DrawG drew

  void MondeXY(int xi, int yi, float& xr, float& yr) const;
  // xr relative to debutS.
  void WindowXY(float xr, float yr, int& xi, int& yi) const;
  // Column of the absolute sample index xr.
  int Xecran(float xr) const;
  void DrawG();
};

// Light-intensity profiles: luminance, red, blue, green, each with its own
// vertical scale (5 % margins, never below 0), optionally from a reference
// level drawn as a line.
class TgrapheOptique {
 public:
  static constexpr int nbreMaxi = 8192;
  TrectEntier LimiteCourbe;
  Grapheu::Tmonde mondeX, mondeY;
  int nbreG = 0;  // samples 0..nbreG are drawn
  std::vector<float> Intensite, vert, rouge, bleu;  // nbreMaxi + 1 values each
  float miniI = 0, miniVert = 0, miniRouge = 0, miniBleu = 0;
  bool wR = true, wG = true, wB = true, wL = true;
  bool traceMini = false;
  TlisteTrace trace;

  TgrapheOptique();
  void WindowXY(float xr, float yr, int& xi, int& yi) const;
  // Index of the profile sample under pixel column xi.
  int getIndice(int xi) const;
  // Starts a new display list with the profiles (nbreG is brought down to
  // nbreMaxi).
  void DrawG();
  // Appended to the display list: a measured distance (width 3, highlight
  // colour, at mid-height) and a cursor line.
  void TraceEcart(int x1, int x2);
  void TraceReticule(int x);
};
