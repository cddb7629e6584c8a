/*
 * Exercises the helpers on vectors of doubles and on number pairs, with NaN, infinities, empty
 * ranges and short or oversized arguments. MinMaxIntervalle and MinMaxIncert take the maximum
 * before the minimum, while MinMaxSansNaN takes the minimum first. Results are reused from one
 * call to the next within a test, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numeric/vecteur.h"

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
}  // namespace

TEST(Vecteur, Validite) {
  EXPECT_TRUE(NombreValide(0.0));
  EXPECT_TRUE(NombreValide(-1e308));
  EXPECT_FALSE(NombreValide(NaN));
  EXPECT_FALSE(NombreValide(Inf));
  EXPECT_FALSE(NombreValide(-Inf));
  EXPECT_TRUE(NombreInvalide(NaN));
  EXPECT_FALSE(NombreInvalide(3.0));
}

TEST(Vecteur, MinMaxIntervalle) {
  double maxi, mini;
  const TVecteur x{NaN, 3, NaN, -1, 7};
  // Both bounds are inclusive: the maximum 7 sits at index 4.
  MinMaxIntervalle(x, maxi, mini, 0, 4);
  EXPECT_EQ(maxi, 7);
  EXPECT_EQ(mini, -1);
  // A sub-range, infinities ignored like NaN.
  const TVecteur y{5, Inf, 2, -Inf, 4, 100};
  MinMaxIntervalle(y, maxi, mini, 1, 4);
  EXPECT_EQ(maxi, 4);
  EXPECT_EQ(mini, 2);
  // All invalid: the value at fin, NaN.
  const TVecteur z{NaN, NaN, NaN};
  MinMaxIntervalle(z, maxi, mini, 0, 2);
  EXPECT_TRUE(std::isnan(maxi));
  EXPECT_TRUE(std::isnan(mini));
  // Bounds beyond the vector are clipped; an empty range gives NaN.
  MinMaxIntervalle(x, maxi, mini, -3, 50);
  EXPECT_EQ(maxi, 7);
  EXPECT_EQ(mini, -1);
  MinMaxIntervalle(TVecteur{}, maxi, mini, 0, 10);
  EXPECT_TRUE(std::isnan(maxi));
  // Reversed bounds count as an empty range.
  MinMaxIntervalle(x, maxi, mini, 4, 2);
  EXPECT_TRUE(std::isnan(mini));
}

TEST(Vecteur, MinMaxIncert) {
  double maxi, mini;
  // The extremes are those of x plus or minus ux: 5 + 2 = 7 and 1 - 0.5 = 0.5.
  MinMaxIncert({1, 5}, {0.5, 2}, maxi, mini, 0, 1);
  EXPECT_EQ(maxi, 7);
  EXPECT_EQ(mini, 0.5);
  // A point whose ux is NaN contributes its x alone; leading NaN x skipped.
  MinMaxIncert({NaN, 1, 5, -2}, {9, 0.5, NaN, NaN}, maxi, mini, 0, 3);
  EXPECT_EQ(maxi, 5);
  EXPECT_EQ(mini, -2);
  // Uncertainty column shorter than the values.
  MinMaxIncert({1, 10}, {1}, maxi, mini, 0, 1);
  // Only the first value has an uncertainty: 1 - 1 = 0, while 10 counts alone.
  EXPECT_EQ(maxi, 10);
  EXPECT_EQ(mini, 0);
}

TEST(Vecteur, MinMaxSansNaN) {
  // Starting from -5 proves that both results are set to 0 when no value is usable.
  double mini = -5, maxi = -5;
  const double deuxNaN[] = {NaN, NaN};
  MinMaxSansNaN(deuxNaN, 2, mini, maxi);
  EXPECT_EQ(mini, 0);
  EXPECT_EQ(maxi, 0);
  const double t[] = {NaN, Inf, 2, 9};
  MinMaxSansNaN(t, 3, mini, maxi);  // the first three only
  // Unlike in MinMaxIntervalle, infinities take part here; only NaN is skipped.
  EXPECT_EQ(mini, 2);
  EXPECT_EQ(maxi, Inf);
  const TVecteur v{4, -Inf, 1};
  MinMaxSansNaN(std::span<const double>(v), 10, mini, maxi);  // n beyond the span
  EXPECT_EQ(mini, -Inf);
  EXPECT_EQ(maxi, 4);
}

TEST(Vecteur, CopiesEtAllocation) {
  const TVecteur src{1, 2, 3};
  TVecteur dest(10, 9.0);
  // A longer destination keeps its size and its tail; an empty one grows to fit the source.
  EXPECT_EQ(RecopieVecteur(dest, src), 3);
  ASSERT_EQ(dest.size(), 10u);
  EXPECT_EQ(dest[0], 1);
  EXPECT_EQ(dest[2], 3);
  EXPECT_EQ(dest[3], 9);
  TVecteur vide;
  EXPECT_EQ(RecopieVecteur(vide, src), 3);
  EXPECT_EQ(vide, src);

  TVecteur copie{7, 7, 7, 7, 7};
  CopieVecteur(copie, src);
  EXPECT_EQ(copie, src);
  copie[0] = 42;  // independent storage
  EXPECT_EQ(src[0], 1);

  TVecteur a(4, 1.0);
  // The vector only grows: 2 and -1 leave the size alone, and growing to 8 keeps the old values.
  AlloueVecteur(a, 2);
  EXPECT_EQ(a.size(), 4u);
  AlloueVecteur(a, 8);
  EXPECT_EQ(a.size(), 8u);
  EXPECT_EQ(a[3], 1);
  AlloueVecteur(a, -1);
  EXPECT_EQ(a.size(), 8u);

  TVecteur b{5};
  const double* donneesA = a.data();
  EchangeVecteurs(a, b);
  EXPECT_EQ(b.size(), 8u);
  EXPECT_EQ(b.data(), donneesA);  // references exchanged, no copy
  EXPECT_EQ(a, TVecteur{5});
}

TEST(Vecteur, Paires) {
  double x = 3, y = NaN;
  OrdonneReels(x, y);
  EXPECT_EQ(x, 3);
  EXPECT_TRUE(std::isnan(y));
  x = 3;
  y = -Inf;
  OrdonneReels(x, y);
  // A pair holding NaN or an infinity is left as it is, although 3 > -Inf.
  EXPECT_EQ(x, 3);
  x = 3;
  y = 1;
  OrdonneReels(x, y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 3);
  int i = 5, j = 2;
  OrdonneEntiers(i, j);
  EXPECT_EQ(i, 2);
  EXPECT_EQ(j, 5);
  EchangeEntiers(i, j);
  EXPECT_EQ(i, 5);
  EchangeReels(x, y);
  EXPECT_EQ(x, 3);
}

TEST(Vecteur, Puissances) {
  EXPECT_DOUBLE_EQ(PuissanceDix(-3), 0.001);
  EXPECT_EQ(PuissanceDix(0), 1);
  EXPECT_EQ(PuissanceDix(5), 1e5);
  EXPECT_EQ(PuissanceEntiereSimple(2, 10), 1024);
  EXPECT_EQ(PuissanceEntiereSimple(-3, 3), -27);
  EXPECT_EQ(PuissanceEntiereSimple(2, -2), 0.25);
  EXPECT_EQ(PuissanceEntiereSimple(0, 0), 1);
  // The lowest int has no positive counterpart in int; the result underflows to 0.
  EXPECT_EQ(PuissanceEntiereSimple(2, std::numeric_limits<int>::min()), 0);

  // The powers of two around n, or 0 when n is not positive. For the largest int, 2^31 would not
  // fit, so sup stays at 2^30, below n.
  struct Cas { int n, inf, sup; };
  for (const Cas c : {Cas{1000, 512, 1024}, Cas{1024, 1024, 1024}, Cas{1, 1, 1},
                      Cas{0, 0, 0}, Cas{-5, 0, 0}, Cas{3, 2, 4},
                      Cas{1048577, 1048576, 2097152}, Cas{std::numeric_limits<int>::max(), 1 << 30, 1 << 30}}) {
    EXPECT_EQ(Puissance2Inf(c.n), c.inf) << c.n;
    EXPECT_EQ(Puissance2Sup(c.n), c.sup) << c.n;
  }
}

TEST(Vecteur, EstEntier) {
  int n = -1;
  // A gap of 4e-7 is within the tolerance. A refused value leaves n untouched, hence the 2 still
  // expected after 2.5.
  EXPECT_TRUE(EstEntier(2.0000004, n));
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(EstEntier(2.5, n));
  EXPECT_EQ(n, 2);
  EXPECT_TRUE(EstEntier(-6.9999999, n));
  EXPECT_EQ(n, -7);
  EXPECT_FALSE(EstEntier(NaN, n));
  EXPECT_FALSE(EstEntier(1e30, n));
}
