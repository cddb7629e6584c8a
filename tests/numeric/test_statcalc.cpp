// Statistics of one variable, of residuals and of two variables.
// Reference values: numpy 1.24 / scipy 1.10 (python3), named at each use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <limits>

#include "numeric/modules.h"
#include "numeric/hooks.h"
#include "numeric/lois.h"
#include "numeric/reels.h"
#include "numeric/statcalc.h"

namespace {

class Statistique : public ::testing::Test {
protected:
  void SetUp() override { RazCoeur(); }
  void TearDown() override { RazCoeur(); }
  std::size_t erreurs() const { return journalHooks().compte(TJournalHooks::Genre::erreur); }
  std::string derniereErreur() const { return journalHooks().dernier(TJournalHooks::Genre::erreur); }
};

TEST_F(Statistique, ValeursBrutes) {
  // numpy: mean, std(ddof=1). The offset and constant rows lose every digit
  // with sum(x^2) - sum(x)^2/n.
  struct Cas {
    TVecteur x;
    double moyenne, sigma, mediane;
  };
  const Cas cas[] = {
      {{4, 1, 3, 2}, 2.5, 1.2909944487358056, 2.5},
      {{1e9 + 4, 1e9 + 1, 1e9 + 3, 1e9 + 2}, 1000000002.5, 1.2909944487358056, 1000000002.5},
      {{0.1, 0.1, 0.1}, 0.1, 0.0, 0.1},
      {{5, -1, 7, 3, 3}, 3.4, 2.966479394838265, 3},
  };
  for (const Cas& c : cas) {
    TcalculStatistique s;
    s.SetValeur(c.x, static_cast<int>(c.x.size()), true);
    ASSERT_TRUE(s.StatOK);
    const int n = static_cast<int>(c.x.size());
    EXPECT_NEAR(s.Moyenne, c.moyenne, 1e-15 * std::abs(c.moyenne));
    EXPECT_NEAR(s.Sigma, c.sigma, 1e-9 * c.sigma + 1e-16);
    EXPECT_FALSE(std::isnan(s.Sigma));
    EXPECT_EQ(s.Mediane, c.mediane);
    EXPECT_EQ(s.Ntotal(), n);
    EXPECT_NEAR(s.SigmaMoyenne, c.sigma / std::sqrt(n), 1e-9 * c.sigma + 1e-16);
    EXPECT_NEAR(s.t95, s.Sigma * StudentT95(n - 1) / std::sqrt(n), 1e-14);
    EXPECT_NEAR(s.t99, s.Sigma * StudentT99(n - 1) / std::sqrt(n), 1e-14);
    EXPECT_TRUE(std::isnan(s.zscore));  // no target
  }
}

TEST_F(Statistique, OrdreEtNombre) {
  TcalculStatistique s;
  s.SetValeur({3, 1, 2}, 3, false);
  EXPECT_EQ(s.Donnees, (TVecteur{3, 1, 2}));
  EXPECT_EQ(s.Min, 1);
  EXPECT_EQ(s.Max, 3);
  s.SetValeur({3, 1, 2}, 3, true);
  EXPECT_EQ(s.Donnees, (TVecteur{1, 2, 3}));
  // Fewer than three values: nothing computed.
  s.SetValeur({3, 1}, 2, true);
  EXPECT_FALSE(s.StatOK);
  // More values announced than given: only those given are read.
  s.SetValeur({3, 1, 2}, 50, true);
  EXPECT_TRUE(s.StatOK);
  EXPECT_EQ(s.Moyenne, 2);

  // Every value is kept, counted data too.
  s.setNbre(5000);
  EXPECT_EQ(s.Nbre(), 5000);
  s.ClasseStat = csEffectifDonne;
  s.setNbre(300);
  EXPECT_EQ(s.Nbre(), 300);

  s.ClasseStat = csAuto;
  s.NbreClasse = 7;
  s.setNbreClasse(40);
  EXPECT_EQ(s.NbreClasse, 7);
  s.ClasseStat = csNombreImpose;
  s.setNbreClasse(40);
  EXPECT_EQ(s.NbreClasse, 32);
  EXPECT_FALSE(s.StatOK);
}

// Missing values (NaN) are no data: raw, counted and two-variable
// statistics skip them; a caller that keeps its order gets its values back
// as given.
TEST_F(Statistique, ValeursManquantes) {
  TcalculStatistique s;
  s.SetValeur({NaN, 3, 1, NaN, 2, NaN}, 6, false);
  ASSERT_TRUE(s.StatOK);
  EXPECT_EQ(s.Ntotal(), 3);
  EXPECT_EQ(s.Moyenne, 2);
  EXPECT_EQ(s.Mediane, 2);
  EXPECT_EQ(s.Max, 3);
  EXPECT_EQ(s.Nbre(), 6);
  EXPECT_TRUE(std::isnan(s.Donnees[0]) && s.Donnees[1] == 3 && std::isnan(s.Donnees[5]));
  s.SetValeur({NaN, 3, 1, NaN, 2, NaN}, 6, true);
  EXPECT_EQ(s.Nbre(), 3);
  EXPECT_EQ(s.Donnees[0], 1);
  EXPECT_EQ(s.Donnees[2], 3);
  s.SetValeur({NaN, NaN, NaN}, 3, true);
  EXPECT_FALSE(s.StatOK);
  EXPECT_EQ(s.Ntotal(), 0);

  // A value or its count missing: the row is left out.
  s.ClasseStat = csEffectifDonne;
  s.SetValeurEffectif({1, 2, NaN, 3, 4}, {2, 1, 5, NaN, 1}, 5);
  ASSERT_TRUE(s.StatOK);
  EXPECT_EQ(s.Ntotal(), 4);
  EXPECT_EQ(s.Moyenne, 2);
  EXPECT_EQ(erreurs(), 0U);

  TStatistiqueDeuxVar d;
  d.Init({0, 1, NaN, 2, 3}, {1, 3, 4, 5, NaN}, 0, 4);
  EXPECT_EQ(d.Nbre(), 3);
  EXPECT_DOUBLE_EQ(d.pente, 2);
  EXPECT_DOUBLE_EQ(d.Y0, 1);
}

TEST_F(Statistique, Zscore) {
  TcalculStatistique s;
  s.Cible = 3.0;
  s.EcartTypeCible = 0.5;
  s.SetValeur({1, 2, 3, 4}, 4, true);
  const double sm = 1.2909944487358056 / 2;
  EXPECT_NEAR(s.zscore, 0.5 / std::sqrt(0.25 + sm * sm), 1e-14);
}

TEST_F(Statistique, Effectifs) {
  // numpy on the expanded data np.repeat(v, c).
  TcalculStatistique s;
  s.ClasseStat = csEffectifDonne;
  s.SetValeurEffectif({1e6 + 2.5, 1e6 + 0.5, 1e6 + 4, 1e6 + 1.5}, {2, 3, 4, 7}, 4);
  ASSERT_TRUE(s.StatOK);
  EXPECT_EQ(s.Ntotal(), 16);
  EXPECT_NEAR(s.Moyenne, 1000002.0625, 1e-9);
  EXPECT_NEAR(s.Sigma, 1.2893796958227628, 1e-9);
  EXPECT_EQ(s.Mediane, 1e6 + 1.5);
  EXPECT_NEAR(s.t95, s.Sigma * StudentT95(15) / 4, 1e-12);
  // Sorted with their counts; one class per value.
  EXPECT_EQ(s.Donnees[0], 1e6 + 0.5);
  EXPECT_EQ(s.Effectif[0], 3);
  EXPECT_EQ(s.NbreDist[3], 4);
  EXPECT_EQ(s.BornesDist[3], 1e6 + 4);
  EXPECT_EQ(s.NbreDist[4], 0);
  EXPECT_EQ(s.NbreClasse, 4);
  EXPECT_EQ(s.maxDist, 7);
  EXPECT_DOUBLE_EQ(s.DistPourCent[1], 7 * 100.0 / 16);
  EXPECT_EQ(erreurs(), 0u);

  // True median of counted data (numpy.median).
  s.SetValeurEffectif({10, 20, 30}, {5, 1, 5}, 3);
  EXPECT_EQ(s.Mediane, 20);
  s.SetValeurEffectif({10, 20, 30, 40}, {2, 3, 1, 2}, 4);
  EXPECT_EQ(s.Mediane, 20);
  s.SetValeurEffectif({10, 20, 30, 40}, {2, 2, 2, 2}, 4);
  EXPECT_EQ(s.Mediane, 25);
}

TEST_F(Statistique, EffectifsRefuses) {
  TcalculStatistique s;
  s.ClasseStat = csEffectifDonne;
  s.SetValeurEffectif({1, 2, 2}, {1, 1, 1}, 3);
  EXPECT_FALSE(s.StatOK);
  EXPECT_EQ(derniereErreur(), "Effectif non entier !");
  s.SetValeurEffectif({3, 1, 2}, {1, 1.5, 1}, 3);
  EXPECT_FALSE(s.StatOK);
  EXPECT_EQ(erreurs(), 2u);
  EXPECT_EQ(s.Donnees, (TVecteur{3, 1, 2}));  // order as given

  s.ClasseStat = csFrequenceDonnee;
  s.SetValeurEffectif({1, 2, 3}, {0.2, 0.3, 0.4}, 3);
  EXPECT_FALSE(s.StatOK);
  EXPECT_EQ(derniereErreur(), "Somme des fréquences différente de 100 !");
}

TEST_F(Statistique, Frequences) {
  // Weighted moments, numpy: m = sum(f x), sqrt(sum(f (x - m)^2)).
  TcalculStatistique s;
  s.ClasseStat = csFrequenceDonnee;
  s.SetValeurEffectif({1e8 + 5, 1e8 + 1, 1e8 + 2}, {0.5, 0.2, 0.3}, 3);
  ASSERT_TRUE(s.StatOK);
  EXPECT_FALSE(s.FpourCent);
  EXPECT_EQ(s.Ntotal(), 1);
  EXPECT_NEAR(s.Moyenne, 100000003.3, 1e-7);
  EXPECT_NEAR(s.Sigma, 1.7349351572897471, 1e-8);
  EXPECT_EQ(s.Mediane, s.Moyenne);
  EXPECT_DOUBLE_EQ(s.t95, 2 * s.Sigma);
  EXPECT_DOUBLE_EQ(s.t99, 3 * s.Sigma);
  EXPECT_DOUBLE_EQ(s.DistPourCent[0], 20);

  s.SetValeurEffectif({1e8 + 5, 1e8 + 1, 1e8 + 2}, {50, 20, 30}, 3);
  ASSERT_TRUE(s.StatOK);
  EXPECT_TRUE(s.FpourCent);
  EXPECT_EQ(s.Ntotal(), 100);
  EXPECT_NEAR(s.Sigma, 1.7349351572897471, 1e-8);
  EXPECT_DOUBLE_EQ(s.t95, 2 * s.Sigma);
  EXPECT_DOUBLE_EQ(s.DistPourCent[2], 50);
  EXPECT_EQ(s.maxDist, 50);
}

TEST_F(Statistique, HistogrammeAuto) {
  // Whole numbers: bounds fall between them.
  TVecteur x;
  for (int i = 0; i < 40; ++i) x.push_back(10 + (i * 7) % 51);  // sigma/2 > 2: whole width
  TcalculStatistique s;
  s.SetValeur(x, 40, true);
  ASSERT_TRUE(s.StatOK);
  EXPECT_TRUE(s.DataInteger);
  for (int k : {0, 5, 128, 256}) {
    const double b = s.BornesDist[k];
    EXPECT_NEAR(b - std::floor(b), 0.5, 1e-9) << k;
  }
  double total = 0;
  for (int k = 0; k <= 256; ++k) total += s.NbreDist[k];
  EXPECT_EQ(total, 40);
  for (int k = 1; k <= 256; ++k) {
    if (s.NbreDist[k] > 0) {
      EXPECT_GT(s.MoyDist[k], s.BornesDist[k - 1]);
      EXPECT_LE(s.MoyDist[k], s.BornesDist[k]);
    }
  }
  EXPECT_GE(s.NbreClasse, 3);
  EXPECT_GE(s.maxDist, std::ceil(0.2 * 40));
  // Class 129 is about the mean.
  EXPECT_NEAR(0.5 * (s.BornesDist[128] + s.BornesDist[129]), s.Moyenne, s.EcartDist);

  // Non-integer data in csSigma: width sigma, class 129 centred on the mean.
  TcalculStatistique g;
  g.ClasseStat = csSigma;
  g.SetValeur({0.1, 0.25, 0.32, 0.4, 0.47, 0.6}, 6, true);
  ASSERT_TRUE(g.StatOK);
  EXPECT_FALSE(g.DataInteger);
  EXPECT_DOUBLE_EQ(g.EcartDist, g.Sigma);
  EXPECT_NEAR(0.5 * (g.BornesDist[128] + g.BornesDist[129]), g.Moyenne, 1e-12);
}

// Counts (radioactivity, dice): with whole-number data the automatic
// classes are whole numbers wide, their bounds between whole numbers, so
// that every class holds whole values and no two neighbouring values are
// merged into a false peak; a class of width 1 counts one value.
TEST_F(Statistique, HistogrammeAutoDeValeursEntieres) {
  std::mt19937 gen(79);
  auto uniforme = [&] { return (static_cast<double>(gen()) + 0.5) / 4294967296.0; };
  auto poisson = [&](double lambda) {
    const double l = std::exp(-lambda);
    int k = 0;
    for (double p = uniforme(); p > l; p *= uniforme()) ++k;
    return static_cast<double>(k);
  };
  struct Cas {
    const char* nom;
    int n;
    std::function<double()> tirage;
  };
  const Cas cas[] = {
      {"Poisson 7,3", 500, [&] { return poisson(7.3); }},
      {"Poisson 7,3", 2000, [&] { return poisson(7.3); }},
      {"Poisson 0,8", 50, [&] { return poisson(0.8); }},
      {"Poisson 3", 120, [&] { return poisson(3); }},
      {"Poisson 40", 300, [&] { return poisson(40); }},
      {"dé", 600, [&] { return std::floor(1 + 6 * uniforme()); }},
      {"une seule valeur", 10, [] { return 4.0; }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.nom) + ", " + std::to_string(c.n) + " valeurs");
    TVecteur x;
    std::map<int, int> effectif;
    for (int i = 0; i < c.n; ++i) {
      x.push_back(c.tirage());
      ++effectif[static_cast<int>(x.back())];
    }
    TcalculStatistique s;
    s.SetValeur(x, c.n, false);
    ASSERT_TRUE(s.StatOK);
    ASSERT_TRUE(s.DataInteger);
    EXPECT_GE(s.EcartDist, 1);
    EXPECT_EQ(s.EcartDist, std::round(s.EcartDist));
    EXPECT_EQ(s.DebutDist - std::floor(s.DebutDist), 0.5) << s.DebutDist;
    // Each class holds exactly the values between its bounds.
    double total = 0;
    for (int k = 1; k <= 256; ++k) {
      int attendu = 0;
      for (const auto& [v, compte] : effectif)
        if (v > s.BornesDist[k - 1] && v < s.BornesDist[k]) attendu += compte;
      EXPECT_EQ(s.NbreDist[k], attendu) << "classe " << s.BornesDist[k - 1] << ".." << s.BornesDist[k];
      total += s.NbreDist[k];
    }
    EXPECT_EQ(total, c.n);
  }
}

TEST_F(Statistique, HistogrammeImpose) {
  TVecteur x{0.12, 0.5, 0.77, 1.3, 1.9, 2.2, 2.95, 3.4};
  TcalculStatistique s;
  s.ClasseStat = csNombreImpose;
  s.setNbreClasse(8);
  s.SetValeur(x, 8, true);
  ASSERT_TRUE(s.StatOK);
  // w = (3.4 - 0.12)/7 = 0.4686: e = -1, w 10^e = 0.047 < 4, g = 1000.
  EXPECT_NEAR(s.EcartDist, 0.468, 1e-12);
  EXPECT_NEAR(s.DebutDist, 0.12 - 0.468 / 8 / 2, 1e-12);
  EXPECT_EQ(s.NbreClasse, 8);
  double total = 0;
  for (int k = 0; k <= 256; ++k) total += s.NbreDist[k];
  EXPECT_EQ(total, 8);

  TcalculStatistique e;
  e.ClasseStat = csEcartImpose;
  e.EcartDist = 1.0;
  e.DebutDist = 0.0;
  e.SetValeur(x, 8, true);
  ASSERT_TRUE(e.StatOK);
  EXPECT_EQ(e.NbreDist[1], 3);  // (0, 1]
  EXPECT_EQ(e.NbreDist[2], 2);  // (1, 2]
  EXPECT_EQ(e.NbreDist[3], 2);  // (2, 3]
  EXPECT_EQ(e.NbreDist[4], 1);
  EXPECT_EQ(e.maxDist, 3);
  EXPECT_DOUBLE_EQ(e.MoyDist[2], 1.6);
  EXPECT_DOUBLE_EQ(e.MoyDist[10], 9.5);  // empty class: middle of its bounds
  EXPECT_DOUBLE_EQ(e.DistPourCent[1], 37.5);

  // Constant data: zero-width classes, no crash.
  TcalculStatistique c;
  c.ClasseStat = csNombreImpose;
  c.setNbreClasse(5);
  c.SetValeur({2.5, 2.5, 2.5, 2.5}, 4, true);
  EXPECT_TRUE(c.StatOK);
  EXPECT_EQ(c.Sigma, 0.0);
}

TEST_F(Statistique, Residus) {
  // Studentized residuals, numpy: r / s / sqrt(1 - h), s = std(r, ddof=1),
  // h = 1/n + (x - mean)^2 / Sxx. Offsets 1e6 on x and 1e3 on r.
  const double r[] = {0.3, -0.2, 0.5, -0.4, 0.1, 0.0, -0.3, 0.25, -0.15, 0.2};
  TcalculStatistiqueResidu s;
  EXPECT_EQ(s.Residus.size(), 2049u);
  for (int i = 0; i < 10; ++i) {
    s.X[i] = 1e6 + i;
    s.Residus[i] = 1e3 + r[i];
  }
  s.setNbre(10);
  s.setNbreParam(2);
  EXPECT_TRUE(s.StatOK);
  s.Calcul();
  EXPECT_TRUE(s.StatOK);
  EXPECT_NEAR(s.sigma, 0.28982753492378055, 1e-9);
  EXPECT_NEAR(s.ResidusNormalises[0], 4265.998713449077, 1e-5);
  EXPECT_NEAR(s.ResidusNormalises[5], 3643.103178912385, 1e-5);
  EXPECT_EQ(s.t95, StudentT95(7));
  EXPECT_TRUE(s.ResiduSignificatif);

  // With uncertainties in x and y.
  TcalculStatistiqueResidu u;
  u.avecIncertX = u.avecIncertY = true;
  for (int i = 0; i < 4; ++i) {
    u.Residus[i] = (i % 2 ? 1.0 : -1.0);
    u.incertitudesY[i] = 0.5;
    u.ResidusX[i] = 0.1;
    u.incertitudesX[i] = 1.0;
  }
  u.ResidusX[3] = 20.0;  // beyond 10 uncertainties: counts 1
  u.setNbre(4);
  u.Calcul();
  EXPECT_DOUBLE_EQ(u.ResidusNormalises[1], 2.0);
  EXPECT_DOUBLE_EQ(u.ResidusXNormalises[0], 0.1);
  EXPECT_DOUBLE_EQ(u.ResidusXNormalises[3], 1.0);
  EXPECT_TRUE(u.ResiduSignificatif);  // rms 0.51 < 2/2

  u.setNbre(2048);
  EXPECT_FALSE(u.StatOK);
}

TEST_F(Statistique, DeuxVariables) {
  TStatistiqueDeuxVar d;
  d.Init({0, 1, 2}, {1, 3, 5}, 0, 2);
  EXPECT_EQ(d.Nbre(), 3);
  EXPECT_DOUBLE_EQ(d.pente, 2);
  EXPECT_DOUBLE_EQ(d.Y0, 1);
  EXPECT_DOUBLE_EQ(d.Correlation(), 1);
  EXPECT_EQ(d.Sigma(), 0.0);  // never NaN for a perfect line
  EXPECT_EQ(d.sigmaPente, 0.0);

  // scipy.stats.linregress on x = 0..9, y = 3.5 x + 2 + noise.
  const TVecteur x{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const TVecteur y{1.2880874817726844, 6.131864229064555,  8.564669131020457,
                   12.370413382532801, 15.96232834649474,  19.129557673957194,
                   22.316103649108527, 26.82444640109652,  30.180529056527448,
                   32.523568468493906};
  d.Init(x, y, 0, 9);
  EXPECT_NEAR(d.pente, 3.4773525403048557, 1e-13);
  EXPECT_NEAR(d.Y0, 1.881070350635035, 1e-12);
  EXPECT_NEAR(d.Correlation(), 0.9988592087441196, 1e-14);
  EXPECT_NEAR(d.sigmaPente, 0.05877513639504044, 1e-13);
  EXPECT_NEAR(d.sigmaY0, 0.31377336528183014, 1e-13);
  EXPECT_NEAR(d.Sigma(), 0.5338516875557023, 1e-13);
  EXPECT_NEAR(d.U95pente(), 2.306 * 0.05877513639504044, 1e-12);
  // cov(pente, Y0) = -sigma^2 mean(x) / Sxx.
  EXPECT_NEAR(d.covariancePenteY0, -0.5338516875557023 * 0.5338516875557023 * 4.5 / 82.5, 1e-13);

  // The same points with x offset by 1e9: same slope, same uncertainties.
  TVecteur xd(x);
  for (double& v : xd) v += 1e9;
  d.Init(xd, y, 0, 9);
  EXPECT_NEAR(d.pente, 3.4773525403048557, 1e-9);
  EXPECT_NEAR(d.sigmaPente, 0.05877513639504044, 1e-9);
  EXPECT_NEAR(d.Correlation(), 0.9988592087441196, 1e-12);
  EXPECT_NEAR(d.Y0 + d.pente * 1e9, 1.881070350635035, 1e-4);

  // All y equal: slope 0, not NaN.
  d.Init({1, 2, 3, 4}, {7, 7, 7, 7}, 0, 3);
  EXPECT_EQ(d.pente, 0.0);
  EXPECT_EQ(d.Y0, 7.0);
  EXPECT_EQ(d.Sigma(), 0.0);

  // A sub-range.
  d.Init({9, 0, 1, 2, 9}, {9, 1, 3, 5, 9}, 1, 3);
  EXPECT_DOUBLE_EQ(d.pente, 2);
  EXPECT_EQ(d.Nbre(), 3);
}

TEST_F(Statistique, Bande) {
  const TVecteur x{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const TVecteur y{1.2880874817726844, 6.131864229064555,  8.564669131020457,
                   12.370413382532801, 15.96232834649474,  19.129557673957194,
                   22.316103649108527, 26.82444640109652,  30.180529056527448,
                   32.523568468493906};
  TStatistiqueDeuxVar d;
  d.Init(x, y, 0, 9);
  // Half-widths at x = 2.5 with t = 2.306 (numpy formula):
  // confidence 0.4743741258443578, prediction 1.3192969484521055.
  for (bool confiance : {true, false}) {
    TVecteur xmin, ymin, xmax{2.5, 4.5}, ymax{10.0, 20.0};
    d.GenereBande(xmin, ymin, xmax, ymax, 1, confiance);
    const double h = confiance ? 0.4743741258443578 : 1.3192969484521055;
    ASSERT_EQ(xmin.size(), 2u);
    EXPECT_EQ(xmin[0], 2.5);
    EXPECT_NEAR(ymin[0], 10.0 - h, 1e-12);
    EXPECT_NEAR(ymax[0], 10.0 + h, 1e-12);
    EXPECT_LT(ymax[1] - ymin[1], 2 * h);  // narrowest at the mean of x
  }
}

// A million values are all counted. The values x_i = (a_i + b_i)/1024 with
// a_i = (7919 i + 13) mod 65536 and b_i = (104729 i + 7) mod 65521 are exact
// in double; the references come from numpy 1.24
// (analysis/reference_statistique.py: x.mean(), x.std(ddof=1), np.median(x),
// np.histogram(x, bins=1/2048 + 8*np.arange(-1, 17)): no value lies on a
// bound, so numpy's [a, b) classes are the (a, b] here).
// Counting only the first 2048 values gave a mean of 64.035122394561768.
TEST_F(Statistique, UnMillionDeValeursCommeNumpy) {
  const int n = 1000000;
  TVecteur x(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const std::int64_t a = (std::int64_t{i} * 7919 + 13) % 65536, b = (std::int64_t{i} * 104729 + 7) % 65521;
    x[static_cast<std::size_t>(i)] = static_cast<double>(a + b) / 1024.0;
  }
  const double numpyHistogramme[17] = {0,      7823,  23439, 39076, 54708, 70327, 85966, 101584, 117212,
                                       117182, 101552, 85934, 70290, 54665, 39046, 23406, 7790};
  TcalculStatistique s;
  s.ClasseStat = csEcartImpose;
  s.EcartDist = 8;
  s.DebutDist = 1.0 / 2048;
  s.SetValeur(x, n, false);
  ASSERT_TRUE(s.StatOK);
  EXPECT_EQ(s.Nbre(), n);
  EXPECT_EQ(s.Ntotal(), n);
  EXPECT_NEAR(s.Moyenne, 63.991702178710938, 1e-13 * 64);
  EXPECT_NEAR(s.Sigma, 26.125388097764954, 1e-12 * 26);
  EXPECT_EQ(s.Mediane, 63.9921875);
  EXPECT_EQ(s.Min, 0.01953125);
  EXPECT_EQ(s.Max, 127.9326171875);
  for (int k = 0; k < 17; ++k) EXPECT_EQ(s.NbreDist[static_cast<std::size_t>(k)], numpyHistogramme[k]) << "classe " << k;
  EXPECT_EQ(s.Donnees[0], x[0]);  // order given back
  EXPECT_EQ(s.Donnees[999999], x[999999]);

  // The automatic classes count every value too.
  TcalculStatistique a;
  a.SetValeur(x, n, true);
  ASSERT_TRUE(a.StatOK);
  double total = 0;
  for (int k = 0; k <= TcalculStatistique::DerniereClasse; ++k) total += a.NbreDist[static_cast<std::size_t>(k)];
  EXPECT_EQ(total, n);
  EXPECT_EQ(a.Mediane, 63.9921875);

  // Counted data past 256 values: 300 values 0..299 counted twice each
  // (mean 149.5, every count in the total).
  TVecteur v, c;
  for (int k = 299; k >= 0; --k) {
    v.push_back(k);
    c.push_back(2);
  }
  TcalculStatistique e;
  e.ClasseStat = csEffectifDonne;
  e.SetValeurEffectif(v, c, 300);
  ASSERT_TRUE(e.StatOK);
  EXPECT_EQ(e.Ntotal(), 600);
  EXPECT_EQ(e.Moyenne, 149.5);
  EXPECT_EQ(e.Max, 299);
}

}  // namespace
