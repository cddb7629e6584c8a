#include "video/sourceserie.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "numeric/contextesffmpeg.h"
#include "numeric/journalffmpeg.h"
#include "numeric/litnombre.h"
#include "video/conversionrgb.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}


namespace {

constexpr int tailleCacheSerie = 8;
constexpr int coteMaxiImage = 16384;
constexpr std::streamoff octetsMaxiImage = std::streamoff(512) << 20;

AVCodecID CodecDe(const std::string& nom) {
  const auto point = nom.find_last_of('.');
  if (point == std::string::npos) return AV_CODEC_ID_NONE;
  std::string ext = nom.substr(point + 1);
  for (char& c : ext) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (ext == "BMP") return AV_CODEC_ID_BMP;
  if (ext == "JPG" || ext == "JPEG") return AV_CODEC_ID_MJPEG;
  if (ext == "PNG") return AV_CODEC_ID_PNG;
  if (ext == "GIF") return AV_CODEC_ID_GIF;
  if (ext == "TIF" || ext == "TIFF") return AV_CODEC_ID_TIFF;
  return AV_CODEC_ID_NONE;
}

// The orientation a camera wrote in the picture's EXIF block (1 to 8; 1:
// shown as stored).
int OrientationExif(const AVFrame* t) {
  const AVDictionaryEntry* e = av_dict_get(t->metadata, "Orientation", nullptr, 0);
  if (!e) return 1;
  int o = 1;
  TexteEntier(e->value, o);
  return o >= 1 && o <= 8 ? o : 1;
}

// The picture turned as the orientation says it is to be shown.
TimageRGB Oriente(const TimageRGB& im, int orientation) {
  const int l = im.largeur, h = im.hauteur;
  const bool tourne = orientation >= 5;
  TimageRGB r(tourne ? h : l, tourne ? l : h);
  for (int y = 0; y < r.hauteur; ++y)
    for (int x = 0; x < r.largeur; ++x) {
      int xs = x, ys = y;  // the stored pixel shown at (x, y)
      switch (orientation) {
        case 2: xs = l - 1 - x; break;
        case 3: xs = l - 1 - x, ys = h - 1 - y; break;
        case 4: ys = h - 1 - y; break;
        case 5: xs = y, ys = x; break;
        case 6: xs = y, ys = h - 1 - x; break;
        case 7: xs = l - 1 - y, ys = h - 1 - x; break;
        case 8: xs = l - 1 - y, ys = x; break;
        default: break;
      }
      const std::uint8_t* s = im.pixel(xs, ys);
      std::copy(s, s + 3, r.pixel(x, y));
    }
  return r;
}

}  // namespace

bool LitImageFichier(const std::string& nom, TimageRGB& image, std::string& erreur, int largeur,
                     int hauteur) {
  const AVCodecID id = CodecDe(nom);
  if (id == AV_CODEC_ID_NONE) {
    erreur = "Format d'image non reconnu : " + nom;
    return false;
  }
  // A FIFO or a device would block the window: only a regular file is read.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(nom, ec)) {
    erreur = "Impossible de lire l'image : " + nom;
    return false;
  }
  std::ifstream f(nom, std::ios::binary);
  if (!f) {
    erreur = "Impossible de lire l'image : " + nom;
    return false;
  }
  f.seekg(0, std::ios::end);
  const std::streamoff taille = f.tellg();
  f.seekg(0);
  if (taille <= 0 || taille > octetsMaxiImage) {
    erreur = "Image vide ou trop grande : " + nom;
    return false;
  }
  std::vector<std::uint8_t> octets(static_cast<std::size_t>(taille) + AV_INPUT_BUFFER_PADDING_SIZE, 0);
  f.read(reinterpret_cast<char*>(octets.data()), taille);
  if (!f) {
    erreur = "Impossible de lire l'image : " + nom;
    return false;
  }
  const std::string endommagee = "Image endommagée ou illisible : " + nom;
  if (!ChargeFFmpeg(erreur)) return false;
  TcontextesFFmpeg d;
  // The size is checked by the decoder as soon as it reads the header,
  // before a byte of the picture is allocated.
  if (!d.ouvreCodec(avcodec_find_decoder(id), nullptr,
                    [](AVCodecContext& c) { c.max_pixels = PixelsMaxiImage; })) {
    erreur = "Décodeur d'images indisponible pour : " + nom;
    return false;
  }
  d.paquet->data = octets.data();
  d.paquet->size = static_cast<int>(taille);
  const std::string tropGrande = "Image trop grande : " + nom;
  if (avcodec_send_packet(d.codec, d.paquet) < 0) {
    erreur = DimensionsAdmises(d.codec->width, d.codec->height) ? endommagee : tropGrande;
    return false;
  }
  avcodec_send_packet(d.codec, nullptr);
  if (avcodec_receive_frame(d.codec, d.trame) < 0) {
    erreur = d.codec->width > 0 && !DimensionsAdmises(d.codec->width, d.codec->height) ? tropGrande : endommagee;
    return false;
  }
  if (!DimensionsAdmises(d.trame->width, d.trame->height) || d.trame->width > coteMaxiImage || d.trame->height > coteMaxiImage) {
    erreur = tropGrande;
    return false;
  }
  // A picture to turn is converted at its own size, turned, then scaled
  // from a frame of FFmpeg's (the scaler reads whole aligned blocks).
  const int orientation = OrientationExif(d.trame);
  AVFrame* source = d.trame;
  TcontextesFFmpeg tournee;
  if (orientation != 1) {
    d.echelle = sws_getContext(d.trame->width, d.trame->height, static_cast<AVPixelFormat>(d.trame->format),
                               d.trame->width, d.trame->height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr,
                               nullptr);
    TimageRGB stockee(d.trame->width, d.trame->height);
    if (!d.echelle || !ConvertitVersRGB(d.echelle, d.trame->data, d.trame->linesize, d.trame->height, stockee)) {
      erreur = endommagee;
      return false;
    }
    const TimageRGB vue = Oriente(stockee, orientation);
    source = tournee.trame = av_frame_alloc();
    if (source) {
      source->format = AV_PIX_FMT_RGB24;
      source->width = vue.largeur;
      source->height = vue.hauteur;
    }
    if (!source || av_frame_get_buffer(source, 0) < 0) {
      erreur = endommagee;
      return false;
    }
    for (int y = 0; y < vue.hauteur; ++y)
      std::copy_n(vue.pixel(0, y), static_cast<std::size_t>(vue.largeur) * 3,
                  source->data[0] + static_cast<std::ptrdiff_t>(y) * source->linesize[0]);
    sws_freeContext(d.echelle);
    d.echelle = nullptr;
  }
  const int l = largeur > 0 ? largeur : source->width;
  const int h = hauteur > 0 ? hauteur : source->height;
  d.echelle = sws_getContext(source->width, source->height, static_cast<AVPixelFormat>(source->format), l, h,
                             AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!d.echelle) {
    erreur = endommagee;
    return false;
  }
  TimageRGB resultat(l, h);
  if (!ConvertitVersRGB(d.echelle, source->data, source->linesize, source->height, resultat)) {
    erreur = endommagee;
    return false;
  }
  image = std::move(resultat);
  return true;
}

bool TsourceSerie::ouvre(const std::vector<std::string>& noms, std::string& erreur, int nombreMini) {
  if (noms.empty() || static_cast<int>(noms.size()) < nombreMini) {
    erreur = "Trop peu d'images";
    return false;
  }
  TimageRGB premiere;
  if (!LitImageFichier(noms.front(), premiere, erreur)) return false;
  noms_ = noms;
  largeur_ = premiere.largeur;
  hauteur_ = premiere.hauteur;
  cache_.clear();
  cache_.emplace_front(0, std::move(premiere));
  return true;
}

bool TsourceSerie::image(int k, TimageRGB& image, std::string& erreur) {
  if (k < 0 || k >= nombreImages()) {
    erreur = "Image " + std::to_string(k) + " hors de la série";
    return false;
  }
  for (auto it = cache_.begin(); it != cache_.end(); ++it)
    if (it->first == k) {
      cache_.splice(cache_.begin(), cache_, it);
      image = cache_.front().second;
      return true;
    }
  TimageRGB lue;
  if (!LitImageFichier(noms_[static_cast<std::size_t>(k)], lue, erreur, largeur_, hauteur_)) return false;
  cache_.emplace_front(k, lue);
  while (static_cast<int>(cache_.size()) > tailleCacheSerie) cache_.pop_back();
  image = std::move(lue);
  return true;
}
