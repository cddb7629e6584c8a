// The curve characteristics: a sampled sine against its closed form, the
// cases without a period, what the window shows and its settings' steps.
#include <cmath>
#include <numbers>

#include "graph/reglagestrace.h"
#include "graphwindow/aide_graphevariab.h"
#include "graphwindow/propcourbe.h"
#include "numeric/systeme.h"

namespace {

// Feeds sampled curves with known answers to CalculeCaracteristiques, then checks what TpropCourbe
// shows and how its buttons move the settings. sinus() supplies the samples; its default phase of
// 0.3 keeps every sample off the exact crossing of the offset. The window tests need a page and a
// built curve before MaJ, which is called again once the data change. The derivative settings are
// the globals DegreDerivee and NbreDerivee, so the tests set them before each step.
std::vector<double> sinus(int n, int parPeriode, double amplitude, double decalage, double phase = 0.3) {
  std::vector<double> y;
  for (int k = 0; k < n; ++k)
    y.push_back(decalage + amplitude * std::sin(2 * std::numbers::pi * k / parPeriode + phase));
  return y;
}

class PropCourbeTest : public GrapheVariabTest {};

}  // namespace

// One period of samples: RMS and mean of the closed form (A/√2 about the
// offset), the period to the sample step's interpolation.
TEST(CaracteristiquesCourbe, SinusEchantillonne) {
  const struct {
    int parPeriode;
    double amplitude, decalage;
  } cas[] = {{20, 1, 0}, {20, 2, 0}, {37, 1, 0}, {50, 0.5, 3}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.parPeriode);
    // Five whole periods: with 37 points per period, 185 points spaced 0.01 apart and T = 0.37.
    const int n = 5 * c.parPeriode;
    std::vector<double> x;
    for (int k = 0; k < n; ++k) x.push_back(0.01 * k);
    const std::vector<double> y = sinus(n, c.parPeriode, c.amplitude, c.decalage);
    const TcaracteristiquesCourbe r = CalculeCaracteristiques(x.data(), y.data(), n);
    const double T = 0.01 * c.parPeriode;
    EXPECT_NEAR(r.periode, T, 1e-3 * T);
    EXPECT_NEAR(r.valeurMoy, c.decalage, 1e-9);
    // The RMS includes the offset: amplitude 0.5 about 3 gives sqrt(9 + 0.125), about 3.021.
    EXPECT_NEAR(r.valeurEff, std::sqrt(c.decalage * c.decalage + c.amplitude * c.amplitude / 2), 1e-9);
    // Samples can miss the crests, so the measured height may fall a little short of twice the
    // amplitude.
    EXPECT_NEAR(r.valeurMax - r.valeurMin, 2 * c.amplitude, 0.02 * c.amplitude);
  }
}

// No period: fewer than 16 points, a ramp, leading NaN values are skipped.
TEST(CaracteristiquesCourbe, SansPeriode) {
  std::vector<double> x, rampe;
  for (int k = 0; k < 40; ++k) {
    x.push_back(k);
    rampe.push_back(2.0 * k);
  }
  // At 4 points per period this holds several periods, so only the count of 15, one below the
  // limit, rules the period out.
  const std::vector<double> court = sinus(15, 4, 1, 0);
  TcaracteristiquesCourbe r = CalculeCaracteristiques(x.data(), court.data(), 15);
  EXPECT_TRUE(std::isnan(r.periode));
  EXPECT_TRUE(std::isnan(r.valeurEff));
  // Without a period the mean is the middle of the extremes. For the ramp below, 0 to 78, that is
  // 39.
  EXPECT_DOUBLE_EQ(r.valeurMoy, (r.valeurMin + r.valeurMax) / 2);
  r = CalculeCaracteristiques(x.data(), rampe.data(), 40);
  EXPECT_TRUE(std::isnan(r.periode));
  EXPECT_DOUBLE_EQ(r.valeurMoy, 39);
  EXPECT_DOUBLE_EQ(r.valeurMax - r.valeurMin, 78);
  std::vector<double> trous = sinus(40, 20, 1, 0);
  trous[0] = trous[1] = std::nan("");
  r = CalculeCaracteristiques(x.data(), trous.data(), 40);
  EXPECT_NEAR(r.periode, 20, 2e-2);
  // The 38 points left make 1.9 periods, so this precision is reached only if the RMS is taken
  // over a whole period.
  EXPECT_NEAR(r.valeurEff, std::sqrt(0.5), 1e-9);
}

TEST_F(PropCourbeTest, MaJAffiche) {
  std::vector<double> t;
  // Steps of 1 ms and 20 points per period: a period of 20 ms, or 50 Hz.
  for (int k = 0; k < 100; ++k) t.push_back(0.001 * k);
  pageDe({"t", "u"}, {"s", "V"}, {t, sinus(100, 20, 1, 0)});
  slot(1, "t", "u");
  construit();
  TpropCourbe p;
  p.Acourbe = f->G(1).coordonnee[1];
  p.Agraphe = &f->G(1);
  p.MaJ();
  EXPECT_EQ(p.titre, "Caractéristiques de t(u)");
  EXPECT_NE(p.valeurs[0].find("ms"), std::string::npos) << p.valeurs[0];
  EXPECT_NE(p.valeurs[1].find("Hz"), std::string::npos) << p.valeurs[1];
  EXPECT_NE(p.valeurs[3].find("V"), std::string::npos) << p.valeurs[3];
  EXPECT_NEAR(p.car.valeurEff, std::sqrt(0.5), 1e-9);
  // A page of 15 points: "?" and no RMS.
  Tpage* q = nouvellePage(15);
  for (int k = 0; k < 15; ++k) {
    q->ValeurVar[0][k] = k;
    // Alternating 0 and 1 is periodic, so the "?" comes from the number of points alone.
    q->ValeurVar[1][k] = k % 2;
  }
  p.MaJ();
  EXPECT_EQ(p.valeurs[0], "?");
  EXPECT_EQ(p.valeurs[1], "?");
  EXPECT_EQ(p.valeurs[3], "");
  EXPECT_FALSE(p.valeurs[2].empty());
}

TEST_F(PropCourbeTest, PointsDeLaDerivee) {
  // The count moves by two and stays between a minimum set by the degree (3, 5 and 7 for degrees
  // 1, 2 and 3) and 15.
  const struct {
    int degre, nbre;
    bool haut;
    int degreApres, attendu;
  } cas[] = {{2, 5, false, 2, 5}, {3, 7, false, 3, 7}, {1, 5, false, 1, 3}, {1, 15, true, 1, 15},
             {1, 13, true, 1, 15}};
  TpropCourbe p;
  for (const auto& c : cas) {
    DegreDerivee = c.degre;
    NbreDerivee = c.nbre;
    if (c.haut) p.NbreHaut();
    else p.NbreBas();
    EXPECT_EQ(NbreDerivee, c.attendu) << c.degre << " " << c.nbre;
  }
  NbreDerivee = 3;
  // The argument is one less than the degree obtained. Three points are too few for degree 3, so
  // the count rises to 7.
  p.DegreChange(2);
  EXPECT_EQ(DegreDerivee, 3);
  EXPECT_EQ(NbreDerivee, 7);
  EXPECT_GE(compteMaj(MajLissage), 1u);
}

TEST_F(PropCourbeTest, GroupesMontres) {
  TpropCourbe p;
  p.Acourbe.Trace.set(trLigne);
  p.Acourbe.Ligne = LiSpline;
  p.FormActivate();
  EXPECT_TRUE(p.splineVisible);
  EXPECT_FALSE(p.deriveVisible);
  p.Acourbe.Ligne = LiDroite;
  p.tangenteEnCours = true;
  p.FormActivate();
  EXPECT_FALSE(p.splineVisible);
  EXPECT_TRUE(p.deriveVisible);
}
