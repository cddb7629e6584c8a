// The pointing session: click sequences, hints, Undo, RàZ, axes, scale and
// the buttons, on a 200×100 picture of 10 frames at 25 frames/s. With the
// default handles the scale is 100 pixels long (0.01 m a pixel) and the
// origin sits at (100, 50).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "editing/moteur.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "video/pointage.h"

namespace {

constexpr double pi = std::numbers::pi;

class Pointage : public ::testing::Test {
protected:
  void SetUp() override {
    DemarreCoeur();
    separateurDecimal = ',';
    s.ouvre(200, 100, 10, 0.04);
  }
  void TearDown() override { RazCoeur(); }
  void clic(double x, double y) {
    s.deplace(x, y, false);
    s.relache(x, y);
  }
  std::string dernierMessage() { return journalHooks().dernier(TJournalHooks::Genre::erreur); }
  TsessionPointage s;
};

TEST_F(Pointage, UnPointOrigineFixe) {
  s.NimagesSE = 2;
  s.MesureBtnClick(true);
  EXPECT_EQ(s.BorneSelect, bsMesure);
  EXPECT_EQ(s.curseur, TcurseurVideo::cible);
  EXPECT_EQ(s.hintAffiche, "|Cliquer sur le point à repérer (image n° 1)");
  EXPECT_EQ(s.boutons.mesureTexte, "Stop");
  EXPECT_DOUBLE_EQ(s.echelle(), 0.01);
  clic(110, 40);
  EXPECT_EQ(s.Nmes, 1);
  EXPECT_EQ(s.piste.position, 2);
  EXPECT_EQ(s.hintAffiche, "|Cliquer sur le point à repérer (image n° 2)");
  clic(120, 50);
  clic(100, 70);
  const std::vector<std::vector<std::string>> attendu = {
      {"t(s)", "x(m)", "y(m)"},
      {"0,000", "0,1", "0,1"},
      {"0,080", "0,2", "0"},
      {"0,160", "0", "-0,2"}};
  for (int l = 0; l < 4; ++l)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(s.grille.cellule(c, l), attendu[l][c]) << l << "," << c;
  EXPECT_FALSE(s.boutons.korvanel);
  clic(100, 50);
  EXPECT_TRUE(s.boutons.korvanel);  // after the fourth frame
  // The fifth frame is the last of the selection (position 8, then 9).
  clic(100, 50);
  EXPECT_EQ(s.piste.position, 9);
  clic(100, 50);
  EXPECT_EQ(s.Nmes, 6);
  EXPECT_EQ(s.BorneSelect, bsNone) << "no frame after the selection's end";
  EXPECT_EQ(s.boutons.mesureTexte, "Mesurer");
  EXPECT_FALSE(s.mesureEnfonce);
  EXPECT_TRUE(s.boutons.chrono) << "Chrono offered again once the pointing ended";
}

TEST_F(Pointage, OrigineMobileDeuxPoints) {
  s.NbreSEChange(2);
  s.OrigineMobileCBClick(true);
  s.MesureBtnClick(true);
  EXPECT_EQ(s.grille.cellule(1, 0), "x1(m)");
  EXPECT_EQ(s.grille.cellule(4, 0), "y2(m)");
  const std::vector<std::pair<TpointImage, std::string>> sequence = {
      {{50, 50}, "Origine du point n°1"},
      {{60, 50}, "|Cliquer sur le premier point de l'image n° 1"},
      {{50, 30}, "|Cliquer sur le 2ième point de l'image n° 1"},
      {{80, 80}, "|Cliquer sur l'origine du point n°2"},
      {{90, 80}, "|Cliquer sur le premier point de l'image n° 2"}};
  for (const auto& [p, hint] : sequence) {
    EXPECT_EQ(s.hintAffiche, hint);
    clic(p.x, p.y);
  }
  EXPECT_EQ(s.Nmes, 1);
  EXPECT_EQ(s.PointCourant, 2);
  EXPECT_EQ(s.couleurPointsSE, 2);
  // Measured from the moving origin of the same frame.
  EXPECT_EQ(s.grille.cellule(1, 1), "0,1");
  EXPECT_EQ(s.grille.cellule(2, 1), "0");
  EXPECT_EQ(s.grille.cellule(3, 1), "0");
  EXPECT_EQ(s.grille.cellule(4, 1), "0,2");
  EXPECT_EQ(s.grille.cellule(1, 2), "0,1");
  EXPECT_TRUE(s.boutons.undo);
}

TEST_F(Pointage, UndoAuMilieuDuneImageRetireAussiLaPrecedente) {
  s.NbreSEChange(2);
  s.NimagesSE = 3;
  s.MesureBtnClick(true);
  for (int k = 0; k < 5; ++k) clic(100 + k, 50);  // two frames and one point
  ASSERT_EQ(s.Nmes, 2);
  ASSERT_EQ(s.piste.position, 6);
  s.UndoBtnClick();
  EXPECT_EQ(s.Nmes, 1);
  EXPECT_EQ(s.PointCourant, 1);
  EXPECT_EQ(s.piste.position, 3) << "back on the frame whose points were removed";
  EXPECT_EQ(s.grille.cellule(0, 2), "");
  EXPECT_EQ(s.grille.cellule(0, 1), "0,000");
  EXPECT_EQ(s.hintAffiche, "|Cliquer sur le premier point de l'image n° 2");
}

TEST_F(Pointage, RazDemandeConfirmation) {
  s.MesureBtnClick(true);
  clic(110, 40);
  clic(110, 40);
  s.MesureBtnClick(false);
  EXPECT_TRUE(s.boutons.raz);
  journalHooks().reponseConfirmation = false;
  EXPECT_FALSE(s.RazBtnClick());
  EXPECT_EQ(s.Nmes, 2);
  journalHooks().reponseConfirmation = true;
  EXPECT_TRUE(s.RazBtnClick());
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::confirmation), "Suppression des données");
  EXPECT_EQ(s.Nmes, 0);
  EXPECT_EQ(s.grille.cellule(0, 1), "");
  EXPECT_FALSE(s.boutons.raz);
}

// "Mesurer" starts the measures again from nothing: points not yet handed
// to the document (pointed by hand or tracked) are erased only once the
// user agrees; refused, every point, the table and the buttons stay.
TEST_F(Pointage, MesurerDemandeAvantDEffacerLesPoints) {
  for (const bool automatique : {false, true}) {
    SCOPED_TRACE(automatique ? "suivi automatique" : "pointage");
    s.ouvre(200, 100, 10, 0.04);
    s.mesureAuto = false;
    s.MesureBtnClick(true);
    clic(110, 40);
    clic(120, 40);
    s.MesureBtnClick(false);
    ASSERT_EQ(s.Nmes, 2);
    s.mesureAuto = automatique;
    journalHooks().entrees.clear();
    journalHooks().reponseConfirmation = false;
    s.MesureBtnClick(true);
    EXPECT_NE(journalHooks().dernier(TJournalHooks::Genre::confirmation), "");
    EXPECT_EQ(s.Nmes, 2);
    EXPECT_EQ(s.grille.cellule(1, 2), "0,2");
    EXPECT_EQ(s.BorneSelect, bsNone);
    EXPECT_FALSE(s.mesureEnfonce);
    EXPECT_FALSE(s.boutons.mesureBas);
    EXPECT_EQ(s.boutons.mesureTexte, "Mesurer");
    EXPECT_TRUE(s.mesuresATransferer());
    journalHooks().reponseConfirmation = true;
    s.MesureBtnClick(true);
    EXPECT_EQ(s.Nmes, 0);
    EXPECT_EQ(s.grille.cellule(1, 2), "");
    s.MesureBtnClick(false);
  }
  // Once handed to the document, nothing is lost: no question.
  s.ouvre(200, 100, 10, 0.04);
  s.mesureAuto = false;
  s.MesureBtnClick(true);
  clic(110, 40);
  s.MesureBtnClick(false);
  s.mesuresTransferees();
  journalHooks().entrees.clear();
  s.MesureBtnClick(true);
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::confirmation), "");
  EXPECT_EQ(s.BorneSelect, bsMesure);
}

TEST_F(Pointage, SensTrigoChangeLeSigneDesY) {
  s.MesureBtnClick(true);
  clic(110, 40);
  s.MesureBtnClick(false);
  ASSERT_EQ(s.grille.cellule(2, 1), "0,1");
  const TpointImage y = s.PointRepere[bsAxeY];
  s.altitudeCBClick(false);
  EXPECT_EQ(s.grille.cellule(2, 1), "-0,1");
  EXPECT_EQ(s.PointRepere[bsAxeY].y, 100 - y.y);
}

TEST_F(Pointage, MenuDesAxes) {
  struct Cas {
    int item;
    double angle, signe;
    TpointImage x, y;
  };
  const Cas cas[] = {{0, 0, -1, {150, 50}, {100, 0}},
                     {1, 0, 1, {150, 50}, {100, 100}},
                     {2, pi, 1, {50, 50}, {100, 0}},
                     {3, pi, -1, {50, 50}, {100, 100}}};
  for (const Cas& c : cas) {
    s.AxesClick(c.item);
    EXPECT_DOUBLE_EQ(s.angleX(), c.angle) << c.item;
    EXPECT_EQ(s.signeY(), c.signe) << c.item;
    EXPECT_EQ(s.PointRepere[bsAxeX], c.x) << c.item;
    EXPECT_EQ(s.PointRepere[bsAxeY], c.y) << c.item;
  }
  EXPECT_EQ(s.boutons.razAxesTexte, "RàZ axes");
  // Down and to the left: x grows to the left, y downward.
  s.MesureBtnClick(true);
  clic(90, 60);
  EXPECT_EQ(s.grille.cellule(1, 1), "0,1");
  EXPECT_EQ(s.grille.cellule(2, 1), "0,1");
}

TEST_F(Pointage, MajAxesGardeLesAxesPerpendiculaires) {
  // X handle dragged to 45° below the X axis: Y follows, same length.
  s.SetBorneSelect(bsAxeX);
  s.PointRepere[bsAxeX] = {130, 80};
  s.MajAxes();
  EXPECT_NEAR(s.angleX(), pi / 4, 1e-12);
  EXPECT_EQ(s.PointRepere[bsAxeY], (TpointImage{118, 32}));  // 25 px at -45°, rounded
  // Y handle dragged straight up: X back along the picture's side.
  s.SetBorneSelect(bsAxeY);
  s.PointRepere[bsAxeY] = {100, 10};
  s.MajAxes();
  EXPECT_EQ(s.PointRepere[bsAxeX], (TpointImage{142, 50}));
  // The origin carries both handles, each at its distance from the new
  // origin.
  s.SetBorneSelect(bsOrigine);
  s.PointRepere[bsOrigine] = {110, 50};
  s.MajAxes();
  EXPECT_EQ(s.PointRepere[bsAxeX], (TpointImage{142, 50}));
  EXPECT_EQ(s.PointRepere[bsAxeY], (TpointImage{110, 9}));
}

TEST_F(Pointage, EchelleSurAxesTournes) {
  // X axis pointing down the picture (a quarter turn).
  s.SetBorneSelect(bsAxeX);
  s.PointRepere[bsAxeX] = {100, 90};
  s.MajAxes();
  s.SetBorneSelect(bsNone);
  ASSERT_NEAR(s.angleX(), pi / 2, 1e-12);
  s.echelleTexte = "2";
  s.MesureBtnClick(true);
  EXPECT_DOUBLE_EQ(s.echelle(), 0.02);
  clic(100, 80);   // 30 px along X
  clic(130, 50);   // 30 px along Y (counter-clockwise from X on screen is to the right)
  EXPECT_EQ(s.grille.cellule(1, 1), "0,6");
  EXPECT_EQ(s.grille.cellule(2, 1), "0");
  EXPECT_EQ(s.grille.cellule(1, 2), "0");
  EXPECT_EQ(s.grille.cellule(2, 2), "0,6");
}

TEST_F(Pointage, EchelleIncorrecteGardeLaPrecedente) {
  struct Cas {
    std::string texte;
    TpointImage s2;
    bool bon;
    double echelle;
    std::string message, texteApres;
  };
  const Cas cas[] = {
      {"3", {150, 75}, true, 0.03, "", "3"},
      {"abc", {150, 75}, false, 0.03, "Echelle incorrecte", "3,000"},
      {"0", {150, 75}, false, 0.03, "Echelle incorrecte", "3,000"},
      {"5", {50, 75}, false, 0.03,
       "Les deux extrémités de l'échelle sont confondues : l'échelle précédente est conservée", "5"},
      {"5", {250, 75}, true, 0.025, "", "5"}};
  for (const Cas& c : cas) {
    journalHooks().entrees.clear();
    s.echelleTexte = c.texte;
    s.PointRepere[bsEchelle2] = c.s2;
    EXPECT_EQ(s.CalculeEchelle(), c.bon) << c.texte;
    EXPECT_DOUBLE_EQ(s.echelle(), c.echelle) << c.texte;
    EXPECT_TRUE(std::isfinite(s.echelle()));
    EXPECT_EQ(dernierMessage(), c.message) << c.texte;
    EXPECT_EQ(s.echelleTexte, c.texteApres);
  }
}

TEST_F(Pointage, RepereProche) {
  s.tailleRepere = 5;
  struct Cas {
    TpointImage p;
    TstyleDrag attendu;
    TcurseurVideo curseur;
  };
  const Cas cas[] = {{{102, 51}, bsOrigine, TcurseurVideo::origine},
                     {{50, 77}, bsEchelle1, TcurseurVideo::tailleTout},
                     {{151, 75}, bsEchelle2, TcurseurVideo::tailleTout},
                     {{125, 50}, bsAxeX, TcurseurVideo::tailleTout},
                     {{100, 74}, bsNone, TcurseurVideo::defaut},   // Y handle lies above
                     {{100, 26}, bsAxeY, TcurseurVideo::tailleTout},
                     {{110, 60}, bsNone, TcurseurVideo::defaut},
                     {{199, 51}, bsNone, TcurseurVideo::defaut}};  // under 100 px from the origin
  for (const Cas& c : cas) {
    EXPECT_EQ(s.RepereProche(c.p.x, c.p.y, false), c.attendu) << c.p.x << "," << c.p.y;
    EXPECT_EQ(s.curseur, c.curseur);
  }
  // Far along an axis, within 0.02 rad: the axis is grabbed and, when
  // seizing, its handle jumps there. An axis pointing left is grabbed on
  // both sides of the picture's horizontal.
  s.ouvre(400, 300, 10, 0.04);
  s.AxesClick(2);  // x to the left
  EXPECT_EQ(s.RepereProche(50, 151, false), bsAxeX);
  EXPECT_EQ(s.RepereProche(50, 149, true), bsAxeX);
  EXPECT_EQ(s.PointRepere[bsAxeX], (TpointImage{50, 149}));
  s.AxesClick(0);
  EXPECT_EQ(s.RepereProche(201, 10, false), bsAxeY);
}

TEST_F(Pointage, GlisserUnReperePuisRelacher) {
  s.tailleRepere = 5;
  s.appui(125, 50);
  EXPECT_EQ(s.BorneSelect, bsAxeX);
  const TreponseSouris r = s.deplace(125, 75, false);
  EXPECT_TRUE(r.redessine);
  EXPECT_TRUE(r.demarreTimerDeplacement);
  EXPECT_FALSE(s.deplace(126, 76, true).redessine) << "at most one redraw per timer period";
  s.relache(125, 75);
  EXPECT_EQ(s.BorneSelect, bsNone);
  // Both handles a quarter of the height away along the new axes.
  EXPECT_NEAR(s.PointRepere[bsAxeX].x, 100 + 25 * std::cos(pi / 4), 1e-9);
  EXPECT_NEAR(s.PointRepere[bsAxeY].x, 100 + 25 * std::cos(-pi / 4), 1e-9);
  EXPECT_NEAR(s.PointRepere[bsAxeY].y, 50 + 25 * std::sin(-pi / 4), 1e-9);
  EXPECT_EQ(s.boutons.razAxesTexte, "RàZ axes");
}

TEST_F(Pointage, Boutons) {
  TsessionPointage ferme;
  EXPECT_FALSE(ferme.boutons.mesure);
  EXPECT_FALSE(ferme.boutons.echelle);
  EXPECT_TRUE(s.boutons.mesure);
  EXPECT_TRUE(s.boutons.chrono);
  EXPECT_EQ(s.boutons.razAxesTexte, "Axes");
  EXPECT_EQ(s.boutons.razAxesHint, "Orientation des axes");
  s.MesureBtnClick(true);
  EXPECT_FALSE(s.boutons.chrono);
  EXPECT_FALSE(s.boutons.nbre);
  EXPECT_TRUE(s.boutons.mesureBas);
  EXPECT_EQ(s.boutons.mesureImage, 1);
  EXPECT_EQ(s.boutons.mesureHint, "|Arrêt des mesures");
  s.MesureBtnClick(false);
  EXPECT_EQ(s.boutons.mesureHint, "|Commencer les mesures");
  EXPECT_EQ(s.boutons.chronoTexte, "Chrono");
  EXPECT_EQ(s.boutons.chronoImage, 14);
}

TEST_F(Pointage, CouleursDesColonnes) {
  s.NbreSEChange(2);
  s.Couleur = {0, 0x00FF00, 0xF0CAA6, 0, 0, 0};
  s.RemplitGrille();
  ASSERT_EQ(s.grille.couleurs.size(), 5u);
  EXPECT_EQ(s.grille.couleurs[0], 0u);
  EXPECT_EQ(s.grille.couleurs[1], 0x008000u);  // lime
  EXPECT_EQ(s.grille.couleurs[2], 0x008000u);
  EXPECT_EQ(s.grille.couleurs[3], 0xFF0000u);  // sky blue
  EXPECT_EQ(CouleurLisible(0x123456), 0u);
}

TEST_F(Pointage, ChoixDesCouleurs) {
  // One point a frame: no point choice, the box acts on point 1.
  EXPECT_FALSE(s.couleurPointsSEVisible());
  EXPECT_EQ(s.couleurPointsSEChange(3), s.Couleur[1]);
  EXPECT_EQ(s.couleurPointsSE, 1);
  s.CouleurPointsCBChange(0x0000FF);
  EXPECT_EQ(s.Couleur[1], 0x0000FFu);
  s.CouleurAxeCBChange(0x00FF00);
  EXPECT_EQ(s.Couleur[0], 0x00FF00u);
  // Three points: the choice shown, each point its own colour, the table's
  // columns following.
  s.NbreSEChange(3);
  EXPECT_TRUE(s.couleurPointsSEVisible());
  const struct {
    int point;
    TCouleur couleur;
  } choix[] = {{2, 0xFF0000}, {3, 0x008000}, {9, 0x800080}};
  for (const auto& c : choix) {
    s.couleurPointsSEChange(c.point);
    s.CouleurPointsCBChange(c.couleur);
  }
  EXPECT_EQ(s.Couleur[1], 0x0000FFu);
  EXPECT_EQ(s.Couleur[2], 0xFF0000u);
  EXPECT_EQ(s.Couleur[3], 0x800080u);  // 9 held at the last point
  EXPECT_EQ(s.couleurPointsSEChange(2), 0xFF0000u);
  ASSERT_EQ(s.grille.couleurs.size(), 7u);
  EXPECT_EQ(s.grille.couleurs[3], 0xFF0000u);
  EXPECT_EQ(s.grille.couleurs[5], 0x800080u);
  // Back to one point: the choice goes back to point 1.
  s.NbreSEChange(1);
  EXPECT_EQ(s.couleurPointsSE, 1);
  EXPECT_EQ(s.couleurPointChoisi(), 0x0000FFu);
  // While measuring, the choice follows the point expected.
  s.NbreSEChange(2);
  s.MesureBtnClick(true);
  EXPECT_EQ(s.couleurPointsSE, 1);
  clic(110, 40);
  EXPECT_EQ(s.couleurPointsSE, 2);
  clic(120, 40);
  EXPECT_EQ(s.couleurPointsSE, 1);
}

TEST_F(Pointage, MagasinPleinArreteLesMesures) {
  s.MesureBtnClick(true);
  s.Nmes = MaxImagesMesurees;
  clic(110, 40);
  EXPECT_EQ(s.Nmes, MaxImagesMesurees);
  EXPECT_EQ(s.BorneSelect, bsNone);
  EXPECT_NE(dernierMessage().find("1025"), std::string::npos);
}

}  // namespace
