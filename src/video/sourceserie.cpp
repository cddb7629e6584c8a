#include "video/sourceserie.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The kind a picture's first bytes tell (each kind's signature), whatever
// its name; none when they tell no kind.
AVCodecID CodecDuContenu(const std::uint8_t* o, std::size_t n) {
  const auto commence = [o, n](const char* signature, std::size_t longueur) {
    return n >= longueur && std::memcmp(o, signature, longueur) == 0;
  };
  if (commence("\x89PNG\r\n\x1a\n", 8)) return AV_CODEC_ID_PNG;
  if (commence("\xFF\xD8\xFF", 3)) return AV_CODEC_ID_MJPEG;
  if (commence("GIF87a", 6) || commence("GIF89a", 6)) return AV_CODEC_ID_GIF;
  if (commence("II*\0", 4) || commence("MM\0*", 4)) return AV_CODEC_ID_TIFF;
  if (commence("BM", 2)) return AV_CODEC_ID_BMP;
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

// The size a picture's header declares, read from its bytes for the five
// kinds (PNG's IHDR, GIF's screen, BMP's DIB header, JPEG's frame header,
// TIFF's first directory); false when the header is not there whole. The
// decoder, which drops the size it refuses, cannot tell a picture too
// large from one that is no picture.
bool TailleDeclaree(AVCodecID id, const std::uint8_t* o, std::size_t n, std::int64_t& l, std::int64_t& h) {
  auto be16 = [o](std::size_t i) { return std::int64_t{o[i]} << 8 | o[i + 1]; };
  auto le16 = [o](std::size_t i) { return std::int64_t{o[i + 1]} << 8 | o[i]; };
  auto be32 = [&](std::size_t i) { return be16(i) << 16 | be16(i + 2); };
  auto le32 = [&](std::size_t i) { return le16(i + 2) << 16 | le16(i); };
  switch (id) {
    case AV_CODEC_ID_PNG:
      if (n < 24 || std::memcmp(o, "\x89PNG\r\n\x1a\n", 8) != 0 || std::memcmp(o + 12, "IHDR", 4) != 0) return false;
      l = be32(16), h = be32(20);
      return true;
    case AV_CODEC_ID_GIF:
      if (n < 10 || (std::memcmp(o, "GIF87a", 6) != 0 && std::memcmp(o, "GIF89a", 6) != 0)) return false;
      l = le16(6), h = le16(8);
      return true;
    case AV_CODEC_ID_BMP: {
      if (n < 26 || o[0] != 'B' || o[1] != 'M') return false;
      // A header is one of the known DIB sizes; noise after "BM" declares
      // nothing (its "sizes" would call it too large).
      const std::int64_t dib = le32(14);
      if (dib != 12 && dib != 16 && dib != 40 && dib != 52 && dib != 56 && dib != 64 && dib != 108 && dib != 124)
        return false;
      if (dib == 12) {
        if (n < 26 || le16(22) != 1) return false;
        l = le16(18), h = le16(20);
        return true;
      }
      if (n < 30 || le16(26) != 1) return false;  // one plane
      const std::int64_t bits = le16(28);
      if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32 && bits != 64)
        return false;
      const auto signe = [](std::int64_t v) { return v >= (std::int64_t{1} << 31) ? v - (std::int64_t{1} << 32) : v; };
      l = signe(le32(18)), h = signe(le32(22));
      if (h < 0) h = -h;
      return true;
    }
    case AV_CODEC_ID_MJPEG: {
      if (n < 4 || o[0] != 0xFF || o[1] != 0xD8) return false;
      std::size_t i = 2;
      while (i + 4 <= n) {
        if (o[i] != 0xFF) return false;
        const std::uint8_t m = o[i + 1];
        if (m == 0xFF) {
          ++i;
          continue;
        }
        const bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (sof) {
          if (i + 9 > n) return false;
          h = be16(i + 5), l = be16(i + 7);
          return true;
        }
        i += 2 + static_cast<std::size_t>(be16(i + 2));
      }
      return false;
    }
    case AV_CODEC_ID_TIFF: {
      if (n < 8) return false;
      const bool petit = o[0] == 'I' && o[1] == 'I';
      if (!petit && !(o[0] == 'M' && o[1] == 'M')) return false;
      auto u16 = [&](std::size_t i) { return petit ? le16(i) : be16(i); };
      auto u32 = [&](std::size_t i) { return petit ? le32(i) : be32(i); };
      const std::size_t ifd = static_cast<std::size_t>(u32(4));
      if (ifd > n || n - ifd < 2) return false;
      const std::size_t entrees = static_cast<std::size_t>(u16(ifd));
      l = h = -1;
      for (std::size_t k = 0; k < entrees; ++k) {
        const std::size_t e = ifd + 2 + 12 * k;
        if (e + 12 > n) return false;
        const std::int64_t tag = u16(e), type = u16(e + 2);
        const std::int64_t v = type == 3 ? u16(e + 8) : u32(e + 8);
        if (tag == 256) l = v;
        if (tag == 257) h = v;
        if (l >= 0 && h >= 0) return true;
      }
      return false;
    }
    default: return false;
  }
}

}  // namespace

bool LitImageFichier(const std::string& nom, TimageRGB& image, std::string& erreur, int largeur,
                     int hauteur) {
  AVCodecID id = CodecDe(nom);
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
  if (taille <= 0) {
    erreur = "Image illisible (fichier vide) : " + nom;
    return false;
  }
  if (taille > octetsMaxiImage) {
    erreur = "Image trop grande : " + nom;
    return false;
  }
  std::vector<std::uint8_t> octets(static_cast<std::size_t>(taille) + AV_INPUT_BUFFER_PADDING_SIZE, 0);
  f.read(reinterpret_cast<char*>(octets.data()), taille);
  if (!f) {
    erreur = "Impossible de lire l'image : " + nom;
    return false;
  }
  // The kind is the content's (a PNG saved as .jpg is a PNG); the name's
  // when the first bytes tell none.
  if (const AVCodecID lu = CodecDuContenu(octets.data(), static_cast<std::size_t>(taille)); lu != AV_CODEC_ID_NONE)
    id = lu;
  const std::string endommagee = "Image endommagée ou illisible : " + nom;
  const std::string tropGrande = "Image trop grande : " + nom;
  // Too large only when the header says so; anything else that fails is
  // a picture that cannot be read.
  std::int64_t lDeclaree = 0, hDeclaree = 0;
  if (TailleDeclaree(id, octets.data(), static_cast<std::size_t>(taille), lDeclaree, hDeclaree) &&
      (lDeclaree > coteMaxiImage || hDeclaree > coteMaxiImage ||
       (lDeclaree > 0 && hDeclaree > 0 && !DimensionsAdmises(lDeclaree, hDeclaree)))) {
    erreur = tropGrande;
    return false;
  }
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
  if (avcodec_send_packet(d.codec, d.paquet) < 0) {
    erreur = endommagee;
    return false;
  }
  avcodec_send_packet(d.codec, nullptr);
  if (avcodec_receive_frame(d.codec, d.trame) < 0) {
    erreur = endommagee;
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
