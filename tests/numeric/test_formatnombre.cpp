// Number text: every example of the formatting rules, written once with ','
// and checked with both decimal separators.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "numeric/fmath.h"
#include "numeric/formatnombre.h"
#include "numeric/options.h"
#include "numeric/modules.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double pi = std::numbers::pi;

// The expected text written with ',' turned into the separator under test.
std::string avecSeparateur(std::string s, char sep) {
  // Replacing byte by byte is sound in UTF-8: a comma is ASCII and cannot occur inside the bytes
  // of "⁻⁵" or "π".
  for (char& c : s)
    if (c == ',') c = sep;
  return s;
}

// Runs each TEST_P once per separator. The tests write their expected text with a comma and pass
// it through attendu, except where the text holds no separator or keeps a fixed one.
class FormatNombre : public ::testing::TestWithParam<char> {
protected:
  void SetUp() override {
    // The reset comes before the separator is set, so that it cannot undo the value under test.
    RazCoeur();
    separateurDecimal = GetParam();
  }
  void TearDown() override {
    // Tests change global options, such as precision and AngleEnDegre, and leave it to this reset
    // to keep them from leaking into the next test.
    RazCoeur();
  }
  std::string attendu(const char* s) const { return avecSeparateur(s, GetParam()); }
};

// The instances need spelled-out names because googletest accepts only letters, digits and
// underscores there, not ',' or '.'.
INSTANTIATE_TEST_SUITE_P(Separateurs, FormatNombre, ::testing::Values(',', '.'),
                         [](const auto& info) { return info.param == ',' ? "virgule" : "point"; });

TEST_P(FormatNombre, FormatChiffresQuatreChiffres) {
  struct Cas {
    double x;
    const char* texte;
  };
  // Four significant digits with trailing zeros kept, so 15 gives "15,00". The choice of form
  // follows rounding: 9999.7 rounds to 10000, which needs five integer digits, and so becomes
  // "1,000·10⁴", while 1234 stays as it is.
  const Cas cas[] = {
      {1.5, "1,500"},          {-1.5, "-1,500"},
      {0.15, "0,1500"},        {-0.15, "-0,1500"},
      {15, "15,00"},           {-15, "-15,00"},
      {1234, "1234"},          {0, "0,000"},
      {0.0015, "0,0015"},      {123456, "1,235·10⁵"},
      {100000, "1,000·10⁵"},   {0.000001, "1,000·10⁻⁶"},
      {100, "100,0"},          {-100, "-100,0"},
      {0.00001234, "1,234·10⁻⁵"}, {9999.7, "1,000·10⁴"},
      {12345, "1,235·10⁴"},    {0.0001234, "0,0001234"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(FormatChiffres(c.x, 4), attendu(c.texte)) << c.x;
    EXPECT_EQ(FormatChiffresZeros(c.x, 4), attendu(c.texte)) << c.x;
  }
}

TEST_P(FormatNombre, FormeGeneraleDesExemples) {
  // The third argument is the least number of exponent digits: with 2, 12345 ends in E04; with 0,
  // in E4. The switch to an exponent for small numbers falls between 0.0001234 and 0.00001234.
  EXPECT_EQ(FormatGeneral(0.0001234, 4, 2, GetParam()), attendu("0,0001234"));
  EXPECT_EQ(FormatGeneral(0.00001234, 4, 2, GetParam()), attendu("1,234E-05"));
  EXPECT_EQ(FormatGeneral(1234, 4, 2, GetParam()), attendu("1234"));
  EXPECT_EQ(FormatGeneral(12345, 4, 2, GetParam()), attendu("1,235E04"));
  EXPECT_EQ(FormatGeneral(-12345, 4, 0, GetParam()), attendu("-1,235E4"));
}

TEST_P(FormatNombre, ValeurEtPrecision) {
  EXPECT_EQ(FormatValeur(1.5), attendu("1,500"));
  EXPECT_EQ(FormatValeur3(1.5), attendu("1,50"));
  // FormatValeur reads the global precision at each call, so the same function now gives six
  // digits.
  precision = 6;
  EXPECT_EQ(FormatValeur(2.0 / 3.0), attendu("0,666667"));
  // Values that are not finite give empty text here, whereas FloatToStrPoint below spells them
  // out.
  for (double special : {NaN, Inf, -Inf}) {
    EXPECT_EQ(FormatValeur(special), "");
    EXPECT_EQ(FormatChiffres(special, 4), "");
    EXPECT_EQ(FormatChiffresZeros(special, 4), "");
  }
}

// Writers for other programs use '.' whatever the separator.
TEST_P(FormatNombre, EcrituresPoint) {
  EXPECT_EQ(FloatToStrPoint(1e20), "1E20");
  EXPECT_EQ(FloatToStrPoint(1.5e-7), "1.5E-7");
  EXPECT_EQ(FloatToStrPoint(0.1), "0.1");
  EXPECT_EQ(FloatToStrPoint(1.5), "1.5");
  // Fifteen significant digits at most, which is also why 0.1 shows no binary residue.
  EXPECT_EQ(FloatToStrPoint(-2.0 / 3.0), "-0.666666666666667");
  EXPECT_EQ(FloatToStrPoint(NaN), "NAN");
  EXPECT_EQ(FloatToStrPoint(Inf), "INF");
  EXPECT_EQ(FloatToStrPoint(-Inf), "-INF");
  // Rounded to four digits, with a two-digit exponent; a NaN gives empty text instead of "NAN".
  EXPECT_EQ(FloatToStrLatex(12345), "1.235E04");
  EXPECT_EQ(FloatToStrLatex(0.5), "0.5");
  EXPECT_EQ(FloatToStrLatex(NaN), "");
  EXPECT_EQ(FloatToStrFPoint(3.14159, 4, 2), "3.14");
  EXPECT_EQ(FloatToStrFPoint(2.5, 4, 3), "2.500");
  // Rounds to zero at two decimals, and the minus sign goes with it: "0.00", not "-0.00".
  EXPECT_EQ(FloatToStrFPoint(-0.0004, 4, 2), "0.00");
  // More integer digits than the precision: general form.
  EXPECT_EQ(FloatToStrFPoint(123456, 3, 2), "1.23E5");
}

TEST_P(FormatNombre, FormeFixeArrondieAuxChiffresSignificatifs) {
  const char sep = GetParam();
  // Two significant digits then zeros: what uncertainties are cut from.
  EXPECT_EQ(FormatFixe(1.26, 2, 18, sep), attendu("1,300000000000000000"));
  // The value is first cut to two significant digits, 0.012, then filled with zeros up to 18
  // decimals.
  EXPECT_EQ(FormatFixe(0.0123, 2, 18, sep), attendu("0,012000000000000000"));
  EXPECT_EQ(FormatFixe(123, 2, 18, sep), attendu("1,2E2"));
  // The form depends on the rounded value: at two digits 99.96 becomes 100, whose three integer
  // digits exceed the precision, hence the exponent. With ten digits allowed, 9.96 simply carries
  // over to "10,0".
  EXPECT_EQ(FormatFixe(99.96, 2, 1, sep), attendu("1E2"));
  EXPECT_EQ(FormatFixe(9.96, 10, 1, sep), attendu("10,0"));
  EXPECT_EQ(FormatFixe(0.96, 10, 0, sep), "1");
  EXPECT_EQ(FormatFixe(0.4, 10, 0, sep), "0");
  EXPECT_EQ(FormatFixe(0, 10, 3, sep), attendu("0,000"));
  // Unlike the general form, this one writes the plus sign of the exponent and keeps trailing
  // zeros, as in "-4,00E-6".
  EXPECT_EQ(FormatExposant(1234, 4, 0, sep), attendu("1,234E+3"));
  EXPECT_EQ(FormatExposant(0.0000123, 3, 2, sep), attendu("1,23E-05"));
  EXPECT_EQ(FormatExposant(-4e-6, 3, 1, sep), attendu("-4,00E-6"));
}

TEST_P(FormatNombre, ArrondiDesEgalitesDecimales) {
  const char sep = GetParam();
  // Exact decimal ties go away from zero; 2.675 and 1.005 are stored below
  // their decimal text (python3: decimal.Decimal(2.675) = 2.67499999999999982...,
  // Decimal(1.005) = 1.00499999999999989...), so they go down.
  EXPECT_EQ(FormatGeneral(0.125, 2, 0, sep), attendu("0,13"));
  EXPECT_EQ(FormatGeneral(-0.125, 2, 0, sep), attendu("-0,13"));
  EXPECT_EQ(FormatGeneral(2.5, 2, 0, sep), attendu("2,5"));
  EXPECT_EQ(FormatGeneral(2.675, 3, 0, sep), attendu("2,67"));
  // Rounds down to 1.00, and the general form then drops the zeros and the separator.
  EXPECT_EQ(FormatGeneral(1.005, 3, 0, sep), "1");
  EXPECT_EQ(FormatFixe(0.125, 15, 2, sep), attendu("0,13"));
  // Guards against rounding twice: cut to 15 digits first, the stored value would become
  // 2.67500000000000 and then go up to 2,68. The decimals must be rounded from the exact value.
  EXPECT_EQ(FormatFixe(2.675, 15, 2, sep), attendu("2,67"));
  // Decimal(3.45) = 3.4500000000000001776...: above the tie.
  EXPECT_EQ(FormatGeneral(0.0345 * 100, 2, 0, sep), attendu("3,5"));
  // Largest double below 1: 17 nines would round the text up; the exact
  // expansion 0.99999999999999988898 keeps 16 digits below 1.
  EXPECT_EQ(FormatGeneral(std::nextafter(1.0, 0.0), 17, 0, sep), attendu("0,99999999999999989"));
  // At 15 digits the run of nines carries all the way up to 1.
  EXPECT_EQ(FormatGeneral(std::nextafter(1.0, 0.0), 15, 0, sep), "1");
  // The smallest positive double and, below, the largest finite one: the ends of the range must
  // keep correct digits too.
  EXPECT_EQ(FormatGeneral(5e-324, 4, 0, sep), attendu("4,941E-324"));
  EXPECT_EQ(FormatGeneral(1.7976931348623157e308, 17, 0, sep), attendu("1,7976931348623157E308"));
}

TEST_P(FormatNombre, AnglesEnMultiplesDePi) {
  struct Cas {
    double x;
    const char* texte;
  };
  // 0.2 lies below π/12 (about 0.262) and gives "0", although it is nearer to π/12 than to zero.
  const Cas cas[] = {{pi / 4, "π/4"},     {3 * pi / 4, "3π/4"}, {2 * pi, "2π"},
                     {-pi / 2, "-π/2"},   {0.2, "0"},           {pi / 3, "π/3"},
                     {5 * pi / 6, "5π/6"}, {pi, "π"},           {-2 * pi / 3, "-2π/3"},
                     {pi / 12, "π/12"},   {0, "0"}};
  for (const auto& c : cas) EXPECT_EQ(FormatAnglePi(c.x), c.texte) << c.x;
  EXPECT_EQ(FormatAnglePi(NaN), "");
  // The argument is now read in degrees and written without π. 10 gives "0" just as 0.2 does in
  // radians, being below 15 degrees, which is π/12.
  AngleEnDegre = true;
  EXPECT_EQ(FormatAnglePi(90), "90");
  EXPECT_EQ(FormatAnglePi(-135), "-135");
  EXPECT_EQ(FormatAnglePi(10), "0");
}

TEST_P(FormatNombre, ProbabilitesEtDurees) {
  EXPECT_EQ(FormatProba(0.0345), attendu(" 3,5 %"));
  EXPECT_EQ(FormatProba(0.5), " 50 %");
  // A probability of exactly 1 has no percentage text.
  EXPECT_EQ(FormatProba(1), " ???");
  // Written with a comma whatever the separator.
  EXPECT_EQ(FormatProba(0.001), " <0,1%");
  // NaN shares the text of the smallest probabilities instead of giving an empty string as the
  // other formatters do.
  EXPECT_EQ(FormatProba(NaN), " <0,1%");
  struct Cas {
    double s;
    const char* texte;
  };
  // At most two units are written, the largest first. Under an hour the minutes stand alone,
  // without a unit; a whole number of hours keeps its zero ("3h0"), but a day with no full hour is
  // just "1j", the 59 seconds being dropped.
  const Cas cas[] = {{3 * 3600 + 15 * 60, "3h15"}, {2 * 86400 + 3 * 3600, "2j3h"},
                     {10800, "3h0"},               {45 * 60, "45"},
                     {0, "0"},                     {86400 + 59, "1j"}};
  for (const auto& c : cas) EXPECT_EQ(FormatDuree(c.s), c.texte) << c.s;
  EXPECT_EQ(FormatDuree(NaN), "");
}

TEST(Exposants, ChiffresEnExposant) {
  // The sign is raised too, and zero gives empty text rather than "⁰".
  EXPECT_EQ(IntToExposant(-12), "⁻¹²");
  EXPECT_EQ(IntToExposant(0), "");
  EXPECT_EQ(IntToExposant(1234567890), "¹²³⁴⁵⁶⁷⁸⁹⁰");
  std::string s = "m-2";
  // Rewrites the string in place: digits and their signs are raised, letters and dots stay.
  ChiffresToExposant(s);
  EXPECT_EQ(s, "m⁻²");
  s = "J.kg-1.K+1";
  ChiffresToExposant(s);
  EXPECT_EQ(s, "J.kg⁻¹.K⁺¹");
}

}  // namespace

// Runs outside the fixture, so nothing is reset beforehand. Two options are moved off their
// defaults first, to prove that RazOptions brings them back.
TEST(Options, ValeursInitiales) {
  NomFonte = "Courier";
  precision = 9;
  RazOptions();
  EXPECT_EQ(NomFonte, "Segoe UI");
  EXPECT_EQ(precision, 4);
  EXPECT_TRUE(GrilleImpression);
}
