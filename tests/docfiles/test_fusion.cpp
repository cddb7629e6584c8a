// Appending a text document's pages and importing its calculations.
#include "docfiles/aide_fusion_xml.h"

#include "docfiles/xmldoc.h"
#include "numeric/enumerations.h"

using namespace aide;

namespace {

class FusionTest : public DocFichiersTest {
protected:
  // Writes the open document to nom and empties the document.
  void sauve(const std::string& nom) {
    std::string erreur;
    ASSERT_TRUE(EcritDocumentKw3(chemin(nom), erreur)) << erreur;
    RazDocument();
    TexteModele.Clear();
    valeurs().memo.clear();
  }
  // x, y experimental over one page of two rows.
  void documentXY() {
    AjouteExperimentale("x", Variable);
    AjouteExperimentale("y", Variable);
    Tpage* p = page(2);
    p->CommentaireP = "ici";
    for (int i = 0; i < 2; ++i) {
      p->ValeurVar[0][static_cast<std::size_t>(i)] = 10 + i;
      p->ValeurVar[1][static_cast<std::size_t>(i)] = 20 + i;
    }
    ConstruitListes();
  }
  std::vector<std::string> dialogues;
  TreponseFusion reponse = TreponseFusion::frCreer;
  void installeDialogue() {
    dialogueFusion = [this](const std::string& nom, const std::vector<std::string>& candidats) {
      dialogues.push_back(LibelleFusion(nom));
      EXPECT_FALSE(candidats.empty());
      return TchoixFusion{reponse, {}};
    };
  }
};

TEST_F(FusionTest, AjoutMemesVariables) {
  documentType();
  sauve("source.kw3");
  documentXY();
  installeDialogue();
  AjouteDocument(chemin("source.kw3"));
  EXPECT_TRUE(dialogues.empty());
  ASSERT_EQ(NbrePages, 3);
  EXPECT_EQ(pages[2]->CommentaireP, "source.kw3 : essai 1");
  EXPECT_EQ(pages[3]->CommentaireP, "source.kw3 : essai 2");
  EXPECT_EQ(pages[3]->nmes(), 3);
  EXPECT_DOUBLE_EQ(val(3, "x", 2), 2.3);
  EXPECT_DOUBLE_EQ(val(3, "y", 0), 3e-7);
  EXPECT_DOUBLE_EQ(val(1, "x", 1), 11);
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 0u);
}

// An XML document is appended through its own reader: its declaration makes
// no quantity ("encoding", "UTF"), its pages are appended and the open
// document stays as it was; a damaged one is refused with its message.
TEST_F(FusionTest, AjoutDUnDocumentXML) {
  documentType();
  EcritDocumentXML(chemin("source.kxml"));
  RazDocument();
  TexteModele.Clear();
  valeurs().memo.clear();
  documentXY();
  installeDialogue();
  AjouteDocument(chemin("source.kxml"));
  EXPECT_EQ(Q("encoding"), nullptr);
  EXPECT_EQ(Q("UTF"), nullptr);
  EXPECT_TRUE(dialogues.empty());
  ASSERT_EQ(NbrePages, 3);
  EXPECT_EQ(pages[1]->CommentaireP, "ici");
  EXPECT_EQ(pages[2]->CommentaireP.rfind("source.kxml : ", 0), 0u);
  EXPECT_EQ(pages[3]->nmes(), 3);
  EXPECT_DOUBLE_EQ(val(3, "x", 2), 2.3);
  EXPECT_DOUBLE_EQ(val(3, "y", 0), 3e-7);
  EXPECT_DOUBLE_EQ(val(1, "x", 1), 11);
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 0u);
  // Written under another extension, the file is still read as XML.
  fs::copy_file(chemin("source.kxml"), chemin("copie.kw3"));
  AjouteDocument(chemin("copie.kw3"));
  EXPECT_EQ(NbrePages, 5);
  aide::ecrit(chemin("abime.kxml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Korvanel><Grandeur");
  AjouteDocument(chemin("abime.kxml"));
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 1u);
  EXPECT_EQ(NbrePages, 5);
  EXPECT_EQ(Q("encoding"), nullptr);
  EXPECT_DOUBLE_EQ(val(1, "x", 1), 11);
}

TEST_F(FusionTest, ColonneNouvelleCreeeSansValeursInventees) {
  AjouteExperimentale("x", Variable);
  AjouteExperimentale("y", Variable);
  AjouteExperimentale("w", Variable);
  Tpage* p = page(2);
  for (int i = 0; i < 2; ++i)
    for (int c = 0; c < 3; ++c) p->ValeurVar[c][static_cast<std::size_t>(i)] = 100 * c + i;
  ConstruitListes();
  sauve("xyw.kw3");
  for (auto r : {TreponseFusion::frCreer, TreponseFusion::frIgnorer}) {
    documentXY();
    reponse = r;
    dialogues.clear();
    installeDialogue();
    // w is the third experimental column, the document has two: no dialog
    // for it unless the document has as many experimental variables.
    AjouteExperimentale("v", Variable);
    ConstruitListes();
    AjouteDocument(chemin("xyw.kw3"));
    ASSERT_EQ(dialogues, std::vector<std::string>{"w n'existe pas"});
    ASSERT_EQ(NbrePages, 2);
    EXPECT_DOUBLE_EQ(val(2, "y", 1), 101);
    if (r == TreponseFusion::frCreer) {
      ASSERT_NE(Q("w"), nullptr);
      EXPECT_DOUBLE_EQ(val(2, "w", 1), 201);
      // The page already there gets no invented value.
      EXPECT_TRUE(std::isnan(val(1, "w", 0)));
      EXPECT_TRUE(std::isnan(val(1, "w", 1)));
    } else {
      EXPECT_EQ(Q("w"), nullptr);
    }
    RazDocument();
  }
}

// A file with one more experimental column w, named after a computed one
// (y = k*x + d): the value rows hold only the file's experimental columns,
// so w, created on request, gets its values on every appended page.
TEST_F(FusionTest, ColonneCreeeApresUneCalculeeGardeSesValeurs) {
  auto document = [this](bool avecW) {
    const int t = AjouteExperimentale("t", Variable);
    const int x = AjouteExperimentale("x", Variable);
    const int k = AjouteExperimentale("k", Constante);
    const int d = AjouteExperimentale("d", Constante);
    for (int j = 1; j <= 2; ++j) {
      Tpage* p = page(3);
      for (int i = 0; i < 3; ++i) {
        p->ValeurVar[t][static_cast<std::size_t>(i)] = i;
        p->ValeurVar[x][static_cast<std::size_t>(i)] = 2 * i + j;
      }
      p->ValeurConst[k] = j;
      p->ValeurConst[d] = 10 * j;
    }
    ConstruitListes();
    valeurs().memo = {"y=k*x+d"};
    std::vector<std::string> l = valeurs().memo;
    ASSERT_TRUE(CompileFeuille(l).succes);
    if (!avecW) return;
    const int w = AjouteExperimentale("w", Variable);
    for (int j = 1; j <= 2; ++j)
      for (int i = 0; i < 3; ++i) pages[j]->ValeurVar[w][static_cast<std::size_t>(i)] = 100 * j + i;
    ConstruitListes();
  };
  document(true);
  ASSERT_LT(IndexNom("y"), IndexNom("w"));
  sauve("avecw.kw3");
  document(false);
  reponse = TreponseFusion::frCreer;
  installeDialogue();
  AjouteDocument(chemin("avecw.kw3"));
  ASSERT_EQ(dialogues, std::vector<std::string>{"w n'existe pas"});
  ASSERT_EQ(NbrePages, 4);
  for (int j = 3; j <= 4; ++j)
    for (int i = 0; i < 3; ++i) {
      const int page = j - 2;
      EXPECT_DOUBLE_EQ(val(j, "w", i), 100 * page + i) << j << " " << i;
      EXPECT_DOUBLE_EQ(val(j, "t", i), i);
      EXPECT_DOUBLE_EQ(val(j, "x", i), 2 * i + page);
      EXPECT_DOUBLE_EQ(val(j, "y", i), page * (2 * i + page) + 10 * page);
    }
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 0u) << journalHooks().dernier(TJournalHooks::Genre::erreur);
}

TEST_F(FusionTest, QuantiteCalculeeAConfirmer) {
  documentXY();
  sauve("xy.kw3");
  // x and w experimental, y calculated: the column y of the file falls on
  // an experimental place of the document.
  AjouteExperimentale("x", Variable);
  AjouteExperimentale("w", Variable);
  page(1)->ValeurVar[0][0] = 5;
  ConstruitListes();
  valeurs().memo = {"y=2*x"};
  std::vector<std::string> l = valeurs().memo;
  CompileFeuille(l);
  ASSERT_NE(Q("y"), nullptr);
  for (bool oui : {false, true}) {
    journalHooks().entrees.clear();
    journalHooks().reponseConfirmation = oui;
    AjouteDocument(chemin("xy.kw3"));
    EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::confirmation),
              "Transformer y en grandeur experimentale ?");
    if (!oui) {
      EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), "Erreur à la lecture du fichier");
      EXPECT_EQ(NbrePages, 1);
    } else {
      EXPECT_EQ(Q("y")->fonct.genreC, g_experimentale);
      EXPECT_TRUE(valeurs().memo.empty());
      ASSERT_EQ(NbrePages, 2);
      EXPECT_DOUBLE_EQ(val(2, "y", 1), 21);
    }
  }
}

// A simulation document holds the section CBPAGESINDEP: no junk page, and
// importing its calculations goes on to its memo.
TEST_F(FusionTest, SectionCbPagesIndepNEstPasUnePage) {
  documentXY();
  ModeAcquisition = acqSimulation;
  valeurs().memo = {"z=x+y"};
  sauve("simu.kw3");
  ModeAcquisition = acqFichier;
  ASSERT_NE(contenu(chemin("simu.kw3")).find("CBPAGESINDEP"), std::string::npos);
  documentXY();
  AjouteDocument(chemin("simu.kw3"));
  EXPECT_EQ(NbrePages, 2);
  EXPECT_EQ(pages[2]->CommentaireP, "simu.kw3 : ici");
  EXPECT_EQ(valeurs().memo, std::vector<std::string>{"z=x+y"});
  // The appended memo line is compiled with the appended pages.
  ASSERT_NE(Q("z"), nullptr);
  EXPECT_DOUBLE_EQ(val(2, "z", 1), 11 + 21);
  valeurs().memo.clear();
  std::vector<std::string> vide;
  CompileFeuille(vide);
  ASSERT_EQ(Q("z"), nullptr);
  ImporteCalculs(chemin("simu.kw3"));
  EXPECT_EQ(valeurs().memo, (std::vector<std::string>{"'Ajout", "z=x+y", ""}));
  ASSERT_NE(Q("z"), nullptr);
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::maj), "");
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::maj) > 0, true);
}

TEST_F(FusionTest, ImportDesCalculs) {
  // The source: x, y, constant k, formulas z (new) and y2 (exists), two pages.
  documentType();
  valeurs().memo = {"z=2*x", "w=k*x"};
  TexteModele.Clear();
  TexteModele.Add("y=a*x");
  sauve("calc.kw3");
  documentXY();
  valeurs().memo = {"w=3"};
  std::vector<std::string> l = valeurs().memo;
  CompileFeuille(l);
  ImporteCalculs(chemin("calc.kw3"));
  EXPECT_EQ(valeurs().memo, (std::vector<std::string>{"w=3", "'Ajout", "z=2*x", ""}));
  ASSERT_NE(Q("k"), nullptr);
  // The constant of the first page only.
  EXPECT_DOUBLE_EQ(pages[1]->ValeurConst[IndexNom("k")], 2.5);
  EXPECT_EQ(TexteModele.items(), std::vector<std::string>{"y=a*x"});
  ASSERT_NE(Q("z"), nullptr);

  // Fewer variables than the document's experimental ones.
  RazDocument();
  valeurs().memo.clear();
  AjouteExperimentale("t", Variable);
  sauve("t.kw3");
  documentXY();
  journalHooks().entrees.clear();
  ImporteCalculs(chemin("t.kw3"));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), "Nom de variables non compatibles");
  EXPECT_TRUE(valeurs().memo.empty());

  // Appending and importing refuse a missing file alike.
  const std::function<void(const std::string&)> commandes[] = {ImporteCalculs, AjouteDocument};
  for (const auto& commande : commandes) {
    journalHooks().entrees.clear();
    commande(chemin("absent.kw3"));
    EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur),
              "Fichier non trouvé : " + chemin("absent.kw3"));
    EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 1u);
    EXPECT_EQ(NbrePages, 1);
  }
}

// Damaged files: the French message, and the document as it was.
TEST_F(FusionTest, FichiersAbimes) {
  const std::string entete = "PALOMIDE KORVANEL WINDOWS 1.0\r\n£2 NOM VAR\r\nx\r\ny\r\n";
  const struct {
    std::string texte;
    const char* message;
  } cas[] = {
      {"AUTRE\r\n", "Format fichier incorrect"},
      {entete + "£1 PAGE COMMENT\r\nc\r\n&2000000 VALEUR VAR\r\n1 2\r\n", "Erreur de lecture du fichier"},
      {entete + "£1 PAGE COMMENT\r\nc\r\n&3 VALEUR VAR\r\n1 2\r\n", "Erreur de lecture du fichier"},
      {"PALOMIDE KORVANEL WINDOWS 1.0\r\n£500 NOM VAR\r\nx\r\n", "Erreur de lecture du fichier"},
      {entete + "£2 GENRE VAR\r\n0\r\n77\r\n", "Erreur de lecture du fichier"},
  };
  for (const auto& c : cas) {
    documentXY();
    ecrit(chemin("abime.kw3"), c.texte);
    journalHooks().entrees.clear();
    AjouteDocument(chemin("abime.kw3"));
    EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), c.message) << c.texte;
    EXPECT_EQ(NbrePages, 1) << c.texte;
    EXPECT_EQ(NbreGrandeurs, 2);
    EXPECT_DOUBLE_EQ(val(1, "y", 1), 21);
    RazDocument();
  }
  // A short row, or a file cut inside a page's rows: refused as File > Open
  // refuses it, the sheet and the flag as they were.
  const std::string lignes = "£1 PAGE COMMENT\r\nc\r\n&3 VALEUR VAR\r\n1 2\r\n3 4\r\n";
  for (const std::string& texte : {entete + lignes + "5\r\n&1 REPERE\r\n2.5\td\xE9" "but\r\n",
                                   entete + lignes + "5 6", entete + lignes + "5 6\r\n&1 REPERE\r\n"}) {
    documentXY();
    valeurs().memo = {"'notes", "z=2*x"};
    ModifFichier = false;
    ecrit(chemin("court.kw3"), "PALOMIDE KORVANEL WINDOWS 1.0\r\n£1 MEMO GRANDEURS\r\nw=3*x\r\n" +
                                   texte.substr(std::string("PALOMIDE KORVANEL WINDOWS 1.0\r\n").size()));
    journalHooks().entrees.clear();
    EXPECT_FALSE(AjouteDocument(chemin("court.kw3")));
    EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), "Erreur de lecture du fichier") << texte;
    EXPECT_EQ(NbrePages, 1) << texte;
    EXPECT_EQ(valeurs().memo, (std::vector<std::string>{"'notes", "z=2*x"})) << texte;
    EXPECT_FALSE(ModifFichier);
    RazDocument();
  }
}

}  // namespace
