// The marks a graph window shows over its cached picture: crosshairs, data
// cursors and their chord, the gap between crosshair cursors, fit-bound
// markers, the rubber band, a line being drawn, the frame of the annotation
// being moved, the tangent preview and the origin line. They are state of
// the graph: a mouse tool turns one on or off and asks for a repaint; the
// paint event draws the cached picture, then these marks over it
// (DessineMarques, graph/curseurs.h). Painting never changes the document.
#pragma once
#include <array>
#include <vector>

#include "docfiles/configfenetres.h"

// A fit-bound marker drawn at a pixel (see TstyleBorne in graphker.h; kept
// here as its ordinal so that this header stands alone).
struct TmarqueBorne {
  int xi = 0, yi = 0;
  int style = 0;        // TstyleBorne
  TCouleur couleur = 0;
  int indexModele = 0;  // model 1..4 of the curve; 0 draws nothing
};

struct TmarquesGraphe {
  std::array<bool, 6> curseur{};  // cursors 1..5 shown
  bool ecart = false;             // gaps between crosshair cursors 1 and 2
  bool pente = false;             // chord between data cursors 4 and 5
  std::vector<TmarqueBorne> bornes;
  bool rectangle = false;         // rubber band
  TRect rect;
  bool ligne = false;             // line from rect's top-left to its bottom-right
  TRect ligneRect;
  bool cadreDessin = false;       // outline of the annotation being moved
  TRect cadre;
  bool tangente = false;          // tangent preview (EquivalenceTampon)
  bool origine = false;           // origin line through (xOrigine, yOrigine)
  int xOrigine = 0, yOrigine = 0;

  // Every mark off.
  void efface() { *this = TmarquesGraphe(); }
  bool aucune() const;
};
