// The quantity properties dialog's logic: whole-name renames, a rename into
// a taken name refused, unit change and update codes, fill of the current
// page, freezing, uncertainties.
#include "datawindow/aide_relecture.h"
#include "datawindow/aide_valeurs.h"
#include "datawindow/proprietesgrandeur.h"
#include "numeric/options.h"

#include <algorithm>

namespace {

using aide::NaNv;
using aide::ValeursTest;

// Checks the renaming of whole names inside calculation lines, then drives the properties dialog
// over a small document. Prepare loads a quantity by its index, the test changes the dialog's
// fields, and Applique writes them to the quantity and edits the lines it is given. A refusal
// returns false and leaves focus on the field at fault. The lines are the caller's own copy, so a
// test that compiles or saves after a rename must first put them back in the memo. The codes
// recorded in the journal tell which kind of change was sent.
TEST(RemplaceNomEntier, Frontieres) {
  struct Cas {
    const char* texte;
    const char* ancien;
    const char* nouveau;
    const char* attendu;
  };
  // A match needs a boundary on both sides: the x of xa or ax is left alone, and so is an x
  // followed by an opening bracket. Text after a comment quote is renamed too. In the rows where
  // the new name contains the old one, the inserted text must not be matched again: 2*x becomes
  // 2*xx and stops there.
  const Cas cas[] = {
      {"y=2*x+x^2", "x", "xx", "y=2*xx+xx^2"},
      {"xa=3", "x", "xx", "xa=3"},
      {"z=x[i]", "x", "xx", "z=x[i]"},
      {"y=2*x+x^2", "x", "xy", "y=2*xy+xy^2"},
      {"y=DIFF(x,t)", "x", "u", "y=DIFF(u,t)"},
      {"x", "x", "u", "u"},
      {"y=ax+x", "x", "u", "y=ax+u"},
      {"'commentaire x", "x", "u", "'commentaire u"},
      {"", "x", "u", ""},
  };
  for (const Cas& c : cas) EXPECT_EQ(RemplaceNomEntier(c.texte, c.ancien, c.nouveau), c.attendu) << c.texte;
}

TEST(FormatsAffichage, Precision) {
  EXPECT_EQ(LabelPrecision(0), "Nombre de chiffres");
  EXPECT_EQ(LabelPrecision(1), "Nombre de décimales");
  EXPECT_EQ(LabelPrecision(8), "Nombre de bits");
  EXPECT_EQ(LabelPrecision(9), "Nombre de symboles");
  EXPECT_EQ(LabelPrecision(3), "");
  EXPECT_FALSE(PrecisionVisible(7));
}

class ProprietesTest : public ValeursTest {
protected:
  void SetUp() override {
    ValeursTest::SetUp();
    document({{"t", "s"}, {"x", "m"}}, 2, 4);
    compile({"y=2*x+x^2", "xa=3"});
    // Emptied last, so that codes() later holds what the dialog sends and nothing from the set-up.
    videJournal();
  }
  // Returns a copy: what Applique does to it reaches the real memo only when a test assigns it
  // back.
  std::vector<std::string> memo_() const { return memo->memo; }
  TproprietesGrandeur dialogue(const std::string& n) {
    TproprietesGrandeur d;
    d.Prepare(IndexNom(n));
    return d;
  }
};

TEST_F(ProprietesTest, Renomme) {
  TproprietesGrandeur d = dialogue("x");
  EXPECT_TRUE(d.nomActif);
  d.nom = "xy";
  // Typed with the old name in the same pass as the rename; it must come out as 0.1*xy, or the
  // uncertainty would refer to a name that is gone.
  d.incertitudeA = "0.1*x";
  std::vector<std::string> lignes = memo_();
  ASSERT_TRUE(d.Applique(lignes));
  EXPECT_EQ(lignes, (std::vector<std::string>{"y=2*xy+xy^2", "xa=3"}));
  EXPECT_EQ(Q("xy")->IncertCalcA.expression, "0.1*xy");
  EXPECT_TRUE(d.modification);
  const auto c = codes();
  EXPECT_NE(std::find(c.begin(), c.end(), std::pair<int, std::intptr_t>{MajNom, 1}), c.end());
  // Compiling the edited lines proves that they agree with the renamed quantity.
  memo->memo = lignes;
  EXPECT_TRUE(coeur->CompileExpressions().succes);
}

// A rename into the name of another quantity is refused: the two are never merged.
TEST_F(ProprietesTest, RenommeVersNomPris) {
  for (const char* pris : {"t", "y", "xa"}) {
    TproprietesGrandeur d = dialogue("x");
    d.nom = pris;
    // This local hides the memo pointer that memo_() reads, so the comparison below sets the list
    // given to Applique against the untouched original.
    std::vector<std::string> memo = memo_();
    EXPECT_FALSE(d.Applique(memo)) << pris;
    EXPECT_EQ(d.focus, TchampProprietes::nom);
    EXPECT_NE(derniereErreur(), "");
    EXPECT_EQ(memo, memo_());
    EXPECT_NE(Q("x"), nullptr);
  }
}

TEST_F(ProprietesTest, GrandeurCalculeeEtFormat) {
  TproprietesGrandeur d = dialogue("y");
  EXPECT_FALSE(d.nomActif);
  EXPECT_FALSE(d.uniteActive);
  EXPECT_TRUE(d.figerVisible);
  EXPECT_FALSE(d.incertitudesVisibles);
  EXPECT_EQ(d.genreLabel, "variable/fonction");
  // Only the format: code 22 for the graph, nothing else.
  d.format = 2;
  std::vector<std::string> memo = memo_();
  ASSERT_TRUE(d.Applique(memo));
  // The 0 beside MajNom tells a change of format from a rename, which sends 1.
  EXPECT_EQ(codes(), (std::vector<std::pair<int, std::intptr_t>>{{MajNom, 0}}));
  EXPECT_EQ(Q("y")->FormatU, fFixed);
  // A rename or a change of unit sets modification; a change of format alone does not.
  EXPECT_FALSE(d.modification);
  // Freezing: the line goes, the values stay as data.
  const double y2 = pages[1]->ValeurVar[IndexNom("y")][2];
  d = dialogue("y");
  d.figer = true;
  ASSERT_TRUE(d.Applique(memo));
  EXPECT_EQ(memo, std::vector<std::string>{"xa=3"});
  // With its line gone, y has to become experimental data.
  EXPECT_EQ(Q("y")->fonct.genreC, g_experimentale);
  EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[IndexNom("y")][2], y2);
}

TEST_F(ProprietesTest, UniteEtRemplissage) {
  TproprietesGrandeur d = dialogue("x");
  d.unite = "cm";
  d.expression = "10*t";
  std::vector<std::string> memo = memo_();
  // The last x of page 2, kept to show that the fill stops at the current page. Index 1 is x and
  // index 0 is t, in the order given to document.
  const double autrePage = pages[2]->ValeurVar[1][3];
  pageCourante = 1;
  ASSERT_TRUE(d.Applique(memo));
  EXPECT_TRUE(d.modification);
  EXPECT_EQ(Q("x")->nomUnite(), "cm");
  // The unit and the fill are applied together, yet a single code is sent.
  EXPECT_EQ(codesSeuls(), std::vector<int>{MajUnite});
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[1][i], 10 * pages[1]->ValeurVar[0][i]);
  EXPECT_DOUBLE_EQ(pages[2]->ValeurVar[1][3], autrePage);  // the current page only
  // A fill by a number typed with either separator, whatever the setting.
  for (const char separateur : {'.', ','}) {
    separateurDecimal = separateur;
    for (const char* texte : {"0,5", "0.5", "5e-1", "0,5E0"}) {
      d = dialogue("x");
      d.expression = texte;
      ASSERT_TRUE(d.Applique(memo)) << texte;
      for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[1][i], 0.5) << texte;
    }
  }
  // The separator is shared by all the tests, so the loop's last value, the comma, must not stay
  // in force.
  separateurDecimal = '.';
  // A faulty fill expression: the box, values unchanged, the dialog closes.
  d = dialogue("x");
  d.expression = "2*+";
  EXPECT_TRUE(d.Applique(memo));
  EXPECT_EQ(derniereErreur(), messageErreurExpression);
  // An unknown unit declined keeps the dialog open.
  journalHooks().reponseConfirmation = false;
  d = dialogue("x");
  d.unite = "zorglub";
  EXPECT_FALSE(d.Applique(memo));
  EXPECT_EQ(d.focus, TchampProprietes::unite);
}

TEST_F(ProprietesTest, Incertitudes) {
  TproprietesGrandeur d = dialogue("x");
  EXPECT_TRUE(d.incertitudesVisibles);
  d.incertitudeA = "0.5";
  std::vector<std::string> memo = memo_();
  ASSERT_TRUE(d.Applique(memo));
  EXPECT_EQ(codesSeuls(), std::vector<int>{MajIncertitude});
  // The uncertainty reaches both pages, whereas a fill expression changes only the current one.
  for (int p = 1; p <= 2; ++p) EXPECT_DOUBLE_EQ(pages[p]->incertPoint(1, 2), 0.5);
  d = dialogue("x");
  d.incertitudeA = "2*+";
  // Unlike a faulty fill expression, a faulty uncertainty keeps the dialog open.
  EXPECT_FALSE(d.Applique(memo));
  EXPECT_EQ(d.focus, TchampProprietes::incertitude);
  EXPECT_NE(derniereErreur().find(messageIncertitudes), std::string::npos);
  d = dialogue("x");
  // Takes effect at once, without a call to Applique.
  d.RazIncertitudes();
  EXPECT_EQ(Q("x")->IncertCalcA.expression, "");
  // No uncertainty is stored as NaN, not as 0, which would mean an exact value.
  EXPECT_TRUE(std::isnan(pages[2]->incertPoint(1, 2)));
}

TEST_F(ProprietesTest, SurvitEnregistrement) {
  TproprietesGrandeur d = dialogue("x");
  d.nom = "u";
  d.unite = "mm";
  d.format = 1;
  d.precisionU = 3;
  std::vector<std::string> lignes = memo_();
  ASSERT_TRUE(d.Applique(lignes));
  // Applique renamed x in the local list only; the memo must hold those lines and be compiled
  // before the save, so that y is computed from u.
  memo->memo = lignes;
  ASSERT_TRUE(coeur->CompileExpressions().succes);
  // The order matters: the second round saves what the first one reread, and a .kxml pass placed
  // first would lose the display format that the .kw3 pass checks.
  for (const char* ext : {".kw3", ".kxml"}) {
    ASSERT_TRUE(aide::EnregistreEtRelit(ext));
    ASSERT_NE(Q("u"), nullptr) << ext;
    EXPECT_EQ(Q("u")->nomUnite(), "mm") << ext;
    if (std::string(ext) == ".kw3") {
      EXPECT_EQ(Q("u")->FormatU, fExponent);  // .kxml has no display format
    }
    EXPECT_EQ(Q("u")->PrecisionU, 3) << ext;
    EXPECT_NE(Q("y"), nullptr) << ext;
  }
}

}  // namespace
