// The smoothing reticle of the variables graph window, headless: choosing
// it, its cursor following the drawn line (straight, smoothed, or the line
// of a second curve when the first is drawn with points), the readouts, the
// Space marks and the tools menu item.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/page.h"
#include "graph/aide_peinture.h"
#include "graph/curseurs.h"
#include "graph/tracegraphe.h"
#include "graphwindow/aide_graphevariab.h"
#include "graphwindow/menusgraphe.h"
#include "graphwindow/outilsgraphe.h"
#include "graphwindow/reperes.h"
#include "numeric/dossiers.h"
#include "numeric/formatnombre.h"

namespace {

class ReticuleLissageTest : public GrapheVariabTest {
protected:
  aide_graphe::Tenregistreur surface;
  char separateur = ',';
  int tableauxOuverts = 0;

  void SetUp() override {
    GrapheVariabTest::SetUp();
    separateur = separateurDecimal;
    separateurDecimal = ',';
    f->outils.rappels.afficheTableauModele = [this] { ++tableauxOuverts; };
  }
  void TearDown() override {
    separateurDecimal = separateur;
    GrapheVariabTest::TearDown();
  }

  TgrapheKor& g() { return f->G(1); }

  // A page of t = 0..10 and y = t² (21 points) on graph 1's first slot,
  // drawn with trace and joined with ligne.
  void pageParabole(TsetTrace trace, Tligne ligne) {
    std::vector<double> t, y;
    for (int k = 0; k <= 20; ++k) {
      t.push_back(0.5 * k);
      y.push_back(0.25 * k * k);
    }
    pageDe({"t", "y"}, {"s", "m"}, {t, y});
    slot(1, "t", "y");
    g().coordonnee[1].Trace = trace;
    g().coordonnee[1].Ligne = ligne;
    g().LimiteFenetre = TRect{0, 0, 600, 400};
  }
  // The paint of graph 1 as the window does it (scale, worlds, model curves,
  // drawing), then its controls.
  void peint() {
    g().canvas = &surface;
    ASSERT_TRUE(f->PreparePeinture(1));
    g().setEchelle(surface);
    g().ChercheMonde();
    f->AvantDessin(1);
    DessineGraphe(g());
    f->ApresPeinture(1);
    g().canvas = nullptr;
    f->EtatControles(1);
  }
  // The pixel of (x, y) on world 1.
  void pixel(double x, double y, int& px, int& py) { g().WindowRT(x, y, 1, px, py); }
  void bouge(int px, int py) { f->outils.PaintBoxMouseMove(1, {}, px, py); }
};

}  // namespace

// Choosing the tool: cursor 4 on the first curve's world and quantity, only
// X and Y shown, no value grid, lrXdeY marks, crosshair data cursors; the
// graph is drawn again and the readouts are the labels beside the reticle.
TEST_F(ReticuleLissageTest, ChoixDeLOutil) {
  pageParabole(TsetTrace().set(trLigne), LiDroite);
  peint();
  AvecReticule = false;
  f->outils.AvecTableauCurseur = true;
  g().optionCurseur.set();
  LigneRappelCourante = lrReticule;
  g().CurseurOsc[4].grandeur = nullptr;
  g().CurseurOsc[4].monde = 0;
  f->modelisation.etatModele.set(AjustementGraphique);
  redessins.clear();
  f->outils.ChoixOutil(curReticuleDataNew, false, 0, 0);
  EXPECT_EQ(f->Curseur, curReticuleDataNew);
  EXPECT_EQ(g().CurseurActif, curReticuleDataNew);
  EXPECT_TRUE(AvecReticule);
  EXPECT_FALSE(f->outils.AvecTableauCurseur);
  EXPECT_FALSE(f->outils.grilleVisible);
  EXPECT_EQ(g().optionCurseur, TsetOptionCurseur().set(coX).set(coY));
  EXPECT_EQ(LigneRappelCourante, lrXdeY);
  EXPECT_EQ(g().CurseurOsc[4].grandeur, Q("y"));
  EXPECT_EQ(g().CurseurOsc[4].monde, g().courbes.front()->iMondeC);
  EXPECT_FALSE(f->modelisation.etatModele.test(AjustementGraphique));
  EXPECT_EQ(redessins, std::vector<int>{1});
  EXPECT_EQ(tableauxOuverts, 0);  // no model curve followed
  EXPECT_TRUE(f->outils.barreEtatVisible);
  EXPECT_TRUE(f->outils.LabelX.visible);
  EXPECT_TRUE(f->outils.LabelY.visible);
  EXPECT_EQ(f->outils.formes[1], fsCroix);
  // With a model curve followed, the model cursor table opens.
  f->SetCurseur(curSelect);
  f->indexCourbeModele = 0;
  f->outils.ChoixOutil(curReticuleDataNew, false, 0, 0);
  EXPECT_EQ(tableauxOuverts, 1);
  f->indexCourbeModele = -1;
}

// The cursor follows the pixel path of the drawn line, whatever the mouse's
// distance along it, and the labels read its position (the program's
// decimal separator); straight segments and the smoothed line both.
class ReticuleLissageLigneTest : public ReticuleLissageTest, public ::testing::WithParamInterface<Tligne> {};

TEST_P(ReticuleLissageLigneTest, LeCurseurSuitLaLigneTracee) {
  pageParabole(TsetTrace().set(trLigne), GetParam());
  f->SetCurseur(curReticuleDataNew);
  peint();
  const TCourbe& courbe = *g().courbes.front();
  ASSERT_GT(courbe.finE, 100);  // the line's pixel path is laid
  EXPECT_EQ(g().CurseurOsc[4].indexCourbe, 0);
  for (double t : {1.3, 4.6, 7.9}) {
    int px = 0, py = 0;
    pixel(t, t * t, px, py);
    bouge(px + 3, py - 4);
    const TCurseurOsc& c4 = g().CurseurOsc[4];
    // On a pixel of the path, near the mouse.
    bool surChemin = false;
    for (int k = 0; k < courbe.finE; ++k)
      if (courbe.valXe[static_cast<std::size_t>(k)] == c4.xi && courbe.valYe[static_cast<std::size_t>(k)] == c4.yi)
        surChemin = true;
    EXPECT_TRUE(surChemin) << t;
    EXPECT_LE(std::abs(c4.xi - px) + std::abs(c4.yi - py), 8) << t;
    EXPECT_NEAR(c4.yr, c4.xr * c4.xr, 0.2 + 0.05 * c4.xr) << t;
    EXPECT_NEAR(c4.xr, t, 0.3) << t;
    EXPECT_TRUE(g().marques.curseur[4]);
    EXPECT_EQ(f->outils.LabelX.texte, "t=" + Q("t")->formatValeurEtUnite(c4.xr) + " ");
    EXPECT_EQ(f->outils.LabelY.texte, "y=" + Q("y")->formatValeurEtUnite(c4.yr) + " ");
    EXPECT_NE(f->outils.LabelX.texte.find(','), std::string::npos);
    EXPECT_EQ(f->outils.LabelX.left, c4.xi);
    EXPECT_EQ(f->outils.LabelY.top, c4.yi - 8);
    EXPECT_EQ(f->outils.panneaux[3], hintReticuleLissage);
  }
  // Far from the line (more than an eighth of the plot's width) it stays.
  const int xi = g().CurseurOsc[4].xi, yi = g().CurseurOsc[4].yi;
  bouge(g().LimiteCourbe.Right - 2, g().LimiteCourbe.Bottom - 2);
  EXPECT_EQ(g().CurseurOsc[4].xi, xi);
  EXPECT_EQ(g().CurseurOsc[4].yi, yi);
}

INSTANTIATE_TEST_SUITE_P(Lignes, ReticuleLissageLigneTest, ::testing::Values(LiDroite, LiSpline));

// The smoothed line is followed, not the segments between the points: with
// the mouse on a point of a sparse parabola, the cursor is on the broken
// line with straight segments, and clear of it on the smoothed line (which
// rounds the corner).
TEST_F(ReticuleLissageTest, LeLissageSuitLaCourbeLissee) {
  std::vector<double> t, y;
  for (int k = 0; k <= 4; ++k) {
    t.push_back(3.0 * k);
    y.push_back(9.0 * k * k);
  }
  pageDe({"t", "y"}, {"s", "m"}, {t, y});
  slot(1, "t", "y");
  g().coordonnee[1].Trace = TsetTrace().set(trLigne).set(trPoint);
  g().LimiteFenetre = TRect{0, 0, 600, 400};
  f->SetCurseur(curReticuleDataNew);
  // The broken line through the points at x.
  auto brisee = [&](double x) {
    const int k = std::clamp(static_cast<int>(x / 3), 0, 3);
    const auto i = static_cast<std::size_t>(k);
    return y[i] + (y[i + 1] - y[i]) * (x - t[i]) / 3;
  };
  for (Tligne ligne : {LiDroite, LiSpline}) {
    SCOPED_TRACE(static_cast<int>(ligne));
    g().coordonnee[1].Ligne = ligne;
    g().modif.set(gmXY);
    peint();
    ASSERT_EQ(g().courbes.front()->OptionLigne, ligne);
    int px = 0, py = 0;
    pixel(6, 36, px, py);
    bouge(px, py);
    const TCurseurOsc& c4 = g().CurseurOsc[4];
    EXPECT_NEAR(c4.xr, 6, 0.5);
    if (ligne == LiDroite) EXPECT_NEAR(c4.yr, brisee(c4.xr), 0.6);
    else EXPECT_GT(std::abs(c4.yr - brisee(c4.xr)), 1.0);
  }
}

// With the data drawn as points only, the reticle goes to the first curve
// drawn with lines (here a second ordinate): on the rebuild, and when the
// mouse is near it.
TEST_F(ReticuleLissageTest, SuitLaPremiereCourbeEnLignes) {
  std::vector<double> t, y, z;
  for (int k = 0; k <= 10; ++k) {
    t.push_back(k);
    y.push_back(k);
    z.push_back(10 - k);
  }
  pageDe({"t", "y", "z"}, {"s", "m", "m"}, {t, y, z});
  slot(1, "t", "y");
  slot(2, "t", "z");
  g().NbreOrdonnee = 2;
  g().coordonnee[1].Trace = TsetTrace().set(trPoint);
  g().coordonnee[2].Trace = TsetTrace().set(trLigne);
  g().LimiteFenetre = TRect{0, 0, 600, 400};
  f->SetCurseur(curReticuleDataNew);
  peint();
  ASSERT_EQ(g().courbes.size(), 2u);
  EXPECT_EQ(g().CurseurOsc[4].indexCourbe, 1);
  EXPECT_EQ(g().CurseurOsc[4].grandeur, Q("z"));
  int px = 0, py = 0;
  pixel(3, 7, px, py);
  bouge(px, py + 2);
  EXPECT_EQ(g().CurseurOsc[4].indexCourbe, 1);
  EXPECT_NEAR(g().CurseurOsc[4].yr, 10 - g().CurseurOsc[4].xr, 0.15);
  EXPECT_EQ(f->outils.LabelY.texte.substr(0, 2), "z=");
  // Nearer the points of y, still near the line of z: the value read is
  // z's, and so is the name.
  pixel(4, 4.6, px, py);
  ASSERT_EQ(CourbeProche(g(), px, py), 0);
  bouge(px, py);
  EXPECT_EQ(g().CurseurOsc[4].indexCourbe, 1);
  EXPECT_NEAR(g().CurseurOsc[4].yr, 10 - g().CurseurOsc[4].xr, 0.15);
  EXPECT_EQ(f->outils.LabelY.texte.substr(0, 2), "z=");
}

// Space leaves an lrXdeY mark at cursor 4 with its table row; Space again
// there takes it away; a cursor never laid on a curve marks nothing.
TEST_F(ReticuleLissageTest, MarquesDeLaBarreDEspace) {
  pageParabole(TsetTrace().set(trLigne), LiDroite);
  f->SetCurseur(curReticuleDataNew);
  peint();
  int px = 0, py = 0;
  pixel(6, 36, px, py);
  bouge(px, py);
  const TCurseurOsc& c4 = g().CurseurOsc[4];
  bool retire = true;
  auto lignes = MarquePosition(g(), curReticuleDataNew, px, py, true, retire);
  EXPECT_FALSE(retire);
  ASSERT_EQ(lignes.size(), 1u);
  EXPECT_DOUBLE_EQ(lignes[0].first, c4.xr);
  EXPECT_DOUBLE_EQ(lignes[0].second, c4.yr);
  const auto& marques = g().Equivalences[static_cast<std::size_t>(pageCourante)];
  ASSERT_EQ(marques.size(), 1u);
  EXPECT_EQ(marques[0].ligneRappel, lrXdeY);
  EXPECT_DOUBLE_EQ(marques[0].ve, c4.xr);
  EXPECT_DOUBLE_EQ(marques[0].phe, c4.yr);
  EXPECT_EQ(marques[0].mondepH, c4.monde);
  // The reticle menu offers the table of values.
  const TetatMenuAxes e = EtatMenuAxes(g(), g(), curReticuleDataNew);
  EXPECT_TRUE(e.tableauBisVisible);
  EXPECT_EQ(e.tableauBisTexte, "&Tableau valeurs");
  lignes = MarquePosition(g(), curReticuleDataNew, px + 2, py, true, retire);
  EXPECT_TRUE(retire);
  EXPECT_TRUE(lignes.empty());
  EXPECT_TRUE(marques.empty());
  // Cursor 4 on no curve.
  g().CurseurOsc[4].indexCourbe = -1;
  lignes = MarquePosition(g(), curReticuleDataNew, px, py, true, retire);
  EXPECT_TRUE(lignes.empty());
  EXPECT_TRUE(marques.empty());
}

// The tools menu item: shown with a computed model or a curve drawn with
// lines; "Réticule modèle" with a computed model and a model curve.
TEST_F(ReticuleLissageTest, ItemDuMenuOutils) {
  pageParabole(TsetTrace().set(trPoint), LiDroite);
  peint();
  const struct {
    bool ligne, modele;
    int indexModele;
    bool visible;
    const char* texte;
  } cas[] = {
      {false, false, -1, false, "Réticule lissage"}, {true, false, -1, true, "Réticule lissage"},
      {false, true, -1, true, "Réticule lissage"},   {false, true, 0, true, "Réticule modèle"},
      {true, false, 0, true, "Réticule lissage"},  // a model curve without a computed model
  };
  for (const auto& c : cas) {
    g().courbes.front()->trace.set(trLigne, c.ligne);
    const TetatItemLissage e = EtatItemReticuleLissage(g(), c.modele, c.indexModele);
    EXPECT_EQ(e.visible, c.visible) << c.ligne << c.modele << c.indexModele;
    EXPECT_EQ(e.texte, c.texte) << c.ligne << c.modele << c.indexModele;
  }
  pages[static_cast<std::size_t>(pageCourante)]->ModeleCalcule = true;
  EXPECT_TRUE(ModelePageCalcule());
  pages[static_cast<std::size_t>(pageCourante)]->ModeleCalcule = false;
  EXPECT_FALSE(ModelePageCalcule());
  // The reticle menu's table item comes with the tool even without marks.
  EXPECT_TRUE(EtatMenuAxes(g(), g(), curReticuleDataNew).tableauBisVisible);
  EXPECT_EQ(EtatMenuAxes(g(), g(), curReticuleDataNew).tableauBisTexte, "&Tableau valeurs");
  EXPECT_FALSE(EtatMenuAxes(g(), g(), curReticule).tableauBisVisible);
}

// With a fitted model the data are drawn as points and the model as a line:
// the reticle follows the model curve, and the item is "Réticule modèle".
TEST_F(ReticuleLissageTest, SuitLaCourbeModele) {
  std::vector<double> t, y;
  for (int k = 0; k <= 10; ++k) {
    t.push_back(k);
    y.push_back(2.0 * k + 1 + ((k % 2) ? 0.8 : -0.8));
  }
  pageDe({"t", "y"}, {"s", "m"}, {t, y});
  slot(1, "t", "y");
  g().LimiteFenetre = TRect{0, 0, 600, 400};
  ajuste({"y=a*t+b"});
  ASSERT_TRUE(pages[static_cast<std::size_t>(pageCourante)]->ModeleCalcule);
  f->SetCurseur(curReticuleDataNew);
  peint();
  ASSERT_GE(f->indexCourbeModele, 0);
  const int k4 = g().CurseurOsc[4].indexCourbe;
  ASSERT_GE(k4, 0);
  const TCourbe& modele = *g().courbes[static_cast<std::size_t>(k4)];
  EXPECT_EQ(modele.IndexModele, 1);
  EXPECT_FALSE(modele.CourbeExp);
  const double a = valeur("a"), b = valeur("b");
  EXPECT_NEAR(a, 2, 0.3);
  // On a measured point (off the line by 0.8), the cursor reads the model.
  int px = 0, py = 0;
  pixel(3, y[3], px, py);
  bouge(px, py);
  const TCurseurOsc& c4 = g().CurseurOsc[4];
  EXPECT_EQ(c4.indexCourbe, k4);
  EXPECT_NEAR(c4.yr, a * c4.xr + b, 0.2);
  const TetatItemLissage e = EtatItemReticuleLissage(g(), ModelePageCalcule(), f->indexCourbeModele);
  EXPECT_TRUE(e.visible);
  EXPECT_EQ(e.texte, "Réticule modèle");
  EXPECT_EQ(TexteFinReticule(curReticuleDataNew, f->indexCourbeModele), "Terminez réticule modèle (ESC)");
}

// A page of many more points than pixel columns is drawn one stroke per
// column: that line is followed too.
TEST_F(ReticuleLissageTest, SuitUneLigneDeNombreuxPoints) {
  std::vector<double> t, y;
  for (int k = 0; k <= 4000; ++k) {
    t.push_back(0.0025 * k);
    y.push_back(std::sin(t.back()) * 10);
  }
  pageDe({"t", "y"}, {"s", "m"}, {t, y});
  slot(1, "t", "y");
  g().coordonnee[1].Trace = TsetTrace().set(trLigne);
  g().LimiteFenetre = TRect{0, 0, 600, 400};
  f->SetCurseur(curReticuleDataNew);
  peint();
  ASSERT_GT(g().courbes.front()->finE, 300);
  for (double x : {1.0, 4.0, 8.5}) {
    int px = 0, py = 0;
    pixel(x, 10 * std::sin(x), px, py);
    bouge(px - 2, py + 3);
    const TCurseurOsc& c4 = g().CurseurOsc[4];
    EXPECT_EQ(c4.indexCourbe, 0);
    EXPECT_NEAR(c4.xr, x, 0.15) << x;
    EXPECT_NEAR(c4.yr, 10 * std::sin(c4.xr), 0.3) << x;
  }
}
