// Automatic tracking of one or two coloured targets in the frames of a
// video: the target's colour sampled over 3×3 pixels, the search among the
// pixels that changed since the first frame and whose colour is close to the
// target's (thresholds 32 to 96), near the last and the predicted position,
// then by colour alone near the last position; the position refined to the
// middle of the target's pixels, which are also copied into a composite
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
  // The centre of the box of the target's pixels: the region of its colour
  // joined to the pixel found (within a third of the frame of it), whatever
  // the target's size and wherever in it that pixel lies; in picture
  // coordinates as a click gives them (pixel k spans k..k+1, its centre at
  // k + 1/2). The pixels of the target's colour are copied into the
  // composite.
  TpointImage affine(const TimageRGB& image, const TcouleurCible& c, const TrechercheCible& r);
  // cherche then affine; the prediction continues the last step when an
  // earlier position is known. False when the target is lost.
  bool suit(const TimageRGB& image, const TcouleurCible& c, TpointImage dernier,
            const TpointImage* avantDernier, TpointImage& position);
  const TimageRGB& fond() const { return fond_; }
  const TimageRGB& composite() const { return composite_; }

private:
  TrechercheCible rechercheMouvement(const TimageRGB& image, const TcouleurCible& c,
                                     TpointEntier dernier, TpointEntier prevu) const;
  TrechercheCible rechercheCouleur(const TimageRGB& image, const TcouleurCible& c,
                                   TpointEntier dernier) const;
  TimageRGB fond_;
  TimageRGB composite_;
};
