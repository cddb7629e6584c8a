#include "acquisition/decodeson.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "numeric/contextesffmpeg.h"
#include "numeric/journalffmpeg.h"
#include "numeric/son.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace {

constexpr const char* messageLecture = "Problème de lecture du fichier son";
constexpr const char* messageEcriture = "Impossible d'écrire le fichier son temporaire";

// Containers a sound may come in (sound files, and the videos whose sound
// track is read). Everything else (playlists, concatenation lists, devices,
// pictures) is refused by FFmpeg itself, so no file names another file.
constexpr const char* conteneursSon =
    "mp3,aac,flac,ogg,wav,w64,aiff,au,caf,amr,ac3,eac3,dts,mpc,mpc8,ape,wv,tta,tak,shn,"
    "mov,mp4,m4a,3gp,3g2,mj2,avi,matroska,webm,asf,mpeg,mpegts,flv,dv,nut,mxf,rm,wtv";

// Frames written at most: the sound window keeps 2^22 frames; one more tells
// its reader that the sound was cut.
constexpr std::uint64_t tramesMaxi = static_cast<std::uint64_t>(TvecteurSon::NbrePointsMax) + 1;

// No sound card records faster; a stream that says more is damaged (and
// its byte rate would not fit the header's 32 bits).
constexpr int frequenceMaxi = 1'000'000;

// FFmpeg's contexts, the resampler and the file written.
struct Contexte : TcontextesFFmpeg {
  SwrContext* swr = nullptr;
  std::FILE* fichier = nullptr;
  AVChannelLayout layoutEntree{};  // what swresample was set for
  ~Contexte() {
    av_channel_layout_uninit(&layoutEntree);
    if (fichier) std::fclose(fichier);
    swr_free(&swr);
  }
};

}  // namespace

bool DecodeEnWav(const std::string& source, const std::string& cible, std::string& erreur,
                 const std::function<bool(int)>& progression) {
  erreur.clear();
  if (!ChargeFFmpeg(erreur)) return false;
  Contexte c;
  // A FIFO or a device would block or never end.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(source, ec)) {
    erreur = messageLecture;
    return false;
  }
  if (!ListesInfoRiffPlausibles(source)) {
    erreur = messageLecture;
    return false;
  }
  // The name is a file, never a protocol or a device.
  if (!c.ouvreFichier(source, conteneursSon)) {
    erreur = messageLecture;
    return false;
  }
  const AVCodec* decodeur = nullptr;
  const int flux = av_find_best_stream(c.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decodeur, 0);
  if (flux < 0 || !decodeur) {
    erreur = messageLecture;
    return false;
  }
  AVStream* s = c.format->streams[flux];
  if (!c.ouvreCodec(decodeur, s->codecpar) || c.codec->sample_rate <= 0 ||
      c.codec->sample_rate > frequenceMaxi || c.codec->ch_layout.nb_channels <= 0) {
    erreur = messageLecture;
    return false;
  }
  const int freq = c.codec->sample_rate;
  const int canaux = c.codec->ch_layout.nb_channels == 1 ? 1 : 2;
  AVChannelLayout sortie;
  av_channel_layout_default(&sortie, canaux);
  if (swr_alloc_set_opts2(&c.swr, &sortie, AV_SAMPLE_FMT_S16, freq, &c.codec->ch_layout, c.codec->sample_fmt,
                          freq, 0, nullptr) < 0 ||
      swr_init(c.swr) < 0) {
    erreur = messageLecture;
    return false;
  }
  c.fichier = std::fopen(cible.c_str(), "wb");
  if (!c.fichier) {
    erreur = messageEcriture;
    return false;
  }
  // The header's two sizes are patched once the data is written.
  std::string h = EnteteWav(canaux, static_cast<std::uint32_t>(freq), 16, 0);
  bool ok = std::fwrite(h.data(), 1, h.size(), c.fichier) == h.size();
  std::uint64_t octets = 0;
  bool echecEcriture = !ok, interrompu = false;
  std::vector<std::int16_t> tampon;
  // Converts what the decoder gives (nullptr: what swresample still holds).
  auto convertit = [&](const AVFrame* t) {
    const int entree = t ? t->nb_samples : 0;
    const int place = swr_get_out_samples(c.swr, entree);
    if (place <= 0) return true;
    tampon.resize(static_cast<std::size_t>(place) * static_cast<std::size_t>(canaux));
    auto* sorties = reinterpret_cast<std::uint8_t*>(tampon.data());
    const int n = swr_convert(c.swr, &sorties, place, t ? const_cast<const std::uint8_t**>(t->extended_data) : nullptr,
                              entree);
    if (n < 0) return false;
    // Beyond what the sound window keeps nothing is written.
    const std::uint64_t ecrites = octets / (static_cast<std::uint64_t>(canaux) * 2);
    const std::uint64_t garde = std::min<std::uint64_t>(static_cast<std::uint64_t>(n), tramesMaxi - ecrites);
    const std::size_t taille = static_cast<std::size_t>(garde) * static_cast<std::size_t>(canaux) * 2;
    octets += taille;
    if (taille == 0) return true;
    if (std::fwrite(tampon.data(), 1, taille, c.fichier) == taille) return true;
    echecEcriture = true;
    return false;
  };
  // A stream may change its channels, rate or sample format between frames
  // (an MP3 going from stereo to mono), and a frame converted with the wrong
  // layout is read past its planes: swresample is set again for it, once
  // what the old settings still hold is written. False: the frame cannot
  // be converted.
  av_channel_layout_copy(&c.layoutEntree, &c.codec->ch_layout);
  int formatEntree = c.codec->sample_fmt, freqEntree = freq;
  auto regle = [&](const AVFrame* t) {
    if (av_channel_layout_compare(&t->ch_layout, &c.layoutEntree) == 0 && t->format == formatEntree &&
        t->sample_rate == freqEntree)
      return true;
    if (t->ch_layout.nb_channels <= 0 || t->sample_rate <= 0 || t->sample_rate > frequenceMaxi || t->format < 0)
      return false;
    if (!c.swr || !convertit(nullptr)) return false;
    swr_free(&c.swr);
    if (swr_alloc_set_opts2(&c.swr, &sortie, AV_SAMPLE_FMT_S16, freq, const_cast<AVChannelLayout*>(&t->ch_layout),
                            static_cast<AVSampleFormat>(t->format), t->sample_rate, 0, nullptr) < 0 ||
        swr_init(c.swr) < 0) {
      swr_free(&c.swr);
      return false;
    }
    av_channel_layout_uninit(&c.layoutEntree);
    av_channel_layout_copy(&c.layoutEntree, &t->ch_layout);
    formatEntree = t->format;
    freqEntree = t->sample_rate;
    return true;
  };
  // A frame that cannot be converted is passed over; without a converter
  // left, the decoding ends.
  auto ecrit = [&](const AVFrame* t) {
    if (t && !regle(t)) return c.swr != nullptr;
    return c.swr != nullptr && convertit(t);
  };
  auto recoit = [&]() {
    for (;;) {
      const int r = avcodec_receive_frame(c.codec, c.trame);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return true;  // a damaged frame is passed over
      const bool bon = ecrit(c.trame);
      av_frame_unref(c.trame);
      if (!bon) return false;
    }
  };
  const double duree = c.format->duration > 0 ? static_cast<double>(c.format->duration) / AV_TIME_BASE : 0;
  int dernier = -1;
  auto plein = [&] { return octets >= tramesMaxi * static_cast<std::uint64_t>(canaux) * 2; };
  while (ok && !plein() && av_read_frame(c.format, c.paquet) >= 0) {
    if (c.paquet->stream_index == flux) {
      if (avcodec_send_packet(c.codec, c.paquet) >= 0) ok = recoit();
      if (progression && duree > 0 && c.paquet->pts != AV_NOPTS_VALUE) {
        const int pourcent = static_cast<int>(100 * (static_cast<double>(c.paquet->pts) * av_q2d(s->time_base)) / duree);
        if (pourcent != dernier) {
          dernier = pourcent;
          if (!progression(pourcent < 0 ? 0 : pourcent > 100 ? 100 : pourcent)) ok = false, interrompu = true;
        }
      }
    }
    av_packet_unref(c.paquet);
  }
  if (ok) {
    avcodec_send_packet(c.codec, nullptr);
    ok = recoit() && ecrit(nullptr);
  }
  // The sizes patched (a WAV file holds at most 4 GB of data).
  if (ok && octets > 0xFFFFFFFFull - 36) ok = false;
  if (ok) {
    h = EnteteWav(canaux, static_cast<std::uint32_t>(freq), 16, static_cast<std::uint32_t>(octets));
    ok = std::fseek(c.fichier, 0, SEEK_SET) == 0 && std::fwrite(h.data(), 1, h.size(), c.fichier) == h.size();
    echecEcriture = !ok;
  }
  const bool ferme = std::fclose(c.fichier) == 0;
  c.fichier = nullptr;
  if (!ok || !ferme || octets == 0) {
    std::remove(cible.c_str());
    erreur = interrompu ? "Conversion interrompue" : (!ferme || echecEcriture) ? messageEcriture : messageLecture;
    return false;
  }
  return true;
}
