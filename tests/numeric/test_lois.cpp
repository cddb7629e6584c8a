// Statistical laws, Student tables, runs test and signal generators.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numeric/fmath.h"
#include "numeric/lois.h"
#include "numeric/modules.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The functions under test keep state between calls: the comb's tolerance, the angle unit, the
// random generator and the bit being held. Resetting before each test gives the initial values
// that some checks rely on; resetting after it keeps a changed setting from reaching the tests
// that follow.
class Lois : public ::testing::Test {
protected:
  void SetUp() override {
    RazCoeur();
  }
  void TearDown() override {
    RazCoeur();
  }
};

TEST_F(Lois, CreneauEtTriangle) {
  struct Cas {
    double t, f, rapport, creneau;
  };
  // The signal is 1 while the fractional part of t*f is below rapport, and -1 after. For t = -0.9
  // that part is 0.1, not -0.9, hence 1; at exactly 0.25 the low level has already begun.
  for (const Cas& c : {Cas{0.1, 1, 0.25, 1}, Cas{0.3, 1, 0.25, -1}, Cas{-0.5, 1, 0.25, -1},
                       Cas{-0.9, 1, 0.25, 1}, Cas{2.05, 10, 0.6, 1}, Cas{0.25, 1, 0.25, -1}})
    EXPECT_EQ(SignalCreneau(c.t, c.f, c.rapport), c.creneau) << c.t;
  EXPECT_TRUE(std::isnan(SignalCreneau(NaN, 1, 0.5)));

  // The third argument is the share of the period spent rising from -1 to 1. With 0.2, the rise
  // crosses 0 at 0.1 and the fall, from 0.2 to 1, crosses it at 0.6.
  EXPECT_DOUBLE_EQ(SignalTriangle(0.0, 1, 0.5), -1.0);
  EXPECT_DOUBLE_EQ(SignalTriangle(0.5, 1, 0.5), 1.0);
  EXPECT_DOUBLE_EQ(SignalTriangle(0.75, 1, 0.5), 0.0);
  EXPECT_NEAR(SignalTriangle(0.125, 2, 0.5), 0.0, 1e-15);  // phi = 0.25, rising
  EXPECT_NEAR(SignalTriangle(0.1, 1, 0.2), 0.0, 1e-15);  // rising half way
  EXPECT_NEAR(SignalTriangle(0.6, 1, 0.2), 0.0, 1e-15);  // falling half way
}

TEST_F(Lois, BitAleatoireTenuParPeriode) {
  // Initial key 0: the first step 0 returns the initial value without drawing.
  EXPECT_EQ(BitAleatoire(0.2, 1.0, 1), 1.0);
  // -0.4 still belongs to step 0, so the step number is not the floor of t over the period, which
  // would be -1 and would cause a draw.
  EXPECT_EQ(BitAleatoire(-0.4, 1.0, 1), 1.0);
  InitialiseHasard(42);
  for (int nb : {1, 3, 8}) {
    // Step 0 is left out as the initial key. The step also changes from 39 back to 1 between two
    // values of nb, so no value held from another range is checked.
    for (int pas = 1; pas < 40; ++pas) {
      const double v = BitAleatoire(pas * 0.01, 0.01, nb);
      EXPECT_GE(v, 0.0);
      // With nb bits the value is a whole number from 0 to 2^nb - 1, so 0 to 7 for nb = 3.
      EXPECT_LT(v, std::ldexp(1.0, nb));
      EXPECT_EQ(v, std::trunc(v));
      // Same step, same value.
      EXPECT_EQ(BitAleatoire(pas * 0.01 + 0.004, 0.01, nb), v);
    }
  }
  // A step number beyond 64 bits must not be undefined behaviour.
  const double v = BitAleatoire(1e300, 1e-10, 8);
  // 1e300 / 1e-10 would be 1e310, beyond even a double. The comparison also fails on NaN.
  EXPECT_GE(v, 0.0);
}

TEST_F(Lois, Peigne) {
  // Initial tolerance 1: every t passes.
  for (double t : {0.0, 0.3, 0.5, -2.7, 10.49}) EXPECT_EQ(FonctionPeigne(1.0, t), 1.0) << t;
  // From here t must lie near a multiple of the period: 3.02 and -2.98 are 0.02 away and pass, 3.2
  // is 0.2 away and does not.
  tolerancePeigne = 0.05;
  EXPECT_EQ(FonctionPeigne(1.0, 3.02), 1.0);
  EXPECT_EQ(FonctionPeigne(1.0, -2.98), 1.0);
  EXPECT_EQ(FonctionPeigne(1.0, 3.2), 0.0);
  EXPECT_EQ(FonctionPeigne(0.5, 1.74), 0.0);
  RazLois();
  EXPECT_EQ(tolerancePeigne, 1.0);
}

TEST_F(Lois, ModuloIntervalle) {
  EXPECT_DOUBLE_EQ(ModuloIntervalle(370, -180, 180), 10);
  EXPECT_DOUBLE_EQ(ModuloIntervalle(-190, -180, 180), 170);
  EXPECT_DOUBLE_EQ(ModuloIntervalle(180, -180, 180), -180);  // [mini, maxi)
  EXPECT_DOUBLE_EQ(ModuloIntervalle(2.5, 0, 1), 0.5);
  // Beyond 2^31 periods the floor stays exact.
  EXPECT_DOUBLE_EQ(ModuloIntervalle(3e9 + 0.25, 0, 1), 0.25);
  // An interval of zero width has no period to reduce by, and the answer is NaN.
  EXPECT_TRUE(std::isnan(ModuloIntervalle(1, 2, 2)));
  EXPECT_TRUE(std::isnan(ModuloIntervalle(NaN, 0, 1)));
}

TEST_F(Lois, BesselJ) {
  // Reference: scipy.special.jv 1.10.1.
  struct Cas {
    double x;
    int n;
    double j;
  };
  // The tolerance is in effect absolute, 1e-13, because J_n never exceeds 1 in size. The rows
  // cover zero, an order well above the argument and a large argument.
  for (const Cas& c : {Cas{0.0, 0, 1.0}, Cas{1.0, 1, 0.44005058574493355},
                       Cas{10.0, 0, -0.24593576445134824}, Cas{27.0, 2, -0.06262453100451615},
                       Cas{2.5, 3, 0.21660039103911358}, Cas{50.0, 5, -0.08140024769656966},
                       Cas{5.0, 20, 2.7703300521289436e-11},
                       Cas{1e4, 0, -0.0070961603533888015}, Cas{0.0, 3, 0.0}})
    EXPECT_NEAR(FonctionBesselJ(c.x, c.n), c.j, 1e-13 * std::max(1.0, std::abs(c.j)))
        << c.n << " " << c.x;
  // Parity: J_n(-x) = (-1)^n J_n(x) and J_-n(x) = (-1)^n J_n(x).
  EXPECT_NEAR(FonctionBesselJ(-2.5, 3), -0.21660039103911358, 1e-14);
  EXPECT_NEAR(FonctionBesselJ(-27.0, 2), -0.06262453100451615, 1e-14);
  EXPECT_NEAR(FonctionBesselJ(1.0, -1), -0.44005058574493355, 1e-14);
  EXPECT_NEAR(FonctionBesselJ(-1.0, -1), 0.44005058574493355, 1e-14);
  EXPECT_TRUE(std::isnan(FonctionBesselJ(NaN, 1)));
  EXPECT_EQ(FonctionBesselJ(INFINITY, 1), 0.0);
  // Argument in the user's angle unit: 30 degrees = pi/6 rad.
  AngleEnDegre = true;
  // The angle unit is global, so this check stands last: set earlier, it would turn the radian
  // arguments above into degrees.
  EXPECT_NEAR(FonctionBesselJ(30.0, 1), 0.2529295662442687, 1e-14);
}

TEST_F(Lois, GaussEtDerivees) {
  // scipy.stats.norm.pdf(1.3, 0.5, 2.0); the constant has ten decimals.
  EXPECT_NEAR(DensiteGauss(1.3, 0.5, 2.0), 0.18413507015166167, 1e-10);
  // Central differences check the closed forms. This step balances the two errors: truncation
  // falls with h squared while rounding grows as 1/h, near 1e-10 here, well under the 1e-8
  // allowed.
  const double h = 1e-6;
  for (double x : {-1.0, 0.5, 2.2}) {
    const double dm = (DensiteGauss(x, 0.3 + h, 1.7) - DensiteGauss(x, 0.3 - h, 1.7)) / (2 * h);
    const double ds = (DensiteGauss(x, 0.3, 1.7 + h) - DensiteGauss(x, 0.3, 1.7 - h)) / (2 * h);
    EXPECT_NEAR(DeriveeGaussMoyenne(x, 0.3, 1.7), dm, 1e-8);
    EXPECT_NEAR(DeriveeGaussSigma(x, 0.3, 1.7), ds, 1e-8);
  }
  // At the mean the squared term vanishes, leaving minus the density divided by sigma.
  EXPECT_DOUBLE_EQ(DeriveeGaussSigma(0.3, 0.3, 1.7), -DensiteGauss(0.3, 0.3, 1.7) / 1.7);
  EXPECT_FALSE(std::isfinite(DensiteGauss(1, 0, 0)));  // no trap, no finite value
}

TEST_F(Lois, CombinaisonPoissonBinomiale) {
  EXPECT_EQ(Combinaison(10, 0), 1.0);
  // The order of the arguments does not matter: both calls give C(5,3) = 10.
  EXPECT_EQ(Combinaison(3, 5), 10.0);
  EXPECT_EQ(Combinaison(5, 3), 10.0);
  EXPECT_DOUBLE_EQ(Combinaison(52, 5), 2598960.0);

  // scipy.stats.poisson.pmf
  EXPECT_NEAR(ProbaPoisson(0, 2.5), 0.0820849986238988, 1e-16);
  // A negative count is treated as 0, and a fractional one is rounded to the nearest integer.
  EXPECT_DOUBLE_EQ(ProbaPoisson(-3, 2.5), ProbaPoisson(0, 2.5));
  EXPECT_DOUBLE_EQ(ProbaPoisson(2.6, 4.0), ProbaPoisson(3, 4.0));
  EXPECT_NEAR(ProbaPoisson(2.5, 4.0), 0.1465251111098734, 1e-15);  // ties to even: k = 2
  EXPECT_NEAR(ProbaPoisson(3, 2.5), 0.21376301724973648, 1e-15);
  // 700! and 700^700 both exceed the range of a double, so the law cannot be evaluated factor by
  // factor from its formula.
  EXPECT_NEAR(ProbaPoisson(700, 700), 0.01507680591272902, 1e-13);
  EXPECT_NEAR(ProbaPoisson(150000, 150000), 0.001030063966327749, 1e-11);
  // Dividing by the reference makes the tolerance relative, which suits a value near 1.6e-10.
  EXPECT_NEAR(ProbaPoisson(10, 0.5) / 1.6322616219566214e-10, 1.0, 1e-13);
  EXPECT_TRUE(std::isnan(ProbaPoisson(NaN, 1)));

  // scipy.stats.binom.pmf(k, n, moyenne/n)
  EXPECT_NEAR(ProbaBinomiale(3, 10, 0), 0.028247524899999984, 1e-15);
  EXPECT_NEAR(ProbaBinomiale(3, 10, 4), 0.2001209489999999, 1e-15);
  // The arguments are mean, number of trials and count, so p = 3/10 and ten successes have
  // probability 0.3^10 = 5.9049e-6.
  EXPECT_NEAR(ProbaBinomiale(3, 10, 10), 5.9048999999999975e-06, 1e-18);
  EXPECT_NEAR(ProbaBinomiale(25, 50, 30), 0.04185914925255215, 1e-14);
  EXPECT_EQ(ProbaBinomiale(3, 10, 11), 0.0);
  EXPECT_EQ(ProbaBinomiale(3, 10, -1), 0.0);
  double somme = 0;
  for (int k = 0; k <= 10; ++k) somme += ProbaBinomiale(3, 10, k);
  EXPECT_NEAR(somme, 1.0, 1e-14);
}

TEST_F(Lois, Student) {
  EXPECT_EQ(StudentT95(0), 0.0);
  EXPECT_EQ(StudentT95(-4), 0.0);
  EXPECT_EQ(StudentT99(0), 0.0);
  EXPECT_EQ(StudentT95(1), 12.71);
  EXPECT_EQ(StudentT95(3), 3.182);
  EXPECT_EQ(StudentT95(20), 2.086);
  EXPECT_EQ(StudentT99(1), 63.65);
  EXPECT_EQ(StudentT99(20), 2.845);
  // The first check pins the function's own result beyond the tabulated rows; the next ones
  // measure its distance from the exact quantile, about 6e-4 at 95 %.
  EXPECT_NEAR(StudentT95(21), 2.0802, 5e-5);
  // scipy.stats.t.ppf(0.975, 21) and t.ppf(0.995, 21): the series is close.
  EXPECT_NEAR(StudentT95(21), 2.079613844727662, 1e-3);
  EXPECT_NEAR(StudentT99(21), 2.831359558017186, 5e-3);
  EXPECT_NEAR(StudentT95(100000), 1.96, 1e-4);
}

TEST_F(Lois, TestDesSuites) {
  // Exact two-sided probabilities by enumeration of every arrangement
  // (python3, itertools.combinations).
  struct Cas {
    int suites, plus, moins;
    double p;
  };
  // Run counts at least as far from the mean as the observed one are added up. For 7 runs of 3 and
  // 5 signs the mean is 2*3*5/8 + 1 = 4.75; 7 runs (4 arrangements) and 2 runs (2 arrangements)
  // qualify, so p = 6/56 = 0.107. Ten runs cannot occur with 6 and 4 signs, hence 0.
  for (const Cas& c : {Cas{7, 3, 5, 0.10714285714285714}, Cas{2, 4, 6, 0.009523809523809525},
                       Cas{5, 5, 5, 0.7142857142857143}, Cas{6, 5, 5, 1.0},
                       Cas{3, 8, 7, 0.004662004662004662}, Cas{10, 6, 4, 0.0}})
    EXPECT_NEAR(ProbaTestSuites(c.suites, c.plus, c.moins), c.p, 1e-14)
        << c.suites << " " << c.plus << " " << c.moins;
  // Normal approximation beyond 20 signs: 2 * scipy.stats.norm.sf(|z|).
  EXPECT_NEAR(ProbaTestSuites(6, 12, 11), 0.005593854543183179, 1e-4);
}

}  // namespace
