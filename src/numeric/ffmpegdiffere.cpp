// The FFmpeg functions the program calls, each loading its library on its
// first call (ChargeFFmpeg, journalffmpeg.h): FFmpeg and the hundred
// libraries behind it are loaded when a video, a picture, a sound file or
// the webcam is first opened, not when the program starts. Each function
// has the signature of FFmpeg's own header and hands its arguments to the
// library's function.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libavutil/rational.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "numeric/bibliotheques.h"
#include "numeric/journalffmpeg.h"

namespace {

// The values index the handle table in bibliotheque, and their order is the order in which
// ChargeFFmpeg loads. nbreBibliotheques must stay last: it sizes that table and bounds that loop.
// A library added before it also needs its own case in nomBibliotheque.
enum TbibliothequeFFmpeg { avutil, avcodec, avformat, swscale, swresample, nbreBibliotheques };

// Builds the versioned file name from the major version of the headers this program is compiled
// with: a LIBAVUTIL_VERSION_MAJOR of 59 gives "libavutil.so.59". Asking for that exact major
// matters because the program uses the signatures and structure layouts of those headers, which
// FFmpeg may change from one major version to the next.
std::string nomBibliotheque(TbibliothequeFFmpeg b) {
  switch (b) {
    case avutil: return "libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR);
    case avcodec: return "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR);
    case avformat: return "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR);
    case swscale: return "libswscale.so." + std::to_string(LIBSWSCALE_VERSION_MAJOR);
    // Stands for swresample, but would also catch a new enumerator left without a case, which
    // would then load under the wrong name.
    default: return "libswresample.so." + std::to_string(LIBSWRESAMPLE_VERSION_MAJOR);
  }
}

// The library, loaded on the first call; nullptr with the message when it
// cannot be had.
void* bibliotheque(TbibliothequeFFmpeg b, std::string& erreur) {
  static std::mutex verrou;
  // Zero-initialised, so a null entry means "not loaded yet". The handles are kept for good: the
  // function pointers cached by the DIFFEREE wrappers point into these libraries and must stay
  // valid as long as the program can call them.
  static void* chargees[nbreBibliotheques] = {};
  // Held over both the test and the load, so two threads making their first FFmpeg calls together
  // neither load a library twice nor race on the table. It is released at each return, before
  // symbole looks up its function.
  const std::lock_guard<std::mutex> garde(verrou);
  // Only a success is remembered. After a failure the entry stays null, so the next call tries
  // again and fills erreur afresh; when the library is already loaded, erreur is left untouched.
  if (!chargees[b]) chargees[b] = ChargeBibliotheque(nomBibliotheque(b), erreur);
  return chargees[b];
}

// A function of FFmpeg. The holders of FFmpeg contexts call ChargeFFmpeg
// first and say in French what is missing; a function missing all the same
// ends the program with the reason rather than calling nowhere.
void* symbole(TbibliothequeFFmpeg b, const char* nom) {
  std::string erreur;
  void* h = bibliotheque(b, erreur);
  // Without a handle the lookup is skipped, so erreur still holds the loading message; with one,
  // it is the lookup that explains a missing function. Either way the text printed below gives the
  // actual cause.
  void* s = h ? SymboleBibliotheque(h, nomBibliotheque(b), nom, erreur) : nullptr;
  if (!s) {
    std::fprintf(stderr, "Korvanel : %s\n", erreur.c_str());
    // The wrappers return integers, pointers, structures or nothing, so no single failure value
    // could be handed back for all of them. Stopping here also keeps a null pointer from ever
    // being cached and called by a wrapper.
    std::abort();
  }
  return s;
}

}  // namespace

// Loads the five libraries in enumeration order and stops at the first that fails. Those loaded
// before it stay in the table, so a later call passes over them quickly and really tries again
// only from the missing one. Only the libraries are checked here, not their functions: one that
// lacks a function passes this test and is found out in symbole, at the first call of that
// function.
bool ChargeFFmpeg(std::string& erreur) {
  for (int b = 0; b < nbreBibliotheques; ++b)
    if (!bibliotheque(static_cast<TbibliothequeFFmpeg>(b), erreur)) {
      // The right-hand side is evaluated first, so the loader's own message is kept after the
      // prefix.
      erreur = "FFmpeg indisponible : " + erreur;
      return false;
    }
  // Comes after the loop because an FFmpeg function called through the wrappers below ends the
  // program when its library cannot be loaded; here all five are present. It runs at each
  // successful call, not only at the first.
  PolitiqueJournalFFmpeg();
  return true;
}

// Defines a function under FFmpeg's own name, so callers written against the usual headers link to
// it unchanged. The static pointer is resolved once, on the first call, and C++ makes that
// initialisation thread-safe; later calls go straight through the pointer without taking the lock.
// For av_frame_alloc, the body looks up "av_frame_alloc" in avutil, then runs "return f ();". The
// parentheses around parametres and arguments let lists with commas pass as single macro
// arguments, and "return" before a void call is valid C++ in a void function.
#define DIFFEREE(bib, type, nom, parametres, arguments)                                  \
  type nom parametres {                                                                   \
    static const auto f = reinterpret_cast<decltype(&nom)>(symbole(bib, #nom));         \
    return f arguments;                                                                   \
  }

// libavutil
DIFFEREE(avutil, int, av_channel_layout_compare, (const AVChannelLayout* chl, const AVChannelLayout* chl1), (chl, chl1))
DIFFEREE(avutil, int, av_channel_layout_copy, (AVChannelLayout* dst, const AVChannelLayout* src), (dst, src))
DIFFEREE(avutil, void, av_channel_layout_default, (AVChannelLayout* ch_layout, int nb_channels), (ch_layout, nb_channels))
DIFFEREE(avutil, void, av_channel_layout_uninit, (AVChannelLayout* channel_layout), (channel_layout))
DIFFEREE(avutil, void, av_dict_free, (AVDictionary** m), (m))
DIFFEREE(avutil, AVDictionaryEntry*, av_dict_get, (const AVDictionary* m, const char* key, const AVDictionaryEntry* prev, int flags), (m, key, prev, flags))
DIFFEREE(avutil, int, av_dict_set, (AVDictionary** pm, const char* key, const char* value, int flags), (pm, key, value, flags))
DIFFEREE(avutil, AVFrame*, av_frame_alloc, (), ())
DIFFEREE(avutil, AVFrame*, av_frame_clone, (const AVFrame* src), (src))
DIFFEREE(avutil, void, av_frame_free, (AVFrame** frame), (frame))
DIFFEREE(avutil, int, av_frame_get_buffer, (AVFrame* frame, int align), (frame, align))
DIFFEREE(avutil, int, av_frame_make_writable, (AVFrame* frame), (frame))
DIFFEREE(avutil, void, av_frame_unref, (AVFrame* frame), (frame))
DIFFEREE(avutil, void, av_log_set_level, (int level), (level))
DIFFEREE(avutil, void, av_vlog, (void* avcl, int level, const char* fmt, va_list vl), (avcl, level, fmt, vl))
DIFFEREE(avutil, int, av_opt_get_int, (void* obj, const char* name, int search_flags, int64_t* out_val), (obj, name, search_flags, out_val))
DIFFEREE(avutil, int, av_opt_set_int, (void* obj, const char* name, int64_t val, int search_flags), (obj, name, val, search_flags))
DIFFEREE(avutil, const AVPixFmtDescriptor*, av_pix_fmt_desc_get, (enum AVPixelFormat pix_fmt), (pix_fmt))
DIFFEREE(avutil, int, av_reduce, (int* dst_num, int* dst_den, int64_t num, int64_t den, int64_t max), (dst_num, dst_den, num, den, max))
DIFFEREE(avutil, char*, av_strdup, (const char* s), (s))

// libavcodec
DIFFEREE(avcodec, AVPacket*, av_packet_alloc, (), ())
DIFFEREE(avcodec, void, av_packet_free, (AVPacket** pkt), (pkt))
DIFFEREE(avcodec, void, av_packet_rescale_ts, (AVPacket* pkt, AVRational tb_src, AVRational tb_dst), (pkt, tb_src, tb_dst))
DIFFEREE(avcodec, void, av_packet_unref, (AVPacket* pkt), (pkt))
DIFFEREE(avcodec, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec))
DIFFEREE(avcodec, const AVCodec*, avcodec_find_decoder, (enum AVCodecID id), (id))
DIFFEREE(avcodec, const AVCodec*, avcodec_find_encoder, (enum AVCodecID id), (id))
DIFFEREE(avcodec, void, avcodec_flush_buffers, (AVCodecContext* avctx), (avctx))
DIFFEREE(avcodec, void, avcodec_free_context, (AVCodecContext** avctx), (avctx))
DIFFEREE(avcodec, int, avcodec_open2, (AVCodecContext* avctx, const AVCodec* codec, AVDictionary** options), (avctx, codec, options))
DIFFEREE(avcodec, int, avcodec_parameters_from_context, (AVCodecParameters* par, const AVCodecContext* codec), (par, codec))
DIFFEREE(avcodec, int, avcodec_parameters_to_context, (AVCodecContext* codec, const AVCodecParameters* par), (codec, par))
DIFFEREE(avcodec, unsigned int, avcodec_pix_fmt_to_codec_tag, (enum AVPixelFormat pix_fmt), (pix_fmt))
DIFFEREE(avcodec, int, avcodec_receive_frame, (AVCodecContext* avctx, AVFrame* frame), (avctx, frame))
DIFFEREE(avcodec, int, avcodec_receive_packet, (AVCodecContext* avctx, AVPacket* avpkt), (avctx, avpkt))
DIFFEREE(avcodec, int, avcodec_send_frame, (AVCodecContext* avctx, const AVFrame* frame), (avctx, frame))
DIFFEREE(avcodec, int, avcodec_send_packet, (AVCodecContext* avctx, const AVPacket* avpkt), (avctx, avpkt))

// libavformat
DIFFEREE(avformat, int, av_find_best_stream, (AVFormatContext* ic, enum AVMediaType type, int wanted_stream_nb, int related_stream, const AVCodec** decoder_ret, int flags), (ic, type, wanted_stream_nb, related_stream, decoder_ret, flags))
DIFFEREE(avformat, const AVInputFormat*, av_find_input_format, (const char* short_name), (short_name))
DIFFEREE(avformat, AVRational, av_guess_frame_rate, (AVFormatContext* ctx, AVStream* stream, AVFrame* frame), (ctx, stream, frame))
DIFFEREE(avformat, int, av_interleaved_write_frame, (AVFormatContext* s, AVPacket* pkt), (s, pkt))
DIFFEREE(avformat, int, av_read_frame, (AVFormatContext* s, AVPacket* pkt), (s, pkt))
DIFFEREE(avformat, int, av_seek_frame, (AVFormatContext* s, int stream_index, int64_t timestamp, int flags), (s, stream_index, timestamp, flags))
DIFFEREE(avformat, int, av_write_trailer, (AVFormatContext* s), (s))
DIFFEREE(avformat, AVFormatContext*, avformat_alloc_context, (), ())
DIFFEREE(avformat, int, avformat_alloc_output_context2, (AVFormatContext** ctx, const AVOutputFormat* oformat, const char* format_name, const char* filename), (ctx, oformat, format_name, filename))
DIFFEREE(avformat, void, avformat_close_input, (AVFormatContext** s), (s))
DIFFEREE(avformat, int, avformat_find_stream_info, (AVFormatContext* ic, AVDictionary** options), (ic, options))
DIFFEREE(avformat, void, avformat_free_context, (AVFormatContext* s), (s))
DIFFEREE(avformat, const AVIndexEntry*, avformat_index_get_entry, (AVStream* st, int idx), (st, idx))
DIFFEREE(avformat, int, avformat_index_get_entries_count, (const AVStream* st), (st))
DIFFEREE(avformat, AVStream*, avformat_new_stream, (AVFormatContext* s, const AVCodec* c), (s, c))
DIFFEREE(avformat, int64_t, avio_size, (AVIOContext* s), (s))
DIFFEREE(avformat, int, avformat_open_input, (AVFormatContext** ps, const char* url, const AVInputFormat* fmt, AVDictionary** options), (ps, url, fmt, options))
DIFFEREE(avformat, int, avformat_write_header, (AVFormatContext* s, AVDictionary** options), (s, options))
DIFFEREE(avformat, int, avio_closep, (AVIOContext** s), (s))
DIFFEREE(avformat, int, avio_open, (AVIOContext** s, const char* url, int flags), (s, url, flags))

// libswscale
DIFFEREE(swscale, SwsContext*, sws_alloc_context, (), ())
DIFFEREE(swscale, void, sws_freeContext, (SwsContext* swsContext), (swsContext))
DIFFEREE(swscale, SwsContext*, sws_getCachedContext, (SwsContext* context, int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH, enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter, SwsFilter* dstFilter, const double* param), (context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))
DIFFEREE(swscale, SwsContext*, sws_getContext, (int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH, enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter, SwsFilter* dstFilter, const double* param), (srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))
DIFFEREE(swscale, int, sws_init_context, (SwsContext* sws_context, SwsFilter* srcFilter, SwsFilter* dstFilter), (sws_context, srcFilter, dstFilter))
DIFFEREE(swscale, int, sws_scale_frame, (SwsContext* c, AVFrame* dst, const AVFrame* src), (c, dst, src))
DIFFEREE(swscale, int, sws_scale, (SwsContext* c, const uint8_t* const srcSlice[], const int srcStride[], int srcSliceY, int srcSliceH, uint8_t* const dst[], const int dstStride[]), (c, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride))

// libswresample
DIFFEREE(swresample, int, swr_alloc_set_opts2, (SwrContext** ps, AVChannelLayout* out_ch_layout, enum AVSampleFormat out_sample_fmt, int out_sample_rate, AVChannelLayout* in_ch_layout, enum AVSampleFormat in_sample_fmt, int in_sample_rate, int log_offset, void* log_ctx), (ps, out_ch_layout, out_sample_fmt, out_sample_rate, in_ch_layout, in_sample_fmt, in_sample_rate, log_offset, log_ctx))
DIFFEREE(swresample, int, swr_convert, (SwrContext* s, uint8_t** out, int out_count, const uint8_t** in, int in_count), (s, out, out_count, in, in_count))
DIFFEREE(swresample, void, swr_free, (SwrContext** s), (s))
DIFFEREE(swresample, int, swr_get_out_samples, (SwrContext* s, int in_samples), (s, in_samples))
DIFFEREE(swresample, int, swr_init, (SwrContext* s), (s))

void av_log(void* avcl, int level, const char* fmt, ...) {
  // Written by hand because C++ cannot pass a "..." on to another variadic function as it stands:
  // the arguments are gathered in a va_list and given to av_vlog, which takes one. That av_vlog is
  // the wrapper defined above, so a first call to av_log also loads libavutil, and ends the
  // program if it cannot be had.
  va_list vl;
  // fmt has to be named here as the last parameter before the "...".
  va_start(vl, fmt);
  av_vlog(avcl, level, fmt, vl);
  // Needed in the same function as va_start. After av_vlog has read from it, vl may no longer be
  // used for anything else, so a second pass over the arguments would need a va_copy made before
  // that call.
  va_end(vl);
}
