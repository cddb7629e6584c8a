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
