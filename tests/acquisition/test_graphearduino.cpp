// The board plot: scales, titles, drawing list, oversampling, settings.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "acquisition/graphearduino.h"
#include "editing/moteur.h"
#include "numeric/modules.h"
#include "numeric/inimemoire.h"
#include "numeric/options.h"

namespace {

// Drives the axis and plot classes with plain numbers and checks what they compute, so no board or
// window is needed. The axis tests set a range and a unit, call setDelta, then read the step, the
// title and the labels, which depend on that call. The plot tests fill channels with stocke,
// declare how many points count with setNbrePoints, then inspect the list DrawG returns or the
// oversampled values. Each test builds its own objects; what they share is the core started and
// reset around each one, and the decimal separator.
class GrapheArduinoTest : public ::testing::Test {
protected:
  void SetUp() override {
    DemarreCoeur();
    // The expected labels are written with a comma, such as "0,5", so the separator is fixed here.
    separateurDecimal = ',';
  }
  void TearDown() override { RazCoeur(); }
};

TEST_F(GrapheArduinoTest, PasDeGraduationSelonLEtendue) {
  struct Cas {
    double mini, maxi, delta;
    int fcoeff;
    std::vector<std::string> labels;
  };
  // Steps are 1, 2 or 5 times a power of ten. For 0..1023 the step is 500 and Fcoeff goes from 9
  // to 10, so 500 is labelled "0,5", in thousands; for 0..0.005 it drops to 8 and 0.002 reads "2".
  const std::vector<Cas> cas = {
      {0, 1, 0.5, 9, {"0", "0,5"}},
      {0, 5, 2, 9, {"0", "2", "4"}},
      {0, 1023, 500, 10, {"0", "0,5", "1"}},
      {0, 0.005, 0.002, 8, {"0", "2", "4"}},
      {-10, 10, 5, 9, {"-10", "-5", "0", "5"}},
      {0, 0.5, 0.2, 9, {"0", "0,2", "0,4"}},
  };
  for (const auto& c : cas) {
    TmondeArduino m;
    m.unite = "V";
    m.mini = c.mini;
    m.maxi = c.maxi;
    m.setDelta();
    EXPECT_NEAR(m.deltaAxe, c.delta, c.delta * 1e-9) << c.maxi;
    EXPECT_EQ(m.Fcoeff, c.fcoeff) << c.maxi;
    std::vector<std::string> labels;
    // The upper bound is excluded, so 0..1 gives no label "1". The cap of 20 ends the loop even if
    // the step came out as 0.
    for (double x = m.PointDebut; x < m.maxi && labels.size() < 20; x += m.deltaAxe) labels.push_back(m.formatMonde(x));
    EXPECT_EQ(labels, c.labels) << c.maxi;
  }
}

TEST_F(GrapheArduinoTest, TempsEnMicrosecondesGraduesEnSecondes) {
  TmondeArduino m;
  m.nom = "t";
  m.unite = "s";
  // Bounds and step stay in stored microseconds; the factor applies only to what is shown. 2560 is
  // 2.56 ms, so the step is 1000 and 2000 reads "2" under "t/ms".
  m.echelleValeurs = 1e-6;
  m.maxi = 2560;  // µs
  m.setDelta();
  EXPECT_NEAR(m.deltaAxe, 1000, 1e-9);
  EXPECT_EQ(m.getTitre(), "t/ms");
  EXPECT_EQ(m.formatMonde(2000), "2");
}

// Labels with the prefix the title shows: none without a unit shown (the
// labels used to be divided by 1000 under a bare "X"), and raw converter
// values graduated through an increasing straight-line conversion.
TEST_F(GrapheArduinoTest, EtiquettesSelonLUniteAffichee) {
  struct Cas {
    std::string unite;
    bool brutes;
    double echelle, origine;
    std::string titre;
    std::vector<std::string> labels;
  };
  const std::vector<Cas> cas = {
      {"", false, 1, 0, "X", {"0", "500", "1000"}},
      {"V", true, 1, 0, "X", {"0", "500", "1000"}},
      {"V", false, 1, 0, "X/kV", {"0", "0,5", "1"}},
      // 5*V/1024: 0..4.995 V; (V-512)*5/1024: -2.5..2.495 V.
      {"V", false, 5.0 / 1024, 0, "X/V", {"0", "1", "2", "3", "4"}},
      {"V", false, 5.0 / 1024, -2.5, "X/V", {"-2", "-1", "0", "1", "2"}},
  };
  for (const auto& c : cas) {
    TmondeArduino m;
    m.nom = "X";
    m.unite = c.unite;
    m.valeursBrutes = c.brutes;
    m.echelleValeurs = c.echelle;
    m.origineValeurs = c.origine;
    m.maxi = 1023;
    m.setDelta();
    EXPECT_EQ(m.getTitre(), c.titre);
    std::vector<std::string> labels;
    // x runs over raw values and formatMonde converts. With origin -2.5, the first round label,
    // -2, lies at raw 0.5 * 1024 / 5 = 102.4, not at the axis start.
    for (double x = m.PointDebut; x < m.maxi && labels.size() < 20; x += m.deltaAxe) labels.push_back(m.formatMonde(x));
    EXPECT_EQ(labels, c.labels) << c.titre << " " << c.origine;
  }
}

TEST_F(GrapheArduinoTest, EtenduesIncorrectesSansGraduation) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Empty, reversed and NaN ranges all give a step of 0, which stands for no graduation.
  for (auto [mi, ma] : std::vector<std::pair<double, double>>{{1, 1}, {2, 1}, {nan, 1}, {0, nan}}) {
    TmondeArduino m;
    m.mini = mi;
    m.maxi = ma;
    m.setDelta();
    EXPECT_EQ(m.deltaAxe, 0);
  }
  TgrapheArduino g;
  g.monde[1].mini = nan;
  // Unlike the ranges above, this one is valid but tiny.
  g.monde[0].maxi = 1e-300;
  g.setNbrePoints(20);
  const auto d = g.DrawG(300, 200);  // ends, whatever it shows
  EXPECT_FALSE(d.formes.empty());
}

TEST_F(GrapheArduinoTest, Titres) {
  TmondeArduino m;
  m.nom = "X";
  m.unite = "V";
  m.mini = 0;
  m.maxi = 1;
  m.setDelta();
  EXPECT_EQ(m.getTitre(), "X/V");
  m.unite = "m/s";
  EXPECT_EQ(m.getTitre(), "X m/s");
  m.maxi = 1023;
  m.unite = "V";
  m.setDelta();
  EXPECT_EQ(m.getTitre(), "X/kV");
  // No setDelta follows: dropping the unit alone must remove the prefix from the title.
  m.unite.clear();
  EXPECT_EQ(m.getTitre(), "X");
}

// Counting by colour separates a channel's trace from the axes and from the grey trace.
int polylignes(const TdessinArduino& d, std::uint32_t couleur) {
  int n = 0;
  for (const auto& f : d.formes)
    if (f.genre == TtraceSimple::Genre::polyligne && f.rgb == couleur) ++n;
  return n;
}

TEST_F(GrapheArduinoTest, ListeDeDessin) {
  TgrapheArduino g;
  g.mondeMax = -1;
  EXPECT_TRUE(g.DrawG(300, 200).formes.empty());  // not even cleared
  g.mondeMax = 1;
  g.monde[0].maxi = 10;
  for (int i = 0; i < 20; ++i) {
    g.stocke(0, i, i * 0.5, false);
    g.stocke(1, i, (i % 2) * 0.5, false);
  }
  g.setNbrePoints(8);
  EXPECT_EQ(polylignes(g.DrawG(300, 200), couleurVoie[1]), 0);  // axes only
  g.setNbrePoints(20);
  EXPECT_EQ(polylignes(g.DrawG(300, 200), couleurVoie[1]), 1);
  // Sample 10 of 20 becomes NaN, leaving 0..9 and 11..19 as two polylines.
  g.stocke(1, 10, std::nan(""), false);  // a sample that is not a number cuts the trace
  EXPECT_EQ(polylignes(g.DrawG(300, 200), couleurVoie[1]), 2);
  g.setNbrePointsNew(5);
  EXPECT_EQ(polylignes(g.DrawG(300, 200), couleurGrise), 1);
  g.modePoint = true;
  int disques = 0;
  for (const auto& f : g.DrawG(300, 200).formes) disques += f.genre == TtraceSimple::Genre::disque;
  EXPECT_EQ(disques, 21);
}

TEST_F(GrapheArduinoTest, IndicesVerifies) {
  TgrapheArduino g;
  EXPECT_TRUE(g.stocke(4, MaxIndexArduino, 1, true));
  EXPECT_FALSE(g.stocke(4, TailleVecteurArduino, 1, true));
  EXPECT_FALSE(g.stocke(5, 0, 1, true));
  EXPECT_FALSE(g.stocke(1, -1, 1, false));
  // An excessive count is clamped to the capacity, whereas stocke refuses a bad index and returns
  // false.
  g.setNbrePoints(100000);
  EXPECT_EQ(g.NbrePoints(), TailleVecteurArduino);
}

TEST_F(GrapheArduinoTest, Surechantillonnage) {
  TgrapheArduino g;
  const int n = 3000;
  for (int i = 0; i < n; ++i) {
    g.stocke(0, i, i * 10.0, false);
    g.stocke(1, i, std::sin(i * 0.05), false);
  }
  g.setNbrePoints(n);
  g.ordreSinc = 4;
  g.avecSinc = true;
  g.InterpoleSincOsc(1);
  // The factor actually used is written back to ordreSinc: 4 becomes 2 for 3000 points, hence 6000
  // values.
  EXPECT_EQ(g.ordreSinc, 2);
  EXPECT_EQ(g.NbreSinc(), 6000);
  // The samples themselves are kept, the midpoints follow the sine.
  EXPECT_NEAR(g.monde[1].ValeurSinc[200], std::sin(100 * 0.05), 1e-9);
  // With factor 2, index 200 is sample 100 and index 201 falls at 100.5. The abscissa in channel 0
  // is filled by the same call: 100.5 * 10 = 1005.
  EXPECT_NEAR(g.monde[1].ValeurSinc[201], std::sin(100.5 * 0.05), 1e-3);
  EXPECT_DOUBLE_EQ(g.monde[0].ValeurSinc[201], 1005);
  // A factor read too large is brought back within the kernel.
  g.setNbrePoints(100);
  // Set again because the previous call overwrote it; 40 is reduced to 12, giving 100 * 12 = 1200
  // values.
  g.ordreSinc = 40;
  g.InterpoleSincOsc(1);
  EXPECT_EQ(g.ordreSinc, 12);
  EXPECT_EQ(g.NbreSinc(), 1200);
}

TEST_F(GrapheArduinoTest, ReglagesEcritsPuisRelus) {
  TiniMemoire ini;
  TgrapheArduino g;
  // Reading an empty store yields the defaults checked below.
  g.litIni(ini);
  EXPECT_EQ(g.monde[2].nom, "Y");
  EXPECT_EQ(g.monde[2].unite, "V");
  EXPECT_EQ(g.monde[2].conversion, "V*5.0/1024");
  EXPECT_DOUBLE_EQ(g.monde[2].maxi, 1);
  g.monde[3].nom = "U";
  g.monde[3].maxi = 2.5;
  g.commandeArduino[2] = "LED";
  g.ecritIni(ini);
  // A second object proves the values come from the store; 2.5 must survive although the user's
  // separator is a comma.
  TgrapheArduino h;
  h.litIni(ini);
  EXPECT_EQ(h.monde[3].nom, "U");
  EXPECT_DOUBLE_EQ(h.monde[3].maxi, 2.5);
  EXPECT_EQ(h.commandeArduino[2], "LED");
}

}  // namespace
