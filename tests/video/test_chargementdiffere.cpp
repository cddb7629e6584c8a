// FFmpeg and libavdevice are loaded on first use, not with the program's
// libraries: none of them is in the process before a video is opened or a
// webcam made; after that the video decodes and the device inputs work. A
// library that cannot be had gives a French message.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "editing/moteur.h"
#include "numeric/bibliotheques.h"
#include "numeric/modules.h"
#include "video/aide_clips.h"
#include "video/camerav4l2.h"
#include "video/sourceffmpeg.h"

namespace {

// True when a shared object whose path holds nom is mapped.
bool charge(const std::string& nom) {
  std::ifstream f("/proc/self/maps");
  std::string ligne;
  while (std::getline(f, ligne))
    if (ligne.find(nom) != std::string::npos) return true;
  return false;
}

}  // namespace

// One test: what is loaded depends on what ran before in the process.
TEST(ChargementDiffere, FFmpegEtPeripheriquesAuPremierUsage) {
  DemarreCoeur();
  EXPECT_FALSE(charge("libavformat"));
  EXPECT_FALSE(charge("libavcodec"));
  EXPECT_FALSE(charge("libavdevice"));

  const auto dossier = aideclips::DossierEssais("differe");
  const auto clip = dossier / "clip.mp4";
  ASSERT_TRUE(aideclips::Fabrique(aideclips::mireClip, "-c:v libx264 -pix_fmt yuv420p " + aideclips::Cite(clip)));
  TsourceFFmpeg s;
  std::string erreur;
  ASSERT_TRUE(s.ouvre(clip.string(), erreur)) << erreur;
  TimageRGB im;
  ASSERT_TRUE(s.image(10, im, erreur)) << erreur;
  EXPECT_EQ(im.largeur, 320);
  EXPECT_TRUE(charge("libavformat"));
  EXPECT_FALSE(charge("libavdevice"));

  {
    TcameraV4L2 camera;
    EXPECT_TRUE(charge("libavdevice"));
    ASSERT_TRUE(camera.DemarreEntree("lavfi", "testsrc=size=160x120:rate=25", {}, "", erreur)) << erreur;
    camera.Arrete();
  }

  EXPECT_FALSE(ChargeEntreesPeripheriques("libavdevice-absente.so.59", erreur));
  EXPECT_EQ(erreur.rfind("Bibliothèque libavdevice-absente.so.59 introuvable", 0), 0u) << erreur;
  void* m = ChargeBibliotheque("libm.so.6", erreur);
  ASSERT_NE(m, nullptr) << erreur;
  EXPECT_NE(SymboleBibliotheque(m, "libm.so.6", "cos", erreur), nullptr);
  EXPECT_EQ(SymboleBibliotheque(m, "libm.so.6", "fonction_absente", erreur), nullptr);
  EXPECT_EQ(erreur, "Bibliothèque libm.so.6 incomplète : fonction_absente absent");

  std::error_code ec;
  std::filesystem::remove_all(dossier, ec);
  RazCoeur();
}
