// An annotation dragged with the mouse: the grab, the outline while moving,
// the place at the release.
#include <gtest/gtest.h>

#include <array>

#include "editing/moteur.h"
#include "graph/aide_graphe.h"
#include "graph/annotations.h"
#include "graph/saisiedessin.h"
#include "numeric/modules.h"

namespace {

std::array<int, 4> coins(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

class SaisieDessinTest : public ::testing::Test {
protected:
  TgrapheKor g;
  TsaisieDessin saisie;
  void SetUp() override {
    DemarreCoeur();
    // 2 pixels per unit; x = 0 at pixel 100, y = 0 at pixel 300.
    aide_graphe::MondeLineaire(g, 0, 2, 100, 0, 100);
    aide_graphe::MondeLineaire(g, 1, -2, 300, 0, 100);
    g.LimiteFenetre = TRect{0, 0, 400, 400};
    g.LimiteCourbe = TRect{100, 50, 350, 300};
  }
  void TearDown() override { RazCoeur(); }

  Tdessin* texte() {
    Tdessin* d = AjouteDessin(g);
    d->cadre = TRect{10, 10, 60, 30};
    d->x1i = d->y1i = 300;
    d->x2 = d->y2 = 1;
    return d;
  }
};

TEST_F(SaisieDessinTest, RienSousLaSouris) {
  texte();
  EXPECT_FALSE(saisie.Saisit(g, 200, 200));
  EXPECT_FALSE(saisie.saisi());
  EXPECT_EQ(g.DessinCourant, nullptr);
  EXPECT_TRUE(g.marques.aucune());
  EXPECT_FALSE(saisie.Relache(g, 210, 210, false));
}

// The frame's outline follows the mouse, held by the point grabbed; the text
// moves only at the release, its frame centred where the outline was.
TEST_F(SaisieDessinTest, CadreDUnTexte) {
  Tdessin* d = texte();
  ASSERT_TRUE(saisie.Saisit(g, 20, 15));
  EXPECT_EQ(g.DessinCourant, d);
  EXPECT_EQ(g.posDessinCourant, sdCadre);
  EXPECT_EQ(saisie.dx, 15);
  EXPECT_EQ(saisie.dy, 5);
  EXPECT_TRUE(g.marques.cadreDessin);
  EXPECT_EQ(coins(g.marques.cadre), coins(TRect{10, 10, 60, 30}));
  saisie.Deplace(g, 200, 200, false);
  EXPECT_EQ(coins(g.marques.cadre), coins(TRect{190, 195, 240, 215}));
  EXPECT_DOUBLE_EQ(d->x2, 1);
  // Kept inside the graph's area.
  saisie.Deplace(g, 395, 395, false);
  EXPECT_EQ(coins(g.marques.cadre), coins(TRect{350, 380, 400, 400}));
  ASSERT_TRUE(saisie.Relache(g, 200, 200, false));
  EXPECT_EQ(d->x2i, 215);
  EXPECT_EQ(d->y2i, 205);
  EXPECT_DOUBLE_EQ(d->x2, 57.5);
  EXPECT_DOUBLE_EQ(d->y2, 47.5);
  EXPECT_EQ(g.DessinCourant, nullptr);
  EXPECT_FALSE(g.marques.cadreDessin);
  EXPECT_FALSE(saisie.saisi());
}

// A line held by its middle moves whole; held by an end, Shift keeps it
// horizontal.
TEST_F(SaisieDessinTest, LigneParSonMilieuEtSonBout) {
  Tdessin* d = AjouteDessin(g);
  d->isTexte = false;
  d->x1i = 100;
  d->y1i = 100;
  d->x2i = 200;
  d->y2i = 100;
  ASSERT_TRUE(saisie.Saisit(g, 150, 104));
  EXPECT_EQ(g.posDessinCourant, sdCentre);
  EXPECT_EQ(saisie.dy, -4);
  saisie.Deplace(g, 160, 124, false);
  EXPECT_EQ(d->x1i, 110);
  EXPECT_EQ(d->y1i, 120);
  EXPECT_EQ(d->x2i, 210);
  EXPECT_TRUE(g.marques.ligne);
  EXPECT_EQ(coins(g.marques.ligneRect), coins(TRect{110, 120, 210, 120}));
  EXPECT_DOUBLE_EQ(d->x1, 5);
  EXPECT_DOUBLE_EQ(d->y1, 90);
  ASSERT_TRUE(saisie.Relache(g, 160, 124, false));
  EXPECT_FALSE(g.marques.ligne);
  ASSERT_TRUE(saisie.Saisit(g, 208, 121));
  EXPECT_EQ(g.posDessinCourant, sdPoint2);
  saisie.Relache(g, 300, 130, true);
  EXPECT_EQ(d->y2i, d->y1i);
  EXPECT_EQ(d->x2i, 302);
}

TEST_F(SaisieDessinTest, AbandonLaisseLAnnotation) {
  Tdessin* d = texte();
  ASSERT_TRUE(saisie.Saisit(g, 20, 15));
  saisie.Deplace(g, 200, 200, false);
  saisie.Abandonne(g);
  EXPECT_DOUBLE_EQ(d->x2, 1);
  EXPECT_TRUE(g.marques.aucune());
  EXPECT_EQ(g.DessinCourant, nullptr);
}

}  // namespace
