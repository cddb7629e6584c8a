// Types the picture windows (video, chronophotograph, curve digitising)
// share for their reference marks.
#pragma once
#include <array>

// Mouse-drag modes of the picture windows, in this order.
enum TstyleDrag : int {
  bsNone, bsMesure, bsOrigine, bsEchelle1, bsEchelle2, bsChrono, bsChronoInit,
  bsAxeX, bsAxeY, bsSuppr, bsPlay
};
constexpr int nombreStylesDrag = bsPlay + 1;

struct TpointReel {
  double x = 0, y = 0;
  bool operator==(const TpointReel&) const = default;
};

// One grab point per drag mode (origin, scale ends, axis ends...), in
// display pixels.
using TarrayPoint = std::array<TpointReel, nombreStylesDrag>;

// Size in pixels of the reference marks (arms of crosses, arrow heads) and
// the distance within which a click grabs a reference point. 5 at start;
// the shell sets it from the screen (InitTailleRepere), the video window
// from its picture width (picture width div 100).
extern int tailleRepere;
// Screen width div 256, at least 5.
void InitTailleRepere(int largeurEcran);
