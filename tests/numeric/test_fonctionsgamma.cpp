/*
 * Checks the sign, logarithm, power, gamma, beta and error functions and the two probabilities,
 * both for the value returned and for the code left in the global erreurMath. A failing call still
 * returns a usable number, such as plus or minus MaxDouble, 0 or 1, so the code is what separates
 * a failure from a real result. The code describes the latest call and must be read before the
 * next one. NaN arguments are expected to come back as NaN. Reference values come from closed
 * forms and from scipy, compared by relative difference where magnitudes vary widely.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numeric/modules.h"
#include "numeric/fonctionsgamma.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The tests write to signeZero and leave error codes behind, so RazCoeur restores the globals on
// both sides; SigneEtLog2, for one, ends with signeZero at 0.
class FonctionsGamma : public ::testing::Test {
protected:
  void SetUp() override { RazCoeur(); }
  void TearDown() override { RazCoeur(); }
};

// Relative difference, exact zero handled.
double ecartRelatif(double a, double b) {
  // The equality test comes first because 0/0 would give NaN, and EXPECT_LE fails on NaN. When
  // only one of the two is zero the result is 1, so an expected 0 has to be met exactly.
  if (a == b) return 0;
  return std::fabs(a - b) / std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

TEST_F(FonctionsGamma, SigneEtLog2) {
  EXPECT_EQ(Signe(2.5), 1);
  EXPECT_EQ(Signe(-1e-300), -1);
  EXPECT_EQ(Signe(0), 1);
  // signeZero is the value Signe returns for 0. It is 1 after RazCoeur, which the line above
  // relies on.
  signeZero = 0;
  EXPECT_EQ(Signe(0), 0);

  EXPECT_EQ(Log2(8), 3);
  EXPECT_EQ(erreurMath, ErrFmathAucune);
  // Zero and negative arguments both return -MaxDouble; only the code separates the singularity at
  // 0 from a value outside the domain.
  EXPECT_EQ(Log2(0), -MaxDouble);
  EXPECT_EQ(erreurMath, ErrFmathSingularite);
  EXPECT_EQ(Log2(-1), -MaxDouble);
  EXPECT_EQ(erreurMath, ErrFmathDomaine);
  EXPECT_NEAR(Log2(0.125), -3, 1e-15);
  EXPECT_EQ(erreurMath, ErrFmathAucune);  // cleared by the next call
}

TEST_F(FonctionsGamma, PuissanceEntiere) {
  struct Cas { double x; int n; double attendu; int code; };
  // An overflow keeps the sign of the true result: (-10)^401 has an odd exponent and gives
  // -MaxDouble. 0^0 is 1 without an error, while 0^-1 is a singularity. The smallest int is a case
  // of its own because its opposite does not fit in an int, so negating n before the loop or
  // division would overflow. For 0.1^320 one unit in the last place is about 5e-4 of the value, so
  // the 1e-15 bound requires the exact subnormal.
  const Cas cas[] = {
      {2, -3, 0.125, ErrFmathAucune},
      {10, 400, MaxDouble, ErrFmathDepassement},
      {-10, 401, -MaxDouble, ErrFmathDepassement},
      {0, -1, MaxDouble, ErrFmathSingularite},
      {0, 0, 1, ErrFmathAucune},
      {0, 5, 0, ErrFmathAucune},
      {7, 0, 1, ErrFmathAucune},
      {7, 1, 7, ErrFmathAucune},
      {-2, 3, -8, ErrFmathAucune},
      {0.5, -4, 16, ErrFmathAucune},
      {0.1, 400, 0, ErrFmathSousDepassement},
      {10, -400, 0, ErrFmathSousDepassement},
      {0.1, 320, 1e-320, ErrFmathAucune},  // subnormal, still a value
      {3, 20, 3486784401.0, ErrFmathAucune},
      {2, std::numeric_limits<int>::min(), 0, ErrFmathSousDepassement},
  };
  for (const Cas& c : cas) {
    // Clearing the code by hand ties what is read below to this row, whether or not the function
    // clears it on success.
    erreurMath = 0;
    const double r = PuissanceEntiere(c.x, c.n);
    EXPECT_LE(ecartRelatif(r, c.attendu), 1e-15) << c.x << "^" << c.n;
    EXPECT_EQ(erreurMath, c.code) << c.x << "^" << c.n;
  }
}

// A negative base is accepted with a whole exponent, (-2)^3 = -8, but -8 to the power 1/3 is a
// domain error returning 0. The exponents 400 and 400.5 must overflow alike, so whole and
// fractional exponents report the same codes. The last row is 0.25^-1.5 = 4^1.5 = 8.
TEST_F(FonctionsGamma, Puissance) {
  struct Cas { double x, y, attendu; int code; };
  const Cas cas[] = {
      {-8, 1.0 / 3, 0, ErrFmathDomaine},
      {-2, 3, -8, ErrFmathAucune},
      {10, 400, MaxDouble, ErrFmathDepassement},
      {10, -400, 0, ErrFmathSousDepassement},
      {10, 400.5, MaxDouble, ErrFmathDepassement},
      {10, -400.5, 0, ErrFmathSousDepassement},
      {0, -2.5, MaxDouble, ErrFmathSingularite},
      {0, 2.5, 0, ErrFmathAucune},
      {2, 0.5, std::sqrt(2.0), ErrFmathAucune},
      {1e10, 3e9, MaxDouble, ErrFmathDepassement},  // whole but beyond an int
      {0.25, -1.5, 8, ErrFmathAucune},
  };
  for (const Cas& c : cas) {
    erreurMath = 0;
    const double r = Puissance(c.x, c.y);
    EXPECT_LE(ecartRelatif(r, c.attendu), 2e-15) << c.x << "^" << c.y;
    EXPECT_EQ(erreurMath, c.code) << c.x << "^" << c.y;
  }
  EXPECT_TRUE(std::isnan(Puissance(NaN, 2)));
  EXPECT_TRUE(std::isnan(Puissance(-1, NaN)));
}

TEST_F(FonctionsGamma, GammaValeursParticulieres) {
  EXPECT_EQ(FonctionGamma(5), 24);
  EXPECT_EQ(FonctionGamma(1), 1);
  EXPECT_EQ(FonctionGamma(2), 1);
  EXPECT_EQ(FonctionGamma(3), 2);
  EXPECT_NEAR(FonctionGamma(0.5), std::sqrt(M_PI), 1e-15);
  EXPECT_NEAR(FonctionGamma(-0.5), -2 * std::sqrt(M_PI), 2e-15);
  EXPECT_EQ(erreurMath, ErrFmathAucune);
  // The bound is written out in digits, so this pins the number itself. It is slightly under the
  // largest double, 1.7976931348623157e308.
  EXPECT_EQ(FonctionGamma(0), -1.797693134862315e308);
  EXPECT_EQ(erreurMath, ErrFmathSingularite);
  EXPECT_EQ(std::fabs(FonctionGamma(-2)), MaxDouble);
  EXPECT_EQ(erreurMath, ErrFmathSingularite);
  EXPECT_EQ(FonctionGamma(-3), MaxDouble);  // integer part 3 odd: positive side
  // Gamma passes the largest double a little above 171.6, so 171.7 is just past the last argument
  // with a finite result.
  EXPECT_EQ(FonctionGamma(171.7), MaxDouble);
  EXPECT_EQ(erreurMath, ErrFmathDepassement);
  // Factorials are exact up to 22! in double.
  double f = 1;
  // Gamma(n + 1) is n!, so f holds the expected value once multiplied by n: at n = 4 it is 24 =
  // Gamma(5). The tolerance widens from n = 12, where the argument reaches 13.
  for (int n = 1; n <= 22; ++n) {
    f *= n;
    EXPECT_LE(ecartRelatif(FonctionGamma(n + 1), f), n < 12 ? 1e-15 : 4e-15) << n;
  }
  EXPECT_TRUE(std::isnan(FonctionGamma(NaN)));
  // Near 0 Gamma(x) ~ 1/x goes beyond the largest double for a subnormal x.
  EXPECT_EQ(FonctionGamma(1e-320), MaxDouble);
  EXPECT_EQ(erreurMath, ErrFmathDepassement);
  EXPECT_EQ(FonctionGamma(-1e-320), -MaxDouble);
  // ln Gamma is about 736.8 here although Gamma itself overflows, so LnGamma cannot be had by
  // taking the logarithm of FonctionGamma.
  EXPECT_NEAR(LnGamma(1e-320), -std::log(1e-320), 1e-12);
  EXPECT_EQ(erreurMath, ErrFmathAucune);
  // Far on the negative side Gamma underflows to 0 (1/Gamma(201.5) ~ 1e-375).
  EXPECT_EQ(FonctionGamma(-200.5), 0);
}

TEST_F(FonctionsGamma, GammaReference) {
  // Reference: scipy 1.10 gamma.
  const struct { double x, g; } ref[] = {
      {0.5, 1.7724538509055159},   {1.5, 0.8862269254527579},
      {2.5, 1.329340388179137},    {3.7, 4.170651783796604},
      {0.01, 99.43258511915059},   {-0.01, -100.5871979644108},
      {0.03, 32.78499835179414},   {-0.03, -33.94106473621964},
      {0.0315, 31.19910064666497}, {-0.5, -3.5449077018110318},
      {-1.5, 2.363271801207355},   {-2.5, -0.9453087204829419},
      {-5.3, 0.019241658279893072}, {-12.7, -1.3570129246842736e-09},
      {-13.5, 1.3604492473031704e-10}, {-20.25, -8.569032663885123e-19},
      {-100.5, -3.353690819807678e-159}, {12.9, 372227524.6644962},
      {13.1, 616897056.9138055},   {20.5, 5.4062429823350746e+17},
      {50.3, 1.9628298224091644e+63}, {100.7, 2.3417900214543308e+157},
      {170.5, 5.562092414559999e+305}, {1e-07, 9999999.422784435},
  };
  for (const auto& r : ref) {
    // The Stirling and reflection branches lose a few units in the last place.
    const double tol = std::fabs(r.x) > 13 ? 1e-14 : 3e-15;
    // The code checked on the next line belongs to this call, so no other function that sets
    // erreurMath may come between the two.
    EXPECT_LE(ecartRelatif(FonctionGamma(r.x), r.g), tol) << r.x;
    EXPECT_EQ(erreurMath, ErrFmathAucune) << r.x;
  }
}

// LnGamma gives the logarithm of |Gamma|, so negative arguments between the poles are valid:
// Gamma(-0.5) = -3.5449 and the result is ln(3.5449) = 1.2655. The sign is lost, and a pole gives
// +MaxDouble on either side.
TEST_F(FonctionsGamma, LnGamma) {
  EXPECT_EQ(LnGamma(1), 0);
  EXPECT_EQ(LnGamma(2), 0);
  EXPECT_EQ(LnGamma(0), MaxDouble);
  EXPECT_EQ(erreurMath, ErrFmathSingularite);
  EXPECT_EQ(LnGamma(-7), MaxDouble);
  // ln Gamma(x) is close to x (ln x - 1), here 3e305 * 702.4, about 2.1e308, which exceeds the
  // largest double.
  EXPECT_EQ(LnGamma(3e305), MaxDouble);
  EXPECT_EQ(erreurMath, ErrFmathDepassement);
  // Reference: scipy 1.10 gammaln.
  const struct { double x, lg; } ref[] = {
      {0.5, 0.5723649429247},      {2.5, 0.2846828704729192},
      {3, 0.6931471805599453},     {7.3, 7.147892523022249},
      {12.5, 18.73434751193645},   {13, 19.987214495661885},
      {30.2, 71.93460296839497},   {1000.0, 5905.220423209181},
      {1e6, 12815504.569147611},   {1e12, 26631021115915.65},
      {-0.5, 1.2655121234846454},  {-2.5, -0.05624371649767401},
      {-33.5, -85.66924105593168}, {-40.5, -111.02964715732848},
      {-100.25, -363.4009232278215}, {0.001, 6.907178885383853},
      {0.02, 3.900804516098376},   {-0.02, 3.9238995549922238},
      {1e20, 4.5051701859880917e+21},
  };
  for (const auto& r : ref) {
    EXPECT_LE(ecartRelatif(LnGamma(r.x), r.lg), 5e-14) << r.x;
    EXPECT_EQ(erreurMath, ErrFmathAucune) << r.x;
  }
}

// P and Q are complementary, P + Q = 1, but each is checked with a relative bound. In the row (1,
// 30), Q is exp(-30), about 9.4e-14; taken as 1 - P it would keep only about three digits, so a
// small Q has to be computed directly.
TEST_F(FonctionsGamma, GammaIncomplete) {
  EXPECT_EQ(GammaIncompleteP(2, 0), 0);
  EXPECT_EQ(GammaIncompleteP(0, 3), 0);
  EXPECT_EQ(GammaIncompleteQ(2, -1), 1);
  EXPECT_EQ(erreurMath, ErrFmathAucune);
  // Reference: scipy 1.10 gammainc / gammaincc. The series
  // and the continued fraction stop at a relative term of 1e-5.
  const struct { double a, x, p, q; } ref[] = {
      {0.5, 0.3, 0.5614219739190003, 0.4385780260809997},
      {0.5, 1.0, 0.8427007929497151, 0.15729920705028105},
      {2, 0.5, 0.09020401043104986, 0.9097959895689501},
      {2, 3, 0.8008517265285442, 0.1991482734714558},
      {5, 2, 0.052653017343711125, 0.9473469826562889},
      {5, 8, 0.9003675995129541, 0.09963240048704596},
      {10, 15, 0.9301463393005901, 0.06985366069940986},
      {0.5, 4, 0.9953222650189527, 0.004677734981047276},
      {3.5, 3.5, 0.5711201424469454, 0.42887985755305486},
      {50, 40, 0.07033506665939494, 0.9296649333406051},
      {1, 30, 0.9999999999999064, 9.357622968840163e-14},
  };
  for (const auto& r : ref) {
    EXPECT_LE(ecartRelatif(GammaIncompleteP(r.a, r.x), r.p), 5e-5) << r.a << " " << r.x;
    EXPECT_LE(ecartRelatif(GammaIncompleteQ(r.a, r.x), r.q), 5e-5) << r.a << " " << r.x;
  }
  EXPECT_TRUE(std::isnan(GammaIncompleteP(NaN, 1)));
  EXPECT_TRUE(std::isnan(GammaIncompleteQ(1, NaN)));
  EXPECT_EQ(GammaIncompleteP(2, std::numeric_limits<double>::infinity()), 1);
  // Large a: the series must run until its remaining sum is small, not only
  // its last term (reference: scipy 1.10 gammainc).
  EXPECT_NEAR(GammaIncompleteP(1e6, 1e6), 0.5001329807608725, 2e-5);
  // When x equals a, the term ratio x / (a + n) starts within 1e-10 of 1. A single term is then
  // tiny against the sum long before the terms still to come are negligible.
  EXPECT_NEAR(GammaIncompleteP(1e10, 1e10), 0.5000013298076014, 2e-5);
  // Far in the tail: underflow of the prefactor.
  EXPECT_EQ(GammaIncompleteQ(1, 800), 0);
  // Q(1, x) is exp(-x), and exp(-800), about 4e-348, is below the smallest subnormal double, near
  // 4.9e-324. The 0 returned is therefore reported as an underflow.
  EXPECT_EQ(erreurMath, ErrFmathSousDepassement);
}

// An x outside [0, 1] returns the value at the nearer end together with a domain code, while x = 0
// and x = 1 give the same values without one. A zero first parameter is also a domain error.
TEST_F(FonctionsGamma, BetaIncomplete) {
  EXPECT_EQ(BetaIncomplete(2, 3, 1.5), 1);
  EXPECT_EQ(erreurMath, ErrFmathDomaine);
  EXPECT_EQ(BetaIncomplete(2, 3, 0), 0);
  EXPECT_EQ(erreurMath, ErrFmathAucune);
  EXPECT_EQ(BetaIncomplete(2, 3, 1), 1);
  EXPECT_EQ(BetaIncomplete(2, 3, -0.1), 0);
  EXPECT_EQ(erreurMath, ErrFmathDomaine);
  EXPECT_EQ(BetaIncomplete(0, 3, 0.5), 0);
  EXPECT_EQ(erreurMath, ErrFmathDomaine);
  // Reference: scipy 1.10 betainc; the cases cover the
  // series, both continued fractions, the swap and the logarithmic form.
  const struct { double a, b, x, i; } ref[] = {
      {2, 3, 0.4, 0.5247999999999999},
      {0.5, 0.5, 0.2, 0.29516723530086664},
      {5, 1.5, 0.9, 0.7761721343162157},
      {10, 0.5, 0.7, 0.008322504862464204},
      {1.5, 20, 0.05, 0.4434212016856905},
      {30, 40, 0.45, 0.6447480085585666},
      {100, 200, 0.3, 0.10884306564491235},
      {0.5, 5, 0.99, 0.9999999999752874},
      {2.5, 0.5, 0.999, 0.9463423453081864},
      {7, 3, 0.5, 0.08984375000000001},
      {200, 0.5, 0.995, 0.15703865369787695},
      {500, 700, 0.42, 0.593766445482248},
  };
  // Two rows can be checked by hand as binomial sums: I_0.5(7, 3) = (36 + 9 + 1) / 512 =
  // 0.08984375, and I_0.4(2, 3) = 0.3456 + 0.1536 + 0.0256 = 0.5248.
  for (const auto& r : ref) {
    EXPECT_LE(ecartRelatif(BetaIncomplete(r.a, r.b, r.x), r.i), 1e-12)
        << r.a << " " << r.b << " " << r.x;
  }
  // Symmetry I_x(a, b) = 1 - I_(1-x)(b, a).
  EXPECT_NEAR(BetaIncomplete(3.5, 2.25, 0.3) + BetaIncomplete(2.25, 3.5, 0.7), 1, 1e-14);
  EXPECT_TRUE(std::isnan(BetaIncomplete(2, NaN, 0.5)));
}

TEST_F(FonctionsGamma, FonctionErreur) {
  EXPECT_EQ(FonctionErreur(0), 0);
  EXPECT_EQ(FonctionErreurComplementaire(0), 1);
  // Reference: scipy 1.10 erf / erfc; about five digits.
  const struct { double x, erf, erfc; } ref[] = {
      {0.1, 0.1124629160182849, 0.8875370839817152},
      {0.5, 0.5204998778130465, 0.4795001221869535},
      {1, 0.8427007929497148, 0.15729920705028516},
      {1.5, 0.9661051464753108, 0.03389485352468927},
      {2, 0.9953222650189527, 0.004677734981047266},
      {3, 0.9999779095030014, 2.2090496998585445e-05},
      {-0.7, -0.6778011938374183, 1.6778011938374182},
  };
  for (const auto& r : ref) {
    EXPECT_LE(ecartRelatif(FonctionErreur(r.x), r.erf), 5e-5) << r.x;
    // At x = 3 erfc is 2.2e-5. An error of 5e-5 on erf would be larger than that, so erfc has to
    // be accurate by itself and not as 1 - erf. For negative x it goes above 1: erfc(-0.7) = 1 +
    // erf(0.7).
    EXPECT_LE(ecartRelatif(FonctionErreurComplementaire(r.x), r.erfc), 5e-5) << r.x;
    EXPECT_EQ(FonctionErreur(-r.x), -FonctionErreur(r.x)) << r.x;  // odd
  }
}

// Both probabilities are two-sided, the chance of a deviation at least as large as |x| or |t|.
// They are therefore 1 at 0, do not depend on the sign, and give about 0.05 at 1.96 for the normal
// law. With one degree of freedom, t = 1 gives exactly one half.
TEST_F(FonctionsGamma, ProbabilitesNormaleEtStudent) {
  EXPECT_EQ(ProbaNormale(0), 1);
  // Reference: 2 * scipy.stats.norm.sf(|x|) and 2 * scipy.stats.t.sf(|t|, nu).
  EXPECT_NEAR(ProbaNormale(1.96), 0.04999579029644087, 5e-6);
  EXPECT_NEAR(ProbaNormale(-1.96), 0.04999579029644087, 5e-6);
  EXPECT_NEAR(ProbaNormale(0.5), 0.6170750774519738, 5e-6);
  EXPECT_NEAR(ProbaNormale(3), 0.0026997960632601866, 5e-8);
  const struct { int nu; double t, p; } ref[] = {
      {10, 2.228, 0.05001177181711133}, {1, 1.0, 0.49999999999999956},
      {3, 0.5, 0.651447964848151},      {30, 2.042, 0.050028670656197885},
      {5, -3.0, 0.03009924789746257},   {100, 1.984, 0.04999677379616732},
      {2, 40.0, 0.0006244146721847406},
  };
  for (const auto& r : ref)
    EXPECT_LE(ecartRelatif(ProbaStudent(r.nu, r.t), r.p), 1e-12) << r.nu << " " << r.t;
  EXPECT_EQ(ProbaStudent(4, 0), 1);
  // Zero degrees of freedom is outside the domain: the 0 returned is not a probability, and only
  // the code says so.
  EXPECT_EQ(ProbaStudent(0, 2), 0);
  EXPECT_EQ(erreurMath, ErrFmathDomaine);
}
