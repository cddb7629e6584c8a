// The mouse tools of the variables graph window, headless: the free reticle
// and its gap readout, hints, the zoom box, the eraser and its rectangle,
// line annotations, the vector selection, the axis-end drags, the origin
// tool's refusals and the right-click menus. Graph 1's worlds are set by
// hand: pixel = (100 + x, 300 - y) on linear worlds.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "docfiles/ecritkw3.h"
#include "document/modeles.h"
#include "graph/annotations.h"
#include "graph/curseurs.h"
#include "graph/reglagestrace.h"
#include "graphwindow/aide_graphevariab.h"
#include "graphwindow/outilsgraphe.h"
#include "numeric/dossiers.h"
#include "numeric/enumerations.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/options.h"

namespace {

std::size_t compte(TJournalHooks::Genre genre, const std::string& texte) {
  std::size_t n = 0;
  for (const auto& e : journalHooks().entrees)
    if (e.genre == genre && e.texte == texte) ++n;
  return n;
}

class OutilsTest : public GrapheVariabTest {
protected:
  std::vector<TmenuLocal> menus;
  int coordonnees = 0, zoomsManuels = 0;
  char separateur = ',';

  void SetUp() override {
    GrapheVariabTest::SetUp();
    separateur = separateurDecimal;
    separateurDecimal = ',';
    ModifFichier = false;
    UseSelect = false;
    ToutilsGraphe& o = f->outils;
    o.rappels.menuLocal = [this](TmenuLocal m, int, int, int) { menus.push_back(m); };
    o.rappels.coordonnees = [this] { ++coordonnees; };
    o.rappels.zoomManuel = [this] { ++zoomsManuels; };
  }
  void TearDown() override {
    separateurDecimal = separateur;
    UseSelect = false;
    GrapheVariabTest::TearDown();
  }

  int nmes(int p = 0) const {
    return pages[static_cast<std::size_t>(p == 0 ? pageCourante : p)]->nmes();
  }
  ToutilsGraphe& o() { return f->outils; }
  void presse(int px, int py, TetatSouris e = {}) { o().PaintBoxMouseDown(1, sbGauche, e, px, py); }
  void bouge(int px, int py, bool gauche = false) {
    TetatSouris e;
    e.gauche = gauche;
    o().PaintBoxMouseMove(1, e, px, py);
  }
  void relache(int px, int py) { o().PaintBoxMouseUp(1, sbGauche, {}, px, py); }
  void clic(int px, int py) {
    presse(px, py);
    relache(px, py);
  }
  void glisse(int x1, int y1, int x2, int y2) {
    presse(x1, y1);
    bouge(x2, y2, true);
    relache(x2, y2);
  }
};

// Three clicks of the free reticle: a gap measured, fixed, then ended.
TEST_F(OutilsTest, TroisClicsDuReticuleLibre) {
  pageDessinee(11);
  TgrapheKor& g = f->G(1);
  o().ChoixOutil(curReticule, false, 150, 250);
  EXPECT_EQ(f->Curseur, curReticule);
  EXPECT_EQ(g.cCourant, 1);
  EXPECT_TRUE(o().LabelX.visible);
  EXPECT_FALSE(o().barreEtatVisible);
  bouge(160, 240);
  EXPECT_EQ(o().hints[1], hintReticule1);
  EXPECT_EQ(o().LabelX.texte, "t=60 s ");
  EXPECT_FALSE(o().LabelDeltaX.visible);
  clic(160, 240);
  EXPECT_EQ(g.cCourant, 2);
  EXPECT_TRUE(o().LabelDeltaX.visible);
  bouge(180, 200);
  EXPECT_EQ(o().hints[1], hintReticule2);
  EXPECT_EQ(o().LabelDeltaX.texte, "Δt=20 s ");
  EXPECT_EQ(o().LabelDeltaY.texte, "Δy=40 m ");
  EXPECT_TRUE(g.marques.ecart);
  EXPECT_TRUE(o().mesureDelta);
  clic(180, 200);
  EXPECT_EQ(g.cCourant, 3);
  bouge(190, 190);
  EXPECT_EQ(o().hints[1], hintReticule3);
  EXPECT_TRUE(o().LabelDeltaX.visible);
  clic(190, 190);
  EXPECT_EQ(g.cCourant, 1);
  EXPECT_FALSE(o().LabelDeltaX.visible);
  EXPECT_FALSE(o().LabelDeltaY.visible);
  EXPECT_FALSE(g.marques.curseur[2]);
  EXPECT_FALSE(g.marques.ecart);
}

// The ordinate gap by the graduation of cursor 1's world.
struct CasEcart {
  Tgraduation graduation;
  double a, b;  // pixel = a × (graduation value) + b
  int y1, y2;   // pixels of the two cursors
  const char* attendu;
};

class EcartTest : public OutilsTest, public ::testing::WithParamInterface<CasEcart> {};

TEST_P(EcartTest, EcartEnOrdonnee) {
  const CasEcart c = GetParam();
  pageDessinee(11);
  TgrapheKor& g = f->G(1);
  mondeLineaire(g, 1, c.a, c.b, c.graduation);
  o().ChoixOutil(curReticule, false, 150, c.y1);
  bouge(150, c.y1);
  clic(150, c.y1);
  bouge(150, c.y2);
  EXPECT_EQ(o().LabelDeltaY.texte, c.attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Graduations, EcartTest,
    ::testing::Values(
        // log10: pixel 200 is 10, pixel 100 is 100: a ratio of 10.
        CasEcart{gLog, -100, 300, 200, 100, "÷y=10,0 "},
        // pixel 200 is 10, pixel 170 is 10^1.3 = 19.95...: 2.00 at three digits.
        CasEcart{gLog, -100, 300, 200, 170, "÷y=2,00 "},
        // 20 log10: pixel 280 is 20 dB (10), pixel 260 is 40 dB (100).
        CasEcart{gdB, -1, 300, 280, 260, "Δy=20,0 dB "},
        CasEcart{gLin, -1, 300, 280, 250, "Δy=30 m "}));

TEST_F(OutilsTest, HintDuPointChoisiPuisDuDeplacementApresZoom) {
  pageDessinee(11);
  // No point chosen: the hint invites the right click.
  bouge(250, 150);
  EXPECT_EQ(o().hints[1], hintMenuLocal);
  EXPECT_EQ(o().panneaux[3], hintMenuLocal);
  // A point chosen (t = 20, y = 10 at pixel (120, 290)).
  clic(121, 290);
  EXPECT_EQ(f->indexPointCourant, 2);
  bouge(250, 150);
  EXPECT_EQ(o().hints[1], hintSupprDesactive);
  pages[1]->setPointActif(2, false);
  bouge(250, 151);
  EXPECT_EQ(o().hints[1], hintSupprActive);
  // After a zoom, with no point chosen: the pan hint, and a press pans.
  f->indexPointCourant = -1;
  o().SetCurseur(curZoomAv);
  glisse(150, 150, 250, 250);
  EXPECT_TRUE(o().CurMovePermis);
  EXPECT_EQ(f->Curseur, curSelect);
  bouge(200, 200);
  EXPECT_EQ(o().hints[1], hintDeplacementZoom);
  presse(200, 200);
  EXPECT_EQ(f->Curseur, curMove);
  relache(200, 200);
  EXPECT_EQ(f->Curseur, curSelect);
}

TEST_F(OutilsTest, LoupeRelacheeOuPresseeNeChangeRien) {
  pageDessinee(11);
  TgrapheKor& g = f->G(1);
  o().ZoomAvantItemClick();
  EXPECT_EQ(f->Curseur, curZoomAv);
  EXPECT_EQ(o().formes[1], fsLoupe);
  const double mini = g.monde[0].mini, maxi = g.monde[0].maxi;
  presse(150, 150);
  relache(150, 150);
  EXPECT_EQ(f->Curseur, curSelect);
  EXPECT_EQ(g.monde[0].mini, mini);
  EXPECT_EQ(g.monde[0].maxi, maxi);
  EXPECT_FALSE(o().CurMovePermis);
  EXPECT_FALSE(g.marques.rectangle);
  // A rectangle with width and height zooms in.
  o().ZoomAvantItemClick();
  presse(120, 150);
  bouge(180, 250, true);
  EXPECT_TRUE(g.marques.rectangle);
  EXPECT_EQ(o().hints[1], hintDeuxiemePoint);
  relache(180, 250);
  EXPECT_DOUBLE_EQ(g.monde[0].mini, 20);
  EXPECT_DOUBLE_EQ(g.monde[0].maxi, 80);
  EXPECT_TRUE(g.modif.test(gmEchelle));
}

TEST_F(OutilsTest, GommeAvecCtrlResteCourante) {
  pageDessinee(11);
  o().ChoixOutil(curEfface, true, 0, 0);
  EXPECT_TRUE(o().Effaces);
  EXPECT_EQ(o().formes[1], fsGomme);
  // A click on point 3 deletes it; the eraser stays.
  clic(130, 285);
  EXPECT_EQ(nmes(), 10);
  EXPECT_EQ(f->Curseur, curEfface);
  glisse(10, 10, 20, 20);  // nothing inside
  EXPECT_EQ(f->Curseur, curEfface);
  // Chosen without Ctrl it ends after one use.
  o().ChoixOutil(curEfface, false, 0, 0);
  EXPECT_FALSE(o().Effaces);
  glisse(10, 10, 20, 20);
  EXPECT_EQ(f->Curseur, curSelect);
}

// The eraser on an annotation lying over a point erases the annotation only.
TEST_F(OutilsTest, GommeSurUneAnnotation) {
  pageDessinee(11);
  TgrapheKor& g = f->G(1);
  Tdessin* d = AjouteDessin(g);
  d->isTexte = true;
  d->cadre = TRect{125, 280, 135, 290};  // over point 3 at (130, 285)
  o().ChoixOutil(curEfface, true, 0, 0);
  clic(130, 285);
  EXPECT_TRUE(g.Dessins.empty());
  EXPECT_EQ(nmes(), 11);
  EXPECT_EQ(f->Curseur, curEfface);
  // The next click erases the point.
  clic(130, 285);
  EXPECT_EQ(nmes(), 10);
}

// A click of the eraser deletes the point of the current page under the
// mouse, even when another page's curve comes first in the graph.
TEST_F(OutilsTest, ClicDeGommeSurLaPageCourante) {
  pageDessinee(11);
  Tpage* p2 = nouvellePage(11);
  for (int k = 0; k < 11; ++k) {
    p2->ValeurVar[0][static_cast<std::size_t>(k)] = 10.0 * k + 5;
    p2->ValeurVar[1][static_cast<std::size_t>(k)] = 5.0 * k;
  }
  TgrapheKor& g = f->G(1);
  // Page 1's points drawn first, shifted by one step; page 2 current.
  TVecteur x1, y1;
  for (int k = 0; k < 11; ++k) {
    x1.push_back(10.0 * k + 10);
    y1.push_back(5.0 * k);
  }
  g.courbes.clear();
  g.AjouteCourbe(x1, y1, 1, 11, grandeurs[0], grandeurs[1], 1)->CourbeExp = true;
  g.courbes[0]->Page = 1;
  g.AjouteCourbe(xDessin, yDessin, 1, 11, grandeurs[0], grandeurs[1], 2)->CourbeExp = true;
  g.courbes[1]->Page = 2;
  g.monde[0].defini = g.monde[1].defini = true;
  pageCourante = 2;
  o().ChoixOutil(curEfface, false, 0, 0);
  clic(131, 285);  // page 2's point 3 is at (130, 285), page 1's point 2 at (130, 290)
  EXPECT_EQ(nmes(2), 10);
  EXPECT_DOUBLE_EQ(p2->ValeurVar[0][2], 25);  // row 3 (35) deleted, row 2 kept
  EXPECT_EQ(nmes(1), 11);
}

TEST_F(OutilsTest, RectangleDeGommeSurLaPageCourante) {
  pageDessinee(11);
  journalHooks().entrees.clear();
  o().ChoixOutil(curEfface, false, 0, 0);
  // t in ]25, 55[ and y in ]0, 40[: points 3, 4 and 5.
  glisse(125, 300, 155, 260);
  EXPECT_EQ(nmes(), 8);
  EXPECT_EQ(compteMaj(MajSupprPoint), 1u);
  EXPECT_EQ(compte(TJournalHooks::Genre::confirmation, messageToutesPagesActives), 0u);
  EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[0][3], 60);
}

TEST_F(OutilsTest, RectangleDeGommeSurToutesLesPagesActives) {
  pageDessinee(11);
  Tpage* p2 = nouvellePage(11);
  for (int k = 0; k < 11; ++k) {
    p2->ValeurVar[0][static_cast<std::size_t>(k)] = 10.0 * k;
    p2->ValeurVar[1][static_cast<std::size_t>(k)] = 5.0 * k;
  }
  pageCourante = 1;
  f->G(1).superposePage = true;
  struct Cas {
    bool oui;
    int points2;
  };
  for (const Cas c : {Cas{false, 11}, Cas{true, 8}}) {
    journalHooks().entrees.clear();
    hooks().confirmation = [c](const std::string& m, int) {
      journalHooks().entrees.push_back({TJournalHooks::Genre::confirmation, m, 0, 0});
      return m == messageToutesPagesActives ? c.oui : true;
    };
    o().ChoixOutil(curEfface, false, 0, 0);
    glisse(125, 300, 155, 260);
    EXPECT_EQ(compte(TJournalHooks::Genre::confirmation, messageToutesPagesActives), 1u);
    EXPECT_EQ(nmes(2), c.points2);
  }
  EXPECT_EQ(nmes(1), 8);
}

TEST_F(OutilsTest, LigneDeDeuxPixelsRefusee) {
  pageDessinee(11);
  TgrapheKor& g = f->G(1);
  struct Cas {
    int dx, dy;
    bool gardee;
  };
  for (const Cas c : {Cas{1, 1, false}, Cas{2, 0, false}, Cas{2, 1, true}, Cas{30, 20, true}}) {
    journalHooks().entrees.clear();
    g.Dessins.clear();
    ModifFichier = false;
    o().ChoixOutil(curLigne, false, 0, 0);
    EXPECT_EQ(o().formes[1], fsCrayon);
    ASSERT_NE(g.DessinCourant, nullptr);
    glisse(150, 150, 150 + c.dx, 150 + c.dy);
    EXPECT_EQ(g.Dessins.size(), c.gardee ? 1u : 0u) << c.dx << " " << c.dy;
    EXPECT_EQ(compte(TJournalHooks::Genre::erreur, messageLigneParGlisser), c.gardee ? 0u : 1u);
    EXPECT_EQ(ModifFichier, c.gardee);
    EXPECT_EQ(f->Curseur, curSelect);
    EXPECT_EQ(g.DessinCourant, nullptr);
    if (c.gardee) {
      EXPECT_DOUBLE_EQ(g.Dessins[0]->x1, 50);
      EXPECT_DOUBLE_EQ(g.Dessins[0]->x2, 50 + c.dx);
    }
  }
}

TEST_F(OutilsTest, TexteAnnuleOuConfirme) {
  pageDessinee(11);
  TgrapheKor& g = f->G(1);
  for (const bool confirme : {false, true}) {
    dialogueTexte = [confirme](Tdessin& d, TgrapheKor&) {
      d.Texte = {"note"};
      return confirme;
    };
    o().ChoixOutil(curTexte, false, 0, 0);
    EXPECT_EQ(o().formes[1], fsLettre);
    clic(200, 200);
    EXPECT_EQ(g.Dessins.size(), confirme ? 1u : 0u);
  }
  dialogueTexte = nullptr;
  EXPECT_EQ(g.Dessins[0]->Texte, std::vector<std::string>{"note"});
}

TEST_F(OutilsTest, SelectionDeVecteurAuDelaDe255) {
  pageDessinee(300);
  TgrapheKor& g = f->G(1);
  // Denser abscissa so that the points stay apart: pixel = 100 + t / 10.
  mondeLineaire(g, 0, 0.1, 100);
  mondeLineaire(g, 1, -0.1, 300);
  g.courbes[0]->trace.set(trVitesse);
  UseSelect = true;
  struct Cas {
    int point;
    bool selectionne;
  };
  for (const Cas c : {Cas{280, false}, Cas{256, false}, Cas{255, true}, Cas{10, true}}) {
    g.courbes[0]->PointSelect.reset();
    int px = 0, py = 0;
    g.WindowRT(xDessin[static_cast<std::size_t>(c.point)], yDessin[static_cast<std::size_t>(c.point)], 1, px, py);
    clic(px, py);
    EXPECT_EQ(g.courbes[0]->PointSelect.count(), c.selectionne ? 1u : 0u) << c.point;
    if (c.selectionne) {
      EXPECT_TRUE(g.courbes[0]->PointSelect.test(static_cast<std::size_t>(c.point)));
    }
  }
}

TEST_F(OutilsTest, BoutDAxeGlisse) {
  pageDessinee(11);
  TgrapheKor& g = f->G(1);
  struct Cas {
    int x0, y0, x1, y1;
    Tcurseur outil;
    bool change;
  };
  for (const Cas c : {Cas{250, 350, 258, 350, curXMaxi, false}, Cas{250, 350, 259, 350, curXMaxi, true},
                      Cas{150, 350, 141, 350, curXMini, true}, Cas{50, 150, 50, 158, curYMaxi, false},
                      Cas{50, 150, 50, 141, curYMaxi, true}, Cas{50, 250, 50, 259, curYMini, true}}) {
    mondeLineaire(g, 0, 1, 100);
    mondeLineaire(g, 1, -1, 300);
    presse(c.x0, c.y0);
    EXPECT_EQ(f->Curseur, c.outil);
    const double ax = g.monde[0].a, ay = g.monde[1].a;
    bouge(c.x1, c.y1, true);
    const bool change = g.monde[0].a != ax || g.monde[1].a != ay;
    EXPECT_EQ(change, c.change) << c.x1 << " " << c.y1;
    relache(c.x1, c.y1);
    EXPECT_EQ(f->Curseur, curSelect);
  }
}

TEST_F(OutilsTest, OrigineRefusee) {
  pageDessinee(11);
  TgrapheKor& g = f->G(1);
  // A computed abscissa.
  grandeurs[0]->fonct.genreC = g_fonction;
  journalHooks().entrees.clear();
  o().SetCurseur(curOrigine);
  EXPECT_EQ(f->Curseur, curSelect);
  EXPECT_EQ(compte(TJournalHooks::Genre::erreur, messageOrigineExperimentale), 1u);
  // Superposed pages.
  grandeurs[0]->fonct.genreC = g_experimentale;
  g.superposePage = true;
  o().SetCurseur(curOrigine);
  EXPECT_EQ(f->Curseur, curSelect);
  EXPECT_EQ(compte(TJournalHooks::Genre::erreur, messageUneSeulePage), 1u);
  // Accepted: the placing message, the line follows, a click posts the origin.
  g.superposePage = false;
  int postes = 0;
  o().rappels.posteOrigine = [&] { ++postes; };
  o().SetCurseur(curOrigine);
  EXPECT_EQ(f->Curseur, curOrigine);
  EXPECT_EQ(compte(TJournalHooks::Genre::message, messagePlacerOrigine), 1u);
  bouge(130, 200);
  EXPECT_TRUE(g.marques.origine);
  EXPECT_EQ(o().hints[1], hintOrigine);
  clic(130, 200);
  EXPECT_EQ(postes, 1);
  EXPECT_DOUBLE_EQ(o().xOrigine, 30);
  EXPECT_EQ(f->Curseur, curSelect);
  EXPECT_FALSE(g.marques.origine);
}

TEST_F(OutilsTest, ModeleGrDevientSelect) {
  pageDessinee(11);
  o().SetCurseur(curModeleGr);
  EXPECT_EQ(f->Curseur, curSelect);
  EXPECT_TRUE(o().barreEtatVisible);
}

TEST_F(OutilsTest, ClicDroitSurUneAnnotationQuelQueSoitLOutil) {
  pageDessinee(11);
  TgrapheKor& g = f->G(1);
  Tdessin* d = AjouteDessin(g);
  d->isTexte = true;
  d->cadre = TRect{200, 150, 240, 170};
  struct Cas {
    Tcurseur outil;
    TmenuLocal ailleurs;
  };
  for (const Cas c : {Cas{curSelect, mlAxes}, Cas{curReticule, mlReticule}, Cas{curZoomAv, mlAxes},
                      Cas{curReticuleData, mlReticule}, Cas{curEfface, mlAxes}}) {
    o().SetCurseur(c.outil);
    menus.clear();
    g.DessinCourant = nullptr;
    o().PaintBoxMouseDown(1, sbDroit, {}, 220, 160);
    o().PaintBoxMouseUp(1, sbDroit, {}, 220, 160);
    g.DessinCourant = nullptr;
    o().PaintBoxMouseUp(1, sbDroit, {}, 120, 120);
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0], mlDessin) << int(c.outil);
    EXPECT_EQ(menus[1], c.ailleurs) << int(c.outil);
  }
}

TEST_F(OutilsTest, AnnotationGlisseeEtDeposee) {
  pageDessinee(11);
  TgrapheKor& g = f->G(1);
  Tdessin* d = AjouteDessin(g);
  d->isTexte = false;
  d->x1 = 20;
  d->y1 = 20;
  d->x2 = 80;
  d->y2 = 80;
  d->x1i = 120;
  d->y1i = 280;
  d->x2i = 180;
  d->y2i = 220;
  bouge(121, 279);
  EXPECT_EQ(o().formes[1], fsMain);
  EXPECT_EQ(o().hints[1],
            "|Glisser pour déplacer ; Clic droit pour choix de couleur/style de la ligne ou suppression");
  presse(121, 279);
  EXPECT_TRUE(g.marques.ligne);
  bouge(131, 269, true);
  EXPECT_EQ(g.marques.ligneRect.Left, 130);
  relache(131, 269);
  EXPECT_EQ(g.DessinCourant, nullptr);
  EXPECT_DOUBLE_EQ(d->x1, 30);
  EXPECT_DOUBLE_EQ(d->y1, 30);
  EXPECT_DOUBLE_EQ(d->x2, 80);
  EXPECT_TRUE(ModifFichier);
}

TEST_F(OutilsTest, DoubleClicSurTitreEtAxe) {
  pageDessinee(11);
  TgrapheKor& g = f->G(1);
  g.coordonnee[1].regionTitre = TRect{10, 10, 60, 30};
  TetatSouris deux;
  deux.doubleClic = true;
  presse(20, 20, deux);
  EXPECT_EQ(coordonnees, 1);
  presse(200, 350, deux);
  EXPECT_EQ(zoomsManuels, 1);
  EXPECT_EQ(f->Curseur, curSelect);
}

// A press of the data reticle puts the cursor on the nearest point and
// chooses that point (code 14 to the data window).
TEST_F(OutilsTest, ReticuleDonneesChoisitLePoint) {
  pageDessinee(11);
  TgrapheKor& g = f->G(1);
  o().ChoixOutil(curReticuleData, false, 0, 0);
  EXPECT_EQ(o().formes[1], fsDefaut);
  EXPECT_FALSE(o().barreEtatVisible);
  journalHooks().entrees.clear();
  presse(141, 281);  // point 4 is at (140, 280)
  EXPECT_EQ(g.cCourant, 4);
  EXPECT_EQ(g.CurseurOsc[4].index, 4);
  EXPECT_EQ(f->indexPointCourant, 4);
  ASSERT_EQ(compteMaj(MajPointCourant), 1u);
  EXPECT_EQ(journalHooks().entrees.back().argument, 4);
  relache(141, 281);
  bouge(300, 100);
  EXPECT_EQ(o().hints[1], hintReticuleData);
  EXPECT_TRUE(g.marques.curseur[4]);
  // Leaving the data reticle repaints graph 1 without its cursors.
  redessins.clear();
  o().SetCurseur(curSelect);
  EXPECT_EQ(redessins, std::vector<int>{1});
  EXPECT_FALSE(g.marques.curseur[4]);
}

// On a polar graph the gap labels sit at the right and the distance between
// the two cursors is shown.
TEST_F(OutilsTest, DistancePolaire) {
  pageDessinee(11);
  TgrapheKor& g = f->G(1);
  g.OptionGraphe.set(OgPolaire);
  o().ChoixOutil(curReticule, false, 130, 260);  // (30, 40): radius 50
  bouge(130, 260);
  clic(130, 260);
  bouge(100, 250);  // (0, 50): radius 50, 31.6 from the first
  EXPECT_TRUE(o().LabelDistance.visible);
  EXPECT_EQ(o().LabelDistance.texte, grandeurs[1]->formatValeurEtUnite(std::sqrt(1000.0)));
  EXPECT_EQ(o().LabelDistance.left, 115);
  EXPECT_EQ(o().LabelDistance.top, 255);
  EXPECT_EQ(o().LabelDeltaY.top, g.LimiteCourbe.Top + 25);
  EXPECT_EQ(o().LabelDeltaX.left, o().LabelDeltaY.left);
  // Back on a plane graph the distance is hidden.
  g.OptionGraphe.reset(OgPolaire);
  bouge(110, 250);
  EXPECT_FALSE(o().LabelDistance.visible);
}

// Over the main graph with a fitted model the status bar shows the residual
// of the nearest point of the fitted data.
TEST_F(OutilsTest, LectureDuResidu) {
  pageDe({"t", "y"}, {"s", "m"}, {{0, 1, 2, 3, 4}, {1.1, 2.9, 5.2, 7.1, 8.8}});
  slot(1, "t", "y");
  ajuste({"y=a*t+b"});
  construit(1);
  ASSERT_GE(f->indexCourbeModele, 0);
  TgrapheKor& g = f->G(1);
  mondeLineaire(g, 0, 40, 100);
  mondeLineaire(g, 1, -20, 300);
  g.LimiteCourbe = TRect{100, 100, 300, 300};
  g.grapheOK = true;
  const TcalculStatistiqueResidu& r = modeles[1]->ResiduStat;
  ASSERT_TRUE(r.StatOK);
  // Least squares: a = 1.96, b = 1.1, so at t = 2 the residual is 5.2 - 5.02.
  ASSERT_NEAR(std::fabs(r.Residus[2]), 0.18, 1e-9);
  bouge(181, 196);  // point 2 is at (180, 196)
  EXPECT_EQ(o().panneaux[0], "écart = " + FormatChiffres(r.Residus[2], 3));
  EXPECT_EQ(o().panneaux[1], "");
  o().ResidusNormalisesCB = true;
  bouge(181, 197);
  EXPECT_EQ(o().panneaux[1], "Résidus standardisés " + FormatChiffres(r.ResidusNormalises[2], 3));
  // Folded panel: no residual.
  f->panneauModele = false;
  bouge(181, 196);
  EXPECT_EQ(o().panneaux[0], "");
}

// A hand-placed equivalence's handle follows the mouse only inside the inner
// part of the paint box (2/16 of the width at the left, 1/16 at the right,
// 1/32 of the height at the top, 2/32 at the bottom: 50 < x < 375 and
// 12 < y < 376 in a box of 400 × 400).
TEST_F(OutilsTest, PoigneeDEquivalenceDansLaPartieInterieure) {
  pageDessinee(11);
  TgrapheKor& g = f->G(1);
  LigneRappelCourante = lrEquivalenceManuelle;
  Tequivalence e;
  e.ligneRappel = lrEquivalenceManuelle;
  e.x1 = 50;
  e.y1 = 50;
  e.x1i = 150;
  e.y1i = 250;
  e.x2 = 150;
  e.y2 = 150;
  e.x2i = 250;
  e.y2i = 150;
  e.vei = e.phei = -1000;
  g.Equivalences[1].push_back(e);
  presse(151, 251);
  struct Cas {
    int x, y;
    int x1i, y1i;  // the handle afterwards
  };
  for (const Cas c : {Cas{201, 301, 200, 300}, Cas{50, 301, 200, 300}, Cas{52, 301, 51, 300},
                      Cas{100, 377, 51, 300}, Cas{100, 375, 99, 374}, Cas{376, 200, 99, 374},
                      Cas{100, 12, 99, 374}}) {
    bouge(c.x, c.y, true);
    EXPECT_EQ(g.Equivalences[1][0].x1i, c.x1i) << c.x << " " << c.y;
    EXPECT_EQ(g.Equivalences[1][0].y1i, c.y1i) << c.x << " " << c.y;
  }
  relache(201, 301);
  EXPECT_EQ(g.Equivalences[1][0].x1i, 200);
  LigneRappelCourante = lrEquivalence;
}

// A click on the title of an ordinate drawn on the "sans" world brings it
// back to the left axis with the ordinates of its unit; the others go to
// world 3.
TEST_F(OutilsTest, TitreDuMondeSans) {
  pageDessinee(11);
  TgrapheKor& g = f->G(1);
  const int z = AjouteExperimentale("z", Variable);
  grandeurs[static_cast<std::size_t>(z)]->setNomUnite("m");
  const int w = AjouteExperimentale("w", Variable);
  grandeurs[static_cast<std::size_t>(w)]->setNomUnite("V");
  const int codes[] = {0, 1, z, w};
  for (int s = 1; s <= 3; ++s) {
    g.coordonnee[static_cast<std::size_t>(s)].codeY = codes[s];
    g.coordonnee[static_cast<std::size_t>(s)].iMondeC = s == 2 ? 4 : 2;
  }
  g.NbreOrdonnee = 3;
  g.coordonnee[2].regionTitre = TRect{300, 10, 340, 30};
  redessins.clear();
  clic(310, 20);
  EXPECT_EQ(g.coordonnee[1].iMondeC, 1);  // y, metres
  EXPECT_EQ(g.coordonnee[2].iMondeC, 1);  // z, metres: the title clicked
  EXPECT_EQ(g.coordonnee[3].iMondeC, 3);  // w, volts
  EXPECT_EQ(g.coordonnee[4].iMondeC, 1);  // empty slot
  EXPECT_TRUE(g.modif.test(gmXY));
  EXPECT_EQ(redessins, std::vector<int>{1});
}

// A fit bound under the mouse: the hand, the hint naming the bound and its
// model; grabbed, it follows the mouse and is dropped at the release.
TEST_F(OutilsTest, BorneSaisieEtDeposee) {
  pageDessinee(11);
  TgrapheKor& g = f->G(1);
  modele({"y=a*t+b"});
  g.courbes[0]->IndexModele = 1;
  g.MargeBorne = 4;
  std::vector<Tborne> deposees;
  o().rappels.finDeplacementBorne = [&](const Tborne& b) { deposees.push_back(b); };
  bouge(101, 300);  // point 0, the start of the range
  EXPECT_EQ(o().formes[1], fsMain);
  EXPECT_EQ(o().hints[1], "|Glisser pour déplacer ;  le début de " + modeles[1]->expression);
  bouge(199, 250);  // point 10, its end
  EXPECT_EQ(o().hints[1], "|Glisser pour déplacer ;  la fin de " + modeles[1]->expression);
  presse(101, 300);
  EXPECT_EQ(f->Curseur, curSelect);
  bouge(131, 285, true);  // onto point 3
  EXPECT_EQ(g.courbes[0]->DebutC, 3);
  relache(131, 285);
  ASSERT_EQ(deposees.size(), 1u);
  EXPECT_EQ(deposees[0].IndexModele, 1);
  EXPECT_EQ(deposees[0].style, bsDebut);
}

TEST_F(OutilsTest, GrapheNonConstruitNeFaitRien) {
  pageDessinee(11);
  f->G(1).grapheOK = false;
  o().SetCurseur(curZoomAv);
  presse(150, 150);
  bouge(200, 200, true);
  relache(200, 200);
  EXPECT_EQ(f->Curseur, curZoomAv);
  EXPECT_FALSE(f->G(1).marques.rectangle);
}

}  // namespace

// The annotation menu's items: each edits the annotation, marks the
// document changed and paints the graph again; properties and removal leave
// no annotation current; properties cancelled change nothing but repaint.
TEST_F(OutilsTest, MenuDAnnotation) {
  pageDessinee(11);
  TgrapheKor& g = f->G(1);
  struct Cas {
    TactionDessin action;
    bool confirme;  // the properties dialog's answer
    bool modifie;
    bool courantGarde;
  };
  for (const Cas c : {Cas{adProprietes, false, false, false}, Cas{adProprietes, true, true, false},
                      Cas{adCouleur, false, true, true}, Cas{adStyle, false, true, true},
                      Cas{adSupprime, false, true, false}}) {
    g.Dessins.clear();
    Tdessin* d = AjouteDessin(g);
    d->isTexte = true;
    g.DessinCourant = d;
    ModifFichier = false;
    redessins.clear();
    int dialogues = 0;
    dialogueTexte = [&](Tdessin&, TgrapheKor&) {
      ++dialogues;
      return c.confirme;
    };
    EXPECT_TRUE(o().ActionDessin(1, d, c.action, 0x123456, psDash));
    dialogueTexte = nullptr;
    EXPECT_EQ(ModifFichier, c.modifie) << int(c.action);
    EXPECT_EQ(redessins, std::vector<int>{1}) << int(c.action);
    EXPECT_EQ(dialogues, c.action == adProprietes ? 1 : 0);
    EXPECT_EQ(g.DessinCourant != nullptr, c.courantGarde) << int(c.action);
    EXPECT_EQ(g.Dessins.size(), c.action == adSupprime ? 0u : 1u);
    if (c.action == adCouleur) {
      EXPECT_EQ(d->pen.couleur, 0x123456u);
    }
    if (c.action == adStyle) {
      EXPECT_EQ(d->pen.style, psDash);
    }
  }
}

// An annotation removed while its menu was open (or never the graph's):
// the items do nothing.
TEST_F(OutilsTest, MenuDAnnotationDisparue) {
  pageDessinee(11);
  TgrapheKor& g = f->G(1);
  Tdessin* d = AjouteDessin(g);
  Tdessin* autre = AjouteDessin(f->G(2));
  SupprimeDessin(g, d);
  ModifFichier = false;
  redessins.clear();
  for (const TactionDessin a : {adProprietes, adCouleur, adStyle, adSupprime}) {
    EXPECT_FALSE(o().ActionDessin(1, d, a));
    EXPECT_FALSE(o().ActionDessin(1, autre, a));
    EXPECT_FALSE(o().ActionDessin(1, nullptr, a));
  }
  EXPECT_FALSE(ModifFichier);
  EXPECT_TRUE(redessins.empty());
  EXPECT_EQ(f->G(2).Dessins.size(), 1u);
}

// The cursor table opens beside the graph window, never over its curves
// when the screen leaves room: right of the window, else left (slid into
// the screen, over the window but clear of the curves), else beside the
// curves, else below them; made smaller in the largest strip clear of the
// curves when it does not fit whole (a window filling the screen); the
// screen's corner when not even its least size fits.
TEST(PlaceTableau, ACoteDuGraphe) {
  const TRect ecran{0, 0, 1000, 700};
  struct Cas {
    TRect fenetre, trace, attendu;
    std::vector<TRect> zones;  // the menus (26 px) and the model box, when the window fills the screen
  };
  const Cas cas[] = {
      {{0, 0, 500, 400}, {60, 40, 450, 350}, {504, 0, 804, 200}, {}},        // right of the window
      {{450, 100, 950, 500}, {510, 140, 900, 450}, {146, 100, 446, 300}, {}},  // left of it
      {{0, 0, 1000, 700}, {60, 40, 600, 650}, {604, 40, 904, 240}, {{0, 0, 1000, 26}}},  // right of the curves
      {{0, 0, 1000, 700}, {60, 40, 950, 400}, {650, 404, 950, 604}, {{0, 0, 1000, 26}}},  // below them
      // Left of them is the model box: below them, not over the menus.
      {{0, 0, 1000, 700}, {300, 40, 950, 400}, {650, 404, 950, 604}, {{0, 0, 1000, 26}, {0, 26, 296, 700}}},
      // The screen filled: the model box's side (250 px); the labels below
      // the curves, the table below them and lower, at the right.
      {{0, 0, 1000, 700}, {254, 30, 990, 560}, {700, 564, 1000, 700}, {{0, 0, 1000, 26}, {0, 26, 250, 700}}},
      {{0, 0, 1000, 700}, {40, 30, 990, 550}, {700, 554, 1000, 700}, {{0, 0, 1000, 26}}},
      {{0, 0, 1000, 700}, {0, 0, 1000, 700}, {700, 500, 1000, 700}, {}},  // no room: the corner
  };
  for (const Cas& c : cas) {
    const TRect r = PlaceACoteDuGraphe(c.fenetre, c.trace, ecran, 300, 200, 200, 120, c.zones);
    EXPECT_EQ(r.Left, c.attendu.Left) << c.fenetre.Left << "," << c.trace.Left << "," << c.trace.Right;
    EXPECT_EQ(r.Top, c.attendu.Top) << c.fenetre.Left << "," << c.trace.Left << "," << c.trace.Right;
    EXPECT_EQ(r.Right, c.attendu.Right) << c.fenetre.Left << "," << c.trace.Left << "," << c.trace.Right;
    EXPECT_EQ(r.Bottom, c.attendu.Bottom) << c.fenetre.Left << "," << c.trace.Left << "," << c.trace.Right;
    // Never over the curves but in the last case.
    if (c.trace.Right - c.trace.Left < 1000) {
      EXPECT_FALSE(r.Left < c.trace.Right && c.trace.Left < r.Right && r.Top < c.trace.Bottom && c.trace.Top < r.Bottom);
    }
  }
}

// A window filling the screen, its menu bar and toolbar at the top and its
// model box on the left: the table goes beside the curves, clear of the
// curves and of each of these zones, whenever the screen leaves room for its
// least size; it never lands over the menus in the screen's corner.
TEST(PlaceTableau, HorsDesMenusEtDuModele) {
  const TRect ecran{0, 0, 1000, 700};
  const auto chevauche = [](const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
  };
  struct Cas {
    TRect trace;
    int panneau;  // the model box's width, 0: none
  };
  const Cas cas[] = {{{300, 80, 950, 400}, 260}, {{254, 90, 990, 560}, 250}, {{40, 70, 990, 550}, 0},
                     {{420, 80, 990, 560}, 380}, {{60, 80, 600, 650}, 0},    {{300, 80, 700, 690}, 260}};
  for (const Cas& c : cas) {
    const TRect fenetre{0, 0, 1000, 700};
    const std::vector<TRect> zones = {{0, 0, 1000, 26}, {0, 26, 1000, 60}, {0, 60, c.panneau, 700}};
    const TRect r = PlaceACoteDuGraphe(fenetre, c.trace, ecran, 300, 200, 200, 120, zones);
    const std::string quoi = std::to_string(c.trace.Left) + "," + std::to_string(c.trace.Top) + " panneau " +
                             std::to_string(c.panneau) + " : " + std::to_string(r.Left) + "," +
                             std::to_string(r.Top) + " " + std::to_string(r.Right - r.Left) + "x" +
                             std::to_string(r.Bottom - r.Top);
    EXPECT_GE(r.Right - r.Left, 200) << quoi;
    EXPECT_GE(r.Bottom - r.Top, 120) << quoi;
    EXPECT_TRUE(r.Left >= ecran.Left && r.Top >= ecran.Top && r.Right <= ecran.Right && r.Bottom <= ecran.Bottom)
        << quoi;
    EXPECT_FALSE(chevauche(r, c.trace)) << quoi;
    for (const TRect& z : zones) EXPECT_FALSE(chevauche(r, z)) << quoi;
  }
  // The curves and the model box leave no room: the model box is given up,
  // never the curves nor the menus.
  const TRect trace{254, 90, 990, 640};
  const std::vector<TRect> menus = {{0, 0, 1000, 26}, {0, 26, 1000, 60}}, modele = {{0, 60, 250, 700}};
  const TRect r = PlaceACoteDuGraphe({0, 0, 1000, 700}, trace, ecran, 300, 200, 200, 120, menus, modele);
  EXPECT_FALSE(chevauche(r, trace));
  for (const TRect& z : menus) EXPECT_FALSE(chevauche(r, z));
  EXPECT_GE(r.Right - r.Left, 200);
  EXPECT_GE(r.Bottom - r.Top, 120);
}

// Screens small and large, the graph window maximised or not, its menus at
// the top, its model box (results included) on the left and a curve drawn
// across its curves' area: the table lands on the screen, at least its
// least size, clear of the menus, of the model box and of every place the
// curve is drawn; beside the window, off the curves' area, whenever the
// window leaves the screen room.
TEST(PlaceTableau, HorsDuModeleEtDesCourbesSurToutEcran) {
  const auto chevauche = [](const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
  };
  // The curve y = f(u), u and y in 0..1, drawn in trace as the graph draws
  // it: points joined by lines, each piece of at most 8 px in its box.
  const auto courbe = [](const TRect& trace, double (*f)(double)) {
    std::vector<TRect> r;
    const auto pixel = [&](double u) {
      return std::pair<double, double>{trace.Left + u * trace.Width(), trace.Bottom - f(u) * trace.Height()};
    };
    constexpr int n = 40;
    for (int i = 0; i < n; ++i) {
      const auto [x0, y0] = pixel(double(i) / n);
      const auto [x1, y1] = pixel(double(i + 1) / n);
      const int morceaux = 1 + int(std::hypot(x1 - x0, y1 - y0) / 8);
      for (int k = 0; k < morceaux; ++k) {
        const double a = double(k) / morceaux, b = double(k + 1) / morceaux;
        const double xa = x0 + a * (x1 - x0), ya = y0 + a * (y1 - y0), xb = x0 + b * (x1 - x0), yb = y0 + b * (y1 - y0);
        r.push_back({int(std::floor(std::min(xa, xb))) - 3, int(std::floor(std::min(ya, yb))) - 3,
                     int(std::ceil(std::max(xa, xb))) + 3, int(std::ceil(std::max(ya, yb))) + 3});
      }
    }
    return r;
  };
  double (*const formes[])(double) = {[](double u) { return u; },                       // a rising line
                                      [](double u) { return std::exp(-4 * u); },        // a decay
                                      [](double u) { return 0.5 + 0.45 * std::sin(12 * u); }};  // a sine
  for (const TRect ecran : {TRect{0, 0, 1024, 768}, TRect{0, 0, 1600, 1000}, TRect{0, 0, 1280, 800}})
    for (const bool maximisee : {true, false})
      for (int forme = 0; forme < 3; ++forme) {
        // The main window fills the screen; its menu bar and toolbar at the
        // top; the graph window maximised in its area or at its top left.
        const std::vector<TRect> menus = {{0, 0, ecran.Right, 24}, {0, 24, ecran.Right, 58}};
        const TRect fenetre = maximisee ? TRect{0, 58, ecran.Right, ecran.Bottom}
                                        : TRect{0, 58, ecran.Right * 6 / 10, ecran.Bottom * 7 / 10};
        const TRect modele{fenetre.Left, fenetre.Top + 30, fenetre.Left + 260, fenetre.Bottom};
        const TRect trace{modele.Right + 50, fenetre.Top + 40, fenetre.Right - 20, fenetre.Bottom - 40};
        const std::vector<TRect> traits = courbe(trace, formes[forme]);
        const TRect r = PlaceACoteDuGraphe(fenetre, trace, ecran, 300, 200, 200, 120, menus, {modele}, traits);
        const std::string quoi = std::to_string(ecran.Right) + "x" + std::to_string(ecran.Bottom) +
                                 (maximisee ? " maximisée" : " fenêtre") + " courbe " + std::to_string(forme) +
                                 " : " + std::to_string(r.Left) + "," + std::to_string(r.Top) + " " +
                                 std::to_string(r.Width()) + "x" + std::to_string(r.Height());
        EXPECT_TRUE(r.Width() >= 200 && r.Height() >= 120 && r.Width() <= 300 && r.Height() <= 200) << quoi;
        EXPECT_TRUE(r.Left >= ecran.Left && r.Top >= ecran.Top && r.Right <= ecran.Right && r.Bottom <= ecran.Bottom)
            << quoi;
        for (const TRect& z : menus) EXPECT_FALSE(chevauche(r, z)) << quoi << " sur les menus";
        EXPECT_FALSE(chevauche(r, modele)) << quoi << " sur le modèle";
        for (const TRect& t : traits) EXPECT_FALSE(chevauche(r, t)) << quoi << " sur la courbe";
        if (!maximisee) {
          EXPECT_FALSE(chevauche(r, trace)) << quoi << " dans le tracé";
        }
      }
}
