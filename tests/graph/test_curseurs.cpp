// Hit tests, cursors, bounds and the data cursors' status lists of a graph
// whose worlds are set by hand (one pixel per unit, pixel = value + 100).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graph/aide_graphe.h"
#include "graph/annotations.h"
#include "graph/curseurs.h"
#include "graph/equivalences.h"
#include "numeric/formatnombre.h"

using namespace aide_graphe;

namespace {

class CurseursTest : public ::testing::Test {
protected:
  TgrapheKor g;
  TVecteur x, y;
  Tpage* page = nullptr;
  void SetUp() override {
    DemarreCoeur();
    AjouteExperimentale("t", Variable);
    AjouteExperimentale("u", Variable);
    page = new Tpage;
    NbrePages = 1;
    page->Numero = 1;
    pages[1] = page;
    pageCourante = 1;
    page->setNmes(11);
    page->AffecteVariableP(false);
    page->AffecteConstParam(false);
    for (int i = 0; i <= 10; ++i) {
      x.push_back(10.0 * i);
      y.push_back(5.0 * i);
    }
    aide_graphe::MondeLineaire(g, 0, 1, 100, 0, 100);
    aide_graphe::MondeLineaire(g, 1, -1, 300, 0, 100);
    g.LimiteCourbe = TRect{100, 100, 300, 300};
    g.LimiteFenetre = TRect{0, 0, 400, 400};
    TCourbe* c = g.AjouteCourbe(x, y, 1, 11, grandeurs[0], grandeurs[1], 1);
    c->CourbeExp = true;
    c->IndexModele = 1;
    g.monde[0].defini = true;
    g.monde[1].defini = true;
  }
  void TearDown() override { RazCoeur(); }
};

// Pixel of point i: (100 + 10 i, 300 - 5 i).
TEST_F(CurseursTest, PointProcheSeuils) {
  struct Cas {
    int x, y;
    bool limite, Xseul;
    int attendu;
  } cas[] = {
      {150, 275, true, false, 5},        // on point 5
      {153, 277, true, false, 5},
      {100 - 63, 300, true, false, 0},   // 63 px: found
      {100 - 64, 300, true, false, -1},  // 64 px: not found
      {100 - 32, 300 - 31, true, false, 0},
      {100 - 32, 300 - 32, true, false, -1},
      {150, 0, true, true, 5},           // Xseul: the vertical distance does not count
  };
  for (const Cas& c : cas) {
    int x0 = c.x, y0 = c.y;
    const int r = PointProche(g, x0, y0, 0, c.limite, c.Xseul);
    EXPECT_EQ(r, c.attendu) << c.x << "," << c.y;
    if (r >= 0) {
      EXPECT_EQ(x0, 100 + 10 * r);
      EXPECT_EQ(y0, 300 - 5 * r);
    } else {
      EXPECT_EQ(x0, c.x);
    }
  }
  int x0 = 150, y0 = 275;
  EXPECT_EQ(PointProche(g, x0, y0, -1, true, false), -1);
  // With limite, only the fit range is searched.
  g.courbes[0]->DebutC = 6;
  EXPECT_EQ(PointProche(g, x0, y0, 0, true, false), 6);
  x0 = 150;
  y0 = 275;
  EXPECT_EQ(PointProche(g, x0, y0, 0, false, false), 5);
}

// Every pixel threshold of the hit tests in one table: what is asked, the
// answer at the threshold minus one and at the threshold (strict tests).
TEST_F(CurseursTest, TableDesSeuils) {
  g.CurseurOsc[4].xi = 200;
  g.CurseurOsc[4].yi = 200;
  g.CurseurOsc[5].xi = 250;
  g.CurseurOsc[5].yi = 250;
  g.CurseurOsc[1].xi = 150;
  g.CurseurOsc[1].yi = 150;
  g.MargeBorne = 4;
  Tdessin* texte = AjouteDessin(g);
  texte->cadre = TRect{0, 0, 1, 1};
  texte->x1i = 300;
  texte->y1i = 50;
  Tequivalence e;
  e.ve = 80;
  e.phe = 10;  // pixel (180, 290)
  g.Equivalences[1].push_back(e);
  struct Cas {
    const char* quoi;
    std::function<int(int)> essai;  // the answer at a distance d
    int seuil;
    int dedans, dehors;
  };
  const std::vector<Cas> cas = {
      {"PointProche (64 px)", [&](int d) { int x = 100 - d, y = 300; return PointProche(g, x, y, 0, true, false); }, 64, 0, -1},
      {"PointProche Xseul", [&](int d) { int x = 100 - d, y = 0; return PointProche(g, x, y, 0, true, true); }, 64, 0, -1},
      {"curseur 4 (5 px)", [&](int d) { GetCurseurProche(g, 200 + d, 200, false); return g.cCourant; }, 5, 4, 0},
      {"curseur 5 (5 px)", [&](int d) { GetCurseurProche(g, 250, 250 - d, false); return g.cCourant; }, 5, 5, 0},
      {"réticule du modèle (5 px)", [&](int d) { return int(GetReticuleModeleProche(g, 150 + d, 150)); }, 5, 1, 0},
      {"texte, point 1 (16 px)", [&](int d) { SetDessinCourant(g, 300 + d, 50); return int(g.posDessinCourant); }, 16, sdPoint1, sdNone},
      {"équivalence ôtée (16 px)", [&](int d) {
         if (g.Equivalences[1].empty()) g.Equivalences[1].push_back(e);
         SupprReticule(g, 180 + d, 290);
         return int(g.Equivalences[1].size());
       }, 16, 0, 1},
      {"borne au point (2 x 4 px)", [&](int d) {
         Tborne b;
         NbreModele = 1;
         const bool r = GetBorne(g, 100 - d, 296, b);  // |dy| = 4 px: the vertical test misses
         NbreModele = 0;
         return r ? int(b.style) : -1;
       }, 4, bsDebut, -1},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(c.essai(c.seuil - 1), c.dedans) << c.quoi;
    EXPECT_EQ(c.essai(c.seuil), c.dehors) << c.quoi;
  }
  // Both data cursors within 5 px: cursor 5.
  g.CurseurOsc[5].xi = 203;
  g.CurseurOsc[5].yi = 200;
  GetCurseurProche(g, 201, 200, false);
  EXPECT_EQ(g.cCourant, 5);
  // No bound without a model.
  Tborne b;
  NbreModele = 0;
  EXPECT_FALSE(GetBorne(g, 100, 300, b));
}

TEST_F(CurseursTest, CurseursDeDonnees) {
  TCurseurOsc& c4 = g.CurseurOsc[4];
  TCurseurOsc& c5 = g.CurseurOsc[5];
  c4.xi = 100;
  c4.yi = 100;
  c5.xi = 103;
  c5.yi = 100;
  // Both within 5 px: cursor 5 wins.
  GetCurseurProche(g, 101, 100, false);
  EXPECT_EQ(g.cCourant, 5);
  GetCurseurProche(g, 100, 104, false);
  EXPECT_EQ(g.cCourant, 4);
  GetCurseurProche(g, 100, 105, false);
  EXPECT_EQ(g.cCourant, 0);
  // Force with cursor 5 on no curve selects 4 even at cursor 5's pixel.
  c5.indexCourbe = -1;
  GetCurseurProche(g, 103, 120, true);
  EXPECT_EQ(g.cCourant, 4);
  c5.indexCourbe = 0;
  GetCurseurProche(g, 103, 120, true);
  EXPECT_EQ(g.cCourant, 5);
  EXPECT_TRUE(GetReticuleModeleProche(g, g.CurseurOsc[1].xi + 2, g.CurseurOsc[1].yi + 2));
  EXPECT_FALSE(GetReticuleModeleProche(g, g.CurseurOsc[1].xi + 3, g.CurseurOsc[1].yi + 2));
}

TEST_F(CurseursTest, SegmentIntPlaceLeCurseurEtLAffiche) {
  g.cCourant = 4;
  g.CurseurOsc[4].indexCourbe = 0;
  SetSegmentInt(g, 152, 276);
  EXPECT_EQ(g.CurseurOsc[4].index, 5);
  EXPECT_EQ(g.CurseurOsc[4].xi, 150);
  EXPECT_DOUBLE_EQ(g.CurseurOsc[4].xr, 50);
  EXPECT_DOUBLE_EQ(g.CurseurOsc[4].yr, 25);
  EXPECT_TRUE(g.marques.curseur[4]);
  SetSegmentReal(g, 7);
  EXPECT_EQ(g.CurseurOsc[4].xi, 170);
  EXPECT_EQ(g.CurseurOsc[4].yi, 265);
}

// The "new" data cursor follows the drawn pixels of a line curve, its
// points and the segments between them.
TEST_F(CurseursTest, PointProcheNewSurLesPixelsTraces) {
  TCourbe& c = *g.courbes[0];
  c.trace.set(trLigne);
  c.valXe = {100, 150, 200};
  c.valYe = {300, 250, 200};
  c.finE = 3;
  g.CurseurOsc[4].indexCourbe = -1;
  PointProcheNew(g, 152, 250);
  EXPECT_EQ(g.CurseurOsc[4].indexCourbe, 0);
  EXPECT_EQ(g.CurseurOsc[4].xi, 150);
  EXPECT_EQ(g.CurseurOsc[4].yi, 250);
  EXPECT_DOUBLE_EQ(g.CurseurOsc[4].xr, 50);
  EXPECT_DOUBLE_EQ(g.CurseurOsc[4].yr, 50);
  EXPECT_TRUE(g.marques.curseur[4]);
  // Between two points: the place of the segment nearest the mouse.
  PointProcheNew(g, 180, 216);
  EXPECT_EQ(g.CurseurOsc[4].xi, 182);
  EXPECT_EQ(g.CurseurOsc[4].yi, 218);
  // Farther than an eighth of the plot width (200 / 8 = 25 px): it stays.
  PointProcheNew(g, 150, 250 - 30);
  EXPECT_EQ(g.CurseurOsc[4].yi, 218);
}

TEST_F(CurseursTest, MondeProcheEtPointProcheReal) {
  g.monde[1].courbeTop = 0;
  g.monde[1].courbeBottom = 200;
  aide_graphe::MondeLineaire(g, 2, -1, 300, 0, 8);
  g.monde[2].courbeTop = 150;
  g.monde[2].courbeBottom = 300;
  EXPECT_EQ(MondeProche(g, 0, 160), 2);  // overlap: the higher world
  EXPECT_EQ(MondeProche(g, 0, 100), 1);
  EXPECT_EQ(MondeProche(g, 0, 350), 1);  // no band
  // A linear world of range 0..8: tolerance 2, strict.
  TVecteur vx{0, 1, 2}, vy{2.0, 5, 8};
  TCourbe c(vx, vy, 0, 2, nullptr, nullptr);
  EXPECT_EQ(PointProcheReal(g, 0, 0, c, 2), -1);
  EXPECT_EQ(PointProcheReal(g, 0, 0.01, c, 2), 0);
  g.monde[2].Graduation = gBits;
  EXPECT_EQ(PointProcheReal(g, 0, 2, c, 2), -1);
  // On a decibel or bits abscissa nothing is found.
  g.monde[0].Graduation = gdB;
  EXPECT_EQ(PointProcheReal(g, 1, 0, c, 0), -1);
  g.monde[0].Graduation = gBits;
  EXPECT_EQ(PointProcheReal(g, 1, 0, c, 0), -1);
}

TEST_F(CurseursTest, Bornes) {
  Tborne b;
  g.MargeBorne = 4;
  g.dimBorne = 8;
  // No model: nothing.
  NbreModele = 0;
  EXPECT_FALSE(GetBorne(g, 100, 300, b));
  NbreModele = 1;
  EXPECT_TRUE(GetBorne(g, 101, 301, b));
  EXPECT_EQ(b.style, bsDebut);
  EXPECT_TRUE(GetBorne(g, 202, 0, b));
  EXPECT_EQ(b.style, bsFinVert);
  EXPECT_FALSE(GetBorne(g, 150, 275, b));
  bornesPermises = false;
  EXPECT_FALSE(GetBorne(g, 101, 301, b));
  bornesPermises = true;
  g.borneVisible = false;
  EXPECT_FALSE(GetBorne(g, 101, 301, b));
  g.borneVisible = true;
  // A single-point range offers no bound.
  g.courbes[0]->DebutC = 4;
  g.courbes[0]->finC = 4;
  EXPECT_FALSE(GetBorne(g, 140, 280, b));
  g.courbes[0]->DebutC = 0;
  g.courbes[0]->finC = 10;
  // Dragging the start bound to point 3 reactivates the points of the range.
  for (int i = 0; i <= 10; ++i) page->setPointActif(i, false);
  ASSERT_TRUE(GetBorne(g, 101, 301, b));
  SetBorne(g, 131, 286, b);
  EXPECT_EQ(g.courbes[0]->DebutC, 3);
  EXPECT_FALSE(page->getPointActif(2));
  EXPECT_TRUE(page->getPointActif(3));
  EXPECT_TRUE(page->getPointActif(10));
  EXPECT_EQ(g.marques.bornes.size(), 1u);
  NbreModele = 0;
}

TEST_F(CurseursTest, AxesEtRectangles) {
  g.LargCarac = 7;
  bool cote = false;
  EXPECT_TRUE(isAxeX(g, 250, 350, cote));
  EXPECT_TRUE(cote);
  EXPECT_FALSE(isAxeX(g, 250, 300, cote));
  EXPECT_TRUE(isAxeY(g, 50, 150, cote));
  EXPECT_TRUE(cote);
  EXPECT_FALSE(isAxeY(g, 100, 150, cote));
  g.NbreOrdonnee = 2;
  g.coordonnee[2].regionTitre = TRect{10, 10, 50, 30};
  EXPECT_EQ(isAxe(g, 20, 20), 2);
  EXPECT_EQ(isAxe(g, 60, 20), -1);
  TRect r{0, 0, 40, 20};
  AffecteCentreRect(g, 390, 5, r);
  EXPECT_EQ(r.Left, 360);
  EXPECT_EQ(r.Top, 0);
  EXPECT_EQ(r.Right, 400);
}

// Status lists: log-ratio rows marked "*", no slope on one pixel column, no
// ordinate difference across worlds.
TEST_F(CurseursTest, ListesDeStatut) {
  TCurseurOsc& c4 = g.CurseurOsc[4];
  TCurseurOsc& c5 = g.CurseurOsc[5];
  for (TCurseurOsc* c : {&c4, &c5}) {
    c->monde = 1;
    c->indexCourbe = 0;
    c->grandeur = grandeurs[1];
  }
  c4.index = 2;
  c4.xr = 20;
  c4.yr = 10;
  c4.xi = 120;
  c5.index = 6;
  c5.xr = 60;
  c5.yr = 30;
  c5.xi = 160;
  g.cCourant = 5;
  g.optionCurseur.set(coPente);
  SetStatusReticuleData(g);
  const auto& noms = g.StatusSegment[1];
  const auto& valeurs = g.StatusSegment[2];
  ASSERT_EQ(noms.size(), valeurs.size());
  ASSERT_GE(noms.size(), 9u);
  EXPECT_EQ(noms[0], "n°");
  EXPECT_EQ(valeurs[0], "2");
  EXPECT_EQ(noms[1], "u");
  EXPECT_EQ(noms[2], "t");
  EXPECT_EQ(noms[6], "Δu");
  EXPECT_EQ(noms[7], "Δt");
  EXPECT_EQ(noms[8], "");  // the slope
  // Logarithmic axes: ratios current/other, labels ending in "*".
  g.monde[0].Graduation = gLog;
  g.monde[1].Graduation = gLog;
  SetStatusReticuleData(g);
  EXPECT_EQ(noms[6], "u*");
  EXPECT_EQ(valeurs[6], FormatValeur(3.0));
  EXPECT_EQ(noms[7], "t*");
  EXPECT_EQ(valeurs[7], FormatValeur(3.0));
  g.monde[0].Graduation = gLin;
  g.monde[1].Graduation = gLin;
  // Same pixel column: no slope.
  c5.xi = c4.xi;
  SetStatusReticuleData(g);
  EXPECT_EQ(noms.size(), 8u);
  // Different worlds: no ordinate difference even with coDeltaY.
  c5.xi = 160;
  aide_graphe::MondeLineaire(g, 2, -1, 300, 0, 100);
  c5.monde = 2;
  SetStatusReticuleData(g);
  for (const std::string& n : noms) EXPECT_NE(n, "Δu");
  // The current cursor's world undefined: nothing at all.
  g.monde[2].defini = false;
  SetStatusReticuleData(g);
  EXPECT_TRUE(noms.empty());
}

TEST_F(CurseursTest, ReticuleEtMarques) {
  EXPECT_TRUE(g.marques.aucune());
  InitReticule(g, 150, 250);
  EXPECT_EQ(g.cCourant, 1);
  EXPECT_TRUE(g.marques.curseur[1]);
  EXPECT_DOUBLE_EQ(g.CurseurOsc[1].xr, 50);
  EXPECT_DOUBLE_EQ(g.CurseurOsc[1].yr, 50);
  TraceReticule(g, 1);
  EXPECT_FALSE(g.marques.curseur[1]);
  TraceEcart(g);
  EXPECT_TRUE(g.marques.ecart);
  TraceEcart(g);
  RectangleGr(g, TRect{1, 2, 3, 4});
  EXPECT_TRUE(g.marques.rectangle);
  RectangleGr(g, TRect{1, 2, 3, 4});
  EXPECT_TRUE(g.marques.aucune());
}

TEST_F(CurseursTest, SupprReticuleOteLEquivalenceProche) {
  Tequivalence e;
  e.ve = 50;
  e.phe = 25;
  g.Equivalences[1].push_back(e);
  EXPECT_EQ(SupprReticule(g, 170, 275), 1);  // 20 px away
  EXPECT_EQ(g.Equivalences[1].size(), 1u);
  EXPECT_EQ(SupprReticule(g, 155, 280), 1);
  EXPECT_TRUE(g.Equivalences[1].empty());
}

}  // namespace
