// What is drawn over a frame: arrows stopping at the border, their heads,
// the scale label's angle, crosses, moving-origin marks and point labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

#include "editing/moteur.h"
#include "numeric/modules.h"
#include "video/pointage.h"
#include "video/reperesvideo.h"

namespace {

constexpr double pi = std::numbers::pi;

class Reperes : public ::testing::Test {
protected:
  void SetUp() override { DemarreCoeur(); }
  void TearDown() override { RazCoeur(); }
};

TEST_F(Reperes, LongueurJusquAuBord) {
  struct Cas {
    TpointImage o;
    double a;
    int attendu;
  };
  const Cas cas[] = {{{100, 50}, 0, 100},       {{100, 50}, pi / 2, 50},   {{100, 50}, -pi / 4, 71},
                     {{100, 50}, pi, 100},      {{150, 50}, 0, 50},        {{100, 20}, -pi / 2, 20},
                     {{190, 90}, pi / 4, 14}};
  for (const Cas& c : cas)
    EXPECT_EQ(LongueurFleche(c.o, c.a, 200, 100), c.attendu) << c.o.x << "," << c.o.y << " " << c.a;
}

TEST_F(Reperes, FlecheEtSaTete) {
  TdessinVideo d;
  Fleche({100, 50}, 0, 200, 100, 7, d);
  ASSERT_EQ(d.traits.size(), 1u);
  EXPECT_EQ(d.traits[0].a, (TpointEntier{100, 50}));
  EXPECT_EQ(d.traits[0].b, (TpointEntier{195, 50}));
  ASSERT_EQ(d.triangles.size(), 1u);
  const auto& t = d.triangles[0].p;
  EXPECT_EQ(t[0], (TpointEntier{195, 50}));
  EXPECT_EQ(t[1], (TpointEntier{189, 52}));
  EXPECT_EQ(t[2], (TpointEntier{189, 48}));
  EXPECT_EQ(d.triangles[0].couleur, 7u);
}

TEST_F(Reperes, AngleDeLEtiquetteDeLEchelle) {
  struct Cas {
    TpointImage s1, s2;
    int angle;
  };
  const Cas cas[] = {{{100, 200}, {200, 100}, 45},   // lower left to upper right
                     {{200, 100}, {100, 100}, 0},    // right to left: upright
                     {{100, 100}, {200, 100}, 0},
                     {{100, 100}, {200, 200}, -45},
                     {{0, 100}, {0, 0}, -90},
                     {{0, 0}, {0, 100}, 90}};
  for (const Cas& c : cas) EXPECT_EQ(AngleEtiquetteEchelle(c.s1, c.s2), c.angle);
}

TEST_F(Reperes, CroixEtMarquesDUneVideoDe1280) {
  TsessionPointage s;
  s.ouvre(1280, 720, 20, 0.04);
  ASSERT_EQ(s.tailleRepere, 12);
  TdessinVideo d;
  Croix({100, 100}, s.tailleRepere, 0, d);
  EXPECT_EQ(d.traits[0].b.x - d.traits[0].a.x + 1, 24);
  MarqueOrigine({300, 300}, s.tailleRepere, -1, 0, d);
  EXPECT_EQ(d.traits[2].b.x - d.traits[2].a.x, 96);
  // The vertical arrow of the mark points up with the "trigo" sense.
  EXPECT_EQ(d.traits[6].a, (TpointEntier{300, 252}));
}

TEST_F(Reperes, EtiquettesDesPoints) {
  TsessionPointage s;
  s.ouvre(400, 300, 20, 0.04);
  s.NbreSEChange(2);
  s.MesureBtnClick(true);
  for (int k = 0; k < 7; ++k) {  // three frames, then point 1 of the fourth
    s.PointRepere[bsMesure] = {50.0 + 10 * k, 60.0 + k};
    s.AjoutePoint();
  }
  const TdessinVideo d = TraceReperes(s, {});
  std::vector<std::string> etiquettes;
  for (const auto& t : d.textes)
    if (t.taille == 8) etiquettes.push_back(t.texte);
  EXPECT_EQ(etiquettes, (std::vector<std::string>{"1-1", "1-2", "1-3", "2-1", "2-2", "2-3", "1-4"}));
  // Point 2 of frame 3 (the sixth click) is labelled 2 pixels below right.
  const auto it = std::find_if(d.textes.begin(), d.textes.end(), [](const auto& t) { return t.texte == "2-3"; });
  EXPECT_EQ(it->p, (TpointEntier{102, 67}));
  // Axes (two arrows, X and Y letters), the scale and its label.
  EXPECT_EQ(d.triangles.size(), 2u);
  EXPECT_TRUE(std::any_of(d.textes.begin(), d.textes.end(), [](const auto& t) { return t.texte == "1 m"; }));
  TchoixReperes sansRien;
  sansRien.traceEchelle = sansRien.tracePoints = false;
  EXPECT_TRUE(TraceReperes(s, sansRien).traits.empty());
}

}  // namespace
