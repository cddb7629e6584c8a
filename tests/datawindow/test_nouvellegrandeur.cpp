// The new-quantity dialog's logic: the lines of each kind, the Euler
// template, the parameter generated over pages, the refusals, and the
// quantities' survival through a save and a reopen.
#include "datawindow/aide_relecture.h"
#include "datawindow/aide_valeurs.h"
#include "datawindow/nouvellegrandeur.h"
#include "datawindow/tableauvaleurs.h"
#include "numeric/systeme.h"

namespace {

using aide::ValeursTest;

// Starts from one page of five points where t is 1 to 5, d is 2 to 10 and x is 3 to 15. The order
// t, d, x matters, as the dialog's default choices are checked against it.
class NouvelleGrandeurTest : public ValeursTest {
protected:
  void SetUp() override {
    ValeursTest::SetUp();
    document({{"t", "s"}, {"d", "m"}, {"x", "m"}}, 1, 5);
  }
  // Initialise takes the kind as its integer value and fills in defaults, so the name and the
  // fields a test sets must come after it.
  TnouvelleGrandeur dialogue(TgenreNouvelle g, const std::string& nom) {
    TnouvelleGrandeur d;
    d.Initialise(static_cast<int>(g));
    d.nom = nom;
    return d;
  }
};

TEST_F(NouvelleGrandeurTest, LignesDesGrandeursCalculees) {
  struct Cas {
    TgenreNouvelle genre;
    const char* nom;
    const char* unite;
    const char* fonction;
    bool euler, options;
    const char* init;
    const char* compile;
  };
  // Kept in a named string because the table below stores only its c_str() pointer, which must
  // stay valid through the loop.
  const std::string euler = "v[i-1]+(2)*(t[i]-t[i-1])";
  const Cas cas[] = {
      {TgenreNouvelle::calculee, "v", "m/s", "d/t", false, false, "", "v=d/t_m/s"},
      {TgenreNouvelle::calculee, "v", "m/s", euler.c_str(), true, false, "v[0]=0_m/s",
       "v[i]=v[i-1]+(2)*(t[i]-t[i-1])_m/s"},
      {TgenreNouvelle::calculee, "v 1", "", "d/t", false, false, "", "v1=d/t"},
      {TgenreNouvelle::derivee, "v", "", "", false, false, "", "v=DIFF(x,t)"},
      {TgenreNouvelle::derivee, "v", "", "", false, true, "", "v=DIFF(x,t,2,7)"},
      {TgenreNouvelle::lissage, "xl", "", "", false, false, "", "xl=LISSEC(x,3)"},
      {TgenreNouvelle::integrale, "dd", "", "", false, false, "", "dd=INTG(v,t)"},
  };
  for (const Cas& c : cas) {
    // The integrand v has to exist before it can be integrated. This case stays last in the table:
    // once v is in the document, the earlier cases that name their new quantity v would clash with
    // it.
    if (c.genre == TgenreNouvelle::integrale) compile({"v=d/t"});
    // The fields of all the kinds are filled whatever the case, so the expected line also shows
    // that those of other kinds are ignored. varDeriveeX is not set here: the t in DIFF(x,t) is
    // the default from Initialise.
    TnouvelleGrandeur d = dialogue(c.genre, c.nom);
    d.unite = c.unite;
    d.fonction = c.fonction;
    d.euler = c.euler;
    d.valeurInit = "0";
    d.varDeriveeY = "x";
    d.optionsDerivee = c.options;
    // The degree and the number of points reach the line only when optionsDerivee is set, degree
    // first: DIFF(x,t,2,7).
    d.nbrePointsDerivee = "7";
    d.degreDerivee = 2;
    d.integrande = "v";
    d.varLisse = "x";
    d.ordreLissage = 3;
    ASSERT_TRUE(d.Valide()) << c.compile << " " << derniereErreur();
    EXPECT_EQ(d.LigneCompile, c.compile);
    EXPECT_EQ(d.LigneInit, c.init);
    EXPECT_TRUE(d.Arecompiler);
    EXPECT_EQ(d.euler, c.euler);
  }
  EXPECT_EQ(IndexNom("v1"), GrandeurInconnue);  // the trial quantity is not kept
}

TEST_F(NouvelleGrandeurTest, ModeleEulerEtPasDesPoints) {
  // The flag only decides whether a blank is left between the parentheses where the derivative is
  // to be typed.
  EXPECT_EQ(ModeleEuler("v", true), "v[i-1]+( )*(t[i]-t[i-1])");
  EXPECT_EQ(ModeleEuler("v", false), "v[i-1]+()*(t[i]-t[i-1])");
  // The number of points moves by 2 and so stays odd: 11 goes up to 13, and 13 stays. The lower
  // limit depends on the degree: from 5, degree 1 goes down to 3 while degree 3 stays at 5.
  EXPECT_EQ(PasPointsDerivee(13, true, 2), 13);
  EXPECT_EQ(PasPointsDerivee(11, true, 2), 13);
  EXPECT_EQ(PasPointsDerivee(3, false, 1), 3);
  EXPECT_EQ(PasPointsDerivee(5, false, 1), 3);
  EXPECT_EQ(PasPointsDerivee(5, false, 3), 5);
  TnouvelleGrandeur d;
  d.Initialise(2);
  EXPECT_EQ(d.genre, TgenreNouvelle::calculee);
  EXPECT_EQ(d.varLisse, "x");
  EXPECT_EQ(d.varDeriveeX, "t");
  EXPECT_EQ(d.varDeriveeY, "d");
  EXPECT_EQ(d.nbrePointsDerivee, std::to_string(NbreDerivee));
  EXPECT_EQ(GenreInitialNouvelle(true, false), 1);
  EXPECT_EQ(GenreInitialNouvelle(false, true), 2);
  EXPECT_EQ(GenreInitialNouvelle(false, false), 0);
}

TEST_F(NouvelleGrandeurTest, Refus) {
  struct Cas {
    TgenreNouvelle genre;
    const char* nom;
    const char* fonction;
    bool reponse;  // to the confirmations
    TchampNouvelle focus;
    const char* message;  // "" : no error box
  };
  // "*" accepts whatever message is shown, as long as there is one. The last case is refused by
  // answering No to the confirmation, hence neither an error nor a field to focus.
  const Cas cas[] = {
      {TgenreNouvelle::calculee, "x", "2*t", true, TchampNouvelle::nom, "*"},
      {TgenreNouvelle::calculee, "", "2*t", true, TchampNouvelle::nom, "*"},
      {TgenreNouvelle::calculee, "w", "", true, TchampNouvelle::fonction, messageExpressionVide},
      {TgenreNouvelle::calculee, "w", "2*+t", true, TchampNouvelle::fonction, "*"},
      {TgenreNouvelle::texte, "w", "", false, TchampNouvelle::aucun, ""},
  };
  for (const Cas& c : cas) {
    // The journal keeps earlier errors, so it is emptied for derniereErreur() to speak of this
    // case alone.
    videJournal();
    journalHooks().reponseConfirmation = c.reponse;
    const int avant = NbreGrandeurs;
    TnouvelleGrandeur d = dialogue(c.genre, c.nom);
    d.fonction = c.fonction;
    EXPECT_FALSE(d.Valide()) << c.nom << c.fonction;
    EXPECT_EQ(d.focus, c.focus) << c.nom << c.fonction;
    // A refusal must leave the document as it was, including after the trial compile of a faulty
    // expression.
    EXPECT_EQ(NbreGrandeurs, avant);
    if (std::string(c.message).empty()) EXPECT_EQ(derniereErreur(), "");
    else if (std::string(c.message) == "*") EXPECT_NE(derniereErreur(), "");
    else EXPECT_EQ(derniereErreur(), c.message);
  }
  // The span of a faulty expression: "+" at character 3 of 2*+t.
  TnouvelleGrandeur d = dialogue(TgenreNouvelle::calculee, "w");
  d.fonction = "2*+t";
  EXPECT_FALSE(d.Valide());
  // The offset counts from 0, so the third character is at 2.
  EXPECT_EQ(d.debutSelection, 2);
  EXPECT_EQ(d.longueurSelection, 1);
  // An unknown unit declined: focus to the unit.
  journalHooks().reponseConfirmation = false;
  d = dialogue(TgenreNouvelle::variableExp, "w");
  d.unite = "zorglub";
  EXPECT_FALSE(d.Valide());
  EXPECT_EQ(d.focus, TchampNouvelle::unite);
}

TEST_F(NouvelleGrandeurTest, GrandeursAjouteesAussitot) {
  // An experimental quantity is created by Valide itself. It has no formula for the sheet, so
  // LigneCompile stays empty and no compile is asked for; only the line giving its meaning
  // remains.
  TnouvelleGrandeur d = dialogue(TgenreNouvelle::variableExp, "y");
  d.unite = "V";
  d.signif = "tension";
  ASSERT_TRUE(d.Valide());
  EXPECT_FALSE(d.Arecompiler);
  EXPECT_EQ(d.LigneSignif, "'y=tension");
  EXPECT_EQ(d.LigneCompile, "");
  ASSERT_NE(Q("y"), nullptr);
  EXPECT_EQ(Q("y")->nomUnite(), "V");
  EXPECT_EQ(Q("y")->fonct.genreC, g_experimentale);
  d = dialogue(TgenreNouvelle::parametreExp, "m");
  d.euler = true;
  ASSERT_TRUE(d.Valide());
  EXPECT_FALSE(d.euler);  // only a calculated quantity keeps the box
  EXPECT_EQ(Q("m")->genreG, Constante);
  d = dialogue(TgenreNouvelle::texte, "remarque");
  ASSERT_TRUE(d.Valide());
  EXPECT_EQ(Q("remarque")->fonct.genreC, g_texte);
  // Protected data of a simulated document refuse an experimental variable.
  ModeAcquisition = acqSimulation;
  DataModif = false;
  d = dialogue(TgenreNouvelle::variableExp, "z");
  EXPECT_FALSE(d.Valide());
  EXPECT_EQ(derniereErreur(), messageDonneesNonModifiables);
  // The same dialog is validated again: the refusal changed nothing in it, and lifting the
  // protection is enough.
  DataModif = true;
  EXPECT_TRUE(d.Valide());
}

TEST_F(NouvelleGrandeurTest, ParametreGenereSurLesPages) {
  ModeAcquisition = acqSimulation;
  EXPECT_TRUE(GenerationAutoVisible());
  TnouvelleGrandeur d = dialogue(TgenreNouvelle::parametreExp, "a");
  d.generationAuto = true;
  // iPage is the page number, so pages 1, 2 and 3 get 3, 5 and 7.
  d.expressionParametre = "iPage*2+1";
  // The document has a single page, so two are added. They must have page 1's five points and its
  // values of t, checked at the last point.
  d.nbrePages = 3;
  ASSERT_TRUE(d.Valide()) << derniereErreur();
  EXPECT_EQ(d.LigneCompile, "a=iPage*2+1");
  ASSERT_EQ(NbrePages, 3);
  const TcodeGrandeur a = IndexNom("a");
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(pages[p]->nmes(), 5);
    EXPECT_DOUBLE_EQ(pages[p]->ValeurVar[0][4], pages[1]->ValeurVar[0][4]);
    EXPECT_DOUBLE_EQ(pages[p]->ValeurConst[a], 2 * p + 1);
  }
  // No expression: generation switched off on Yes.
  d = dialogue(TgenreNouvelle::parametreExp, "b");
  d.generationAuto = true;
  ASSERT_TRUE(d.Valide());
  EXPECT_FALSE(d.generationAuto);
  // With No instead of Yes, the missing expression is an error and the parameter is refused,
  // rather than being made without generation.
  journalHooks().reponseConfirmation = false;
  d = dialogue(TgenreNouvelle::parametreExp, "c");
  d.generationAuto = true;
  EXPECT_FALSE(d.Valide());
  EXPECT_EQ(derniereErreur(), messageExpressionVide);
}

// The lines reach the sheet, which creates the quantity; every new quantity
// survives a save and a reopen in both formats.
TEST_F(NouvelleGrandeurTest, SurvitEnregistrement) {
  TnouvelleGrandeur d = dialogue(TgenreNouvelle::calculee, "v");
  d.unite = "m/s";
  d.fonction = "d/t";
  d.signif = "vitesse";
  // Valide must come first: it builds the lines that AjouteNouvelleGrandeur then writes to the
  // sheet, the formula before the meaning.
  ASSERT_TRUE(d.Valide());
  AjouteNouvelleGrandeur(*coeur, d);
  EXPECT_EQ(memo->memo, (std::vector<std::string>{"v=d/t_m/s", "'v=vitesse"}));
  ASSERT_NE(Q("v"), nullptr);
  d = dialogue(TgenreNouvelle::variableExp, "y");
  d.unite = "V";
  ASSERT_TRUE(d.Valide());
  AjouteNouvelleGrandeur(*coeur, d);
  // A value typed into an experimental variable cannot be computed again from the sheet, so it
  // comes back only if the file really holds it.
  pages[1]->ValeurVar[IndexNom("y")][2] = 7.5;
  // The passes are chained: the .kxml file is written from the document just read back from .kw3.
  // Quantities are looked up by name each time, since the reopening empties the document first.
  for (const char* ext : {".kw3", ".kxml"}) {
    ASSERT_TRUE(aide::EnregistreEtRelit(ext));
    ASSERT_NE(Q("y"), nullptr) << ext;
    EXPECT_EQ(Q("y")->nomUnite(), "V");
    EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[IndexNom("y")][2], 7.5);
    ASSERT_NE(Q("v"), nullptr) << ext;
    EXPECT_EQ(Q("v")->nomUnite(), "m/s");
  }
}

}  // namespace
