// Tracking in real clips made by the ffmpeg program: a red square moving on
// white at 100 pixels/s to the right and 20 pixels/s downward, decoded by
// the program's own frame source. Every tracked centre lies within one
// pixel of the square's true centre; a square that jumps by more than a
// tenth of the frame is lost and the run ends there. Discs and squares of
// 5 to 80 pixels, light on dark and dark on light, alone, on a rail or
// beside a still object of their colour, with noise, encoded with loss as
// users' clips are and without: every frame's centre within a pixel. The
// first row too, from a click off the target's centre; a target faster
// than a tenth of the frame between two tracked frames (a thrown ball); a
// target leaving the frame: no row once it has gone, and a message.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "editing/moteur.h"
#include "numeric/hooks.h"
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
  // centre by default), one frame out of pas.
  void suit(const std::string& nom, TsessionPointage& s, TsourceFFmpeg& source,
            TpointImage clic = {10 + cote / 2, 100 + cote / 2}, int pas = 1) {
    std::string erreur;
    ASSERT_TRUE(source.ouvre((dossier / nom).string(), erreur)) << erreur;
    s.source = &source;
    s.ouvre(source.largeur(), source.hauteur(), source.nombreImages(), 1 / source.frequence());
    s.NimagesSE = pas;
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

// Row r of a run one frame out of pas against the scene's truth: frame
// pas·r, its time and its centre within a pixel.
void CompareALaVerite(const TsessionPointage& s, const aideclips::TsceneSuivi& scene, int pas, const char* nom) {
  for (int r = 0; r < s.Nmes; ++r) {
    const TpointImage attendu = scene.centre(pas * r), p = s.mesures().point(1, r);
    EXPECT_NEAR(s.mesures().temps(r) - s.mesures().temps(0), pas * r / double(scene.frequence), 1e-9) << nom;
    EXPECT_TRUE(std::fabs(p.x - attendu.x) <= 1 && std::fabs(p.y - attendu.y) <= 1)
        << nom << ", ligne " << r << " (image " << pas * r << ") : (" << p.x << ", " << p.y << ") au lieu de ("
        << attendu.x << ", " << attendu.y << ")";
  }
}

TEST_F(SuiviClip, PremierPointAuCentreQuelQueSoitLeClic) {
  // A click anywhere on the target gives the target's centre in the first
  // row as in the others, beside a rail or a still object of its colour.
  using V = aideclips::TsceneSuivi::Voisin;
  struct Cas {
    const char* nom;
    aideclips::TsceneSuivi scene;
    double dx, dy;  // the click from the centre
    const char* qualite;
  };
  const Cas cas[] = {
      {"carre20_clic_haut_droite", {.taille = 20}, 9, -7, "-qp 0"},
      {"carre20_clic_bas_gauche", {.taille = 20}, -8, 8, "-crf 23"},
      {"disque30_rail_sombre", {.disque = true, .taille = 30, .claire = false, .voisin = V::rail, .vy = 0}, 8, 6,
       "-crf 23"},
      {"carre20_objet", {.taille = 20, .voisin = V::objet, .vy = 0}, 7, -7, "-crf 23"},
      {"disque12_objet_bruit", {.disque = true, .taille = 12, .voisin = V::objet, .bruit = 20, .vy = 0}, -3, 3,
       "-qp 0"},
      {"disque40_sombre", {.disque = true, .taille = 40, .claire = false, .vx = -3}, -12, 10, "-crf 28"},
  };
  for (const Cas& c : cas) {
    const std::string nom = std::string(c.nom) + ".mp4";
    if (!aideclips::EncodeScene(c.scene, c.qualite, dossier / nom)) GTEST_SKIP() << "ffmpeg absent";
    TsessionPointage s;
    TsourceFFmpeg source;
    const TpointImage centre = c.scene.centre(0);
    suit(nom, s, source, {centre.x + c.dx, centre.y + c.dy});
    EXPECT_EQ(s.Nmes, c.scene.images) << c.nom;
    CompareALaVerite(s, c.scene, 1, c.nom);
  }
}

TEST_F(SuiviClip, CiblesRapidesSuiviesDesLeDebut) {
  // Farther than a tenth of the frame between two tracked frames, from the
  // first step on: a ball thrown across a 640×480 frame, 94 pixels apart at
  // one frame out of 2; a square crossing at 45 pixels a frame.
  struct Cas {
    const char* nom;
    aideclips::TsceneSuivi scene;
    int pas;
  };
  const Cas cas[] = {
      {"balle_lancee",
       {.disque = true, .taille = 20, .x0 = 40, .y0 = 400, .vx = 40, .vy = -25, .ay = 3, .largeur = 640,
        .hauteur = 480, .images = 13},
       2},
      {"carre_rapide", {.taille = 16, .x0 = 30, .y0 = 60, .vx = 45, .vy = 10, .images = 6}, 1},
      {"disque_rapide_sombre",
       {.disque = true, .taille = 24, .claire = false, .bruit = 10, .x0 = 280, .y0 = 40, .vx = -40, .vy = 12,
        .ay = 2, .images = 7},
       1},
  };
  for (const Cas& c : cas) {
    const std::string nom = std::string(c.nom) + ".mp4";
    if (!aideclips::EncodeScene(c.scene, "-crf 23", dossier / nom)) GTEST_SKIP() << "ffmpeg absent";
    TsessionPointage s;
    TsourceFFmpeg source;
    journalHooks().entrees.clear();
    suit(nom, s, source, c.scene.centre(0), c.pas);
    EXPECT_EQ(s.Nmes, (c.scene.images - 1) / c.pas + 1) << c.nom;
    EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 0u) << c.nom;
    CompareALaVerite(s, c.scene, c.pas, c.nom);
  }
}

TEST_F(SuiviClip, CibleSortieDuCadreSansFauxPoint) {
  // Every frame where the target is wholly in the frame has its row, on its
  // centre; a frame where part of it is out, when recorded, its whole
  // centre; none once it has gone; the run ends there with a message.
  using V = aideclips::TsceneSuivi::Voisin;
  struct Cas {
    const char* nom;
    aideclips::TsceneSuivi scene;
    const char* qualite;
  };
  const Cas cas[] = {
      {"disque_rail_droite", {.disque = true, .taille = 20, .voisin = V::rail, .x0 = 250, .vx = 9, .vy = 0, .images = 24},
       "-qp 0"},
      {"disque_rail_droite_sombre",
       {.disque = true, .taille = 24, .claire = false, .voisin = V::rail, .x0 = 250, .vx = 9, .vy = 0, .images = 24},
       "-crf 23"},
      {"carre_haut", {.taille = 20, .x0 = 150, .y0 = 60, .vx = 2, .vy = -7, .images = 20}, "-crf 23"},
  };
  for (const Cas& c : cas) {
    const std::string nom = std::string(c.nom) + ".mp4";
    if (!aideclips::EncodeScene(c.scene, c.qualite, dossier / nom)) GTEST_SKIP() << "ffmpeg absent";
    const double r = c.scene.taille / 2.0;
    const auto dedans = [&](int k, double marge) {
      const TpointImage p = c.scene.centre(k);
      return p.x - marge >= 0 && p.x + marge <= c.scene.largeur && p.y - marge >= 0 && p.y + marge <= c.scene.hauteur;
    };
    int entieres = 0, touchees = 0;  // frames wholly in, frames with some of it in
    while (dedans(entieres, r)) ++entieres;
    while (dedans(touchees, -r)) ++touchees;
    ASSERT_LT(touchees, c.scene.images) << c.nom;
    TsessionPointage s;
    TsourceFFmpeg source;
    journalHooks().entrees.clear();
    suit(nom, s, source, c.scene.centre(0));
    EXPECT_GE(s.Nmes, entieres) << c.nom;
    EXPECT_LE(s.Nmes, touchees) << c.nom;
    CompareALaVerite(s, c.scene, 1, c.nom);
    EXPECT_EQ(s.BorneSelect, bsNone) << c.nom;
    EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur),
              "Cible perdue à l'image n° " + std::to_string(s.Nmes) + " : fin des mesures automatiques.")
        << c.nom;
  }
}

}  // namespace
