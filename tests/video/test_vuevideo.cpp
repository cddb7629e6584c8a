/*
 * Opens a real clip in the video view and checks moves, selection, texts and sizes, then the
 * sizing helpers and the settings read from and written to an ini text. ffmpeg makes the clip once
 * for the suite, 10 s at 25 frames/s in 320x240, and the tests that open it share it through a
 * static folder. The core is started and reset around each test, so a view always begins with
 * nothing open.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "editing/moteur.h"
#include "numeric/hooks.h"
#include "numeric/inimemoire.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "video/aide_clips.h"
#include "video/correctionrs.h"
#include "video/vuevideo.h"

namespace fs = std::filesystem;

class VueVideo : public ::testing::Test {
 protected:
  static fs::path dossier;
  static void SetUpTestSuite() {
    dossier = aideclips::DossierEssais("vue");
    ASSERT_TRUE(aideclips::Fabrique("testsrc=size=320x240:rate=25:duration=10",
                                    "-c:v mpeg4 -g 25 " + aideclips::Cite(dossier / "dix.avi")));
  }
  static void TearDownTestSuite() {
    // With an error code remove_all reports a failure there instead of throwing out of the
    // teardown.
    std::error_code ec;
    fs::remove_all(dossier, ec);
  }
  void SetUp() override { DemarreCoeur(); }
  void TearDown() override { RazCoeur(); }
};
fs::path VueVideo::dossier;

TEST_F(VueVideo, OuvertureBarreEtTextes) {
  separateurDecimal = ',';
  TvueVideo v;
  std::string erreur;
  EXPECT_EQ(v.titre(), "Lecture de fichier video par ffmpeg");
  EXPECT_FALSE(v.AllerImage(3));
  CorrectionRS().setSens(1, 0);
  ASSERT_TRUE(v.Ouvre((dossier / "dix.avi").string(), erreur)) << erreur;
  EXPECT_EQ(CorrectionRS().sensY(), 1);  // reset on opening
  // 10 s × 25 frames/s make 250 frames, numbered 0 to 249.
  EXPECT_EQ(v.max(), 249);
  EXPECT_EQ(v.selFin(), 249);
  EXPECT_EQ(v.texteFPS(), "  25 img/s ");
  EXPECT_EQ(v.titre(), "Lecture de fichier video par ffmpeg [dix.avi]");
  EXPECT_TRUE(v.AllerImage(37));
  // Frame 37 is at 37 / 25 = 1.48 s.
  EXPECT_EQ(v.texteTemps(), "1,480/10 s ");
  // A frame past the end is brought back to the last one, and the move still succeeds.
  EXPECT_TRUE(v.AllerImage(1000));
  EXPECT_EQ(v.position(), 249);
  EXPECT_FALSE(v.Suivant());
  TimageRGB im;
  EXPECT_TRUE(v.ImageCourante(im, erreur));
  v.AllerImage(10);
  v.FixeDebutSelection();
  v.AllerImage(12);
  v.FixeFinSelection();
  v.AllerImage(10);
  // The selection ends at 12, yet a step of 5 from 10 is accepted and lands on 15; only the next
  // step is refused. Going back is not held by the selection either: Precedent leaves its start at
  // 10 for 9.
  EXPECT_TRUE(v.Suivant(5));
  EXPECT_EQ(v.position(), 15);
  EXPECT_FALSE(v.Suivant());  // end of the selection
  v.Rembobine();
  EXPECT_EQ(v.position(), 10);
  EXPECT_TRUE(v.Precedent());

  // A file that is not a video: a French message, the video stays.
  EXPECT_FALSE(v.Ouvre("/nulle/part.mp4", erreur));
  EXPECT_FALSE(erreur.empty());
  EXPECT_EQ(v.position(), 9);
  EXPECT_EQ(v.max(), 249);
  EXPECT_EQ(v.titre(), "Lecture de fichier video par ffmpeg [dix.avi]");
  EXPECT_FALSE(v.OuvreListe({"a.png", "b.png"}, erreur));
  EXPECT_EQ(erreur, "Trop peu d'images");
}

TEST_F(VueVideo, TailleEtPoignees) {
  // The zoom of 2 leaves 4 pixels of the panel's width unused, and 24 of its height, 20 of them
  // the third argument.
  const TtailleAffichage t = CalculeTailleAffichage(644, 504, 20, 320, 240);
  EXPECT_FLOAT_EQ(t.zoom, 2.0f);
  EXPECT_EQ(t.largeurAff, 640);
  EXPECT_EQ(t.hauteurAff, 480);
  TarrayPoint p{};
  // The origin goes to the centre, the scale handles to a quarter and three quarters of the width,
  // and -1 puts the y handle above the origin.
  PlacePoignees(p, 640, 480, -1);
  EXPECT_EQ(p[bsOrigine], (TpointReel{320, 240}));
  EXPECT_EQ(p[bsEchelle1], (TpointReel{160, 360}));
  EXPECT_EQ(p[bsEchelle2], (TpointReel{480, 360}));
  EXPECT_EQ(p[bsAxeX], (TpointReel{440, 240}));
  EXPECT_EQ(p[bsAxeY], (TpointReel{320, 120}));
  MetAEchellePoignees(p, 2.0, 1.0);
  EXPECT_EQ(p[bsEchelle2], (TpointReel{240, 180}));
  MetAEchellePoignees(p, 0.0, 1.0);  // no previous size: unchanged
  EXPECT_EQ(p[bsEchelle2], (TpointReel{240, 180}));

  TvueVideo v;
  std::string erreur;
  v.AjusteTaille(644, 504, 20, true);  // nothing open yet
  ASSERT_TRUE(v.Ouvre((dossier / "dix.avi").string(), erreur));
  EXPECT_EQ(v.affichage().largeurAff, 640);  // the last panel size is used at opening
  v.AjusteTaille(324, 264, 20, false);
  EXPECT_EQ(v.points[bsOrigine], (TpointReel{160, 120}));
  // The zoom has a floor, an image one pixel wide.
  EXPECT_FLOAT_EQ(CalculeTailleAffichage(3, 3, 20, 320, 240).zoom, 1.0f / 320);
}

TEST_F(VueVideo, ReglagesAVI) {
  TiniMemoire ini;
  ini.ChargeTexte("[AVI]\nPixelIncert=0\nLoupe=9\nRollingShutter=12\nAltitude=0\nCouleur3=255\n");
  TreglagesVideo r;
  r.Lit(ini, "/videos/");
  // Out-of-range values are brought to the nearest bound, 0 to 1 and 9 to 5; absent keys take
  // defaults, the folder from the second argument.
  EXPECT_EQ(r.pixelIncert, 1);
  EXPECT_EQ(r.loupe, 5);
  EXPECT_EQ(r.rollingShutter, 12);
  EXPECT_FALSE(r.altitude);
  EXPECT_EQ(r.couleurs[3], 255u);
  EXPECT_EQ(r.repertoire, "/videos/");
  EXPECT_EQ(r.filtre, 1);
  TiniMemoire sortie;
  r.Ecrit(sortie);
  const std::vector<std::string> ordre = {"RollingShutter", "Etiquette", "FilterIndex", "NImages",
                                          "TraceEchelle", "TracePoints", "CouleurEchelle", "Repertoire",
                                          "Couleur1", "Couleur2", "Couleur3", "Couleur4", "Couleur5",
                                          "Altitude", "PixelIncert", "Loupe"};
  // Compares the order of the keys as well as their presence.
  EXPECT_EQ(sortie.ReadSection("AVI"), ordre);
}
