// What the light plots and the magnifier draw, as a list of simple shapes in
// pixels: the core fills the list, a QPainter renderer (video/ui/) draws it.
// Rectangles follow the usual convention: right and bottom are excluded.
#pragma once
#include <cstdint>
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

enum class TcouleurTrace : std::uint8_t { blanc, noir, rouge, vert, bleu, surbrillance };

struct TtraceSimple {
  enum class Genre : std::uint8_t {
    rectanglePlein,  // points[0] top left, points[1] bottom right (excluded)
    polyligne,       // one line through every point
    segments         // a line for each pair of points
  };
  Genre genre = Genre::polyligne;
  TcouleurTrace couleur = TcouleurTrace::noir;
  int epaisseur = 1;
  std::vector<TpointEntier> points;
};

using TlisteTrace = std::vector<TtraceSimple>;
