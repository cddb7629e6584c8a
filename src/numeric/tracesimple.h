// A drawing as a list of simple shapes in pixels: the core fills the list
// (the light plots, the magnifier, the board windows' small plot), one
// QPainter renderer (numeric/ui/peinttrace.h) draws it. Rectangles follow
// the usual convention: right and bottom are excluded.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TpointEntier {
  int x = 0, y = 0;
  bool operator==(const TpointEntier&) const = default;
};

struct TrectEntier {
  int gauche = 0, haut = 0, droite = 0, bas = 0;
  int largeur() const { return droite - gauche; }
  int hauteur() const { return bas - haut; }
  bool operator==(const TrectEntier&) const = default;
};

// rgb: the colour 0xRRGGBB of the shape's field rgb; surbrillance: the
// system's highlight colour.
enum class TcouleurTrace : std::uint8_t { blanc, noir, rouge, vert, bleu, surbrillance, rgb };

struct TtraceSimple {
  enum class Genre : std::uint8_t {
    rectanglePlein,  // points[0] top left, points[1] bottom right (excluded)
    polyligne,       // one line through every point
    segments,        // a line for each pair of points
    texte,           // texte placed at points[0] as ancrage says
    disque           // centre points[0], radius rayon
  };
  // Text anchor: the point is the top left corner, or the top right corner,
  // or the left end of the vertical middle.
  enum class Ancrage : std::uint8_t { hautGauche, hautDroite, milieuGauche };
  Genre genre = Genre::polyligne;
  TcouleurTrace couleur = TcouleurTrace::noir;
  std::uint32_t rgb = 0;
  int epaisseur = 1;
  std::vector<TpointEntier> points;
  int rayon = 0;
  std::string texte;
  Ancrage ancrage = Ancrage::hautGauche;
};

using TlisteTrace = std::vector<TtraceSimple>;
