#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <future>
#include <random>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "editing/moteur.h"
#include "numeric/modules.h"
#include "video/aide_clips.h"
#include "video/conversionrgb.h"
#include "video/ouvresource.h"
#include "video/sourceffmpeg.h"
#include "video/sourceserie.h"

namespace fs = std::filesystem;

// Every block of operator new is followed by a guard zone checked when the
// block is freed: a write past the end by code the sanitizer does not see
// (the scaler's assembly) is counted here.
namespace {
constexpr std::size_t enTete = 32, garde = 64;
constexpr unsigned char motifGarde = 0xA5;
std::atomic<int> gardesAbimees{0};

void* alloueGarde(std::size_t n) {
  auto* b = static_cast<unsigned char*>(std::malloc(enTete + n + garde));
  if (!b) throw std::bad_alloc();
  std::memcpy(b, &n, sizeof n);
  std::memset(b + enTete + n, motifGarde, garde);
  return b + enTete;
}

void libereGarde(void* p) {
  if (!p) return;
  auto* b = static_cast<unsigned char*>(p) - enTete;
  std::size_t n;
  std::memcpy(&n, b, sizeof n);
  for (std::size_t k = 0; k < garde; ++k)
    if (b[enTete + n + k] != motifGarde) {
      ++gardesAbimees;
      break;
    }
  std::free(b);
}
}  // namespace

void* operator new(std::size_t n) { return alloueGarde(n); }
void* operator new[](std::size_t n) { return alloueGarde(n); }
void operator delete(void* p) noexcept { libereGarde(p); }
void operator delete[](void* p) noexcept { libereGarde(p); }
void operator delete(void* p, std::size_t) noexcept { libereGarde(p); }
void operator delete[](void* p, std::size_t) noexcept { libereGarde(p); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return alloueGarde(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { libereGarde(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { libereGarde(p); }

class SourceVideo : public ::testing::Test {
 protected:
  static fs::path dossier;
  static void SetUpTestSuite() {
    dossier = aideclips::DossierEssais("source");
    using aideclips::Cite;
    // Both clips, and one written through a pipe: that container holds no
    // duration.
    ASSERT_TRUE(aideclips::Fabrique(
        aideclips::mireClip,
        "-c:v libx264 -pix_fmt yuv420p -g 12 " + Cite(dossier / "clip.mp4") + " -c:v mpeg4 -g 12 " +
            Cite(dossier / "clip.avi") + " -c:v libx264 -pix_fmt yuv420p -f matroska pipe:1 > " +
            Cite(dossier / "sansduree.mkv")));
    ASSERT_TRUE(aideclips::Fabrique(
        "testsrc=size=64x48:rate=25:duration=1",
        "-frames:v 1 " + Cite(dossier / "image1.png") + " -frames:v 1 " + Cite(dossier / "image2.jpg") +
            " -frames:v 1 " + Cite(dossier / "image3.png") + " -vf scale=32:24 -frames:v 1 " +
            Cite(dossier / "petite.bmp")));
    std::ofstream(dossier / "notes.txt") << "Ceci n'est pas une vidéo\n1;2;3\n";
    std::ofstream(dossier / "faux.mp4") << "Ceci n'est pas une vidéo non plus\n";
    // The first 3 kB of the clip: a damaged file.
    std::ifstream entree(dossier / "clip.mp4", std::ios::binary);
    std::string debut(3000, '\0');
    entree.read(debut.data(), 3000);
    std::ofstream(dossier / "coupe.mp4", std::ios::binary) << debut;
    // The first 60 % of the AVI clip: readable, but shorter than announced.
    const auto taille = fs::file_size(dossier / "clip.avi");
    std::ifstream avi(dossier / "clip.avi", std::ios::binary);
    std::string partie(static_cast<std::size_t>(taille * 6 / 10), '\0');
    avi.read(partie.data(), static_cast<std::streamsize>(partie.size()));
    std::ofstream(dossier / "tronque.avi", std::ios::binary) << partie;
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(dossier, ec);
  }
  void SetUp() override { DemarreCoeur(); }
  void TearDown() override { RazCoeur(); }
  static std::string chemin(const std::string& nom) { return (dossier / nom).string(); }
};
fs::path SourceVideo::dossier;

TEST_F(SourceVideo, SondeEtImagesDesDeuxConteneurs) {
  for (const char* nom : {"clip.mp4", "clip.avi"}) {
    SCOPED_TRACE(nom);
    TsourceFFmpeg s;
    std::string erreur;
    ASSERT_TRUE(s.ouvre(chemin(nom), erreur)) << erreur;
    EXPECT_EQ(s.largeur(), 320);
    EXPECT_EQ(s.hauteur(), 240);
    EXPECT_DOUBLE_EQ(s.frequence(), 25.0);
    EXPECT_NEAR(s.duree(), 2.0, 1e-9);
    EXPECT_EQ(s.nombreImages(), 50);  // the track bar goes to 49
    EXPECT_FALSE(s.nombreCompte());
    EXPECT_DOUBLE_EQ(s.tempsImage(37), 1.48);

    // Frames 0..49 in order, without any seek after opening.
    std::vector<TimageRGB> suite(50);
    for (int k = 0; k < 50; ++k) ASSERT_TRUE(s.image(k, suite[static_cast<std::size_t>(k)], erreur)) << k << erreur;
    EXPECT_EQ(s.nombreRecherches(), 0);
    EXPECT_NE(suite[36].octets, suite[37].octets);  // the pattern moves

    // A fresh source at the end, then back to 37: one seek to the key frame
    // before 37 and a few frames decoded forward give the same picture.
    TsourceFFmpeg t;
    ASSERT_TRUE(t.ouvre(chemin(nom), erreur));
    TimageRGB im37;
    ASSERT_TRUE(t.image(49, im37, erreur)) << erreur;
    const int decodees = t.nombreDecodees(), recherches = t.nombreRecherches();
    ASSERT_TRUE(t.image(37, im37, erreur)) << erreur;
    EXPECT_EQ(t.nombreRecherches() - recherches, 1);
    EXPECT_LT(t.nombreDecodees() - decodees, 16);
    EXPECT_EQ(im37.octets, suite[37].octets);
    // Backwards, then the last frame, then back from the cache.
    for (int k : {5, 49, 0, 37, 12}) {
      TimageRGB im;
      ASSERT_TRUE(t.image(k, im, erreur)) << k;
      EXPECT_EQ(im.octets, suite[static_cast<std::size_t>(k)].octets) << k;
    }
  }
}

// The frames of a clip decoded the plainest way, independently of the
// source: one thread, every packet in file order, no seek, each frame
// converted as the source converts (bilinear scaler to RGB24).
std::vector<std::vector<std::uint8_t>> ImagesDeReference(const std::string& nom) {
  std::vector<std::vector<std::uint8_t>> images;
  AVFormatContext* f = nullptr;
  if (avformat_open_input(&f, nom.c_str(), nullptr, nullptr) < 0) return images;
  avformat_find_stream_info(f, nullptr);
  const AVCodec* codec = nullptr;
  const int flux = av_find_best_stream(f, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  AVCodecContext* d = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(d, f->streams[flux]->codecpar);
  d->thread_count = 1;
  avcodec_open2(d, codec, nullptr);
  AVPacket* paquet = av_packet_alloc();
  AVFrame* t = av_frame_alloc();
  SwsContext* sws = nullptr;
  const auto recoit = [&] {
    while (avcodec_receive_frame(d, t) == 0) {
      sws = sws_getCachedContext(sws, t->width, t->height, static_cast<AVPixelFormat>(t->format), t->width,
                                 t->height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
      TimageRGB im(t->width, t->height);
      if (ConvertitVersRGB(sws, t->data, t->linesize, t->height, im)) images.push_back(std::move(im.octets));
    }
  };
  while (av_read_frame(f, paquet) >= 0) {
    if (paquet->stream_index == flux && avcodec_send_packet(d, paquet) >= 0) recoit();
    av_packet_unref(paquet);
  }
  avcodec_send_packet(d, nullptr);
  recoit();
  sws_freeContext(sws);
  av_frame_free(&t);
  av_packet_free(&paquet);
  avcodec_free_context(&d);
  avformat_close_input(&f);
  return images;
}

// The source decodes on several threads and keeps the last frames: the
// frames it gives, stepping forward as a window does (one picture handed
// back each time), in a random order or stepping backwards, are those of
// the plain decoding, in the same order.
TEST_F(SourceVideo, ImagesIdentiquesAuDecodageSimple) {
  for (const char* nom : {"clip.mp4", "clip.avi"}) {
    SCOPED_TRACE(nom);
    const auto reference = ImagesDeReference(chemin(nom));
    ASSERT_EQ(reference.size(), 50u);
    EXPECT_NE(reference[20], reference[21]);
    std::string erreur;
    TsourceFFmpeg pas;
    ASSERT_TRUE(pas.ouvre(chemin(nom), erreur)) << erreur;
    // Both codecs decode several frames at once when more than one core may
    // run the process.
    cpu_set_t coeurs;
    CPU_ZERO(&coeurs);
    if (sched_getaffinity(0, sizeof coeurs, &coeurs) == 0 && CPU_COUNT(&coeurs) > 1) {
      EXPECT_TRUE(pas.decodageParTrames());
    }
    TimageRGB im;
    for (int k = 0; k < 50; ++k) {
      ASSERT_TRUE(pas.image(k, im, erreur)) << k << erreur;
      ASSERT_EQ(im.octets, reference[static_cast<std::size_t>(k)]) << k;
    }
    EXPECT_EQ(pas.nombreRecherches(), 0);
    // Back past the frames the cache keeps after stepping forward: each
    // group of 12 reached (36..41, then 24..35) is decoded once.
    const int avant = pas.nombreDecodees();
    for (int k = 41; k >= 24; --k) {
      ASSERT_TRUE(pas.image(k, im, erreur)) << k << erreur;
      ASSERT_EQ(im.octets, reference[static_cast<std::size_t>(k)]) << k;
    }
    EXPECT_LE(pas.nombreDecodees() - avant, 18);
    EXPECT_EQ(pas.nombreRecherches(), 2);

    std::vector<int> ordre(50);
    for (int k = 0; k < 50; ++k) ordre[static_cast<std::size_t>(k)] = k;
    std::shuffle(ordre.begin(), ordre.end(), std::mt19937(7));
    TsourceFFmpeg hasard;
    ASSERT_TRUE(hasard.ouvre(chemin(nom), erreur)) << erreur;
    for (int k : ordre) {
      ASSERT_TRUE(hasard.image(k, im, erreur)) << k << erreur;
      ASSERT_EQ(im.octets, reference[static_cast<std::size_t>(k)]) << k;
    }

    // Backwards from the end: each group of 12 frames is decoded once (the
    // first frame at opening, then 50 frames), not once per step.
    TsourceFFmpeg arriere;
    ASSERT_TRUE(arriere.ouvre(chemin(nom), erreur)) << erreur;
    for (int k = 49; k >= 0; --k) {
      ASSERT_TRUE(arriere.image(k, im, erreur)) << k << erreur;
      ASSERT_EQ(im.octets, reference[static_cast<std::size_t>(k)]) << k;
    }
    EXPECT_LE(arriere.nombreDecodees(), 51);
    EXPECT_EQ(arriere.nombreRecherches(), 5);
  }
}

// The scaler that converts bands of rows on several threads gives the
// pixels of the one-thread scaler, the frame kept at its size or brought to
// the video's announced size, whatever the rows' number and width.
TEST(EchelleParallele, MemesPixelsQuUnSeulFil) {
  struct Tcas {
    int l, h, format, lSortie, hSortie;
  };
  const Tcas cas[] = {{320, 240, AV_PIX_FMT_YUV420P, 320, 240}, {1280, 720, AV_PIX_FMT_YUV420P, 1280, 720},
                      {321, 243, AV_PIX_FMT_YUV444P, 321, 243}, {640, 480, AV_PIX_FMT_YUV420P, 320, 240},
                      {170, 96, AV_PIX_FMT_YUVJ422P, 250, 130},  {6, 3, AV_PIX_FMT_YUV420P, 6, 3}};
  std::mt19937 hasard(3);
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.l) + "x" + std::to_string(c.h) + " -> " + std::to_string(c.lSortie) + "x" +
                 std::to_string(c.hSortie));
    AVFrame* source = av_frame_alloc();
    ASSERT_NE(source, nullptr);
    source->format = c.format;
    source->width = c.l;
    source->height = c.h;
    ASSERT_GE(av_frame_get_buffer(source, 0), 0);
    for (int p = 0; p < 3; ++p)
      for (int y = 0; y < (p == 0 || c.format != AV_PIX_FMT_YUV420P ? c.h : (c.h + 1) / 2); ++y)
        for (int x = 0; x < source->linesize[p]; ++x)
          source->data[p][static_cast<std::ptrdiff_t>(y) * source->linesize[p] + x] =
              static_cast<std::uint8_t>(hasard());
    SwsContext* un = sws_getContext(c.l, c.h, static_cast<AVPixelFormat>(c.format), c.lSortie, c.hSortie,
                                    AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    TimageRGB attendue(c.lSortie, c.hSortie);
    ASSERT_TRUE(ConvertitVersRGB(un, source->data, source->linesize, c.h, attendue));
    SwsContext* plusieurs = EchelleVersRGBParallele(nullptr, c.l, c.h, c.format, c.lSortie, c.hSortie);
    ASSERT_NE(plusieurs, nullptr);
    EXPECT_EQ(EchelleVersRGBParallele(plusieurs, c.l, c.h, c.format, c.lSortie, c.hSortie), plusieurs);
    AVFrame* rgb = av_frame_alloc();
    ASSERT_TRUE(ConvertitTrameRGB(plusieurs, source, rgb));
    TimageRGB obtenue;
    CopieTrameRGB(rgb, obtenue);
    EXPECT_EQ(obtenue.largeur, c.lSortie);
    EXPECT_EQ(obtenue.hauteur, c.hSortie);
    EXPECT_TRUE(obtenue.octets == attendue.octets);
    av_frame_free(&rgb);
    sws_freeContext(plusieurs);
    sws_freeContext(un);
    av_frame_free(&source);
  }
}

TEST_F(SourceVideo, IndicesHorsVideoRefuses) {
  TsourceFFmpeg s;
  std::string erreur;
  ASSERT_TRUE(s.ouvre(chemin("clip.mp4"), erreur));
  TimageRGB im(2, 2);
  for (int k : {-1, 50, 1000}) {
    erreur.clear();
    EXPECT_FALSE(s.image(k, im, erreur));
    EXPECT_NE(erreur.find("hors de la vidéo"), std::string::npos);
    EXPECT_EQ(im.largeur, 2);  // left as it was
  }
}

TEST_F(SourceVideo, SansDureeLesImagesSontComptees) {
  TsourceFFmpeg s;
  std::string erreur;
  ASSERT_TRUE(s.ouvre(chemin("sansduree.mkv"), erreur)) << erreur;
  EXPECT_TRUE(s.nombreCompte());
  EXPECT_EQ(s.nombreImages(), 50);
  TimageRGB im;
  EXPECT_TRUE(s.image(49, im, erreur)) << erreur;
  EXPECT_EQ(im.largeur, 320);
}

TEST_F(SourceVideo, VideoTronqueeCompteSesImages) {
  TsourceFFmpeg s;
  std::string erreur;
  ASSERT_TRUE(s.ouvre(chemin("tronque.avi"), erreur)) << erreur;
  const int annoncees = s.nombreImages();
  TimageRGB im;
  int k = 0;
  while (k < annoncees && s.image(k, im, erreur)) ++k;
  EXPECT_GT(k, 10);
  EXPECT_LT(k, 50);
  if (k < annoncees) {
    EXPECT_EQ(s.nombreImages(), k);  // the count follows the frames really there
    EXPECT_FALSE(erreur.empty());
  }
}

// An animated GIF named .mp4 cannot seek: a jump far ahead stops within its
// time with a message, and asking again goes on from where it stopped until
// the frame is reached; the time a jump takes follows its bound, whatever
// the number of frames.
TEST_F(SourceVideo, SautDansUnGifBorneDansLeTemps) {
  for (const int secondes : {20, 100}) {
    const std::string nom = chemin("anime" + std::to_string(secondes) + ".mp4");
    ASSERT_TRUE(aideclips::Fabrique("testsrc=size=16x16:rate=100:duration=" + std::to_string(secondes),
                                    "-f gif " + aideclips::Cite(nom)));
    TsourceFFmpeg s;
    std::string erreur;
    ASSERT_TRUE(s.ouvre(nom, erreur)) << erreur;
    const int derniere = s.nombreImages() - 1;
    ASSERT_EQ(derniere + 1, secondes * 100);
    const auto delai = std::chrono::milliseconds(5);
    s.fixeDelaiAtteinte(delai);
    TimageRGB im;
    int demandes = 0;
    bool atteinte = false;
    while (!atteinte && demandes < 100000) {
      ++demandes;
      erreur.clear();
      const auto debut = std::chrono::steady_clock::now();
      atteinte = s.image(derniere, im, erreur);
      // One frame past the bound at most (generous: the machine may be loaded).
      EXPECT_LT(std::chrono::steady_clock::now() - debut, delai + std::chrono::seconds(5));
      if (!atteinte) {
        ASSERT_NE(erreur.find("trop longue à atteindre"), std::string::npos) << erreur;
      }
    }
    EXPECT_TRUE(atteinte);
    EXPECT_GT(demandes, 1);
    EXPECT_EQ(im.largeur, 16);
  }
}

TEST_F(SourceVideo, FichiersNonVideoRefusesEnFrancais) {
  for (const char* nom : {"notes.txt", "faux.mp4", "coupe.mp4", "absent.mp4", "image1.png"}) {
    SCOPED_TRACE(nom);
    TsourceFFmpeg s;
    std::string erreur;
    EXPECT_FALSE(s.ouvre(chemin(nom), erreur));
    EXPECT_FALSE(s.ouverte());
    EXPECT_EQ(s.nombreImages(), 0);
    EXPECT_TRUE(erreur.find("vidéo") != std::string::npos || erreur.find("Vidéo") != std::string::npos)
        << erreur;
  }
  std::string erreur;
  EXPECT_EQ(OuvreSourceImages(chemin("notes.txt"), erreur), nullptr);
  EXPECT_FALSE(erreur.empty());
}

TEST_F(SourceVideo, SerieDImages) {
  std::string erreur;
  auto s = OuvreSerieImages({chemin("image1.png"), chemin("image2.jpg"), chemin("image3.png"),
                             chemin("petite.bmp")},
                            erreur);
  ASSERT_NE(s, nullptr) << erreur;
  EXPECT_EQ(s->nombreImages(), 4);
  EXPECT_EQ(s->largeur(), 64);
  EXPECT_EQ(s->hauteur(), 48);
  EXPECT_DOUBLE_EQ(s->frequence(), 25.0);
  TimageRGB im;
  ASSERT_TRUE(s->image(3, im, erreur)) << erreur;  // a smaller picture, brought to the series' size
  EXPECT_EQ(im.largeur, 64);
  EXPECT_EQ(im.hauteur, 48);
  ASSERT_TRUE(s->image(1, im, erreur)) << erreur;
  EXPECT_FALSE(s->image(4, im, erreur));

  EXPECT_EQ(OuvreSerieImages({chemin("image1.png"), chemin("image3.png")}, erreur), nullptr);
  EXPECT_EQ(erreur, "Trop peu d'images");
  EXPECT_EQ(OuvreSerieImages({chemin("notes.png"), chemin("image1.png"), chemin("image3.png")}, erreur),
            nullptr);
  EXPECT_NE(erreur.find("image"), std::string::npos);
}

namespace {

std::uint32_t crc32(const std::string& octets) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char o : octets) {
    c ^= o;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

std::string grandBoutiste(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string blocPng(const std::string& type, const std::string& donnees) {
  return grandBoutiste(static_cast<std::uint32_t>(donnees.size())) + type + donnees + grandBoutiste(crc32(type + donnees));
}

// A PNG cut after a few bytes of its pixels, whose header declares
// largeur x hauteur pixels of RGBA at the given depth.
std::string pngTronque(std::uint32_t largeur, std::uint32_t hauteur, int profondeur) {
  const std::string ihdr =
      grandBoutiste(largeur) + grandBoutiste(hauteur) + std::string{static_cast<char>(profondeur), 6, 0, 0, 0};
  return std::string("\x89PNG\r\n\x1a\n", 8) + blocPng("IHDR", ihdr) +
         blocPng("IDAT", std::string("\x78\x9c\x62\x60\x18\x05\xa3\x60\x14\x0c", 10));
}

long picMemoireKo() {
  rusage r{};
  ::getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss;
}

}  // namespace

// Frames and pictures whose width is no multiple of the scaler's alignment
// (1 to 33 pixels, odd heights; the 170x96 H.264 clip; 2x2 JPEG pictures):
// each frame is whole and of the clip's colour, and nothing is written past
// a buffer (the sanitizer build checks it).
TEST_F(SourceVideo, LargeursQuelconques) {
  std::vector<std::pair<int, int>> tailles;
  for (int l = 1; l <= 33; ++l) tailles.emplace_back(l, (l % 2 == 1) ? l + 2 : l + 1);
  std::string sorties;
  for (const auto& [l, h] : tailles)
    sorties += " -vf scale=" + std::to_string(l) + ":" + std::to_string(h) +
               " -c:v libx264 -pix_fmt yuv444p -frames:v 3 " +
               aideclips::Cite(dossier / ("l" + std::to_string(l) + ".mkv"));
  sorties += " -vf scale=170:96 -c:v libx264 -pix_fmt yuv420p -frames:v 3 " + aideclips::Cite(dossier / "l170.mp4");
  sorties += " -vf scale=2:2 -c:v libx264 -pix_fmt yuv444p -frames:v 3 " + aideclips::Cite(dossier / "l2.mp4");
  for (int k = 1; k <= 3; ++k)
    sorties += " -vf scale=2:2 -frames:v 1 " + aideclips::Cite(dossier / ("p" + std::to_string(k) + ".jpg"));
  ASSERT_TRUE(aideclips::Fabrique("color=c=0x20C040:size=64x64:rate=25:duration=1", sorties));
  tailles.emplace_back(170, 96);
  tailles.emplace_back(2, 2);
  auto couleur = [](const TimageRGB& im, const std::string& nom) {
    ASSERT_EQ(im.octets.size(), static_cast<std::size_t>(im.largeur) * im.hauteur * 3) << nom;
    for (int y = 0; y < im.hauteur; ++y)
      for (int x = 0; x < im.largeur; ++x) {
        const std::uint8_t* p = im.pixel(x, y);
        ASSERT_TRUE(std::abs(p[0] - 0x20) <= 8 && std::abs(p[1] - 0xC0) <= 8 && std::abs(p[2] - 0x40) <= 8)
            << nom << " (" << x << ", " << y << ") " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
      }
  };
  for (const auto& [l, h] : tailles) {
    const std::string nom = chemin("l" + std::to_string(l) + (l == 170 || (l == 2 && h == 2) ? ".mp4" : ".mkv"));
    SCOPED_TRACE(nom);
    std::string erreur;
    auto s = OuvreSourceImages(nom, erreur);
    ASSERT_NE(s, nullptr) << erreur;
    EXPECT_EQ(s->largeur(), l);
    EXPECT_EQ(s->hauteur(), h);
    for (int k = 0; k < std::min(3, s->nombreImages()); ++k) {
      TimageRGB im;
      ASSERT_TRUE(s->image(k, im, erreur)) << erreur;
      EXPECT_EQ(im.largeur, l);
      couleur(im, nom);
    }
  }
  std::string erreur;
  {
    auto serie = OuvreSerieImages({chemin("p1.jpg"), chemin("p2.jpg"), chemin("p3.jpg")}, erreur);
    ASSERT_NE(serie, nullptr) << erreur;
    for (int k = 0; k < 3; ++k) {
      TimageRGB im;
      ASSERT_TRUE(serie->image(k, im, erreur)) << erreur;
      EXPECT_EQ(im.largeur, 2);
      couleur(im, "p.jpg");
    }
  }
  EXPECT_EQ(gardesAbimees.load(), 0) << "écriture au-delà d'une image";
}

// Pictures that declare 16000 x 16000 pixels in a few bytes are refused from
// their header: the decoder never allocates the picture (before, 1 GB for
// 8-bit RGBA and 2 GB for 16-bit RGBA were taken, then the picture
// refused).
TEST_F(SourceVideo, ImageGeanteRefuseeAvantDecodage) {
  for (int profondeur : {8, 16}) {
    const std::string nom = chemin("geante" + std::to_string(profondeur) + ".png");
    std::ofstream(nom, std::ios::binary) << pngTronque(16000, 16000, profondeur);
    const long avant = picMemoireKo();
    TimageRGB im;
    std::string erreur;
    EXPECT_FALSE(LitImageFichier(nom, im, erreur)) << profondeur;
    EXPECT_FALSE(erreur.empty());
    EXPECT_TRUE(im.vide());
    EXPECT_LT(picMemoireKo() - avant, 256L * 1024) << "mémoire prise pour " << nom;
    EXPECT_EQ(OuvreSerieImages({nom, chemin("image1.png"), chemin("image3.png")}, erreur), nullptr);
  }
  EXPECT_TRUE(DimensionsAdmises(8192, 8192));
  EXPECT_FALSE(DimensionsAdmises(8193, 8192));
  EXPECT_FALSE(DimensionsAdmises(16000, 16000));
  EXPECT_FALSE(DimensionsAdmises(0, 10));
}

// A camera's picture stored sideways with its EXIF orientation is read
// turned as it is to be shown (as the picture windows read it before the
// one loader), in a series too; a picture without orientation as stored.
TEST_F(SourceVideo, OrientationExifAppliquee) {
  const std::string droite = chemin("droite.jpg");
  if (std::system(("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=64x32 -frames:v 1 '" + droite + "'").c_str()) != 0)
    GTEST_SKIP() << "pas de ffmpeg";
  std::string jpeg;
  {
    std::ifstream f(droite, std::ios::binary);
    jpeg.assign(std::istreambuf_iterator<char>(f), {});
  }
  TimageRGB stockee;
  std::string erreur;
  ASSERT_TRUE(LitImageFichier(droite, stockee, erreur)) << erreur;
  ASSERT_EQ(stockee.largeur, 64);
  for (int orientation = 1; orientation <= 8; ++orientation) {
    // An APP1 block after the start marker: "Exif", a little-endian TIFF
    // header and one entry, tag 0x0112 (orientation), SHORT, 1 value.
    const std::string tiff = std::string("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 18) +
                             static_cast<char>(orientation) + std::string(7, '\0');
    const std::string app1 = std::string("Exif\0\0", 6) + tiff;
    const std::string bloc = std::string("\xFF\xE1") + static_cast<char>((app1.size() + 2) >> 8) +
                             static_cast<char>((app1.size() + 2) & 0xFF) + app1;
    const std::string nom = chemin("tournee" + std::to_string(orientation) + ".jpg");
    std::ofstream(nom, std::ios::binary) << jpeg.substr(0, 2) + bloc + jpeg.substr(2);
    TimageRGB vue;
    ASSERT_TRUE(LitImageFichier(nom, vue, erreur)) << erreur;
    const bool tourne = orientation >= 5;
    ASSERT_EQ(vue.largeur, tourne ? 32 : 64) << orientation;
    ASSERT_EQ(vue.hauteur, tourne ? 64 : 32) << orientation;
    // The stored pixel shown at (x, y), from the EXIF table of the eight
    // orientations.
    const int l = 64, h = 32;
    for (int y = 0; y < vue.hauteur; ++y)
      for (int x = 0; x < vue.largeur; ++x) {
        const int xs[9] = {0, x, l - 1 - x, l - 1 - x, x, y, y, l - 1 - y, l - 1 - y};
        const int ys[9] = {0, y, y, h - 1 - y, h - 1 - y, x, h - 1 - x, h - 1 - x, x};
        ASSERT_TRUE(std::equal(vue.pixel(x, y), vue.pixel(x, y) + 3, stockee.pixel(xs[orientation], ys[orientation])))
            << orientation << " " << x << " " << y;
      }
    // In a series of the stored size the turned picture is scaled to it.
    ASSERT_TRUE(LitImageFichier(nom, vue, erreur, 64, 32)) << erreur;
    EXPECT_EQ(vue.largeur, 64);
    EXPECT_EQ(vue.hauteur, 32);
  }
}

// A FIFO named as a video or a picture is refused at once: opening it would
// wait for a writer forever.
TEST_F(SourceVideo, TubeRefuseSansAttendre) {
  for (const char* nom : {"tube.mp4", "tube.png"}) {
    const std::string tube = chemin(nom);
    ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
    auto ouverture = std::async(std::launch::async, [&] {
      std::string erreur;
      return OuvreSourceImages(tube, erreur) == nullptr && !erreur.empty();
    });
    if (ouverture.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      std::ofstream(tube) << "x";
      FAIL() << "l'ouverture attend un écrivain : " << nom;
    }
    EXPECT_TRUE(ouverture.get()) << nom;
  }
}

TEST(ExtensionsVideo, Reconnues) {
  EXPECT_TRUE(EstFichierVideo("/a/b.MP4"));
  EXPECT_TRUE(EstFichierVideo("x.avi"));
  EXPECT_TRUE(EstFichierVideo("cours.divx"));  // offered by the video window's open dialog
  EXPECT_FALSE(EstFichierVideo("x.kw3"));
  EXPECT_FALSE(EstFichierVideo("/a.mp4/b"));
  EXPECT_TRUE(EstFichierImage("y.JPEG"));
  EXPECT_FALSE(EstFichierImage("y.avi"));
}

// Every picture kind, whole, then empty, a few bytes that are no picture,
// cut at several points, and truly too large (more pixels than allowed,
// or a side beyond the largest): only the last are refused as too large;
// each other failure says the picture cannot be read. The same through the
// series of pictures the video window opens.
TEST_F(SourceVideo, ImageIllisibleDitIllisible) {
  using aideclips::Cite;
  const std::vector<std::string> genres = {"png", "jpg", "bmp", "gif", "tif"};
  std::string sorties, longues;
  for (const std::string& g : genres) {
    sorties += " -frames:v 1 " + Cite(dossier / ("mire." + g));
    longues += " -frames:v 1 " + Cite(dossier / ("longue." + g));
  }
  ASSERT_TRUE(aideclips::Fabrique("testsrc=size=320x240:rate=25:duration=1", sorties));
  ASSERT_TRUE(aideclips::Fabrique("color=c=gray:size=16400x8:rate=1:duration=1", longues));
  std::mt19937 graine(1234);
  auto lit = [](const std::string& nom) {
    std::ifstream f(nom, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  auto ecrit = [](const std::string& nom, const std::string& octets) {
    std::ofstream(nom, std::ios::binary | std::ios::trunc) << octets;
  };
  for (const std::string& g : genres) {
    SCOPED_TRACE(g);
    const std::string bon = chemin("mire." + g);
    TimageRGB im;
    std::string erreur;
    ASSERT_TRUE(LitImageFichier(bon, im, erreur)) << erreur;
    EXPECT_EQ(im.largeur, 320);
    EXPECT_EQ(im.hauteur, 240);
    const std::string octets = lit(bon);
    std::string hasard(78, '\0');
    for (char& c : hasard) c = static_cast<char>(graine() & 0xFF);
    std::vector<std::pair<std::string, std::string>> cas = {
        {"vide", ""}, {"hasard78", hasard}, {"texte", "Ceci n'est pas une image\n"}};
    for (const std::size_t coupe : {std::size_t{8}, std::size_t{30}, octets.size() / 3, octets.size() * 2 / 3,
                                    octets.size() - 1})
      cas.emplace_back("coupe" + std::to_string(coupe), octets.substr(0, coupe));
    for (const auto& [quoi, contenu] : cas) {
      SCOPED_TRACE(quoi);
      const std::string nom = chemin(quoi + "." + g);
      ecrit(nom, contenu);
      erreur.clear();
      TimageRGB lue;
      if (LitImageFichier(nom, lue, erreur)) {
        // A picture cut after its last needed byte may still decode whole.
        EXPECT_EQ(lue.largeur, 320);
        continue;
      }
      EXPECT_EQ(erreur.find("trop grande"), std::string::npos) << erreur;
      EXPECT_NE(erreur.find("illisible"), std::string::npos) << erreur;
      EXPECT_NE(erreur.find(nom), std::string::npos) << erreur;
      EXPECT_EQ(OuvreSerieImages({nom, bon, bon}, erreur), nullptr);
      EXPECT_EQ(erreur.find("trop grande"), std::string::npos) << erreur;
      EXPECT_NE(erreur.find("illisible"), std::string::npos) << erreur;
    }
    // Truly too large: a side of 16400 pixels; 8200 x 8200 pixels in a
    // BMP's header (such a file would weigh 200 MB).
    std::vector<std::string> geantes = {chemin("longue." + g)};
    if (g == "bmp") {
      std::string geante = octets;
      for (int k = 0; k < 8; ++k) geante[18 + static_cast<std::size_t>(k)] = "\x08\x20\x00\x00\x08\x20\x00\x00"[k];
      ecrit(chemin("geante.bmp"), geante);
      geantes.push_back(chemin("geante.bmp"));
    }
    for (const std::string& nom : geantes) {
      SCOPED_TRACE(nom);
      erreur.clear();
      TimageRGB lue;
      EXPECT_FALSE(LitImageFichier(nom, lue, erreur));
      EXPECT_EQ(erreur, "Image trop grande : " + nom);
      EXPECT_EQ(OuvreSerieImages({nom, bon, bon}, erreur), nullptr);
      EXPECT_EQ(erreur, "Image trop grande : " + nom);
    }
  }
  // A PNG header declaring 9000 x 9000 pixels, its data cut short.
  const std::string geante = chemin("geante9000.png");
  ecrit(geante, pngTronque(9000, 9000, 8));
  TimageRGB lue;
  std::string erreur;
  EXPECT_FALSE(LitImageFichier(geante, lue, erreur));
  EXPECT_EQ(erreur, "Image trop grande : " + geante);
}

// A picture's kind is read from its content, not its name: each kind saved
// under every other kind's extension reads whole. A "BM" start followed by
// noise is no picture whatever sizes the noise spells: unreadable, never
// too large.
TEST_F(SourceVideo, GenreLuDansLeContenu) {
  using aideclips::Cite;
  const std::vector<std::string> genres = {"png", "jpg", "bmp", "gif", "tif"};
  std::string sorties;
  for (const std::string& g : genres) sorties += " -frames:v 1 " + Cite(dossier / ("vraie." + g));
  ASSERT_TRUE(aideclips::Fabrique("testsrc=size=96x64:rate=25:duration=1", sorties));
  for (const std::string& g : genres)
    for (const std::string& e : genres) {
      if (e == g) continue;
      const std::string nom = chemin("vraie-" + g + "." + e);
      std::filesystem::copy_file(chemin("vraie." + g), nom, std::filesystem::copy_options::overwrite_existing);
      TimageRGB im;
      std::string erreur;
      ASSERT_TRUE(LitImageFichier(nom, im, erreur)) << g << " nommée ." << e << " : " << erreur;
      EXPECT_EQ(im.largeur, 96);
      EXPECT_EQ(im.hauteur, 64);
    }
  std::mt19937 graine(62);
  for (int essai = 0; essai < 200; ++essai) {
    std::string octets = "BM";
    while (octets.size() < 62) octets += static_cast<char>(graine() & 0xFF);
    const std::string nom = chemin("bruit" + std::to_string(essai) + ".bmp");
    std::ofstream(nom, std::ios::binary | std::ios::trunc) << octets;
    TimageRGB im;
    std::string erreur;
    EXPECT_FALSE(LitImageFichier(nom, im, erreur));
    EXPECT_EQ(erreur, "Image endommagée ou illisible : " + nom) << essai;
  }
}
