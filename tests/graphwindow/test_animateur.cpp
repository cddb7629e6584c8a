// The animator: slider and value mapping (linear and geometric), timer
// speed, time steps reaching the last sample, the loop and trace state
// machine, the parameters' preparation from the document's constants.
#include <cmath>
#include <limits>

#include "graphwindow/aide_graphevariab.h"
#include "graphwindow/animateur.h"
#include "numeric/modules.h"

namespace {

// Position k and the value it stands for. Linear: debut + k * pas, so -2 + 8 * 0.25 = 0. Geometric
// (log set): debut * pas^k, so 0.01 * 2^5 = 0.32.
struct CasCurseur {
  bool log;
  double debut, pas;
  int k;
  double valeur;
};
class CurseurTest : public ::testing::TestWithParam<CasCurseur> {};

// Each row must hold both ways: with start 1 and ratio 10, position 3 gives 1000 and 1000 gives
// back position 3.
TEST_P(CurseurTest, ValeurEtPosition) {
  const CasCurseur& c = GetParam();
  TparamAnimation p;
  p.VariationLog = c.log;
  p.DebutA = c.debut;
  p.PasA = c.pas;
  // The tolerance scales with the value; the added 1e-12 keeps it above zero in the rows whose
  // expected value is 0.
  EXPECT_NEAR(ValeurPosition(p, c.k), c.valeur, 1e-9 * std::fabs(c.valeur) + 1e-12);
  EXPECT_EQ(PositionValeur(p, c.valeur, 1000), c.k);
}

INSTANTIATE_TEST_SUITE_P(Table, CurseurTest,
                         ::testing::Values(CasCurseur{false, 0, 0.5, 0, 0}, CasCurseur{false, 0, 0.5, 7, 3.5},
                                           CasCurseur{false, -2, 0.25, 8, 0},
                                           CasCurseur{true, 1, 10, 0, 1}, CasCurseur{true, 1, 10, 3, 1000},
                                           CasCurseur{true, 0.01, 2, 5, 0.32}));

// Values outside the slider are held at its ends, here 0 and the maximum of 10. NaN gives position
// 0, and so does a negative value in geometric mode, where it has no logarithm.
TEST(Curseur, PositionBorneeEtNaN) {
  TparamAnimation p;
  p.DebutA = 0;
  p.PasA = 1;
  EXPECT_EQ(PositionValeur(p, -5, 10), 0);
  EXPECT_EQ(PositionValeur(p, 50, 10), 10);
  EXPECT_EQ(PositionValeur(p, std::nan(""), 10), 0);
  p.VariationLog = true;
  p.DebutA = 1;
  p.PasA = 2;
  EXPECT_EQ(PositionValeur(p, -1, 10), 0);
}

// The expected delays follow 55 * (19 - speed): 1 gives 990, 9 gives 550, 18 gives 55. Speeds past
// 18 must stay at 55, since the formula would turn negative for 40.
TEST(Vitesse, Intervalles) {
  EXPECT_EQ(IntervalleAnimation(18), 55);
  EXPECT_EQ(IntervalleAnimation(1), 990);
  EXPECT_EQ(IntervalleAnimation(9), 550);
  EXPECT_EQ(IntervalleAnimation(40), 55);
}

// The nearest sample wins and a tie goes to the later one, so 0.5 gives index 1. Times outside the
// samples give the index of the nearer end, and a count of zero gives 0.
TEST(IndexTemps, PlusProcheEtDernierEchantillonAtteint) {
  const TVecteur t = {0, 1, 2, 3, 4};
  const std::pair<double, int> cas[] = {{-1, 0}, {0, 0}, {0.4, 0}, {0.5, 1}, {0.6, 1}, {3.9, 4}, {4, 4}, {9, 4}};
  for (const auto& [x, i] : cas) EXPECT_EQ(Tanimateur::IndexTemps(t, 5, x), i) << x;
  EXPECT_EQ(Tanimateur::IndexTemps(t, 0, 1), 0);
  // The time slider: the last position is the last sample, never beyond.
  EXPECT_EQ(Tanimateur::TempsPosition(t, 5, 4), 4);
  EXPECT_EQ(Tanimateur::TempsPosition(t, 5, 5), 4);
}

class AnimateurTest : public GrapheVariabTest {};

// The steps divide the time span, not the samples: 90 / 16 = 5.625 per step, so 17 positions cover
// 10 samples and some samples come up more than once.
TEST_F(AnimateurTest, TempsParcourtLaPageJusquauDernierEchantillon) {
  pageDessinee(10);  // t = 0, 10 ... 90
  Tpage& p = *pages[pageCourante];
  Tanimateur a;
  a.mode = maTemps;
  a.InitAnimationTemps(p);
  EXPECT_EQ(a.codeTemps, 0);
  EXPECT_EQ(a.nbrePasAnim, 16);
  EXPECT_DOUBLE_EQ(a.pasTemps, 90.0 / 16);
  a.AvanceRapide();
  std::vector<int> vus;
  // The starting position is recorded before the first Tick, so 16 moves give 17 entries.
  // NumeroAnim is read only after this call has brought it in line with the current time.
  a.MajTempsAnimation(p);
  vus.push_back(p.NumeroAnim);
  // Tick returns false when no step is left, which ends the loop with the timer stopped.
  while (a.Tick()) {
    a.MajTempsAnimation(p);
    vus.push_back(p.NumeroAnim);
  }
  EXPECT_EQ(vus.size(), 17u);
  EXPECT_EQ(vus.front(), 0);
  EXPECT_EQ(vus.back(), 9);
  EXPECT_FALSE(a.timerActif);
  // 500 samples: 128 steps.
  std::vector<double> t(500);
  for (int i = 0; i < 500; ++i) t[static_cast<std::size_t>(i)] = i;
  pageDe({"u"}, {"s"}, {t});
  a.InitAnimationTemps(*pages[pageCourante]);
  EXPECT_EQ(a.nbrePasAnim, 128);
}

struct CasBoucle {
  bool boucle, avance;
  int depart;
  int arrivee;  // -1: stopped
  bool efface;
};
class BoucleTest : public ::testing::TestWithParam<CasBoucle> {
protected:
  void SetUp() override { RazCoeur(); }
  void TearDown() override { RazCoeur(); }
};

// The slider runs from 0 to 4. Forward from 4 or back from 0, the animation stops without a loop;
// with one it jumps to the other end and asks for the picture to be cleared.
TEST_P(BoucleTest, ParametreAuBout) {
  const CasBoucle& c = GetParam();
  Tanimateur a;
  a.mode = maParam;
  a.NbreParamAnim = 1;
  // A reference to the global slot itself, so the new object is the one Tick works on. The old
  // object is deleted first, and the new one stays in the slot after the test.
  TparamAnimation*& p = paramAnimes[0];
  delete p;
  p = new TparamAnimation;
  p->DebutA = 0;
  p->PasA = 1;
  p->Active = true;
  a.maxCurseur[0] = 4;
  a.position[0] = c.depart;
  a.boucle = c.boucle;
  a.avance = c.avance;
  a.timerActif = true;
  // Starts false so that a true at the end can only come from Tick.
  a.effaceImage = false;
  const bool bouge = a.Tick();
  EXPECT_EQ(bouge, c.arrivee >= 0);
  if (c.arrivee >= 0) {
    EXPECT_EQ(a.position[0], c.arrivee);
    // With DebutA 0 and PasA 1 the value equals the position number.
    EXPECT_EQ(p->ValeurA, c.arrivee);
    EXPECT_TRUE(a.timerActif);
  } else {
    EXPECT_FALSE(a.timerActif);
  }
  EXPECT_EQ(a.effaceImage, c.efface);
}

INSTANTIATE_TEST_SUITE_P(Table, BoucleTest,
                         ::testing::Values(CasBoucle{false, true, 2, 3, false}, CasBoucle{false, true, 4, -1, false},
                                           CasBoucle{true, true, 4, 0, true}, CasBoucle{false, false, 1, 0, false},
                                           CasBoucle{false, false, 0, -1, false},
                                           CasBoucle{true, false, 0, 4, true}));

// The time steps, forward and back: a step of pasTemps, the last one
// landing on the end itself; at an end, back to the other end with a loop
// (the picture cleared), else stopped.
struct CasPasTemps {
  bool boucle, avance;
  double depart;
  double arrivee;  // NaN: stopped
  bool efface;
};
class PasTempsTest : public ::testing::TestWithParam<CasPasTemps> {
protected:
  void SetUp() override { RazCoeur(); }
  void TearDown() override { RazCoeur(); }
};

// The range is 0 to 10 with a step of 4. From 8 a full step would reach 12, so the time lands on
// 10; back from 2 it lands on 0 instead of -2.
TEST_P(PasTempsTest, AuxDeuxBouts) {
  const CasPasTemps& c = GetParam();
  Tanimateur a;
  a.mode = maTemps;
  a.debutTemps = 0;
  a.finTemps = 10;
  a.pasTemps = 4;
  a.tempsCourant = c.depart;
  a.boucle = c.boucle;
  a.timerActif = true;
  a.effaceImage = false;
  // The direction comes from the method called, so a.avance is not set here.
  const bool bouge = c.avance ? a.Suivante() : a.Precedente();
  EXPECT_EQ(bouge, !std::isnan(c.arrivee));
  if (bouge) EXPECT_EQ(a.tempsCourant, c.arrivee);
  else EXPECT_EQ(a.tempsCourant, c.depart);
  EXPECT_EQ(a.timerActif, bouge);
  EXPECT_EQ(a.effaceImage, c.efface);
}

// NaN compares unequal even to itself, so the test detects a stop with isnan and then checks that
// the time is still depart.
constexpr double arret = std::numeric_limits<double>::quiet_NaN();
INSTANTIATE_TEST_SUITE_P(Table, PasTempsTest,
                         ::testing::Values(CasPasTemps{false, true, 0, 4, false}, CasPasTemps{false, true, 8, 10, false},
                                           CasPasTemps{false, true, 10, arret, false},
                                           CasPasTemps{true, true, 10, 0, true}, CasPasTemps{false, false, 10, 6, false},
                                           CasPasTemps{false, false, 2, 0, false},
                                           CasPasTemps{false, false, 0, arret, false},
                                           CasPasTemps{true, false, 0, 10, true}));

struct CasTrace {
  bool trace, avance, figees;
  int debut, fin;
};
class TraceTest : public ::testing::TestWithParam<CasTrace> {};

// Current index 5 among 10 points. Without trace only point 5 is drawn; with it, forward covers 0
// to 5 and backward 5 to 9. Frozen lines give the whole curve, 0 to 9, even with trace on.
TEST_P(TraceTest, Plage) {
  Tanimateur a;
  a.trace = GetParam().trace;
  a.avance = GetParam().avance;
  a.lignesFigees = GetParam().figees;
  int d = -1, f = -1;
  a.PlageCourbe(5, 10, d, f);
  EXPECT_EQ(d, GetParam().debut);
  EXPECT_EQ(f, GetParam().fin);
}

INSTANTIATE_TEST_SUITE_P(Table, TraceTest,
                         ::testing::Values(CasTrace{false, true, false, 5, 5}, CasTrace{true, true, false, 0, 5},
                                           CasTrace{true, false, false, 5, 9}, CasTrace{false, true, true, 0, 9}));

TEST_F(AnimateurTest, ParametresDepuisLesConstantes) {
  pageDessinee(4);
  const int k = AjouteExperimentale("k", Constante);
  const int m = AjouteExperimentale("m", Constante);
  // Rebuilds the lists after both constants are added, so that NbreConstExp counts them before
  // InitAnimation makes one parameter for each.
  ConstruitListes();
  ASSERT_EQ(NbreConstExp, 2);
  pages[1]->ValeurConst[k] = 5;
  pages[1]->ValeurConst[m] = std::nan("");
  Tanimateur a;
  a.mode = maParam;
  EXPECT_TRUE(a.InitAnimation());
  ASSERT_EQ(a.NbreParamAnim, 2);
  const TparamAnimation& pk = *paramAnimes[0];
  const TparamAnimation& pm = *paramAnimes[1];
  EXPECT_EQ(pk.nomA, "k");
  // One page: equal ends give DebutA + 1.
  EXPECT_EQ(pk.DebutA, 5);
  EXPECT_EQ(pk.FinA, 6);
  EXPECT_TRUE(pk.Active);
  EXPECT_EQ(pk.ValeurA, 5);
  // NaN on the first page: 1..2, inactive.
  EXPECT_TRUE(pm.Ainitialiser);
  EXPECT_EQ(pm.DebutA, 1);
  EXPECT_EQ(pm.FinA, 2);
  EXPECT_FALSE(pm.Active);
  EXPECT_EQ(a.ParamAnimCourant, 0);
  EXPECT_EQ(TexteBandeau(), "%C1");
  // The slider moves k; applied, the page's constant follows.
  ASSERT_TRUE(a.ChangePosition(50));
  // Position 50 is halfway through the range 5 to 6, hence 5.5.
  EXPECT_DOUBLE_EQ(paramAnimes[0]->ValeurA, 5.5);
  // Carries ValeurA over to the page's constant, which held 5 until the slider moved.
  a.AppliqueAnimation(nullptr);
  EXPECT_DOUBLE_EQ(pages[1]->ValeurConst[k], 5.5);
}

}  // namespace
