// The Fourier options and manual scale dialogs' rules.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/optionsfourier.h"
#include "numeric/pics.h"
#include "editing/moteur.h"
#include "numeric/modules.h"

namespace {

class OptionsFourierTest : public ::testing::Test {
protected:
  void SetUp() override { RazCoeur(); }
  void TearDown() override { RazCoeur(); }
};

TEST_F(OptionsFourierTest, PlancherEnDecibelsParPasDeDix) {
  struct Cas {
    int dB;
    bool monte;
    int apres;
  };
  const Cas cas[] = {{-60, false, -70}, {-60, true, -50}, {-200, false, -200}, {200, true, 200},
                     {-195, false, -205}, {190, true, 200}, {195, true, 205}, {0, false, -10}};
  for (const Cas& c : cas) EXPECT_EQ(PasMiniDecibel(c.dB, c.monte), c.apres) << c.dB << c.monte;
  EXPECT_EQ(MiniDecibelEnDB(0.001), -60);
  EXPECT_DOUBLE_EQ(RatioMiniDecibel(-70), std::pow(10.0, -3.5));
  EXPECT_EQ(MiniDecibelEnDB(0), 0);
  EXPECT_EQ(MiniDecibelEnDB(std::nan("")), 0);
}

TEST_F(OptionsFourierTest, PrecisionEnPourMille) {
  EXPECT_DOUBLE_EQ(PrecisionDePourMille(1), 0.001);
  EXPECT_DOUBLE_EQ(PrecisionDePourMille(100), 0.1);
  EXPECT_EQ(PrecisionPourMille(0.005), 5);
}

TEST_F(OptionsFourierTest, EchelleManuelle) {
  struct Cas {
    const char *mini, *maxi;
    double fmin, fmax;
  };
  const Cas cas[] = {{"2", "x", 2, 200}, {"x", "y", 1, 100}, {"5k", "1k", 1000, 5000},
                     {"10", "2000", 10, 2000}};
  for (const Cas& c : cas) {
    double a = 0, b = 0;
    LimitesManuelles(c.mini, c.maxi, a, b);
    EXPECT_DOUBLE_EQ(a, c.fmin) << c.mini << " " << c.maxi;
    EXPECT_DOUBLE_EQ(b, c.fmax) << c.mini << " " << c.maxi;
  }
}

}  // namespace

// The dialog hands the lower modules' settings back in one go; the window's
// highest frequency is taken only when positive.
TEST_F(OptionsFourierTest, ReglagesCommunsEtFrequenceMaxi) {
  TreglagesFourierCommuns r = ReglagesCommuns();
  r.nbreHarmAff = 7;
  r.precisionFFT = 0.012;
  r.fenetreFFT = 2;
  r.complementZeroFFT = !r.complementZeroFFT;
  r.periodique = !r.periodique;
  r.widthEcran = 3;
  AppliqueReglagesCommuns(r);
  const TreglagesFourierCommuns lu = ReglagesCommuns();
  EXPECT_EQ(lu.nbreHarmAff, 7);
  EXPECT_EQ(lu.precisionFFT, 0.012);
  EXPECT_EQ(lu.fenetreFFT, 2);
  EXPECT_EQ(lu.complementZeroFFT, r.complementZeroFFT);
  EXPECT_EQ(lu.periodique, r.periodique);
  EXPECT_EQ(lu.widthEcran, 3);

  EXPECT_TRUE(FixeFreqSonMax(4000));
  for (double f : {0.0, -5.0, std::nan("")}) EXPECT_FALSE(FixeFreqSonMax(f)) << f;
  EXPECT_EQ(FreqSonMax, 4000);
}
