// Painting of a graph on a recording surface: the per-column reduction of a
// long line, line breaks at missing values, the tick loop at the values'
// resolution, labels with the decimal separator, and the minimum width.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "graph/axesgraphe.h"
#include "graph/tracegraphe.h"
#include "graph/aide_graphe.h"
#include "graph/aide_peinture.h"
#include "numeric/options.h"

using namespace aide_graphe;

namespace {

// Aborts the test program when the scope is not left within the delay: a
// loop that never ends fails at once instead of waiting for the runner.
class TchienDeGarde {
public:
  TchienDeGarde(std::chrono::seconds delai, const char* message)
      : fil_([this, delai, message] {
          std::unique_lock<std::mutex> verrou(m_);
          if (!cv_.wait_for(verrou, delai, [this] { return fini_; })) {
            std::fprintf(stderr, "%s\n", message);
            std::abort();
          }
        }) {}
  ~TchienDeGarde() {
    {
      const std::lock_guard<std::mutex> verrou(m_);
      fini_ = true;
    }
    cv_.notify_one();
    fil_.join();
  }

private:
  std::mutex m_;
  std::condition_variable cv_;
  bool fini_ = false;
  std::thread fil_;
};

class TraceTest : public GrapheTest {
protected:
  TgrapheKor g;
  Tenregistreur s;
  TVecteur x, y;
  void SetUp() override {
    GrapheTest::SetUp();
    g.canvas = &s;
    g.LimiteFenetre = TRect{0, 0, 400, 300};
  }
  TCourbe* courbe() {
    TCourbe* c = g.AjouteCourbe(x, y, 1, static_cast<int>(x.size()), nullptr, nullptr, 1);
    c->setStyle(clRed, psSolid, mCroix);
    c->trace.reset();
    c->trace.set(trLigne);
    return c;
  }
};

TEST_F(TraceTest, LigneReduiteParColonne) {
  const int n = 200000;
  x.resize(n);
  y.resize(n);
  for (int i = 0; i < n; ++i) {
    x[static_cast<std::size_t>(i)] = i;
    y[static_cast<std::size_t>(i)] = std::sin(i * 0.01);
  }
  courbe();
  DessineGraphe(g);
  ASSERT_TRUE(g.grapheOK);
  // At most two lines per column of the plot.
  const auto rouges = s.lignesDe(clRed);
  EXPECT_LE(static_cast<int>(rouges.size()), 2 * (g.LimiteCourbe.Width() + 2));
  EXPECT_GT(static_cast<int>(rouges.size()), g.LimiteCourbe.Width() / 2);
  // The extremes of the sine are reached: rows of +1 and -1.
  int haut, bas, xi;
  g.WindowRT(0, 1, 1, xi, haut);
  g.WindowRT(0, -1, 1, xi, bas);
  int yMin = 1 << 30, yMax = -(1 << 30);
  for (const auto& l : rouges) {
    yMin = std::min({yMin, l.y1, l.y2});
    yMax = std::max({yMax, l.y1, l.y2});
  }
  EXPECT_NEAR(yMin, haut, 1);
  EXPECT_NEAR(yMax, bas, 1);
}

TEST_F(TraceTest, ValeurManquanteCoupeLaLigne) {
  x = {0, 1, 2, 3, 4};
  y = {0, 1, NaN, 3, 4};
  courbe();
  DessineGraphe(g);
  int x1, y1, x3, y3;
  g.WindowRT(1, 1, 1, x1, y1);
  g.WindowRT(3, 3, 1, x3, y3);
  const auto rouges = s.lignesDe(clRed);
  for (const auto& l : rouges) EXPECT_FALSE(l.x1 == x1 && l.x2 == x3) << "ligne à travers le trou";
  // 0-1 and 3-4 (besides the one-pixel dots that start each piece).
  const auto longues = std::count_if(rouges.begin(), rouges.end(), [](const auto& l) {
    return std::abs(l.x2 - l.x1) + std::abs(l.y2 - l.y1) > 1;
  });
  EXPECT_EQ(longues, 2);
}

TEST_F(TraceTest, LibellesAvecLeSeparateur) {
  x = {0, 1, 2};
  y = {0, 0.5, 1.5};
  courbe();
  for (const char sep : {',', '.'}) {
    separateurDecimal = sep;
    s.textes.clear();
    DessineGraphe(g);
    const std::string attendu = std::string("0") + sep + "5";
    EXPECT_TRUE(std::any_of(s.textes.begin(), s.textes.end(),
                            [&](const auto& t) { return t.s == attendu; }))
        << sep;
  }
  separateurDecimal = ',';
}

TEST_F(TraceTest, GraduationAuDelaDeLaResolution) {
  // An ordinate scale fixed near 1e17 over 16: the tick step is below the
  // spacing of doubles there. The tick loop must end (a stuck loop aborts
  // the test instead of hanging it) and the ordinate keep a few ticks, in
  // order, on the plot.
  x = {0, 1};
  y = {1e17, 1e17 + 16};
  courbe();
  g.useDefaut = true;
  for (const int m : {0, 1}) {
    Tmonde& w = g.monde[static_cast<std::size_t>(m)];
    w.mini = m == 0 ? 0 : 1e17;
    w.maxi = m == 0 ? 1 : 1e17 + 16;
    w.defini = true;
  }
  {
    const TchienDeGarde garde(std::chrono::seconds(60), "DessineGraphe ne se termine pas");
    DessineGraphe(g);
  }
  ASSERT_TRUE(g.grapheOK);
  const Tmonde& w = g.monde[1];
  ASSERT_GT(w.mini, 1e16);
  ASSERT_EQ(w.pointDebut + w.deltaAxe, w.pointDebut) << w.deltaAxe;  // the case this test is about
  const auto t = TicksMonde(g, 1, ColonneAxe(g, 1), LigneAxeAbscisse(g));
  ASSERT_FALSE(t.empty());
  EXPECT_LE(t.size(), 8u);
  for (std::size_t k = 0; k < t.size(); ++k) {
    EXPECT_TRUE(std::isfinite(t[k].valeur)) << k;
    EXPECT_GE(t[k].pixel, w.courbeTop) << k;
    EXPECT_LE(t[k].pixel, w.courbeBottom) << k;
    if (k > 0) {
      EXPECT_GT(t[k].valeur, t[k - 1].valeur) << k;
    }
  }
}

TEST_F(TraceTest, LargeurMinimale) {
  x = {0, 1};
  y = {0, 1};
  courbe();
  g.LimiteFenetre = TRect{0, 0, 49, 300};
  DessineGraphe(g);
  EXPECT_EQ(s.lignes, 0);
  g.LimiteFenetre = TRect{0, 0, 50, 300};
  DessineGraphe(g);
  EXPECT_GT(s.lignes, 0);
}

}  // namespace
