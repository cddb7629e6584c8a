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
  // Tracks the clip from a click on the square of frame 0.
  void suit(const std::string& nom, TsessionPointage& s, TsourceFFmpeg& source) {
    std::string erreur;
    ASSERT_TRUE(source.ouvre((dossier / nom).string(), erreur)) << erreur;
    s.source = &source;
    s.ouvre(source.largeur(), source.hauteur(), source.nombreImages(), 1 / source.frequence());
    s.mesureAuto = true;
    s.MesureBtnClick(true);
    s.relache(10 + cote / 2, 100 + cote / 2);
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
    bool disque;
    int taille;
    bool claire;
    V voisin;
    int bruit;
    const char* codage;  // libx264: a constant quality, or none lost
    double vx, vy;
    double x0 = 60, y0 = 100;
  };
  const char* sansPerte = "-qp 0";
  const Cas cas[] = {
      {"carre30_rail", false, 30, true, V::rail, 0, sansPerte, 4, 0},
      {"carre30_rail_sombre", false, 30, false, V::rail, 0, "-crf 23", 4, 0},
      {"disque40", true, 40, true, V::seul, 0, "-crf 20", 4, 2},
      {"disque40_artefact", true, 40, true, V::seul, 0, "-crf 28", 4, 2, 41, 60},
      {"disque40_sombre", true, 40, false, V::seul, 0, "-crf 28", 4, 2},
      {"carre5", false, 5, true, V::seul, 0, "-crf 18", 4, 2},
      {"disque5_sombre", true, 5, false, V::seul, 0, sansPerte, 4, 2},
      {"carre80", false, 80, true, V::seul, 0, "-crf 23", 4, 2},
      {"disque80_rail_sombre", true, 80, false, V::rail, 0, "-crf 28", 4, 0},
      {"carre20_objet", false, 20, true, V::objet, 0, "-crf 23", 4, 0},
      {"disque30_objet_sombre", true, 30, false, V::objet, 0, sansPerte, 4, 0},
      {"carre16_bruit", false, 16, true, V::seul, 20, "-crf 23", 4, 2},
      {"disque24_rail_bruit_sombre", true, 24, false, V::rail, 15, "-crf 28", 3, 0},
      {"disque12_objet_bruit", true, 12, true, V::objet, 20, sansPerte, 4, 0},
  };
  for (const Cas& c : cas) {
    aideclips::TsceneSuivi scene;
    scene.disque = c.disque;
    scene.taille = c.taille;
    scene.claire = c.claire;
    scene.voisin = c.voisin;
    scene.bruit = c.bruit;
    scene.vx = c.vx;
    scene.vy = c.vy;
    scene.x0 = c.x0;
    scene.y0 = c.y0;
    const std::string nom = std::string(c.nom) + ".mp4";
    if (!aideclips::EncodeScene(scene, std::string("-c:v libx264 -pix_fmt yuv420p ") + c.codage, dossier / nom))
      GTEST_SKIP() << "ffmpeg absent";
    TsessionPointage s;
    TsourceFFmpeg source;
    std::string erreur;
    ASSERT_TRUE(source.ouvre((dossier / nom).string(), erreur)) << erreur;
    s.source = &source;
    s.ouvre(source.largeur(), source.hauteur(), source.nombreImages(), 1 / source.frequence());
    s.mesureAuto = true;
    s.MesureBtnClick(true);
    const TpointImage clic = scene.centre(0);
    s.relache(clic.x, clic.y);
    s.ChoixCible();
    ASSERT_EQ(s.BorneSelect, bsChrono) << c.nom;
    int garde = 0;
    while (s.PasSuivi() && ++garde < 1000) {
    }
    EXPECT_EQ(s.Nmes, scene.images) << c.nom;
    for (int k = 1; k < s.Nmes; ++k) {
      const TpointImage attendu = scene.centre(k), p = s.mesures().point(1, k);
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
