// The manual scale dialog's core: the grid it offers for a graph, the
// values it accepts or refuses, what OK imposes on the worlds and what
// "Echelle &Auto." releases.
#include <cmath>

#include "aide_graphe.h"
#include "document/grandeur.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graph/echellemanuelle.h"
#include "numeric/formatnombre.h"
#include "numeric/options.h"

using namespace aide_graphe;

namespace {

class EchelleManuelleTest : public GrapheTest {
protected:
  TgrapheKor g;
  TzoomManuel z;

  void SetUp() override {
    DemarreCoeur();
    separateurDecimal = ',';
    AjouteExperimentale("t", Variable);
    AjouteExperimentale("u", Variable);
    AjouteExperimentale("i", Variable);
    z.Echelle = &g;
  }
  void TearDown() override { RazCoeur(); }

  // World w defined on quantity nom, limits in the graduation's space.
  void monde(int w, const char* nom, Tgraduation grad, double mini, double maxi) {
    Tmonde& m = g.monde[static_cast<std::size_t>(w)];
    m.defini = true;
    m.Axe = grandeurs[static_cast<std::size_t>(IndexNom(nom))];
    m.Graduation = grad;
    m.mini = mini;
    m.maxi = maxi;
    m.Nticks = 5;
    m.deltaAxe = 0.2;
  }
  std::string cellule(int ligne, int colonne) const {
    return z.cellules[static_cast<std::size_t>(ligne)][static_cast<std::size_t>(colonne)];
  }
};

}  // namespace

// One row per defined world, named by its axis quantity; the model time
// row only while no axis shows the first quantity.
TEST_F(EchelleManuelleTest, LignesDeLaGrille) {
  const struct {
    const char* abscisse;
    int lignes;
    int ligneTemps;
  } cas[] = {{"t", 3, -1}, {"i", 4, 3}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.abscisse);
    monde(0, c.abscisse, gLin, 0, 10);
    monde(1, "u", gLin, -1, 1);
    g.MiniTemps = 2;
    g.MaxiTemps = 8;
    z.FormActivate();
    EXPECT_EQ(z.nbreLignes(), c.lignes);
    EXPECT_EQ(z.LigneTemps, c.ligneTemps);
    EXPECT_EQ(cellule(0, 1), "Minimum");
    EXPECT_EQ(cellule(0, 4), "Nbre div.");
    EXPECT_EQ(cellule(1, 0), c.abscisse);
    EXPECT_EQ(cellule(2, 0), "u");
    EXPECT_EQ(z.Ligne[0], 1);
    EXPECT_EQ(z.Ligne[1], 2);
    EXPECT_EQ(z.Ligne[2], -1);
    if (c.ligneTemps > 0) {
      EXPECT_EQ(cellule(3, 0), "t (Mod)");
      EXPECT_TRUE(z.StockeCellule(1, 3, "1"));
      EXPECT_TRUE(z.StockeCellule(2, 3, "7,5"));
      z.OKBtnClick();
      EXPECT_DOUBLE_EQ(g.MiniTemps, 1);
      EXPECT_DOUBLE_EQ(g.MaxiTemps, 7.5);
      // An empty or reversed time range leaves the one in force.
      for (const char* maxi : {"1", "0,5"}) {
        z.FormActivate();
        EXPECT_TRUE(z.StockeCellule(1, 3, "1"));
        EXPECT_TRUE(z.StockeCellule(2, 3, maxi));
        z.OKBtnClick();
        EXPECT_DOUBLE_EQ(g.MiniTemps, 1) << maxi;
        EXPECT_DOUBLE_EQ(g.MaxiTemps, 7.5) << maxi;
      }
    }
  }
}

// Values shown: plain limits (10^v on a log axis, 1/v on an inverse one),
// the step and divisions, or "Auto" twice with automatic graduation.
TEST_F(EchelleManuelleTest, ValeursAffichees) {
  monde(0, "t", gLog, 0, 3);
  monde(1, "u", gInv, 0.5, 2);
  monde(2, "i", gLin, -2.5, 2.5);
  g.AutoTick = false;
  z.FormActivate();
  EXPECT_EQ(cellule(1, 1), FormatValeur(1));
  EXPECT_EQ(cellule(1, 2), FormatValeur(1000));
  EXPECT_EQ(cellule(2, 1), FormatValeur(2));
  EXPECT_EQ(cellule(2, 2), FormatValeur(0.5));
  EXPECT_EQ(cellule(3, 1), "-2,500");
  EXPECT_EQ(cellule(3, 3), FormatValeur(1));
  EXPECT_EQ(cellule(3, 4), "5");
  EXPECT_TRUE(z.SelectionPermise(4, 1));
  z.AutoTickClick(true);
  EXPECT_EQ(cellule(3, 3), "Auto");
  EXPECT_EQ(cellule(3, 4), "Auto");
  EXPECT_EQ(z.TexteEditeur(3, 3), "Auto");
  EXPECT_FALSE(z.SelectionPermise(3, 1));
  EXPECT_TRUE(z.SelectionPermise(2, 1));
}

// Typed texts: numbers with prefixes and either separator are stored; a
// text that is not a number is refused and the cell shows the stored value.
TEST_F(EchelleManuelleTest, CellulesTapees) {
  monde(0, "t", gLin, 0, 10);
  z.FormActivate();
  const struct {
    int colonne;
    const char* texte;
    bool accepte;
    double valeur;
    const char* affiche;
  } cas[] = {
      {1, "2k", true, 2000, "2k"},
      {2, "1,5", true, 1.5, "1,5"},
      {2, "1.5E3", true, 1500, "1.5E3"},
      {1, "abc", false, 2000, "2000"},
      {4, "x", false, 5, "5"},
      {4, "3", true, 3, "3"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    EXPECT_EQ(z.StockeCellule(c.colonne, 1, c.texte), c.accepte);
    EXPECT_DOUBLE_EQ(z.X[1][static_cast<std::size_t>(c.colonne)], c.valeur);
    EXPECT_EQ(cellule(1, c.colonne), c.affiche);
  }
  // Outside a data cell nothing is stored.
  EXPECT_FALSE(z.StockeCellule(0, 1, "5"));
  EXPECT_FALSE(z.StockeCellule(1, 0, "5"));
}

// OK: limits imposed, divisions held within 1..5 (2 when not an integer),
// step divided by the divisions; narrow or impossible ranges left alone.
TEST_F(EchelleManuelleTest, OKImposeLesLimites) {
  const struct {
    Tgraduation grad;
    const char* mini;
    const char* maxi;
    const char* div;
    bool change;
    double minDefaut, maxDefaut;
    int nticks;
  } cas[] = {
      {gLin, "-5", "5", "9", true, -5, 5, 5},
      {gLin, "0", "20", "0", true, 0, 20, 1},
      {gLin, "0", "20", "Auto", true, 0, 20, 2},
      {gLin, "0", "20", "2,5", true, 0, 20, 2},
      {gLin, "100", "100,5", "4", false, 0, 0, 5},
      {gLin, "3", "3", "4", false, 0, 0, 5},
      {gLog, "1", "1000", "3", true, 1, 1000, 3},
      {gLog, "-1", "1000", "3", false, 0, 0, 5},
      {gdB, "-40", "0", "4", true, 0.01, 1, 4},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.mini) + " " + c.maxi + " " + c.div);
    monde(0, "t", gLin, 0, 10);
    monde(1, "u", c.grad, 0, 1);
    g.monde[1].minDefaut = g.monde[1].maxDefaut = 0;
    g.AutoTick = false;
    z.FormActivate();
    ASSERT_TRUE(z.StockeCellule(1, 2, c.mini));
    ASSERT_TRUE(z.StockeCellule(2, 2, c.maxi));
    ASSERT_TRUE(z.StockeCellule(3, 2, "10"));
    if (std::string(c.div) == "Auto")
      z.AutoTickClick(true);
    else
      z.StockeCellule(4, 2, c.div);
    z.OKBtnClick();
    const Tmonde& m = g.monde[1];
    EXPECT_TRUE(g.useDefaut);
    EXPECT_TRUE(g.useDefautX);
    EXPECT_FALSE(g.useZoom);
    EXPECT_FALSE(m.zeroInclus);
    EXPECT_EQ(m.Nticks, c.nticks);
    if (c.change) {
      EXPECT_NEAR(m.minDefaut, c.minDefaut, 1e-12);
      EXPECT_NEAR(m.maxDefaut, c.maxDefaut, 1e-12);
      EXPECT_DOUBLE_EQ(m.deltaAxe, 10.0 / c.nticks);
    } else {
      EXPECT_DOUBLE_EQ(m.mini, 0);
      EXPECT_DOUBLE_EQ(m.maxi, 1);
      EXPECT_DOUBLE_EQ(m.deltaAxe, 0.2);
    }
  }
  // On a log axis the limits are stored in its own space.
  EXPECT_FALSE(g.monde[2].zeroInclus);
}

TEST_F(EchelleManuelleTest, LogStockeEnDecades) {
  monde(0, "t", gLin, 0, 10);
  monde(1, "u", gLog, 0, 3);
  z.FormActivate();
  z.StockeCellule(1, 2, "10");
  z.OKBtnClick();
  EXPECT_DOUBLE_EQ(g.monde[1].mini, 1);
  EXPECT_DOUBLE_EQ(g.monde[1].maxi, 3);
}

// Orthonormal graphs: every defined world takes world 0's step.
TEST_F(EchelleManuelleTest, OrthonormeMemePas) {
  monde(0, "t", gLin, 0, 10);
  monde(1, "u", gLin, 0, 10);
  g.OptionGraphe.set(OgOrthonorme);
  g.AutoTick = false;
  z.FormActivate();
  z.StockeCellule(3, 1, "4");
  z.StockeCellule(4, 1, "2");
  z.OKBtnClick();
  EXPECT_DOUBLE_EQ(g.monde[0].deltaAxe, 2);
  EXPECT_DOUBLE_EQ(g.monde[1].deltaAxe, 2);
}

// "Zéros Y identiques" is hidden on separated curves and polar graphs;
// polar rows read "Abscisse" and "Ordonnée".
TEST_F(EchelleManuelleTest, ZerosIdentiquesEtPolaire) {
  const struct {
    ToptionGraphe option;
    bool visible;
  } cas[] = {{OgQuadrillage, true}, {OgAnalyseurLogique, false}, {OgPolaire, false}};
  for (const auto& c : cas) {
    g.OptionGraphe.reset();
    g.OptionGraphe.set(c.option);
    g.OptionGraphe.set(OgMemeZero);
    monde(0, "t", gLin, 0, 10);
    monde(1, "u", gLin, 0, 10);
    z.FormActivate();
    EXPECT_EQ(z.memeZeroVisible, c.visible);
    EXPECT_TRUE(z.memeZero);
    EXPECT_EQ(cellule(1, 0), c.option == OgPolaire ? "Abscisse" : "t");
    z.memeZero = false;
    z.OKBtnClick();
    EXPECT_EQ(g.OptionGraphe.test(OgMemeZero), !c.visible);
  }
}

// "Echelle &Auto." releases the scale and answers mrNo; the window then
// marks world 0 undefined. OK leaves it defined; Cancel changes nothing.
TEST_F(EchelleManuelleTest, ResultatsDuDialogue) {
  monde(0, "t", gLin, 0, 10);
  g.useDefaut = g.useDefautX = g.useZoom = true;
  g.AutoTick = false;
  z.FormActivate();
  EXPECT_TRUE(z.zoomAutoVisible);
  EXPECT_EQ(z.ZoomAutoClick(), mrNo);
  EXPECT_FALSE(g.useDefaut || g.useDefautX || g.useZoom);
  EXPECT_TRUE(g.AutoTick);
  const struct {
    TresultatModal r;
    bool redessine, defini, echelle;
  } cas[] = {{mrOk, true, true, true}, {mrNo, true, false, true}, {mrCancel, false, true, false}};
  for (const auto& c : cas) {
    g.modif.reset();
    g.monde[0].defini = true;
    EXPECT_EQ(ApresZoomManuel(g, c.r), c.redessine);
    EXPECT_EQ(g.monde[0].defini, c.defini);
    EXPECT_EQ(g.modif.test(gmEchelle), c.echelle);
  }
}

namespace {

// A manual scale, typed or zoomed, belongs to its quantities: another
// quantity along an axis frees that axis only; a zoom keeps the other
// axis's limits as an imposed scale. Every start state by every change.
TEST(LibereEchelle, ParAxeChange) {
  struct Cas {
    bool defaut, defautX, zoom;  // before
    bool autreX, autreY;         // what changes
    bool defautApres, defautXApres, zoomApres;
  } cas[] = {
      {true, true, false, true, false, true, false, false},   {true, true, false, false, true, false, true, false},
      {true, true, false, true, true, false, false, false},   {true, true, false, false, false, true, true, false},
      {true, false, false, true, false, true, false, false},  {false, true, false, false, true, false, true, false},
      {false, false, true, true, false, true, false, false},  {false, false, true, false, true, false, true, false},
      {false, false, true, true, true, false, false, false},  {false, false, true, false, false, false, false, true},
  };
  for (const Cas& c : cas) {
    TgrapheKor g;
    g.coordonnee[1].nomX = "t";
    g.coordonnee[1].nomY = "u";
    g.coordonnee[1].iMondeC = 1;
    g.monde[0].defini = g.monde[1].defini = true;
    g.monde[0].mini = 2;
    g.monde[0].maxi = 5;
    g.monde[1].mini = -1;
    g.monde[1].maxi = 3;
    g.useDefaut = c.defaut;
    g.useDefautX = c.defautX;
    g.useZoom = c.zoom;
    const TListeY avant = g.coordonnee;
    if (c.autreX) g.coordonnee[1].nomX = "i";
    if (c.autreY) g.coordonnee[1].nomY = "i";
    EXPECT_EQ(LibereEchelleAutresGrandeurs(g, avant), c.autreX);
    EXPECT_EQ(g.useDefaut, c.defautApres) << c.defaut << c.defautX << c.zoom << c.autreX << c.autreY;
    EXPECT_EQ(g.useDefautX, c.defautXApres) << c.defaut << c.defautX << c.zoom << c.autreX << c.autreY;
    EXPECT_EQ(g.useZoom, c.zoomApres) << c.defaut << c.defautX << c.zoom << c.autreX << c.autreY;
    // The axis kept holds its limits, now saved as imposed.
    if (c.zoom && c.autreX && !c.autreY) {
      EXPECT_EQ(g.monde[1].minDefaut, -1);
      EXPECT_EQ(g.monde[1].maxDefaut, 3);
    }
  }
}

}  // namespace
