/*
 * Checks the table of real functions indexed by TCodeFonction, the name tables that run beside it,
 * and the angle, date and random-number helpers. Values are mostly read through the table with
 * f(), so an expectation covers both the place of an entry and the function stored there. The
 * angle unit is the global AngleEnDegre: a test sets it and then calls the entries, and the
 * fixture calls RazCoeur before and after to put the shared state back. Expected values come from
 * closed forms, from scipy and from Python dates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "numeric/modules.h"
#include "numeric/fmath.h"
#include "numeric/fonctionsgamma.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// RazCoeur runs on both sides of a test because the tests write to globals. ArcTangente2, for one,
// ends with AngleEnDegre still true, and the tests in radians would fail if that value reached
// them.
class Fmath : public ::testing::Test {
protected:
  void SetUp() override { RazCoeur(); }
  void TearDown() override { RazCoeur(); }
};

double f(TCodeFonction c, double x) { return fonctionsReelles[c](x); }

}  // namespace

TEST_F(Fmath, TableEtNoms) {
  // These two positions pin the order of the enumeration: an enumerator inserted before one of
  // them shifts it, and the function and name tables must then move in step.
  ASSERT_EQ(indexFonction(TCodeFonction::FonctInconnue), 48u);
  ASSERT_EQ(indexFonction(TCodeFonction::CodeGamma), 27u);
  for (std::size_t i = 0; i < NbreFonctions; ++i) EXPECT_NE(fonctionsReelles[i], nullptr) << i;
  EXPECT_EQ(fonctionsReelles[TCodeFonction::angle],
            fonctionsReelles[TCodeFonction::UtilisateurToRadian]);
  EXPECT_EQ(nomFonction[TCodeFonction::absolue], "ABS");
  EXPECT_EQ(nomFonction[TCodeFonction::derBesselCardinal], "J1C1");
  EXPECT_EQ(nomFonction[TCodeFonction::NotFunction], "NOT");
  EXPECT_EQ(nomFonction[TCodeFonction::SexaToDeci], "DEGDEC");
  EXPECT_EQ(nomFonction[TCodeFonction::angle], "");
  EXPECT_EQ(nomFonction[TCodeFonction::UtilisateurToRadian], "");
  EXPECT_EQ(nomFonction[TCodeFonction::FonctInconnue], "");
  EXPECT_EQ(nomFonctionPython[TCodeFonction::logdec], "log10");
  EXPECT_EQ(nomFonctionPython[TCodeFonction::tanHyper], "tanh");
  EXPECT_EQ(nomFonctionPython[TCodeFonction::Carre], "");
  // Keywords are unique.
  std::set<std::string_view> vus;
  int nommes = 0;
  for (std::size_t i = 0; i < NbreFonctions; ++i) {
    // Several entries have an empty name, so they are skipped: the second empty string would be
    // refused by the set and reported as a duplicate keyword.
    if (nomFonction[i].empty()) continue;
    ++nommes;
    EXPECT_TRUE(vus.insert(nomFonction[i]).second) << nomFonction[i];
  }
  // Counts the named entries only. The three codes checked above as having an empty name are not
  // among the 46, so giving a keyword to a new function changes this number.
  EXPECT_EQ(nommes, 46);
}

// The rounding rows fix the conventions. entier goes down (-2.5 gives -3), fractionnaire is what
// remains above it (-2.25 + 3 = 0.75), and arrondi sends ties to the even neighbour (2.5 gives 2,
// 3.5 gives 4). The rows at 3e9 lie beyond a 32-bit int, so a passage through int would show.
TEST_F(Fmath, EntreesEnRadians) {
  using C = TCodeFonction;
  struct Cas { C code; double x, attendu; };
  // The NotFunction rows agree with rounding to nearest even, then testing the low 16 bits: 0.5
  // rounds to 0 and gives 1, 1.5 rounds to 2 and gives 0, 65536 has its low 16 bits clear and
  // gives 1. For sinusCardinal at 5e-7, sin(x)/x is about 1 - 4e-14, so the 1e-15 tolerance
  // accepts only the shortcut to 1.
  const Cas cas[] = {
      {C::absolue, -2.5, 2.5},       {C::signe, 0, 1},             {C::signe, -3, -1},
      {C::echelon, 0, 1},            {C::echelon, -1e-300, 0},     {C::oppose, 4, -4},
      {C::inverse, 4, 0.25},         {C::inverse, 0, Inf},         {C::entier, -2.5, -3},
      {C::entierInf, -2.5, -3},      {C::entierSup, -2.5, -2},     {C::entier, 3e9, 3e9},
      {C::entierSup, -3e9 - 0.5, -3e9}, {C::fractionnaire, -2.25, 0.75},
      {C::arrondi, 2.5, 2},          {C::arrondi, -2.5, -2},       {C::arrondi, 3.5, 4},
      {C::arrondi, 1e20 + 0.0, 1e20}, {C::Carre, -3, 9},           {C::racine, 16, 4},
      {C::exponentielle, 0, 1},      {C::lognep, 0, -Inf},         {C::logdec, 1000, 3},
      {C::sinus, 0, 0},              {C::cosinus, 0, 1},           {C::sinusCardinal, 0, 1},
      {C::sinusCardinal, 5e-7, 1},   {C::derSinCardinal, 0, 0},    {C::CodeGamma, 5, 24},
      {C::CodeFact, 4, 24},          {C::CodeFact, 0, 1},          {C::CosHyper, 0, 1},
      {C::sinHyper, 0, 0},           {C::tanHyper, 0, 0},          {C::NotFunction, 0, 1},
      {C::NotFunction, 65536, 1},    {C::NotFunction, 0.5, 1},     {C::NotFunction, 0.4, 1},
      {C::NotFunction, 1, 0},        {C::NotFunction, 1.5, 0},     {C::NotFunction, -131072, 1},
      {C::ArgTanHyper, 1, Inf},      {C::ArgTanHyper, -1, -Inf},   {C::ArgTanHyper, 0, 0},
      {C::ArgCosHyper, 1, 0},        {C::ArgSinHyper, 0, 0},       {C::reelle, -7, -7},
      {C::argument, -1, M_PI},       {C::argument, 2, 0},          {C::angle, 1, 1},
      {C::UtilisateurToRadian, 1, 1}, {C::DateTime, 86400, 1},     {C::ArcTangente, 1, M_PI / 4},
      {C::ArcSinus, 1, M_PI / 2},    {C::arcCosinus, -1, M_PI},
  };
  for (const Cas& c : cas) {
    const double r = f(c.code, c.x);
    // Infinite values need plain equality. Inf - Inf is NaN, which EXPECT_NEAR rejects, and a
    // tolerance scaled by Inf would accept a finite result.
    if (std::isinf(c.attendu))
      EXPECT_EQ(r, c.attendu) << nomFonction[c.code] << "(" << c.x << ")";
    else
      EXPECT_NEAR(r, c.attendu, 1e-15 * std::max(1.0, std::fabs(c.attendu)))
          << nomFonction[c.code] << "(" << c.x << ")";
  }
  // No negative zero from the rounding entries.
  EXPECT_FALSE(std::signbit(f(C::arrondi, -0.4)));
  // std::ceil(-0.5) is -0.0, which compares equal to 0, so only signbit can tell the two apart.
  EXPECT_FALSE(std::signbit(f(C::entierSup, -0.5)));
  // Domain failures are NaN, not errors.
  for (const auto& [code, x] : {std::pair{C::racine, -1.0}, std::pair{C::lognep, -1.0},
                                std::pair{C::ArcSinus, 1.5}, std::pair{C::arcCosinus, -2.0},
                                std::pair{C::ArgCosHyper, 0.5}, std::pair{C::ArgTanHyper, 2.0},
                                std::pair{C::imaginaire, 3.0}, std::pair{C::FonctInconnue, 1.0}})
    EXPECT_TRUE(std::isnan(f(code, x))) << nomFonction[code];
  // Reference values: closed forms.
  EXPECT_NEAR(f(C::derSinCardinal, 2), (2 * std::cos(2.0) - std::sin(2.0)) / 4, 1e-16);
  // At -1e8, x + sqrt(x^2 + 1) evaluates to 0 in double, and its logarithm to -Inf; the function
  // has to work on |x| and restore the sign.
  EXPECT_NEAR(f(C::ArgSinHyper, -1e8), -std::log(2e8), 1e-12);  // no cancellation
  // 1 + 1e-10 keeps only about six digits of x, so a plain log((1 + x) / (1 - x)) / 2 would miss
  // this tolerance.
  EXPECT_NEAR(f(C::ArgTanHyper, 1e-10), 1e-10, 1e-25);
  // x^2 overflows here, so the textbook log(x + sqrt(x^2 - 1)) would give Inf instead of about
  // ln(2x).
  EXPECT_NEAR(f(C::ArgCosHyper, 1e300), std::log(2e300), 1e-12);
  EXPECT_EQ(f(C::CodeGamma, 0), -MaxDouble);
  EXPECT_NEAR(f(C::errorFunction, 1), 0.8427007929497148, 5e-5);  // scipy.special.erf
}

// In degrees the direct functions convert their argument and the inverse ones convert their
// result.
TEST_F(Fmath, EntreesEnDegres) {
  using C = TCodeFonction;
  AngleEnDegre = true;
  EXPECT_NEAR(f(C::sinus, 30), 0.5, 1e-15);
  EXPECT_NEAR(f(C::cosinus, 60), 0.5, 1e-15);
  EXPECT_NEAR(f(C::tangente, 45), 1, 1e-15);
  EXPECT_NEAR(f(C::ArcSinus, 0.5), 30, 1e-13);
  EXPECT_NEAR(f(C::arcCosinus, 0.5), 60, 1e-13);
  EXPECT_NEAR(f(C::ArcTangente, 1), 45, 1e-13);
  EXPECT_EQ(f(C::argument, -1), 180);
  EXPECT_EQ(f(C::angle, 1), 57.29577951308232);
  EXPECT_EQ(f(C::UtilisateurToRadian, 1), 57.29577951308232);
  // The divisor is the angle in radians, not the 90 passed in: sin(90°) / (pi/2) = 0.6366.
  EXPECT_NEAR(f(C::sinusCardinal, 90), 1 / (M_PI / 2), 1e-15);
  EXPECT_EQ(f(C::sinusCardinal, 5e-5), 1);  // 8.7e-7 rad: within 1e-6
  // 180/pi degrees is one radian, so this is J1(1)/1, the same value as the x = 1 row of the
  // BesselCardinal test.
  EXPECT_NEAR(f(C::BesselCardinal, 180 / M_PI), 0.44005058574493355, 1e-14);
  double x = 180;
  // VersRadian converts its argument in place; when the unit is the radian it leaves it as it is.
  VersRadian(x);
  EXPECT_NEAR(x, M_PI, 1e-15);
  EXPECT_EQ(RadianVersAngle(M_PI / 2), 90);
  // The unit is read at each call.
  AngleEnDegre = false;
  EXPECT_NEAR(f(C::sinus, 30), std::sin(30.0), 1e-16);
  x = 180;
  VersRadian(x);
  EXPECT_EQ(x, 180);
}

// The ordinate comes first: (1, -1) lies in the second quadrant and gives 3 pi/4. The origin gives
// pi/2, where std::atan2(0, 0) gives 0, so the two are not interchangeable.
TEST_F(Fmath, ArcTangente2) {
  EXPECT_EQ(ArcTangente2(0, 0), M_PI / 2);
  EXPECT_EQ(ArcTangente2(-1, 0), -M_PI / 2);
  EXPECT_EQ(ArcTangente2(3, 0), M_PI / 2);
  EXPECT_NEAR(ArcTangente2(1, -1), 3 * M_PI / 4, 1e-15);
  AngleEnDegre = true;
  EXPECT_NEAR(ArcTangente2(-1, -1), -135, 1e-12);
  EXPECT_NEAR(ArcTangente2(0, 0), 90, 1e-13);
}

TEST_F(Fmath, BesselCardinal) {
  using C = TCodeFonction;
  EXPECT_EQ(f(C::BesselCardinal, 0), 0.5);
  EXPECT_EQ(f(C::derBesselCardinal, 0), 0);
  // Reference: scipy.special.j1(x)/x and -scipy.special.jv(2, x)/x (scipy 1.10).
  const struct { double x, j1c, j1c1; } ref[] = {
      {0.3, 0.49439605424368005, -0.037219539830213214},
      {1, 0.44005058574493355, -0.1149034849319005},
      {2.5, 0.1988376409857096, -0.17842362337584688},
      {3.8317, 6.275436602779357e-07, -0.10511278304217339},
      {7, -0.0006689747831922578, 0.04305960286942001},
      {10, 0.004347274616886141, -0.02546303136851205},
      {15, 0.013673602574234852, -0.0027714451983500343},
      {16, 0.005649823478831502, -0.011637420058830766},
      {30, -0.0039583687538874346, -0.002615041535775513},
      {100, -0.000771453520141123, 0.0002152875734450536},
  };
  for (const auto& r : ref) {
    // The tolerance is absolute because 3.8317 is next to a zero of J1: the value there is only
    // 6e-7, and a relative bound would ask for far more digits than elsewhere.
    EXPECT_NEAR(f(C::BesselCardinal, r.x), r.j1c, 1e-14) << r.x;
    EXPECT_NEAR(f(C::derBesselCardinal, r.x), r.j1c1, 1e-14) << r.x;
    // J1C is even, J1C1 odd.
    EXPECT_EQ(f(C::BesselCardinal, -r.x), f(C::BesselCardinal, r.x)) << r.x;
    EXPECT_EQ(f(C::derBesselCardinal, -r.x), -f(C::derBesselCardinal, r.x)) << r.x;
  }
  // Small arguments: Taylor series 1/2 - x^2/16 and -x/8, continuous at the switch.
  EXPECT_NEAR(f(C::BesselCardinal, 1e-300), 0.5, 1e-16);
  EXPECT_NEAR(f(C::derBesselCardinal, 2e-5), -2.5e-6, 1e-16);
  // The first two points lie on either side of 1e-5, so a jump between the series and the general
  // formula would show up in one of them.
  for (double x : {9.9999e-6, 1.00001e-5, 3e-5}) {
    EXPECT_NEAR(f(C::BesselCardinal, x), 0.5 - x * x / 16, 1e-15) << x;
    EXPECT_NEAR(f(C::derBesselCardinal, x), -x / 8 + x * x * x / 96, 1e-20) << x;
  }
  // The derivative agrees with a central difference of J1C.
  const double h = 1e-5;
  // With h = 1e-5 the truncation error, of order h^2, and the rounding error, about 1e-16 / h, are
  // both near 1e-11, well inside the 1e-9 allowed.
  for (double x : {0.7, 4.2, 12.0, -9.5})
    EXPECT_NEAR(f(C::derBesselCardinal, x),
                (f(C::BesselCardinal, x + h) - f(C::BesselCardinal, x - h)) / (2 * h), 1e-9)
        << x;
  EXPECT_TRUE(std::isnan(f(C::BesselCardinal, NaN)));
  EXPECT_EQ(f(C::BesselCardinal, Inf), 0);
}

// The input is written D.MMSS: 12.3030 is 12° 30' 30", that is 12 + 30/60 + 30/3600 = 12.50833.
// The sign applies to the whole angle, so -12.3 gives -12.5. Sixty minutes or seconds are accepted
// and carried (45.6 gives 46), while more than sixty gives NaN.
TEST_F(Fmath, DegreDecimal) {
  const struct { double x, attendu; } cas[] = {
      {12.3030, 12.508333333333333}, {45.6, 46},  {-12.3, -12.5}, {0.5960, 1},
      {0, 0},                        {5, 5},      {1.0001, 1 + 1.0 / 3600},
      {-0.3, -0.5},
  };
  for (const auto& c : cas) EXPECT_NEAR(DegreDecimal(c.x), c.attendu, 1e-12) << c.x;
  EXPECT_TRUE(std::isnan(DegreDecimal(10.75)));
  EXPECT_TRUE(std::isnan(DegreDecimal(10.7)));
  EXPECT_TRUE(std::isnan(DegreDecimal(10.3070)));  // 70 seconds
  EXPECT_EQ(fonctionsReelles[TCodeFonction::SexaToDeci], &DegreDecimal);
}

// Day 0 is 30 December 1899, and the whole part of the number counts days from there.
TEST_F(Fmath, Dates) {
  using C = TCodeFonction;
  EXPECT_EQ(f(C::annee, 1), 1899);
  EXPECT_EQ(f(C::mois, 1), 12);
  EXPECT_EQ(f(C::jour, 1), 31);
  EXPECT_EQ(f(C::jour, 0), 30);
  // Reference: Python datetime(1899, 12, 30) + timedelta(days).
  EXPECT_EQ(f(C::annee, 45000.75), 2023);  // 2023-03-15 18:00
  EXPECT_EQ(f(C::mois, 45000.75), 3);
  EXPECT_EQ(f(C::jour, 45000.75), 15);
  // heure returns the fraction of the day, not a number of hours: 18:00 is 0.75.
  EXPECT_EQ(f(C::heure, 45000.75), 0.75);
  EXPECT_EQ(f(C::annee, -700), 1898);  // 1898-01-29
  EXPECT_EQ(f(C::mois, -700), 1);
  EXPECT_EQ(f(C::jour, -700), 29);
  // For negative dates the whole part is truncated and the fraction is taken without its sign:
  // -1.25 is day -1 plus 0.25, not day -2 plus 0.75.
  EXPECT_EQ(f(C::heure, -1.25), 0.25);  // 29 December 1899, 6:00
  EXPECT_EQ(f(C::jour, 60), 28);        // 1900-02-28
  EXPECT_EQ(f(C::jour, 61), 1);         // no 29 February 1900
  EXPECT_EQ(f(C::mois, 61), 3);
  // Outside years 1..9999: NaN.
  EXPECT_TRUE(std::isnan(f(C::annee, 1e9)));
  EXPECT_TRUE(std::isnan(f(C::mois, -1e7)));
  // 2958465 is 31 December 9999, so this is noon on the last day accepted.
  EXPECT_EQ(f(C::annee, 2958465.5), 9999);
}

TEST_F(Fmath, Hasard) {
  InitialiseHasard(42);
  const double a = TirageUniforme(), b = TirageUniforme();
  InitialiseHasard(42);
  EXPECT_EQ(TirageUniforme(), a);
  EXPECT_EQ(TirageUniforme(), b);

  // Uniform draws in [0, 1); RAND scales them; NOISE has the asked deviation.
  const int n = 200000;
  double somme = 0, sommeB = 0, sommeB2 = 0;
  double mini = 1, maxi = 0;
  for (int i = 0; i < n; ++i) {
    const double u = f(TCodeFonction::aleatoire, 1);
    mini = std::min(mini, u);
    maxi = std::max(maxi, u);
    somme += u;
    const double g = f(TCodeFonction::CodeBruit, 2);
    sommeB += g;
    sommeB2 += g * g;
  }
  EXPECT_GE(mini, 0);
  EXPECT_LT(maxi, 1);
  // The standard error of this mean is 0.289 / sqrt(200000), about 0.00065. For the noise it is 2
  // / sqrt(200000), about 0.0045, so its bound of 0.02 is a little over four standard errors.
  // Lowering n calls for wider bounds.
  EXPECT_NEAR(somme / n, 0.5, 0.005);
  EXPECT_NEAR(sommeB / n, 0, 0.02);
  EXPECT_NEAR(std::sqrt(sommeB2 / n), 2, 0.02);
  EXPECT_EQ(f(TCodeFonction::CodeBruit, 0), 0);
  EXPECT_EQ(f(TCodeFonction::aleatoire, 0), 0);
}
