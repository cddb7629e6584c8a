#include "video/conversionrgb.h"

#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace {

// An RGB24 frame of the picture's size with FFmpeg's alignment and padding.
struct TrameRGB {
  AVFrame* t = nullptr;
  TrameRGB(int largeur, int hauteur) {
    t = av_frame_alloc();
    if (!t) return;
    t->format = AV_PIX_FMT_RGB24;
    t->width = largeur;
    t->height = hauteur;
    if (av_frame_get_buffer(t, 0) < 0) av_frame_free(&t);
  }
  ~TrameRGB() { av_frame_free(&t); }
  TrameRGB(const TrameRGB&) = delete;
  TrameRGB& operator=(const TrameRGB&) = delete;
};

}  // namespace

bool ConvertitVersRGB(SwsContext* s, const std::uint8_t* const source[], const int pasSource[],
                      int hauteurSource, TimageRGB& image) {
  if (!s || image.vide()) return false;
  TrameRGB travail(image.largeur, image.hauteur);
  if (!travail.t) return false;
  if (sws_scale(s, source, pasSource, 0, hauteurSource, travail.t->data, travail.t->linesize) <= 0) return false;
  const std::size_t ligne = static_cast<std::size_t>(image.largeur) * 3;
  for (int y = 0; y < image.hauteur; ++y)
    std::memcpy(image.pixel(0, y), travail.t->data[0] + static_cast<std::ptrdiff_t>(y) * travail.t->linesize[0], ligne);
  return true;
}

bool ConvertitDepuisRGB(SwsContext* s, const TimageRGB& image, std::uint8_t* const dest[], const int pasDest[]) {
  if (!s || image.vide()) return false;
  TrameRGB travail(image.largeur, image.hauteur);
  if (!travail.t) return false;
  const std::size_t ligne = static_cast<std::size_t>(image.largeur) * 3;
  for (int y = 0; y < image.hauteur; ++y)
    std::memcpy(travail.t->data[0] + static_cast<std::ptrdiff_t>(y) * travail.t->linesize[0], image.pixel(0, y), ligne);
  return sws_scale(s, travail.t->data, travail.t->linesize, 0, image.hauteur, dest, pasDest) > 0;
}
