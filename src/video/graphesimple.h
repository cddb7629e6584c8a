// The light plot of the optics window: one linear scale per direction
// (Grapheu::Tmonde, numeric/grapheson.h) and, when the profile's length is
// given, graduated axes as the graphs graduate them (graph/axesgraphe.h):
// the position along the segment in its unit, the relative intensity of
// the first profile drawn. DrawG computes the scales and fills a display
// list (trace); the window's paint handler renders it with PeintTrace
// (numeric/ui/peinttrace.h) and converts its mouse positions with the
// scales of the last drawing (getIndice).
#pragma once
#include <functional>
#include <string>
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
  // The axes: the profile's length in uniteX (sample nbreG's position; 0:
  // no axes), the labels' height and width in pixels.
  double longueurX = 0;
  std::string uniteX;
  int hauteurTexte = 12;
  std::function<int(const std::string&)> largeurTexte;
  TlisteTrace trace;

  TgrapheOptique();
  void WindowXY(float xr, float yr, int& xi, int& yi) const;
  // Index of the profile sample under pixel column xi.
  int getIndice(int xi) const;
  // Starts a new display list with the profiles (nbreG is brought down to
  // nbreMaxi).
  void DrawG();
  // The graduated worlds of the last drawing (abscissa in uniteX, ordinate
  // the first profile's) and the label of each of their ticks.
  struct TlibelleAxe {
    bool abscisse = false;
    double valeur = 0;
    std::string texte;
  };
  std::vector<TlibelleAxe> libelles;
  // Appended to the display list: a measured distance (width 3, highlight
  // colour, at mid-height) and a cursor line.
  void TraceEcart(int x1, int x2);
  void TraceReticule(int x);

 private:
  // The axes under and beside the plot area courbe, the ordinate on
  // mondeY0 in colour couleurY.
  void traceAxes(const TrectEntier& courbe, const Grapheu::Tmonde& mondeY0, TcouleurTrace couleurY);
  int largeur(const std::string& s) const;
};
