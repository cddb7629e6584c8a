// Automatic tracking of one or two coloured targets in the frames of a
// video: the target's colour sampled over 3×3 pixels, the search among the
// pixels that changed since the first frame and whose colour is close to the
// target's (thresholds 32 to 96), near the last and the predicted position,
// then by colour alone near the last position; the position refined to the
// middle of the target's pixels (those that moved, not a still object of
// its colour that it touches), which are also copied into a composite
// picture: the chronophotograph of the run. Every read stays inside the
// frame.
#pragma once
#include <array>
#include <cstdint>

#include "video/imagergb.h"
#include "video/mesuresvideo.h"
#include "video/reperesvideo.h"  // TpointEntier

struct TcouleurCible {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const TcouleurCible&, const TcouleurCible&) = default;
};

// |ΔR| + |ΔG| + |ΔB| (0..765).
inline int DistanceCouleur(const std::uint8_t* p, const std::uint8_t* q) {
  const int dr = p[0] - q[0], dg = p[1] - q[1], db = p[2] - q[2];
  return (dr < 0 ? -dr : dr) + (dg < 0 ? -dg : dg) + (db < 0 ? -db : db);
}
inline int DistanceCouleur(const std::uint8_t* p, const TcouleurCible& c) {
  const int dr = p[0] - c.r, dg = p[1] - c.g, db = p[2] - c.b;
  return (dr < 0 ? -dr : dr) + (dg < 0 ? -dg : dg) + (db < 0 ? -db : db);
}

// Mean colour (integer division) of the 3×3 pixels around (x, y), the centre
// brought one pixel inside the picture's border. Black for a picture smaller
// than 3×3.
TcouleurCible EchantillonneCouleur(const TimageRGB& image, double x, double y);

struct TrechercheCible {
  bool trouve = false;
  TpointEntier p;
  int meilleur = 0;  // colour distance of the pixel found
};

inline constexpr std::array<int, 5> seuilsSuivi = {32, 48, 64, 80, 96};
// The least colour tolerance of a target's pixels; a pixel twice as far
// from the target's colour is surely not the target.
inline constexpr int toleranceMiniSuivi = 96;

// A box of pixels, xmin..xmax and ymin..ymax inclusive; vide when none.
struct TboiteCible {
  int xmin = 0, xmax = -1, ymin = 0, ymax = -1;
  bool vide() const { return xmax < xmin || ymax < ymin; }
  void etend(int x, int y);
  bool contient(int x, int y) const { return x >= xmin && x <= xmax && y >= ymin && y <= ymax; }
  friend bool operator==(const TboiteCible&, const TboiteCible&) = default;
};

// Targets 1 and 2 of a run.
inline constexpr int NombreCiblesMax = 2;

class TsuiviCibles {
public:
  // Start of a run: the background and the composite are copies of image.
  void debut(const TimageRGB& image);
  void fin();
  bool actif() const { return !fond_.vide(); }
  // The search in image (the size of the background) near the last and the
  // predicted positions, with motion, then by colour alone near the last.
  TrechercheCible cherche(const TimageRGB& image, const TcouleurCible& c, TpointEntier dernier,
                          TpointEntier prevu) const;
  // The centre of the box of target cible (1 or 2) in image, in picture
  // coordinates as a click gives them (pixel k spans k..k+1, its centre at
  // k + 1/2); the pixels of its colour are copied into the composite.
  // The target is what moved: the pixels of its colour joined to the pixel
  // found that the first frame did not have (within a third of the frame
  // of it), and those of its colour where it already was, which lie both
  // in its last box and in the box of what it covered and uncovered since
  // the first frame; a still object of its colour that it touches is not
  // counted. Its colour is the target's within best + 16, and never less
  // than toleranceMiniSuivi, so that the noise of a compressed clip does
  // not cut it. When nothing moved and no box is known yet (a target still
  // at rest), the box of its colour region when that lies within the
  // search windows, else the last position.
  TpointImage affine(const TimageRGB& image, const TcouleurCible& c, const TrechercheCible& r, int cible,
                     TpointImage dernier);
  // cherche then affine; the prediction continues the last step when an
  // earlier position is known. False when the target is lost.
  bool suit(const TimageRGB& image, const TcouleurCible& c, TpointImage dernier,
            const TpointImage* avantDernier, TpointImage& position, int cible = 1);
  // The last box found for target cible (empty while it has not moved).
  TboiteCible boite(int cible) const;
  const TimageRGB& fond() const { return fond_; }
  const TimageRGB& composite() const { return composite_; }

private:
  TrechercheCible rechercheMouvement(const TimageRGB& image, const TcouleurCible& c,
                                     TpointEntier dernier, TpointEntier prevu) const;
  TrechercheCible rechercheCouleur(const TimageRGB& image, const TcouleurCible& c,
                                   TpointEntier dernier) const;
  void copieComposite(const TimageRGB& image, const TcouleurCible& c, TpointEntier a, TpointEntier b);
  TimageRGB fond_;
  TimageRGB composite_;
  std::array<TboiteCible, NombreCiblesMax + 1> boites_{};
};
