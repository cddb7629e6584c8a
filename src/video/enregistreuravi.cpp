/*
 * Encodes RGB pictures as Motion JPEG in an AVI file, and separately writes a single picture as a
 * BMP. A clip goes through ouvre, any number of ajoute calls, then ferme. Each picture is scaled
 * into the one reusable frame trame, sent to the encoder by envoie, and the resulting packets go
 * to the muxer. That frame keeps the last picture between calls, which is how gaps in time are
 * filled.
 */
#include "video/enregistreuravi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "numeric/contextesffmpeg.h"
#include "numeric/journalffmpeg.h"
#include "numeric/dossiers.h"
#include "video/conversionrgb.h"

// numero is the next free place in the clip and serves directly as the time stamp, since the
// codec's time base is one frame. enTete is set only once the header is written, and it is what
// ouvert reports.
struct TenregistreurAVI::Prive : TcontextesFFmpeg {
  AVStream* flux = nullptr;
  int largeurConv = 0, hauteurConv = 0;
  std::int64_t numero = 0;
  bool enTete = false;

  // Sends one frame and drains every packet ready. EAGAIN means that the encoder wants more input;
  // a null t starts the flush, which ends with AVERROR_EOF.
  bool envoie(AVFrame* t) {
    if (avcodec_send_frame(codec, t) < 0) return false;
    for (;;) {
      const int r = avcodec_receive_packet(codec, paquet);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      // The muxer may replace the stream's time base when the header is written, so the packet's
      // times are converted from the codec's units.
      av_packet_rescale_ts(paquet, codec->time_base, flux->time_base);
      paquet->stream_index = flux->index;
      const int e = av_interleaved_write_frame(format, paquet);
      av_packet_unref(paquet);
      if (e < 0) return false;
    }
  }
  // The stream belongs to the format context, so its pointer is only cleared here, never freed
  // separately.
  void libere() {
    TcontextesFFmpeg::libere();
    flux = nullptr;
    enTete = false;
  }
};

TenregistreurAVI::TenregistreurAVI() : p_(std::make_unique<Prive>()) {}

TenregistreurAVI::~TenregistreurAVI() {
  // A clip still open is ended properly; its error message has nowhere to go and is dropped.
  std::string e;
  if (ouvert()) ferme(e);
  p_->libere();
}

bool TenregistreurAVI::ouvert() const { return p_->enTete; }
// Counts the repeated frames too, and keeps its value after ferme until the next ouvre.
int TenregistreurAVI::nombreImages() const { return static_cast<int>(p_->numero); }

namespace {

// The rate as the clip stores it, a fraction (rounded to an integer, every
// time of a 7.5 frames/s clip would be 6.25 % short): the NTSC rates are
// n×1000/1001, other rates are kept to the thousandth (7.5 is 15/2, 29.97
// is 2997/100).
AVRational FractionFrequence(double frequence) {
  // Written as a negation so that NaN also falls back to 25 frames/s.
  if (!(frequence > 0 && frequence <= 1000)) return AVRational{25, 1};
  // 30000/1001 multiplied by 1.001 gives 30 to within rounding and is recognised; 29.97 gives
  // 29.99997 and stays a decimal rate.
  const double ntsc = frequence * 1.001;
  if (std::abs(ntsc - std::round(ntsc)) < 1e-9 * ntsc)
    return AVRational{static_cast<int>(std::lround(ntsc)) * 1000, 1001};
  AVRational q{static_cast<int>(std::lround(frequence * 1000)), 1000};
  av_reduce(&q.num, &q.den, q.num, q.den, 1 << 30);
  // A rate under 0.0005 rounds to a zero numerator, which would make the inverse time base
  // invalid.
  return q.num > 0 ? q : AVRational{25, 1};
}

}  // namespace

bool TenregistreurAVI::ouvre(const std::string& nom, int largeur, int hauteur, double frequence,
                             std::string& erreur) {
  p_->libere();
  p_->numero = 0;
  // The message is set in advance so that each early return carries it; only success clears it.
  erreur = "Impossible de créer la vidéo " + nom;
  if (largeur <= 0 || hauteur <= 0) return false;
  const AVRational fps = FractionFrequence(frequence);
  if (std::string raison; !ChargeFFmpeg(raison)) {
    erreur += " : " + raison;
    return false;
  }
  Prive& p = *p_;
  if (!p.creeSortie(nom, "avi")) return false;
  p.flux = avformat_new_stream(p.format, nullptr);
  const bool enteteGlobal = p.format->oformat->flags & AVFMT_GLOBALHEADER;
  // Even sizes for the 4:2:0 chroma.
  const int l = largeur & ~1, h = hauteur & ~1;
  // A side of one pixel becomes 0 once made even and is refused here.
  if (!p.flux || l == 0 || h == 0 ||
      !p.ouvreCodec(avcodec_find_encoder(AV_CODEC_ID_MJPEG), nullptr,
                    [&](AVCodecContext& c) {
                      c.width = l;
                      c.height = h;
                      c.pix_fmt = AV_PIX_FMT_YUVJ420P;
                      c.time_base = av_inv_q(fps);
                      c.framerate = fps;
                      // Asks for a constant quantiser of 3 rather than a bit rate; global_quality
                      // is expressed in lambda units, hence the factor.
                      c.flags |= AV_CODEC_FLAG_QSCALE;
                      c.global_quality = FF_QP2LAMBDA * 3;
                      if (enteteGlobal) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
                    }) ||
      avcodec_parameters_from_context(p.flux->codecpar, p.codec) < 0) {
    p.libere();
    return false;
  }
  p_->flux->time_base = p_->codec->time_base;
  p_->trame->format = p_->codec->pix_fmt;
  p_->trame->width = p_->codec->width;
  p_->trame->height = p_->codec->height;
  // The frame's format and size must be set before its buffer is allocated, and the file must be
  // open before the header is written.
  if (av_frame_get_buffer(p_->trame, 0) < 0 || !p_->ouvreFichierSortie(nom) ||
      avformat_write_header(p_->format, nullptr) < 0) {
    p_->libere();
    return false;
  }
  p_->enTete = true;
  erreur.clear();
  return true;
}

bool TenregistreurAVI::ajoute(const TimageRGB& image, std::string& erreur, double temps) {
  erreur = "Impossible d'écrire la vidéo";
  if (!p_->enTete || image.vide()) return false;
  // The scaler is kept from one picture to the next and rebuilt only when the picture's size
  // changes.
  if (!p_->echelle || p_->largeurConv != image.largeur || p_->hauteurConv != image.hauteur) {
    sws_freeContext(p_->echelle);
    p_->echelle = sws_getContext(image.largeur, image.hauteur, AV_PIX_FMT_RGB24, p_->codec->width,
                                 p_->codec->height, AV_PIX_FMT_YUVJ420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    p_->largeurConv = image.largeur;
    p_->hauteurConv = image.hauteur;
    if (!p_->echelle) return false;
  }
  std::int64_t place = p_->numero;
  // The first picture always takes place 0. NaN fails these comparisons and so takes the next
  // place, like a negative time.
  if (p_->numero > 0 && temps >= 0 && temps < 1e7) {
    const AVRational f = p_->codec->framerate;
    // A frame early for its place (jitter) takes the next one; a gap is
    // bounded to ten seconds, against a time stamp gone astray.
    const std::int64_t auTemps = std::llround(temps * f.num / f.den);
    // At 10 frames/s with numero at 5, a time of 0.8 s gives place 8: places 5, 6 and 7 repeat the
    // previous picture and the new one goes to 8.
    place = std::clamp(auTemps, p_->numero, p_->numero + 10 * f.num / f.den);
  }
  // The places of frames the camera did not deliver keep the previous one.
  for (; p_->numero < place; ++p_->numero) {
    // trame still holds the last picture, so only its time stamp changes; this must come before
    // the conversion below.
    p_->trame->pts = p_->numero;
    if (!p_->envoie(p_->trame)) return false;
  }
  // The encoder may still hold a reference to the buffer. This call then gives the frame a new
  // one, so data and linesize must be read after it.
  if (av_frame_make_writable(p_->trame) < 0) return false;
  if (!ConvertitDepuisRGB(p_->echelle, image, p_->trame->data, p_->trame->linesize)) return false;
  p_->trame->pts = p_->numero++;
  if (!p_->envoie(p_->trame)) return false;
  erreur.clear();
  return true;
}

bool TenregistreurAVI::ferme(std::string& erreur) {
  if (!p_->enTete) return true;
  // The flush comes before the trailer so that delayed packets reach the file. The trailer is
  // attempted even if the flush failed, and either failure makes the result false.
  bool ok = p_->envoie(nullptr);
  ok = av_write_trailer(p_->format) >= 0 && ok;
  p_->libere();
  erreur = ok ? "" : "Impossible de terminer la vidéo";
  return ok;
}

bool EcritBMP(const std::string& nom, const TimageRGB& image) {
  if (image.vide()) return false;
  // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, stored as 16.
  const std::uint32_t ligne = (static_cast<std::uint32_t>(image.largeur) * 3 + 3) & ~3u;
  const std::uint32_t taillePixels = ligne * static_cast<std::uint32_t>(image.hauteur);
  std::string f(54, '\0');
  // Writes the number low byte first, whatever the machine's own byte order.
  auto mot = [&](std::size_t pos, std::uint32_t v, int octets) {
    for (int i = 0; i < octets; ++i) f[pos + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  f[0] = 'B';
  f[1] = 'M';
  mot(2, 54 + taillePixels, 4);
  mot(10, 54, 4);
  mot(14, 40, 4);
  mot(18, static_cast<std::uint32_t>(image.largeur), 4);
  mot(22, static_cast<std::uint32_t>(image.hauteur), 4);
  mot(26, 1, 2);
  mot(28, 24, 2);
  mot(34, taillePixels, 4);
  mot(38, 2835, 4);
  mot(42, 2835, 4);
  f.reserve(54 + taillePixels);
  // A positive height in the header means that rows are stored from the bottom up, each pixel as
  // blue, green, red.
  for (int y = image.hauteur - 1; y >= 0; --y) {
    const std::uint8_t* p = image.pixel(0, y);
    for (int x = 0; x < image.largeur; ++x, p += 3) {
      f += static_cast<char>(p[2]);
      f += static_cast<char>(p[1]);
      f += static_cast<char>(p[0]);
    }
    f.append(ligne - static_cast<std::uint32_t>(image.largeur) * 3, '\0');
  }
  return EcritFichierAtomique(nom, f);
}
