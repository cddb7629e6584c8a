// A picture in memory: 8-bit RGB, rows top to bottom, three bytes a pixel
// and no padding. Frames of a video, pictures of a series, camera
// snapshots and pictures opened for pointing all travel in this form, so
// the pointing, tracking and profile code reads one layout.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The largest picture or frame decoded, in pixels (8192 x 8192): the decoders
// refuse a larger one before they allocate anything for it.
inline constexpr std::int64_t PixelsMaxiImage = std::int64_t{8192} * 8192;

// True when a picture of l x h pixels may be decoded.
inline bool DimensionsAdmises(std::int64_t l, std::int64_t h) {
  return l > 0 && h > 0 && l <= PixelsMaxiImage / h;
}

struct TimageRGB {
  int largeur = 0;
  int hauteur = 0;
  std::vector<std::uint8_t> octets;  // largeur*hauteur*3

  TimageRGB() = default;
  TimageRGB(int l, int h) : largeur(l > 0 ? l : 0), hauteur(h > 0 ? h : 0) {
    octets.assign(static_cast<std::size_t>(largeur) * static_cast<std::size_t>(hauteur) * 3, 0);
  }
  bool vide() const { return largeur <= 0 || hauteur <= 0; }
  bool dedans(int x, int y) const { return x >= 0 && y >= 0 && x < largeur && y < hauteur; }
  // Pixel (x, y); the caller checks dedans first.
  const std::uint8_t* pixel(int x, int y) const {
    return octets.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(largeur) +
                            static_cast<std::size_t>(x)) * 3;
  }
  std::uint8_t* pixel(int x, int y) {
    return octets.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(largeur) +
                            static_cast<std::size_t>(x)) * 3;
  }
};
