// The least-squares solver alone, on small problems whose answers are known
// in closed form or from NIST's certified values.
#include "numeric/moindrescarres.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "numeric/modules.h"

namespace {

// y = f(x, v) over points, the derivatives by parameter given with f.
struct Probleme final : TproblemeMC {
  using Tmodele = std::function<double(double x, const TtableauMC& v, int k)>;  // k = 0: value
  std::vector<double> x, y;
  Tmodele f;
  int p;
  TtableauMC v{};
  int evaluations = 0;
  Probleme(std::vector<double> vx, std::vector<double> vy, int nbre, Tmodele modele)
      : x(std::move(vx)), y(std::move(vy)), f(std::move(modele)), p(nbre) {}

  double valeur(int i) const override { return v[static_cast<std::size_t>(i)]; }
  void fixe(int i, double val) override { v[static_cast<std::size_t>(i)] = val; }
  bool evalue(TsolveurMC& s, bool derivees) override {
    ++evaluations;
    for (std::size_t j = 0; j < x.size(); ++j) {
      const double r = f(x[j], v, 0) - y[j];
      if (!std::isfinite(r)) return false;
      s.sommes[1].S += r * r;
      if (!derivees) continue;
      for (int a = 1; a <= p; ++a) {
        const double da = f(x[j], v, a);
        s.g[static_cast<std::size_t>(a)] += r * da;
        for (int b = 1; b <= a; ++b) s.A[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] += f(x[j], v, b) * da;
      }
    }
    return true;
  }

  // A solver over this problem, every parameter moved, from the start given.
  TsolveurMC solveur(const std::vector<double>& depart) {
    for (int i = 1; i <= p; ++i) v[static_cast<std::size_t>(i)] = depart[static_cast<std::size_t>(i - 1)];
    TsolveurMC s(*this, p, 1, 1);
    for (int i = 1; i <= p; ++i) s.bouge[static_cast<std::size_t>(i)] = true;
    for (double yj : y) s.sommes[1].sommeY += yj * yj;
    s.sommes[1].points = static_cast<int>(x.size());
    return s;
  }
  TissueMC ajuste(TsolveurMC& s) {
    s.evalue(true);
    s.copie(s.depart);
    s.copie(s.accepte);
    return s.itere();
  }
};

class MoindresCarres : public ::testing::Test {
protected:
  void SetUp() override { RazCoeur(); }
  void TearDown() override { RazCoeur(); }
};

// y = a*x + b through 1, 3, 2, 5 at x = 0..3: closed form a = 1.1, b = 1.1
// (x̄ = 1.5, ȳ = 2.75, Sxy = 5.5, Sxx = 5), residuals -0.1, 0.8, -1.3, 0.6,
// sum 2.7, σ² = 2.7/2, u(a) = sqrt(σ²/Sxx), u(b) = sqrt(σ² (1/4 + x̄²/Sxx)).
// Gauss-Newton lands on the minimum; Levenberg-Marquardt stops once the
// parameters settle far within their uncertainties.
TEST_F(MoindresCarres, DroiteCommeLaFormeFermee) {
  for (const bool levenberg : {false, true}) {
    SCOPED_TRACE(levenberg ? "Levenberg-Marquardt" : "Gauss-Newton");
    Probleme pb({0, 1, 2, 3}, {1, 3, 2, 5}, 2, [](double x, const TtableauMC& v, int k) {
      return k == 0 ? v[1] * x + v[2] : k == 1 ? x : 1.0;
    });
    TsolveurMC s = pb.solveur({0, 0});
    s.levenberg = levenberg;
    ASSERT_EQ(pb.ajuste(s), TissueMC::Reussi);
    EXPECT_TRUE(s.converge);
    EXPECT_FALSE(s.arret);
    const double ua = std::sqrt(1.35 / 5), ub = std::sqrt(1.35 * (0.25 + 2.25 / 5));
    EXPECT_NEAR(pb.v[1], 1.1, levenberg ? 1e-4 * ua : 1e-12);
    EXPECT_NEAR(pb.v[2], 1.1, levenberg ? 1e-4 * ub : 1e-12);
    EXPECT_NEAR(s.sommes[1].S, 2.7, 1e-12);
    EXPECT_EQ(s.nu, 2);
    EXPECT_NEAR(s.incertitude[1], ua, 1e-12);
    EXPECT_NEAR(s.incertitude[2], ub, 1e-12);
    // The 95 % interval: Student's t for 2 degrees of freedom (4.303,
    // written 4.3 in the program's table) times the uncertainty.
    EXPECT_NEAR(s.incertitude95[1], 4.3 * ua, 1e-12);
    EXPECT_NEAR(s.incertitude95[2], 4.3 * ub, 1e-12);
  }
  // Gauss-Newton: the first step lands on the minimum, the second finds
  // nothing left to gain.
  Probleme pb({0, 1, 2, 3}, {1, 3, 2, 5}, 2, [](double x, const TtableauMC& v, int k) {
    return k == 0 ? v[1] * x + v[2] : k == 1 ? x : 1.0;
  });
  TsolveurMC s = pb.solveur({0, 0});
  ASSERT_EQ(pb.ajuste(s), TissueMC::Reussi);
  EXPECT_EQ(s.iterations, 2);
}

// The damping: one parameter of y = a*x, A = Σx² = 14 and g = -Σxy at a = 0;
// the step is -g / (A (1 + λ)) when the column's scale is its current norm.
TEST_F(MoindresCarres, AmortissementRaccourcitLePas) {
  Probleme pb({1, 2, 3}, {2, 4, 6}, 1, [](double x, const TtableauMC& v, int k) { return k == 0 ? v[1] * x : x; });
  TsolveurMC s = pb.solveur({0});
  s.evalue(true);
  for (const double lambda : {0.0, 0.001, 1.0, 100.0}) {
    s.lambda = lambda;
    s.resoutNormales();
    EXPECT_NEAR(s.delta[1], 28.0 / (14 * (1 + lambda)), 1e-12) << lambda;
  }
  // Scaled by a column norm larger than the current one (the largest met
  // earlier in the fit, here 3 sqrt(14)): the step is -g / (A + λ D²).
  s.echelleColonne[1] = 3 * std::sqrt(14.0);
  for (const double lambda : {0.0, 0.001, 1.0, 100.0}) {
    s.lambda = lambda;
    s.resoutNormales();
    EXPECT_NEAR(s.delta[1], 28.0 / (14 + lambda * 9 * 14), 1e-12) << lambda;
  }
}

// a and b only as their product: the normal matrix is singular. The second
// is undetermined (no step, no uncertainty) and named as such; the first
// is fitted (a*b = 2 with b = 1). A model moved by no parameter at all
// leaves every parameter undetermined: no result, the start given back.
TEST_F(MoindresCarres, ParametreIndetermine) {
  Probleme pb({1, 2, 3}, {2, 4, 6}, 2, [](double x, const TtableauMC& v, int k) {
    return k == 0 ? v[1] * v[2] * x : k == 1 ? v[2] * x : v[1] * x;
  });
  TsolveurMC s = pb.solveur({1, 1});
  ASSERT_EQ(pb.ajuste(s), TissueMC::Reussi);
  EXPECT_FALSE(s.indetermine[1]);
  EXPECT_TRUE(s.indetermine[2]);
  EXPECT_TRUE(std::isnan(s.incertitude[2]));
  EXPECT_NEAR(pb.v[1] * pb.v[2], 2, 1e-12);
  EXPECT_EQ(pb.v[2], 1);

  Probleme plat({1, 2, 3}, {2, 4, 6}, 1, [](double x, const TtableauMC&, int k) { return k == 0 ? x : 0.0; });
  TsolveurMC s2 = plat.solveur({5});
  EXPECT_EQ(plat.ajuste(s2), TissueMC::AucunDetermine);
  EXPECT_EQ(plat.v[1], 5);
}

// The pivot threshold: y = a*x + b*(x + δ e(x)) over x = 1, 2, 3, with e
// orthogonal to x (1, -2, 1). Scaled to a unit diagonal, b's pivot is
// sin² of the angle between the two columns, δ²|e|² / (|x|² + δ²|e|²):
// 1e-12 keeps b determined, 1e-14 is below the threshold (1e-13) and
// leaves it undetermined; a is fitted either way (y = 2x).
TEST_F(MoindresCarres, SeuilDuPivot) {
  for (const double pivot : {1e-12, 1e-14}) {
    SCOPED_TRACE(pivot);
    const double delta = std::sqrt(pivot * 14 / 6 / (1 - pivot));
    Probleme pb({1, 2, 3}, {2, 4, 6}, 2, [delta](double x, const TtableauMC& v, int k) {
      const double c = x + delta * (3 * (x - 2) * (x - 2) - 2);
      return k == 0 ? v[1] * x + v[2] * c : k == 1 ? x : c;
    });
    TsolveurMC s = pb.solveur({1, 0});
    ASSERT_EQ(pb.ajuste(s), TissueMC::Reussi);
    EXPECT_FALSE(s.indetermine[1]);
    EXPECT_EQ(s.indetermine[2], pivot < 1e-13);
    EXPECT_NEAR(pb.v[1] + pb.v[2], 2, 1e-6);
  }
}

// NIST StRD BoxBOD, y = b1 (1 - exp(-b2 x)), from NIST's first start
// (1, 1): Gauss-Newton halves its far too long first steps until the sum
// falls, Levenberg-Marquardt shortens them through its trust region; both
// reach the certified b1 = 213.80940889,
// b2 = 0.54723748542 (standard errors 12.354515176, 0.10455993237) within
// 1e-4 of the standard errors, and the certified residual sum of squares
// 1168.0088766.
TEST_F(MoindresCarres, LevenbergEtGaussNewtonDepuisUnDepartLointain) {
  auto modele = [](double x, const TtableauMC& v, int k) {
    const double e = std::exp(-v[2] * x);
    return k == 0 ? v[1] * (1 - e) : k == 1 ? 1 - e : v[1] * x * e;
  };
  for (const bool levenberg : {false, true}) {
    SCOPED_TRACE(levenberg ? "Levenberg-Marquardt" : "Gauss-Newton");
    Probleme pb({1, 2, 3, 5, 7, 10}, {109, 149, 149, 191, 213, 224}, 2, modele);
    TsolveurMC s = pb.solveur({1, 1});
    s.levenberg = levenberg;
    const TissueMC issue = pb.ajuste(s);
    ASSERT_EQ(issue, TissueMC::Reussi);
    EXPECT_FALSE(s.arret);
    EXPECT_NEAR(pb.v[1], 213.80940889, 1e-4 * 12.354515176);
    EXPECT_NEAR(pb.v[2], 0.54723748542, 1e-4 * 0.10455993237);
    EXPECT_NEAR(s.incertitude[1] / 12.354515176, 1, 1e-6);
    EXPECT_NEAR(s.incertitude[2] / 0.10455993237, 1, 1e-6);
    EXPECT_NEAR(s.sommes[1].S / 1168.0088766, 1, 1e-10);
  }
}

// A step that leads outside the model's domain is halved back inside it;
// a start outside it fails the first evaluation.
TEST_F(MoindresCarres, PasHorsDuDomaineDivise) {
  // y = sqrt(a - x) through a = 10 at x = 0..5. From a = 30 the full first
  // step goes to a = 3.57 (a square root of a negative at x = 4 and 5).
  std::vector<double> xs, ys;
  for (int i = 0; i <= 5; ++i) {
    xs.push_back(i);
    ys.push_back(std::sqrt(10.0 - i));
  }
  Probleme pb(xs, ys, 1, [](double x, const TtableauMC& v, int k) {
    return k == 0 ? std::sqrt(v[1] - x) : 0.5 / std::sqrt(v[1] - x);
  });
  TsolveurMC s = pb.solveur({30});
  ASSERT_EQ(pb.ajuste(s), TissueMC::Reussi);
  EXPECT_NEAR(pb.v[1], 10, 1e-10);

  TsolveurMC dehors = pb.solveur({4});
  dehors.evalue(true);
  EXPECT_TRUE(dehors.erreur);
}

}  // namespace
