// The light plot of the optics window: one linear scale per direction
// (Grapheu::Tmonde, numeric/grapheson.h), no axes, no graduations. DrawG
// computes the scales and fills a display list (trace); the window's paint
// handler renders it with PeintTrace (numeric/ui/peinttrace.h) and converts
// its mouse positions with the scales of the last drawing (getIndice).
#pragma once
#include <vector>

#include "numeric/grapheson.h"
#include "numeric/tracesimple.h"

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
