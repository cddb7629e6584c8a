// Automatic tracking of one or two coloured targets in the frames of a
// video: the target's colour sampled over 3×3 pixels, the search among the
// pixels that changed since the first frame and whose colour is close to the
// target's (thresholds 32 to 96; the first frame far from it there), near
// the last and the predicted position (its window widened by the last
// step), then by colour alone near the last position; over the whole frame
// while the target's speed is not known; the position refined to the
// middle of the target's pixels (those that moved, not a still object of
// its colour that it touches; the whole target when part of it is out of
// the frame), which are also copied into a composite picture: the
// chronophotograph of the run. A target is lost when only a still object
// of its colour is found. Its start is placed on its centre, not on the
// click, once its box is known. Every read stays inside the frame.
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
  // predicted positions, with motion, then by colour alone near the last;
  // the window round the prediction widened by marge pixels each way.
  TrechercheCible cherche(const TimageRGB& image, const TcouleurCible& c, TpointEntier dernier,
                          TpointEntier prevu, int marge = 0) const;
  // What the refinement made of a pixel found: the target moved there (its
  // box is known), it rests where it was and its colour region gives its
  // centre, it rests and the last position stays (its colour region holds
  // a still object too), or it is lost (only a still object of its colour
  // is there).
  enum class Taffinage : std::uint8_t { mobile, repos, attente, perdue };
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
  // not cut it. A box on the frame's border smaller than the target's
  // whole size (known from a box off the border) is the visible part of
  // it: the centre is the whole target's. When nothing moved and no box is
  // known yet (a target still at rest, its start not uncovered), the box of
  // its colour region when that lies within the search windows (repos),
  // else the last position (attente). A target once seen moving, or whose
  // start is uncovered, is lost when nothing of its colour moved there.
  Taffinage affine(const TimageRGB& image, const TcouleurCible& c, const TrechercheCible& r, int cible,
                   TpointImage dernier, TpointImage& position);
  // The target cible clicked at clic on the first frame: its colour (the
  // 3×3 pixels round the click near the clicked pixel's colour: a click by
  // the target's edge samples the target) and, for now, the click as its
  // position: on the first frame nothing moved, and the target cannot be
  // told from a still object of its colour that touches it. The start is
  // placed again once the target's box is known (departRetrouve).
  struct TdepartCible {
    TcouleurCible couleur;
    TpointImage position;
  };
  TdepartCible depart(TpointImage clic, int cible);
  // cherche then affine; the prediction continues the last step when an
  // earlier position is known, its window widened by that step (a target
  // may double its speed between two frames). False when the target is
  // lost.
  bool suit(const TimageRGB& image, const TcouleurCible& c, TpointImage dernier,
            const TpointImage* avantDernier, TpointImage& position, int cible = 1);
  // A target whose speed is not known (one position yet, or never seen
  // moving) may have gone anywhere: the search with motion over the whole
  // frame, then affine. False when nothing of its colour moved.
  bool retrouve(const TimageRGB& image, const TcouleurCible& c, TpointImage dernier, TpointImage& position,
                int cible = 1);
  // Once, when the start of target cible was kept at the click and its
  // box has just become known: its start found again, where the first
  // frame matches best the box's pixels (and a margin of 2) placed round
  // the click. True then, with the start's centre.
  bool departRetrouve(int cible, TpointImage& position);
  // The last box found for target cible (empty while it has not moved).
  TboiteCible boite(int cible) const;
  const TimageRGB& fond() const { return fond_; }
  const TimageRGB& composite() const { return composite_; }

private:
  // Around prevu within (wx, wy) + marge, and around dernier within (wx, wy).
  TrechercheCible rechercheMouvement(const TimageRGB& image, const TcouleurCible& c, TpointEntier dernier,
                                     TpointEntier prevu, int marge) const;
  // After a target moved: its start placed again when it was kept at the click.
  void placeDepart(const TimageRGB& image, int cible);
  // The box of the whole target from the box b found (its visible part
  // when on the border); the whole size kept from a box off the border.
  TboiteCible boiteEntiere(const TboiteCible& b, int cible, const TimageRGB& image);
  TrechercheCible rechercheCouleur(const TimageRGB& image, const TcouleurCible& c,
                                   TpointEntier dernier) const;
  void copieComposite(const TimageRGB& image, const TcouleurCible& c, TpointEntier a, TpointEntier b);
  TimageRGB fond_;
  TimageRGB composite_;
  std::array<TboiteCible, NombreCiblesMax + 1> boites_{};
  // The whole size of each target (from its last box off the border).
  std::array<TpointEntier, NombreCiblesMax + 1> tailles_{};
  // The start of each target: the click, until its box is known.
  struct TetatDepart {
    TpointImage clic;
    bool aPlacer = false;  // kept at the click, to be placed from the box
    bool place = false;    // placed, not yet read by departRetrouve
    TpointImage position;
  };
  std::array<TetatDepart, NombreCiblesMax + 1> departs_{};
};
