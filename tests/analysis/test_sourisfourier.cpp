// The mouse and keys of the Fourier window without widgets: the zoom band
// of the spectrum (full height, or both axes on the sonagram), the
// frequency axis drag, the sonagram's top-frequency drag, the pan after a
// zoom, the analysed span's marks on the time graph and the space bar's
// marks on the sonagram.
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "analysis/grapheFFT.h"
#include "analysis/sourisfourier.h"
#include "computation/feuille.h"
#include "document/aide_document.h"
#include "graph/aide_graphe.h"
#include "graph/annotations.h"
#include "numeric/pics.h"

namespace {

constexpr double pi = 3.141592653589793;
const TetatSouris aucun{};
TetatSouris gauche() {
  TetatSouris e;
  e.gauche = true;
  return e;
}

class SourisFourierTest : public DocumentTest {
protected:
  TgrapheFFT c;
  TsourisFourier s{c};
  int repeints = 0;
  std::vector<std::array<int, 2>> intervalles;
  int freqMaxSon = 0;

  void SetUp() override {
    DocumentTest::SetUp();
    c.majFichierEnCours = false;
    s.rappels.repeint = [this] { ++repeints; };
    s.rappels.relacheIntervalle = [this](int a, int b) { intervalles.push_back({a, b}); };
    s.rappels.freqMaxSon = [this] { ++freqMaxSon; };
  }
  // The spectrum 640 × 420, its plot 40..640 × 10..410: f = (x - 40) × 2 Hz
  // over 0..1200 Hz, a = (410 - y) / 100 over 0..4.
  void spectre() {
    TgrapheKor& g = c.GrapheFrequence;
    g.grapheOK = true;
    g.LimiteFenetre = TRect{0, 0, 640, 420};
    g.LimiteCourbe = TRect{40, 10, 640, 410};
    g.LargCarac = 7;
    monde(g, 0, 0.5, 40, 0, 1200);
    monde(g, 1, -100, 410, 0, 4);
  }
  static void monde(TgrapheKor& g, int m, double a, double b, double mini, double maxi) {
    aide_graphe::MondeLineaire(g, m, a, b, mini, maxi);
  }
  void glisse(int x0, int y0, int x1, int y1) {
    s.Presse(sbGauche, aucun, x0, y0);
    s.Deplace(gauche(), x1, y1);
    s.Relache(sbGauche, aucun, x1, y1);
  }
};

// The zoom band spans the box's height (10 pixels from each edge) and
// follows the mouse in width; its release zooms the frequencies on it and
// makes them the default range, allows the pan and brings back the
// selection. Pixels 140 and 340 are 200 and 600 Hz.
TEST_F(SourisFourierTest, BandeDeZoomSurLeSpectre) {
  spectre();
  TgrapheKor& g = c.GrapheFrequence;
  s.SetOutil(curZoomF);
  EXPECT_EQ(s.forme, fsLoupe);
  s.Presse(sbGauche, aucun, 140, 200);
  s.Deplace(gauche(), 340, 50);
  EXPECT_TRUE(g.marques.rectangle);
  EXPECT_EQ(g.marques.rect.Left, 140);
  EXPECT_EQ(g.marques.rect.Right, 340);
  EXPECT_EQ(g.marques.rect.Top, 10);
  EXPECT_EQ(g.marques.rect.Bottom, 410);
  s.Relache(sbGauche, aucun, 340, 50);
  EXPECT_FALSE(g.marques.rectangle);
  EXPECT_EQ(s.outil(), curSelectF);
  EXPECT_DOUBLE_EQ(g.monde[0].mini, 200);
  EXPECT_DOUBLE_EQ(g.monde[0].maxi, 600);
  EXPECT_DOUBLE_EQ(g.monde[0].minDefaut, 200);
  EXPECT_DOUBLE_EQ(g.monde[0].maxDefaut, 600);
  EXPECT_DOUBLE_EQ(g.monde[1].mini, 0);
  EXPECT_DOUBLE_EQ(g.monde[1].maxi, 4);
  EXPECT_TRUE(g.useDefautX);
  EXPECT_TRUE(c.CurMovePermis);
  EXPECT_GT(repeints, 0);
}

// A band without width zooms on nothing; on the sonagram the band follows
// the mouse in both directions and zooms both axes (rows 110 and 310 are
// 3 and 1).
TEST_F(SourisFourierTest, BandePlateEtBandeDuSonagramme) {
  spectre();
  TgrapheKor& g = c.GrapheFrequence;
  s.SetOutil(curZoomF);
  glisse(200, 100, 200, 300);
  EXPECT_EQ(s.outil(), curSelectF);
  EXPECT_DOUBLE_EQ(g.monde[0].mini, 0);
  EXPECT_DOUBLE_EQ(g.monde[0].maxi, 1200);
  EXPECT_FALSE(c.CurMovePermis);
  c.sonagramme = true;
  s.SetOutil(curZoomF);
  glisse(140, 110, 340, 310);
  EXPECT_DOUBLE_EQ(g.monde[0].mini, 200);
  EXPECT_DOUBLE_EQ(g.monde[0].maxi, 600);
  EXPECT_DOUBLE_EQ(g.monde[1].mini, 1);
  EXPECT_DOUBLE_EQ(g.monde[1].maxi, 3);
  EXPECT_DOUBLE_EQ(g.monde[1].maxDefaut, 3);
}

// Below the plot the selection drags the frequency axis's maximum: the
// 600 Hz tick (pixel 340) taken to pixel 240 puts 600 Hz over 200 pixels,
// so the axis ends at 600 × 600 / 200 = 1800 Hz. Moves under 9 pixels
// change nothing.
TEST_F(SourisFourierTest, GlisseDeLAxeDesFrequences) {
  spectre();
  TgrapheKor& g = c.GrapheFrequence;
  s.Deplace(aucun, 340, 415);
  EXPECT_EQ(s.forme, fsTailleHoriz);
  EXPECT_EQ(s.hint, hintGraduationsFFT);
  s.Presse(sbGauche, aucun, 340, 415);
  s.Deplace(gauche(), 332, 415);
  EXPECT_DOUBLE_EQ(g.monde[0].maxi, 1200);
  s.Deplace(gauche(), 240, 415);
  EXPECT_NEAR(g.monde[0].maxi, 1800, 1e-9);
  s.Relache(sbGauche, aucun, 240, 415);
  EXPECT_NEAR(g.monde[0].maxi, 1800, 1e-9);
  EXPECT_DOUBLE_EQ(g.monde[0].mini, 0);
  EXPECT_FALSE(s.vue.axeEnCours());
  // Over the plot: the plain hint.
  s.Deplace(aucun, 300, 200);
  EXPECT_EQ(s.forme, fsDefaut);
  EXPECT_EQ(s.hint, hintMenuLocal);
}

// Left of the sonagram's plot the selection drags its top frequency: from
// row 10 to row 210 the 4000 Hz range doubles (steps of 100 Hz allow it).
TEST_F(SourisFourierTest, GlisseDeLaFrequenceMaxiDuSonagramme) {
  spectre();
  c.sonagramme = true;
  monde(c.GrapheFrequence, 1, -0.1, 410, 0, 4000);
  pasFreqSonagramme = 100;
  FreqSonMax = 4000;
  s.Deplace(aucun, 20, 100);
  EXPECT_EQ(s.forme, fsTailleVert);
  s.Presse(sbGauche, aucun, 20, 10);
  s.Deplace(gauche(), 20, 17);
  EXPECT_EQ(freqMaxSon, 0);
  s.Deplace(gauche(), 20, 210);
  EXPECT_EQ(freqMaxSon, 1);
  EXPECT_NEAR(FreqSonMax, 8000, 1e-9);
  s.Relache(sbGauche, aucun, 20, 210);
  EXPECT_EQ(freqMaxSon, 1);
}

// After a zoom the selection pans the frequencies by steps of 9 pixels,
// never below 0 Hz.
TEST_F(SourisFourierTest, DeplacementApresZoom) {
  spectre();
  TgrapheKor& g = c.GrapheFrequence;
  c.CurMovePermis = true;
  s.Presse(sbGauche, aucun, 340, 200);
  EXPECT_EQ(s.forme, fsTailleTout);
  s.Deplace(gauche(), 335, 200);
  EXPECT_DOUBLE_EQ(g.monde[0].mini, 0);
  s.Deplace(gauche(), 330, 200);
  EXPECT_DOUBLE_EQ(g.monde[0].mini, 20);
  EXPECT_DOUBLE_EQ(g.monde[0].maxi, 1220);
  s.Deplace(gauche(), 500, 200);
  EXPECT_DOUBLE_EQ(g.monde[0].mini, 0);
  EXPECT_DOUBLE_EQ(g.monde[0].maxi, 1200);
  s.Relache(sbGauche, aucun, 500, 200);
  EXPECT_EQ(s.vue.geste, gvAucun);
  EXPECT_EQ(s.forme, fsDefaut);
}

// The analysed span's marks on the time graph: a mark taken within 5
// pixels follows the mouse but keeps 16 samples (10 pixels for 1024
// samples over 640) from the other; the band between them moves whole
// while it stays inside the plot; the release gives the marks.
TEST_F(SourisFourierTest, MarquesDeLIntervalle) {
  nouvellePage(1024);
  c.GrapheTemps.LimiteCourbe = TRect{40, 10, 640, 210};
  s.xDebut = 100;
  s.xFin = 300;
  s.DeplaceTemps(103, 640);
  EXPECT_EQ(s.formeTemps, fsTailleHoriz);
  s.DeplaceTemps(200, 640);
  EXPECT_EQ(s.formeTemps, fsMain);
  s.PresseTemps(103);
  EXPECT_EQ(s.action, curDebut);
  s.DeplaceTemps(150, 640);
  EXPECT_EQ(s.xDebut, 150);
  s.DeplaceTemps(295, 640);
  EXPECT_EQ(s.xDebut, 150);
  s.RelacheTemps(160);
  EXPECT_EQ(s.action, curNormal);
  ASSERT_EQ(intervalles.size(), 1u);
  EXPECT_EQ(intervalles[0], (std::array<int, 2>{160, 300}));
  s.PresseTemps(200);
  EXPECT_EQ(s.action, curDeplace);
  s.DeplaceTemps(250, 640);
  s.DeplaceTemps(700, 640);
  s.RelacheTemps(700);
  ASSERT_EQ(intervalles.size(), 2u);
  EXPECT_EQ(intervalles[1], (std::array<int, 2>{210, 350}));
  s.PresseTemps(20);
  EXPECT_EQ(s.action, curNormal);
  s.RelacheTemps(20);
  EXPECT_EQ(intervalles.size(), 2u);
}

// The space bar on the sonagram of a chirp (instantaneous frequency
// 200 + 2000 t Hz): at t = 1 s near 2150 Hz it labels the strongest bin
// nearby, close to 2200 Hz, with an opaque text; pressed again there it
// removes the label. Other tools leave the graph alone.
TEST_F(SourisFourierTest, EspaceMarqueLeSonagramme) {
  Tpage* p = nouvellePage(20000);
  Tgrandeur* t = G(AjouteExperimentale("t", Variable));
  t->setNomUnite("s");
  Tgrandeur* u = G(AjouteExperimentale("u", Variable));
  lie(1);
  for (int k = 0; k < p->nmes(); ++k) {
    const double x = k * 1e-4;
    t->valeur[k] = x;
    u->valeur[k] = std::sin(2 * pi * (200 + 1000 * x) * x);
  }
  AffecteVarTri();
  c.sonagramme = true;
  bool impossible = false;
  ASSERT_TRUE(c.PreparePeinture(impossible));
  TgrapheKor& g = c.GrapheFrequence;
  g.LimiteFenetre = TRect{0, 0, 640, 420};
  g.LimiteCourbe = TRect{40, 10, 640, 410};
  monde(g, 0, 300, 40, 0, 2);
  monde(g, 1, -0.08, 410, 0, 5000);
  const std::size_t avant = g.Dessins.size();
  s.SetOutil(curZoomF);
  EXPECT_FALSE(s.Espace(340, 238));
  s.SetOutil(curSelectF);
  ASSERT_TRUE(s.Espace(340, 238));
  ASSERT_EQ(g.Dessins.size(), avant + 1);
  const Tdessin& d = *g.Dessins.back();
  EXPECT_TRUE(d.isTexte);
  EXPECT_TRUE(d.isOpaque);
  EXPECT_EQ(d.pen.couleur, clBlack);
  EXPECT_NEAR(d.x1, 1, 1e-9);
  const double f = d.y1 - 5000.0 / 64;
  EXPECT_NEAR(f, 2200, 3 * pasFreqSonagramme + 1);
  ASSERT_EQ(d.Texte.size(), 1u);
  EXPECT_FALSE(d.Texte[0].empty());
  EXPECT_TRUE(s.Espace(340, 238));
  EXPECT_EQ(g.Dessins.size(), avant);
}

}  // namespace
