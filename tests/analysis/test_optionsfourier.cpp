// The Fourier options and manual scale dialogs' rules.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/grapheFFT.h"
#include "analysis/optionsfourier.h"
#include "graph/reglagestrace.h"
#include "numeric/pics.h"
#include "editing/moteur.h"
#include "numeric/modules.h"

namespace {

// The code under test keeps its settings in program-wide variables, so the core is reset on both
// sides of each case.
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
  // The bound is tested on the starting value, not on the result. At -200 a step down is refused,
  // but -195 is still above the bound and moves the full ten, to -205; 195 likewise goes up to
  // 205.
  const Cas cas[] = {{-60, false, -70}, {-60, true, -50}, {-200, false, -200}, {200, true, 200},
                     {-195, false, -205}, {190, true, 200}, {195, true, 205}, {0, false, -10}};
  for (const Cas& c : cas) EXPECT_EQ(PasMiniDecibel(c.dB, c.monte), c.apres) << c.dB << c.monte;
  // The ratio is one of amplitudes, so the decibels are 20·log10: 0.001 gives 20·(-3) = -60, and
  // back, -70 gives 10^(-70/20) = 10^-3.5.
  EXPECT_EQ(MiniDecibelEnDB(0.001), -60);
  EXPECT_DOUBLE_EQ(RatioMiniDecibel(-70), std::pow(10.0, -3.5));
  // Zero and NaN have no usable logarithm; both come back as 0 dB.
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
  // An unreadable maximum becomes a hundred times the minimum (2 gives 200), and an unreadable
  // pair gives 1 to 100. The suffix k multiplies by a thousand, and bounds typed in reverse are
  // put back in order: "5k", "1k" gives 1000 to 5000.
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
  // Flipping the two booleans, rather than setting them, makes sure the values read back differ
  // from those in force before.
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
  // The three refused values, NaN included, have left the accepted 4000 in place.
  EXPECT_EQ(FreqSonMax, 4000);
}

// The options dialog's OK without the dialog: the program-wide settings, the
// window's own, the graphs' marks and the list of quantities.
TEST_F(OptionsFourierTest, OKDesOptionsFourier) {
  TgrapheFFT f;
  f.ListeY = {"u"};
  f.decibelSonagramme = true;
  f.decadeSonagramme = 3;
  TchoixOptionsFourier c;
  c.communs = ReglagesCommuns();
  c.communs.nbreHarmAff = 5;
  c.communs.widthEcran = 2;
  c.harmoniquesAff = true;
  c.optimiseNbreHarm = true;
  c.reglePeriode = true;
  c.decalageSpectres = 4;
  c.enveloppe = true;
  c.ordonnee = oPuissance;
  c.analyseur = true;
  c.superposePages = true;
  c.continu = true;
  c.decibel = true;
  c.miniDecibel = 0.01;
  // Seven names for a list that keeps six: "h" is dropped below.
  c.quantites = {"a", "b", "c", "d", "e", "g", "h"};
  c.premiere = "a";
  AppliqueOptionsFourier(f, c);
  EXPECT_TRUE(harmoniquesAff);
  EXPECT_TRUE(OptimiseNbreHarm);
  EXPECT_TRUE(ReglePeriode);
  EXPECT_EQ(decalageSpectres, 4);
  EXPECT_EQ(NbreHarmAff, 5);
  EXPECT_EQ(WidthEcran, 2);
  EXPECT_EQ(DecadedB, 3);
  EXPECT_TRUE(f.enveloppeSpectre);
  EXPECT_TRUE(f.ContinuInclus);
  EXPECT_EQ(f.OrdonneeDialogue, oPuissance);
  EXPECT_EQ(f.ordonneeFFTgr, oPuissance);
  // Both graphs get the marks. gmXY is expected here because the list changes from "u" to the new
  // names.
  for (TgrapheKor* g : {&f.GrapheFrequence, &f.GrapheTemps}) {
    EXPECT_TRUE(g->OptionGraphe.test(OgAnalyseurLogique));
    EXPECT_TRUE(g->superposePage);
    EXPECT_TRUE(g->modif.test(gmEchelle));
    EXPECT_TRUE(g->modif.test(gmXY));
  }
  EXPECT_EQ(f.GrapheFrequence.monde[1].Graduation, gdB);
  EXPECT_DOUBLE_EQ(f.GrapheFrequence.monde[1].MinidB, 0.01);
  EXPECT_EQ(f.ListeY, (std::vector<std::string>{"a", "b", "c", "d", "e", "g"}));

  // Nothing selected: the list's first name; the same list marks only the
  // scale; the sonagram keeps a linear ordinate and, without its "en dB"
  // box, a linear scale.
  f.ListeY = {"a"};
  // The window is reused, so its list was first put back to "a": the six names left by the first
  // call would count as a change.
  f.sonagramme = true;
  f.decibelSonagramme = false;
  c.quantites.clear();
  c.analyseur = false;
  AppliqueOptionsFourier(f, c);
  EXPECT_EQ(f.ListeY, std::vector<std::string>{"a"});
  // The first call had set this mark on the same graph, so the second must also clear it.
  EXPECT_FALSE(f.GrapheFrequence.modif.test(gmXY));
  EXPECT_TRUE(f.GrapheTemps.modif.test(gmEchelle));
  EXPECT_FALSE(f.GrapheTemps.OptionGraphe.test(OgAnalyseurLogique));
  // The choice still asks for decibels, but the sonagram overrides it.
  EXPECT_EQ(f.GrapheFrequence.monde[1].Graduation, gLin);
  // decadeSonagramme is still 3; with decibelSonagramme off it is ignored and 0 is stored.
  EXPECT_EQ(DecadedB, 0);
}
