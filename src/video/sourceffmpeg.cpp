#include "video/sourceffmpeg.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <list>

#include "numeric/contextesffmpeg.h"
#include "numeric/journalffmpeg.h"
#include "numeric/son.h"
#include "video/conversionrgb.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace {

// Containers a video of the class may come in. Everything else (playlists,
// concatenation lists, text "videos", devices) is refused by FFmpeg itself.
constexpr const char* conteneursVideo =
    "mov,mp4,m4a,3gp,3g2,mj2,avi,matroska,webm,asf,mpeg,mpegts,flv,ogg,dv,h264,hevc,"
    "m4v,mpegvideo,mjpeg,nut,mxf,yuv4mpegpipe,rm,wtv,gif";

// Largest frame side accepted: beyond it a few cached frames would fill the
// memory.
constexpr int coteMaxi = 8192;
// A frame at most this far ahead of the decoder is reached by decoding
// forward rather than by seeking.
constexpr int avanceMaxi = 48;
// Time spent at most counting the packets of a video without a duration.
constexpr int dureeComptageMaxi = 1500;
// Memory for the decoded frames kept of the current group of pictures.
constexpr std::int64_t octetsTenues = std::int64_t{128} << 20;
constexpr std::int64_t tenuesMaxiImages = 300;

}  // namespace

struct TetatFFmpeg : TcontextesFFmpeg {
  int flux = -1;
  double baseTemps = 0;  // seconds per time-stamp unit
  bool finFlux = false;  // the decoder is being drained
  // The frames decoded since the last key frame (references to the
  // decoder's pictures, not copies), oldest first, at most tenuesMaxi: a
  // frame of the group asked for again is converted from here instead of
  // decoding the group from its key frame once more. Of the frames reached
  // by a step forward (pas), only the last tenuesPas are kept: the cache
  // holds the last frames shown, and every frame kept makes the decoder
  // write the next ones into pictures out of the processor's caches.
  struct Ttenue {
    int k;
    AVFrame* t;
    bool pas;
  };
  static constexpr int tenuesPas = 2;
  std::list<Ttenue> tenues;
  int tenuesMaxi = 2;
  // The last frames asked for, converted (RGB24 frames of FFmpeg's own, the
  // scaler writing in place: the picture handed back is their one copy),
  // most recent first.
  std::list<std::pair<int, AVFrame*>> images;

  void oublieTenues() {
    for (auto& e : tenues) av_frame_free(&e.t);
    tenues.clear();
  }
  // Keeps the frame just decoded as frame k (pas: reached by a step
  // forward).
  void tiens(int k, bool pas) {
    if (trame->key_frame) oublieTenues();
    int nombrePas = 0;
    for (auto it = tenues.begin(); it != tenues.end();) {
      if (it->k == k) {
        av_frame_free(&it->t);
        it = tenues.erase(it);
      } else {
        nombrePas += it->pas;
        ++it;
      }
    }
    for (auto it = tenues.begin(); pas && nombrePas >= tenuesPas && it != tenues.end();) {
      if (it->pas) {
        av_frame_free(&it->t);
        it = tenues.erase(it);
        --nombrePas;
      } else {
        ++it;
      }
    }
    if (AVFrame* t = av_frame_clone(trame)) tenues.push_back({k, t, pas});
    while (static_cast<int>(tenues.size()) > tenuesMaxi) {
      av_frame_free(&tenues.front().t);
      tenues.pop_front();
    }
  }
  const AVFrame* tenue(int k) const {
    for (const auto& e : tenues)
      if (e.k == k) return e.t;
    return nullptr;
  }

  ~TetatFFmpeg() {
    oublieTenues();
    for (auto& [k, t] : images) av_frame_free(&t);
  }
};

TsourceFFmpeg::TsourceFFmpeg() = default;
TsourceFFmpeg::~TsourceFFmpeg() = default;

bool TsourceFFmpeg::ouverte() const { return e_ != nullptr; }

bool TsourceFFmpeg::decodageParTrames() const {
  return e_ && e_->codec && (e_->codec->active_thread_type & FF_THREAD_FRAME) && e_->codec->thread_count > 1;
}

void TsourceFFmpeg::ferme() {
  e_.reset();
  nom_.clear();
  largeur_ = hauteur_ = nombre_ = 0;
  frequence_ = duree_ = 0;
  nombreCompte_ = false;
  avertissement_.clear();
  pts0_ = 0;
  position_ = -1;
  recherches_ = decodees_ = 0;
}

bool TsourceFFmpeg::ouvre(const std::string& nom, std::string& erreur) {
  ferme();
  if (!ChargeFFmpeg(erreur)) return false;
  auto e = std::make_unique<TetatFFmpeg>();
  const std::string illisible = "Fichier vidéo illisible ou de format non reconnu : " + nom;
  // A FIFO or a device would block the window: only a regular file is read.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(nom, ec) || !ListesInfoRiffPlausibles(nom)) {
    erreur = illisible;
    return false;
  }
  if (!e->ouvreFichier(nom, conteneursVideo)) {
    erreur = illisible;
    return false;
  }
  const AVCodec* codec = nullptr;
  e->flux = av_find_best_stream(e->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (e->flux < 0 || (e->format->streams[e->flux]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
    erreur = e->flux == AVERROR_DECODER_NOT_FOUND
                 ? "Codec vidéo non pris en charge : " + nom
                 : "Aucune image vidéo dans ce fichier : " + nom;
    return false;
  }
  AVStream* st = e->format->streams[e->flux];
  for (unsigned i = 0; i < e->format->nb_streams; ++i)
    if (static_cast<int>(i) != e->flux) e->format->streams[i]->discard = AVDISCARD_ALL;
  const int l = st->codecpar->width, h = st->codecpar->height;
  if (l <= 0 || h <= 0) {
    erreur = "Dimensions de l'image inconnues : " + nom;
    return false;
  }
  if (l > coteMaxi || h > coteMaxi) {
    erreur = "Image vidéo trop grande (" + std::to_string(l) + "x" + std::to_string(h) + ") : " + nom;
    return false;
  }
  // Frames larger than announced are refused before they are allocated.
  // Frame threads where the stream allows them: stepping and playing
  // decode the next frames on every core. After a seek they hold back the
  // first frame until each thread has one, but reaching a frame in a group
  // of pictures decodes the frames before it anyway, each once.
  if (!e->ouvreCodec(codec, st->codecpar, [](AVCodecContext& c) {
        c.max_pixels = PixelsMaxiImage;
        c.thread_count = 0;
        c.thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
      })) {
    erreur = "Codec vidéo non pris en charge : " + nom;
    return false;
  }
  e->baseTemps = av_q2d(st->time_base);

  const AVRational rate = av_guess_frame_rate(e->format, st, nullptr);
  frequence_ = (rate.num > 0 && rate.den > 0) ? av_q2d(rate) : 25.0;
  if (!(frequence_ > 0 && frequence_ < 10000)) frequence_ = 25.0;
  duree_ = 0;
  if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
    duree_ = static_cast<double>(st->duration) * e->baseTemps;
  else if (e->format->duration != AV_NOPTS_VALUE && e->format->duration > 0)
    duree_ = static_cast<double>(e->format->duration) / AV_TIME_BASE;
  largeur_ = l;
  hauteur_ = h;
  nom_ = nom;
  const double n = std::floor(duree_ * frequence_ + 1e-6);
  if (duree_ > 0 && n >= 1 && n < std::numeric_limits<int>::max()) {
    nombre_ = static_cast<int>(n);
  } else {
    // No duration: the video packets are counted (read, not decoded), for
    // a bounded time; a long file's count is then carried on from the part
    // read to its size, and decoding lowers it at the end of the file.
    nombreCompte_ = true;
    long long compte = 0;
    std::int64_t position = -1;
    bool fini = true;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(dureeComptageMaxi);
    while (av_read_frame(e->format, e->paquet) >= 0) {
      if (e->paquet->stream_index == e->flux) {
        ++compte;
        if (e->paquet->pos > 0 && e->paquet->pos < (std::int64_t{1} << 60)) position = e->paquet->pos + e->paquet->size;
      }
      av_packet_unref(e->paquet);
      if ((compte & 255) == 0 && std::chrono::steady_clock::now() > limite) {
        fini = false;
        break;
      }
    }
    const std::int64_t taille = e->format->pb ? avio_size(e->format->pb) : -1;
    if (!fini && position > 0 && taille > position)
      compte = static_cast<long long>(
          std::min(std::ceil(static_cast<double>(compte) * static_cast<double>(taille) / static_cast<double>(position)),
                   static_cast<double>(std::numeric_limits<int>::max())));
    nombre_ = static_cast<int>(std::min<long long>(compte, std::numeric_limits<int>::max()));
    if (av_seek_frame(e->format, e->flux, st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time,
                      AVSEEK_FLAG_BACKWARD) < 0)
      av_seek_frame(e->format, -1, 0, AVSEEK_FLAG_BYTE);
  }
  const int tailleImage = l * h * 3;
  tailleCache_ = std::max(2, std::min(8, (256 << 20) / std::max(1, tailleImage)));
  // Within the memory and within a group's usual length: every decoded
  // frame walks the frames kept, so tiny frames (an animated GIF) kept by
  // the thousand would make a long jump's time grow as its square.
  e->tenuesMaxi = static_cast<int>(
      std::clamp<std::int64_t>(octetsTenues / std::max(1, tailleImage), 2, tenuesMaxiImages));

  // The first frame: the file is refused when nothing can be decoded.
  e_ = std::move(e);
  if (!nombreCompte_) verifieFin();
  bool fin = false;
  std::string erreurTrame;
  if (nombre_ <= 0 || !frameSuivante(erreurTrame, fin)) {
    ferme();
    erreur = "Vidéo endommagée : aucune image ne peut être décodée : " + nom;
    return false;
  }
  pts0_ = e_->trame->best_effort_timestamp == AV_NOPTS_VALUE ? 0 : e_->trame->best_effort_timestamp;
  position_ = 0;
  e_->tiens(0, true);
  if (!convertit(0, e_->trame, nullptr)) {
    ferme();
    erreur = "Format d'image vidéo non pris en charge (" + std::to_string(l) + "x" + std::to_string(h) + ") : " + nom;
    return false;
  }
  return true;
}

void TsourceFFmpeg::verifieFin() {
  AVFormatContext* f = e_->format;
  AVStream* st = f->streams[e_->flux];
  const int annoncees = nombre_;
  const std::int64_t debut = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
  // An index of every frame (mp4, mov) gives each packet's place: the
  // frames from the first one past the file's end are not there.
  const int entrees = avformat_index_get_entries_count(st);
  const std::int64_t taille = f->pb ? avio_size(f->pb) : -1;
  if (entrees >= nombre_ && taille > 0)
    for (int i = 0; i < entrees; ++i) {
      const AVIndexEntry* x = avformat_index_get_entry(st, i);
      if (x && x->pos >= 0 && x->size > 0 && x->pos > taille - x->size) {
        nombre_ = std::min(nombre_, i);
        break;
      }
    }
  // A duration read from the last time stamp (no duration of the stream)
  // ends where the last frame starts, a frame short: the packets of the
  // last second, a bounded number of them, give the last frame's index.
  bool deplace = false;
  const double cible = e_->baseTemps > 0 ? static_cast<double>(debut) + (duree_ - 1.0) / e_->baseTemps : 0.0;
  if (nombre_ == annoncees && st->duration == AV_NOPTS_VALUE && e_->baseTemps > 0 && std::isfinite(cible) &&
      std::abs(cible) < 9e18) {
    deplace = true;
    if (av_seek_frame(f, e_->flux, static_cast<std::int64_t>(std::max<double>(static_cast<double>(debut), cible)),
                      AVSEEK_FLAG_BACKWARD) >= 0) {
      std::int64_t dernier = AV_NOPTS_VALUE;
      constexpr int paquetsMaxi = 4096;
      for (int lus = 0; lus < paquetsMaxi && av_read_frame(f, e_->paquet) >= 0;) {
        if (e_->paquet->stream_index == e_->flux) {
          ++lus;
          const std::int64_t t = e_->paquet->pts != AV_NOPTS_VALUE ? e_->paquet->pts : e_->paquet->dts;
          if (t != AV_NOPTS_VALUE && (dernier == AV_NOPTS_VALUE || t > dernier)) dernier = t;
        }
        av_packet_unref(e_->paquet);
      }
      if (dernier != AV_NOPTS_VALUE) {
        const double k =
            std::round((static_cast<double>(dernier) - static_cast<double>(debut)) * e_->baseTemps * frequence_);
        // Only the frame the duration leaves out is added.
        if (k + 1 > nombre_ && k + 1 <= nombre_ + 1.0) nombre_ = static_cast<int>(k) + 1;
      }
    }
  }
  if (deplace && av_seek_frame(f, e_->flux, debut, AVSEEK_FLAG_BACKWARD) < 0)
    av_seek_frame(f, -1, 0, AVSEEK_FLAG_BYTE);
  if (nombre_ < annoncees)
    avertissement_ = "Vidéo incomplète : " + std::to_string(nombre_) + " images lisibles sur " +
                     std::to_string(annoncees) + " annoncées : " + nom_;
}

int TsourceFFmpeg::indexDe(std::int64_t pts) const {
  if (pts == AV_NOPTS_VALUE) return position_ + 1;
  const double t = static_cast<double>(pts - pts0_) * e_->baseTemps * frequence_;
  return static_cast<int>(std::llround(t));
}

bool TsourceFFmpeg::frameSuivante(std::string& erreur, bool& fin) {
  fin = false;
  for (;;) {
    int r = avcodec_receive_frame(e_->codec, e_->trame);
    if (r == 0) {
      ++decodees_;
      return true;
    }
    if (r == AVERROR_EOF) {
      fin = true;
      return false;
    }
    if (r != AVERROR(EAGAIN)) {
      erreur = "Erreur de décodage de la vidéo";
      return false;
    }
    r = av_read_frame(e_->format, e_->paquet);
    if (r < 0) {
      if (e_->finFlux) {
        fin = true;
        return false;
      }
      e_->finFlux = true;
      avcodec_send_packet(e_->codec, nullptr);  // drain the frames held back
      continue;
    }
    if (e_->paquet->stream_index == e_->flux) {
      // A damaged packet is skipped: the decoder conceals what it can.
      avcodec_send_packet(e_->codec, e_->paquet);
    }
    av_packet_unref(e_->paquet);
  }
}

bool TsourceFFmpeg::chercheAvant(int k) {
  ++recherches_;
  AVStream* st = e_->format->streams[e_->flux];
  const double cible = static_cast<double>(pts0_) + k / (frequence_ * e_->baseTemps);
  int r = -1;
  if (k > 0) r = av_seek_frame(e_->format, e_->flux, static_cast<std::int64_t>(std::floor(cible)),
                               AVSEEK_FLAG_BACKWARD);
  if (r < 0) {
    const std::int64_t debut = st->start_time == AV_NOPTS_VALUE ? pts0_ : std::min(pts0_, st->start_time);
    r = av_seek_frame(e_->format, e_->flux, debut, AVSEEK_FLAG_BACKWARD);
    if (r < 0) r = av_seek_frame(e_->format, -1, 0, AVSEEK_FLAG_BYTE);
  }
  avcodec_flush_buffers(e_->codec);
  e_->finFlux = false;
  position_ = -1;
  return r >= 0;
}

bool TsourceFFmpeg::decodeJusqua(int k, TimageRGB* sortie, std::string& erreur) {
  bool depuisDebut = false;
  // The next frame: stepping or playing, not reaching into a group.
  const bool pas = position_ >= 0 && k == position_ + 1;
  // Past a jump cut short, the decoder goes on from where it stopped.
  const bool suite = coupe_ >= 0 && coupe_ == position_ && k > position_;
  coupe_ = -1;
  if (k <= position_ || (k > position_ + avanceMaxi && !suite) || position_ < 0) {
    if (!chercheAvant(k)) {
      erreur = "Impossible d'atteindre l'image " + std::to_string(k) + " de la vidéo";
      return false;
    }
    depuisDebut = k == 0;
  }
  bool premiere = true;
  const auto limite = std::chrono::steady_clock::now() + delaiAtteinte_;
  for (;;) {
    // Never before a frame of this request is decoded: each request goes
    // further, however slow the machine.
    if (!premiere && position_ >= 0 && std::chrono::steady_clock::now() > limite) {
      coupe_ = position_;
      erreur = "Image " + std::to_string(k) + " trop longue à atteindre : la vidéo ne permet pas d'y aller directement (image " +
               std::to_string(position_) + " atteinte, demander à nouveau pour continuer)";
      return false;
    }
    bool fin = false;
    if (!frameSuivante(erreur, fin)) {
      if (fin) {
        // Fewer frames than announced: the count follows the file.
        if (position_ >= 0 && position_ < k && position_ + 1 < nombre_) nombre_ = position_ + 1;
        erreur = "Image " + std::to_string(k) + " absente de la vidéo";
      }
      position_ = -1;
      return false;
    }
    const int index = indexDe(e_->trame->best_effort_timestamp);
    if (premiere && index > k && position_ < 0 && !depuisDebut) {
      // The seek landed past the frame: start again from the beginning.
      premiere = false;
      depuisDebut = true;
      chercheAvant(0);
      continue;
    }
    premiere = false;
    position_ = index;
    e_->tiens(std::min(index, k), pas);
    if (index >= k) {
      // A missing time stamp (variable rate) gives the next frame shown.
      convertit(k, e_->trame, sortie);
      position_ = k;
      return true;
    }
  }
}

bool TsourceFFmpeg::convertit(int k, const AVFrame* t, TimageRGB* sortie) {
  // The scaler is made once for the video's frames; it converts bands of
  // rows on every core while the decoder's threads go on with the next
  // frames.
  e_->echelle = EchelleVersRGBParallele(e_->echelle, t->width, t->height, t->format, largeur_, hauteur_);
  // The frame of the cache that takes it: frame k's own, a new one, or the
  // oldest one, written over.
  auto& images = e_->images;
  auto it = std::find_if(images.begin(), images.end(), [k](const auto& p) { return p.first == k; });
  if (it == images.end() && static_cast<int>(images.size()) >= tailleCache_) it = std::prev(images.end());
  if (it != images.end()) {
    images.splice(images.begin(), images, it);
  } else if (AVFrame* nouvelle = av_frame_alloc()) {
    images.emplace_front(k, nouvelle);
  }
  AVFrame* rgb = images.empty() ? nullptr : images.front().second;
  if (rgb && ConvertitTrameRGB(e_->echelle, t, rgb)) {
    images.front().first = k;
    while (static_cast<int>(images.size()) > tailleCache_) {
      av_frame_free(&images.back().second);
      images.pop_back();
    }
    if (sortie) CopieTrameRGB(rgb, *sortie);
    return true;
  }
  // Nothing converted: a black picture, not kept.
  if (rgb) {
    av_frame_free(&images.front().second);
    images.pop_front();
  }
  if (sortie) *sortie = TimageRGB(largeur_, hauteur_);
  return false;
}

const AVFrame* TsourceFFmpeg::enCache(int k) {
  auto& images = e_->images;
  for (auto it = images.begin(); it != images.end(); ++it)
    if (it->first == k) {
      images.splice(images.begin(), images, it);
      return images.front().second;
    }
  return nullptr;
}

bool TsourceFFmpeg::image(int k, TimageRGB& image, std::string& erreur) {
  if (!e_) {
    erreur = "Aucune vidéo ouverte";
    return false;
  }
  if (k < 0 || k >= nombre_) {
    erreur = "Image " + std::to_string(k) + " hors de la vidéo (0 à " + std::to_string(nombre_ - 1) + ")";
    return false;
  }
  if (const AVFrame* c = enCache(k)) {
    CopieTrameRGB(c, image);
    return true;
  }
  if (const AVFrame* t = e_->tenue(k)) {
    convertit(k, t, &image);
    return true;
  }
  // Decoding writes the picture only once frame k is reached.
  return decodeJusqua(k, &image, erreur);
}

void TsourceFFmpeg::prepareSuivantes(int k, int n) {
  if (!e_) return;
  for (int i = k + 1; i <= k + n && i < nombre_; ++i) {
    if (enCache(i)) continue;
    std::string erreur;
    if (!decodeJusqua(i, nullptr, erreur)) return;
  }
}
