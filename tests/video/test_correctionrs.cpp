#include <gtest/gtest.h>

#include <cmath>

#include "editing/moteur.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/options.h"
#include "video/correctionrs.h"

class CorrectionObturateur : public ::testing::Test {
 protected:
  void SetUp() override {
    DemarreCoeur();
    c.setHauteur(720);
    c.setLargeur(1280);
    c.setNPoints(2);
    c.setNbre(5);
    for (int i = 0; i < 5; ++i) {
      c.EcritTemps(i, 1.0 + 0.04 * i);
      // Point 1 falls along y; point 2 moves along x at 100 px/s.
      c.EcritPosition(1, i, {100.0, 360.0 + 10.0 * i});
      c.EcritPosition(2, i, {200.0 + 4.0 * i, 100.0});
    }
  }
  void TearDown() override { RazCoeur(); }
  TCorrectionRS c;
};

TEST_F(CorrectionObturateur, SansCorrection) {
  c.setRSvalue(0);
  c.CalculRollingShutter(1);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(c.TempsCorrige(1, i), 0.04 * i, 1e-12);
    EXPECT_NEAR(c.TempsCorrige(2, i), 0.04 * i, 1e-12);
    EXPECT_EQ(c.PositionCorrigee(2, i), c.Position(2, i));
  }
}

TEST_F(CorrectionObturateur, VingtMillisecondesAMiHauteur) {
  c.setRSvalue(20);
  EXPECT_EQ(c.sensY(), 1);  // rows read from top to bottom
  c.CalculRollingShutter(1);
  EXPECT_NEAR(c.valeurTc(1, 0), 0.010, 1e-12);
  EXPECT_NEAR(c.TempsCorrige(1, 0), 0.010, 1e-12);
  EXPECT_NEAR(c.TempsCorrige(1, 2), 0.08 + 0.02 * 380 / 720, 1e-12);
  // Point 1 keeps its positions; point 2 is taken at point 1's times: a
  // point moving uniformly lies on the parabola.
  EXPECT_EQ(c.PositionCorrigee(1, 3), c.Position(1, 3));
  for (int i = 0; i < 5; ++i) {
    const double t2 = c.TempsCorrige(2, i), t1 = c.TempsCorrige(1, i);
    EXPECT_NEAR(c.PositionCorrigee(2, i).x, c.Position(2, i).x + 100.0 * (t1 - t2), 1e-6) << i;
  }
  // Other directions.
  c.setSens(-1, 0);
  EXPECT_NEAR(c.valeurTc(2, 0), -0.02 * 200 / 1280, 1e-12);
}

TEST_F(CorrectionObturateur, MetresEtArrondis) {
  separateurDecimal = ',';
  c.OrigineFixe = {100, 360};
  ASSERT_TRUE(c.setEchelle(0.0023));
  EXPECT_DOUBLE_EQ(c.arrondi(), 0.001);
  EXPECT_NEAR(c.valeurY(1, 1), -0.023, 1e-12);  // y grows upwards (signeY -1)
  EXPECT_EQ(c.StrY(1, 1), "-0,023");
  EXPECT_EQ(c.StrX(2, 0), "0,23");
  EXPECT_EQ(c.StrT(2), "0,080");
  c.setAngleX(M_PI / 2);
  EXPECT_NEAR(c.valeurX(1, 1), 0.023, 1e-12);
  // Moving origin: coordinates from point 0 of the same frame; point 0 from the corner.
  c.setWithOrigine(true);
  c.EcritPosition(0, 1, {100, 350});
  c.setAngleX(0);
  EXPECT_NEAR(c.valeurY(1, 1), -0.046, 1e-12);
  EXPECT_NEAR(c.valeurX(0, 1), 0.23, 1e-12);
}

// Raw and corrected positions go to metres alike: from the fixed origin,
// on axes turned by the angle, y upwards; without correction they agree.
TEST_F(CorrectionObturateur, MetresBrutsEtCorriges) {
  c.OrigineFixe = {100, 360};
  ASSERT_TRUE(c.setEchelle(0.0023));
  const double a = M_PI / 6;
  c.setAngleX(a);
  c.setRSvalue(20);
  c.CalculRollingShutter(1);
  for (int i = 0; i < 5; ++i) {
    const TpointReel p = c.PositionCorrigee(2, i);
    const double dx = p.x - 100, dy = p.y - 360;
    EXPECT_NEAR(c.valeurXc(2, i), (dx * std::cos(a) + dy * std::sin(a)) * 0.0023, 1e-12) << i;
    EXPECT_NEAR(c.valeurYc(2, i), -(-dx * std::sin(a) + dy * std::cos(a)) * 0.0023, 1e-12) << i;
  }
  EXPECT_NE(c.valeurXc(2, 3), c.valeurX(2, 3));
  c.setRSvalue(0);
  c.CalculRollingShutter(1);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(c.valeurXc(2, i), c.valeurX(2, i)) << i;
    EXPECT_EQ(c.valeurYc(2, i), c.valeurY(2, i)) << i;
  }
}

TEST_F(CorrectionObturateur, EchelleNulleGardeLaPrecedente) {
  ASSERT_TRUE(c.setEchelle(0.5));
  journalHooks().entrees.clear();
  EXPECT_FALSE(c.setEchelle(0.0));
  EXPECT_FALSE(c.setEchelle(NAN));
  EXPECT_DOUBLE_EQ(c.echelle(), 0.5);
  EXPECT_DOUBLE_EQ(c.arrondi(), 0.1);
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 2u);
  EXPECT_NE(journalHooks().dernier(TJournalHooks::Genre::erreur).find("Échelle nulle"), std::string::npos);
}

TEST_F(CorrectionObturateur, IndicesVerifies) {
  EXPECT_FALSE(c.EcritPosition(6, 0, {1, 1}));
  EXPECT_FALSE(c.EcritPosition(1, TCorrectionRS::NbreMaxiRS, {1, 1}));
  EXPECT_FALSE(c.EcritPosition(-1, 0, {1, 1}));
  EXPECT_FALSE(c.EcritTemps(-1, 1));
  EXPECT_TRUE(c.EcritTemps(TCorrectionRS::NbreMaxiRS - 1, 1));
  EXPECT_EQ(c.Temps(5000), 0.0);
  c.setNbre(5000);
  EXPECT_EQ(c.Nbre(), TCorrectionRS::NbreMaxiRS);
  c.setNPoints(9);
  EXPECT_EQ(c.NPoints(), 5);
  c.setRSvalue(10);
  c.CalculRollingShutter(0);  // the whole store, every point: nothing outside it
  // Fewer than three frames: the raw positions stand.
  c.setNbre(2);
  c.CalculRollingShutter(1);
  EXPECT_EQ(c.PositionCorrigee(2, 1), c.Position(2, 1));
  c.Interpole(-3, 7, 2000, 9);
}

TEST_F(CorrectionObturateur, ResetEtInstance) {
  c.setSens(1, 0);
  c.setCorrigePosition(false);
  c.Reset();
  EXPECT_EQ(c.sensX(), 0);
  EXPECT_EQ(c.sensY(), 1);
  EXPECT_TRUE(c.corrigePosition());
  CorrectionRS().setRSvalue(12);
  RazCoeur();
  EXPECT_EQ(CorrectionRS().RSvalue(), 0.0);
}
