// Predefined models: the text of every kind under its options, free names,
// the worked estimates, ranges too short or missing, filters in decibels,
// fits started from the estimates, and the old document section.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "modelling/aide_modelisation.h"
#include "modelling/bornes.h"
#include "modelling/modelespredefinis.h"
#include "numeric/fichiertexte.h"
#include "numeric/fmath.h"
#include "numeric/hooks.h"

namespace {

constexpr double pi = std::numbers::pi;

// Fixture shared by the tests of the predefined models. A test first makes a page with page() or
// pageDe(), then calls init() for the bare template or estime() for the template with its starting
// values; estime() reads the current page, so the page must exist before it. The options Decibel,
// Qualite, Cosinus and AngleEnDegre are globals read when the template is built, so they have to
// be set before init() or estime().
class ModelesPredefinisTest : public ModelisationTest {
protected:
  // Ordinates indexed from 1. SetUp names slot 1; tests that need another column change the names
  // here before building a template, and NumeroEtSlot also fills slot 2.
  TListeY coord;
  // The base fixture is set up first, then slot 1 is named again. Tests that loop over data sets
  // call TearDown() and SetUp() themselves on the same fixture object, so whatever a row must find
  // fresh has to be restored here and not in a constructor.
  void SetUp() override {
    ModelisationTest::SetUp();
    coord[1].nomX = "t";
    coord[1].nomY = "y";
  }
  // Template of kind g for y(t), model n.
  TmodeleGr init(TgenreModeleGr g, int n = 1) {
    TmodeleGr t;
    // After coord come the number of ordinates (1), the model number and the ordinate slot (1).
    // NumeroEtSlot exercises the values of these arguments that are out of range.
    t.Init(g, coord, 1, n, 1);
    return t;
  }
  // Page of y = f(t) at t = t0 + k h, k = 0..n-1.
  template <class F>
  Tpage* page(int n, double t0, double h, F f) {
    std::vector<double> t(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      // The abscissa is computed from k instead of adding h repeatedly, so rounding does not build
      // up, and f receives the same double as the one stored. The tolerances of 1e-12 in the tests
      // below rely on this.
      t[static_cast<std::size_t>(k)] = t0 + k * h;
      y[static_cast<std::size_t>(k)] = f(t0 + k * h);
    }
    return pageDe({"t", "y"}, {"s", ""}, {t, y});
  }
  // Estimate of kind g over the whole current page.
  TmodeleGr estime(TgenreModeleGr g, int* debut = nullptr, int* fin = nullptr) {
    // Builds the template, then estimates over indices 0 to nmes() - 1, both included. d and f are
    // passed by reference and may come back narrowed; the optional pointers hand the narrowed
    // range to the test.
    TmodeleGr t = init(g);
    int d = 0, f = pages[pageCourante]->nmes() - 1;
    // Starts at -1 so that the check below proves the call wrote it. Zero is expected for refused
    // estimates too, and also when the first abscissa is not zero, as with the pages starting at
    // 0.05 or at 10.
    double t0 = -1;
    t.InitialiseParametre(d, f, t0, true);
    EXPECT_EQ(t0, 0);
    if (debut) *debut = d;
    if (fin) *fin = f;
    return t;
  }
};

}  // namespace

// Compares the complete text of the templates, number and order of lines included, under the
// options that change it. No value is estimated, so a page of two points is enough: it merely
// makes t and y exist as quantities.
TEST_F(ModelesPredefinisTest, TexteDeChaqueGenre) {
  pageDe({"t", "y"}, {"s", ""}, {{0, 1}, {0, 1}});
  struct Cas {
    TgenreModeleGr genre;
    // These four are copied into the globals Decibel, Qualite, Cosinus and AngleEnDegre before the
    // template of the row is built.
    bool decibel, qualite, cosinus, degre;
    std::vector<std::string> lignes;
  };
  // Rows of one kind differ by option. In decibels a product becomes a sum, so a factor t/t0 gives
  // 20*log(t/t0) and its square gives 40*log(t/t0). With 1/Q = 2m, the term j*t/t0/Q of a
  // second-order filter becomes 2*j*m*t/t0. mgEchelon lists the lines of both its forms here; the
  // estimate later keeps those that suit the data, see EchelonDeuxFormes. mgManuel gives one empty
  // line, not an empty list.
  const Cas cas[] = {
      {mgAffine, false, true, true, false, {"y=a*t+b"}},
      {mgParabolique, false, true, true, false, {"y=a+b*t+c*t^2"}},
      {mgSinus, false, true, true, false, {"y=a+b*cos(2*π*t/T+φ)"}},
      {mgSinus, false, true, false, true, {"y=a+b*sin(360*t/T+φ)"}},
      {mgSinusAmorti, false, true, true, false,
       {"y=a+b*cos(2*π*t/T+φ)*exp(-t/τ)", "y(t):=a+b*exp(-t/τ)", "y(t):=a-b*exp(-t/τ)"}},
      {mgSinusDiverge, false, true, false, false,
       {"y=a+b*sin(2*π*t/T+φ)*exp(t/τ)", "y(t):=a+b*exp(t/τ)", "y(t):=a-b*exp(t/τ)"}},
      {mgEchelon, false, true, true, false,
       {"y=a*(1-exp(-t/τ))", "y=a+b*exp(-t/τ)", "y(t):=a", "y(t):=a*t/τ", "y(t):=a+b*(1-t/τ)"}},
      {mgPuissance, false, true, true, false, {"y=a*t^b"}},
      {mgRadio, false, true, true, false, {"y=a*exp(-t/τ)", "y(t):=a*(1-t/τ)"}},
      {mgManuel, false, true, true, false, {""}},
      {mgQualite, false, true, true, false,
       {"y=a+b*cos(ω0*t*sqrt(1-λ^2)+φ)*exp(-λ*ω0*t)", "y(t):=a+b*exp(-λ*ω0*t)",
        "y(t):=a-b*exp(-λ*ω0*t)"}},
      {mgPasseBas1, false, true, true, false, {"y=G0/abs(1+j*t/t0)", "y(t):=G0", "y(t):=G0*t0/t"}},
      {mgPasseBas1, true, true, true, false,
       {"y=G0-20*log(abs(1+j*t/t0))", "y(t):=G0", "y(t):=G0-20*log(t/t0)"}},
      {mgPasseHaut1, false, true, true, false,
       {"y=G0*t/t0/abs(1+j*t/t0)", "y(t):=G0", "y(t):=G0*t/t0"}},
      {mgPasseHaut1, true, true, true, false,
       {"y=G0+20*log(t/t0)-20*log(abs(1+j*t/t0))", "y(t):=G0", "y(t):=G0+20*log(t/t0)"}},
      {mgPasseBande, false, true, true, false,
       {"y=G0/abs(1+j*(t/t0-t0/t)*Q)", "'y(t):=G0*t0/t/Q", "'y(t):=G0*t/t0/Q"}},
      {mgPasseBande, true, true, true, false,
       {"y=G0-20*log(abs(1+j*(t/t0-t0/t)*Q))", "'y(t):=G0-20*log(t/t0*Q)",
        "'y(t):=G0+20*log(t/t0/Q)"}},
      {mgPasseBande, true, false, true, false,
       {"y=G0-20*log(abs(1+j*(t/t0-t0/t)/2/m))", "'y(t):=G0-20*log(t/t0*m)",
        "'y(t):=G0+20*log(t/t0/m)"}},
      {mgPasseBande, false, false, true, false,
       {"y=G0/abs(1+j*(t/t0-t0/t)/2/m)", "'y(t):=G0*t0/t/m", "'y(t):=G0*t/t0/m"}},
      {mgPasseBas2, false, true, true, false,
       {"y=G0/abs(1+j*t/t0/Q-(t/t0)^2)", "y(t):=G0", "y(t):=G0*(t0/t)^2"}},
      {mgPasseBas2, true, false, true, false,
       {"y=G0-20*log(abs(1+2*j*m*t/t0-(t/t0)^2))", "y(t):=G0", "y(t):=G0-40*log(t/t0)"}},
      {mgPasseHaut2, true, true, true, false,
       {"y=G0+40*log(t/t0)-20*log(abs(1+j*t/t0/Q-(t/t0)^2))", "y(t):=G0",
        "y(t):=G0+40*log(t/t0)"}},
      {mgPasseHaut2, false, false, true, false,
       {"y=G0*(t/t0)^2/abs(1+2*j*m*t/t0-(t/t0)^2)", "y(t):=G0", "y(t):=G0*(t/t0)^2"}},
      {mgHyperbolique, false, true, true, false, {"y=Vm*t/(KM+t)"}},
      {mgLineaire, false, true, true, false, {"y=a*t"}},
      {mgSigmoide, false, true, true, false, {"y=ymin+(ymax-ymin)/(1+(t/t0)^b)"}},
      {mgGauss, false, true, true, false, {"y=A*exp(-((t-t0)/σ)^2/2)"}},
      {mgLorentz, false, true, true, false, {"y=A/((t-t0)^2+(Γ/2)^2)"}},
      {mgLogistique, false, true, true, false, {"y=y0/(1+exp((tm-t)/δt))"}},
      {mgDoubleExponentielle, false, true, true, false,
       {"y=y0*(1+exp(-t/τ1)*τ1/(τ2-τ1)+exp(-t/τ2)*τ2/(τ1-τ2))"}},
  };
  for (const Cas& c : cas) {
    // A filter kind occurs in several rows, so the trace adds the decibel and Q or m options to
    // its name; the name alone would not tell which row failed.
    SCOPED_TRACE(NomGenreModeleGr(c.genre) + (c.decibel ? " dB" : "") + (c.qualite ? " Q" : " m"));
    // The options must be in place before init(), which writes the text from them; changing them
    // afterwards would leave the expressions of t as they are.
    Decibel = c.decibel;
    Qualite = c.qualite;
    Cosinus = c.cosinus;
    AngleEnDegre = c.degre;
    const TmodeleGr t = init(c.genre);
    EXPECT_EQ(t.Expression, c.lignes);
    EXPECT_EQ(t.Genre, c.genre);
    EXPECT_EQ(t.nX, "t");
    EXPECT_EQ(t.nY, "y");
  }
  // The options are globals and outlive the loop. The last row leaves Decibel false and the other
  // two true.
  AngleEnDegre = false;
}

// Follows how a template picks parameter names that are free. The suffix tried first is the model
// number, so for model 2 a taken name a becomes a2, then a22, and after that the numbers are tried
// from 1. The steps build on each other: the quantities added stay in place for the later
// expectations.
TEST_F(ModelesPredefinisTest, NomsLibres) {
  pageDe({"t", "y", "a"}, {"s", "", ""}, {{0, 1}, {0, 1}, {0, 0}});
  // A quantity named a: model 2 takes a2 and b.
  TmodeleGr t = init(mgAffine, 2);
  EXPECT_EQ(t.Expression[0], "y=a2*t+b");
  // b taken too, and a2: a22 and b2.
  G(AjouteExperimentale("b", Variable));
  G(AjouteExperimentale("a2", Variable));
  t = init(mgAffine, 2);
  EXPECT_EQ(t.Expression[0], "y=a22*t+b2");
  // A name still taken after two suffixes takes the first number that
  // makes it free: no name of the template is another's.
  G(AjouteExperimentale("a22", Variable));
  t = init(mgAffine, 2);
  EXPECT_EQ(t.Expression[0], "y=a1*t+b2");
  // Model parameters hold their names, unless the new text replaces them.
  modele({"y=c*t"});
  // The quantities a and b and the model parameter c are all taken, so model 1 gets a1, b1 and c1.
  EXPECT_EQ(init(mgParabolique, 1).Expression[0], "y=a1+b1*t+c1*t^2");
  TmodeleGr r;
  // The last argument says that the new text replaces the current one. The parameter c then counts
  // as free and keeps its plain name, while a and b are quantities of the page, which no
  // replacement frees, and still get their suffix.
  r.Init(mgParabolique, coord, 1, 1, 1, true);
  EXPECT_EQ(r.Expression[0], "y=a1+b1*t+c*t^2");
}

// Checks the model number and the ordinate slot given to Init. A number in range is kept (3 gives
// 3); 0 and 5 are out of range and fall back to model 1. The slot selects the entry of coord, so
// slot 2 gives the names t and z.
TEST_F(ModelesPredefinisTest, NumeroEtSlot) {
  pageDe({"t", "y", "z"}, {"s", "", ""}, {{0, 1}, {0, 1}, {0, 1}});
  coord[2].nomX = "t";
  coord[2].nomY = "z";
  coord[2].iMondeC = 2;
  for (const auto& [numero, attendu] : {std::pair{3, 3}, {0, 1}, {5, 1}}) {
    TmodeleGr t;
    t.Init(mgLineaire, coord, 2, numero, 2);
    EXPECT_EQ(t.numeroModele, attendu);
    EXPECT_EQ(t.nY, "z");
    EXPECT_EQ(t.mondeGr, 2);
  }
  TmodeleGr t;
  t.Init(mgLineaire, coord, 2, 1, 3);  // slot 3 beyond the two ordinates: slot 1
  EXPECT_EQ(t.nY, "y");
}

// The page holds 400 points, 40 a period, so exactly ten periods. The samples at 1.95 and 2.05 lie
// symmetrically around the crossing at 2, so linear interpolation finds it exactly. The largest
// sample is 2*cos(0.025*pi) = 1.9938 above the level, so reading the amplitude from the extremes
// would be off by 6e-3, far outside the tolerance of 1e-9.
TEST_F(ModelesPredefinisTest, SinusoideCasTravaille) {
  // 3 + 2 sin(2πt/4) sampled between its crossings: the estimates are the
  // truth (the crossings interpolated, the phase and amplitude by least
  // squares), not the samples nearest the crossings.
  page(400, 0.05, 0.1, [](double t) { return 3 + 2 * std::sin(2 * pi * t / 4); });
  // In the sine form the phase of this signal is 0. The cosine form estimated next describes the
  // same curve with -pi/2, since sin(x) = cos(x - pi/2).
  Cosinus = false;
  TmodeleGr t = estime(mgSinus);
  ASSERT_TRUE(t.modeleOK);
  EXPECT_NEAR(t.parametreGr[1], 3, 1e-12);
  EXPECT_NEAR(t.parametreGr[2], 2, 1e-9);
  EXPECT_NEAR(t.parametreGr[3], 4, 1e-9);
  EXPECT_NEAR(t.parametreGr[4], 0, 1e-9);
  Cosinus = true;
  t = estime(mgSinus);
  EXPECT_NEAR(t.parametreGr[4], -0.5 * pi, 1e-9);
  // In degrees.
  AngleEnDegre = true;
  t = estime(mgSinus);
  // The tolerance is wider than in radians because the conversion multiplies any error by 180/pi,
  // about 57.
  EXPECT_NEAR(t.parametreGr[4], -90, 1e-7);
  AngleEnDegre = false;
}

// With a step of 0.1, a crossing placed one sample late changes a full period by 0.1, or by 0.2 if
// a half period is doubled. Both stay within the tolerance of 0.25 around the period of 4.
TEST_F(ModelesPredefinisTest, SinusoideCommencantSurLeNiveau) {
  // The first sample lies on the level: the crossing is taken at the second point.
  page(200, 0, 0.1, [](double t) { return std::sin(2 * pi * t / 4); });
  Cosinus = false;
  const TmodeleGr t = estime(mgSinus);
  ASSERT_TRUE(t.modeleOK);
  EXPECT_NEAR(t.parametreGr[3], 4, 0.25);
}

// The kind has two forms and the estimate chooses from the data: a curve that starts at 0 and
// rises takes a*(1-exp(-t/τ)), one that decays towards a level takes a+b*exp(-t/τ). The lines of
// the form not chosen are removed, so the five lines of the fresh template become three.
TEST_F(ModelesPredefinisTest, EchelonDeuxFormes) {
  page(40, 0, 0.3, [](double t) { return 5 * (1 - std::exp(-t / 2)); });
  TmodeleGr t = estime(mgEchelon);
  ASSERT_TRUE(t.modeleOK);
  EXPECT_EQ(t.Expression, (std::vector<std::string>{"y=a*(1-exp(-t/τ))", "y(t):=a", "y(t):=a*t/τ"}));
  // The first form has no b, so τ moves to index 2; in the second form below it is at index 3.
  // Code that reads parametreGr by position has to look at nomParam or at the number of parameters
  // first.
  EXPECT_EQ(t.NbreParam(), 2);
  EXPECT_EQ(t.nomParam[2], "τ");
  // The estimate of a is the last sample, at t = 39*0.3 = 11.7, which is 4.986 and not the limit
  // 5.
  EXPECT_NEAR(t.parametreGr[1], 5 * (1 - std::exp(-11.7 / 2)), 1e-12);
  // The samples are 2.967 at t = 1.8 and 3.250 at t = 2.1, and 63 % of the final level is about
  // 3.15, so the first sample past it is at 2.1. The value is a sample abscissa, hence the tight
  // tolerance although the true τ is 2.
  EXPECT_NEAR(t.parametreGr[2], 2.1, 1e-12);  // first sample beyond 5(1 - 1/e)

  page(40, 0, 0.3, [](double t) { return 1 + 4 * std::exp(-t / 2); });
  t = estime(mgEchelon);
  ASSERT_TRUE(t.modeleOK);
  EXPECT_EQ(t.Expression, (std::vector<std::string>{"y=a+b*exp(-t/τ)", "y(t):=a", "y(t):=a+b*(1-t/τ)"}));
  EXPECT_EQ(t.NbreParam(), 3);
  EXPECT_EQ(t.nomParam[3], "τ");
  // The last sample is 1 + 4*exp(-5.85) = 1.0115, so a level read from the end of the data is off
  // by 0.012. This error is what the tolerance of 2e-2 on a and b leaves room for; the fit is
  // expected to remove it later.
  EXPECT_NEAR(t.parametreGr[1], 1, 2e-2);
  EXPECT_NEAR(t.parametreGr[2], 4, 2e-2);
  EXPECT_NEAR(t.parametreGr[3], 2.1, 1e-12);
}

// The template is a*exp(-t/τ), and exp(t/5) grows: no positive τ describes it. The estimate has to
// say so through modeleOK rather than return a negative time constant.
TEST_F(ModelesPredefinisTest, DecroissanceQuiCroitRefusee) {
  page(20, 0, 1, [](double t) { return std::exp(t / 5); });
  EXPECT_FALSE(estime(mgRadio).modeleOK);
}

TEST_F(ModelesPredefinisTest, ValeursManquantesEtPlagesCourtes) {
  // Missing values at both ends narrow the caller's range.
  Tpage* p = page(30, 0, 1, [](double t) { return 2 * t + 1; });
  const int iy = IndexNom("y");
  for (int k : {0, 1, 2, 29}) p->ValeurVar[iy][k] = NAN;
  int d = 0, f = 0;
  TmodeleGr t = estime(mgAffine, &d, &f);
  EXPECT_EQ(d, 3);
  EXPECT_EQ(f, 28);
  ASSERT_TRUE(t.modeleOK);
  EXPECT_NEAR(t.parametreGr[1], 2, 1e-12);
  EXPECT_NEAR(t.parametreGr[2], 1, 1e-12);
  // A column with no value: refused, without reading beyond the range.
  for (int k = 0; k < 30; ++k) p->ValeurVar[iy][k] = NAN;
  for (TgenreModeleGr g : {mgAffine, mgSinus, mgSinusAmorti, mgEchelon, mgGauss, mgPasseBas2})
    EXPECT_FALSE(estime(g).modeleOK) << NomGenreModeleGr(g);
  // Ranges too short for the kind: refused.
  page(2000, 0, 0.01, [](double t) { return 1 + std::sin(2 * pi * t) * std::exp(-t / 5); });
  struct Cas {
    TgenreModeleGr g;
    int points;
  };
  // The minimum is not simply the number of parameters. mgSinusAmorti has five parameters and is
  // still refused with 6 points, which cover a twentieth of a period here; mgAffineDouble is
  // refused with 11 points for four parameters. For the parabola and the straight line the counts,
  // 2 and 1, are one below the number of parameters.
  for (const Cas& c : {Cas{mgSinusAmorti, 4}, Cas{mgSinusAmorti, 6}, Cas{mgQualite, 5},
                       Cas{mgSinus, 3}, Cas{mgSinusDiverge, 7}, Cas{mgPasseBande, 5},
                       Cas{mgDoubleExponentielle, 4}, Cas{mgAffineDouble, 11},
                       Cas{mgParabolique, 2}, Cas{mgAffine, 1}}) {
    TmodeleGr t = init(c.g);
    // Both bounds are included, so a range of c.points points ends at 100 + c.points - 1. It
    // starts inside the page so that there is data on both sides that must not be used to complete
    // it.
    int debut = 100, fin = 100 + c.points - 1;
    double t0 = 0;
    t.InitialiseParametre(debut, fin, t0, true);
    EXPECT_FALSE(t.modeleOK) << NomGenreModeleGr(c.g) << " " << c.points;
  }
  // A range beyond the page is held to its points.
  TmodeleGr t2 = init(mgAffine);
  // Bounds outside the page are brought back to its first and last index, 0 and 1999, and written
  // back to the caller's variables.
  int debut = -5, fin = 5000;
  double t0 = 0;
  t2.InitialiseParametre(debut, fin, t0, true);
  EXPECT_EQ(debut, 0);
  EXPECT_EQ(fin, 1999);
}

// The same response is estimated once as a ratio and once in decibels. Both columns share their
// abscissas, so the two estimates must agree, which guards against dividing decibel values where a
// difference is needed.
TEST_F(ModelesPredefinisTest, FiltresDuSecondOrdre) {
  // Low-pass, Q = 2, f0 = 1000, H0 = 1 (0 dB plateau), sampled on a log scale.
  const double Q = 2, f0 = 1000;
  // At u = 1 the first term vanishes and the gain is exactly Q.
  auto gain = [&](double f) {
    const double u = f / f0;
    return 1 / std::sqrt((1 - u * u) * (1 - u * u) + u * u / (Q * Q));
  };
  std::vector<double> f, g, gdB;
  for (int k = 0; k <= 200; ++k) {
    // 201 points over four decades, from 10 to 100 000: neighbouring abscissas differ by a factor
    // 10^0.02 = 1.047, which limits how closely a frequency read from a sample can match.
    const double x = 10 * std::pow(10.0, k * 4.0 / 200);  // 10 Hz .. 100 kHz
    f.push_back(x);
    g.push_back(gain(x));
    gdB.push_back(20 * std::log10(gain(x)));
  }
  pageDe({"t", "y", "ydB"}, {"", "", ""}, {f, g, gdB});
  Decibel = false;
  TmodeleGr lin = estime(mgPasseBas2);
  ASSERT_TRUE(lin.modeleOK);
  // From here the template reads the decibel column. The name and the option have to change
  // together, since the option decides how the values are interpreted.
  coord[1].nomY = "ydB";
  Decibel = true;
  TmodeleGr db = estime(mgPasseBas2);
  ASSERT_TRUE(db.modeleOK);
  // The peak gives f0 and Q = peak / plateau, in decibels as in ratios.
  EXPECT_NEAR(lin.parametreGr[2], f0, 50);
  EXPECT_NEAR(lin.parametreGr[3], Q, 0.1);
  // The plateau is at about 0 dB, so a quotient of the two decibel values would be enormous or
  // infinite. The ratio must come from the difference: a peak 6.28 dB above the plateau gives
  // 10^(6.28/20) = 2.06.
  EXPECT_TRUE(std::isfinite(db.parametreGr[3]));
  EXPECT_NEAR(db.parametreGr[3], lin.parametreGr[3], 1e-6);
  EXPECT_NEAR(db.parametreGr[2], lin.parametreGr[2], 1e-9);
  EXPECT_NEAR(db.parametreGr[1], 0, 2e-3);
  // Without a peak above a flat plateau (Q = 0.5): f0 at the -3 dB point,
  // Q = ymax / L (a difference of 3 dB in decibels).
  std::vector<double> g2, g2dB;
  for (double x : f) {
    const double u = x / f0;
    // For Q = 0.5 the formula reduces to 1/(1+u^2), which falls steadily and has no peak. Below 30
    // the value is set to exactly 1 so that the plateau is flat and no sample rises above it.
    const double v = x < 30 ? 1 : 1 / std::sqrt((1 - u * u) * (1 - u * u) + 4 * u * u);
    g2.push_back(v);
    g2dB.push_back(20 * std::log10(v));
  }
  pageDe({"t2", "y2", "y2dB"}, {"", "", ""}, {f, g2, g2dB});
  // The second page uses new column names, so both the abscissa and the ordinate in coord have to
  // follow.
  coord[1].nomX = "t2";
  coord[1].nomY = "y2";
  Decibel = false;
  lin = estime(mgPasseBas2);
  coord[1].nomY = "y2dB";
  Decibel = true;
  db = estime(mgPasseBas2);
  ASSERT_TRUE(lin.modeleOK && db.modeleOK);
  // The two expected values differ slightly: a ratio uses plateau/sqrt(2) and gives 1.41421, while
  // decibels use a round 3 dB and give 10^(3/20) = 1.41254. The tolerance of 1e-12 keeps them
  // apart, so each must be compared with its own formula.
  EXPECT_NEAR(lin.parametreGr[3], std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(db.parametreGr[3], std::pow(10.0, 3.0 / 20), 1e-12);
  // first sample below plateau/sqrt(2): 1/(1+u^2) = 1/sqrt(2), one 5 % step at most
  EXPECT_NEAR(lin.parametreGr[2], f0 * std::sqrt(std::sqrt(2.0) - 1), 0.05 * f0);
  // Exact equality holds because 3 dB is a factor 0.7079, which also lies between 0.696 and 0.715:
  // both thresholds select the same sample.
  EXPECT_EQ(db.parametreGr[2], lin.parametreGr[2]);
  coord[1].nomY = "y2";
  Decibel = false;
  // With Qualite false the third parameter is the damping factor, so the estimate sqrt(2) for Q
  // becomes 0.5/sqrt(2) = 0.354. The option is set before estime() because it also changes the
  // text of the template.
  Qualite = false;  // damping factor m = 0.5/Q
  lin = estime(mgPasseBas2);
  EXPECT_NEAR(lin.parametreGr[3], 0.5 / std::sqrt(2.0), 1e-12);
}

// Data made from each offered kind's formula: the estimates lead the fit
// back to the parameters.
TEST_F(ModelesPredefinisTest, AjustementDepuisLesEstimations) {
  struct Cas {
    TgenreModeleGr genre;
    int n;
    double t0, h;
    // When true, t0 is the first abscissa and h the step in decades: x = t0*10^(k*h). With 81
    // points, t0 = 1 and h = 0.05 this runs from 1 to 10 000, and k = 60 falls on the
    // characteristic frequency 1000.
    bool logX;
    // A plain function pointer: the lambdas of the table capture nothing, so they convert to it,
    // and the true parameters are written as constants in each formula.
    double (*f)(double);
    std::vector<std::pair<const char*, double>> attendus;
  };
  // The constants of the formulas have to be matched to the form of the template. For mgQualite
  // the decay 0.2 is λ*ω0 = 0.05*4; for mgLorentz 0.25 is (Γ/2)^2 with Γ = 1; in the second-order
  // filters u/2 is u/Q with Q = 2. The phase of the oscillations is not listed: it depends on the
  // sine or cosine form and is defined up to a multiple of 2π.
  const Cas cas[] = {
      {mgAffine, 20, 0, 1, false, [](double t) { return 2 * t + 1; }, {{"a", 2}, {"b", 1}}},
      {mgLineaire, 20, 0, 1, false, [](double t) { return 3 * t; }, {{"a", 3}}},
      {mgParabolique, 20, 0, 1, false, [](double t) { return 1 + 2 * t + 0.5 * t * t; },
       {{"a", 1}, {"b", 2}, {"c", 0.5}}},
      {mgPuissance, 20, 1, 1, false, [](double t) { return 2 * std::pow(t, 1.5); }, {{"a", 2}, {"b", 1.5}}},
      {mgHyperbolique, 40, 0.5, 0.25, false, [](double t) { return 5 * t / (2 + t); },
       {{"Vm", 5}, {"KM", 2}}},
      {mgEchelon, 60, 0, 0.25, false, [](double t) { return 5 * (1 - std::exp(-t / 2)); },
       {{"a", 5}, {"τ", 2}}},
      {mgEchelon, 60, 0, 0.25, false, [](double t) { return 1 + 4 * std::exp(-t / 2); },
       {{"a", 1}, {"b", 4}, {"τ", 2}}},
      {mgRadio, 60, 0, 0.25, false, [](double t) { return 4 * std::exp(-t / 3); }, {{"a", 4}, {"τ", 3}}},
      {mgSinus, 200, 0, 0.05, false, [](double t) { return 1 + 2 * std::cos(2 * pi * t / 4 + 0.5); },
       {{"a", 1}, {"b", 2}, {"T", 4}}},
      {mgSinusAmorti, 200, 0, 0.05, false,
       [](double t) { return 0.5 + 3 * std::cos(2 * pi * t / 1.6 + 0.4) * std::exp(-t / 4); },
       {{"a", 0.5}, {"b", 3}, {"T", 1.6}, {"τ", 4}}},
      {mgQualite, 200, 0, 0.05, false,
       [](double t) { return 0.5 + 3 * std::cos(4 * t * std::sqrt(1 - 0.05 * 0.05) + 0.4) * std::exp(-0.2 * t); },
       {{"a", 0.5}, {"b", 3}, {"ω0", 4}, {"λ", 0.05}}},
      {mgSinusDiverge, 400, 0, 0.05, false,
       [](double t) { return 0.2 + 1 * std::cos(2 * pi * t / 2 + 0.3) * std::exp(t / 10); },
       {{"a", 0.2}, {"b", 1}, {"T", 2}, {"τ", 10}}},
      {mgPasseBas1, 81, 1, 0.05, true, [](double f) { return 2 / std::hypot(1, f / 1000); },
       {{"G0", 2}, {"t0", 1000}}},
      {mgPasseHaut1, 81, 1, 0.05, true, [](double f) { return 2 * f / 1000 / std::hypot(1, f / 1000); },
       {{"G0", 2}, {"t0", 1000}}},
      {mgPasseBande, 81, 1, 0.05, true,
       [](double f) { return 2 / std::hypot(1, (f / 1000 - 1000 / f) * 3); },
       {{"G0", 2}, {"t0", 1000}, {"Q", 3}}},
      {mgPasseBas2, 81, 1, 0.05, true,
       [](double f) { const double u = f / 1000; return 2 / std::hypot(1 - u * u, u / 2); },
       {{"G0", 2}, {"t0", 1000}, {"Q", 2}}},
      {mgPasseHaut2, 81, 1, 0.05, true,
       [](double f) { const double u = f / 1000; return 2 * u * u / std::hypot(1 - u * u, u / 2); },
       {{"G0", 2}, {"t0", 1000}, {"Q", 2}}},
      {mgSigmoide, 60, 0.1, 0.1, false,
       [](double t) { return 1 + (5 - 1) / (1 + std::pow(t / 2, 3)); },
       // the estimate takes the first point as ymin: the same curve with b < 0
       {{"ymin", 5}, {"ymax", 1}, {"t0", 2}, {"b", -3}}},
      {mgGauss, 100, 0, 0.1, false,
       [](double t) { return 3 * std::exp(-std::pow((t - 4) / 1.2, 2) / 2); },
       {{"A", 3}, {"t0", 4}, {"σ", 1.2}}},
      {mgLorentz, 100, 0, 0.1, false,
       [](double t) { return 2 / ((t - 5) * (t - 5) + 0.25); }, {{"A", 2}, {"t0", 5}, {"Γ", 1}}},
      {mgLogistique, 100, 0, 0.1, false,
       [](double t) { return 4 / (1 + std::exp((5 - t) / 0.8)); }, {{"y0", 4}, {"tm", 5}, {"δt", 0.8}}},
      {mgDoubleExponentielle, 100, 0, 0.2, false,
       [](double t) { return 3 * (1 + std::exp(-t / 1) * 1 / (4 - 1) + std::exp(-t / 4) * 4 / (1 - 4)); },
       {{"y0", 3}, {"τ1", 1}, {"τ2", 4}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(NomGenreModeleGr(c.genre));
    // Each row starts from a fresh state, otherwise the page, model and parameters of the previous
    // kind would still hold their names and the template would receive suffixed ones. The
    // framework's own SetUp before the test and TearDown after it keep the calls paired.
    TearDown();
    SetUp();
    // Set after SetUp(), before the choice of the model. No fit is called explicitly in this test:
    // choosing the kind has to carry out the estimate and the fit, which ParamAjustes confirms
    // afterwards.
    AjustageAutoGr = true;
    std::vector<double> t, y;
    for (int k = 0; k < c.n; ++k) {
      const double x = c.logX ? c.t0 * std::pow(10.0, k * c.h) : c.t0 + k * c.h;
      t.push_back(x);
      y.push_back(c.f(x));
    }
    pageDe({"t", "y"}, {"", ""}, {t, y});
    // Constructed inside the loop, after SetUp(), because it is tied to *mod. The axis names and
    // coord are handed over as the page now names them.
    TcommandesModeleGr cmd(*mod);
    cmd.nomAxe = {"t", "y", "", ""};
    cmd.coordonnee = coord;
    cmd.ChoisitModelePredefini(c.genre);
    // The fatal form is needed: without a compiled model the parameter names looked up below would
    // not exist.
    ASSERT_EQ(NbreModele, 1);
    EXPECT_FALSE(erreurRecue(messageDonneesNonCoherentes));
    EXPECT_TRUE(pages[pageCourante]->ParamAjustes);
    EXPECT_TRUE(cmd.IsModeleMagnum);
    // The tolerance is 1e-5 in absolute terms for values up to 1 and relative above: 0.01 for a
    // frequency of 1000, 1e-5 for λ = 0.05.
    for (const auto& [nom, v] : c.attendus)
      EXPECT_NEAR(valeur(nom), v, 1e-5 * std::max(1.0, std::abs(v))) << nom;
  }
}

// D1 through "Décroissance exp." and D4 through "Amorties (période)":
// the scipy references of the fit data sets (fit-references.md).
TEST_F(ModelesPredefinisTest, JeuxDeReference) {
  AjustageAutoGr = true;
  pageDe({"t", "y"}, {"s", "V"}, {suite(21, 0, 0.5), yD1});
  TcommandesModeleGr cmd(*mod);
  cmd.nomAxe = {"t", "y", "", ""};
  cmd.coordonnee = coord;
  cmd.ChoisitModelePredefini(mgRadio);
  EXPECT_EQ(mod->lignesModele, (std::vector<std::string>{"y=a*exp(-t/τ)", "y(t):=a*(1-t/τ)"}));
  EXPECT_NEAR(valeur("a"), 5.022594, 1e-3 * 0.022788);
  EXPECT_NEAR(valeur("τ"), 1.998473, 1e-3 * 0.014474);
  EXPECT_NEAR(incert("a"), 0.022788, 5e-6);

  // The second data set needs a fresh state for the same reason as in the loop of the previous
  // test. Options are set again after SetUp().
  TearDown();
  SetUp();
  AjustageAutoGr = true;
  // The reference phase 0.4939 belongs to the sine form; with the cosine form the fit would give a
  // phase lower by pi/2 and the text compared below would differ.
  Cosinus = false;
  pageDe({"t", "y"}, {"s", "V"}, {suite(101, 0, 0.1), yD4});
  TcommandesModeleGr cmd4(*mod);
  cmd4.nomAxe = {"t", "y", "", ""};
  cmd4.coordonnee = coord;
  cmd4.ChoisitModelePredefini(mgSinusAmorti);
  ASSERT_FALSE(mod->lignesModele.empty());
  EXPECT_EQ(mod->lignesModele[0], "y=a+b*sin(2*π*t/T+φ)*exp(-t/τ)");
  // v is the reference value and u its standard uncertainty, which scales the tolerance of that
  // parameter.
  const struct {
    const char* nom;
    double v, u;
  } ref[] = {{"a", 0.1986362, 0.004874}, {"b", 3.005123, 0.021544}, {"T", 1.600260, 0.001165},
             {"τ", 3.987466, 0.043824}};
  for (const auto& r : ref) EXPECT_NEAR(valeur(r.nom), r.v, 1e-3 * r.u) << r.nom;
  // std::remainder brings the difference into the interval from -pi to pi, so a fit that ends a
  // whole number of turns away describes the same curve and is accepted.
  EXPECT_NEAR(std::remainder(valeur("φ") - 0.4939033, 2 * pi), 0, 1e-3 * 0.007619);
}

// Values pass between a template and the table of model parameters by name, not by position. The
// model is written y=b*t+a while the template is y=a*t+b, so the two give a and b opposite roles,
// and only a match by name explains the expected results.
TEST_F(ModelesPredefinisTest, TransfertsParNom) {
  pageDe({"t", "y"}, {"s", ""}, {suite(20, 0, 1), suite(20, 1, 2)});
  modele({"y=b*t+a"});
  TmodeleGr t = estime(mgAffine);  // names a (p1) and b (p2) taken: a1, b1 are not parameters
  TmodeleGr r;
  // With the replacing flag the template keeps the names a and b, which the model also has. The
  // template t above was built without it and holds a1 and b1.
  r.Init(mgAffine, coord, 1, 1, 1, true);
  int d = 0, f = 19;
  double t0 = 0;
  r.InitialiseParametre(d, f, t0, true);
  TableauParam p{};
  r.GetParametres(p);
  // The data are y = 1 + 2t. The slope 2 is the template's a and therefore goes to the parameter
  // called a, although a is the constant term in the model text.
  EXPECT_EQ(p[numero("a")], 2);  // slope
  EXPECT_EQ(p[numero("b")], 1);
  // The opposite direction: SetParametres copies from the table into the template, so the
  // template's first value becomes 7.
  p[numero("a")] = 7;
  r.SetParametres(p);
  EXPECT_EQ(r.parametreGr[1], 7);
  TableauParam q{};
  t.GetParametres(q);  // a1, b1: no parameter of those names, nothing written
  EXPECT_EQ(q, TableauParam{});
}

// Reads the section of an old document in its two lengths, 16 and 19 lines. A reader that took one
// line too many or too few would shift everything after the section, so the line that follows it
// is checked each time.
TEST_F(ModelesPredefinisTest, SectionAncienDocument) {
  const auto nom = (std::filesystem::temp_directory_path() / "korvanel_magnum_test.txt").string();
  // Writes the text to a temporary file, opens it with the global reader and loads n lines into t.
  // ASSERT_TRUE leaves the lambda and not the test, so if the file cannot be opened the
  // expectations after the call still run.
  auto lit = [&](const std::string& contenu, int n, TmodeleGr& t) {
    {
      // The inner block closes the stream, and so flushes the text, before the file is opened for
      // reading. Binary mode keeps the \r\n line ends exactly as written.
      std::ofstream o(nom, std::ios::binary);
      o << contenu;
    }
    ASSERT_TRUE(fichierTexte.ouvreLecture(nom));
    // The end-of-file flag is global and may still be set by an earlier reading.
    finFichier = false;
    t.load(n);
    // The next line must be SUITE, which proves that load() consumed exactly n lines.
    EXPECT_EQ(LitLigne(), "SUITE");
    fichierTexte.ferme();
  };
  TmodeleGr t;
  t.nX = "x0";
  t.nY = "y0";
  // The 16 lines are the kind, the model number, the graph, two numbers, five parameter names and
  // six coordinates. The coordinates come in pairs, so the third pair is 5 and 6. The kind is
  // stored as a number, and 7 must give mgRadio: the numbering belongs to the format.
  lit("7\r\n2\r\n1\r\n1.5\r\n2.5\r\na\r\ntau\r\np3\r\np4\r\np5\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\nSUITE\r\n", 16, t);
  EXPECT_EQ(t.Genre, mgRadio);
  EXPECT_EQ(t.numeroModele, 2);
  EXPECT_EQ(t.mondeGr, 1);
  EXPECT_EQ(t.nomParam[2], "tau");
  EXPECT_EQ(t.Xs[3], 5);
  EXPECT_EQ(t.Ys[3], 6);
  EXPECT_EQ(t.nX, "x0");  // 16 lines: names kept
  EXPECT_EQ(t.nY, "y0");
  EXPECT_TRUE(t.modeleOK);
  // The longer form adds three lines, the first two of which replace the axis names that the
  // 16-line form had left alone. The third is read as well, as the check on SUITE shows.
  lit("0\r\n1\r\n1\r\n0\r\n0\r\na\r\nb\r\nc\r\nd\r\ne\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\nt\r\nu\r\nautre\r\nSUITE\r\n", 19, t);
  EXPECT_EQ(t.nX, "t");
  EXPECT_EQ(t.nY, "u");
  // A kind outside the table, a number out of range: a template that writes nothing.
  lit("99\r\n9\r\n1\r\n0\r\n0\r\na\r\nb\r\nc\r\nd\r\ne\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\nSUITE\r\n", 16, t);
  EXPECT_EQ(t.Genre, mgManuel);
  EXPECT_EQ(t.numeroModele, 1);
  std::filesystem::remove(nom);
}

TEST_F(ModelesPredefinisTest, OscillationDivergentePeuDePoints) {
  // 8 points per period: period and phase from the spectrum.
  page(160, 0, 0.25, [](double t) { return 0.5 + std::cos(2 * pi * t / 2) * std::exp(t / 30); });
  const TmodeleGr t = estime(mgSinusDiverge);
  ASSERT_TRUE(t.modeleOK);
  EXPECT_NEAR(t.parametreGr[3], 2, 0.1);
  EXPECT_TRUE(std::isfinite(t.parametreGr[5]));
  // No crossing of the level in the second half: refused.
  page(100, 0, 0.1, [](double t) { return t < 3 ? std::sin(2 * pi * t) : 5.0; });
  EXPECT_FALSE(estime(mgSinusDiverge).modeleOK);
}

// The oscillation templates on ordinarily sampled data: 6 to 40 points a
// period, five periods, several phases, without noise (the truth) and with
// noise (scipy's optimum): the fit from the template's own start reaches
// the optimum. Period 2 s: a + b·cos(2πt/T + φ) (·exp(∓t/τ)), or with
// ω0 = π, λ = 0.05 for the pulsation form.
namespace {

// The noise of references_oscillations.py: a 64-bit LCG, three uniforms.
struct BruitOsc {
  // State of the generator, initialised with the seed of the row. The reference optima belong to
  // one exact sequence of noise, so changing the constants, the shift or the number of draws per
  // sample would invalidate the whole table.
  std::uint64_t x;
  double uniforme() {
    // Unsigned arithmetic wraps modulo 2^64, which the language defines and the generator relies
    // on.
    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    // The shift keeps the 53 high bits, as many as a double holds exactly, and the factor 2^-53
    // brings them into [0, 1).
    return static_cast<double>(x >> 11) * 0x1p-53;
  }
  // Centred sum of three uniforms. One uniform has variance 1/12, so the sum has 1/4 and the
  // factor 2 makes it 1: the result has mean 0 and standard deviation 1 and lies between -3 and 3.
  // The noise level of a row is thus its standard deviation.
  double tire() { return (uniforme() + uniforme() + uniforme() - 1.5) * 2.0; }
};

// Evaluates the formula of a kind. The meaning of p depends on it: mgQualite has ω0, λ, φ in
// positions 2 to 4, the others T, φ, τ, and mgSinus ignores the last. The order must stay that of
// the names in OscillationsEchantillonnees. The default branch is the diverging sinusoid, with a
// positive exponent.
double oscillation(TgenreModeleGr g, const std::array<double, 5>& p, double t) {
  switch (g) {
    case mgSinus: return p[0] + p[1] * std::cos(2 * pi * t / p[2] + p[3]);
    case mgSinusAmorti: return p[0] + p[1] * std::cos(2 * pi * t / p[2] + p[3]) * std::exp(-t / p[4]);
    case mgQualite:
      return p[0] + p[1] * std::cos(p[2] * t * std::sqrt(1 - p[3] * p[3]) + p[4]) * std::exp(-p[3] * p[2] * t);
    default: return p[0] + p[1] * std::cos(2 * pi * t / p[2] + p[3]) * std::exp(t / p[4]);
  }
}

// True parameters for a given phase, in the order oscillation() expects. The diverging case starts
// from an amplitude of 0.5 instead of 2 because it grows by exp(10/6) = 5.3 over the ten seconds
// sampled, to about 2.6.
std::array<double, 5> verite(TgenreModeleGr g, double phase) {
  switch (g) {
    case mgSinus: return {0.5, 2, 2, phase, 0};
    case mgSinusAmorti: return {0.5, 2, 2, phase, 6};
    case mgQualite: return {0.5, 2, pi, 0.05, phase};
    default: return {0.5, 0.5, 2, phase, 6};
  }
}

// One data set and its expected fit. The genre, the points per period, the phase, the noise level
// and the seed define the data; p is the optimum for these noisy data, which differs from the
// truth returned by verite().
struct CasOsc {
  TgenreModeleGr genre;
  int parPeriode;
  double phase, bruit;
  std::uint64_t graine;
  std::array<double, 5> p, u;  // optimum and its standard uncertainties
  double somme;                // sum of squared residuals at the optimum
};

// scipy 1.10 curve_fit (method 'lm', from the truth):
// tests/modelling/references_oscillations.py.
const CasOsc casOscillations[] = {
    {mgSinus, 6, 0.39, 0.02, 1, {0.4972478119, 2.00007273, 2.000439721, 0.3875462123}, {0.002835, 0.003933, 0.0004441, 0.003988}, 0.006607155296},
    {mgSinus, 6, 0.39, 0.1, 2, {0.4799247966, 2.007744473, 2.008877776, 0.4547026477}, {0.02052, 0.02847, 0.00322, 0.02861}, 0.3456395921},
    {mgSinus, 6, 2.2, 0.02, 3, {0.5023587099, 2.006242898, 2.000679343, 2.208322351}, {0.004173, 0.005911, 0.0006191, 0.005737}, 0.01445783591},
    {mgSinus, 6, 2.2, 0.1, 4, {0.512555786, 1.994526275, 2.0009459, 2.214367027}, {0.01925, 0.02727, 0.002875, 0.02664}, 0.3077174896},
    {mgSinus, 6, -1.3, 0.02, 5, {0.4951734179, 2.000687081, 2.000435396, -1.298843653}, {0.003485, 0.004993, 0.0005051, 0.00468}, 0.01013521956},
    {mgSinus, 6, -1.3, 0.1, 6, {0.5407102464, 2.002715769, 2.001748185, -1.294778041}, {0.01429, 0.02047, 0.002072, 0.01917}, 0.1703621119},
    {mgSinus, 8, 0.39, 0.02, 7, {0.4963282784, 2.00140112, 1.999683967, 0.3906838757}, {0.003973, 0.005524, 0.0006213, 0.005562}, 0.02350080118},
    {mgSinus, 8, 0.39, 0.1, 8, {0.5061632727, 1.991619247, 2.000993879, 0.4133957808}, {0.01567, 0.02179, 0.002462, 0.022}, 0.3653873919},
    {mgSinus, 8, 2.2, 0.02, 9, {0.4994291615, 2.003777498, 2.000075161, 2.198191049}, {0.003096, 0.00438, 0.0004648, 0.004315}, 0.01442469133},
    {mgSinus, 8, 2.2, 0.1, 10, {0.5196115986, 1.977261402, 2.000650101, 2.22475556}, {0.01585, 0.02241, 0.002418, 0.02244}, 0.3781325881},
    {mgSinus, 8, -1.3, 0.02, 11, {0.4947473186, 2.000060616, 2.000365381, -1.297381709}, {0.002734, 0.003906, 0.0004034, 0.003732}, 0.01131359245},
    {mgSinus, 8, -1.3, 0.1, 12, {0.481012913, 2.01664349, 1.998079823, -1.335844492}, {0.01635, 0.02337, 0.002382, 0.02208}, 0.4044677703},
    {mgSinus, 10, 0.39, 0.02, 13, {0.4985584876, 2.003560659, 2.000207771, 0.3930724484}, {0.002695, 0.003752, 0.0004212, 0.003761}, 0.01707188558},
    {mgSinus, 10, 0.39, 0.1, 14, {0.5030195434, 2.00205087, 2.003487753, 0.405871085}, {0.01169, 0.01628, 0.001833, 0.01631}, 0.3211009008},
    {mgSinus, 10, 2.2, 0.02, 15, {0.4951200048, 1.998345959, 2.000482806, 2.205301601}, {0.002525, 0.003569, 0.0003832, 0.003558}, 0.01516176483},
    {mgSinus, 10, 2.2, 0.1, 16, {0.5051818784, 2.003041359, 1.998509662, 2.184069131}, {0.01381, 0.01953, 0.002086, 0.01939}, 0.4537066198},
    {mgSinus, 10, -1.3, 0.02, 17, {0.4977069909, 2.001491939, 1.999916406, -1.299143984}, {0.002626, 0.003745, 0.0003911, 0.003616}, 0.01649969043},
    {mgSinus, 10, -1.3, 0.1, 18, {0.4894412586, 1.982128252, 1.998585555, -1.324968846}, {0.01266, 0.01806, 0.001899, 0.01757}, 0.3834966671},
    {mgSinus, 12, 0.39, 0.02, 19, {0.4955938664, 2.003433468, 2.000006201, 0.3876491475}, {0.00306, 0.004263, 0.0004783, 0.004267}, 0.03191128372},
    {mgSinus, 12, 0.39, 0.1, 20, {0.5052874928, 2.02202093, 1.99894043, 0.3698682725}, {0.01355, 0.01887, 0.002098, 0.01874}, 0.6255644697},
    {mgSinus, 12, 2.2, 0.02, 21, {0.4991486238, 2.001925412, 2.000026237, 2.200001084}, {0.00247, 0.003489, 0.0003757, 0.003489}, 0.02103940414},
    {mgSinus, 12, 2.2, 0.1, 22, {0.5097168751, 2.021644031, 2.002483465, 2.216356698}, {0.01169, 0.01652, 0.001767, 0.01637}, 0.4717608124},
    {mgSinus, 12, -1.3, 0.02, 23, {0.5012105409, 2.001233546, 1.999619667, -1.302825659}, {0.002754, 0.003922, 0.0004129, 0.003815}, 0.02631854944},
    {mgSinus, 12, -1.3, 0.1, 24, {0.4822700911, 1.999372691, 2.000306386, -1.287377104}, {0.01241, 0.01767, 0.001865, 0.01722}, 0.5343819972},
    {mgSinus, 20, 0.39, 0.02, 25, {0.4952681476, 1.998619633, 2.000217391, 0.3908641997}, {0.001723, 0.002405, 0.0002699, 0.002402}, 0.02848066307},
    {mgSinus, 20, 0.39, 0.1, 26, {0.5025190882, 1.980649271, 1.998945651, 0.3782272569}, {0.01035, 0.01444, 0.001635, 0.01457}, 1.027755221},
    {mgSinus, 20, 2.2, 0.02, 27, {0.503021145, 1.996112004, 1.999398209, 2.19520756}, {0.002075, 0.002928, 0.0003194, 0.002966}, 0.04183066574},
    {mgSinus, 20, 2.2, 0.1, 28, {0.5117908188, 2.006672125, 1.999816432, 2.19021701}, {0.009462, 0.01335, 0.001449, 0.01345}, 0.8702521014},
    {mgSinus, 20, -1.3, 0.02, 29, {0.4996181789, 2.001571775, 2.000063357, -1.297788386}, {0.002037, 0.002893, 0.00031, 0.002857}, 0.04057027094},
    {mgSinus, 20, -1.3, 0.1, 30, {0.5049681086, 2.011161199, 2.0026029, -1.273903197}, {0.009265, 0.01315, 0.001409, 0.01296}, 0.8395097541},
    {mgSinus, 40, 0.39, 0.02, 31, {0.4990061665, 2.004589952, 1.999830291, 0.3867001911}, {0.001401, 0.001959, 0.0002188, 0.001946}, 0.07612845915},
    {mgSinus, 40, 0.39, 0.1, 32, {0.4995419227, 1.984759908, 1.999429377, 0.3888881459}, {0.007654, 0.0107, 0.001207, 0.01074}, 2.271832538},
    {mgSinus, 40, 2.2, 0.02, 33, {0.4998752285, 1.999029958, 2.000209653, 2.20117392}, {0.001562, 0.002202, 0.0002421, 0.002245}, 0.09578137157},
    {mgSinus, 40, 2.2, 0.1, 34, {0.5009335506, 1.999524852, 2.000161654, 2.197506812}, {0.007087, 0.009992, 0.001098, 0.01018}, 1.972834476},
    {mgSinus, 40, -1.3, 0.02, 35, {0.4984286758, 1.999990266, 1.999994779, -1.300110822}, {0.001438, 0.002039, 0.0002215, 0.002038}, 0.08175176361},
    {mgSinus, 40, -1.3, 0.1, 36, {0.4935444288, 1.983203888, 2.001314515, -1.288576949}, {0.007257, 0.01028, 0.00113, 0.01038}, 2.081713948},
    {mgSinusAmorti, 6, 0.39, 0.02, 37, {0.5004170667, 1.978579619, 1.997180292, 0.3775666432, 6.059352356}, {0.003371, 0.01245, 0.001242, 0.006756, 0.06736}, 0.008942237211},
    {mgSinusAmorti, 6, 0.39, 0.1, 38, {0.5315963118, 2.020532543, 2.008755117, 0.4518497885, 5.898637589}, {0.01994, 0.07497, 0.007405, 0.03903, 0.3804}, 0.3125481861},
    {mgSinusAmorti, 6, 2.2, 0.02, 39, {0.4964724154, 2.00971403, 2.001202077, 2.204100404, 6.074919534}, {0.0034, 0.01297, 0.001189, 0.006502, 0.06983}, 0.009094831545},
    {mgSinusAmorti, 6, 2.2, 0.1, 40, {0.506041792, 1.94010576, 2.000505254, 2.173428419, 6.320190227}, {0.01798, 0.06818, 0.006279, 0.03507, 0.4021}, 0.254464179},
    {mgSinusAmorti, 6, -1.3, 0.02, 41, {0.497434343, 1.982139908, 2.001756516, -1.292955668, 6.108088574}, {0.003872, 0.01551, 0.00132, 0.007091, 0.08378}, 0.01179282045},
    {mgSinusAmorti, 6, -1.3, 0.1, 42, {0.4919201086, 1.943344045, 2.004223172, -1.283445446, 5.954602927}, {0.01602, 0.06458, 0.00571, 0.03016, 0.3431}, 0.2018549807},
    {mgSinusAmorti, 8, 0.39, 0.02, 43, {0.5017800563, 2.001777171, 2.00082292, 0.3902042016, 6.013336299}, {0.003338, 0.01274, 0.001222, 0.006568, 0.06649}, 0.01603890721},
    {mgSinusAmorti, 8, 0.39, 0.1, 44, {0.4984666972, 1.908669095, 1.993398324, 0.3455611802, 5.945552024}, {0.01475, 0.05615, 0.005697, 0.03074, 0.3034}, 0.3136311345},
    {mgSinusAmorti, 8, 2.2, 0.02, 45, {0.5025351781, 1.998095495, 2.00048767, 2.200437684, 6.007651358}, {0.002693, 0.01025, 0.0009684, 0.005326, 0.05482}, 0.01043901601},
    {mgSinusAmorti, 8, 2.2, 0.1, 46, {0.5171059468, 1.878739795, 1.994771836, 2.191224939, 6.466680635}, {0.01874, 0.07003, 0.006707, 0.03857, 0.4427}, 0.5060482967},
    {mgSinusAmorti, 8, -1.3, 0.02, 47, {0.5038413516, 2.017562279, 1.99786944, -1.304658445, 5.91800376}, {0.002762, 0.01111, 0.0009624, 0.005155, 0.05641}, 0.01098013993},
    {mgSinusAmorti, 8, -1.3, 0.1, 48, {0.5311656176, 1.966183669, 1.993528414, -1.304067199, 6.085152301}, {0.01239, 0.04944, 0.00431, 0.02357, 0.2683}, 0.2212397952},
    {mgSinusAmorti, 10, 0.39, 0.02, 49, {0.5016771571, 2.027783945, 2.000233525, 0.3921132138, 5.880931971}, {0.002937, 0.01148, 0.001079, 0.005721, 0.0569}, 0.01972768571},
    {mgSinusAmorti, 10, 0.39, 0.1, 50, {0.5221658195, 2.064801464, 1.993633328, 0.3946148058, 5.947808965}, {0.01459, 0.05689, 0.005177, 0.02782, 0.2814}, 0.4872493682},
    {mgSinusAmorti, 10, 2.2, 0.02, 51, {0.4999143522, 1.999719801, 1.999995059, 2.195887952, 6.01525688}, {0.003032, 0.01152, 0.001096, 0.006074, 0.06175}, 0.02103118102},
    {mgSinusAmorti, 10, 2.2, 0.1, 52, {0.5064820708, 2.037048565, 1.98972467, 2.156710906, 5.936049041}, {0.01229, 0.04712, 0.004364, 0.02417, 0.2425}, 0.3459533184},
    {mgSinusAmorti, 10, -1.3, 0.02, 53, {0.5016377332, 1.997799196, 2.000681177, -1.300390422, 5.984325437}, {0.003124, 0.01247, 0.001104, 0.005979, 0.06508}, 0.02231799749},
    {mgSinusAmorti, 10, -1.3, 0.1, 54, {0.5060598951, 2.063393008, 1.999142785, -1.299207889, 5.925085678}, {0.01526, 0.06112, 0.005259, 0.02837, 0.3044}, 0.5326880554},
    {mgSinusAmorti, 12, 0.39, 0.02, 55, {0.5009921642, 1.990352445, 2.000918031, 0.393474925, 5.968627279}, {0.00256, 0.01008, 0.0009449, 0.005046, 0.05173}, 0.02181661618},
    {mgSinusAmorti, 12, 0.39, 0.1, 56, {0.4873778187, 1.993377617, 2.004663531, 0.4016018047, 5.599811337}, {0.01374, 0.05522, 0.005369, 0.02753, 0.2585}, 0.6283023982},
    {mgSinusAmorti, 12, 2.2, 0.02, 57, {0.5009360754, 2.0159647, 1.99898571, 2.194139349, 5.926583786}, {0.002668, 0.01017, 0.0009735, 0.005374, 0.05295}, 0.02369184427},
    {mgSinusAmorti, 12, 2.2, 0.1, 58, {0.4920045999, 2.055391982, 2.000256352, 2.193355596, 5.723989792}, {0.01297, 0.04993, 0.004793, 0.02591, 0.2428}, 0.5599953942},
    {mgSinusAmorti, 12, -1.3, 0.02, 59, {0.4968390889, 1.98532816, 1.999389296, -1.299251834, 6.023716924}, {0.002837, 0.01128, 0.001009, 0.00552, 0.05984}, 0.02680030668},
    {mgSinusAmorti, 12, -1.3, 0.1, 60, {0.510570282, 1.997445192, 2.000170376, -1.305205228, 5.993578831}, {0.01526, 0.06082, 0.005421, 0.02953, 0.3182}, 0.7753778509},
    {mgSinusAmorti, 20, 0.39, 0.02, 61, {0.4987288915, 1.99969839, 2.000364239, 0.3912585776, 6.003344157}, {0.001987, 0.007983, 0.0007243, 0.00388, 0.04078}, 0.03728523092},
    {mgSinusAmorti, 20, 0.39, 0.1, 62, {0.4880904077, 2.037303678, 1.998873355, 0.3659414691, 5.889538101}, {0.01035, 0.0417, 0.003766, 0.02002, 0.2037}, 1.011982291},
    {mgSinusAmorti, 20, 2.2, 0.02, 63, {0.4998532365, 1.997410931, 2.000404293, 2.201011815, 5.972271226}, {0.002038, 0.007744, 0.000755, 0.004213, 0.04118}, 0.03922997634},
    {mgSinusAmorti, 20, 2.2, 0.1, 64, {0.5122468255, 2.021213627, 2.001170985, 2.215467809, 5.828593455}, {0.01013, 0.0387, 0.003796, 0.02089, 0.1965}, 0.9694855248},
    {mgSinusAmorti, 20, -1.3, 0.02, 65, {0.5009652686, 2.003862647, 1.999603026, -1.299987373, 5.963332571}, {0.002058, 0.008178, 0.0007424, 0.004072, 0.04238}, 0.0400020625},
    {mgSinusAmorti, 20, -1.3, 0.1, 66, {0.4915423823, 1.983318734, 1.995210626, -1.34049509, 6.27232641}, {0.009112, 0.03587, 0.003158, 0.01786, 0.2018}, 0.7845916999},
    {mgSinusAmorti, 40, 0.39, 0.02, 67, {0.501612064, 2.004553299, 2.000024556, 0.3871053095, 5.955834699}, {0.001402, 0.005737, 0.0005123, 0.002733, 0.02873}, 0.07538299859},
    {mgSinusAmorti, 40, 0.39, 0.1, 68, {0.4896967884, 2.004716329, 2.001848719, 0.4046701661, 5.99054264}, {0.007577, 0.03101, 0.002756, 0.01471, 0.1565}, 2.201645737},
    {mgSinusAmorti, 40, 2.2, 0.02, 69, {0.5004913888, 2.008712903, 2.000347395, 2.199996427, 5.928344229}, {0.001509, 0.005751, 0.000564, 0.003151, 0.03008}, 0.08736891699},
    {mgSinusAmorti, 40, 2.2, 0.1, 70, {0.5031598456, 2.007389249, 2.000948596, 2.203183172, 6.156860614}, {0.006993, 0.02637, 0.002533, 0.01443, 0.1458}, 1.875793318},
    {mgSinusAmorti, 40, -1.3, 0.02, 71, {0.5012188145, 2.002738283, 1.998868217, -1.304460085, 6.00667275}, {0.001474, 0.005833, 0.0005341, 0.002962, 0.03057}, 0.08334646633},
    {mgSinusAmorti, 40, -1.3, 0.1, 72, {0.5093251667, 2.004159384, 1.998068155, -1.296738865, 5.94477176}, {0.006848, 0.02716, 0.0025, 0.01381, 0.1402}, 1.798897109},
    {mgQualite, 6, 0.39, 0.02, 73, {0.5056025031, 1.994230798, 3.144738634, 0.05012592526, 0.3912059723}, {0.003536, 0.01293, 0.00195, 0.0005869, 0.006926}, 0.009836823228},
    {mgQualite, 6, 0.39, 0.1, 74, {0.5039481947, 1.926380598, 3.145003819, 0.04912511578, 0.3959196659}, {0.01668, 0.06074, 0.009371, 0.002822, 0.03362}, 0.2190171313},
    {mgQualite, 6, 2.2, 0.02, 75, {0.5066345001, 2.016539154, 3.142344766, 0.05109949436, 2.184374255}, {0.003004, 0.01141, 0.001614, 0.0005171, 0.005667}, 0.007098512724},
    {mgQualite, 6, 2.2, 0.1, 76, {0.5042731932, 2.016672738, 3.143089521, 0.0458253273, 2.194999927}, {0.01434, 0.0529, 0.007074, 0.002267, 0.02634}, 0.1619145691},
    {mgQualite, 6, -1.3, 0.02, 77, {0.5079969526, 2.017435272, 3.142352294, 0.05023292661, -1.29339616}, {0.003613, 0.01432, 0.001849, 0.0006328, 0.006443}, 0.01027052181},
    {mgQualite, 6, -1.3, 0.1, 78, {0.4865546576, 2.143757365, 3.138961358, 0.05493898817, -1.259560093}, {0.02208, 0.08948, 0.0115, 0.003913, 0.03807}, 0.383412171},
    {mgQualite, 8, 0.39, 0.02, 79, {0.4980947176, 1.996689791, 3.143843316, 0.04979816818, 0.3783580717}, {0.003946, 0.01479, 0.002157, 0.0006605, 0.007664}, 0.02242352496},
    {mgQualite, 8, 0.39, 0.1, 80, {0.4971952178, 2.046939301, 3.131954165, 0.05286629681, 0.448887654}, {0.01542, 0.05926, 0.008551, 0.002662, 0.02938}, 0.3419484704},
    {mgQualite, 8, 2.2, 0.02, 81, {0.4968705532, 1.998513964, 3.139697141, 0.05024840173, 2.210025842}, {0.002966, 0.01111, 0.001607, 0.0005066, 0.005778}, 0.01265838908},
    {mgQualite, 8, 2.2, 0.1, 82, {0.5016872524, 2.060110808, 3.162437833, 0.05223527268, 2.154150526}, {0.01626, 0.06215, 0.008878, 0.002783, 0.03095}, 0.3808704515},
    {mgQualite, 8, -1.3, 0.02, 83, {0.5014829398, 2.014990405, 3.140709974, 0.05018774212, -1.297444022}, {0.003431, 0.01351, 0.001785, 0.0005987, 0.006301}, 0.01694709173},
    {mgQualite, 8, -1.3, 0.1, 84, {0.4890877127, 2.110002007, 3.15075165, 0.05117883391, -1.318136071}, {0.01425, 0.05663, 0.007206, 0.002416, 0.02508}, 0.292474569},
    {mgQualite, 10, 0.39, 0.02, 85, {0.4993787826, 2.005029238, 3.143597545, 0.05075916688, 0.3853163916}, {0.003182, 0.0122, 0.001754, 0.0005444, 0.00616}, 0.02316291063},
    {mgQualite, 10, 0.39, 0.1, 86, {0.4716836161, 1.973098936, 3.135558973, 0.04670250583, 0.3963577268}, {0.01439, 0.05399, 0.007532, 0.002343, 0.0276}, 0.4736351319},
    {mgQualite, 10, 2.2, 0.02, 87, {0.49498856, 2.019119174, 3.139993132, 0.05138954883, 2.208740567}, {0.002693, 0.01013, 0.001483, 0.0004635, 0.0053}, 0.01657993757},
    {mgQualite, 10, 2.2, 0.1, 88, {0.4895456245, 1.922607039, 3.141167264, 0.05136937172, 2.197485466}, {0.01438, 0.0542, 0.008314, 0.002601, 0.0297}, 0.4731391559},
    {mgQualite, 10, -1.3, 0.02, 89, {0.4976900953, 1.995516151, 3.140957983, 0.05003906269, -1.30357717}, {0.003031, 0.01189, 0.001605, 0.0005318, 0.00571}, 0.02101467436},
    {mgQualite, 10, -1.3, 0.1, 90, {0.5103044762, 2.037590406, 3.141784587, 0.05047818061, -1.315931471}, {0.01233, 0.04856, 0.006435, 0.002135, 0.02276}, 0.3476303663},
    {mgQualite, 12, 0.39, 0.02, 91, {0.5040476125, 1.997945516, 3.142452135, 0.05025947245, 0.38738377}, {0.0028, 0.01083, 0.001534, 0.0004801, 0.005411}, 0.02610719179},
    {mgQualite, 12, 0.39, 0.1, 92, {0.4909987484, 1.990909974, 3.143191115, 0.05203267393, 0.3952800484}, {0.0135, 0.0528, 0.007631, 0.002393, 0.02642}, 0.6068925068},
    {mgQualite, 12, 2.2, 0.02, 93, {0.49443313, 1.991674196, 3.142341707, 0.04986437725, 2.197214277}, {0.002372, 0.008863, 0.001298, 0.0004044, 0.00473}, 0.01873752356},
    {mgQualite, 12, 2.2, 0.1, 94, {0.5078102753, 2.059218236, 3.1539561, 0.05069096425, 2.164212685}, {0.01241, 0.04679, 0.006671, 0.002074, 0.02399}, 0.5126325707},
    {mgQualite, 12, -1.3, 0.02, 95, {0.5016243297, 2.006578134, 3.140416854, 0.0505968287, -1.294126043}, {0.002624, 0.01029, 0.001405, 0.0004608, 0.004993}, 0.02292223761},
    {mgQualite, 12, -1.3, 0.1, 96, {0.5050172601, 2.033712212, 3.132312765, 0.04988383154, -1.273485322}, {0.01341, 0.05219, 0.007002, 0.002293, 0.02513}, 0.598546111},
    {mgQualite, 20, 0.39, 0.02, 97, {0.5023128744, 1.993952495, 3.141169331, 0.04952828837, 0.3862396377}, {0.002207, 0.00868, 0.001194, 0.0003796, 0.004241}, 0.04599922904},
    {mgQualite, 20, 0.39, 0.1, 98, {0.4912331775, 2.030363694, 3.139536041, 0.04785210125, 0.3904863273}, {0.009423, 0.03671, 0.004872, 0.001549, 0.0176}, 0.838618465},
    {mgQualite, 20, 2.2, 0.02, 99, {0.4964317645, 1.985534702, 3.139972524, 0.0497625173, 2.207091882}, {0.001896, 0.007066, 0.001049, 0.0003238, 0.003858}, 0.03393598517},
    {mgQualite, 20, 2.2, 0.1, 100, {0.5029623839, 1.974351684, 3.141654549, 0.05050958623, 2.211989168}, {0.009372, 0.03506, 0.005285, 0.001628, 0.01928}, 0.829480325},
    {mgQualite, 20, -1.3, 0.02, 101, {0.5008390435, 1.994421278, 3.141443902, 0.05022732492, -1.297997306}, {0.002015, 0.00786, 0.001094, 0.000353, 0.003936}, 0.03834174158},
    {mgQualite, 20, -1.3, 0.1, 102, {0.5108950003, 1.969781013, 3.145579996, 0.04962455044, -1.308377435}, {0.01019, 0.03968, 0.005548, 0.001792, 0.02006}, 0.9804699777},
    {mgQualite, 40, 0.39, 0.02, 103, {0.4980685689, 1.996363953, 3.142176395, 0.05002311657, 0.3888294809}, {0.001544, 0.006189, 0.0008399, 0.0002701, 0.002964}, 0.0913982121},
    {mgQualite, 40, 0.39, 0.1, 104, {0.4872477112, 1.95052821, 3.145608669, 0.04843790357, 0.3711570142}, {0.006941, 0.02752, 0.003778, 0.001209, 0.01356}, 1.848534969},
    {mgQualite, 40, 2.2, 0.02, 105, {0.5004647342, 2.001446016, 3.142017915, 0.04998637381, 2.200672925}, {0.001399, 0.005229, 0.0007768, 0.0002381, 0.002863}, 0.0750559951},
    {mgQualite, 40, 2.2, 0.1, 106, {0.5016507292, 1.998673105, 3.147237275, 0.05010941434, 2.196360567}, {0.007242, 0.02712, 0.004041, 0.001237, 0.01486}, 2.012386689},
    {mgQualite, 40, -1.3, 0.02, 107, {0.5009286726, 1.98984955, 3.141594061, 0.04941615121, -1.300787125}, {0.001466, 0.005679, 0.0007961, 0.0002536, 0.002904}, 0.08243651096},
    {mgQualite, 40, -1.3, 0.1, 108, {0.5107323352, 1.976912882, 3.144665394, 0.04986110892, -1.305712382}, {0.006716, 0.02611, 0.003698, 0.001178, 0.01342}, 1.730250739},
    {mgSinusDiverge, 6, 0.39, 0.02, 109, {0.502792348, 0.4937868757, 1.997909114, 0.3608016812, 5.945674523}, {0.004331, 0.006948, 0.001225, 0.0148, 0.06218}, 0.01476022493},
    {mgSinusDiverge, 6, 0.39, 0.1, 110, {0.497020298, 0.5737881131, 1.98983016, 0.28931008, 6.667069159}, {0.0182, 0.03127, 0.004798, 0.05733, 0.3095}, 0.2610981369},
    {mgSinusDiverge, 6, 2.2, 0.02, 111, {0.4948749875, 0.4980767531, 1.998730386, 2.182434251, 5.968305405}, {0.003581, 0.005978, 0.0009391, 0.01172, 0.05546}, 0.01008760743},
    {mgSinusDiverge, 6, 2.2, 0.1, 112, {0.4847715539, 0.5208715174, 2.000880349, 2.235471454, 6.352193886}, {0.01855, 0.03209, 0.004915, 0.06053, 0.326}, 0.2708780618},
    {mgSinusDiverge, 6, -1.3, 0.02, 113, {0.5017322159, 0.4991715248, 1.999672208, -1.302188706, 5.968879905}, {0.003126, 0.005308, 0.0007968, 0.01003, 0.04946}, 0.007686506015},
    {mgSinusDiverge, 6, -1.3, 0.1, 114, {0.4948757408, 0.4821102372, 1.997859988, -1.310251733, 5.82669975}, {0.01881, 0.03145, 0.004858, 0.06149, 0.2878}, 0.2783435037},
    {mgSinusDiverge, 8, 0.39, 0.02, 115, {0.4977519968, 0.4965041495, 1.999627671, 0.3821011436, 5.94915232}, {0.003881, 0.006265, 0.001097, 0.01317, 0.05605}, 0.02168671338},
    {mgSinusDiverge, 8, 0.39, 0.1, 116, {0.4948770259, 0.4969594848, 2.004525305, 0.4501076237, 5.962741663}, {0.01558, 0.02522, 0.004422, 0.0528, 0.2265}, 0.3492015467},
    {mgSinusDiverge, 8, 2.2, 0.02, 117, {0.4971029404, 0.4982170128, 2.000594934, 2.210935289, 5.970405367}, {0.003055, 0.005104, 0.0008061, 0.01003, 0.04767}, 0.01343250627},
    {mgSinusDiverge, 8, 2.2, 0.1, 118, {0.4824844385, 0.5205193873, 1.995602, 2.144686645, 6.293269688}, {0.01875, 0.03238, 0.004914, 0.06088, 0.3245}, 0.5063041609},
    {mgSinusDiverge, 8, -1.3, 0.02, 119, {0.5057728601, 0.4942988053, 2.000012193, -1.297967696, 5.9254368}, {0.002645, 0.00446, 0.0006852, 0.008584, 0.04142}, 0.01007095924},
    {mgSinusDiverge, 8, -1.3, 0.1, 120, {0.4952962553, 0.5107269948, 2.00269129, -1.255587832, 5.973415247}, {0.0162, 0.02742, 0.004104, 0.0512, 0.2509}, 0.3776548064},
    {mgSinusDiverge, 10, 0.39, 0.02, 121, {0.4982729739, 0.4945113104, 1.999328696, 0.3845469455, 5.956141469}, {0.00292, 0.004735, 0.0008304, 0.009951, 0.04276}, 0.01950634384},
    {mgSinusDiverge, 10, 0.39, 0.1, 122, {0.4930849647, 0.4889461651, 2.00759336, 0.4639470312, 5.870286798}, {0.0141, 0.02267, 0.004033, 0.04805, 0.2006}, 0.4543359091},
    {mgSinusDiverge, 10, 2.2, 0.02, 123, {0.4942651808, 0.5017935054, 2.000081709, 2.202574447, 6.012137145}, {0.002722, 0.004573, 0.000719, 0.008932, 0.0432}, 0.01694507293},
    {mgSinusDiverge, 10, 2.2, 0.1, 124, {0.4994317197, 0.4721591794, 1.996284336, 2.162078137, 5.799072963}, {0.01637, 0.02689, 0.004441, 0.0557, 0.2495}, 0.6128013712},
    {mgSinusDiverge, 10, -1.3, 0.02, 125, {0.5001314978, 0.4961475937, 2.000686867, -1.290640654, 5.961818827}, {0.002411, 0.004075, 0.0006309, 0.007862, 0.03827}, 0.01329325634},
    {mgSinusDiverge, 10, -1.3, 0.1, 126, {0.5055389693, 0.4915789002, 1.993272299, -1.379484798, 5.929576995}, {0.01395, 0.02355, 0.003633, 0.04566, 0.2206}, 0.4452763374},
    {mgSinusDiverge, 12, 0.39, 0.02, 127, {0.5006774228, 0.5074672937, 1.999465886, 0.3856684281, 6.072306551}, {0.002582, 0.004249, 0.0007272, 0.008671, 0.03908}, 0.0221874217},
    {mgSinusDiverge, 12, 0.39, 0.1, 128, {0.4731508412, 0.4866935315, 2.004353106, 0.4615859697, 5.900381745}, {0.01284, 0.02077, 0.003697, 0.04408, 0.1871}, 0.5484391438},
    {mgSinusDiverge, 12, 2.2, 0.02, 129, {0.4974730645, 0.5038476854, 1.999388237, 2.19736255, 6.024117461}, {0.002299, 0.003869, 0.0006067, 0.007531, 0.03664}, 0.01758961737},
    {mgSinusDiverge, 12, 2.2, 0.1, 130, {0.4853242504, 0.5202491109, 2.004865408, 2.261297162, 6.123096298}, {0.01334, 0.02264, 0.003475, 0.04279, 0.2153}, 0.5918910786},
    {mgSinusDiverge, 12, -1.3, 0.02, 131, {0.5027339306, 0.5002167362, 1.999198595, -1.31007807, 6.007768389}, {0.002483, 0.004215, 0.0006509, 0.008091, 0.03997}, 0.02052626966},
    {mgSinusDiverge, 12, -1.3, 0.1, 132, {0.5165734903, 0.4997347857, 2.00206899, -1.282317632, 6.071395914}, {0.01448, 0.02472, 0.003847, 0.04758, 0.24}, 0.6978874072},
    {mgSinusDiverge, 20, 0.39, 0.02, 133, {0.4979621241, 0.497972972, 2.00023889, 0.3952619051, 5.975010066}, {0.001921, 0.003145, 0.0005455, 0.006501, 0.02859}, 0.03483081954},
    {mgSinusDiverge, 20, 0.39, 0.1, 134, {0.4978230914, 0.5208279205, 2.005343162, 0.4655207428, 6.218119887}, {0.009387, 0.01579, 0.002639, 0.03107, 0.1497}, 0.832075976},
    {mgSinusDiverge, 20, 2.2, 0.02, 135, {0.4986316081, 0.4896321765, 2.000024465, 2.199916821, 5.890843673}, {0.002007, 0.003337, 0.0005382, 0.006685, 0.0311}, 0.03805240383},
    {mgSinusDiverge, 20, 2.2, 0.1, 136, {0.5138689666, 0.5210846257, 1.998187531, 2.183448624, 6.223476756}, {0.01023, 0.01759, 0.002693, 0.03319, 0.1736}, 0.9888582082},
    {mgSinusDiverge, 20, -1.3, 0.02, 137, {0.499489471, 0.498257864, 2.000768191, -1.291499834, 5.983551709}, {0.00208, 0.003515, 0.0005534, 0.006834, 0.03322}, 0.04087339977},
    {mgSinusDiverge, 20, -1.3, 0.1, 138, {0.5055066053, 0.5046749693, 2.001392262, -1.276334563, 6.054924558}, {0.01107, 0.01884, 0.002939, 0.0362, 0.1805}, 1.158217279},
    {mgSinusDiverge, 40, 0.39, 0.02, 139, {0.5004898096, 0.4991401812, 1.999661138, 0.3888337111, 6.002161569}, {0.001465, 0.002415, 0.0004168, 0.004958, 0.02221}, 0.08227821832},
    {mgSinusDiverge, 40, 0.39, 0.1, 140, {0.4889140675, 0.4955638653, 1.999157737, 0.386809549, 5.972594775}, {0.007269, 0.01195, 0.002075, 0.02471, 0.1094}, 2.026725245},
    {mgSinusDiverge, 40, 2.2, 0.02, 141, {0.5008388065, 0.5049939697, 2.00056919, 2.206270004, 6.049290516}, {0.001388, 0.002348, 0.0003709, 0.004573, 0.02255}, 0.07389895823},
    {mgSinusDiverge, 40, 2.2, 0.1, 142, {0.4964303947, 0.4871417974, 1.99655127, 2.166284614, 5.931809171}, {0.007636, 0.01277, 0.002072, 0.02574, 0.1218}, 2.237011341},
    {mgSinusDiverge, 40, -1.3, 0.02, 143, {0.501022631, 0.5002072368, 2.00044471, -1.294586051, 6.011164926}, {0.001457, 0.002466, 0.0003911, 0.004806, 0.02348}, 0.08144532129},
    {mgSinusDiverge, 40, -1.3, 0.1, 144, {0.5176312581, 0.4912094179, 2.000736114, -1.283479803, 5.949159514}, {0.007604, 0.01278, 0.002061, 0.02537, 0.1212}, 2.217762332},
};

}  // namespace

// Runs the whole chain, from choosing the kind to the fitted parameters, on the 144 noisy rows of
// the table and on 192 noise-free cases (4 kinds, 8 samplings, 6 phases). The data come from the
// truth plus noise, while the result is compared with the optimum stored in the case.
TEST_F(ModelesPredefinisTest, OscillationsEchantillonnees) {
  // Parameter names in the order of p and u, so that one index k serves all three. The order
  // follows oscillation(), not the text of the template.
  auto noms = [](TgenreModeleGr g) -> std::vector<std::string> {
    if (g == mgSinus) return {"a", "b", "T", "φ"};
    if (g == mgQualite) return {"a", "b", "ω0", "λ", "φ"};
    return {"a", "b", "T", "φ", "τ"};
  };
  std::vector<CasOsc> cas(std::begin(casOscillations), std::end(casOscillations));
  // Without noise the optimum is the truth (0.39 - π/2: 0.5 + 2 sin(πt + 0.39)).
  for (TgenreModeleGr g : {mgSinus, mgSinusAmorti, mgQualite, mgSinusDiverge})
    for (int d : {6, 7, 8, 10, 12, 16, 20, 40})
      for (double ph : {0.39, 2.2, -1.3, 0.0, pi / 2, 0.39 - pi / 2})
        cas.push_back({g, d, ph, 0, 0, verite(g, ph), {1e-6, 1e-6, 1e-6, 1e-6, 1e-6}, 0});
  // Failures are counted and reported without leaving the loop, so one run shows which samplings
  // and phases fail.
  int echecs = 0;
  for (const CasOsc& c : cas) {
    SCOPED_TRACE(NomGenreModeleGr(c.genre) + " " + std::to_string(c.parPeriode) + " points/période, φ " +
                 std::to_string(c.phase) + ", bruit " + std::to_string(c.bruit));
    TearDown();
    SetUp();
    AjustageAutoGr = true;
    // The data are generated from the truth and not from c.p: with noise the two differ, and
    // generating from the optimum would move the optimum.
    const auto vrai = verite(c.genre, c.phase);
    // A new generator for each row, started from the row's own seed, so a row does not depend on
    // those before it.
    BruitOsc b{c.graine};
    std::vector<double> t, y;
    // Five periods of 2 s with both ends included: 6 points a period give 31 samples from 0 to 10.
    for (int k = 0; k <= 5 * c.parPeriode; ++k) {
      t.push_back(k * 2.0 / c.parPeriode);
      // t.back() is the abscissa just added, so the push on the line above has to come first. One
      // noise value is drawn per sample, in increasing k, as the reference data require.
      y.push_back(oscillation(c.genre, vrai, t.back()) + c.bruit * b.tire());
    }
    pageDe({"t", "y"}, {"s", ""}, {t, y});
    TcommandesModeleGr cmd(*mod);
    cmd.nomAxe = {"t", "y", "", ""};
    cmd.coordonnee = coord;
    cmd.ChoisitModelePredefini(c.genre);
    // A case is good when one model exists, no error message was received, the parameters are
    // marked as fitted and the journal holds no error. The values are compared afterwards, and
    // only while this holds.
    bool bon = NbreModele == 1 && erreurs.empty() && pages[pageCourante]->ParamAjustes &&
               journalHooks().compte(TJournalHooks::Genre::erreur) == 0;
    const auto n = noms(c.genre);
    for (std::size_t k = 0; k < n.size() && bon; ++k) {
      const double v = valeur(n[k]);
      // The phase is compared modulo 2π; the other parameters are compared directly.
      const double ecart = n[k] == "φ" ? std::remainder(v - c.p[k], 2 * pi) : v - c.p[k];
      // A thousandth of the standard uncertainty plus a relative 1e-9. For a noisy T = 2.0004 with
      // u = 0.000444 this allows 4.5e-7. The noise-free cases carry u = 1e-6, so a value of 2 is
      // allowed 3e-9.
      bon = std::abs(ecart) <= 1e-3 * c.u[k] + 1e-9 * std::abs(c.p[k]);
    }
    if (!bon) {
      ++echecs;
      std::string vu;
      for (const auto& nom : n) vu += nom + " = " + std::to_string(valeur(nom)) + "  ";
      // The message prefers the first error received and falls back on the last error in the
      // journal, so a fit that failed without a message still leaves a reason when the journal has
      // one.
      ADD_FAILURE() << vu << (erreurs.empty() ? journalHooks().dernier(TJournalHooks::Genre::erreur)
                                              : erreurs.front().first);
    }
  }
  EXPECT_EQ(echecs, 0);
}

// The second part is 10 + 3(x - 10) = 3x - 20, hence the slope 3 and the intercept -20 at x = 0.
// The first two parameters are the slope and intercept of the left line. The point x = 10 lies on
// both lines, so attaching it to either side leaves both results exact.
TEST_F(ModelesPredefinisTest, DeuxDroites) {
  // y = x up to 10, then 10 + 3 (x - 10).
  page(21, 0, 1, [](double x) { return x <= 10 ? x : 10 + 3 * (x - 10); });
  const TmodeleGr t = estime(mgAffineDouble);
  ASSERT_TRUE(t.modeleOK);
  EXPECT_NEAR(t.parametreGr[1], 1, 1e-9);
  EXPECT_NEAR(t.parametreGr[2], 0, 1e-9);
  EXPECT_NEAR(t.parametreGr[3], 3, 1e-9);
  EXPECT_NEAR(t.parametreGr[4], -20, 1e-9);
  page(11, 0, 1, [](double x) { return x; });  // fewer than 12 points
  EXPECT_FALSE(estime(mgAffineDouble).modeleOK);
}

// Exchanges values with the global parameters, again by name. GetParamGlb copies from the template
// to the globals and SetParamGlb from the globals to the template, the same directions as
// GetParametres and SetParametres.
TEST_F(ModelesPredefinisTest, ParametresGlobaux) {
  pageDe({"t", "y"}, {"s", ""}, {suite(20, 0, 1), suite(20, 1, 2)});
  // Two global parameters a and b.
  NbreParametres[ParamGlb] = 2;
  parametres[rangParam(ParamGlb)][1]->nom = "a";
  parametres[rangParam(ParamGlb)][2]->nom = "b";
  TmodeleGr t;
  // Builds the template from axis names given directly instead of through a list of ordinates. The
  // names of global parameters count as taken, so a becomes a1.
  t.InitNoms(mgAffine, "t", "y", 1);
  EXPECT_EQ(t.nomParam[1], "a1");  // held by the global parameter
  // The names are set back by hand to those of the globals, because with a1 the transfer below
  // would find no global of that name.
  t.nomParam[1] = "a";
  t.nomParam[2] = "b";
  t.parametreGr[1] = 4;
  t.parametreGr[2] = 5;
  t.GetParamGlb();
  EXPECT_EQ(static_cast<double>(parametres[rangParam(ParamGlb)][1]->valeurCourante), 4);
  EXPECT_EQ(static_cast<double>(parametres[rangParam(ParamGlb)][2]->valeurCourante), 5);
  // Changes the global alone, so that the 9 read afterwards in the template can only have come
  // from SetParamGlb.
  parametres[rangParam(ParamGlb)][2]->valeurCourante = 9;
  t.SetParamGlb();
  EXPECT_EQ(t.parametreGr[2], 9);
}
