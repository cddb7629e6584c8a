// Clips that brought the program down or lied about their frames: every
// pixel format a decoder may hand over, at odd sizes (raw frames in NUT
// clips written here), and an mp4 cut short.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

#include "editing/moteur.h"
#include "numeric/modules.h"
#include "video/aide_clips.h"
#include "video/conversionrgb.h"
#include "video/ouvresource.h"
#include "video/sourceffmpeg.h"

namespace fs = std::filesystem;

// Each test writes its clips in a folder of its own, removed after it.
class FormatsVideo : public ::testing::Test {
 protected:
  fs::path dossier = aideclips::DossierEssais("formats");
  std::string chemin(const std::string& nom) const { return (dossier / nom).string(); }
  void SetUp() override { DemarreCoeur(); }
  void TearDown() override {
    RazCoeur();
    std::error_code ec;
    fs::remove_all(dossier, ec);
  }
};

namespace {

// A NUT clip of n raw frames of the pixel format given (random bytes),
// written by libavformat; false when the container cannot carry that format.
bool EcritNutBrut(const std::string& nom, int format, int l, int h, int n) {
  const unsigned etiquette = avcodec_pix_fmt_to_codec_tag(static_cast<AVPixelFormat>(format));
  if (etiquette == 0) return false;  // no tag of raw frames names it
  AVFormatContext* f = nullptr;
  if (avformat_alloc_output_context2(&f, nullptr, "nut", nom.c_str()) < 0 || !f) return false;
  bool ok = false;
  if (AVStream* st = avformat_new_stream(f, nullptr)) {
    st->time_base = AVRational{1, 25};
    st->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    st->codecpar->codec_id = AV_CODEC_ID_RAWVIDEO;
    st->codecpar->codec_tag = etiquette;
    st->codecpar->format = format;
    st->codecpar->width = l;
    st->codecpar->height = h;
    if (avio_open(&f->pb, nom.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(f, nullptr) >= 0) {
      // Room for every format: at most 16 bytes a pixel, and a palette.
      std::vector<std::uint8_t> octets(static_cast<std::size_t>(l) * h * 16 + 1024);
      std::mt19937 hasard(static_cast<unsigned>(format * 7919 + l * 31 + h));
      AVPacket* p = av_packet_alloc();
      ok = p != nullptr;
      for (int i = 0; ok && i < n; ++i) {
        for (auto& o : octets) o = static_cast<std::uint8_t>(hasard());
        p->data = octets.data();
        p->size = static_cast<int>(octets.size());
        p->stream_index = st->index;
        p->pts = p->dts = i;
        p->duration = 1;
        p->flags = AV_PKT_FLAG_KEY;
        av_packet_rescale_ts(p, AVRational{1, 25}, st->time_base);
        ok = av_interleaved_write_frame(f, p) >= 0;
        av_packet_unref(p);
      }
      av_packet_free(&p);
      ok = av_write_trailer(f) >= 0 && ok;
    }
  }
  if (f->pb) avio_closep(&f->pb);
  avformat_free_context(f);
  return ok;
}

}  // namespace

// Every pixel format a decoder may hand over, at odd sizes, in NUT clips
// of two raw frames named .avi (1.4 kB of a Bayer mosaic aborted the
// program: the scaler, on several threads, cut its rows into bands of one
// row). Each clip opens with its three frames, of its size, or is refused
// in French; none brings the program down. (The sizes of a few rows, the
// scaler's trouble, for the mosaics alone: a thousand clips are slow.)
TEST_F(FormatsVideo, FormatsDePixelsAuxTaillesImpaires) {
  const std::pair<int, int> tailles[] = {{17, 13}, {3, 3}, {1, 33}, {5, 1}, {4095, 3}};
  int faits = 0, ouverts = 0, bayer = 0;
  for (int format = 0; format < AV_PIX_FMT_NB; ++format) {
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(format));
    if (!d || (d->flags & AV_PIX_FMT_FLAG_HWACCEL)) continue;
    const bool mosaique = d->flags & AV_PIX_FMT_FLAG_BAYER;
    for (const auto& [l, h] : tailles) {
      if (h == 3 && !mosaique) continue;
      const std::string nom =
          chemin(std::string("px-") + d->name + "-" + std::to_string(l) + "x" + std::to_string(h) + ".avi");
      if (!EcritNutBrut(nom, format, l, h, 2)) continue;
      ++faits;
      SCOPED_TRACE(nom);
      std::string erreur;
      auto s = OuvreSourceImages(nom, erreur);
      if (!s) {
        EXPECT_TRUE(erreur.find("vidéo") != std::string::npos || erreur.find("Vidéo") != std::string::npos)
            << erreur;
        continue;
      }
      ++ouverts;
      bayer += mosaique;
      EXPECT_EQ(s->nombreImages(), 2);  // NUT: the last frame too
      for (int k = 0; k < s->nombreImages(); ++k) {
        TimageRGB im;
        ASSERT_TRUE(s->image(k, im, erreur)) << k << " " << erreur;
        EXPECT_EQ(im.largeur, l);
        EXPECT_EQ(im.hauteur, h);
      }
    }
  }
  EXPECT_GT(faits, 250);
  EXPECT_GT(ouverts, 200);
  EXPECT_GE(bayer, 36);  // the 12 mosaics at every size of more than one row
}

// Bands of rows on several threads only where the scaler takes them.
TEST(EchelleParallele, BandesSelonLeFormat) {
  EXPECT_TRUE(BandesParalleles(AV_PIX_FMT_YUV420P, 480));
  EXPECT_FALSE(BandesParalleles(AV_PIX_FMT_YUV420P, 13));
  EXPECT_FALSE(BandesParalleles(AV_PIX_FMT_BAYER_RGGB8, 2160));
  EXPECT_FALSE(BandesParalleles(AV_PIX_FMT_BAYER_GRBG16LE, 1081));
  EXPECT_FALSE(BandesParalleles(-1, 480));
}

// An mp4 whose index sits at the front, cut at 40 %: the frames past the
// cut are not counted, the source says the clip is shorter than it
// announces, and each frame kept is the frame of that time.
TEST_F(FormatsVideo, Mp4CoupeCompteSesImages) {
  ASSERT_TRUE(aideclips::Fabrique("testsrc2=size=160x120:rate=25:duration=7.2",
                                  "-c:v libx264 -pix_fmt yuv420p -g 25 -b:v 100k -movflags +faststart " +
                                      aideclips::Cite(dossier / "entier.mp4")));
  const auto taille = fs::file_size(dossier / "entier.mp4");
  {
    std::ifstream entree(dossier / "entier.mp4", std::ios::binary);
    std::string debut(static_cast<std::size_t>(taille * 4 / 10), '\0');
    entree.read(debut.data(), static_cast<std::streamsize>(debut.size()));
    std::ofstream(dossier / "moitie.mp4", std::ios::binary) << debut;
  }
  TsourceFFmpeg entier;
  std::string erreurEntier;
  ASSERT_TRUE(entier.ouvre(chemin("entier.mp4"), erreurEntier)) << erreurEntier;
  EXPECT_EQ(entier.nombreImages(), 180);
  EXPECT_EQ(entier.avertissement(), "");
  TsourceFFmpeg s;
  std::string erreur;
  ASSERT_TRUE(s.ouvre(chemin("moitie.mp4"), erreur)) << erreur;
  const int n = s.nombreImages();
  EXPECT_GT(n, 40);
  EXPECT_LT(n, 110);
  EXPECT_EQ(s.avertissement(), "Vidéo incomplète : " + std::to_string(n) + " images lisibles sur 180 annoncées : " +
                                   chemin("moitie.mp4"));
  for (int k : {n - 3, 0, n / 2, n - 4}) {
    TimageRGB im, attendue;
    ASSERT_TRUE(s.image(k, im, erreur)) << k << " " << erreur;
    ASSERT_TRUE(entier.image(k, attendue, erreur)) << k << " " << erreur;
    EXPECT_TRUE(im.octets == attendue.octets) << k;
  }
}
