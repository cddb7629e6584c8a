/*
 * Drives a webcam along two separate paths: the descriptor fd_ serves the queries and settings
 * through ioctl, while a running capture opens the device again through FFmpeg. Peripheriques
 * fills the list of paths that ChoisitPeripherique indexes, and a device must be chosen before
 * Demarre. A start builds a Flux, whose thread reads packets, decodes them, converts them to RGB,
 * records them if asked and leaves the newest in a slot guarded by a mutex. LitImage empties that
 * slot from the caller's side. Arrete destroys the Flux, which joins the thread before the
 * recording is closed.
 */
#include "video/camerav4l2.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/version_major.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "numeric/bibliotheques.h"
#include "numeric/contextesffmpeg.h"
#include "numeric/journalffmpeg.h"
#include "video/conversionrgb.h"
#include "video/enregistreuravi.h"

namespace {

// A signal can interrupt an ioctl before it has done its work (EINTR), so the request is simply
// made again. Other failures come back as -1 with errno intact for the caller.
int ioctlSur(int fd, unsigned long requete, void* arg) {
  int r;
  do r = ioctl(fd, requete, arg);
  while (r == -1 && errno == EINTR);
  return r;
}

// The control of each setting and its automatic companion (0: none).
struct Tcontrole {
  std::uint32_t valeur, automatique;
};
// Indexed directly by TreglageCamera: the rows must stay in the order of the enumeration, and a
// setting without a standard control keeps its {0, 0} row so that the later ones do not shift.
constexpr Tcontrole controles[NbreReglagesCamera] = {
    {V4L2_CID_BACKLIGHT_COMPENSATION, 0},
    {V4L2_CID_BRIGHTNESS, V4L2_CID_AUTOBRIGHTNESS},
    {0, 0},  // colour enable: no standard control
    {V4L2_CID_CONTRAST, 0},
    {V4L2_CID_EXPOSURE_ABSOLUTE, V4L2_CID_EXPOSURE_AUTO},
    {V4L2_CID_FOCUS_ABSOLUTE, V4L2_CID_FOCUS_AUTO},
    {V4L2_CID_GAIN, V4L2_CID_AUTOGAIN},
    {V4L2_CID_GAMMA, 0},
    {V4L2_CID_HUE, V4L2_CID_HUE_AUTO},
    {V4L2_CID_IRIS_ABSOLUTE, 0},
    {V4L2_CID_PAN_ABSOLUTE, 0},
    {0, 0},  // roll: no standard control
    {V4L2_CID_SATURATION, 0},
    {V4L2_CID_SHARPNESS, 0},
    {V4L2_CID_TILT_ABSOLUTE, 0},
    {V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_AUTO_WHITE_BALANCE},
    {V4L2_CID_ZOOM_ABSOLUTE, 0},
};

// Id 0, the table's "none", and a closed descriptor are turned away before the driver is asked. q
// is written only on success, so a caller's structure stays as it was otherwise.
bool controleExiste(int fd, std::uint32_t id, v4l2_queryctrl* q = nullptr) {
  if (fd < 0 || id == 0) return false;
  v4l2_queryctrl c{};
  c.id = id;
  // A driver may know a control and still flag it as disabled; it then counts as absent.
  if (ioctlSur(fd, VIDIOC_QUERYCTRL, &c) != 0 || (c.flags & V4L2_CTRL_FLAG_DISABLED)) return false;
  if (q) *q = c;
  return true;
}

// On failure v keeps the value the caller gave it; Valeur and Auto rely on this or on the result.
bool litControle(int fd, std::uint32_t id, int& v) {
  v4l2_control c{};
  c.id = id;
  if (fd < 0 || ioctlSur(fd, VIDIOC_G_CTRL, &c) != 0) return false;
  v = c.value;
  return true;
}

bool ecritControle(int fd, std::uint32_t id, int v, std::string& erreur) {
  v4l2_control c{};
  c.id = id;
  c.value = v;
  if (fd >= 0 && ioctlSur(fd, VIDIOC_S_CTRL, &c) == 0) return true;
  erreur = std::string("Réglage refusé par la caméra : ") + std::strerror(errno);
  return false;
}

// Names FFmpeg's v4l2 input gives the usual pixel formats.
const char* nomFormatEntree(std::uint32_t code) {
  switch (code) {
    case V4L2_PIX_FMT_MJPEG: return "mjpeg";
    case V4L2_PIX_FMT_YUYV: return "yuyv422";
    case V4L2_PIX_FMT_YUV420: return "yuv420p";
    case V4L2_PIX_FMT_RGB24: return "rgb24";
    case V4L2_PIX_FMT_BGR24: return "bgr24";
    case V4L2_PIX_FMT_GREY: return "gray";
    case V4L2_PIX_FMT_H264: return "h264";
    // Null has two uses: Formats leaves such a pixel format out of its list, and Demarre passes no
    // input_format option, letting the input choose.
    default: return nullptr;
  }
}

}  // namespace

// The running capture: the input, its decoder, the conversion to RGB and
// the recording. A thread of its own reads, decodes and records the frames
// as they come; the window only takes the newest one, so that a camera
// slow to deliver never holds the window up.
struct TcameraV4L2::Flux : TcontextesFFmpeg {
  int indexFlux = -1;
  TenregistreurAVI enregistreur;
  // Time stamp of the first dated frame, the zero of temps(). Only the reading thread touches it,
  // hence no lock.
  std::int64_t premierTemps = AV_NOPTS_VALUE;
  // Atomic because it is set by the thread that destroys the Flux and read by the reading thread,
  // both in its loop and in FFmpeg's interrupt callback.
  std::atomic<bool> arret{false};
  std::thread lecteur;
  std::mutex verrou;  // guards the three fields below
  TimageRGB derniere;
  double tempsDerniere = 0;
  bool nouvelle = false;

  // The order matters: the flag ends the loop and any waiting FFmpeg call, the join makes sure no
  // frame is still being decoded or added, and only then is the recording closed. The FFmpeg
  // contexts of the base are released after this body, when nothing uses them any more.
  ~Flux() {
    arret = true;
    if (lecteur.joinable()) lecteur.join();
    std::string e;
    enregistreur.ferme(e);
  }
  // Seconds from the run's first frame, from the input's time stamps
  // (negative when the frame has none).
  double temps(const AVFrame* t) {
    // The decoder's best estimate is preferred, with the frame's own pts as a fallback. With a
    // time base of 1/1000000, a first stamp of 5000000 and a later one of 5040000 give 0.04 s.
    const std::int64_t ts = t->best_effort_timestamp != AV_NOPTS_VALUE ? t->best_effort_timestamp : t->pts;
    if (ts == AV_NOPTS_VALUE) return -1;
    if (premierTemps == AV_NOPTS_VALUE) premierTemps = ts;
    return static_cast<double>(ts - premierTemps) * av_q2d(format->streams[indexFlux]->time_base);
  }
  // One packet may yield no frame, one or several, so frames are taken until the decoder has no
  // more to give. A frame that cannot be converted is passed over without ending the capture.
  void decode() {
    while (avcodec_receive_frame(codec, trame) >= 0) {
      // The context is reused while the size and pixel format stay the same and rebuilt when they
      // change in mid-stream.
      echelle = sws_getCachedContext(echelle, trame->width, trame->height,
                                        static_cast<AVPixelFormat>(trame->format), trame->width, trame->height,
                                        AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (!echelle) continue;
      TimageRGB im(trame->width, trame->height);
      if (!ConvertitVersRGB(echelle, trame->data, trame->linesize, trame->height, im)) continue;
      const double t = temps(trame);
      std::string e;
      // Recording comes before the lock, so a slow write does not block LitImage, and before the
      // move below, which empties im. Frames the window never takes are thus still handed to the
      // recorder.
      if (enregistreur.ouvert()) enregistreur.ajoute(im, e, t);
      const std::lock_guard<std::mutex> garde(verrou);
      derniere = std::move(im);
      tempsDerniere = t;
      nouvelle = true;
    }
  }
  void lit() {
    while (!arret) {
      const int r = av_read_frame(format, paquet);
      // The end of the input ends the thread but not the Flux: Active() remains true until Arrete.
      if (r == AVERROR_EOF) break;
      if (r < 0) {
        // Nothing yet (a device opened without waiting) or a passing fault.
        std::this_thread::sleep_for(std::chrono::milliseconds(r == AVERROR(EAGAIN) ? 2 : 10));
        continue;
      }
      if (paquet->stream_index == indexFlux && avcodec_send_packet(codec, paquet) >= 0) decode();
      // The packet is reused by the next read, so what it refers to is released here, whether it
      // was decoded or belonged to another stream.
      av_packet_unref(paquet);
    }
  }
  // FFmpeg calls this during blocking operations and gives up the operation when it returns 1. The
  // pointer is the one given to the callback in DemarreEntree.
  static int interrompt(void* f) { return static_cast<Flux*>(f)->arret ? 1 : 0; }
};

std::function<std::unique_ptr<ICamera>()> NouvelleCamera = [] { return std::make_unique<TcameraV4L2>(); };

// The lock is held through the loading, so two cameras made at once register a library only once.
// A failure is not remembered: the next call with the same name tries again.
bool ChargeEntreesPeripheriques(const std::string& nom, std::string& erreur) {
  static std::mutex verrou;
  static std::set<std::string> chargees;
  const std::lock_guard<std::mutex> garde(verrou);
  if (chargees.count(nom)) return true;
  void* bibliotheque = ChargeBibliotheque(nom, erreur);
  if (!bibliotheque) return false;
  // The function is looked up by name in the loaded library, which is why it has to be cast to its
  // real signature, no argument and no result.
  auto* enregistre = reinterpret_cast<void (*)()>(
      SymboleBibliotheque(bibliotheque, nom, "avdevice_register_all", erreur));
  if (!enregistre) return false;
  enregistre();
  chargees.insert(nom);
  return true;
}

// A failure here does not prevent the object from being made: the reason is kept and DemarreEntree
// reports it, while the device list and the settings, which do not need FFmpeg, go on working.
TcameraV4L2::TcameraV4L2() {
  ChargeEntreesPeripheriques("libavdevice.so." + std::to_string(LIBAVDEVICE_VERSION_MAJOR), erreurChargement_);
}

TcameraV4L2::~TcameraV4L2() {
  flux_.reset();
  if (fd_ >= 0) close(fd_);
}

// Names and paths are appended together, for the devices retained only, so that an index in the
// returned list is also an index in chemins_. Nodes that cannot be opened are passed over.
std::vector<std::string> TcameraV4L2::Peripheriques() {
  std::vector<std::string> chemins;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev", ec)) {
    const std::string n = e.path().filename().string();
    if (n.rfind("video", 0) == 0) chemins.push_back(e.path().string());
  }
  // Shorter paths first, then alphabetical order: /dev/video2 comes before /dev/video10, which a
  // plain text sort would reverse.
  std::sort(chemins.begin(), chemins.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  std::vector<std::string> noms;
  chemins_.clear();
  for (const std::string& c : chemins) {
    const int fd = open(c.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    v4l2_capability cap{};
    if (ioctlSur(fd, VIDIOC_QUERYCAP, &cap) == 0) {
      // capabilities describes the whole physical device, device_caps the one node opened. Using
      // the latter when present keeps out the nodes of a webcam that deliver no pictures, such as
      // metadata ones.
      const std::uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
      if ((caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING)) {
        chemins_.push_back(c);
        noms.emplace_back(reinterpret_cast<const char*>(cap.card));
      }
    }
    close(fd);
  }
  return noms;
}

// The index refers to the list made by the last Peripheriques. The former device is stopped and
// closed before the new one is tried, so after a failure no device is selected.
bool TcameraV4L2::ChoisitPeripherique(int index, std::string& erreur) {
  Arrete();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  index_ = -1;
  if (index < 0) return true;
  if (index >= static_cast<int>(chemins_.size())) {
    erreur = "Caméra absente";
    return false;
  }
  fd_ = open(chemins_[static_cast<std::size_t>(index)].c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    erreur = "Impossible d'ouvrir " + chemins_[static_cast<std::size_t>(index)] + " : " + std::strerror(errno);
    return false;
  }
  index_ = index;
  return true;
}

// Walks three nested lists, pixel formats, sizes, then frame intervals; each ends when the driver
// refuses the next index.
std::vector<TformatCamera> TcameraV4L2::Formats() {
  std::vector<TformatCamera> r;
  if (fd_ < 0) return r;
  for (std::uint32_t i = 0;; ++i) {
    v4l2_fmtdesc d{};
    d.index = i;
    d.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (ioctlSur(fd_, VIDIOC_ENUM_FMT, &d) != 0) break;
    if (!nomFormatEntree(d.pixelformat)) continue;
    for (std::uint32_t j = 0;; ++j) {
      v4l2_frmsizeenum t{};
      t.index = j;
      t.pixel_format = d.pixelformat;
      if (ioctlSur(fd_, VIDIOC_ENUM_FRAMESIZES, &t) != 0) break;
      int l, h;
      if (t.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
        l = static_cast<int>(t.discrete.width);
        h = static_cast<int>(t.discrete.height);
      } else {
        // A range of sizes is represented by its largest one, and a range of intervals below by
        // its shortest, the fastest rate.
        l = static_cast<int>(t.stepwise.max_width);
        h = static_cast<int>(t.stepwise.max_height);
      }
      bool unIntervalle = false;
      for (std::uint32_t k = 0;; ++k) {
        v4l2_frmivalenum v{};
        v.index = k;
        v.pixel_format = d.pixelformat;
        v.width = static_cast<std::uint32_t>(l);
        v.height = static_cast<std::uint32_t>(h);
        if (ioctlSur(fd_, VIDIOC_ENUM_FRAMEINTERVALS, &v) != 0) break;
        const v4l2_fract f = v.type == V4L2_FRMIVAL_TYPE_DISCRETE ? v.discrete : v.stepwise.min;
        // The interval is a fraction of a second: 1/30 becomes 10000000 * 1 / 30 = 333333 units of
        // 100 ns. A zero denominator gives 0, unknown.
        TformatCamera fc{l, h, f.denominator > 0 ? 10000000LL * f.numerator / f.denominator : 0, d.pixelformat};
        // The pixel format is left out of the comparison: when two offer the same size and
        // interval, the first one the driver lists is kept.
        const bool deja = std::any_of(r.begin(), r.end(), [&](const TformatCamera& a) {
          return a.largeur == fc.largeur && a.hauteur == fc.hauteur && a.tempsParImage == fc.tempsParImage;
        });
        if (!deja) r.push_back(fc);
        unIntervalle = true;
        if (v.type != V4L2_FRMIVAL_TYPE_DISCRETE) break;
      }
      if (!unIntervalle) r.push_back({l, h, 0, d.pixelformat});
      if (t.type != V4L2_FRMSIZE_TYPE_DISCRETE) break;
    }
  }
  return r;
}

bool TcameraV4L2::Demarre(const TformatCamera& format, const std::string& fichier, std::string& erreur) {
  Arrete();
  erreur = messageImpossibleActiverCamera;
  if (index_ < 0) return false;
  std::vector<std::pair<std::string, std::string>> options = {
      {"video_size", std::to_string(format.largeur) + "x" + std::to_string(format.hauteur)}};
  // The rate is the inverse of the frame time, passed as a fraction: 333333 gives
  // "10000000/333333", about 30 Hz.
  if (format.tempsParImage > 0) options.emplace_back("framerate", "10000000/" + std::to_string(format.tempsParImage));
  if (const char* n = nomFormatEntree(format.codePixel)) options.emplace_back("input_format", n);
  return DemarreEntree("video4linux2", chemins_[static_cast<std::size_t>(index_)], options, fichier, erreur);
}

// The Flux stays local until everything has succeeded; each early return destroys it, releasing
// what was opened and leaving the camera stopped.
bool TcameraV4L2::DemarreEntree(const std::string& formatEntree, const std::string& url,
                                const std::vector<std::pair<std::string, std::string>>& reglages,
                                const std::string& fichier, std::string& erreur) {
  Arrete();
  if (!erreurChargement_.empty()) {
    erreur = messageImpossibleActiverCamera + std::string(" : ") + erreurChargement_;
    return false;
  }
  erreur = messageImpossibleActiverCamera;
  if (std::string raison; !ChargeFFmpeg(raison)) {
    erreur += " : " + raison;
    return false;
  }
  auto f = std::make_unique<Flux>();
  const AVInputFormat* entree = av_find_input_format(formatEntree.c_str());
  if (!entree) return false;
  // The device is opened without waiting (a read with no frame ready
  // returns at once), and a stop interrupts what waits all the same.
  if (!f->ouvreEntree(url, entree, reglages, [&f](AVFormatContext& c) {
        c.flags |= AVFMT_FLAG_NONBLOCK;
        c.interrupt_callback = {&Flux::interrompt, f.get()};
      }))
    return false;
  f->indexFlux = av_find_best_stream(f->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (f->indexFlux < 0) return false;
  const AVCodecParameters* par = f->format->streams[f->indexFlux]->codecpar;
  if (!f->ouvreCodec(avcodec_find_decoder(par->codec_id), par)) return false;
  if (!fichier.empty()) {
    const AVRational fr = f->format->streams[f->indexFlux]->avg_frame_rate;
    // An input that states no average rate is recorded at 25 frames per second.
    const double frequence = fr.den > 0 ? static_cast<double>(fr.num) / fr.den : 25.0;
    if (!f->enregistreur.ouvre(fichier, par->width, par->height, frequence, erreur)) return false;
  }
  // Started last, since the thread uses the input, decoder and recorder at once. Moving f
  // afterwards keeps the Flux at the same address, so the pointers held by the thread and the
  // callback stay valid.
  f->lecteur = std::thread(&Flux::lit, f.get());
  flux_ = std::move(f);
  erreur.clear();
  return true;
}

// Returns only once the reading thread has ended; a frame not yet taken is lost to the window.
void TcameraV4L2::Arrete() { flux_.reset(); }

bool TcameraV4L2::Active() const { return flux_ != nullptr; }

// The picture is moved out, not copied, which keeps the lock short. If three frames came since the
// last call, only the third is given.
bool TcameraV4L2::LitImage(TimageRGB& image) {
  if (!flux_) return false;
  Flux& f = *flux_;
  const std::lock_guard<std::mutex> garde(f.verrou);
  if (!f.nouvelle) return false;
  image = std::move(f.derniere);
  tempsImage_ = f.tempsDerniere;
  f.nouvelle = false;
  return true;
}

// One of the two controls is enough. Colour enable and roll, with neither, are never supported.
bool TcameraV4L2::Supporte(TreglageCamera r) {
  const Tcontrole& c = controles[r];
  return controleExiste(fd_, c.valeur) || controleExiste(fd_, c.automatique);
}

// Without a value control the range keeps its defaults, 0 to 0 by steps of 1, and Manual is false;
// Auto is found out separately.
TplageCamera TcameraV4L2::Plage(TreglageCamera r) {
  TplageCamera p;
  v4l2_queryctrl q{};
  if (controleExiste(fd_, controles[r].valeur, &q)) {
    p.Min = q.minimum;
    p.Max = q.maximum;
    p.Delta = q.step;
    p.Default = q.default_value;
    p.Manual = !(q.flags & V4L2_CTRL_FLAG_READ_ONLY);
  } else {
    p.Manual = false;
  }
  p.Auto = controleExiste(fd_, controles[r].automatique);
  return p;
}

// Gives 0 when the control is absent or cannot be read.
int TcameraV4L2::Valeur(TreglageCamera r) {
  int v = 0;
  litControle(fd_, controles[r].valeur, v);
  return v;
}

// The general test v != 0 would misread the exposure menu, where full automatic is 0 and manual 1;
// there, whatever is not manual counts as automatic.
bool TcameraV4L2::Auto(TreglageCamera r) {
  int v = 0;
  if (!litControle(fd_, controles[r].automatique, v)) return false;
  // The exposure's companion is a menu: manual is 1.
  if (controles[r].automatique == V4L2_CID_EXPOSURE_AUTO) return v != V4L2_EXPOSURE_MANUAL;
  return v != 0;
}

bool TcameraV4L2::FixeValeur(TreglageCamera r, int valeur, std::string& erreur) {
  if (controles[r].valeur == 0) {
    erreur = "Réglage non disponible";
    return false;
  }
  return ecritControle(fd_, controles[r].valeur, valeur, erreur);
}

bool TcameraV4L2::FixeAuto(TreglageCamera r, bool automatique, std::string& erreur) {
  const std::uint32_t id = controles[r].automatique;
  if (id == 0) {
    erreur = "Réglage automatique non disponible";
    return false;
  }
  if (id == V4L2_CID_EXPOSURE_AUTO) {
    if (!automatique) return ecritControle(fd_, id, V4L2_EXPOSURE_MANUAL, erreur);
    // Webcams usually offer only the aperture-priority mode.
    return ecritControle(fd_, id, V4L2_EXPOSURE_APERTURE_PRIORITY, erreur) ||
           ecritControle(fd_, id, V4L2_EXPOSURE_AUTO, erreur);
  }
  return ecritControle(fd_, id, automatique ? 1 : 0, erreur);
}
