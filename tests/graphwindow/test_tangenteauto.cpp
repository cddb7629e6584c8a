// The tangent tool after its dialog: the jumps of the derivative found in
// a table of cases, and on a titration of two jumps the hand-placed kind
// gets one construction per jump; without a derivative the standard tool
// comes back.
#include <cmath>
#include <limits>

#include "graph/equivalences.h"
#include "graphwindow/aide_graphevariab.h"
#include "graphwindow/tangenteauto.h"
#include "numeric/dossiers.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

class TangenteAutoTest : public GrapheVariabTest {
protected:
  TVecteur v_, ph_;
  void TearDown() override {
    LigneRappelCourante = lrEquivalence;
    GrapheVariabTest::TearDown();
  }
  // pH of a titration with jumps at 6 and 14 mL, 101 points, drawn on
  // graph 1.
  void titrage() {
    for (int k = 0; k <= 100; ++k) {
      const double v = 0.2 * k;
      v_.push_back(v);
      ph_.push_back(7 + 2.5 * std::tanh(3 * (v - 6)) + 2 * std::tanh(3 * (v - 14)));
    }
    pageDe({"V", "pH"}, {"mL", ""}, {v_, ph_});
    TgrapheKor& g = f->G(1);
    mondeLineaire(g, 0, 10, 100);
    mondeLineaire(g, 1, -20, 400);
    g.monde[0].mini = 0;
    g.monde[0].maxi = 20;
    g.monde[1].mini = 0;
    g.monde[1].maxi = 14;
    g.monde[0].Axe = grandeurs[0];
    g.monde[1].Axe = grandeurs[1];
    g.LimiteCourbe = TRect{100, 100, 300, 400};
    g.LimiteFenetre = TRect{0, 0, 400, 500};
    g.coordonnee[1].codeX = 0;
    g.coordonnee[1].codeY = 1;
    g.NbreOrdonnee = 1;
    TCourbe* c = g.AjouteCourbe(v_, ph_, 1, static_cast<int>(v_.size()), grandeurs[0], grandeurs[1], 1);
    c->CourbeExp = true;
    c->Page = pageCourante;
    g.grapheOK = true;
  }
};

}  // namespace

TEST(SautsDerivee, Cas) {
  const struct {
    TVecteur s;
    int principal, gauche, droite;
  } cas[] = {
      {{}, -1, -1, -1},
      {{0, 0, 0}, -1, -1, -1},
      {{0, 1, 5, 1, 0}, 2, -1, -1},
      // A second jump right of the first, above a third of it.
      {{0, 1, 10, 1, 0, 0, 1, 2, 6, 1}, 2, -1, 8},
      // Below a third: none.
      {{0, 1, 10, 1, 0, 0, 1, 2, 3, 1}, 2, -1, -1},
      // Left of it, above half.
      {{0, 1, 6, 1, 0, 0, 1, 2, -10, 1}, 8, 2, -1},
      // A left jump on the first point is not taken.
      {{6, 1, 0, 1, 0, 0, 1, 2, -10, 1}, 8, -1, -1},
      // Ties keep the first; missing values are passed over.
      {{NaN, 4, NaN, 4, 0}, 1, -1, 3},
  };
  for (const auto& c : cas) {
    const TsautsDerivee r = ChercheSautsDerivee(c.s, static_cast<int>(c.s.size()));
    EXPECT_EQ(r.principal, c.principal) << c.s.size();
    EXPECT_EQ(r.gauche, c.gauche) << c.s.size();
    EXPECT_EQ(r.droite, c.droite) << c.s.size();
  }
}

// The hand-placed kind: the page's constructions replaced by one per jump.
TEST_F(TangenteAutoTest, PointsPlacesAuxDeuxSauts) {
  titrage();
  TgrapheKor& g = f->G(1);
  g.Equivalences[static_cast<std::size_t>(pageCourante)].push_back(Tequivalence{});
  LigneRappelCourante = lrEquivalenceManuelle;
  EXPECT_EQ(ApresDialogueTangente(g, false), TsuiteTangente::placees);
  const auto& liste = g.Equivalences[static_cast<std::size_t>(pageCourante)];
  ASSERT_EQ(liste.size(), 2u);
  std::vector<double> ve;
  for (const Tequivalence& e : liste) {
    EXPECT_EQ(e.ligneRappel, lrEquivalenceManuelle);
    ve.push_back(e.ve);
  }
  std::sort(ve.begin(), ve.end());
  EXPECT_NEAR(ve[0], 6, 0.3);
  EXPECT_NEAR(ve[1], 14, 0.3);
}

// The automatic kind starts the tool; "Suppression des tangentes
// existantes" empties the page first.
TEST_F(TangenteAutoTest, OutilEtSuppression) {
  titrage();
  TgrapheKor& g = f->G(1);
  const auto p = static_cast<std::size_t>(pageCourante);
  g.Equivalences[p].push_back(Tequivalence{});
  LigneRappelCourante = lrEquivalence;
  EXPECT_EQ(ApresDialogueTangente(g, false), TsuiteTangente::outil);
  EXPECT_EQ(g.Equivalences[p].size(), 1u);
  EXPECT_EQ(ApresDialogueTangente(g, true), TsuiteTangente::outil);
  EXPECT_TRUE(g.Equivalences[p].empty());
  // A scale that is not linear, or no ordinate on the left axis: said,
  // nothing placed or removed, the standard tool.
  g.Equivalences[p].push_back(Tequivalence{});
  for (int m : {0, 1}) {
    journalHooks().entrees.clear();
    g.monde[static_cast<std::size_t>(m)].Graduation = gLog;
    EXPECT_EQ(ApresDialogueTangente(g, true), TsuiteTangente::standard);
    EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), "Impossible : graduations non linéaires");
    EXPECT_EQ(g.Equivalences[p].size(), 1u);
    g.monde[static_cast<std::size_t>(m)].Graduation = gLin;
  }
  journalHooks().entrees.clear();
  g.monde[1].Axe = nullptr;
  EXPECT_EQ(ApresDialogueTangente(g, true), TsuiteTangente::standard);
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), "L'axe doit être à gauche");
  EXPECT_EQ(g.Equivalences[p].size(), 1u);
}
