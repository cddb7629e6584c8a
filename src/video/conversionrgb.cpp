#include "video/conversionrgb.h"

#include <cstdint>
#include <cstring>
#include <memory>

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

// The work frame of the conversions to RGB, kept from one to the next while
// the size stays (a video's frames, one after another), up to the size of
// a 4K frame; a larger one is freed after its conversion.
struct TtravailRGB {
  std::unique_ptr<TrameRGB> trame;
  AVFrame* pour(int largeur, int hauteur) {
    if (!trame || !trame->t || trame->t->width != largeur || trame->t->height != hauteur)
      trame = std::make_unique<TrameRGB>(largeur, hauteur);
    return trame->t;
  }
  void rend() {
    if (trame && trame->t && std::int64_t{trame->t->width} * trame->t->height > std::int64_t{3840} * 2160)
      trame.reset();
  }
};

}  // namespace

bool ConvertitVersRGB(SwsContext* s, const std::uint8_t* const source[], const int pasSource[],
                      int hauteurSource, TimageRGB& image) {
  if (!s || image.vide()) return false;
  thread_local TtravailRGB travail;
  AVFrame* t = travail.pour(image.largeur, image.hauteur);
  if (!t) return false;
  const bool ok = sws_scale(s, source, pasSource, 0, hauteurSource, t->data, t->linesize) > 0;
  if (ok) {
    const std::size_t ligne = static_cast<std::size_t>(image.largeur) * 3;
    for (int y = 0; y < image.hauteur; ++y)
      std::memcpy(image.pixel(0, y), t->data[0] + static_cast<std::ptrdiff_t>(y) * t->linesize[0], ligne);
  }
  travail.rend();
  return ok;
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
