/*
 * Checks complex arithmetic, roots, exponentials and powers on Tcomplexe, mostly against values
 * worked out by hand. The operations write into a result argument, often the same z reused from
 * step to step, while modulus and argument come back as plain numbers. Comparison is exact where
 * the arithmetic is, and within a tolerance where pi brings rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "numeric/complexe.h"

namespace {

// Rounded to a double, so cos(pi / 2) comes out near 6e-17: zeros derived from it need
// EXPECT_NEAR, as EXPECT_DOUBLE_EQ allows only a few units in the last place.
const double pi = std::numbers::pi;

TEST(Complexe, OperationsEtAliasing) {
  Tcomplexe z{};
  ComplexeSomme({1, 2}, {3, -5}, z);
  EXPECT_EQ(z.re, 4);
  EXPECT_EQ(z.im, -3);
  ComplexeDifference({1, 2}, {3, -5}, z);
  EXPECT_EQ(z.re, -2);
  EXPECT_EQ(z.im, 7);
  // (1 + 2i)(3 - 5i) = 3 - 5i + 6i + 10 = 13 + i
  Tcomplexe a{1, 2};
  // Here a is both operand and result: storing re before computing im would give 13 * -5 + 2 * 3 =
  // -59.
  ComplexeProduit(a, {3, -5}, a);
  EXPECT_EQ(a.re, 13);
  EXPECT_EQ(a.im, 1);
  // The result may be the operand itself: (1 + i)^2 = 2i.
  Tcomplexe b{1, 1};
  ComplexeProduit(b, b, b);
  EXPECT_EQ(b.re, 0);
  EXPECT_EQ(b.im, 2);
  // (13 + i)/(3 - 5i) = 1 + 2i
  ComplexeQuotient({13, 1}, {3, -5}, z);
  EXPECT_DOUBLE_EQ(z.re, 1);
  EXPECT_DOUBLE_EQ(z.im, 2);
  ComplexeQuotient({1, 0}, {0, 0}, z);
  EXPECT_TRUE(std::isnan(z.re));
  EXPECT_TRUE(std::isnan(z.im));
  EXPECT_DOUBLE_EQ(ComplexeModule({3, -4}), 5);
}

TEST(Complexe, ArgumentDansMoinsPiPi) {
  struct Cas {
    Tcomplexe z;
    double attendu;
  };
  // Reference: atan2(im, re) (C library), which agrees on (-pi, pi].
  const Cas cas[] = {{{-1, 0}, pi},          {{-1, -0.5}, std::atan2(-0.5, -1)},
                     {{0, 2}, pi / 2},       {{0, -2}, -pi / 2},
                     {{1, 1}, pi / 4},       {{-1, 1}, 3 * pi / 4},
                     {{-1, -1}, -3 * pi / 4}};
  for (const auto& c : cas) EXPECT_NEAR(ComplexeArgument(c.z), c.attendu, 1e-15) << c.z.re << "," << c.z.im;
  EXPECT_NEAR(ComplexeArgument({-1, -0.5}), -2.678, 1e-3);
  EXPECT_TRUE(std::isnan(ComplexeArgument({0, 0})));
  // -0.0 does not compare below zero, yet 2 / -0.0 is minus infinity: atan of that quotient alone
  // would give -pi / 2.
  EXPECT_DOUBLE_EQ(ComplexeArgument({-0.0, 2}), pi / 2);
  EXPECT_DOUBLE_EQ(ComplexeArgument({-0.0, -2}), -pi / 2);
}

TEST(Complexe, RacineExpPolaire) {
  Tcomplexe z{};
  ComplexeRacine({-4, 0}, z);
  EXPECT_NEAR(z.re, 0, 1e-15);
  EXPECT_DOUBLE_EQ(z.im, 2);
  ComplexeRacine({3, 4}, z);  // (2 + i)^2 = 3 + 4i
  EXPECT_DOUBLE_EQ(z.re, 2);
  EXPECT_DOUBLE_EQ(z.im, 1);
  // The root of 0 is 0 (a transfer function at f = 0), not NaN.
  ComplexeRacine({0, 0}, z);
  EXPECT_EQ(z.re, 0);
  EXPECT_EQ(z.im, 0);
  ComplexeExp({0, pi}, z);
  EXPECT_DOUBLE_EQ(z.re, -1);
  EXPECT_NEAR(z.im, 0, 1e-15);
  ComplexeExp({std::log(2.0), pi / 2}, z);
  EXPECT_NEAR(z.re, 0, 1e-15);
  EXPECT_DOUBLE_EQ(z.im, 2);
  ComplexePolaire(z, 2, -pi / 2);
  EXPECT_NEAR(z.re, 0, 1e-15);
  EXPECT_DOUBLE_EQ(z.im, -2);
}

TEST(Complexe, PuissanceEntiere) {
  Tcomplexe z{};
  ComplexePuissance({0, 1}, {2, 0}, z);
  EXPECT_DOUBLE_EQ(z.re, -1);
  EXPECT_NEAR(z.im, 0, 1e-15);
  // An exponent 5e-7 away from an integer is taken as that integer: the true power would differ
  // from -1 by about 3e-13, more than the comparison allows.
  ComplexePuissance({0, 1}, {2.0000005, 0}, z);
  EXPECT_DOUBLE_EQ(z.re, -1);
  ComplexePuissance({2, 0}, {-1, 0}, z);
  EXPECT_DOUBLE_EQ(z.re, 0.5);
  EXPECT_EQ(z.im, 0);
  ComplexePuissance({1, 1}, {3, 0}, z);  // (1 + i)^3 = -2 + 2i
  EXPECT_DOUBLE_EQ(z.re, -2);
  EXPECT_DOUBLE_EQ(z.im, 2);
  // 0 to a positive power is 0.
  ComplexePuissance({0, 0}, {3, 0}, z);
  EXPECT_EQ(z.re, 0);
  EXPECT_EQ(z.im, 0);
  // Neither a fractional exponent nor one with an imaginary part is accepted; ADD_FAILURE is
  // reached only when nothing was thrown.
  for (const Tcomplexe n : {Tcomplexe{2.5, 0}, Tcomplexe{2, 1}}) {
    try {
      ComplexePuissance({0, 1}, n, z);
      ADD_FAILURE() << "EComplexe attendue";
    } catch (const EComplexe& e) {
      EXPECT_STREQ(e.what(), "Puissance non entière");
    }
  }
}

}  // namespace
