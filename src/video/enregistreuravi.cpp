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

#include "numeric/journalffmpeg.h"
#include "numeric/dossiers.h"
#include "video/conversionrgb.h"

struct TenregistreurAVI::Prive {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* flux = nullptr;
  AVFrame* trame = nullptr;
  AVPacket* paquet = nullptr;
  SwsContext* conversion = nullptr;
  int largeurConv = 0, hauteurConv = 0;
  std::int64_t numero = 0;
  bool enTete = false;

  bool envoie(AVFrame* t) {
    if (avcodec_send_frame(codec, t) < 0) return false;
    for (;;) {
      const int r = avcodec_receive_packet(codec, paquet);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      av_packet_rescale_ts(paquet, codec->time_base, flux->time_base);
      paquet->stream_index = flux->index;
      const int e = av_interleaved_write_frame(format, paquet);
      av_packet_unref(paquet);
      if (e < 0) return false;
    }
  }
  void libere() {
    sws_freeContext(conversion);
    conversion = nullptr;
    av_packet_free(&paquet);
    av_frame_free(&trame);
    avcodec_free_context(&codec);
    if (format) {
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
      format = nullptr;
    }
    flux = nullptr;
    enTete = false;
  }
};

TenregistreurAVI::TenregistreurAVI() : p_(std::make_unique<Prive>()) {}

TenregistreurAVI::~TenregistreurAVI() {
  std::string e;
  if (ouvert()) ferme(e);
  p_->libere();
}

bool TenregistreurAVI::ouvert() const { return p_->enTete; }
int TenregistreurAVI::nombreImages() const { return static_cast<int>(p_->numero); }

namespace {

// The rate as the clip stores it, a fraction (rounded to an integer, every
// time of a 7.5 frames/s clip would be 6.25 % short): the NTSC rates are
// n×1000/1001, other rates are kept to the thousandth (7.5 is 15/2, 29.97
// is 2997/100).
AVRational FractionFrequence(double frequence) {
  if (!(frequence > 0 && frequence <= 1000)) return AVRational{25, 1};
  const double ntsc = frequence * 1.001;
  if (std::abs(ntsc - std::round(ntsc)) < 1e-9 * ntsc)
    return AVRational{static_cast<int>(std::lround(ntsc)) * 1000, 1001};
  AVRational q{static_cast<int>(std::lround(frequence * 1000)), 1000};
  av_reduce(&q.num, &q.den, q.num, q.den, 1 << 30);
  return q.num > 0 ? q : AVRational{25, 1};
}

}  // namespace

bool TenregistreurAVI::ouvre(const std::string& nom, int largeur, int hauteur, double frequence,
                             std::string& erreur) {
  p_->libere();
  p_->numero = 0;
  erreur = "Impossible de créer la vidéo " + nom;
  if (largeur <= 0 || hauteur <= 0) return false;
  const AVRational fps = FractionFrequence(frequence);
  if (std::string raison; !ChargeFFmpeg(raison)) {
    erreur += " : " + raison;
    return false;
  }
  if (avformat_alloc_output_context2(&p_->format, nullptr, "avi", nom.c_str()) < 0 || !p_->format) return false;
  const AVCodec* c = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
  if (!c) {
    p_->libere();
    return false;
  }
  p_->flux = avformat_new_stream(p_->format, nullptr);
  p_->codec = avcodec_alloc_context3(c);
  p_->trame = av_frame_alloc();
  p_->paquet = av_packet_alloc();
  if (!p_->flux || !p_->codec || !p_->trame || !p_->paquet) {
    p_->libere();
    return false;
  }
  // Even sizes for the 4:2:0 chroma.
  p_->codec->width = largeur & ~1;
  p_->codec->height = hauteur & ~1;
  if (p_->codec->width == 0 || p_->codec->height == 0) {
    p_->libere();
    return false;
  }
  p_->codec->pix_fmt = AV_PIX_FMT_YUVJ420P;
  p_->codec->time_base = av_inv_q(fps);
  p_->codec->framerate = fps;
  p_->codec->flags |= AV_CODEC_FLAG_QSCALE;
  p_->codec->global_quality = FF_QP2LAMBDA * 3;
  if (p_->format->oformat->flags & AVFMT_GLOBALHEADER) p_->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(p_->codec, c, nullptr) < 0 ||
      avcodec_parameters_from_context(p_->flux->codecpar, p_->codec) < 0) {
    p_->libere();
    return false;
  }
  p_->flux->time_base = p_->codec->time_base;
  p_->trame->format = p_->codec->pix_fmt;
  p_->trame->width = p_->codec->width;
  p_->trame->height = p_->codec->height;
  if (av_frame_get_buffer(p_->trame, 0) < 0 || avio_open(&p_->format->pb, nom.c_str(), AVIO_FLAG_WRITE) < 0 ||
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
  if (!p_->conversion || p_->largeurConv != image.largeur || p_->hauteurConv != image.hauteur) {
    sws_freeContext(p_->conversion);
    p_->conversion = sws_getContext(image.largeur, image.hauteur, AV_PIX_FMT_RGB24, p_->codec->width,
                                    p_->codec->height, AV_PIX_FMT_YUVJ420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    p_->largeurConv = image.largeur;
    p_->hauteurConv = image.hauteur;
    if (!p_->conversion) return false;
  }
  std::int64_t place = p_->numero;
  if (p_->numero > 0 && temps >= 0 && temps < 1e7) {
    const AVRational f = p_->codec->framerate;
    // A frame early for its place (jitter) takes the next one; a gap is
    // bounded to ten seconds, against a time stamp gone astray.
    const std::int64_t auTemps = std::llround(temps * f.num / f.den);
    place = std::clamp(auTemps, p_->numero, p_->numero + 10 * f.num / f.den);
  }
  // The places of frames the camera did not deliver keep the previous one.
  for (; p_->numero < place; ++p_->numero) {
    p_->trame->pts = p_->numero;
    if (!p_->envoie(p_->trame)) return false;
  }
  if (av_frame_make_writable(p_->trame) < 0) return false;
  if (!ConvertitDepuisRGB(p_->conversion, image, p_->trame->data, p_->trame->linesize)) return false;
  p_->trame->pts = p_->numero++;
  if (!p_->envoie(p_->trame)) return false;
  erreur.clear();
  return true;
}

bool TenregistreurAVI::ferme(std::string& erreur) {
  if (!p_->enTete) return true;
  bool ok = p_->envoie(nullptr);
  ok = av_write_trailer(p_->format) >= 0 && ok;
  p_->libere();
  erreur = ok ? "" : "Impossible de terminer la vidéo";
  return ok;
}

bool EcritBMP(const std::string& nom, const TimageRGB& image) {
  if (image.vide()) return false;
  const std::uint32_t ligne = (static_cast<std::uint32_t>(image.largeur) * 3 + 3) & ~3u;
  const std::uint32_t taillePixels = ligne * static_cast<std::uint32_t>(image.hauteur);
  std::string f(54, '\0');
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
