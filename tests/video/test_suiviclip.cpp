// Tracking in real clips made by the ffmpeg program: a red square moving on
// white at 100 pixels/s to the right and 20 pixels/s downward, decoded by
// the program's own frame source. Every tracked centre lies within one
// pixel of the square's true centre; a square that jumps by more than a
// tenth of the frame is lost and the run ends there. Discs and squares of
// 5 to 80 pixels, light on dark and dark on light, alone, on a rail or
// beside a still object of their colour, with noise, encoded with loss as
// users' clips are and without: every frame's centre within a pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "editing/moteur.h"
#include "numeric/modules.h"
#include "video/aide_clips.h"
#include "video/pointage.h"
#include "video/sourceffmpeg.h"

namespace fs = std::filesystem;

namespace {

constexpr int cote = 10;

class SuiviClip : public ::testing::Test {
protected:
  void SetUp() override {
    DemarreCoeur();
    dossier = aideclips::DossierEssais("suivi");
  }
  void TearDown() override {
    fs::remove_all(dossier);
    RazCoeur();
  }
  // The square's top-left corner at x(t), y(t), overlaid in RGB so that its
  // place is not snapped to the chroma grid; H.264 without loss, so that the
  // square's edges are the picture's and not the encoder's noise (the
  // refinement keeps pixels within 16 of the best colour distance).
  bool fabrique(const std::string& nom, const std::string& x, const std::string& y) {
    const std::string graphe =
        "\"color=c=white:s=320x240:r=25:d=2,format=rgb24[f];color=c=red:s=" + std::to_string(cote) + "x" +
        std::to_string(cote) + ":r=25,format=rgb24[c];[f][c]overlay=x='" + x + "':y='" + y +
        "':format=rgb:shortest=1\"";
    return aideclips::Fabrique(graphe, "-c:v libx264 -pix_fmt yuv420p -qp 0 " +
                                           aideclips::Cite(dossier / nom));
  }
  // Tracks the clip from a click on the target of frame 0 (the square's
  // centre by default).
  void suit(const std::string& nom, TsessionPointage& s, TsourceFFmpeg& source,
            TpointImage clic = {10 + cote / 2, 100 + cote / 2}) {
    std::string erreur;
    ASSERT_TRUE(source.ouvre((dossier / nom).string(), erreur)) << erreur;
    s.source = &source;
    s.ouvre(source.largeur(), source.hauteur(), source.nombreImages(), 1 / source.frequence());
    s.mesureAuto = true;
    s.MesureBtnClick(true);
    s.relache(clic.x, clic.y);
    s.ChoixCible();
    ASSERT_EQ(s.BorneSelect, bsChrono);
    int garde = 0;
    while (s.PasSuivi() && ++garde < 1000) {
    }
  }
  fs::path dossier;
};

TEST_F(SuiviClip, CentresAUnPixelPres) {
  if (!fabrique("carre.mp4", "10+t*100", "100+20*t")) GTEST_SKIP() << "ffmpeg absent";
  TsessionPointage s;
  TsourceFFmpeg source;
  suit("carre.mp4", s, source);
  ASSERT_EQ(s.Nmes, source.nombreImages());
  // The square's centre as a click gives it: its pixels floor(x) ..
  // floor(x) + cote - 1 span floor(x) .. floor(x) + cote. No offset on the
  // whole run (the edges' colours alone move a centre by half a pixel).
  double ecartX = 0, ecartY = 0;
  for (int k = 0; k < s.Nmes; ++k) {
    const double t = k / 25.0;
    const double cx = std::floor(10 + t * 100) + cote / 2.0;
    const double cy = std::floor(100 + 20 * t) + cote / 2.0;
    const TpointImage p = s.mesures().point(1, k);
    EXPECT_LE(std::fabs(p.x - cx), 0.5) << "frame " << k << ": " << p.x << "," << p.y;
    EXPECT_LE(std::fabs(p.y - cy), 0.5) << "frame " << k << " " << p.x << "," << p.y;
    ecartX += (p.x - cx) / s.Nmes;
    ecartY += (p.y - cy) / s.Nmes;
  }
  EXPECT_LE(std::fabs(ecartX), 0.25);
  EXPECT_LE(std::fabs(ecartY), 0.25);
}

TEST_F(SuiviClip, CiblesDeToutesFormesSurLeursCentres) {
  using V = aideclips::TsceneSuivi::Voisin;
  struct Cas {
    const char* nom;
    aideclips::TsceneSuivi scene;
    const char* qualite;  // libx264: a constant quality, or none lost
  };
  const char* sansPerte = "-qp 0";
  const Cas cas[] = {
      {"carre30_rail", {.taille = 30, .voisin = V::rail, .vy = 0}, sansPerte},
      {"carre30_rail_sombre", {.taille = 30, .claire = false, .voisin = V::rail, .vy = 0}, "-crf 23"},
      {"disque40", {.disque = true, .taille = 40}, "-crf 20"},
      {"disque40_artefact", {.disque = true, .taille = 40, .x0 = 41, .y0 = 60}, "-crf 28"},
      {"disque40_sombre", {.disque = true, .taille = 40, .claire = false}, "-crf 28"},
      {"carre5", {.taille = 5}, "-crf 18"},
      {"disque5_sombre", {.disque = true, .taille = 5, .claire = false}, sansPerte},
      {"carre80", {.taille = 80}, "-crf 23"},
      {"disque80_rail_sombre", {.disque = true, .taille = 80, .claire = false, .voisin = V::rail, .vy = 0}, "-crf 28"},
      {"carre20_objet", {.taille = 20, .voisin = V::objet, .vy = 0}, "-crf 23"},
      {"disque30_objet_sombre", {.disque = true, .taille = 30, .claire = false, .voisin = V::objet, .vy = 0}, sansPerte},
      {"carre16_bruit", {.taille = 16, .bruit = 20}, "-crf 23"},
      {"disque24_rail_bruit_sombre",
       {.disque = true, .taille = 24, .claire = false, .voisin = V::rail, .bruit = 15, .vx = 3, .vy = 0},
       "-crf 28"},
      {"disque12_objet_bruit", {.disque = true, .taille = 12, .voisin = V::objet, .bruit = 20, .vy = 0}, sansPerte},
  };
  for (const Cas& c : cas) {
    const std::string nom = std::string(c.nom) + ".mp4";
    if (!aideclips::EncodeScene(c.scene, c.qualite, dossier / nom)) GTEST_SKIP() << "ffmpeg absent";
    TsessionPointage s;
    TsourceFFmpeg source;
    suit(nom, s, source, c.scene.centre(0));
    EXPECT_EQ(s.Nmes, c.scene.images) << c.nom;
    for (int k = 1; k < s.Nmes; ++k) {
      const TpointImage attendu = c.scene.centre(k), p = s.mesures().point(1, k);
      EXPECT_TRUE(std::fabs(p.x - attendu.x) <= 1 && std::fabs(p.y - attendu.y) <= 1)
          << c.nom << ", image " << k << " : (" << p.x << ", " << p.y << ") au lieu de (" << attendu.x << ", "
          << attendu.y << ")";
    }
  }
}

TEST_F(SuiviClip, PerduSurUnSautDePlusDUnDixieme) {
  // At t = 1 s the square jumps 60 pixels to the right (a tenth is 32).
  if (!fabrique("saut.mp4", "10+t*100+if(gte(t,1),60,0)", "100+20*t")) GTEST_SKIP() << "ffmpeg absent";
  TsessionPointage s;
  TsourceFFmpeg source;
  suit("saut.mp4", s, source);
  EXPECT_EQ(s.Nmes, 25) << "frames 0 to 24, the run ended at the jump";
  EXPECT_EQ(s.BorneSelect, bsNone);
  EXPECT_TRUE(s.finSuivi.sauveComposite);
}

}  // namespace
