// The sound window's light plot: its scales, the line through every sample
// up to five samples a pixel column, the min-max strokes above.
#include <gtest/gtest.h>

#include <cmath>

#include "numeric/grapheson.h"
#include "numeric/son.h"

TEST(GrapheSon, MondeAllerRetourEtDebordement) {
  Grapheu::Tmonde m;
  EXPECT_EQ(m.mini, 0);
  EXPECT_EQ(m.maxi, 1);
  m.a = 2;
  m.b = 10;
  int xi = 0;
  m.ToScreen(3.25f, xi);  // 16.5: halves go to the even neighbour
  EXPECT_EQ(xi, 16);
  m.ToScreen(3.75f, xi);  // 17.5
  EXPECT_EQ(xi, 18);
  float xr = 0;
  m.ToReal(16, xr);
  EXPECT_FLOAT_EQ(xr, 3.0f);
  m.ToScreen(1e30f, xi);
  EXPECT_EQ(xi, -1);
  m.ToScreen(NAN, xi);
  EXPECT_EQ(xi, -1);
}

struct CasSon {
  int n;              // samples
  bool enveloppe;
  std::size_t sommets;  // vertices (polyline) or columns (envelope)
};

class GrapheSonCas : public ::testing::TestWithParam<CasSon> {};

TEST_P(GrapheSonCas, PolyligneOuEnveloppe) {
  const CasSon cas = GetParam();
  TvecteurSon son;
  son.setNbrePoints(cas.n + 1);
  for (int i = 0; i <= cas.n; ++i) son.valeur[static_cast<std::size_t>(i)] = std::sin(i * 0.01f);
  TgrapheSon g;
  g.vecteurSon = &son;
  g.LimiteCourbe = {0, 0, 500, 200};
  g.debutS = 0;
  g.finS = cas.n;
  g.DrawG();
  EXPECT_EQ(g.Enveloppe, cas.enveloppe);
  ASSERT_EQ(g.trace.size(), 2u);
  EXPECT_EQ(g.trace[0].couleur, TcouleurTrace::blanc);
  const TtraceSimple& t = g.trace[1];
  EXPECT_EQ(t.couleur, TcouleurTrace::bleu);
  if (cas.enveloppe) {
    EXPECT_EQ(t.genre, TtraceSimple::Genre::segments);
    EXPECT_EQ(t.points.size() / 2, cas.sommets);
    for (std::size_t i = 0; i < t.points.size(); i += 2) EXPECT_EQ(t.points[i].x, t.points[i + 1].x);
  } else {
    EXPECT_EQ(t.genre, TtraceSimple::Genre::polyligne);
    EXPECT_EQ(t.points.size(), cas.sommets);
  }
}

INSTANTIATE_TEST_SUITE_P(Cas, GrapheSonCas,
                         ::testing::Values(CasSon{100, false, 101},     // every sample a vertex
                                           CasSon{2500, false, 2501},   // exactly 5 a column
                                           CasSon{2501, true, 499},     // one more: envelope
                                           CasSon{1000000, true, 499}));  // c = 2000, last column blank

TEST(GrapheSon, EnveloppeMiniMaxiParColonne) {
  TvecteurSon son;
  son.setNbrePoints(1000001);
  // Column x holds samples 2000x .. 2000x + 1999: a spike of +1 and -1 in column 3.
  son.valeur[6000] = 1.0f;
  son.valeur[7999] = -1.0f;
  TgrapheSon g;
  g.vecteurSon = &son;
  g.LimiteCourbe = {0, 0, 500, 200};
  g.finS = 1000000;
  g.DrawG();
  const auto& p = g.trace[1].points;
  ASSERT_GE(p.size(), 8u);
  EXPECT_EQ(p[6].x, 3);
  EXPECT_EQ(p[6].y, 200);  // -1 on the bottom
  EXPECT_EQ(p[7].y, 0);    // +1 on the top
  EXPECT_EQ(p[0].y, 100);  // silence in the middle
  EXPECT_EQ(p[1].y, 100);
  EXPECT_EQ(p.back().x, 498);
}

TEST(GrapheSon, SonVideEtStereo) {
  TvecteurSon son;
  son.stereo = true;
  son.setNbrePoints(10);
  TgrapheSon g;
  g.vecteurSon = &son;
  g.LimiteCourbe = {0, 0, 100, 50};
  g.debutS = g.finS = 4;
  g.DrawG();
  EXPECT_EQ(g.trace.size(), 1u);  // white only
  g.debutS = 0;
  g.finS = 9;
  g.DrawG();
  ASSERT_EQ(g.trace.size(), 3u);
  EXPECT_EQ(g.trace[1].couleur, TcouleurTrace::bleu);
  EXPECT_EQ(g.trace[2].couleur, TcouleurTrace::rouge);
  EXPECT_EQ(g.Xecran(9), 100);
  float xr = 0, yr = 0;
  g.MondeXY(50, 25, xr, yr);
  EXPECT_NEAR(xr, 4.5, 1e-5);
  EXPECT_NEAR(yr, 0, 1e-6);
  g.finS = 50;  // beyond the vector: nothing read outside it
  g.DrawG();
  EXPECT_EQ(g.trace[1].points.size(), 10u);
}
