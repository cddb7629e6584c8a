// The one holder of FFmpeg's contexts: the container (read or written), the
// codec, a frame, a packet and the scaler, each freed with FFmpeg's own
// function when the holder goes, whatever step an opening failed at. Every
// user (sound decoding, video and picture sources, camera, recorder) holds
// its contexts here; the holder loads FFmpeg on first use and sets its log
// policy (ChargeFFmpeg, journalffmpeg.h).
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct AVCodec;
struct AVCodecContext;
struct AVCodecParameters;
struct AVFormatContext;
struct AVFrame;
struct AVInputFormat;
struct AVPacket;
struct SwsContext;

class TcontextesFFmpeg {
 public:
  TcontextesFFmpeg() = default;
  ~TcontextesFFmpeg() { libere(); }
  TcontextesFFmpeg(const TcontextesFFmpeg&) = delete;
  TcontextesFFmpeg& operator=(const TcontextesFFmpeg&) = delete;

  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* trame = nullptr;
  AVPacket* paquet = nullptr;
  SwsContext* echelle = nullptr;

  // Frees every context held (an output container has its file closed);
  // the holder may then be used again.
  void libere();

  // Opens the local file nom for reading and probes its streams: the name
  // is a file, never a protocol or a device ("file:" before it, the file
  // protocol alone), and only the containers listed (FFmpeg's short names,
  // separated by commas) are tried. False when it cannot be read.
  bool ouvreFichier(const std::string& nom, const char* conteneurs);
  // Opens an input of the format entree (a device) with the options given;
  // preparation sets the container context before it opens (flags, an
  // interruption). False when it cannot be opened or probed.
  bool ouvreEntree(const std::string& url, const AVInputFormat* entree,
                   const std::vector<std::pair<std::string, std::string>>& options,
                   const std::function<void(AVFormatContext&)>& preparation = {});
  // Opens the output container of format nomFormat for the file nom (the
  // file itself is opened by ouvreFichierSortie once its streams are set).
  bool creeSortie(const std::string& nom, const char* nomFormat);
  bool ouvreFichierSortie(const std::string& nom);
  // Opens the codec c (parameters par when given; reglage sets the codec
  // context before it opens) and allocates the frame and the packet.
  bool ouvreCodec(const AVCodec* c, const AVCodecParameters* par,
                  const std::function<void(AVCodecContext&)>& reglage = {});

 private:
  bool sortie_ = false;  // format is an output container
};
