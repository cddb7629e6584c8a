// Monte-Carlo spread of the fitted parameters: a straight line with a known
// ordinate uncertainty gives the analytic standard deviations; the page
// shows the means of the draws; its values, and after a stop its fit, come
// back; failed draws are counted apart.
#include <cmath>

#include "graphwindow/montecarlo.h"
#include "modelling/aide_modelisation.h"
#include "numeric/hooks.h"

namespace {

// Equal element by element, NaN equal to NaN (the columns end in NaN).
template <class V>
bool memes(const V& a, const V& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
  return true;
}
bool memes(const TValeurParam& a, const TValeurParam& b) {
  for (std::size_t g = 0; g < a.v.size(); ++g)
    if (!memes(a.v[g], b.v[g])) return false;
  return true;
}

class MonteCarloTest : public ModelisationTest {
protected:
  // y = 2 x + 1 (x = 0..19) with a fixed scatter, uncertainty sigma on y.
  static constexpr int n = 20;
  static constexpr double sigmaY = 0.5;
  Tpage* page = nullptr;
  void SetUp() override {
    ModelisationTest::SetUp();
    std::vector<double> x = suite(n, 0, 1), y(n);
    for (int i = 0; i < n; ++i) y[static_cast<std::size_t>(i)] = 2 * x[static_cast<std::size_t>(i)] + 1 + 0.3 * std::sin(3.0 * i);
    page = pageDe({"x", "y"}, {"", ""}, {x, y});
    incertitude(page, "y", sigmaY);
  }
  void droite() {
    modele({"y=a*x+b"}, {{"a", 1}, {"b", 0}});
    ASSERT_TRUE(mod->Modelise(true));
    ASSERT_TRUE(page->ModeleCalcule);
  }
  static double sxx() {
    double s = 0;
    for (int i = 0; i < n; ++i) s += (i - 9.5) * (i - 9.5);
    return s;
  }
};

TEST_F(MonteCarloTest, DroiteDonneLesEcartsTypesAnalytiques) {
  droite();
  const double a = valeur("a"), b = valeur("b");
  const TVecteur y0 = page->ValeurVar[IndexNom("y")];
  TresultatMonteCarlo r = MonteCarlo(*mod, 1024, 2026);
  ASSERT_FALSE(r.refuse);
  ASSERT_FALSE(r.interrompu);
  EXPECT_EQ(r.tirages, 1024);
  EXPECT_EQ(r.echecs, 0);
  const double sa = sigmaY / std::sqrt(sxx());
  const double sb = sigmaY * std::sqrt(1.0 / n + 9.5 * 9.5 / sxx());
  const int ka = numero("a"), kb = numero("b");
  EXPECT_NEAR(r.sigma[ka], sa, 0.05 * sa);
  EXPECT_NEAR(r.sigma[kb], sb, 0.05 * sb);
  EXPECT_NEAR(r.moyenne[ka], a, 3 * sa / std::sqrt(1024.0) + 1e-9);
  EXPECT_NEAR(r.moyenne[kb], b, 3 * sb / std::sqrt(1024.0) + 1e-9);
  // The page shows the means of the draws, the draws' spread as their
  // uncertainties, and the curve of these values; it stays a fitted page.
  EXPECT_EQ(valeur("a"), r.moyenne[ka]);
  EXPECT_EQ(valeur("b"), r.moyenne[kb]);
  EXPECT_NE(valeur("a"), a);
  EXPECT_EQ(incert("a"), r.sigma[ka]);
  EXPECT_EQ(incert("b"), r.sigma[kb]);
  for (int i = 0; i < n; ++i)
    EXPECT_NEAR((*page->valeurTheorique(1))[static_cast<std::size_t>(i)], r.moyenne[ka] * i + r.moyenne[kb], 1e-12);
  EXPECT_TRUE(page->ParamAjustes);
  EXPECT_TRUE(page->ModeleCalcule);
  EXPECT_TRUE(memes(page->ValeurVar[IndexNom("y")], y0));
  EXPECT_TRUE(contient("Méthode de Monte-Carlo"));
  EXPECT_TRUE(contient("1024 itérations"));
  // The same seed from the same fit gives the same spread.
  fixe("a", a);
  fixe("b", b);
  TresultatMonteCarlo r2 = MonteCarlo(*mod, 1024, 2026);
  EXPECT_EQ(r2.sigma[ka], r.sigma[ka]);
}

TEST_F(MonteCarloTest, ArretLaisseLaPageCommeElleEtait) {
  AvecChi2 = true;
  droite();
  const TValeurParam v = page->ValeurParam;
  const TableauParam u = page->incertParam;
  const TableauReal chi2 = page->Chi2;
  const double relatif = modeles[1]->chi2Relatif;
  const TVecteur y0 = page->ValeurVar[IndexNom("y")];
  const TVecteur theorique = *page->valeurTheorique(1);
  const auto resultat = lignesResultat();
  TresultatMonteCarlo r = MonteCarlo(*mod, 1024, 7, [](int k, int) { return k < 10; });
  EXPECT_TRUE(r.interrompu);
  EXPECT_EQ(r.tirages, 10);
  EXPECT_TRUE(memes(page->ValeurParam, v));
  EXPECT_TRUE(memes(page->incertParam, u));
  EXPECT_TRUE(memes(page->Chi2, chi2));
  EXPECT_EQ(modeles[1]->chi2Relatif, relatif);
  EXPECT_TRUE(memes(page->ValeurVar[IndexNom("y")], y0));
  EXPECT_TRUE(memes(*page->valeurTheorique(1), theorique));
  EXPECT_EQ(lignesResultat(), resultat);
  EXPECT_FALSE(mod->MonteCarloActif);
  EXPECT_TRUE(page->ModeleCalcule);
}

TEST_F(MonteCarloTest, SansIncertitudeRefuse) {
  page->IncertVar[IndexNom("y")].clear();
  droite();
  const TValeurParam v = page->ValeurParam;
  TresultatMonteCarlo r = MonteCarlo(*mod, 16, 1);
  EXPECT_TRUE(r.refuse);
  EXPECT_EQ(r.tirages, 0);
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), messageIncertitudesNonDefinies);
  EXPECT_TRUE(memes(page->ValeurParam, v));
}

TEST_F(MonteCarloTest, TiragesEchouesComptesApart) {
  // A power law through x = 0: a draw that asks a negative exponent has no
  // finite model at the first point, hence no fit.
  std::vector<double>& y = page->ValeurVar[IndexNom("y")];
  for (int i = 0; i < n; ++i) y[static_cast<std::size_t>(i)] = 0.5 * std::pow(i, 0.2);
  incertitude(page, "y", 1.0);
  modele({"y=a*x^b"}, {{"a", 0.5}, {"b", 0.2}});
  ASSERT_TRUE(mod->Modelise(true));
  ASSERT_TRUE(page->ModeleCalcule);
  TresultatMonteCarlo r = MonteCarlo(*mod, 200, 3);
  EXPECT_EQ(r.tirages, 200);
  EXPECT_GT(r.echecs, 0);
  EXPECT_LT(r.echecs, r.tirages);
  EXPECT_TRUE(std::isfinite(r.moyenne[1]));
  EXPECT_TRUE(std::isfinite(r.sigma[1]));
  EXPECT_TRUE(std::isfinite(r.sigma[2]));
  EXPECT_EQ(valeur("a"), r.moyenne[1]);
  EXPECT_EQ(valeur("b"), r.moyenne[2]);
  EXPECT_TRUE(contient(std::to_string(r.echecs) + " tirages sans ajustement, écartés"));
  // The draws' messages are not shown.
  EXPECT_TRUE(erreurs.empty());
}

TEST(TirageNormal, MemeGraineMemeSuiteEtMomentsDeLaLoi) {
  TtirageNormal a(42), b(42);
  double s = 0, s2 = 0;
  const int N = 100000;
  for (int i = 0; i < N; ++i) {
    const double x = a.normal();
    EXPECT_EQ(x, b.normal());
    s += x;
    s2 += x * x;
  }
  EXPECT_NEAR(s / N, 0, 0.01);
  EXPECT_NEAR(s2 / N, 1, 0.02);
}

}  // namespace

namespace {

class RecalculeChi2Test : public ModelisationTest {};

// The reference fit D2 (scipy): chi-square 17.3191 at the fitted values.
TEST_F(RecalculeChi2Test, EgalAuChi2DeLAjustement) {
  Tpage* p = pageDe({"t", "y"}, {"s", "V"}, {suite(21, 0, 0.5), yD1});
  incertitude(p, "y", 0.03);
  AvecChi2 = true;
  modele({"y=a*exp(-t/τ)"}, {{"a", 5}, {"τ", 2}});
  ASSERT_TRUE(mod->Modelise(true));
  double chi2 = 0;
  ASSERT_TRUE(RecalculeChi2(1, chi2));
  EXPECT_NEAR(chi2, 17.3191, 5e-4);
  EXPECT_NEAR(chi2, p->Chi2[1], 1e-6 * p->Chi2[1]);
  // Other parameters, another sum: a = 5, τ = 2 by hand.
  fixe("a", 5);
  fixe("τ", 2);
  ASSERT_TRUE(RecalculeChi2(1, chi2));
  double attendu = 0;
  for (int i = 0; i < 21; ++i) {
    const double r = 5 * std::exp(-0.5 * i / 2) - yD1[static_cast<std::size_t>(i)];
    attendu += r * r / (0.03 * 0.03);
  }
  EXPECT_NEAR(chi2, attendu, 1e-9 * attendu);
  // A point without uncertainty: no sum.
  p->IncertVar[IndexNom("y")][4] = 0;
  EXPECT_FALSE(RecalculeChi2(1, chi2));
}

}  // namespace
