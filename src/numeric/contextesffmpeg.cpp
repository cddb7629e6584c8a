/*
 * Opens and frees the FFmpeg objects behind one input or output. ouvreEntree and creeSortie first
 * free whatever is held and load FFmpeg, then leave the container in format; ouvreCodec adds the
 * codec, the frame and the packet beside it. A failed step may leave some of these objects in
 * place, and libere, run by the next opening or by the destructor, takes them back.
 */
#include "numeric/contextesffmpeg.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include "numeric/journalffmpeg.h"

void TcontextesFFmpeg::libere() {
  sws_freeContext(echelle);
  echelle = nullptr;
  av_frame_free(&trame);
  av_packet_free(&paquet);
  avcodec_free_context(&codec);
  // An output context is taken apart by hand, its file first if one was opened;
  // avformat_close_input, for an input, closes the file and frees the context together.
  if (format && sortie_) {
    if (format->pb) avio_closep(&format->pb);
    avformat_free_context(format);
    format = nullptr;
  } else if (format) {
    avformat_close_input(&format);
  }
  sortie_ = false;
}

namespace {

AVDictionary* Dictionnaire(const std::vector<std::pair<std::string, std::string>>& options) {
  AVDictionary* d = nullptr;
  for (const auto& [cle, valeur] : options) av_dict_set(&d, cle.c_str(), valeur.c_str(), 0);
  return d;
}

}  // namespace

bool TcontextesFFmpeg::ouvreEntree(const std::string& url, const AVInputFormat* entree,
                                   const std::vector<std::pair<std::string, std::string>>& options,
                                   const std::function<void(AVFormatContext&)>& preparation) {
  libere();
  if (std::string raison; !ChargeFFmpeg(raison)) return false;
  format = avformat_alloc_context();
  if (!format) return false;
  if (preparation) preparation(*format);
  AVDictionary* d = Dictionnaire(options);
  const int r = avformat_open_input(&format, url.c_str(), entree, &d);
  // avformat_open_input removes from d the options it used and leaves the others, so d is freed
  // whatever the result.
  av_dict_free(&d);
  if (r < 0) {
    format = nullptr;  // freed by FFmpeg on failure
    return false;
  }
  return avformat_find_stream_info(format, nullptr) >= 0;
}

bool TcontextesFFmpeg::ouvreFichier(const std::string& nom, const char* conteneurs) {
  // The list is copied with av_strdup because the context frees format_whitelist along with
  // itself.
  return ouvreEntree("file:" + nom, nullptr, {{"protocol_whitelist", "file"}},
                     [conteneurs](AVFormatContext& f) { f.format_whitelist = av_strdup(conteneurs); });
}

bool TcontextesFFmpeg::creeSortie(const std::string& nom, const char* nomFormat) {
  libere();
  if (std::string raison; !ChargeFFmpeg(raison)) return false;
  if (avformat_alloc_output_context2(&format, nullptr, nomFormat, nom.c_str()) < 0 || !format) {
    format = nullptr;
    return false;
  }
  sortie_ = true;
  return true;
}

bool TcontextesFFmpeg::ouvreFichierSortie(const std::string& nom) {
  return format && sortie_ && !format->pb && avio_open(&format->pb, nom.c_str(), AVIO_FLAG_WRITE) >= 0;
}

bool TcontextesFFmpeg::ouvreCodec(const AVCodec* c, const AVCodecParameters* par,
                                  const std::function<void(AVCodecContext&)>& reglage) {
  if (std::string raison; !c || !ChargeFFmpeg(raison)) return false;
  // Only the codec is replaced: a frame and a packet already allocated serve again.
  avcodec_free_context(&codec);
  codec = avcodec_alloc_context3(c);
  if (!codec || (par && avcodec_parameters_to_context(codec, par) < 0)) return false;
  if (reglage) reglage(*codec);
  if (avcodec_open2(codec, c, nullptr) < 0) return false;
  if (!trame) trame = av_frame_alloc();
  if (!paquet) paquet = av_packet_alloc();
  return trame && paquet;
}
