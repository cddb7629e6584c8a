// The operation dialog's logic: the lists of each operation, deletion with
// undo, data and page sorts, phase unwrapping (ties to even) and the phase
// copy of a computed quantity.
#include "datawindow/aide_relecture.h"
#include "datawindow/aide_valeurs.h"
#include "datawindow/suppression.h"
#include "editing/lignes.h"
#include "numeric/fmath.h"

namespace {

using aide::ValeursTest;

// Checks phase unwrapping and the search for dependent lines on bare values, then runs the
// operation dialog on a three-page document. Operation and nomDefaut are set first, Active builds
// the list and the selection from them, and OK carries out the operation on the quantity named. OK
// also edits the calculation lines it is given, which are the caller's list, not the window's
// memo. It returns false when the operation is declined or refused, and a deletion can be undone
// afterwards.
TEST(PhaseContinue, Cas) {
  struct Cas {
    std::vector<double> avant;
    double periode;
    std::vector<double> apres;
  };
  const double P = 6.283185307179586;
  // Each value is shifted by a whole number of periods, the rounded jump from the value before it.
  // From 350 to 10 the jump is -340, about -0.94 period, rounded to -1, so 10 becomes 370; 30 then
  // becomes 390. From 0 to 540 the jump is 1.5 periods, rounded to 2, which gives 540-720 = -180.
  const Cas cas[] = {
      {{350, 10, 30}, 360, {350, 370, 390}},
      {{170, -170}, 360, {170, 190}},
      {{0, 180}, 360, {0, 180}},     // half a period rounds to 0
      {{0, 540}, 360, {0, -180}},    // one and a half round to 2
      {{0, -180}, 360, {0, -180}},
      {{3, -3}, P, {3, -3 + P}},
      {{10}, 360, {10}},
      {{}, 360, {}},
  };
  for (const Cas& c : cas) {
    // A copy, because the unwrapping works in place and the table is const.
    TVecteur v = c.avant;
    PhaseContinueValeurs(v, static_cast<int>(v.size()), c.periode);
    ASSERT_EQ(v.size(), c.apres.size());
    for (std::size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], c.apres[i], 1e-12) << i;
  }
}

class SuppressionTest : public ValeursTest {
protected:
  void SetUp() override {
    ValeursTest::SetUp();
    // Column a holds the same wrapped phase on all pages, while t and x depend on the page number,
    // so that an exchange of pages shows in their values.
    document({{"t", "s"}, {"x", "m"}, {"a", "°"}}, 3, 3, [](int c, int i, int p) {
      if (c == 2) return i == 0 ? 350.0 : i == 1 ? 10.0 : 30.0;
      return 10.0 * p + c + i;
    });
    AjouteExperimentale("k", Constante);
    compile({"y=2*x"});
    videJournal();
  }
  TsuppressionDlg dialogue(Toperation o, const std::string& defaut) {
    TsuppressionDlg d;
    // Both fields must be set before Active, which uses them to build the list and find the
    // selection.
    d.Operation = o;
    d.nomDefaut = defaut;
    d.Active();
    return d;
  }
};

TEST_F(SuppressionTest, Listes) {
  // The computed y is not offered for deletion, but the constant k is. Sorting data takes y and
  // leaves out k, and sorting pages takes only k.
  EXPECT_EQ(dialogue(Toperation::oSuppression, "x").Liste(), (std::vector<std::string>{"t", "x", "a", "k"}));
  EXPECT_EQ(dialogue(Toperation::oTriVariable, "x").Liste(), (std::vector<std::string>{"t", "x", "a", "y"}));
  EXPECT_EQ(dialogue(Toperation::oTriPage, "k").Liste(), std::vector<std::string>{"k"});
  EXPECT_EQ(dialogue(Toperation::oPhase, "a").Liste(), (std::vector<std::string>{"t", "x", "a"}));
  EXPECT_EQ(dialogue(Toperation::oSuppression, "x").Selection(), 1);
  // A default name that is not in the list selects nothing, hence -1 and not the first entry.
  EXPECT_EQ(dialogue(Toperation::oSuppression, "zz").Selection(), -1);
  EXPECT_STREQ(TextesOperation(Toperation::oPhase).caption, "Phase continue");
  ModeAcquisition = acqSimulation;
  // In simulation the variables can no longer be deleted, which leaves the constant.
  EXPECT_EQ(dialogue(Toperation::oSuppression, "x").Liste(), std::vector<std::string>{"k"});
}

TEST(LignesUtilisant, Cas) {
  struct Cas {
    const char* nom;
    std::vector<std::string> memo;
    std::vector<int> lignes;
  };
  const Cas cas[] = {
      {"x", {"y=2*x"}, {0}},
      {"x", {"y=2*x", "z=3*y", "w=t+1"}, {0, 1}},     // z through y
      {"x", {"z=3*y", "y=x^2"}, {0, 1}},              // a use before the definition
      {"x", {"xx=2*t", "y=x2+1", "v=3x"}, {}},         // other names, a number's end
      {"x", {"'y=2*x", "; x", "y=t_x"}, {}},           // comments, a unit suffix
      {"x", {"for i:=1 to N-1 do", "y[i]=x[i-1]", "end"}, {1}},
      {"x", {"v=x'"}, {0}},                            // the derivative of x
      {"θ", {"c=cos(θ)", "d=2e3*t"}, {0}},
      {"t", {"d=2e3*t", "e=1E5"}, {0}},
  };
  for (const Cas& c : cas) EXPECT_EQ(LignesUtilisant(c.nom, c.memo), c.lignes) << c.nom << " " << c.memo.front();
}

TEST_F(SuppressionTest, SuppressionEtAnnulation) {
  std::vector<std::string> memo = {"y=2*x"};
  TsuppressionDlg d = dialogue(Toperation::oSuppression, "x");
  journalHooks().reponseConfirmation = false;
  EXPECT_FALSE(d.OK("x", memo));
  EXPECT_NE(Q("x"), nullptr);
  EXPECT_EQ(memo, std::vector<std::string>{"y=2*x"});
  journalHooks().reponseConfirmation = true;
  // Read before the deletion, while index 1 is still x.
  const double x2 = pages[2]->ValeurVar[1][2];
  ASSERT_TRUE(d.OK("x", memo));
  // The question names the line that uses x; the line goes with x.
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::confirmation),
            "x est utilisée par les lignes de calcul :\ny=2*x\nSupprimer x et ces lignes ?");
  EXPECT_TRUE(memo.empty());
  EXPECT_EQ(Q("x"), nullptr);
  // y itself stays in the document; it loses only its expression along with its line.
  EXPECT_EQ(Q("y")->fonct.expression, "");
  EXPECT_EQ(codesSeuls(), std::vector<int>{MajGrandeur});
  EXPECT_FALSE(d.OK("", memo));
  EXPECT_FALSE(d.OK("inconnue", memo));
  // Undo gives the quantity and its values back.
  ASSERT_TRUE(AnnuleDerniereOperation());
  ASSERT_NE(Q("x"), nullptr);
  // Looked up by name, so the check does not depend on the column where undo puts x back.
  EXPECT_DOUBLE_EQ(pages[2]->ValeurVar[IndexNom("x")][2], x2);
}

TEST_F(SuppressionTest, TriDesPages) {
  const int k = IndexNom("k");
  const double valeurs[] = {3, 1, 2};
  // The keys 3, 1, 2 put page 2 first, then page 3, then page 1.
  for (int p = 1; p <= 3; ++p) pages[p]->ValeurConst[k] = valeurs[p - 1];
  // The first t of each page is 10, 20 or 30 and serves to recognise the page after the sort.
  const double t0[] = {pages[1]->ValeurVar[0][0], pages[2]->ValeurVar[0][0], pages[3]->ValeurVar[0][0]};
  std::vector<std::string> memo;
  ASSERT_TRUE(dialogue(Toperation::oTriPage, "k").OK("k", memo));
  // Page order 2, 3, 1.
  EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[0][0], t0[1]);
  EXPECT_DOUBLE_EQ(pages[2]->ValeurVar[0][0], t0[2]);
  EXPECT_DOUBLE_EQ(pages[3]->ValeurVar[0][0], t0[0]);
  EXPECT_EQ(codesSeuls(), std::vector<int>{MajTri});
}

TEST_F(SuppressionTest, TriDesDonneesEtCaseTri) {
  DataTrieDoc = false;
  TsuppressionDlg d = dialogue(Toperation::oTriVariable, "x");
  EXPECT_TRUE(d.TriVisible());
  d.TriCB = true;
  d.Annule();
  EXPECT_TRUE(DataTrieDoc);  // cancel keeps the box's state too
  // A new dialog takes its tick from DataTrieDoc, which the cancelled one has just set.
  d = dialogue(Toperation::oTriVariable, "x");
  EXPECT_TRUE(d.TriCB);
  std::vector<std::string> memo;
  // On page 1, x goes from 11, 12, 13 to 100, 12, 13. Sorting must move 100 to the last row, and x
  // becomes the first quantity, hence index 0 in the check.
  pages[1]->ValeurVar[1][0] = 100;
  ASSERT_TRUE(d.OK("x", memo));
  EXPECT_EQ(grandeurs[0]->nom, "x");
  EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[0][2], 100);
}

TEST_F(SuppressionTest, Phase) {
  // Sets the period to 360; the values in a are in degrees.
  AngleEnDegre = true;
  std::vector<std::string> memo = {"y=2*x"};
  ASSERT_TRUE(dialogue(Toperation::oPhase, "a").OK("a", memo));
  const int a = IndexNom("a");
  for (int p = 1; p <= 3; ++p) {
    // Experimental data is unwrapped in place, on every page and not just the current one.
    EXPECT_DOUBLE_EQ(pages[p]->ValeurVar[a][1], 370);
    EXPECT_DOUBLE_EQ(pages[p]->ValeurVar[a][2], 390);
  }
  // A computed quantity gets a copy named with "C".
  ASSERT_TRUE(dialogue(Toperation::oPhase, "y").OK("y", memo));
  EXPECT_EQ(memo.back(), "yC=PhaseC(y)");
  ASSERT_NE(Q("yC"), nullptr);
  // The journal was not emptied between the two phase operations, yet it holds a single code.
  EXPECT_EQ(codesSeuls(), std::vector<int>{MajGrandeur});
  // A second copy would take a name in use: refused, nothing added.
  const int avant = NbreGrandeurs;
  // The refusal must come before anything is created, hence the count taken just above.
  EXPECT_FALSE(dialogue(Toperation::oPhase, "y").OK("y", memo));
  EXPECT_EQ(NbreGrandeurs, avant);
  EXPECT_NE(derniereErreur().find("yC"), std::string::npos);
  // OK added the yC line to the local list only; the window must receive it before the save.
  coeur->fenetre.setMemo(memo);
  for (const char* ext : {".kw3", ".kxml"}) {
    ASSERT_TRUE(aide::EnregistreEtRelit(ext));
    EXPECT_NE(Q("yC"), nullptr) << ext;
    EXPECT_DOUBLE_EQ(pages[2]->ValeurVar[IndexNom("a")][2], 390) << ext;
  }
}

}  // namespace
