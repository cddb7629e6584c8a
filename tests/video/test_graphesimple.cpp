/*
 * Fills the public fields of an optical profile graph, calls DrawG, then reads back the scale and
 * the traces. The core is started before each test and reset after it. A second test pins the drag
 * styles' numbering, since they index an array of points.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "editing/moteur.h"
#include "numeric/modules.h"
#include "video/graphesimple.h"
#include "video/reperes.h"

class GraphesSimples : public ::testing::Test {
 protected:
  void SetUp() override { DemarreCoeur(); }
  void TearDown() override { RazCoeur(); }
};

TEST_F(GraphesSimples, OptiqueEchellesEtMarges) {
  TgrapheOptique g;
  g.LimiteCourbe = {0, 0, 400, 300};
  g.nbreG = 9000;
  g.wR = g.wG = g.wB = false;
  for (int i = 0; i <= 8192; ++i) g.Intensite[static_cast<std::size_t>(i)] = 0.02f + 0.98f * (i % 2);
  g.DrawG();
  EXPECT_EQ(g.nbreG, 8192);
  EXPECT_FLOAT_EQ(g.mondeY.mini, 0.0f);
  // The peak 1.0 plus 5 % of the 0.98 spread gives 1.049.
  EXPECT_NEAR(g.mondeY.maxi, 1.049, 1e-6);
  ASSERT_EQ(g.trace.size(), 2u);
  EXPECT_EQ(g.trace[1].couleur, TcouleurTrace::noir);
  // Pixel 200 of 400 is halfway, so index 8192 / 2 = 4096.
  EXPECT_EQ(g.getIndice(200), 4096);

  // Reference levels: the scale starts there and the level is drawn.
  g.nbreG = 10;
  g.wR = true;
  g.traceMini = true;
  g.miniI = 0.5f;
  g.DrawG();
  ASSERT_EQ(g.trace.size(), 5u);
  EXPECT_EQ(g.trace[2].epaisseur, 2);
  EXPECT_EQ(g.trace[4].couleur, TcouleurTrace::rouge);

  // A flat profile keeps a finite scale.
  TgrapheOptique plat;
  plat.LimiteCourbe = {0, 0, 100, 100};
  plat.nbreG = 5;
  plat.DrawG();
  EXPECT_TRUE(std::isfinite(plat.mondeY.a));
  plat.TraceEcart(10, 10);
  plat.TraceEcart(10, 30);
  plat.TraceReticule(7);
  ASSERT_GE(plat.trace.size(), 2u);
  // The reticle is traced last, so the gap's line is the one before it.
  EXPECT_EQ(plat.trace[plat.trace.size() - 2].epaisseur, 3);
  EXPECT_EQ(plat.trace.back().points[1], (TpointEntier{7, 100}));
}

TEST_F(GraphesSimples, StylesDrag) {
  EXPECT_EQ(nombreStylesDrag, 11);
  EXPECT_EQ(bsPlay, 10);
  TarrayPoint points{};
  points[bsOrigine] = {3, 4};
  EXPECT_EQ(points[2].x, 3);
}
