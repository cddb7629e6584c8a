// Table export, byte for byte with ',' and '.' as the decimal separator, read
// back by the import; the clipboard builder's text and RTF.
#include "docfiles/aide_echange.h"
#include "docfiles/exporttableau.h"
#include "docfiles/rtf.h"

namespace {

namespace fs = std::filesystem;
using aide::EchangeTest;
using aide::Q;
using aide::val;

// Each test starts from the same page of two points and exports it through exporte, which answers
// the column dialog itself and returns the written bytes. The expected texts can therefore be
// compared character for character, line endings included.
class ExportTest : public EchangeTest {
protected:
  void SetUp() override {
    EchangeTest::SetUp();
    // t (s) and x (m): t = 0, x = 1.5 and t = 0.1, x = 2.
    ASSERT_TRUE(importe({"t|x", "s|m", "0|1,5", "0,1|2"}));
  }
  std::string exporte(const std::string& nom, bool csvVrai = false, bool valeursSeules = false) {
    // The hook stands in for the column dialog and stays installed after exporte returns, so the
    // two flags are captured by value.
    dialogueSelectionColonnes = [=](const std::vector<std::string>& lignes, bool) {
      TchoixExport c;
      // Line k of the dialog stands for the quantity indexVariab[k]; the choice holds indexes of
      // quantities, not line numbers.
      for (int k = 0; k < static_cast<int>(lignes.size()); ++k) c.SelVariab.push_back(indexVariab[k]);
      c.csvVrai = csvVrai;
      c.valeursSeules = valeursSeules;
      return c;
    };
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(ExporteFichierTableur(chemin(nom)));
    return aide::contenu(chemin(nom));
  }
};

// The separator and the options change only the layout, never the values. The point t = 0.1, x = 2
// becomes "0,1;2" in a csv with the decimal comma, since ',' can no longer part the fields, and
// "0.1,2" with csvVrai or the decimal point. The txt keeps '.' and tabs in both settings and ends
// its lines with CR LF, and valeursSeules drops the lines of names and units.
TEST_F(ExportTest, ExemplesDesFichiers) {
  const struct {
    char separateur;
    const char* nom;
    bool csvVrai, valeursSeules;
    const char* attendu;
  } cas[] = {
      {',', "mesures.csv", false, false, "t;x\ns;m\n0;1,5\n0,1;2\n"},
      {',', "mesures.csv", true, false, "t,x\ns,m\n0,1.5\n0.1,2\n"},
      {'.', "mesures.csv", false, false, "t,x\ns,m\n0,1.5\n0.1,2\n"},
      {',', "mesures.txt", false, true, "0\t1.5\r\n0.1\t2\r\n"},
      {'.', "mesures.txt", false, false, "t\tx\r\ns\tm\r\n0\t1.5\r\n0.1\t2\r\n"},
  };
  for (const auto& c : cas) {
    separateurDecimal = c.separateur;
    EXPECT_EQ(exporte(c.nom, c.csvVrai, c.valeursSeules), c.attendu) << c.nom << c.separateur;
  }
}

// A .dat carries everything: the page's comment, the names, units and expressions, the rows, an
// empty line, then the constants with a TAB after each field.
TEST_F(ExportTest, TexteCompletAvecConstantes) {
  const int k = AjouteExperimentale("k", Constante);
  grandeurs[k]->setNomUnite("kg");
  grandeurs[k]->fonct.expression = "masse";
  pages[1]->ValeurConst[k] = 0.25;
  pages[1]->CommentaireP = "essai";
  Q("x")->fonct.expression = "position";
  // Without its unit t still holds its place: the units line starts with a TAB, so "m" stays under
  // x.
  Q("t")->setNomUnite("");
  EXPECT_EQ(exporte("mesures.dat"),
            "essai\r\nt\tx\r\n\tm\r\n\tposition\r\n0\t1.5\r\n0.1\t2\r\n\r\nk\t\r\nkg\t\r\nmasse\t\r\n0.25\t\r\n");
}

TEST_F(ExportTest, TexteNaNEtAnnulation) {
  // A missing value is written as NAN, not as an empty field, which is what a text quantity
  // without text gives.
  pages[1]->ValeurVar[IndexNom("x")][1] = aide::NaNd;
  const int n = AjouteExperimentale("n", Variable);
  grandeurs[n]->fonct.genreC = g_texte;
  ConstruitListes();
  pages[1]->setTexteVar(n, 0, "un");
  pages[1]->setTexteVar(n, 1, "deux");
  separateurDecimal = '.';
  EXPECT_EQ(exporte("a.csv"), "t,x,n\ns,m,\n0,1.5,un\n0.1,NAN,deux\n");
  dialogueSelectionColonnes = [](const auto&, bool) {
    TchoixExport c;
    // ok at false is the dialog cancelled: the export returns false, and no file may be created on
    // the way.
    c.ok = false;
    return c;
  };
  EXPECT_FALSE(ExporteFichierTableur(chemin("b.csv")));
  EXPECT_FALSE(fs::exists(chemin("b.csv")));
}

// A text quantity goes out as its texts in every kind of file, before and
// among the numbers; a point without text gives an empty field.
TEST_F(ExportTest, GrandeurTexteEcriteParSesTextes) {
  const int n = AjouteExperimentale("n", Variable);
  grandeurs[n]->fonct.genreC = g_texte;
  grandeurs[n]->fonct.expression = "nom";
  ConstruitListes();
  pages[1]->setTexteVar(n, 0, "été");
  pages[1]->CommentaireP = "essai";
  const int t = IndexNom("t"), x = IndexNom("x");
  const struct {
    char separateur;
    const char* nom;
    std::vector<int> ordre;
    const char* attendu;
  } cas[] = {
      {',', "a.csv", {n, t, x}, "n;t;x\n;s;m\nété;0;1,5\n;0,1;2\n"},
      {'.', "a.csv", {t, n, x}, "t,n,x\ns,,m\n0,été,1.5\n0.1,,2\n"},
      {',', "a.txt", {x, n}, "x\tn\r\nm\t\r\n1.5\tété\r\n2\t\r\n"},
      {'.', "a.dat", {n}, "essai\r\nn\r\n\r\nnom\r\nété\r\n\r\n"},
  };
  for (const auto& c : cas) {
    separateurDecimal = c.separateur;
    // The order of SelVariab is the order of the columns: {n, t, x} puts the texts first, {t, n,
    // x} between the numbers.
    dialogueSelectionColonnes = [&c](const std::vector<std::string>&, bool) {
      TchoixExport choix;
      choix.SelVariab = c.ordre;
      return choix;
    };
    ASSERT_TRUE(ExporteFichierTableur(chemin(c.nom))) << c.nom;
    EXPECT_EQ(aide::contenu(chemin(c.nom)), c.attendu) << c.nom << c.separateur;
  }
}

TEST_F(ExportTest, EchecDEcritureGardeLAncienFichier) {
  // The folder "absent" does not exist, so the write fails: the caller gets false, as after a
  // cancel, but here the user is also told.
  EXPECT_FALSE(ExporteFichierTableur(chemin("absent/a.txt")));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), "Erreur d'écriture du fichier");
}

TEST_F(ExportTest, ExportRelu) {
  for (char s : {',', '.'}) {
    separateurDecimal = s;
    for (const char* nom : {"r.csv", "r.txt"}) {
      exporte(nom);
      ASSERT_TRUE(LitFichier(chemin(nom), false)) << nom;
      // The unit and two values with decimals are checked: 1.5 and 0.1 would come back changed if
      // the reader and the writer disagreed on the separator.
      EXPECT_EQ(Q("x")->nomUnite(), "m");
      EXPECT_DOUBLE_EQ(val(1, "x", 0), 1.5);
      EXPECT_DOUBLE_EQ(val(1, "t", 1), 0.1);
    }
  }
}

TEST_F(ExportTest, DialogueListeEtHauteur) {
  EXPECT_EQ(LignesSelectionColonnes(), (std::vector<std::string>{"t : ", "x : "}));
  EXPECT_EQ(HauteurSelectionColonnes(), 240);
}

// ---- Clipboard builder ----------------------------------------------------------------

TEST_F(ExportTest, GrilleEtMemo) {
  // setCells takes the column, then the row. Column 0 is left out while its cell in row 1 is
  // empty, so the first text expected has only t and x, between an empty line and a final line
  // break.
  TgrilleTexte g(3, 3);
  g.setCells(0, 0, "i");
  g.setCells(1, 0, "t");
  g.setCells(2, 0, "x");
  g.setCells(1, 2, "0");
  g.setCells(2, 2, "1,5");
  RazRTF();
  AjouteGrid(g);
  EXPECT_EQ(TexteEditeur(), "\nt\tx\t\n\t\t\n0\t1,5\t\n");
  g.setCells(0, 1, "s");  // "i" above a non-empty cell: the first column is copied
  RazRTF();
  AjouteGrid(g);
  EXPECT_EQ(Editor.lignes[1].texte, "i\tt\tx\t");
  EXPECT_EQ(Editor.lignes[1].taille, 8);
  EXPECT_EQ(Editor.taille, 10);

  RazRTF();
  AjouteGrid(TgrilleTexte(2, 1));  // one row: still two lines
  // Four lines: the grid's two between an empty one before and one after.
  EXPECT_EQ(Editor.lignes.size(), 4u);
  EXPECT_EQ(Editor.lignes[2].texte, "\t");  // empty cells, each followed by a TAB

  RazRTF();
  AjouteMemo({});
  EXPECT_EQ(TexteEditeur(), "\n");
  RazRTF();
  EnvoieRTF();
  EXPECT_EQ(journalHooks().pressePapier, "");
}

TEST_F(ExportTest, GrilleTransposee) {
  Permute = true;
  TgrilleTexte g(3, 20);
  // Each cell holds 100 * column + row, so its text tells where it came from. Transposed, the 20
  // rows fall into three blocks of three lines: rows 0 to 17 fill the first two, and the last
  // holds rows 18 and 19, hence "18\t19" for column 0 and "218\t219" for column 2.
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 3; ++c) g.setCells(c, r, std::to_string(c * 100 + r));
  RazRTF();
  AjouteGrid(g);
  ASSERT_EQ(Editor.lignes.size(), 11u);  // 9 lines between two empty ones
  EXPECT_EQ(Editor.lignes[7].texte, "18\t19");
  EXPECT_EQ(Editor.lignes[9].texte, "218\t219");
  // Permute is global: left true, it would transpose the grids of later tests.
  Permute = false;
}

TEST_F(ExportTest, RtfEtTexteAuPressePapier) {
  RazRTF();
  AjouteStringList({"a\tb", "{é}"});
  EnvoieRTF();
  EXPECT_EQ(journalHooks().pressePapier, "\na\tb\n{é}");
  EXPECT_NE(dernierRTF.find("{\\rtf1"), std::string::npos);
  EXPECT_NE(dernierRTF.find("a\\tab b"), std::string::npos);
  EXPECT_NE(dernierRTF.find("\\{\\u233?\\}"), std::string::npos);
  EXPECT_NE(dernierRTF.find("\\tx720"), std::string::npos);
}

}  // namespace
