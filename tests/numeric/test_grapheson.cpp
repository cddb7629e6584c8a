// The sound window's light plot: its scales, the line through every sample
// up to five samples a pixel column, the min-max strokes above.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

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
                                           CasSon{2501, true, 501},     // one more: envelope, columns 0..500
                                           CasSon{1000000, true, 501}));  // 2000 a column, the last too

TEST(GrapheSon, EnveloppeMiniMaxiParColonne) {
  TvecteurSon son;
  son.setNbrePoints(1000001);
  // Column x holds the samples about 2000x - 1000 .. 2000x + 1000 (Xecran's
  // rounding): a spike of +1 and -1 in column 3.
  son.valeur[5500] = 1.0f;
  son.valeur[6500] = -1.0f;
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
  EXPECT_EQ(p.back().x, 500);
}

namespace {

// Rows of each column that the line through every sample covers: the
// lowest and highest sample on the column, and the last sample of the
// column before; worked out sample by sample.
std::vector<std::pair<int, int>> rangeesParColonne(const TgrapheSon& g, const std::vector<float>& v) {
  std::vector<std::pair<float, float>> etendue;
  std::vector<bool> vue;
  float avant = 0;
  int colonneAvant = -1;
  for (int i = g.debutS; i <= g.finS; ++i) {
    const int x = g.Xecran(static_cast<float>(i));
    if (x >= static_cast<int>(etendue.size())) {
      etendue.resize(static_cast<std::size_t>(x) + 1);
      vue.resize(static_cast<std::size_t>(x) + 1, false);
    }
    auto& e = etendue[static_cast<std::size_t>(x)];
    const float s = v[static_cast<std::size_t>(i)];
    if (!vue[static_cast<std::size_t>(x)]) {
      vue[static_cast<std::size_t>(x)] = true;
      e = {s, s};
      if (colonneAvant >= 0) e = {std::min(s, avant), std::max(s, avant)};
    }
    e = {std::min(e.first, s), std::max(e.second, s)};
    avant = s;
    colonneAvant = x;
  }
  std::vector<std::pair<int, int>> r;
  for (const auto& [bas, haut] : etendue) {
    int y1 = 0, y2 = 0;
    g.mondeY.ToScreen(bas, y1);
    g.mondeY.ToScreen(haut, y2);
    r.emplace_back(y1, y2);
  }
  return r;
}

}  // namespace

// Pure tones of several frequencies in windows of several widths, each
// column holding at least two periods: the envelope is flat, every column
// from the left edge to the right one drawn from -A to +A, and each stroke
// covers the rows the line through every sample covers, no other.
TEST(GrapheSon, EnveloppeDUnSonPurPlate) {
  const struct {
    double frequence;
    int largeur;
    double duree;
  } cas[] = {{440, 300, 2}, {440, 777, 4}, {1000, 1280, 4}, {3000, 1280, 1}, {50, 100, 10}, {441, 500, 3}};
  constexpr double fe = 44100, A = 0.8;
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.frequence) + " Hz, " + std::to_string(c.largeur) + " px");
    const int n = static_cast<int>(c.duree * fe);
    TvecteurSon son;
    son.setNbrePoints(n);
    for (int i = 0; i < n; ++i)
      son.valeur[static_cast<std::size_t>(i)] = static_cast<float>(A * std::sin(2 * M_PI * c.frequence * i / fe + 0.3));
    TgrapheSon g;
    g.vecteurSon = &son;
    g.LimiteCourbe = {0, 0, c.largeur, 200};
    g.debutS = 0;
    g.finS = n - 1;
    g.DrawG();
    ASSERT_TRUE(g.Enveloppe);
    const auto& p = g.trace[1].points;
    ASSERT_EQ(p.size(), 2 * (static_cast<std::size_t>(c.largeur) + 1));
    const auto attendu = rangeesParColonne(g, son.valeur);
    ASSERT_EQ(attendu.size(), static_cast<std::size_t>(c.largeur) + 1);
    int hautMin = 1000, hautMax = -1, basMin = 1000, basMax = -1;
    for (int x = 0; x <= c.largeur; ++x) {
      const TpointEntier a = p[2 * static_cast<std::size_t>(x)], b = p[2 * static_cast<std::size_t>(x) + 1];
      ASSERT_EQ(a.x, x);
      ASSERT_EQ(b.x, x);
      EXPECT_EQ(a.y, attendu[static_cast<std::size_t>(x)].first) << x;
      EXPECT_EQ(b.y, attendu[static_cast<std::size_t>(x)].second) << x;
      hautMin = std::min(hautMin, b.y), hautMax = std::max(hautMax, b.y);
      basMin = std::min(basMin, a.y), basMax = std::max(basMax, a.y);
    }
    // +A at row 20, -A at row 180: flat within a pixel.
    EXPECT_LE(hautMax - hautMin, 1);
    EXPECT_LE(basMax - basMin, 1);
    EXPECT_NEAR(hautMin, 20, 1);
    EXPECT_NEAR(basMax, 180, 1);
  }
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
