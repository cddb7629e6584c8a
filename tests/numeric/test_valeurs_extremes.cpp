// Values far outside the ranges of the display formats (found by the fuzz
// target of the number readers, fuzz/regressions/nombre): every format gives
// a defined text, never an overflow.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "numeric/modules.h"
#include "numeric/enumerations.h"
#include "numeric/options.h"
#include "numeric/uniteaffiche.h"

namespace {

class ValeursExtremes : public ::testing::TestWithParam<char> {
protected:
  void SetUp() override {
    RazCoeur();
    separateurDecimal = GetParam();
  }
  void TearDown() override { RazCoeur(); }
};

INSTANTIATE_TEST_SUITE_P(Separateurs, ValeursExtremes, ::testing::Values(',', '.'),
                         [](const auto& info) { return info.param == ',' ? "virgule" : "point"; });

// A day number outside the years 1 to 9999 has no date: the number is shown.
TEST_P(ValeursExtremes, DateHorsCalendrierEcriteEnNombre) {
  for (double x : {1e24, -1e24, 2958466.0, -693594.0, 1e300, -std::numeric_limits<double>::max()}) {
    const std::string nombre = NombreToStr(x, fDefaut, 4);
    EXPECT_EQ(NombreToStr(x, fDate, 4), nombre) << x;
    EXPECT_EQ(NombreToStr(x, fDateTime, 4), nombre) << x;
  }
  // The first and last days of the calendar keep their dates.
  EXPECT_EQ(NombreToStr(-693593.0, fDate, 4), "01/01/0001");
  EXPECT_EQ(NombreToStr(2958465.0, fDate, 4), "31/12/9999");
  EXPECT_EQ(NombreToStr(0.0, fDate, 4), "30/12/1899");
}

TEST_P(ValeursExtremes, DateDeJourBornee) {
  int a = 0, m = 0, j = 0;
  DateDeJour(std::numeric_limits<long long>::max(), a, m, j);
  EXPECT_GE(m, 1);
  EXPECT_LE(m, 12);
  EXPECT_GE(j, 1);
  EXPECT_LE(j, 31);
  DateDeJour(std::numeric_limits<long long>::min(), a, m, j);
  EXPECT_GE(m, 1);
  EXPECT_LE(m, 12);
}

// Long durations: the sign of a huge negative duration is kept, its
// magnitude saturated rather than negated.
TEST_P(ValeursExtremes, LongueDureeNegativeEnorme) {
  const std::string t = NombreToStr(-1e300, fLongueDuree, 4);
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t[0], '-');
  EXPECT_EQ(NombreToStr(-90061, fLongueDuree, 4), "-1j 01:01");
  EXPECT_EQ(NombreToStr(-0.4, fLongueDuree, 4), "00:00:00");
}

// From 1E15° on, degrees are written as a number.
TEST_P(ValeursExtremes, DegresEnormesEcritsEnNombre) {
  for (double x : {1e15, 1e24, -1e300}) {
    EXPECT_EQ(NombreToStr(x, fDegreMinute, 4), NombreToStr(x, fDefaut, 4) + "\u00B0") << x;
  }
  EXPECT_EQ(NombreToStr(12.5, fDegreMinute, 4), "12\u00B030'");
}

}  // namespace
