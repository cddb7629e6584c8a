// Predefined models: the text of every kind under its options, free names,
// the worked estimates, ranges too short or missing, filters in decibels,
// fits started from the estimates, and the old document section.
#include <cmath>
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

class ModelesPredefinisTest : public ModelisationTest {
protected:
  TListeY coord;
  void SetUp() override {
    ModelisationTest::SetUp();
    coord[1].nomX = "t";
    coord[1].nomY = "y";
  }
  // Template of kind g for y(t), model n.
  TmodeleGr init(TgenreModeleGr g, int n = 1) {
    TmodeleGr t;
    t.Init(g, coord, 1, n, 1);
    return t;
  }
  // Page of y = f(t) at t = t0 + k h, k = 0..n-1.
  template <class F>
  Tpage* page(int n, double t0, double h, F f) {
    std::vector<double> t(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      t[static_cast<std::size_t>(k)] = t0 + k * h;
      y[static_cast<std::size_t>(k)] = f(t0 + k * h);
    }
    return pageDe({"t", "y"}, {"s", ""}, {t, y});
  }
  // Estimate of kind g over the whole current page.
  TmodeleGr estime(TgenreModeleGr g, int* debut = nullptr, int* fin = nullptr) {
    TmodeleGr t = init(g);
    int d = 0, f = pages[pageCourante]->nmes() - 1;
    double t0 = -1;
    t.InitialiseParametre(d, f, t0, true);
    EXPECT_EQ(t0, 0);
    if (debut) *debut = d;
    if (fin) *fin = f;
    return t;
  }
};

}  // namespace

TEST_F(ModelesPredefinisTest, TexteDeChaqueGenre) {
  pageDe({"t", "y"}, {"s", ""}, {{0, 1}, {0, 1}});
  struct Cas {
    TgenreModeleGr genre;
    bool decibel, qualite, cosinus, degre;
    std::vector<std::string> lignes;
  };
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
    SCOPED_TRACE(NomGenreModeleGr(c.genre) + (c.decibel ? " dB" : "") + (c.qualite ? " Q" : " m"));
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
  AngleEnDegre = false;
}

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
  // A name still taken after two suffixes is used as it stands.
  G(AjouteExperimentale("a22", Variable));
  t = init(mgAffine, 2);
  EXPECT_EQ(t.Expression[0], "y=a22*t+b2");
  // Model parameters hold their names, unless the new text replaces them.
  modele({"y=c*t"});
  EXPECT_EQ(init(mgParabolique, 1).Expression[0], "y=a1+b1*t+c1*t^2");
  TmodeleGr r;
  r.Init(mgParabolique, coord, 1, 1, 1, true);
  EXPECT_EQ(r.Expression[0], "y=a1+b1*t+c*t^2");
}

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

TEST_F(ModelesPredefinisTest, SinusoideCasTravaille) {
  page(400, 0.05, 0.1, [](double t) { return 3 + 2 * std::sin(2 * pi * t / 4); });
  Cosinus = false;
  TmodeleGr t = estime(mgSinus);
  ASSERT_TRUE(t.modeleOK);
  EXPECT_NEAR(t.parametreGr[1], 3, 1e-12);
  EXPECT_NEAR(t.parametreGr[2], 2 * std::sin(0.475 * pi), 1e-12);
  EXPECT_NEAR(t.parametreGr[2], 1.9938, 5e-5);
  EXPECT_NEAR(t.parametreGr[3], 4, 1e-9);
  EXPECT_NEAR(t.parametreGr[4], 0.025 * pi, 1e-9);
  Cosinus = true;
  t = estime(mgSinus);
  EXPECT_NEAR(t.parametreGr[4], -0.475 * pi, 1e-9);
  // In degrees.
  AngleEnDegre = true;
  t = estime(mgSinus);
  EXPECT_NEAR(t.parametreGr[4], -0.475 * 180, 1e-7);
  AngleEnDegre = false;
}

TEST_F(ModelesPredefinisTest, SinusoideCommencantSurLeNiveau) {
  // The first sample lies on the level: the crossing is taken at the second point.
  page(200, 0, 0.1, [](double t) { return std::sin(2 * pi * t / 4); });
  Cosinus = false;
  const TmodeleGr t = estime(mgSinus);
  ASSERT_TRUE(t.modeleOK);
  EXPECT_NEAR(t.parametreGr[3], 4, 0.25);
}

TEST_F(ModelesPredefinisTest, EchelonDeuxFormes) {
  page(40, 0, 0.3, [](double t) { return 5 * (1 - std::exp(-t / 2)); });
  TmodeleGr t = estime(mgEchelon);
  ASSERT_TRUE(t.modeleOK);
  EXPECT_EQ(t.Expression, (std::vector<std::string>{"y=a*(1-exp(-t/τ))", "y(t):=a", "y(t):=a*t/τ"}));
  EXPECT_EQ(t.NbreParam(), 2);
  EXPECT_EQ(t.nomParam[2], "τ");
  EXPECT_NEAR(t.parametreGr[1], 5 * (1 - std::exp(-11.7 / 2)), 1e-12);
  EXPECT_NEAR(t.parametreGr[2], 2.1, 1e-12);  // first sample beyond 5(1 - 1/e)

  page(40, 0, 0.3, [](double t) { return 1 + 4 * std::exp(-t / 2); });
  t = estime(mgEchelon);
  ASSERT_TRUE(t.modeleOK);
  EXPECT_EQ(t.Expression, (std::vector<std::string>{"y=a+b*exp(-t/τ)", "y(t):=a", "y(t):=a+b*(1-t/τ)"}));
  EXPECT_EQ(t.NbreParam(), 3);
  EXPECT_EQ(t.nomParam[3], "τ");
  EXPECT_NEAR(t.parametreGr[1], 1, 2e-2);
  EXPECT_NEAR(t.parametreGr[2], 4, 2e-2);
  EXPECT_NEAR(t.parametreGr[3], 2.1, 1e-12);
}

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
  for (const Cas& c : {Cas{mgSinusAmorti, 4}, Cas{mgSinusAmorti, 6}, Cas{mgQualite, 5},
                       Cas{mgSinus, 3}, Cas{mgSinusDiverge, 7}, Cas{mgPasseBande, 5},
                       Cas{mgDoubleExponentielle, 4}, Cas{mgAffineDouble, 11},
                       Cas{mgParabolique, 2}, Cas{mgAffine, 1}}) {
    TmodeleGr t = init(c.g);
    int debut = 100, fin = 100 + c.points - 1;
    double t0 = 0;
    t.InitialiseParametre(debut, fin, t0, true);
    EXPECT_FALSE(t.modeleOK) << NomGenreModeleGr(c.g) << " " << c.points;
  }
  // A range beyond the page is held to its points.
  TmodeleGr t2 = init(mgAffine);
  int debut = -5, fin = 5000;
  double t0 = 0;
  t2.InitialiseParametre(debut, fin, t0, true);
  EXPECT_EQ(debut, 0);
  EXPECT_EQ(fin, 1999);
}

TEST_F(ModelesPredefinisTest, FiltresDuSecondOrdre) {
  // Low-pass, Q = 2, f0 = 1000, H0 = 1 (0 dB plateau), sampled on a log scale.
  const double Q = 2, f0 = 1000;
  auto gain = [&](double f) {
    const double u = f / f0;
    return 1 / std::sqrt((1 - u * u) * (1 - u * u) + u * u / (Q * Q));
  };
  std::vector<double> f, g, gdB;
  for (int k = 0; k <= 200; ++k) {
    const double x = 10 * std::pow(10.0, k * 4.0 / 200);  // 10 Hz .. 100 kHz
    f.push_back(x);
    g.push_back(gain(x));
    gdB.push_back(20 * std::log10(gain(x)));
  }
  pageDe({"t", "y", "ydB"}, {"", "", ""}, {f, g, gdB});
  Decibel = false;
  TmodeleGr lin = estime(mgPasseBas2);
  ASSERT_TRUE(lin.modeleOK);
  coord[1].nomY = "ydB";
  Decibel = true;
  TmodeleGr db = estime(mgPasseBas2);
  ASSERT_TRUE(db.modeleOK);
  // The peak gives f0 and Q = peak / plateau, in decibels as in ratios.
  EXPECT_NEAR(lin.parametreGr[2], f0, 50);
  EXPECT_NEAR(lin.parametreGr[3], Q, 0.1);
  EXPECT_TRUE(std::isfinite(db.parametreGr[3]));
  EXPECT_NEAR(db.parametreGr[3], lin.parametreGr[3], 1e-6);
  EXPECT_NEAR(db.parametreGr[2], lin.parametreGr[2], 1e-9);
  EXPECT_NEAR(db.parametreGr[1], 0, 2e-3);
  // Without a peak above a flat plateau (Q = 0.5): f0 at the -3 dB point,
  // Q = ymax / L (a difference of 3 dB in decibels).
  std::vector<double> g2, g2dB;
  for (double x : f) {
    const double u = x / f0;
    const double v = x < 30 ? 1 : 1 / std::sqrt((1 - u * u) * (1 - u * u) + 4 * u * u);
    g2.push_back(v);
    g2dB.push_back(20 * std::log10(v));
  }
  pageDe({"t2", "y2", "y2dB"}, {"", "", ""}, {f, g2, g2dB});
  coord[1].nomX = "t2";
  coord[1].nomY = "y2";
  Decibel = false;
  lin = estime(mgPasseBas2);
  coord[1].nomY = "y2dB";
  Decibel = true;
  db = estime(mgPasseBas2);
  ASSERT_TRUE(lin.modeleOK && db.modeleOK);
  EXPECT_NEAR(lin.parametreGr[3], std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(db.parametreGr[3], std::pow(10.0, 3.0 / 20), 1e-12);
  // first sample below plateau/sqrt(2): 1/(1+u^2) = 1/sqrt(2), one 5 % step at most
  EXPECT_NEAR(lin.parametreGr[2], f0 * std::sqrt(std::sqrt(2.0) - 1), 0.05 * f0);
  EXPECT_EQ(db.parametreGr[2], lin.parametreGr[2]);
  coord[1].nomY = "y2";
  Decibel = false;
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
    bool logX;
    double (*f)(double);
    std::vector<std::pair<const char*, double>> attendus;
  };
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
    TearDown();
    SetUp();
    AjustageAutoGr = true;
    std::vector<double> t, y;
    for (int k = 0; k < c.n; ++k) {
      const double x = c.logX ? c.t0 * std::pow(10.0, k * c.h) : c.t0 + k * c.h;
      t.push_back(x);
      y.push_back(c.f(x));
    }
    pageDe({"t", "y"}, {"", ""}, {t, y});
    TcommandesModeleGr cmd(*mod);
    cmd.nomAxe = {"t", "y", "", ""};
    cmd.coordonnee = coord;
    cmd.ChoisitModelePredefini(c.genre);
    ASSERT_EQ(NbreModele, 1);
    EXPECT_FALSE(erreurRecue(messageDonneesNonCoherentes));
    EXPECT_TRUE(pages[pageCourante]->ParamAjustes);
    EXPECT_TRUE(cmd.IsModeleMagnum);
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

  TearDown();
  SetUp();
  AjustageAutoGr = true;
  Cosinus = false;
  pageDe({"t", "y"}, {"s", "V"}, {suite(101, 0, 0.1), yD4});
  TcommandesModeleGr cmd4(*mod);
  cmd4.nomAxe = {"t", "y", "", ""};
  cmd4.coordonnee = coord;
  cmd4.ChoisitModelePredefini(mgSinusAmorti);
  ASSERT_FALSE(mod->lignesModele.empty());
  EXPECT_EQ(mod->lignesModele[0], "y=a+b*sin(2*π*t/T+φ)*exp(-t/τ)");
  const struct {
    const char* nom;
    double v, u;
  } ref[] = {{"a", 0.1986362, 0.004874}, {"b", 3.005123, 0.021544}, {"T", 1.600260, 0.001165},
             {"τ", 3.987466, 0.043824}};
  for (const auto& r : ref) EXPECT_NEAR(valeur(r.nom), r.v, 1e-3 * r.u) << r.nom;
  EXPECT_NEAR(std::remainder(valeur("φ") - 0.4939033, 2 * pi), 0, 1e-3 * 0.007619);
}

TEST_F(ModelesPredefinisTest, TransfertsParNom) {
  pageDe({"t", "y"}, {"s", ""}, {suite(20, 0, 1), suite(20, 1, 2)});
  modele({"y=b*t+a"});
  TmodeleGr t = estime(mgAffine);  // names a (p1) and b (p2) taken: a1, b1 are not parameters
  TmodeleGr r;
  r.Init(mgAffine, coord, 1, 1, 1, true);
  int d = 0, f = 19;
  double t0 = 0;
  r.InitialiseParametre(d, f, t0, true);
  TableauParam p{};
  r.GetParametres(p);
  EXPECT_EQ(p[numero("a")], 2);  // slope
  EXPECT_EQ(p[numero("b")], 1);
  p[numero("a")] = 7;
  r.SetParametres(p);
  EXPECT_EQ(r.parametreGr[1], 7);
  TableauParam q{};
  t.GetParametres(q);  // a1, b1: no parameter of those names, nothing written
  EXPECT_EQ(q, TableauParam{});
}

TEST_F(ModelesPredefinisTest, SectionAncienDocument) {
  const auto nom = (std::filesystem::temp_directory_path() / "korvanel_magnum_test.txt").string();
  auto lit = [&](const std::string& contenu, int n, TmodeleGr& t) {
    {
      std::ofstream o(nom, std::ios::binary);
      o << contenu;
    }
    ASSERT_TRUE(fichierTexte.ouvreLecture(nom));
    finFichier = false;
    t.load(n);
    EXPECT_EQ(LitLigne(), "SUITE");
    fichierTexte.ferme();
  };
  TmodeleGr t;
  t.nX = "x0";
  t.nY = "y0";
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

TEST_F(ModelesPredefinisTest, ParametresGlobaux) {
  pageDe({"t", "y"}, {"s", ""}, {suite(20, 0, 1), suite(20, 1, 2)});
  // Two global parameters a and b.
  NbreParametres[ParamGlb] = 2;
  parametres[rangParam(ParamGlb)][1]->nom = "a";
  parametres[rangParam(ParamGlb)][2]->nom = "b";
  TmodeleGr t;
  t.InitNoms(mgAffine, "t", "y", 1);
  EXPECT_EQ(t.nomParam[1], "a1");  // held by the global parameter
  t.nomParam[1] = "a";
  t.nomParam[2] = "b";
  t.parametreGr[1] = 4;
  t.parametreGr[2] = 5;
  t.GetParamGlb();
  EXPECT_EQ(static_cast<double>(parametres[rangParam(ParamGlb)][1]->valeurCourante), 4);
  EXPECT_EQ(static_cast<double>(parametres[rangParam(ParamGlb)][2]->valeurCourante), 5);
  parametres[rangParam(ParamGlb)][2]->valeurCourante = 9;
  t.SetParamGlb();
  EXPECT_EQ(t.parametreGr[2], 9);
}
