// Graduation of a world: automatic and imposed steps, dates, durations,
// angles, imposed display units, and the labels of the ticks.
#include <algorithm>
#include <string>

#include "aide_graphe.h"
#include "document/grandeur.h"
#include "graph/formatdate.h"
#include "numeric/formatnombre.h"

using namespace aide_graphe;

namespace {

// The fixture has a single world w, so the references a test takes (m, d, r5 and so on) all alias
// one object. monde() rewrites the unit, format, axis and limits; Graduation, autoTick, deltaAxe
// and the result flags keep whatever the previous setDelta or assignment left there.
class GraduationTest : public GrapheTest {
protected:
  // A world from mini to maxi on a quantity of that unit and format.
  Tmonde& monde(double mini, double maxi, const std::string& unite = "",
                TnombreFormat format = fDefaut) {
    g.setNomUnite(unite);
    g.FormatU = format;
    // The world points at g, so a test can change the quantity afterwards, as UniteImposee does,
    // and the next setDelta sees it.
    w.Axe = &g;
    w.mini = mini;
    w.maxi = maxi;
    return w;
  }
  Tgrandeur g;
  Tmonde w;
};

// deltaAxe is the spacing of the minor ticks and Nticks the number of them in a labelled step:
// 0..3.7 gives 0.2 x 5 = 1, and the dense choice 0.1 x 5 = 0.5.
TEST_F(GraduationTest, PasAutomatiques) {
  struct Cas {
    double mini, maxi;
    bool dense;
    double delta;
    int nticks;
    double fexposant, pointDebut;
    int tickDebut;
  } cas[] = {
      {0, 3.7, false, 0.2, 5, 1, 0, 0},
      {0, 3.7, true, 0.1, 5, 1, 0, 0},
      {0, 12000, false, 1000, 5, 1000, 0, 0},
      {0.5, 0.8, false, 0.02, 5, 1, 0.5, 0},
      {0, 7, false, 0.5, 4, 1, 0, 0},     // step 2: four minor intervals
      {0, 1.5, true, 0.05, 4, 1, 0, 0},   // step 0.2
      {-0.7, 3.3, false, 0.2, 5, 1, -0.8, -4},  // the place keeps the sign of the value
      {0, 2.5e-5, false, 2e-6, 5, 1e-6, 0, 0},
  };
  for (const Cas& c : cas) {
    Tmonde& m = monde(c.mini, c.maxi);
    m.setDelta(c.dense);
    // The tolerance is relative because the expected steps run from 2e-6 to 1000.
    EXPECT_NEAR(m.deltaAxe, c.delta, 1e-12 * c.delta) << c.mini << ".." << c.maxi;
    EXPECT_EQ(m.Nticks, c.nticks) << c.mini << ".." << c.maxi;
    EXPECT_DOUBLE_EQ(m.Fexposant, c.fexposant) << c.mini << ".." << c.maxi;
    EXPECT_NEAR(m.pointDebut, c.pointDebut, 1e-9) << c.mini << ".." << c.maxi;
    // The start is a multiple of the step and TickDebut its rank inside the labelled step: -0.7 /
    // 0.2 = -3.5 goes to -4, hence a start of -0.8 and rank -4, while 0.5 / 0.02 = 25 leaves 0
    // when divided by 5.
    EXPECT_EQ(m.TickDebut, c.tickDebut) << c.mini << ".." << c.maxi;
    EXPECT_FALSE(m.erreurGraduation);
  }
}

TEST_F(GraduationTest, LibellesSelonLeSeparateur) {
  for (char sep : {',', '.'}) {
    separateurDecimal = sep;
    Tmonde& m = monde(0, 12000);
    m.setDelta(false);
    // Labels are divided by Fexposant, 1000 on this range, so 5000 reads "5".
    EXPECT_EQ(m.FormatMonde(5000), "5");
    EXPECT_EQ(m.FormatMonde(7000), "7");
    // A rounding residue where zero should stand must read "0", not a power of ten.
    EXPECT_EQ(m.FormatMonde(1e-17), "0");
    Tmonde& d = monde(0, 3.7);
    d.setDelta(true);
    EXPECT_EQ(d.FormatMonde(2.5), std::string("2") + sep + "5");
    EXPECT_EQ(d.FormatMonde(1e-17), "0");
    EXPECT_EQ(d.FormatMonde(-0.1), std::string("-0") + sep + "1");
    // A world without a quantity (Axe not set) must still be graduated and labelled.
    Tmonde sansGrandeur;
    sansGrandeur.mini = 0;
    sansGrandeur.maxi = 1;
    sansGrandeur.setDelta(false);
    EXPECT_EQ(sansGrandeur.FormatMonde(0.25), std::string("0") + sep + "25");
  }
}

TEST_F(GraduationTest, LibellesLogarithmiques) {
  // The limits of a log world are exponents, here about 0.89 to 1122, whereas FormatMonde takes
  // the plain value: 200 gives "200". The sign is dropped, so -20 gives "20".
  Tmonde& m = monde(-0.05, 3.05);
  m.Graduation = gLog;
  m.setDelta(false);
  EXPECT_EQ(m.NbreChiffres, 4);
  EXPECT_DOUBLE_EQ(m.Fexposant, 1);
  for (char sep : {',', '.'}) {
    separateurDecimal = sep;
    struct Cas {
      double x;
      const char* texte;
    } cas[] = {{1, "1"},         {10, "10"},     {200, "200"},       {0.1, "0,1"},
               {0.05, "0,05"},   {5000, "5·10³"}, {1e-3, "1·10⁻³"}, {-20, "20"}};
    // The decimal mark of the options, as on a linear axis.
    for (const Cas& c : cas) {
      // Expected texts are written with a comma and converted to the separator under test; the
      // power-of-ten texts hold no comma and stay as they are.
      std::string attendu = c.texte;
      std::replace(attendu.begin(), attendu.end(), ',', sep);
      EXPECT_EQ(m.FormatMonde(c.x), attendu) << c.x;
    }
  }
}

// An imposed step is kept when it cuts the range into 2 to 64 intervals: 64 / 1 passes, 65 / 1 and
// 1 / 1 do not. A negative step counts by its absolute value (10 / 0.5 = 20), and zero is refused.
TEST_F(GraduationTest, PasImposes) {
  struct Cas {
    double maxi, delta;
    bool accepte;
  } cas[] = {{64, 1, true}, {65, 1, false}, {2, 1, true}, {1, 1, false}, {100, 1, false},
             {10, -0.5, true}, {1, 0, false}};
  for (const Cas& c : cas) {
    Tmonde& m = monde(0, c.maxi);
    // This has to be set again in every round, because a refused step switches the shared world
    // back to automatic.
    m.autoTick = false;
    m.deltaAxe = c.delta;
    // 9 is a value setDelta does not produce here, so finding 5 later proves that it rewrote the
    // field.
    m.Nticks = 9;
    m.setDelta(false);
    EXPECT_EQ(m.erreurGraduation, !c.accepte) << c.maxi << " " << c.delta;
    EXPECT_EQ(m.autoTick, !c.accepte);
    if (c.accepte) {
      EXPECT_DOUBLE_EQ(m.deltaAxe, std::fabs(c.delta));
      EXPECT_EQ(m.Nticks, 5);
    }
  }
  // A refusal is reported through erreurGraduation alone; no error message may be raised.
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 0u);
  // Logarithmic and inverse axes never keep an imposed step.
  Tmonde& m = monde(0, 2);
  // 2 / 0.5 = 4 intervals would be accepted on a linear axis, so the return to automatic comes
  // from the log graduation.
  m.Graduation = gLog;
  m.autoTick = false;
  m.deltaAxe = 0.5;
  m.setDelta(false);
  EXPECT_TRUE(m.autoTick);
  // The last refused case left this flag set on the same world, so setDelta must also clear it.
  EXPECT_FALSE(m.erreurGraduation);
}

TEST_F(GraduationTest, Angles) {
  GraduationPi = true;
  Tmonde& r = monde(0, 6.3, "rad");
  r.setDelta(false);
  EXPECT_TRUE(r.graduationPiActive);
  EXPECT_DOUBLE_EQ(r.deltaAxe, M_PI / 4);
  EXPECT_EQ(r.Nticks, 1);
  EXPECT_EQ(r.NbreChiffres, 5);
  Tmonde& d = monde(0, 360, "\u00B0");
  d.setDelta(false);
  EXPECT_DOUBLE_EQ(d.deltaAxe, 45);
  EXPECT_EQ(d.NbreChiffres, 3);
  Tmonde& d5 = monde(0, 600, "\u00B0");  // a = 5 gives 90
  d5.setDelta(false);
  EXPECT_DOUBLE_EQ(d5.deltaAxe, 90);
  // Worked out: 12 / 9 = 1.333, 2 x 1.333 / pi = 0.849, whose ceiling is 1, so the step is 6 x pi
  // / 12 = pi / 2.
  Tmonde& r5 = monde(0, 12, "rad");  // b = 5: a := 6 * ceil(2x/pi)
  r5.setDelta(false);
  EXPECT_DOUBLE_EQ(r5.deltaAxe, 6 * std::ceil(2 * (12.0 / 9) / M_PI) * M_PI / 12);
  Tmonde& petit = monde(0, 0.5, "rad");  // M below 0.8: ordinary steps
  petit.setDelta(false);
  EXPECT_FALSE(petit.graduationPiActive);
  // The same 0..6.3 rad range that got steps of pi / 4 above must lose them once the option is
  // off.
  GraduationPi = false;
  Tmonde& sans = monde(0, 6.3, "rad");
  sans.setDelta(false);
  EXPECT_FALSE(sans.graduationPiActive);
}

// Limits are in seconds and mostly written as six times a target step, which then moves to a round
// duration: 5.5 h becomes 6 h, 20 h becomes 24 h, 500 s becomes 540 s.
TEST_F(GraduationTest, Durees) {
  struct Cas {
    double maxi, delta;
    const char* format;
    double arrondi;
  } cas[] = {
      {36000, 3600, "dd\"j \"hh", 3600},       {6 * 5.5 * 3600, 6 * 3600, "dd\"j \"hh", 3600},
      {6 * 10 * 3600, 12 * 3600, "dd\"j \"hh", 3600}, {6 * 20 * 3600, 24 * 3600, "dd\"j \"hh", 3600},
      {6 * 3 * 86400.0, 3 * 86400, "dd\"j\"", 86400},   {6 * 40 * 86400.0, 2 * 2629800, "dd/mmm", 86400},
      {6 * 1000, 1800, "hh:mm", 60},            {6 * 500, 540, "hh:mm", 60},
  };
  for (const Cas& c : cas) {
    Tmonde& m = monde(0, c.maxi, "s", fLongueDuree);
    m.setDelta(false);
    EXPECT_DOUBLE_EQ(m.deltaAxe, c.delta) << c.maxi;
    EXPECT_EQ(m.formatDuree, c.format) << c.maxi;
    // The rounding unit is the smallest one the format shows: 3600 for hours, 60 for minutes,
    // 86400 for days.
    EXPECT_DOUBLE_EQ(m.ArrondiAxe, c.arrondi);
    EXPECT_EQ(m.Nticks, 1);
    // The width is the length of the raw pattern, quotes included: 8 for the day and hour pattern,
    // though a label such as "15j 06" takes 6.
    EXPECT_EQ(m.NbreChiffres, static_cast<int>(std::string(c.format).size()));
  }
  Tmonde& m = monde(0, 36000, "s", fLongueDuree);
  m.setDelta(false);
  EXPECT_EQ(m.FormatMonde(3 * 3600 + 15 * 60), FormatDuree(3 * 3600 + 15 * 60));
}

// Values and steps are in days: a span of 0.1 day is 144 minutes and gets 2 / 96 of a day, that is
// 30 minutes.
TEST_F(GraduationTest, Dates) {
  struct Cas {
    double etendue, delta;
    const char* format;
    double arrondi;
  } cas[] = {
      {3, 0.5, "hh:mm", 1.0 / 1440},       {20, 4, "dd\"j\" hh", 1.0 / 24},
      {0.1, 2.0 / 96, "hh:mm", 1.0 / 1440},    {0.01, 3.0 / 1440, "mm:ss", 1.0 / 86400},
      {100, 20, "dd/mmm", 1},               {300, 60.875, "dd/mmm", 1},
      {1000, 182.625, "dd/mmm", 1},          {3000, 365.25, "dd/mmm", 1},          {5000, 730.5, "dd/mmm", 1},
  };
  for (const Cas& c : cas) {
    Tmonde& m = monde(45000, 45000 + c.etendue, "", fDate);
    m.setDelta(false);
    EXPECT_NEAR(m.deltaAxe, c.delta, 1e-12) << c.etendue;
    EXPECT_EQ(m.formatDuree, c.format) << c.etendue;
    EXPECT_DOUBLE_EQ(m.ArrondiAxe, c.arrondi) << c.etendue;
    // The start is the nearest multiple of the step, on either side of the lower limit: 365.25
    // gives 123 x 365.25 = 44925.75, before 45000, and 730.5 gives 62 x 730.5 = 45291, after it.
    EXPECT_DOUBLE_EQ(m.pointDebut, std::nearbyint(45000 / c.delta) * c.delta);
  }
  // 45000 is 15 March 2023.
  Tmonde& m = monde(45000, 45003, "", fDateTime);
  m.setDelta(false);
  EXPECT_EQ(m.FormatMonde(45000.5 + 20.0 / 1440), "12:20");
  // FormatMonde reads formatDuree at the time of the call, so no new setDelta is needed.
  m.formatDuree = "dd/mmm";
  EXPECT_EQ(m.FormatMonde(45000), "15/mars");
}

TEST_F(GraduationTest, FormatsDeDates) {
  // 45000 is 15 March 2023; 45000.25 its 6 a.m.
  struct Cas {
    const char* format;
    double jours;
    const char* texte;
  } cas[] = {
      {"dd/mmm", 45000, "15/mars"},        {"dd/mmm", 44958, "01/févr."},
      {"dd/mmm", 45275, "15/déc."},        {"dd\"j\"", 45000.9, "15j"},
      {"dd\"j \"hh", 45000.25, "15j 06"},  {"dd\"j\" hh", 45000.75, "15j 18"},
      {"hh:mm", 45000 + 754.0 / 1440, "12:34"},
      {"mm:ss", 45000 + (12 * 60 + 5) / 86400.0, "12:05"},
      {"hh:mm", 45000.999999999, "00:00"},  // rounds to the next day
  };
  // "mmm" is the month name and "mm" the minutes. A day-only pattern does not round up (45000.9 is
  // still the 15th), but a time just short of midnight carries to 00:00.
  for (const Cas& c : cas) EXPECT_EQ(FormateDateAxe(c.format, c.jours), c.texte) << c.format;
  EXPECT_EQ(FormateDateAxe("hh:mm", NaN), "");
}

TEST_F(GraduationTest, UniteImposee) {
  Tmonde& m = monde(0, 0.02, "m");
  g.UniteGrapheImposee = true;
  g.UniteGraphe = "mm";
  m.setDelta(false);
  EXPECT_DOUBLE_EQ(m.Fexposant, 1e-3);
  // The step stays in metres although the labels are in millimetres: 0.001 m x 5 is a label every
  // 5 mm, and 0.015 / 1e-3 reads "15".
  EXPECT_DOUBLE_EQ(m.deltaAxe, 0.001);
  EXPECT_EQ(m.Nticks, 5);
  EXPECT_EQ(m.FormatMonde(0.015), "15");
  g.UniteGraphe = "s";  // another dimension: no factor
  m.setDelta(false);
  EXPECT_DOUBLE_EQ(m.Fexposant, 1);
}

TEST_F(GraduationTest, LimitesNonFinies) {
  Tmonde& m = monde(NaN, 1);
  m.setDelta(false);
  // A missing limit yields a NaN step, which is what a caller can test; setDelta has to return
  // without looping on it.
  EXPECT_TRUE(std::isnan(m.deltaAxe));
}

}  // namespace
