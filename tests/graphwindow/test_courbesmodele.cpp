// Values of the model curves: copied from the page's points, or sampled
// over the plotted range.
#include <algorithm>
#include <cmath>
#include <map>

#include "graph/aide_peinture.h"
#include "graph/courbesgraphe.h"
#include "graph/tracegraphe.h"
#include "graphwindow/aide_graphevariab.h"

namespace {

// The first n values of a and b are the same (NaN beyond them ignored).
bool memesValeurs(const TVecteur& a, const TVecteur& b, std::size_t n) {
  if (a.size() < n || b.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

class CourbesModeleTest : public GrapheVariabTest {
protected:
  // A curve of model k on graph 1 against quantity x, its values to fill.
  TCourbe* courbeModele(int k, const std::string& x, const std::string& y) {
    static const TVecteur vide;
    TCourbe* c = f->G(1).AjouteCourbe(vide, vide, 1, 1, Q(x), Q(y), pageCourante);
    c->IndexModele = k;
    return c;
  }
  // World 0 of graph 1 from mini to maxi (plain values) in graduation g.
  void abscisse(double mini, double maxi, Tgraduation grad) {
    Tmonde& w = f->G(1).monde[0];
    w.Graduation = grad;
    w.mini = grad == gLog ? std::log10(mini) : mini;
    w.maxi = grad == gLog ? std::log10(maxi) : maxi;
  }
  // After a generation over 1..100: the curve against x spans its own
  // values (2..6), the curve against t the axis (1..100).
  static void verifieEtendues(const TCourbe* autre, const TCourbe* propre) {
    ASSERT_GT(autre->finC, 10);
    EXPECT_DOUBLE_EQ(autre->valX[0], 2);
    EXPECT_NEAR(autre->valX[static_cast<std::size_t>(autre->finC)], 6, 1e-12);
    ASSERT_GT(propre->finC, 10);
    EXPECT_NEAR(propre->valX[0], 1, 1e-9);
    EXPECT_NEAR(propre->valX[static_cast<std::size_t>(propre->finC)], 100, 1e-9);
  }
};

}  // namespace

// A page whose model is in error keeps its model curves as they were.
TEST_F(CourbesModeleTest, PageEnErreurGardeSesCourbes) {
  pageDe({"t", "y"}, {"s", "m"}, {suite(5, 0, 1), {1.1, 2.9, 5.2, 7.1, 8.8}});
  ajuste({"y=a*t+b"});
  TCourbe* c = courbeModele(1, "t", "y");
  c->valX.propre() = {7, 8, 9};
  c->finC = 2;
  abscisse(0, 4, gLin);
  pages[1]->ModeleErrone = true;
  f->GenereCourbesModele(1);
  EXPECT_EQ(c->valX.vecteur(), (TVecteur{7, 8, 9}));
  EXPECT_EQ(c->finC, 2);
  pages[1]->ModeleErrone = false;
  f->GenereCourbesModele(1);
  ASSERT_GT(c->finC, 10);
  EXPECT_DOUBLE_EQ(c->valX[0], 0);
  EXPECT_NEAR(c->valX[static_cast<std::size_t>(c->finC)], 4, 1e-12);
}

// A model y(t) on a graph of y against x (another abscissa) is sampled
// linearly over the curve's own x values; against its own abscissa on a
// logarithmic axis, geometrically.
TEST_F(CourbesModeleTest, EchantillonnageSelonAbscisse) {
  pageDe({"t", "y", "x"}, {"s", "m", "m"},
         {suite(5, 1, 1), {1.1, 2.9, 5.2, 7.1, 8.8}, suite(5, 10, 5)});
  ajuste({"y=a*t+b"});
  ASSERT_TRUE(pages[1]->ModeleCalcule);
  abscisse(1, 100, gLog);
  // Another abscissa: over the curve's own x values (2..6), linearly.
  TCourbe* autre = courbeModele(1, "x", "y");
  autre->valX.propre() = {2, 6, 3};
  autre->finC = 2;
  // Its own abscissa: geometric spacing over 1..100.
  TCourbe* propre = courbeModele(1, "t", "y");
  f->GenereCourbesModele(1);
  verifieEtendues(autre, propre);
  if (HasFatalFailure()) return;
  const auto n = static_cast<std::size_t>(propre->finC + 1);
  const auto dessous = std::count_if(propre->valX.vecteur().begin(),
                                     propre->valX.vecteur().begin() + static_cast<long>(n),
                                     [](double v) { return v < 10; });
  // Linear spacing would put a tenth of the samples below 10.
  EXPECT_GT(static_cast<double>(dessous) / static_cast<double>(n), 0.3);
  // The same model on a linear axis: linear spacing.
  abscisse(1, 100, gLin);
  f->GenereCourbesModele(1);
  const auto m = static_cast<std::size_t>(propre->finC + 1);
  const auto dessousLin = std::count_if(propre->valX.vecteur().begin(),
                                        propre->valX.vecteur().begin() + static_cast<long>(m),
                                        [](double v) { return v < 10; });
  EXPECT_LT(static_cast<double>(dessousLin) / static_cast<double>(m), 0.2);
}

// A parametric curve with ModeleParamX1 shows model 1 on the abscissa and
// model 2 on the ordinate, before and after the fit.
TEST_F(CourbesModeleTest, CourbeParametriqueModeleParamX1) {
  pageDe({"t", "x", "y"}, {"s", "m", "m"},
         {suite(6, 0, 1), {0.1, 2.1, 3.9, 6.2, 7.9, 10.1}, {5, 4.1, 2.9, 2.1, 1, -0.1}});
  slot(1, "x", "y");
  ajuste({"x=a*t+b", "y=c*t+d"});
  ASSERT_TRUE(pages[1]->ModeleCalcule);
  construit();
  const TgrapheKor& g = f->G(1);
  const TCourbe* para = nullptr;
  for (const auto& c : g.courbes)
    if (c->ModeleParametrique) para = c.get();
  ASSERT_NE(para, nullptr);
  EXPECT_TRUE(para->ModeleParamX1);
  f->MajCourbesModele(1);
  EXPECT_TRUE(memesValeurs(para->valX.vecteur(), pages[1]->ValeurTheorique[1], 6));
  EXPECT_TRUE(memesValeurs(para->valY.vecteur(), pages[1]->ValeurTheorique[2], 6));
  EXPECT_NEAR(para->valX[0], 0.1, 0.1);  // x fitted on the abscissa
  // Sampled over t: every point lies on (x(t), y(t)) with x on the abscissa.
  f->G(1).useDefaut = false;
  f->GenereCourbesModele(1);
  ASSERT_GT(para->finC, 2);
  const double a = valeur("a"), b = valeur("b"), c = valeur("c"), d = valeur("d");
  for (int i = 0; i <= para->finC; ++i) {
    const double t = (para->valX[static_cast<std::size_t>(i)] - b) / a;
    EXPECT_GT(t, -0.2);
    EXPECT_LT(t, 5.2);
    EXPECT_NEAR(para->valY[static_cast<std::size_t>(i)], c * t + d, 1e-9) << i;
  }
  // Before a fit: the measured values of model 1's Y on the abscissa.
  pages[1]->ModeleCalcule = false;
  f->MajCourbesModele(1);
  EXPECT_TRUE(memesValeurs(para->valX.vecteur(), pages[1]->ValeurVar[static_cast<std::size_t>(IndexNom("x"))], 6));
}

// A simulation curve of an equation model is regenerated even without a
// fitted model.
TEST_F(CourbesModeleTest, SimulationSansModeleAjuste) {
  pageDe({"t", "y"}, {"s", "m"}, {suite(5, 0, 1), {1.1, 2.9, 5.2, 7.1, 8.8}});
  slot(1, "t", "y");
  f->panneauModele = true;
  f->setLignesModele({"y:=2*t+1"});
  f->WMCalcul(TcodeCalcul::evalue);
  ASSERT_TRUE(f->modelisation.etatModele.test(SimulationDefinie)) << messageErreurCompile;
  EXPECT_EQ(NbreModele, 0);
  construit();
  const TCourbe* sim = nullptr;
  for (const auto& c : f->G(1).courbes)
    if (c->IndexModele < 0) sim = c.get();
  ASSERT_NE(sim, nullptr);
  abscisse(0, 4, gLin);
  f->GenereCourbesSimulation(1);
  ASSERT_GT(sim->finC, 2);
  EXPECT_NEAR(sim->valY[static_cast<std::size_t>(sim->finC)], 2 * sim->valX[static_cast<std::size_t>(sim->finC)] + 1,
              1e-9);
}

// A simulation curve is sampled like a fitted model's: against another
// abscissa over the curve's own x values, against its own abscissa over
// the plotted range.
TEST_F(CourbesModeleTest, SimulationEchantillonneeSelonAbscisse) {
  pageDe({"t", "y", "x"}, {"s", "m", "m"}, {suite(5, 1, 1), {1.1, 2.9, 5.2, 7.1, 8.8}, suite(5, 10, 5)});
  f->panneauModele = true;
  f->setLignesModele({"y:=2*t+1"});
  f->WMCalcul(TcodeCalcul::evalue);
  ASSERT_TRUE(f->modelisation.etatModele.test(SimulationDefinie)) << messageErreurCompile;
  abscisse(1, 100, gLin);
  f->G(1).useDefaut = false;
  TCourbe* autre = courbeModele(-1, "x", "y");
  autre->valX.propre() = {2, 6, 3};
  autre->finC = 2;
  TCourbe* propre = courbeModele(-1, "t", "y");
  f->GenereCourbesSimulation(1);
  verifieEtendues(autre, propre);
  if (HasFatalFailure()) return;
  EXPECT_NEAR(propre->valY[static_cast<std::size_t>(propre->finC)], 201, 1e-9);
}

// Before any fit, the model of a page of 100000 points (sampled over the
// plotted range, refined where it bends) is drawn as one unbroken line:
// every pixel column between its ends is reached, and two neighbouring
// columns always touch.
TEST_F(CourbesModeleTest, GrandePageCourbeContinueAvantAjustement) {
  const int n = 100000;
  std::vector<double> t(n), y(n);
  for (int k = 0; k < n; ++k) {
    t[static_cast<std::size_t>(k)] = k * 1e-3;
    y[static_cast<std::size_t>(k)] = 3 * std::sin(k * 1e-3) + 0.01 * ((k * 7919) % 13 - 6);
  }
  pageDe({"t", "y"}, {"s", "m"}, {t, y});
  slot(1, "t", "y");
  TgrapheKor& g = f->G(1);
  aide_graphe::Tenregistreur s;
  g.LimiteFenetre = TRect{0, 0, 600, 400};
  auto peint = [&] {
    g.canvas = &s;
    ASSERT_TRUE(f->PreparePeinture(1));
    f->AvantDessin(1);
    DessineGraphe(g);
    f->ApresPeinture(1);
    g.canvas = nullptr;
  };
  peint();  // the data alone, as before the model is typed
  f->panneauModele = true;
  f->setLignesModele({"y=a*sin(w*t)"});
  f->WMCalcul(TcodeCalcul::valide);  // "Mise à jour": compiled
  ASSERT_TRUE(f->modelisation.etatModele.test(ModeleDefini)) << messageErreurCompile;
  f->WMCalcul(TcodeCalcul::evalue);  // a parameter typed: the model evaluated, not fitted
  ASSERT_FALSE(pages[1]->ParamAjustes);
  peint();
  std::size_t im = g.courbes.size();
  for (std::size_t k = 0; k < g.courbes.size(); ++k)
    if (g.courbes[k]->IndexModele == 1 && !g.courbes[k]->CourbeExp) im = k;
  ASSERT_LT(im, g.courbes.size());
  const TCourbe& modele = *g.courbes[im];
  ASSERT_GT(modele.finC, 2 * g.LimiteFenetre.Width());  // more points than columns
  // The model curve alone, drawn again: the rows each column reaches.
  s.lignesFaites.clear();
  g.canvas = &s;
  TraceCourbe(g, static_cast<int>(im));
  g.canvas = nullptr;
  std::map<int, std::pair<int, int>> colonnes;
  for (const auto& l : s.lignesFaites) {
    const int x1 = std::min(l.x1, l.x2), x2 = std::max(l.x1, l.x2);
    for (int x = x1; x <= x2; ++x) {
      int ya = l.y1, yb = l.y2;
      if (l.x1 != l.x2) {
        auto ligne = [&](double u) { return l.y1 + std::clamp((u - l.x1) / (l.x2 - l.x1), 0.0, 1.0) * (l.y2 - l.y1); };
        const double a = ligne(x - 0.5), b = ligne(x + 0.5);
        ya = static_cast<int>(std::floor(std::min(a, b)));
        yb = static_cast<int>(std::ceil(std::max(a, b)));
      }
      auto [it, nouveau] = colonnes.try_emplace(x, std::min(ya, yb), std::max(ya, yb));
      if (!nouveau) it->second = {std::min({it->second.first, ya, yb}), std::max({it->second.second, ya, yb})};
    }
  }
  ASSERT_GT(colonnes.size(), static_cast<std::size_t>(g.LimiteCourbe.Width() / 2));
  for (auto it = colonnes.begin(); std::next(it) != colonnes.end(); ++it) {
    const auto suivant = std::next(it);
    ASSERT_EQ(suivant->first, it->first + 1) << "colonne sautée après " << it->first;
    EXPECT_TRUE(suivant->second.first <= it->second.second + 1 && suivant->second.second >= it->second.first - 1)
        << "colonnes " << it->first << " et " << suivant->first << " disjointes";
  }
}
