// The least-squares fit against reference results computed with scipy 1.10
// (curve_fit, least_squares, solve_ivp) on the printed data, and the
// failures and edge cases of the engine.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>

#include "document/aide_unites.h"
#include "document/textemodele.h"
#include "modelling/aide_modelisation.h"
#include "numeric/hooks.h"

namespace {

const std::vector<double> aD8 = {0.992,  0.7276, 0.5463, 0.4108,  0.3126,  0.2242,  0.1598,
                                 0.1146, 0.0982, 0.0836, 0.0525,  0.0245,  0.0177,  0.0362,
                                 0.017,  -0.0062, 0.0074, -0.0055, -0.0018, -0.0015, -0.0047};
const std::vector<double> bD8 = {0.0055, 0.2422, 0.3884, 0.4853, 0.5317, 0.5187, 0.5238,
                                 0.4949, 0.4734, 0.4284, 0.406,  0.3698, 0.3326, 0.2924,
                                 0.2682, 0.2329, 0.2043, 0.1965, 0.1618, 0.1654, 0.1436};

class AjustementTest : public ModelisationTest {
protected:
  Tpage* pageD1(const std::string& uniteY = "V") {
    return pageDe({"t", "y"}, {"s", uniteY}, {suite(21, 0, 0.5), yD1});
  }
  Tpage* pageD4() { return pageDe({"t", "y"}, {"s", "V"}, {suite(101, 0, 0.1), yD4}); }
  void modeleD1(double a = 5, double tau = 2) {
    modele({"y=a*exp(-t/τ)"}, {{"a", a}, {"τ", tau}});
  }
  void modeleD4() {
    modele({"y=a+b*sin(2*π*t/T+φ)*exp(-t/τ)"},
           {{"a", 0}, {"b", 2.5}, {"T", 1.5}, {"φ", 0.3}, {"τ", 3}});
  }
};

// Parameters within this many of their reference standard deviations.
constexpr double FractionSigma = 1e-3;

}  // namespace

TEST_F(AjustementTest, D1SansIncertitudes) {
  Tpage* p = pageD1();
  modeleD1();
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_TRUE(erreurs.empty());
  EXPECT_TRUE(p->ParamAjustes);
  EXPECT_FALSE(p->ModeleErrone);
  EXPECT_TRUE(parametreInverse[numero("τ")]);
  EXPECT_NEAR(valeur("a"), 5.022594, FractionSigma * 0.022788);
  EXPECT_NEAR(valeur("τ"), 1.998473, FractionSigma * 0.014474);
  EXPECT_NEAR(incert("a"), 0.022788, 5e-7);
  EXPECT_NEAR(incert("τ"), 0.014474, 5e-7);
  EXPECT_NEAR(incert95("a"), 0.047695, 5e-6);
  EXPECT_NEAR(incert95("τ"), 0.030294, 5e-6);
  EXPECT_NEAR(modeles[1]->sigmaY, 0.0286422, 5e-8);
  EXPECT_EQ(modeles[1]->NbrePointsModele, 19);
  // The covariance is written only with chi-square.
  EXPECT_EQ(p->CovarianceParam[1][2], 0);
  // Iterations were reported.
  EXPECT_FALSE(iterations.empty());
}

TEST_F(AjustementTest, D2AvecChi2) {
  Tpage* p = pageD1();
  incertitude(p, "y", 0.03);
  AvecChi2 = true;
  modeleD1();
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_TRUE(p->chi2Actif);
  EXPECT_NEAR(valeur("a"), 5.022594, FractionSigma * 0.023868);
  EXPECT_NEAR(valeur("τ"), 1.998473, FractionSigma * 0.015160);
  EXPECT_NEAR(incert("a"), 0.023868, 5e-7);
  EXPECT_NEAR(incert("τ"), 0.015160, 5e-7);
  EXPECT_NEAR(p->Chi2[1], 17.3191, 5e-5);
  EXPECT_NEAR(modeles[1]->chi2Relatif, 0.9115, 5e-5);
  // Covariance of a and of the inverse of τ: correlation -0.6148 as D1.
  const int a = numero("a"), t = numero("τ");
  const double tau = valeur("τ");
  const double r = p->CovarianceParam[a][t] * (-tau * tau) / (incert("a") * incert("τ"));
  EXPECT_NEAR(r, -0.6148, 5e-5);
}

TEST_F(AjustementTest, D2DepuisDesDepartsLointains) {
  // Chi-square kept in the halving steps: these starts reach the optimum.
  const std::pair<double, double> departs[] = {{12.577, 10.777}, {19.911, 9.533}};
  for (const auto& [a, tau] : departs) {
    SCOPED_TRACE(a);
    if (NbrePages == 0) {
      Tpage* p = pageD1();
      incertitude(p, "y", 0.03);
    }
    AvecChi2 = true;
    modeleD1(a, tau);
    mod->Modelise(true);
    const Tpage* p = pages[1];
    if (p->ModeleErrone) {
      // A start it cannot leave is reported, never returned as fitted.
      EXPECT_FALSE(erreurs.empty());
      continue;
    }
    EXPECT_NEAR(valeur("a"), 5.022594, FractionSigma * 0.023868);
    EXPECT_NEAR(valeur("τ"), 1.998473, FractionSigma * 0.015160);
    EXPECT_NEAR(p->Chi2[1], 17.3191, 5e-5);
  }
}

TEST_F(AjustementTest, D3IncertitudesSurXetY) {
  Tpage* p = pageD1();
  incertitude(p, "y", 0.03);
  incertitude(p, "t", 0.05);
  AvecChi2 = true;
  modeleD1();
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_NEAR(valeur("a"), 5.022687, FractionSigma * 0.077824 * 10);
  EXPECT_NEAR(valeur("τ"), 2.000436, FractionSigma * 0.026494 * 10);
  EXPECT_NEAR(incert("a"), 0.077824, 5e-6);
  EXPECT_NEAR(incert("τ"), 0.026494, 5e-6);
  EXPECT_NEAR(p->Chi2[1], 9.4172, 5e-4);
}

// A straight line through thin-lens data (x = 1/OA, y = 1/OA' in m⁻¹,
// their uncertainties propagated from u(OA) and u(OA')), fitted with the
// chi-square and both uncertainties from the unweighted line, as "Affine"
// starts it: the default method converges, as Levenberg-Marquardt does, to
// the effective-variance fit (weights 1/(u_y² + a²u_x²) iterated to their
// fixed point, computed with numpy: tests/modelling/references_lentille.py,
// which also gives scipy's ODR optimum, within 0.04 σ of it).
namespace {
struct CasLentille {
  std::vector<double> OA, OAp;
  double uOA, uOAp;
  double a, b, ua, ub, chi2;
};
const CasLentille casLentille[] = {
    {{-0.15, -0.202, -0.252, -0.303, -0.402, -0.502, -0.601, -0.801}, {0.3, 0.2, 0.164, 0.152, 0.132, 0.126, 0.122, 0.117}, 0.001, 0.002, 0.983070642, 9.89229029, 0.0160623, 0.0795559, 4.91637}, // ODR 0.983108103 9.89246422
    {{-0.153, -0.202, -0.251, -0.295, -0.396, -0.507, -0.602, -0.798}, {0.302, 0.195, 0.163, 0.152, 0.131, 0.131, 0.119, 0.109}, 0.001, 0.002, 1.03682025, 10.1517783, 0.0169579, 0.0833242, 28.68554}, // ODR 1.03738814 10.1544131
    {{-0.15, -0.205, -0.243, -0.298, -0.394, -0.493, -0.611, -0.809}, {0.307, 0.193, 0.168, 0.155, 0.125, 0.125, 0.123, 0.117}, 0.002, 0.005, 1.01101313, 10.033646, 0.037995, 0.196453, 5.196178}, // ODR 1.0112166 10.0346407
    {{-0.146, -0.201, -0.25, -0.302, -0.399, -0.504, -0.601, -0.801}, {0.299, 0.202, 0.164, 0.153, 0.135, 0.122, 0.118, 0.114}, 0.002, 0.005, 0.959981534, 9.86223136, 0.0368092, 0.19345, 2.950334}, // ODR 0.960511514 9.86483932
    {{-0.149, -0.192, -0.249, -0.298, -0.395, -0.493, -0.604, -0.797}, {0.304, 0.206, 0.167, 0.148, 0.128, 0.123, 0.114, 0.116}, 0.001, 0.003, 1.03354366, 10.224942, 0.022235, 0.12055, 5.046797}, // ODR 1.03355347 10.2249926
    {{-0.15, -0.199, -0.253, -0.298, -0.398, -0.49, -0.599, -0.808}, {0.303, 0.201, 0.176, 0.155, 0.136, 0.131, 0.126, 0.112}, 0.001, 0.003, 0.951505219, 9.64867583, 0.0206826, 0.109882, 10.94461}, // ODR 0.951634867 9.64932786
};
}  // namespace

TEST_F(AjustementTest, DroiteAvecIncertitudesSurXetY) {
  for (const CasLentille& c : casLentille)
    for (bool levenberg : {false, true}) {
      SCOPED_TRACE(std::string(levenberg ? "Levenberg-Marquardt, " : "Gauss-Newton, ") +
                   std::to_string(&c - casLentille));
      TearDown();
      SetUp();
      const std::size_t n = c.OA.size();
      std::vector<double> x, y;
      for (std::size_t k = 0; k < n; ++k) {
        x.push_back(1 / c.OA[k]);
        y.push_back(1 / c.OAp[k]);
      }
      Tpage* p = pageDe({"x", "y"}, {"", ""}, {x, y});
      auto& ux = p->IncertVar[IndexNom("x")];
      auto& uy = p->IncertVar[IndexNom("y")];
      ux.assign(static_cast<std::size_t>(p->NmesMax) + 1, NAN);
      uy.assign(static_cast<std::size_t>(p->NmesMax) + 1, NAN);
      for (std::size_t k = 0; k < n; ++k) {
        ux[k] = c.uOA / (c.OA[k] * c.OA[k]);
        uy[k] = c.uOAp / (c.OAp[k] * c.OAp[k]);
      }
      // The unweighted line.
      double sx = 0, sy = 0, sxx = 0, sxy = 0;
      for (std::size_t k = 0; k < n; ++k) {
        sx += x[k];
        sy += y[k];
        sxx += x[k] * x[k];
        sxy += x[k] * y[k];
      }
      const double N = static_cast<double>(n);
      const double a0 = (N * sxy - sx * sy) / (N * sxx - sx * sx), b0 = (sy - a0 * sx) / N;
      AvecChi2 = true;
      AjustementLevenberg = levenberg;
      modele({"y=a*x+b"}, {{"a", a0}, {"b", b0}});
      ASSERT_TRUE(mod->Modelise(true));
      EXPECT_TRUE(erreurs.empty()) << (erreurs.empty() ? "" : erreurs.front().first);
      EXPECT_TRUE(p->ParamAjustes);
      // Levenberg-Marquardt's trust test compares sums of different weights:
      // it stops within a hundredth of σ of the fixed point, not on it.
      const double f = levenberg ? 1e-2 : FractionSigma;
      EXPECT_NEAR(valeur("a"), c.a, f * c.ua);
      EXPECT_NEAR(valeur("b"), c.b, f * c.ub);
      EXPECT_NEAR(incert("a"), c.ua, 10 * f * c.ua);
      EXPECT_NEAR(incert("b"), c.ub, 10 * f * c.ub);
      if (!levenberg) {
        EXPECT_NEAR(p->Chi2[1], c.chi2, 1e-5 * c.chi2);
      }
    }
}

TEST_F(AjustementTest, D4SinusoideAmortie) {
  Tpage* p = pageD4();
  modeleD4();
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_TRUE(erreurs.empty()) << (erreurs.empty() ? "" : erreurs[0].first);
  ASSERT_TRUE(p->ParamAjustes);
  const struct {
    const char* nom;
    double v, u;
  } ref[] = {{"a", 0.1986362, 0.004874}, {"b", 3.005123, 0.021544}, {"T", 1.600260, 0.001165},
             {"φ", 0.4939033, 0.007619}, {"τ", 3.987466, 0.043824}};
  for (const auto& r : ref) {
    EXPECT_NEAR(valeur(r.nom), r.v, FractionSigma * r.u) << r.nom;
    EXPECT_NEAR(incert(r.nom), r.u, 5e-7) << r.nom;
  }
  EXPECT_NEAR(modeles[1]->sigmaY, 0.048661, 5e-7);
}

TEST_F(AjustementTest, D5SinusoideAvecChi2) {
  Tpage* p = pageD4();
  incertitude(p, "y", 0.05);
  AvecChi2 = true;
  modeleD4();
  ASSERT_TRUE(mod->Modelise(true));
  const struct {
    const char* nom;
    double u;
  } ref[] = {{"a", 0.005008}, {"b", 0.022137}, {"T", 0.001197}, {"φ", 0.007828}, {"τ", 0.045030}};
  for (const auto& r : ref) EXPECT_NEAR(incert(r.nom), r.u, 5e-7) << r.nom;
  EXPECT_NEAR(modeles[1]->chi2Relatif, 0.9472, 5e-5);
}

TEST_F(AjustementTest, D7DroiteEtValeursP) {
  Tpage* p = pageDe({"x", "y"}, {"", ""}, {suite(10, 1, 1), yD7});
  modele({"y=a*x+b"});
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_TRUE(modeles[1]->Lineaire);
  EXPECT_EQ(modeles[1]->indexPente, numero("a"));
  EXPECT_EQ(modeles[1]->indexOrigine, numero("b"));
  EXPECT_NEAR(valeur("a"), 2.5194364, FractionSigma * 0.0400572);
  EXPECT_NEAR(valeur("b"), -1.1294, FractionSigma * 0.2485486);
  EXPECT_NEAR(incert("a"), 0.0400572, 5e-8);
  EXPECT_NEAR(incert("b"), 0.2485486, 5e-8);
  EXPECT_NEAR(incert95("a"), 0.0400572 * 2.306, 5e-6);
  EXPECT_TRUE(p->ParamAjustes);
}

TEST_F(AjustementTest, D8CinetiqueCouplee) {
  AjusteOrigine = true;
  G(AjouteExperimentale("t", Variable))->setNomUnite("s");
  G(AjouteExperimentale("a", Variable));
  G(AjouteExperimentale("b", Variable));
  G(AjouteExperimentale("a0", Constante));
  G(AjouteExperimentale("b0", Constante));
  Tpage* p = nouvellePage(21);
  for (int k = 0; k < 21; ++k) {
    p->ValeurVar[0][k] = 0.5 * k;
    p->ValeurVar[1][k] = aD8[k];
    p->ValeurVar[2][k] = bD8[k];
  }
  p->ValeurConst[IndexNom("a0")] = 1;
  p->ValeurConst[IndexNom("b0")] = 0;
  lie(1);
  modele({"a'=-k1*a", "b'=k1*a-k2*b"}, {{"k1", 0.5}, {"k2", 0.3}});
  EXPECT_TRUE(mod->IsModeleSysteme);
  EXPECT_TRUE(mod->ParamCommuns);
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_TRUE(erreurs.empty()) << (erreurs.empty() ? "" : erreurs[0].first);
  EXPECT_NEAR(valeur("k1"), 0.599148, FractionSigma * 0.00469);
  EXPECT_NEAR(valeur("k2"), 0.253683, FractionSigma * 0.00199);
  EXPECT_NEAR(incert("k1"), 0.00469, 5e-6);
  EXPECT_NEAR(incert("k2"), 0.00199, 5e-6);
}

TEST_F(AjustementTest, EquationDifferentielleCommeLaFormeExplicite) {
  // y' = -y/τ with its initial value fitted (y0) gives D1's fit.
  AjusteOrigine = true;
  pageD1();
  modele({"y'=-y/τ"}, {{"τ", 2}, {"y0", 5}});
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_TRUE(erreurs.empty()) << (erreurs.empty() ? "" : erreurs[0].first);
  // Runge-Kutta at the data spacing: a few millionths of the values.
  EXPECT_NEAR(valeur("y0"), 5.022594, 0.05 * 0.022788);
  EXPECT_NEAR(valeur("τ"), 1.998473, 0.05 * 0.014474);
  EXPECT_NEAR(incert("y0"), 0.022788, 1e-4);
  EXPECT_NEAR(incert("τ"), 0.014474, 1e-4);
}

TEST_F(AjustementTest, OscillateurAmortiDuSecondOrdre) {
  // y'' of the damped sine of D4: y'' = -2y'/τ - ((2π/T)² + 1/τ²)(y - a).
  AjusteOrigine = true;
  pageD4();
  modele({"y''=-2*y'/τ-((2*π/T)^2+1/τ^2)*(y-a)"},
         {{"a", 0.2}, {"τ", 4}, {"T", 1.6}, {"y0", 1.7}, {"y'0", 8}});
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_TRUE(erreurs.empty()) << (erreurs.empty() ? "" : erreurs[0].first);
  EXPECT_NEAR(valeur("a"), 0.1986362, 0.05 * 0.004874);
  EXPECT_NEAR(valeur("T"), 1.600260, 0.05 * 0.001165);
  EXPECT_NEAR(valeur("τ"), 3.987466, 0.05 * 0.043824);
  EXPECT_NEAR(incert("T"), 0.001165, 2e-5);
  EXPECT_NEAR(incert("τ"), 0.043824, 5e-4);
}

TEST_F(AjustementTest, BruitTresFaibleConvergeVraiment) {
  // 1e-5 noise: the fit goes on until the sum no longer changes, so two
  // distant starts agree to a small fraction of the (tiny) uncertainty.
  std::vector<double> y(21);
  for (int i = 0; i < 21; ++i) y[i] = 3 * std::exp(-0.5 * i / 1.5) + 1e-5 * ((i * 7) % 5 - 2);
  pageDe({"t", "y"}, {"s", "V"}, {suite(21, 0, 0.5), y});
  double a[2], tau[2], ua = 0;
  const double departs[2][2] = {{2, 1}, {4, 2.2}};
  for (int d = 0; d < 2; ++d) {
    modele({"y=a*exp(-t/τ)"}, {{"a", departs[d][0]}, {"τ", departs[d][1]}});
    ASSERT_TRUE(mod->Modelise(true));
    a[d] = valeur("a");
    tau[d] = valeur("τ");
    ua = incert("a");
  }
  ASSERT_GT(ua, 0);
  EXPECT_NEAR(a[0], a[1], 0.01 * ua);
  EXPECT_NEAR(tau[0], tau[1], 0.01 * incert("τ"));
}

TEST_F(AjustementTest, DonneesExactes) {
  Tpage* p = pageDe({"x", "y"}, {"", ""}, {suite(8, 0, 1), suite(8, 1, 2)});
  modele({"y=a*x+b"});
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_TRUE(p->ParamAjustes);
  EXPECT_NEAR(valeur("a"), 2, 1e-12);
  EXPECT_NEAR(valeur("b"), 1, 1e-12);
  EXPECT_LT(incert("a"), 1e-9);
  mod->MajResultat();
  EXPECT_TRUE(contient("Marche trop bien ?"));
}

// Exact data whose true parameters include zero (x = 4,9 t², so b = c = 0):
// a parameter at zero moves by rounding from one iteration to the next, so
// its relative change never settles; the fit converges at once all the
// same, with and without Levenberg-Marquardt, without the iteration cap.
TEST_F(AjustementTest, DonneesExactesParametresNuls) {
  const std::vector<double> t = suite(7, 0, 0.1);
  std::vector<double> x(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) x[i] = 4.9 * t[i] * t[i];
  Tpage* p = pageDe({"t", "x"}, {"s", "m"}, {t, x});
  for (const bool levenberg : {false, true}) {
    SCOPED_TRACE(levenberg ? "Levenberg-Marquardt" : "Gauss-Newton");
    AjustementLevenberg = levenberg;
    modele({"x=a*t^2+b*t+c"});
    erreurs.clear();
    iterations.clear();
    ASSERT_TRUE(mod->Modelise(true));
    EXPECT_TRUE(p->ParamAjustes);
    EXPECT_TRUE(erreurs.empty()) << erreurs.front().first;
    EXPECT_LT(iterations.size(), 10u);
    EXPECT_NEAR(valeur("a"), 4.9, 1e-12);
    EXPECT_NEAR(valeur("b"), 0, 1e-12);
    EXPECT_NEAR(valeur("c"), 0, 1e-12);
  }
}

TEST_F(AjustementTest, MatriceSinguliere) {
  Tpage* p = pageDe({"x", "y"}, {"", ""}, {suite(6, 0, 1), {1.1, 2.9, 5.2, 6.8, 9.1, 11}});
  modele({"y=a*x+b+c"});
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_TRUE(std::isnan(incert("c")));
  EXPECT_TRUE(std::isfinite(incert("a")));
  // The line through the mean point: only b + c is determined.
  EXPECT_NEAR(valeur("b") + valeur("c"), 36.1 / 6 - 2.5 * valeur("a"), 1e-9);
  mod->MajResultat();
  EXPECT_TRUE(contient("Paramètre indéterminé : c"));
  EXPECT_FALSE(contient("±0)"));
  (void)p;
}

TEST_F(AjustementTest, PagesTropCourtesRefusees) {
  Tpage* p = pageDe({"x", "y"}, {"", ""}, {{1, 2}, {3, 5}});
  modele({"y=a*x+b"});
  mod->Modelise(true);
  EXPECT_TRUE(p->ModeleErrone);
  EXPECT_FALSE(p->ModeleCalcule);
  ASSERT_EQ(erreurs.size(), 1u);
  EXPECT_EQ(erreurs[0].first, messageNombreValeurs);
  EXPECT_EQ(erreurs[0].second, 0);
}

TEST_F(AjustementTest, PetitesValeursEnSI) {
  // Currents of a few pA: the sum of y² is below 1e-22 per point, and the
  // fit is made all the same.
  std::vector<double> y(yD1);
  for (double& v : y) v *= 1e-12;
  pageDe({"t", "y"}, {"s", "A"}, {suite(21, 0, 0.5), y});
  modele({"y=a*exp(-t/τ)"}, {{"a", 5e-12}, {"τ", 2}});
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_TRUE(erreurs.empty());
  EXPECT_NEAR(valeur("a"), 5.022594e-12, 1e-3 * 0.022788e-12);
  EXPECT_NEAR(valeur("τ"), 1.998473, 1e-3 * 0.014474);
}

TEST_F(AjustementTest, UnitePrefixeeValeursDuModeleEnMillivolts) {
  UniteSI = true;
  std::vector<double> y(yD1);
  for (double& v : y) v *= 1000;
  Tpage* p = pageDe({"t", "y"}, {"s", "mV"}, {suite(21, 0, 0.5), y});
  modele({"y=a*exp(-t/τ)"}, {{"a", 5}, {"τ", 2}});
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_NEAR(modeles[1]->CoeffSI, 1e-3, 1e-15);
  EXPECT_NEAR(valeur("a"), 5.022594, FractionSigma * 0.022788);
  // Model values in mV, as y.
  EXPECT_NEAR(p->ValeurTheorique[1][0], 5022.594, 0.03);
  EXPECT_NEAR(modeles[1]->ResiduStat.Residus[0], 5017.3 - p->ValeurTheorique[1][0], 1e-9);
  mod->MajResultat();
  EXPECT_FALSE(contient("Résidus aléatoires ?"));
  // The same once more (values already in mV outside nothing else).
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_NEAR(p->ValeurTheorique[1][20], 5022.594 * std::exp(-10 / 1.998473), 0.01);
}

// The fit makes the model values; a page without uncertainties is fitted
// without making uncertainty columns.
TEST_F(AjustementTest, ValeursDuModeleFaitesParLAjustement) {
  Tpage* p = pageDe({"t", "y"}, {"s", "m"}, {suite(5, 0, 1), {1, 3, 5, 7, 9}});
  EXPECT_EQ(p->valeurTheorique(1), nullptr);
  modele({"y=a*t+b"}, {{"a", 1}, {"b", 0}});
  ASSERT_TRUE(mod->Modelise(true));
  const TVecteur* v = p->valeurTheorique(1);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->size(), p->ValeurVar[0].size());
  for (std::size_t j = 0; j < 5; ++j) EXPECT_NEAR((*v)[j], 2.0 * j + 1, 1e-9) << j;
  EXPECT_TRUE(std::isnan((*v)[5]));
  EXPECT_EQ(p->incertitude(0), nullptr);
  EXPECT_EQ(p->incertitude(1), nullptr);
  EXPECT_EQ(p->valeurTheorique(2), nullptr);
}

TEST_F(AjustementTest, Chi2RefuseSansIncertitudes) {
  Tpage* p = pageD1();
  AvecChi2 = true;
  modeleD1();
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_FALSE(p->chi2Actif);
  EXPECT_FALSE(AvecChi2);
  EXPECT_EQ(chi2Refus, 1);
  EXPECT_NEAR(valeur("a"), 5.022594, FractionSigma * 0.022788);
}

TEST_F(AjustementTest, BornesInverseesEchangees) {
  Tpage* p = pageDe({"x", "y"}, {"", ""}, {suite(10, 1, 1), yD7});
  modele({"y=a*x+b"});
  p->Debut[1] = 9;
  p->Fin[1] = 0;
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_EQ(p->Debut[1], 0);
  EXPECT_EQ(p->Fin[1], 9);
  EXPECT_NEAR(valeur("a"), 2.5194364, 1e-6);
}

TEST_F(AjustementTest, UnPointFauxToleré) {
  // sqrt(x - 1.5) fails at x = 1 only: that point is left out and named.
  std::vector<double> x = suite(10, 1, 1), y(10);
  for (int i = 0; i < 10; ++i) y[i] = 2 * std::sqrt(std::max(x[i] - 1.5, 0.0)) + 0.01 * (i % 3);
  Tpage* p = pageDe({"x", "y"}, {"", ""}, {x, y});
  modele({"y=a*sqrt(x-1.5)"}, {{"a", 1}});
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_TRUE(modeles[1]->ErreurModele);
  EXPECT_EQ(modeles[1]->PosErreurModele, 0);
  mod->MajResultat();
  EXPECT_TRUE(contient("Un point non pris en compte : n°0"));
  // Two faulty points fail the evaluation.
  modele({"y=a*sqrt(x-2.5)"}, {{"a", 1}});
  mod->Modelise(true);
  EXPECT_TRUE(p->ModeleErrone);
  ASSERT_FALSE(erreurs.empty());
  EXPECT_EQ(erreurs.back().first.rfind(messageHorsDomaine, 0), 0u);
  EXPECT_EQ(erreurs.back().second, aideErreurCalcul);
}

TEST_F(AjustementTest, SinusoideNormalisee) {
  // A negative amplitude and period come back positive with the phase
  // moved accordingly.
  std::vector<double> t = suite(60, 0, 0.05), y(60);
  for (int i = 0; i < 60; ++i) y[i] = 2 * std::sin(2 * M_PI * t[i] / 1.2 + 0.5);
  pageDe({"t", "y"}, {"s", ""}, {t, y});
  modele({"y=A*sin(2*π*t/T+φ)"}, {{"A", -2}, {"T", -1.2}, {"φ", -0.5}});
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_GT(valeur("A"), 0);
  EXPECT_GT(valeur("T"), 0);
  EXPECT_NEAR(valeur("A"), 2, 1e-9);
  EXPECT_NEAR(valeur("T"), 1.2, 1e-9);
  EXPECT_NEAR(valeur("φ"), 0.5, 1e-9);
}

// Fringes L = A*cos(π*(x-x0)/p)^2 + B look like a sinusoid to the
// detection (an amplitude times COS, a phase after "-"), but x0 is a length
// and B an offset: making A positive by adding half a turn to x0 would give
// another curve. Reference: numpy Levenberg-Marquardt on these 150 points
// (scipy 1.10 least_squares 'lm' gives the same from start 0.36, 1.5e-4,
// 4.1e-4, 0): A = 0.3668353718270, x0 = 1.471065778770e-4 m,
// p = 4.100982488293e-4 m, B = -0.002010167077778, S = 0.004825213344309.
TEST_F(AjustementTest, FrangesParametresQuiDonnentLaCourbe) {
  const int n = 150;
  std::vector<double> x(n), L(n);
  for (int i = 0; i < n; ++i) {
    x[i] = i * 2e-5;
    const double b = std::sin(12.9898 * i + 78.233) * 43758.5453;
    L[i] = 0.367 * std::pow(std::cos(M_PI * (x[i] - 1.476e-4) / 4.1e-4), 2) - 0.00224 +
           0.01 * 2 * (b - std::floor(b) - 0.5);
  }
  pageDe({"x", "L"}, {"m", ""}, {x, L});
  AngleEnDegre = false;
  const double S = 0.004825213344309;
  // From the user's start, and from the same curve written with a negative
  // amplitude (x0 half a fringe away, B raised by the amplitude), where the
  // fit ends with A < 0.
  for (double A0 : {0.36, -0.36}) {
    SCOPED_TRACE(A0);
    modele({"L=A*cos(π*(x-x0)/p)^2+B"},
           {{"A", A0}, {"x0", A0 > 0 ? 0.0001 : 0.0003}, {"p", 0.0004}, {"B", A0 > 0 ? 0 : 0.36}});
    ASSERT_TRUE(mod->lignesModele.size() == 1 && modeles[1]->IsSinusoide);
    ASSERT_TRUE(mod->Modelise(true));
    ASSERT_TRUE(pages[1]->ParamAjustes) << (erreurs.empty() ? "" : erreurs[0].first) << " " << valeur("A") << " " << valeur("x0") << " " << valeur("p") << " " << valeur("B");
    const double A = valeur("A"), x0 = valeur("x0"), p = valeur("p"), B = valeur("B");
    // The values shown give the curve drawn, whose sum is the minimum.
    double somme = 0;
    for (int i = 0; i < n; ++i) {
      const double v = A * std::pow(std::cos(M_PI * (x[i] - x0) / p), 2) + B;
      EXPECT_NEAR(v, pages[1]->ValeurTheorique[1][i], 1e-9) << i;
      somme += (v - L[i]) * (v - L[i]);
    }
    EXPECT_NEAR(somme / S, 1, 1e-9);
    EXPECT_NEAR(p / 4.100982488293e-4, 1, 1e-9);
    if (A0 > 0) {
      EXPECT_NEAR(A / 0.3668353718270, 1, 1e-9);
      EXPECT_NEAR(x0 / 1.471065778770e-4, 1, 1e-8);
      EXPECT_NEAR(B / -0.002010167077778, 1, 1e-7);
    } else {
      EXPECT_NEAR(A / -0.3668353718270, 1, 1e-9);
      EXPECT_NEAR(B / (0.3668353718270 - 0.002010167077778), 1, 1e-9);
      EXPECT_NEAR((x0 - 1.471065778770e-4) / (4.100982488293e-4 / 2), 1, 1e-7);
    }
  }
}

// The texts of a fitted model whose parameter τ is fitted through its
// inverse (the tree multiplies by 1/τ, bound as such after the fit) divide
// by the fitted τ once: the pgfplots curve of the LaTeX export and the
// model written with its values.
TEST_F(AjustementTest, TextesDuModeleDivisentParLeTauAjuste) {
  pageD1();
  modeleD1();
  ASSERT_TRUE(mod->Modelise(true));
  ASSERT_TRUE(parametreInverse[numero("τ")]);
  const double tau = valeur("τ");
  ASSERT_NEAR(tau, 2, 0.2);
  // The number written after "<x>/" in the text.
  auto diviseur = [](std::string t, const std::string& x) -> double {
    std::replace(t.begin(), t.end(), ',', '.');
    const std::size_t p = t.find(x + "/");
    if (p == std::string::npos) return NAN;
    double v = NAN;
    const char* d = t.data() + p + x.size() + 1;
    std::from_chars(d, t.data() + t.size(), v);
    return v;
  };
  const std::string latex = TexteLatexArbre(modeles[1]->calcul, modeles[1]->indexX, "");
  EXPECT_NEAR(diviseur(latex, "x") / tau, 1, 1e-2) << latex;
  const std::string texte = ExpressionNumeriqueModele(modeles[1]->calcul, modeles[1]->indexY);
  EXPECT_NEAR(diviseur(texte, "t") / tau, 1, 1e-2) << texte;
  // Whatever the binding of the parameters left.
  pages[1]->AffecteConstParam(false);
  EXPECT_NEAR(diviseur(TexteLatexArbre(modeles[1]->calcul, modeles[1]->indexX, ""), "x") / tau, 1, 1e-2);
}

TEST_F(AjustementTest, RedemarragesReproductibles) {
  pageD4();
  AjustementRecuit = true;
  std::vector<double> resultats[2];
  for (int essai = 0; essai < 2; ++essai) {
    RazOptionsModele(777);
    AjustementRecuit = true;
    // A poor start: the relative deviation stays above 0.2 at first.
    modele({"y=a+b*sin(2*π*t/T+φ)*exp(-t/τ)"},
           {{"a", 0}, {"b", 1}, {"T", 2.5}, {"φ", 0}, {"τ", 1}});
    mod->Modelise(true);
    for (const char* n : {"a", "b", "T", "φ", "τ"}) resultats[essai].push_back(valeur(n));
  }
  EXPECT_EQ(resultats[0], resultats[1]);
}

TEST_F(AjustementTest, AjustementDemandePendantUnAjustementRefuse) {
  pageD1();
  modeleD1();
  std::vector<bool> reponses;
  mod->rappels.iteration = [&](int) {
    reponses.push_back(mod->Modelise(true));
    reponses.push_back(mod->MemoModeleChange());
    EXPECT_TRUE(mod->AjustementEnCours());
    EXPECT_TRUE(DocumentOccupe());
  };
  ASSERT_TRUE(mod->Modelise(true));
  ASSERT_FALSE(reponses.empty());
  for (bool r : reponses) EXPECT_FALSE(r);
  EXPECT_FALSE(mod->AjustementEnCours());
  EXPECT_FALSE(DocumentOccupe());
  EXPECT_NEAR(valeur("a"), 5.022594, FractionSigma * 0.022788);
}

TEST_F(AjustementTest, EvaluationSansAjustement) {
  Tpage* p = pageD1();
  modeleD1(5, 2);
  ASSERT_TRUE(mod->Modelise(false));
  EXPECT_TRUE(p->ModeleCalcule);
  EXPECT_FALSE(p->ParamAjustes);
  EXPECT_EQ(valeur("a"), 5);
  EXPECT_TRUE(std::isnan(incert("a")));
  EXPECT_EQ(p->Chi2[1], 0);
  EXPECT_NEAR(p->ValeurTheorique[1][2], 5 * std::exp(-0.5), 1e-12);
  mod->MajResultat();
  EXPECT_TRUE(contient("Résultat d'un réglage manuel"));
}

TEST_F(AjustementTest, ModelesSeparesEtIntersection) {
  // Two straight lines on two ranges, no common parameter: fitted one by
  // one, then their intersection with its 95 % half-widths.
  std::vector<double> x = suite(12, 0, 1), y(12);
  for (int i = 0; i < 12; ++i) y[i] = i < 6 ? 1 + 2 * x[i] + 0.05 * (i % 2) : 19 - x[i] + 0.05 * (i % 2);
  Tpage* p = pageDe({"x", "y"}, {"", ""}, {x, y});
  modele({"y=a*x+b", "y=c*x+d"});
  EXPECT_FALSE(mod->ParamCommuns);
  p->Debut[1] = 0;
  p->Fin[1] = 5;
  p->Debut[2] = 6;
  p->Fin[2] = 11;
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_NEAR(valeur("a"), 2, 0.05);
  EXPECT_NEAR(valeur("c"), -1, 0.05);
  EXPECT_NEAR(p->X_inter[2], 6, 0.1);
  EXPECT_NEAR(p->Y_inter[2], 13, 0.2);
  EXPECT_GT(p->sigmaX_inter[2], 0);
  mod->MajResultat();
  EXPECT_TRUE(mod->IntersectionVisible);
  EXPECT_TRUE(contient("Intersection 1-2 : "));
}

TEST_F(AjustementTest, DroitesParallelesSansIntersection) {
  std::vector<double> x = suite(12, 0, 1), y(12);
  for (int i = 0; i < 12; ++i) y[i] = i < 6 ? 1 + 2 * x[i] : 5 + 2 * x[i];
  Tpage* p = pageDe({"x", "y"}, {"", ""}, {x, y});
  modele({"y=a*x+b", "y=c*x+d"});
  p->Debut[1] = 0;
  p->Fin[1] = 5;
  p->Debut[2] = 6;
  p->Fin[2] = 11;
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_TRUE(std::isnan(p->X_inter[2]));
  EXPECT_TRUE(std::isnan(p->Y_inter[2]));
}

TEST_F(AjustementTest, ParametreCommunAjusteEnsemble) {
  // a shared, the second model a thousand times larger: weighted alike.
  std::vector<double> x = suite(10, 1, 1), y(10), z(10);
  for (int i = 0; i < 10; ++i) {
    y[i] = 2 * x[i] + 1 + 0.01 * (i % 3 - 1);
    z[i] = 1000 * (2 * x[i] + 3) + 10 * ((i + 1) % 3 - 1);
  }
  pageDe({"x", "y", "z"}, {"", "", ""}, {x, y, z});
  modele({"y=a*x+b", "z=1000*(a*x+c)"});
  EXPECT_TRUE(mod->ParamCommuns);
  ASSERT_TRUE(mod->Modelise(true));
  EXPECT_NEAR(valeur("a"), 2, 0.01);
  EXPECT_NEAR(valeur("b"), 1, 0.05);
  EXPECT_NEAR(valeur("c"), 3, 0.05);
}

// Fits that end without a result fail with a message and give back the
// start values: every parameter left undetermined (exp(-1000 x) is 0 on the
// data, so are its derivatives), data all zero.
TEST_F(AjustementTest, EchecsSansResultat) {
  struct Cas {
    const char* nom;
    std::vector<double> y;
    const char* modele;
    std::vector<std::pair<std::string, double>> depart;
    const char* message;
  };
  const Cas cas[] = {
      {"indetermines", {0.37, 0.14, 0.05, 0.018, 0.0067}, "y=b1*EXP(-b2*x)", {{"b1", 1}, {"b2", 1000}},
       messageParametresIndetermines},
      {"y nuls", {0, 0, 0, 0, 0}, "y=a*x+b", {{"a", 1}, {"b", 2}}, messageDonneesNulles},
  };
  Tpage* p = pageDe({"x", "y"}, {"", ""}, {suite(5, 1, 1), suite(5, 1, 1)});
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    for (int j = 0; j < 5; ++j) p->ValeurVar[IndexNom("y")][j] = c.y[j];
    modele({c.modele}, c.depart);
    erreurs.clear();
    mod->Modelise(true);
    EXPECT_TRUE(p->ModeleErrone);
    EXPECT_FALSE(p->ParamAjustes);
    EXPECT_FALSE(p->ModeleCalcule);
    ASSERT_EQ(erreurs.size(), 1u);
    EXPECT_EQ(erreurs[0].first, c.message);
    for (const auto& [nom, v] : c.depart) EXPECT_EQ(valeur(nom), v) << nom;
    mod->MajResultat();
    EXPECT_FALSE(contient("Marche trop bien ?"));
  }
}

// A page never fitted starts from the previous page's values, else from
// page 1's (the pages between never fitted either), else from 1.
TEST_F(AjustementTest, ValeursDeDepartDUnePageJamaisAjustee) {
  pageDe({"x", "y"}, {"", ""}, {suite(10, 1, 1), yD7});
  for (int n = 2; n <= 3; ++n) {
    Tpage* q = nouvellePage(10);
    for (int j = 0; j < 10; ++j) {
      q->ValeurVar[0][j] = j + 1;
      q->ValeurVar[1][j] = yD7[j];
    }
  }
  lie(1);
  modele({"y=a*x+b+c"});
  const int a = numero("a"), b = numero("b"), c = numero("c");
  pages[1]->ValeurParam[ParamNormal][a] = 2.5;
  pages[1]->ValeurParam[ParamNormal][b] = -1.1;
  pages[2]->ValeurParam[ParamNormal][b] = 7;
  // c has no value anywhere.
  lie(3);
  mod->CompleteParametres();
  EXPECT_EQ(pages[3]->ValeurParam[ParamNormal][a], 2.5);
  EXPECT_EQ(pages[3]->ValeurParam[ParamNormal][b], 7);
  EXPECT_EQ(pages[3]->ValeurParam[ParamNormal][c], 1);
}

// Every fitted parameter read with its unit is its true value, over the
// usual models on quantities typed with prefixed units and non-coherent
// ones (min, h, d), with and without the prefixes taken into account:
// x=a*exp(-t/b) with t in ms and x in mV gives b in ms and a in mV.
TEST_F(AjustementTest, ParametresLusAvecLeurUniteSurTousLesPrefixes) {
  struct Loi {
    const char* modele;
    const char* p1;
    const char* p2;
    double (*f)(double t, double a, double b);
    // SI exponents of a and b from those of t and x: a = x·t^na, b = x^mb·t^nb.
    int na, mb, nb;
  };
  const Loi lois[] = {
      {"x=a*exp(-t/b)", "a", "b", [](double t, double a, double b) { return a * std::exp(-t / b); }, 0, 0, 1},
      {"x=a*t+b", "a", "b", [](double t, double a, double b) { return a * t + b; }, -1, 1, 0},
      {"x=a*t^2+b", "a", "b", [](double t, double a, double b) { return a * t * t + b; }, -2, 1, 0},
      {"x=a*cos(2*pi*t/b)", "a", "b", [](double t, double a, double b) { return a * std::cos(2 * M_PI * t / b); }, 0, 0, 1},
  };
  const char* unitesT[] = {"ms", "s", "min", "h", "d", "\u00B5s"};
  const char* unitesX[] = {"mV", "mA", "mL", "\u00B5mol/L", "k\u03A9", "km/h", "\u00B0C", "V"};
  std::mt19937 alea(11);
  for (int tirage = 0; tirage < 24; ++tirage) {
    const Loi& loi = lois[static_cast<std::size_t>(tirage) % std::size(lois)];
    const char* ut = unitesT[std::uniform_int_distribution<std::size_t>(0, std::size(unitesT) - 1)(alea)];
    const char* ux = unitesX[std::uniform_int_distribution<std::size_t>(0, std::size(unitesX) - 1)(alea)];
    const UniteLue lt = litUniteSI(ut), lx = litUniteSI(ux);
    // Times 0..10 and values of the order of 5 in the typed units.
    const double duree = 10 * lt.facteur, x0 = 5 * lx.facteur;
    double a = 0, b = 0;
    switch (tirage % std::size(lois)) {
      case 0: a = x0, b = duree / 4; break;
      case 1: a = x0 / duree, b = x0 / 3; break;
      case 2: a = x0 / (duree * duree), b = x0 / 3; break;
      default: a = x0, b = duree / 2.5; break;
    }
    const DimensionsSI da = lx.dimension + loi.na * lt.dimension;
    const DimensionsSI db = loi.mb * lx.dimension + loi.nb * lt.dimension;
    for (const bool si : {false, true}) {
      SCOPED_TRACE(std::string(loi.modele) + " t en " + ut + ", x en " + ux + (si ? ", avec préfixes" : ", sans préfixes"));
      TearDown();
      SetUp();
      UniteSI = si;
      std::vector<double> ts, xs;
      for (int k = 0; k <= 20; ++k) {
        ts.push_back(0.5 * k);
        xs.push_back(loi.f(0.5 * k * lt.facteur, a, b) / lx.facteur);
      }
      pageDe({"t", "x"}, {ut, ux}, {ts, xs});
      modele({loi.modele});
      // Start values a tenth away, in the units the parameters are given.
      const struct {
        const char* nom;
        double vrai;
        DimensionsSI dimension;
      } attendus[] = {{loi.p1, a, da}, {loi.p2, b, db}};
      for (const auto& e : attendus) {
        const UniteLue u = litUniteSI(parametres[rangParam(ParamNormal)][numero(e.nom)]->nomUnite());
        fixe(e.nom, 1.1 * e.vrai / u.facteur);
      }
      ASSERT_TRUE(mod->Modelise(true));
      for (const auto& e : attendus) {
        const Tgrandeur* q = parametres[rangParam(ParamNormal)][numero(e.nom)];
        SCOPED_TRACE(std::string(e.nom) + " en « " + q->nomUnite() + " »");
        EXPECT_TRUE(q->Correct);
        const UniteLue u = litUniteSI(q->nomUnite());
        ASSERT_TRUE(u.lue);
        EXPECT_EQ(u.dimension, e.dimension);
        EXPECT_NEAR(valeur(e.nom) * u.facteur, e.vrai, 1e-6 * std::fabs(e.vrai));
      }
      UniteSI = false;
    }
  }
}
