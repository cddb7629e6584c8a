#include "video/conversionrgb.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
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
  if (ok) CopieTrameRGB(t, image);
  travail.rend();
  return ok;
}

bool BandesParalleles(int formatSource, int hauteurSource) {
  // A Bayer mosaic is converted two rows at a time: the scaler aborts on a
  // band of one row, which bands of an odd height give.
  const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(formatSource));
  return d && !(d->flags & AV_PIX_FMT_FLAG_BAYER) && hauteurSource >= hauteurMiniBandes;
}

SwsContext* EchelleVersRGBParallele(SwsContext* ancienne, int largeurSource, int hauteurSource, int formatSource,
                                    int largeur, int hauteur) {
  const std::pair<const char*, std::int64_t> reglages[] = {
      {"srcw", largeurSource}, {"srch", hauteurSource}, {"src_format", formatSource},
      {"dstw", largeur},       {"dsth", hauteur},       {"dst_format", AV_PIX_FMT_RGB24},
      {"sws_flags", SWS_BILINEAR}};
  if (ancienne) {
    bool pareille = true;
    for (const auto& [nom, valeur] : reglages) {
      std::int64_t v = 0;
      pareille = pareille && av_opt_get_int(ancienne, nom, 0, &v) >= 0 && v == valeur;
    }
    if (pareille) return ancienne;
    sws_freeContext(ancienne);
  }
  auto cree = [&reglages](bool bandes) -> SwsContext* {
    SwsContext* s = sws_alloc_context();
    if (!s) return nullptr;
    bool ok = av_opt_set_int(s, "threads", bandes ? 0 : 1, 0) >= 0;
    for (const auto& [nom, valeur] : reglages) ok = ok && av_opt_set_int(s, nom, valeur, 0) >= 0;
    if (!ok || sws_init_context(s, nullptr, nullptr) < 0) {
      sws_freeContext(s);
      return nullptr;
    }
    return s;
  };
  // libswscale loses the contexts of its bands when a threaded set-up
  // fails (a format it cannot take at that size): a single-thread context
  // first shows that the conversion can be made.
  SwsContext* seul = cree(false);
  if (!seul || !BandesParalleles(formatSource, hauteurSource)) return seul;
  SwsContext* bandes = cree(true);
  if (!bandes) return seul;
  sws_freeContext(seul);
  return bandes;
}

bool ConvertitTrameRGB(SwsContext* s, const AVFrame* source, AVFrame* dest) {
  return s && source && dest && sws_scale_frame(s, dest, source) >= 0;
}

void CopieTrameRGB(const AVFrame* rgb, TimageRGB& image) {
  if (image.largeur != rgb->width || image.hauteur != rgb->height ||
      image.octets.size() != static_cast<std::size_t>(rgb->width) * static_cast<std::size_t>(rgb->height) * 3)
    image = TimageRGB(rgb->width, rgb->height);
  const std::size_t ligne = static_cast<std::size_t>(image.largeur) * 3;
  if (static_cast<std::size_t>(rgb->linesize[0]) == ligne) {
    std::memcpy(image.octets.data(), rgb->data[0], image.octets.size());
    return;
  }
  for (int y = 0; y < image.hauteur; ++y)
    std::memcpy(image.pixel(0, y), rgb->data[0] + static_cast<std::ptrdiff_t>(y) * rgb->linesize[0], ligne);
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
