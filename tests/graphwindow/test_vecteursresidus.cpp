// The definition lines of the velocity and acceleration vectors, the menu's
// choice on a graph of x(t) and y(t), and the scale of the residual graph
// against hand computations.
#include <cmath>

#include "graphwindow/aide_graphevariab.h"
#include "graphwindow/residus.h"
#include "graphwindow/vecteurs.h"

namespace {

// One row holds the arguments of a LignesVecteurs call and the lines it must return. The whole
// vector is compared, so the number and order of the lines count as well as their text.
struct CasLignes {
  const char* x;
  const char* y;
  bool acceleration;
  const char* vxExiste;  // existing velocity of x ("" none)
  std::vector<std::string> attendu;
};

class LignesVecteursTest : public ::testing::TestWithParam<CasLignes> {};

TEST_P(LignesVecteursTest, Lignes) {
  const CasLignes& c = GetParam();
  const std::string vx = c.vxExiste;
  // Only the row's x can have an existing velocity: any other name, y included, gets the empty
  // string that means none.
  auto vitesse = [&](const std::string& n) { return n == c.x ? vx : std::string(); };
  // No acceleration exists in any row, so a row with acceleration set expects both the ax and ay
  // lines and their norm.
  auto acc = [](const std::string&) { return std::string(); };
  EXPECT_EQ(LignesVecteurs(c.x, c.y, "t", c.acceleration, vitesse, acc), c.attendu);
}

// The norm's name drops the coordinate letter and keeps what follows it: xA and yA give vxA and
// vyA, then vA. The accented rows check that a multi-byte suffix comes through whole.
INSTANTIATE_TEST_SUITE_P(
    Table, LignesVecteursTest,
    ::testing::Values(
        CasLignes{"x", "y", false, "", {"vx=Diff(x,t)", "vy=Diff(y,t)", "v=Sqrt(vx^2+vy^2)"}},
        CasLignes{"xA", "yA", false, "", {"vxA=Diff(xA,t)", "vyA=Diff(yA,t)", "vA=Sqrt(vxA^2+vyA^2)"}},
        // An apostrophe leaves the velocity's name; the derivative is of x' itself.
        CasLignes{"x'", "y'", false, "", {"vx=Diff(x',t)", "vy=Diff(y',t)", "v=Sqrt(vx^2+vy^2)"}},
        // An existing velocity: no line for it, no norm.
        CasLignes{"x", "y", false, "vitx", {"vy=Diff(y,t)"}},
        CasLignes{"x", "y", true, "",
                  {"vx=Diff(x,t)", "vy=Diff(y,t)", "v=Sqrt(vx^2+vy^2)", "ax=Diff(vx,t)", "ay=Diff(vy,t)",
                   "a=Sqrt(ax^2+ay^2)"}},
        CasLignes{"xé", "yé", true, "",
                  {"vxé=Diff(xé,t)", "vyé=Diff(yé,t)", "vé=Sqrt(vxé^2+vyé^2)", "axé=Diff(vxé,t)",
                   "ayé=Diff(vyé,t)", "aé=Sqrt(axé^2+ayé^2)"}}));

class VecteursGrapheTest : public GrapheVariabTest {};

TEST_F(VecteursGrapheTest, VitesseFaitLaTrajectoireEtEcritTroisLignes) {
  // The samples are x = t and y = t^2, one row of values per name.
  pageDe({"t", "x", "y"}, {"s", "m", "m"}, {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 4, 9}});
  TgrapheKor& g = f->G(1);
  slot(1, "t", "x");
  slot(2, "t", "y");
  g.NbreOrdonnee = 2;
  const auto lignes = ChoixVecteurs(g, vecVitesse);
  EXPECT_EQ(lignes, (std::vector<std::string>{"vx=Diff(x,t)", "vy=Diff(y,t)", "v=Sqrt(vx^2+vy^2)"}));
  // The two curves x(t) and y(t) become the single curve y(x): slot 1 takes x as abscissa and y as
  // ordinate, and slot 2 is emptied.
  EXPECT_EQ(g.NbreOrdonnee, 1);
  EXPECT_EQ(g.coordonnee[1].nomX, "x");
  EXPECT_EQ(g.coordonnee[1].nomY, "y");
  EXPECT_TRUE(g.coordonnee[2].nomY.empty());
  EXPECT_TRUE(g.OptionGraphe.test(OgOrthonorme));
  EXPECT_TRUE(g.coordonnee[1].Trace.test(trVitesse));
  EXPECT_FALSE(g.coordonnee[1].Trace.test(trAcceleration));
}

TEST_F(VecteursGrapheTest, PasDeVecteursRetireLesTracesSansLigne) {
  pageDe({"t", "x", "y"}, {"s", "m", "m"}, {{0, 1}, {0, 1}, {0, 1}});
  TgrapheKor& g = f->G(1);
  slot(1, "x", "y");
  slot(2, "x", "t");
  g.NbreOrdonnee = 2;
  // Slot 1 gets both flags and slot 2 only the velocity one, so the loop below also checks that
  // clearing leaves an unset flag unset.
  g.coordonnee[1].Trace.set(trVitesse);
  g.coordonnee[1].Trace.set(trAcceleration);
  g.coordonnee[2].Trace.set(trVitesse);
  EXPECT_TRUE(ChoixVecteurs(g, vecAucun).empty());
  for (int s : {1, 2}) {
    EXPECT_FALSE(g.coordonnee[s].Trace.test(trVitesse));
    EXPECT_FALSE(g.coordonnee[s].Trace.test(trAcceleration));
  }
}

// ---- Residual scale ----

struct CasEchelle {
  std::vector<double> r;
  bool normalises, incertY;
  double t95;
  // Uncertainties of the residuals, one per value of r; left empty, the test passes a null pointer
  // instead.
  std::vector<double> u;
  double mini, maxi;
  std::vector<std::string> textes;
};

class EchelleResidusTest : public ::testing::TestWithParam<CasEchelle> {};

TEST_P(EchelleResidusTest, Echelle) {
  const CasEchelle& c = GetParam();
  const TechelleResidus e = EchelleResidus(c.r, static_cast<int>(c.r.size()), c.normalises, c.incertY, c.t95,
                                           c.u.empty() ? nullptr : &c.u);
  EXPECT_NEAR(e.mini, c.mini, 1e-12);
  EXPECT_NEAR(e.maxi, c.maxi, 1e-12);
  std::vector<std::string> textes;
  for (const auto& l : e.lignes) textes.push_back(l.texte);
  EXPECT_EQ(textes, c.textes);
}

const double nan = std::nan("");
// The margin multiplies the bound by 1.05: 2 gives 2.1, the residual -3 gives 3.15 as it exceeds
// 2.26, and t95 = 2.5 gives 2.625 as it exceeds 0.2. The NaN must not disturb the search for the
// largest. In the last row -0.2 - 0.9 = -1.1 outweighs 0.5 + 0.1 = 0.6, so the scale is 1.1 on
// both sides.
INSTANTIATE_TEST_SUITE_P(
    Table, EchelleResidusTest,
    ::testing::Values(
        // Within +-1 with uncertainties: -2.1..2.1, lines -2 and +2.
        CasEchelle{{0.5, -1, 0.8}, true, true, 2.3, {}, -2.1, 2.1, {"-2", "+2"}},
        // Standardised beyond t95: symmetric on the largest, 5 % margin.
        CasEchelle{{1, -3, nan, 2}, true, false, 2.26, {}, -3.15, 3.15, {"95%", "95%"}},
        CasEchelle{{0.1, 0.2}, true, false, 2.5, {}, -2.625, 2.625, {"95%", "95%"}},
        // Plain: no margin, no line.
        CasEchelle{{0.5, -0.2, 0.1}, false, false, 2, {}, -0.5, 0.5, {}},
        // Plain with uncertainty bars: residual +- u.
        CasEchelle{{0.5, -0.2, 0.1}, false, true, 2, {0.1, 0.9, 0.2}, -1.1, 1.1, {}}));

TEST_F(VecteursGrapheTest, TexteCaseResidus) {
  EXPECT_EQ(TexteResidusNormalises(true), "Résidus normalisés");
  EXPECT_EQ(TexteResidusNormalises(false), "Résidus standardisés");
}

TEST_F(VecteursGrapheTest, GrapheResiduNormaliseAvecLignesDeReference) {
  std::vector<double> t = suite(20, 0, 1), y(20);
  // The scatter is at most 0.2 for an uncertainty of 0.5, so the normalised residuals stay near
  // 0.4 at most, well within +-1. That selects the fixed -2.1..2.1 scale expected below.
  for (int i = 0; i < 20; ++i) y[static_cast<std::size_t>(i)] = 3 * i + 1 + 0.2 * std::sin(2.0 * i);
  Tpage* p = pageDe({"t", "y"}, {"s", "m"}, {t, y});
  incertitude(p, "y", 0.5);
  slot(1, "t", "y");
  f->G(1).NbreOrdonnee = 1;
  ajuste({"y=a*t+b"});
  // These two must hold before going on, since the residual graph and the values read below rest
  // on a computed fit.
  ASSERT_TRUE(p->ModeleCalcule);
  ASSERT_TRUE(modeles[1]->ResiduStat.StatOK);
  // Graph 1's abscissa range is set by hand before the residual graph is built, because graph 3 is
  // expected to take it over (maximum 19 below).
  f->G(1).monde[0].mini = 0;
  f->G(1).monde[0].maxi = 19;
  f->residusNormalises = true;
  ASSERT_TRUE(ConstruitGrapheResidu(*f));
  TgrapheKor& g = f->G(3);
  ASSERT_EQ(g.courbes.size(), 1u);
  EXPECT_TRUE(g.courbes[0]->trace.test(trResidus));
  // finC is the index of the last point, included, hence the + 1.
  EXPECT_EQ(g.courbes[0]->finC - g.courbes[0]->DebutC + 1, 20);
  EXPECT_EQ(g.typeResidu, RNormalise);
  EXPECT_NEAR(g.monde[1].mini, -2.1, 1e-12);
  EXPECT_NEAR(g.monde[1].maxi, 2.1, 1e-12);
  EXPECT_EQ(g.monde[0].maxi, 19);
  // Two lines and their two labels.
  ASSERT_EQ(g.Dessins.size(), 4u);
  // Each label comes right after its line in Dessins, so the texts are at indices 1 and 3.
  EXPECT_EQ(g.Dessins[1]->Texte, std::vector<std::string>{"-2"});
  EXPECT_EQ(g.Dessins[3]->Texte, std::vector<std::string>{"+2"});
  // The residuals against a hand computation: (y - model) / u.
  const double a = valeur("a"), b = valeur("b");
  // The abscissa of point i is i itself, and 0.5 is the uncertainty given to y. Using the fitted a
  // and b checks the residuals alone, not how close the fit is to 3 and 1.
  for (int i = 0; i < 20; ++i)
    EXPECT_NEAR(g.courbes[0]->valY[static_cast<std::size_t>(i)], (y[static_cast<std::size_t>(i)] - (a * i + b)) / 0.5, 1e-9);
}

}  // namespace
