// What is drawn over a video frame while pointing: the axes as arrows that
// stop short of the frame's border, the scale segment and its turned label,
// the small axes of a moving origin, a cross and a label for every pointed
// point. Built as a list of integer segments, triangles and texts in picture
// pixels, which the window paints with its pen.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "numeric/latexcar.h"  // TCouleur
#include "video/mesuresvideo.h"
#include "numeric/tracesimple.h"  // TpointEntier

class TsessionPointage;


struct TtraitVideo {
  TpointEntier a, b;
  TCouleur couleur = 0;
};
struct TtriangleVideo {
  std::array<TpointEntier, 3> p{};
  TCouleur couleur = 0;
};
struct TtexteVideo {
  TpointEntier p;
  std::string texte;
  int taille = 8;         // points
  double angle = 0;       // degrees, counter-clockwise on screen
  TCouleur couleur = 0;
};
struct TdessinVideo {
  std::vector<TtraitVideo> traits;
  std::vector<TtriangleVideo> triangles;
  std::vector<TtexteVideo> textes;
};

// Which overlays the window's check boxes ask for.
struct TchoixReperes {
  bool traceEchelle = true;  // axes and scale
  bool tracePoints = true;
  bool etiquette = true;
};

// Distance from o to the border of 0..largeur × 0..hauteur along direction
// a (radians, y downward).
int LongueurFleche(TpointImage o, double a, int largeur, int hauteur);
// The arrow from o in direction a: its shaft and its head.
void Fleche(TpointImage o, double a, int largeur, int hauteur, TCouleur couleur, TdessinVideo& d);
// Angle of the scale's label in degrees counter-clockwise: the segment's own
// slope, turned so that the text never reads upside down.
int AngleEtiquetteEchelle(TpointImage s1, TpointImage s2);
// A cross of arm t at p.
void Croix(TpointImage p, int t, TCouleur couleur, TdessinVideo& d);
// The small axes marking a moving origin at p.
void MarqueOrigine(TpointImage p, int t, double signeY, TCouleur couleur, TdessinVideo& d);

// Everything drawn over the frame for this state of the session.
TdessinVideo TraceReperes(const TsessionPointage& s, const TchoixReperes& choix);
