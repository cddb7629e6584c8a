// String list and animation parameter.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "numeric/fichiertexte.h"
#include "numeric/options.h"
#include "numeric/strliste.h"
#include "numeric/modules.h"

namespace fs = std::filesystem;

// Entries are matched without their "Cte:" prefix: "g" finds "Cte:g" at 1, while the full text
// "Cte:g" finds nothing. The row of underscores is stored at 3 but must be reported as 2, the
// place of the entry before it.
TEST(TstrListe, MyIndexOf) {
  TstrListe l;
  for (const char* s : {"t", "Cte:g", "x", "________________", "y"}) l.Add(s);
  EXPECT_EQ(l.MyIndexOf("g"), 1);
  EXPECT_EQ(l.MyIndexOf("Cte:g"), -1);
  EXPECT_EQ(l.MyIndexOf("x"), 2);
  EXPECT_EQ(l.MyIndexOf("________________"), 2);
  EXPECT_EQ(l.MyIndexOf("z"), -1);
  EXPECT_EQ(l.MyIndexOf("T"), -1);  // case counts

  // With both flags set the list sorts itself and drops the second "/usr/bin/b", so three calls to
  // Add leave two entries and "a" comes first although it was added second.
  TstrListe triee(true, true);
  triee.Add("/usr/bin/b");
  triee.Add("/usr/bin/a");
  triee.Add("/usr/bin/b");
  ASSERT_EQ(triee.Count(), 2);
  EXPECT_EQ(triee[0], "/usr/bin/a");
}

TEST(TparamAnimation, Initialisation) {
  TparamAnimation p;
  EXPECT_EQ(p.codeA, 255);
  EXPECT_TRUE(p.nomA.empty());
  EXPECT_TRUE(std::isnan(p.ValeurA) && std::isnan(p.DebutA) && std::isnan(p.FinA) && std::isnan(p.PasA));
  EXPECT_FALSE(p.Active || p.VariationLog || p.Ainitialiser);
}

TEST(TparamAnimation, SliderMaxValue) {
  struct Cas {
    bool log;
    double debut, fin, pas;
    int n;
    double debutApres, finApres, pasApres;
  } cas[] = {
      {false, 0, 10, 1, 10, 0, 10, 1},
      {false, 0, 10, 20, 2, 1e-9, 2e-9, 1e-9},
      {false, 0, 1, 1e-5, 8192, 0, 1, 1.0 / 8192},
      {false, 5, 10, 2, 2, 5, 10, 2},       // 2.5 rounds to 2 (halves to even)
      {false, 3, 1, 1, 2, 3, 6, 3},         // negative count corrected
      {true, 1, 1000, 10, 3, 1, 1000, 10},
      {true, 1, 10, 1.0001, 8192, 1, 10, std::pow(10.0, 1.0 / 8192)},
      {true, 1, 10, 1, 0, 1, 10, 1},        // quotient not finite
  };
  // The linear count is (fin - debut) / pas, the logarithmic one log(fin / debut) / log(pas): 1 to
  // 1000 by 10 gives 3. Counts stop at 8192, and the step is then stretched to fit: 0 to 1 by 1e-5
  // would need 100000 steps, so pas becomes 1/8192. A logarithmic step of 1 divides by log(1) = 0;
  // the count is then 0 and the fields stay as they were.
  for (const auto& c : cas) {
    TparamAnimation p;
    p.VariationLog = c.log;
    p.DebutA = c.debut;
    p.FinA = c.fin;
    p.PasA = c.pas;
    // This call also rewrites DebutA, FinA and PasA, so it has to come before the three checks
    // below.
    EXPECT_EQ(p.sliderMaxValue(), c.n) << c.debut << " " << c.fin << " " << c.pas;
    EXPECT_DOUBLE_EQ(p.DebutA, c.debutApres);
    EXPECT_DOUBLE_EQ(p.FinA, c.finApres);
    EXPECT_DOUBLE_EQ(p.PasA, c.pasApres);
  }
}

class AnimationFichier : public ::testing::Test {
protected:
  void SetUp() override {
    RazCoeur();
    // The process id in the name keeps test programs running at the same time from sharing a file.
    nom = (fs::temp_directory_path() / ("korvanel-test-anim-" + std::to_string(::getpid()) + ".kw3")).string();
  }
  void TearDown() override {
    fs::remove(nom);
    RazCoeur();
  }
  void ecrit(const std::string& s) {
    // Binary mode writes the "\r\n" of the cases unchanged on any platform. The stream closes when
    // the function returns, so the text is on disk before ouvre() reads it.
    std::ofstream f(nom, std::ios::binary);
    f << s;
  }
  void ouvre() {
    ASSERT_TRUE(fichierTexte.ouvreLecture(nom));
    finFichier = false;
  }
  std::string nom;
};

TEST_F(AnimationFichier, EcritureEtRelecture) {
  TparamAnimation p;
  p.nomA = "k";
  p.PasA = 0.25;
  p.DebutA = -HUGE_VAL;
  p.FinA = HUGE_VAL;
  p.Active = true;
  p.VariationLog = false;
  p.ValeurA = 1.0 / 3.0;
  ASSERT_TRUE(fichierTexte.ouvreEcriture(nom));
  p.ecritFichier();
  EcritLigne("suite");
  fichierTexte.ferme();
  ouvre();
  TparamAnimation q;
  q.litFichier(7);
  EXPECT_EQ(q.nomA, "k");
  EXPECT_EQ(q.PasA, 0.25);
  EXPECT_EQ(q.DebutA, -HUGE_VAL);  // infinities come back as infinities
  EXPECT_EQ(q.FinA, HUGE_VAL);
  EXPECT_TRUE(q.Active);
  EXPECT_FALSE(q.VariationLog);
  EXPECT_NEAR(q.ValeurA, 1.0 / 3.0, 1e-15);  // 15 significant digits in the document
  // Finding "suite" here shows that litFichier(7) consumed exactly what ecritFichier wrote.
  EXPECT_EQ(LitLigne(), "suite");
}

TEST_F(AnimationFichier, DefautsEtLignesEnTrop) {
  struct Cas {
    std::string texte;
    int nbre;
    double pas, debut, fin, valeur;
    bool active, log;
  } cas[] = {
      // Nan lines take their defaults; a negative step becomes positive.
      {"                    Nan\r\nx\r\n                    Nan\r\n                    Nan\r\n1\r\n0\r\n", 6,
       1, 0, 16, 0, true, false},
      {" -5.00000000000000E-0001\r\nx\r\n 4.0\r\n 2.0\r\n0\r\n1\r\n 3\r\nA\r\nB\r\nsuite\r\n", 9,
       0.5, 2, 4, 3, false, true},
      {"-0,5\r\nx\r\n1\r\nnAn\r\n0\r\n0\r\n", 6, 0.5, -7, 1, -7, false, false},
  };
  // The lines hold step, a skipped text, end, start, active, log and, from the seventh, the value.
  // A missing bound is placed 16 steps from the other: in the third case the end is 1 and the step
  // 0.5, so the start is 1 - 16 * 0.5 = -7. With six lines the value takes the start. Lines past
  // the seventh are skipped, which is why "suite" comes next after nine.
  for (const auto& c : cas) {
    ecrit(c.texte);
    ouvre();
    TparamAnimation p;
    p.litFichier(c.nbre);
    EXPECT_DOUBLE_EQ(p.PasA, c.pas) << c.texte;
    EXPECT_DOUBLE_EQ(p.DebutA, c.debut) << c.texte;
    EXPECT_DOUBLE_EQ(p.FinA, c.fin) << c.texte;
    EXPECT_DOUBLE_EQ(p.ValeurA, c.valeur) << c.texte;
    EXPECT_EQ(p.Active, c.active);
    EXPECT_EQ(p.VariationLog, c.log);
    if (c.nbre == 9) {
      EXPECT_EQ(LitLigne(), "suite");
    }
    fichierTexte.abandonne();
  }
  // The fifth line, read as 0 or 1 in the cases above, holds a word here and must raise an error.
  ecrit("1\r\nx\r\n0\r\n1\r\nvrai\r\n0\r\n");
  ouvre();
  TparamAnimation p;
  EXPECT_THROW(p.litFichier(6), EEntreeSortie);
}

TEST(TparamAnimationXML, StoreEtLoad) {
  for (char sep : {',', '.'}) {
    separateurDecimal = sep;
    TparamAnimation p;
    p.nomA = "ω₀";
    p.ValeurA = 0.1;
    p.DebutA = NAN;
    p.FinA = -HUGE_VAL;
    p.PasA = 1e-7;
    p.VariationLog = true;
    p.Active = true;
    pugi::xml_document doc;
    pugi::xml_node n = doc.append_child("Anim");
    p.storeXML(n);
    std::ostringstream o;
    doc.save(o);
    // The document is parsed again from its text, so NaN, infinity and the decimals really pass
    // through their written form under both separators.
    pugi::xml_document relu;
    ASSERT_TRUE(relu.load_string(o.str().c_str()));
    const char* ordre[] = {"valeur", "debut", "fin", "pas", "Log", "active", "Nom"};
    int i = 0;
    for (pugi::xml_node c : relu.child("Anim").children()) EXPECT_STREQ(c.name(), ordre[i++]);
    TparamAnimation q;
    q.loadXML(relu.child("Anim"));
    EXPECT_EQ(q.nomA, "ω₀");
    EXPECT_EQ(q.ValeurA, 0.1);
    EXPECT_TRUE(std::isnan(q.DebutA));
    EXPECT_EQ(q.FinA, -HUGE_VAL);
    EXPECT_EQ(q.PasA, 1e-7);
    EXPECT_TRUE(q.VariationLog && q.Active);
  }
  // This test has no fixture and has changed separateurDecimal, so it resets the options itself.
  RazOptions();
}
