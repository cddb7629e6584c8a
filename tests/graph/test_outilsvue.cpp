// The mouse tools every graph view shares: the zone band and the zoom on
// it, the pan by steps, the axis-end drags, the new line or text drawn with
// the mouse, the eraser, the crosshair and the pointer keys.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "editing/moteur.h"
#include "graph/aide_graphe.h"
#include "graph/annotations.h"
#include "graph/outilsvue.h"
#include "numeric/hooks.h"

namespace {

std::array<int, 4> coins(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

class OutilsVueTest : public ::testing::Test {
protected:
  TgrapheKor g;
  ToutilsVue o;
  void SetUp() override {
    DemarreCoeur();
    // x = (pixel - 100) / 2 over 0..100, y = (300 - pixel) / 2 over 0..100.
    aide_graphe::MondeLineaire(g, 0, 2, 100, 0, 100);
    aide_graphe::MondeLineaire(g, 1, -2, 300, 0, 100);
    g.LimiteFenetre = TRect{0, 0, 400, 400};
    g.LimiteCourbe = TRect{100, 100, 300, 300};
    g.LargCarac = 7;
    g.HautCarac = 14;
    g.grapheOK = true;
    journalHooks().entrees.clear();
  }
  void TearDown() override {
    dialogueTexte = nullptr;
    RazCoeur();
  }
};

// The band follows the mouse in either direction; its release gives the
// rectangle with ordered corners, and the zoom puts the worlds on it.
TEST_F(OutilsVueTest, BandeEtZoom) {
  o.DebutZone(150, 120);
  EXPECT_EQ(o.geste, gvZone);
  o.SuitZone(g, 250, 80);
  EXPECT_TRUE(g.marques.rectangle);
  EXPECT_EQ(coins(g.marques.rect), (std::array<int, 4>{150, 80, 250, 120}));
  TRect r;
  ASSERT_TRUE(o.FinZone(g, 120, 200, r));
  EXPECT_FALSE(g.marques.rectangle);
  EXPECT_EQ(o.geste, gvAucun);
  EXPECT_EQ(coins(r), (std::array<int, 4>{120, 120, 150, 200}));
  ToutilsVue::Zoom(g, r, true);
  // Pixels 120 and 150 are x = 10 and 25; rows 200 and 120 are y = 50 and 90.
  EXPECT_DOUBLE_EQ(g.monde[0].mini, 10);
  EXPECT_DOUBLE_EQ(g.monde[0].maxi, 25);
  EXPECT_DOUBLE_EQ(g.monde[1].mini, 50);
  EXPECT_DOUBLE_EQ(g.monde[1].maxi, 90);
}

// A band without width or height zooms on nothing; the abscissa-only zoom
// leaves the ordinates.
TEST_F(OutilsVueTest, BandePlateEtZoomEnAbscisse) {
  TRect r;
  for (const std::array<int, 2> fin : {std::array<int, 2>{150, 200}, std::array<int, 2>{180, 120}}) {
    o.DebutZone(150, 120);
    EXPECT_FALSE(o.FinZone(g, fin[0], fin[1], r));
  }
  o.DebutZone(140, 120);
  ASSERT_TRUE(o.FinZone(g, 180, 200, r));
  ToutilsVue::Zoom(g, r, false);
  EXPECT_DOUBLE_EQ(g.monde[0].mini, 20);
  EXPECT_DOUBLE_EQ(g.monde[0].maxi, 40);
  EXPECT_DOUBLE_EQ(g.monde[1].mini, 0);
  EXPECT_DOUBLE_EQ(g.monde[1].maxi, 100);
}

// The pan moves by steps of at least 9 pixels (|dx| + |dy|); the step's
// origin follows the mouse only when the graph moved.
TEST_F(OutilsVueTest, DeplacementParPas) {
  std::vector<std::array<int, 2>> pas;
  bool accepte = true;
  const auto deplace = [&](int dx, int dy) {
    pas.push_back({dx, dy});
    return accepte;
  };
  o.DebutDeplace(200, 200);
  EXPECT_FALSE(o.SuitDeplace(205, 203, deplace));
  EXPECT_TRUE(pas.empty());
  EXPECT_TRUE(o.SuitDeplace(205, 204, deplace));
  ASSERT_EQ(pas.size(), 1u);
  EXPECT_EQ(pas[0], (std::array<int, 2>{5, 4}));
  accepte = false;
  EXPECT_FALSE(o.SuitDeplace(225, 204, deplace));
  accepte = true;
  EXPECT_TRUE(o.SuitDeplace(226, 204, deplace));
  EXPECT_EQ(pas.back(), (std::array<int, 2>{21, 0}));
  EXPECT_EQ(o.x0, 226);
}

// A press on the graduations grabs the nearer end of that axis; the end
// follows the mouse by steps of 9 pixels and is put at the mouse on release.
// Dragging x's maximum tick (x = 80, pixel 260) to pixel 240 makes the scale
// 2 × 140/160 = 1.75 px per unit and the maximum 200/1.75 = 114.2857.
TEST_F(OutilsVueTest, GlisseDUnBoutDAxe) {
  struct Cas {
    int x, y;
    bool saisi;
    TgesteVue geste;
  };
  for (const Cas c : {Cas{260, 320, true, gvAxeXMaxi}, Cas{140, 320, true, gvAxeXMini},
                      Cas{50, 150, true, gvAxeYMaxi}, Cas{50, 250, true, gvAxeYMini}, Cas{200, 200, false, gvAucun},
                      Cas{380, 320, false, gvAucun}}) {
    ToutilsVue v;
    EXPECT_EQ(v.SaisitAxe(g, c.x, c.y), c.saisi) << c.x << "," << c.y;
    EXPECT_EQ(v.geste, c.geste) << c.x << "," << c.y;
  }
  ASSERT_TRUE(o.SaisitAxe(g, 260, 320));
  EXPECT_FALSE(o.SuitAxe(g, 252, 330));
  EXPECT_DOUBLE_EQ(g.monde[0].a, 2);
  EXPECT_TRUE(o.SuitAxe(g, 240, 330));
  EXPECT_DOUBLE_EQ(g.monde[0].a, 1.75);
  EXPECT_NEAR(g.monde[0].maxi, 200 / 1.75, 1e-9);
  EXPECT_DOUBLE_EQ(g.monde[0].mini, 0);
  o.FinAxe(g, 240, 330);
  EXPECT_EQ(o.geste, gvAucun);
  EXPECT_DOUBLE_EQ(g.monde[0].a, 1.75);
  // The y minimum (y = 25 at row 250) dragged down to row 270: 2 × 170/150.
  ASSERT_TRUE(o.SaisitAxe(g, 50, 250));
  o.FinAxe(g, 50, 270);
  EXPECT_NEAR(g.monde[1].a, -2.0 * 170 / 150, 1e-12);
  EXPECT_NEAR(g.monde[1].maxi, 100, 1e-9);
}

// A line shorter than 3 pixels (|dx| + |dy|) is refused with the message;
// longer ones are added with their two points where the mouse was.
TEST_F(OutilsVueTest, LigneTraceeOuRefusee) {
  struct Cas {
    int dx, dy;
    bool gardee;
  };
  for (const Cas c : {Cas{1, 1, false}, Cas{0, 2, false}, Cas{2, 1, true}, Cas{40, -20, true}}) {
    g.Dessins.clear();
    journalHooks().entrees.clear();
    Tdessin* d = o.Prepare(g, false, clRed);
    EXPECT_EQ(g.DessinCourant, d);
    o.DebutTrace(g, 150, 150, false);
    EXPECT_TRUE(g.marques.ligne);
    o.SuitTrace(g, 150 + c.dx, 150 + c.dy, false);
    EXPECT_EQ(coins(g.marques.ligneRect), (std::array<int, 4>{150, 150, 150 + c.dx, 150 + c.dy}));
    EXPECT_EQ(o.FinTrace(g, 150 + c.dx, 150 + c.dy, false), c.gardee);
    EXPECT_FALSE(g.marques.ligne);
    EXPECT_EQ(g.DessinCourant, nullptr);
    EXPECT_EQ(o.nouveau(), nullptr);
    ASSERT_EQ(g.Dessins.size(), c.gardee ? 1u : 0u);
    EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), c.gardee ? "" : messageLigneParGlisser);
    if (c.gardee) {
      EXPECT_DOUBLE_EQ(g.Dessins[0]->x1, 25);
      EXPECT_DOUBLE_EQ(g.Dessins[0]->y1, 75);
      EXPECT_DOUBLE_EQ(g.Dessins[0]->x2, 25 + c.dx / 2.0);
      EXPECT_DOUBLE_EQ(g.Dessins[0]->y2, 75 - c.dy / 2.0);
      EXPECT_EQ(g.Dessins[0]->pen.couleur, clRed);
    }
  }
}

// A text goes through its dialog: cancel drops it, OK adds it. A release
// with no press before it adds nothing; Escape frees the waiting one.
TEST_F(OutilsVueTest, TexteParSonDialogue) {
  for (const bool ok : {false, true}) {
    dialogueTexte = [ok](Tdessin& d, TgrapheKor&) {
      d.Texte = {"pic"};
      return ok;
    };
    o.Prepare(g, true, clBlue);
    o.DebutTrace(g, 200, 200, false);
    EXPECT_EQ(o.FinTrace(g, 200, 200, false), ok);
  }
  ASSERT_EQ(g.Dessins.size(), 1u);
  EXPECT_EQ(g.Dessins[0]->Texte, std::vector<std::string>{"pic"});
  o.Prepare(g, false, clRed);
  EXPECT_FALSE(o.FinTrace(g, 260, 260, false));
  o.Prepare(g, false, clRed);
  o.Libere(g);
  EXPECT_EQ(o.nouveau(), nullptr);
  EXPECT_EQ(g.DessinCourant, nullptr);
  EXPECT_EQ(g.Dessins.size(), 1u);
}

// The eraser removes the annotation under the mouse, never one the user
// cannot move.
TEST_F(OutilsVueTest, GommeSurLesAnnotations) {
  auto texte = [this](bool deplacable) {
    Tdessin* d = AjouteDessin(g);
    d->cadre = TRect{10, 10, 60, 30};
    d->Deplacable = deplacable;
    d->x1i = d->y1i = 300;
    d->x2 = d->y2 = 1;
    return d;
  };
  texte(false);
  EXPECT_EQ(ToutilsVue::DessinSous(g, 20, 15), nullptr);
  EXPECT_FALSE(ToutilsVue::Gomme(g, 20, 15));
  Tdessin* mobile = texte(true);
  EXPECT_EQ(ToutilsVue::DessinSous(g, 20, 15), mobile);
  EXPECT_EQ(g.DessinCourant, nullptr);
  EXPECT_FALSE(ToutilsVue::Gomme(g, 200, 200));
  EXPECT_TRUE(ToutilsVue::Gomme(g, 20, 15));
  ASSERT_EQ(g.Dessins.size(), 1u);
  EXPECT_FALSE(g.Dessins[0]->Deplacable);
}

// The crosshair is cursor 1 of the graph, at the mouse, read in its world.
TEST_F(OutilsVueTest, ReticuleSuitLaSouris) {
  ToutilsVue::Reticule(g, 150, 250);
  EXPECT_TRUE(g.marques.curseur[1]);
  ToutilsVue::Reticule(g, 200, 120);
  EXPECT_TRUE(g.marques.curseur[1]);
  EXPECT_EQ(g.CurseurOsc[1].xi, 200);
  EXPECT_DOUBLE_EQ(g.CurseurOsc[1].xr, 50);
  EXPECT_DOUBLE_EQ(g.CurseurOsc[1].yr, 90);
  ToutilsVue::MasqueReticule(g);
  EXPECT_FALSE(g.marques.curseur[1]);
}

// One table of pointer steps for every graph window.
TEST(PasToucheTest, Table) {
  struct Cas {
    TtoucheVue t;
    bool shift;
    int dx, dy;
  };
  for (const Cas c : {Cas{TtoucheVue::gauche, false, -1, 0}, Cas{TtoucheVue::gauche, true, -4, 0},
                      Cas{TtoucheVue::droite, false, 1, 0}, Cas{TtoucheVue::droite, true, 4, 0},
                      Cas{TtoucheVue::haut, false, 0, -1}, Cas{TtoucheVue::bas, true, 0, 4},
                      Cas{TtoucheVue::pageHaut, false, -16, 0}, Cas{TtoucheVue::pageBas, true, 16, 0}}) {
    const TPoint p = PasTouche(c.t, c.shift);
    EXPECT_EQ(p.x, c.dx);
    EXPECT_EQ(p.y, c.dy);
  }
}

}  // namespace
