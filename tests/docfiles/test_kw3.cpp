// Text documents (.kw3): reading a hand-made document, writing it back,
// write -> read -> write identity, texts that older versions cut or split,
// and corrupted documents that must leave the open document as it was.
#include "cheminsessai.h"
#include "docfiles/aide_fusion_xml.h"
#include "document/evaluateur.h"

namespace fs = std::filesystem;

namespace {

const std::string donnees = std::string(KORVANEL_TEST_DATA) + "/docfiles/";

using aide::contenu;
using aide::ecrit;
using aide::NaNd;
using aide::Q;
using aide::val;

class Kw3Test : public ::testing::Test {
protected:
  void SetUp() override {
    aide::demarreSansFenetre();
    Periodique = true;
    dossier = aide::dossierTest("kw3");
  }
  void TearDown() override {
    std::error_code e;
    fs::remove_all(dossier, e);
    RazCoeur();
  }
  std::string chemin(const std::string& nom) const { return (dossier / nom).string(); }

  // Writes the open document and gives the file's bytes.
  std::string image(const std::string& nom = "image.kw3") {
    std::string erreur;
    EXPECT_TRUE(EcritDocumentKw3(chemin(nom), erreur)) << erreur;
    return contenu(chemin(nom));
  }
  TvaleursSansFenetre& valeurs() { return *dynamic_cast<TvaleursSansFenetre*>(fenetresDocument.valeurs); }
  TgrapheVariabSansFenetre& graphe() {
    return *dynamic_cast<TgrapheVariabSansFenetre*>(fenetresDocument.grapheVariab);
  }

  fs::path dossier;
};

// ---- Reading a hand-made document -------------------------------------------------

TEST_F(Kw3Test, DocumentFaitMainLuEtCalcule) {
  ASSERT_TRUE(OuvreDocumentKw3(donnees + "mesures.kw3")) << erreurLecture;
  EXPECT_EQ(nomFichierDocument, donnees + "mesures.kw3");
  ASSERT_EQ(NbrePages, 2);
  ASSERT_EQ(NbreVariabExp, 2);
  // The text variable sat between x and y: the experimental ones come first,
  // and each keeps its own unit, format, precision and meaning.
  EXPECT_EQ(grandeurs[0]->nom, "x");
  EXPECT_EQ(grandeurs[1]->nom, "y");
  EXPECT_EQ(grandeurs[2]->nom, "T");
  EXPECT_EQ(Q("T")->fonct.genreC, g_texte);
  EXPECT_EQ(Q("x")->nomUnite(), "m");
  EXPECT_EQ(Q("y")->nomUnite(), "s");
  EXPECT_EQ(Q("y")->FormatU, fFixed);
  EXPECT_EQ(Q("y")->PrecisionU, 5);
  EXPECT_EQ(Q("y")->fonct.expression, "durée");
  EXPECT_EQ(Q("T")->fonct.expression, "étiquette");
  // Each width at its quantity's place in the table.
  EXPECT_EQ(LargeurColVariab[0], 80);
  EXPECT_EQ(LargeurColVariab[1], 90);
  EXPECT_EQ(LargeurColVariab[2], 60);
  EXPECT_EQ(LargeurColText, 60);
  EXPECT_EQ(Q("m")->nomUnite(), "kg");
  EXPECT_EQ(Q("m")->fonct.expression, "masse");
  EXPECT_TRUE(UniteSI);
  EXPECT_EQ(ModeAcquisition, 0);  // CLAVIER

  EXPECT_EQ(pages[1]->CommentaireP, "essai 1");
  EXPECT_EQ(pages[1]->nmes(), 3);
  EXPECT_EQ(pages[2]->nmes(), 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(val(1, "x", i), i + 1);
    EXPECT_EQ(val(1, "y", i), 10.0 * (i + 1));
    // Computed column of the calculation sheet.
    EXPECT_DOUBLE_EQ(val(1, "z", i), 2.0 * (i + 1) + 10.0 * (i + 1));
  }
  EXPECT_DOUBLE_EQ(val(2, "z", 1), 2 * 5.0 + 50.0);
  EXPECT_EQ(pages[1]->getTexteVar(IndexNom("T"), 2), "c");
  EXPECT_EQ(pages[2]->getTexteVar(IndexNom("T"), 0), "d");
  EXPECT_EQ(pages[1]->ValeurConst[IndexNom("m")], 0.5);
  EXPECT_EQ(pages[2]->ValeurConst[IndexNom("m")], 1.5);
  EXPECT_DOUBLE_EQ(pages[2]->ValeurConst[IndexNom("k")], 3.0);  // k = m*2 per page
  EXPECT_FALSE(pages[2]->Experimentale);
  EXPECT_EQ(pages[1]->ValeurParam[ParamNormal][1], 2.5);
  EXPECT_EQ(pages[1]->incert95Param[1], 0.2);
  ASSERT_EQ(pages[1]->ListeRepere.size(), 1u);
  EXPECT_EQ(pages[1]->ListeRepere[0].Valeur, 2.5);
  EXPECT_EQ(pages[1]->ListeRepere[0].Texte, "début");
  // The equivalence of slope 0 is dropped.
  ASSERT_EQ(graphe().graphes[1].Equivalences[1].size(), 1u);
  EXPECT_EQ(graphe().graphes[1].Equivalences[1][0].ve, 2);
  EXPECT_EQ(graphe().graphes[1].Equivalences[1][0].y2i, 40);
  // Window sections kept as read; the foreign section is passed over.
  ASSERT_EQ(graphe().sousSections.size(), 1u);
  EXPECT_EQ(graphe().sousSections[0].lignes.size(), 2u);
  ASSERT_NE(fenetresDocument.fourier, nullptr);
  // The memo is kept without an added empty line.
  EXPECT_EQ(valeurs().memo, (std::vector<std::string>{"'calculs", "z=2*x+y", "k=m*2"}));
  EXPECT_TRUE(compilationLecture.succes) << compilationLecture.message;
}

// Write -> read -> write gives the same bytes, and the second read gives the
// same values.
TEST_F(Kw3Test, EcritureLectureEcritureIdentiques) {
  ASSERT_TRUE(OuvreDocumentKw3(donnees + "mesures.kw3")) << erreurLecture;
  const std::string premier = image("a.kw3");
  // The window sections are written back as they were read.
  EXPECT_NE(premier.find("\xA3" "0 GRAPHE VAR\r\n&2 COURBES\r\nx\r\ny\r\n"), std::string::npos);
  EXPECT_NE(premier.find("\xA3" "0 FOURIER\r\n&1 FENETRE\r\n3\r\n"), std::string::npos);
  EXPECT_EQ(premier.find("ANCIEN"), std::string::npos);
  ASSERT_TRUE(OuvreDocumentKw3(chemin("a.kw3"))) << erreurLecture;
  EXPECT_EQ(image("b.kw3"), premier);
  EXPECT_DOUBLE_EQ(val(1, "z", 2), 36.0);
  EXPECT_EQ(Q("y")->nomUnite(), "s");
}

// ---- Writer --------------------------------------------------------------------

TEST_F(Kw3Test, DocumentVideEtNomsDeFichier) {
  const std::string t = image("vide.kw3");
  EXPECT_EQ(t,
            "PALOMIDE KORVANEL WINDOWS 1.0\r\n\xA3" "0 NOM VAR\r\n\xA3" "0 GENRE VAR\r\n\xA3"
            "0 LARGEUR VAR\r\n\xA3" "0 UNITE VAR\r\n\xA3" "0 FORMAT VAR\r\n\xA3"
            "0 PRECISION VAR\r\n\xA3" "0 SIGNIF VAR\r\n\xA3" "1 TRIGO\r\n0\r\n\xA3"
            "1 FFTPERIODE\r\n1\r\n\xA3" "1 uniteSI\r\n0\r\n\xA3" "1 ELLIPSE\r\n0\r\n\xA3"
            "1 CHI2\r\n0\r\n\xA3" "1 TRIDATA\r\n0\r\n\xA3" "4 DERIVEE\r\n2\r\n5\r\n1\r\n2\r\n\xA3"
            "2 ACQUISITION\r\nFICHIER\r\n\r\n\xA3" "0 GRAPHE VAR\r\n");
  struct Cas {
    const char* demande;
    const char* ecrit;
  } cas[] = {{"doc.txt", "doc.kw3"}, {"doc", "doc.kw3"}, {"doc.KW3", "doc.KW3"},
             {"doc.Kw3", "doc.Kw3"}, {"a.b/doc", "a.b/doc.kw3"}};
  for (const Cas& c : cas) EXPECT_EQ(NomDocumentKw3(c.demande), c.ecrit) << c.demande;
  std::string erreur;
  ASSERT_TRUE(EcritDocumentKw3(chemin("autre.txt"), erreur));
  EXPECT_TRUE(fs::exists(chemin("autre.kw3")));
  EXPECT_FALSE(fs::exists(chemin("autre.txt")));
  // A folder that does not exist: the error, nothing else.
  EXPECT_FALSE(EcritDocumentKw3(chemin("absent/doc.kw3"), erreur));
  EXPECT_EQ(erreur, "Erreur d'écriture du fichier");
  EcritDocument(chemin("absent/doc.kw3"));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), "Erreur d'écriture du fichier");
}

// Texts longer than 255 bytes, texts with line breaks, ≤ and ≥ in formulas,
// NaN values, trailing empty rows and an empty page before another page.
TEST_F(Kw3Test, TextesLongsSautsDeLigneEtLignesVides) {
  AjouteExperimentale("x", Variable);
  AjouteExperimentale("y", Variable);
  ConstruitListes();
  std::string longue;
  for (int i = 0; i < 40; ++i) longue += "mesure n°" + std::to_string(i) + " ";
  ASSERT_GT(longue.size(), 255u);
  valeurs().memo = {"' " + longue, "b=IF(x≤2,1,0)+IF(y≥3,10,0)"};
  auto page = [](int n) {
    NouvellePage();
    Tpage* p = pages[pageCourante];
    p->setNmes(n);
    return p;
  };
  Tpage* p1 = page(5);
  p1->CommentaireP = "ligne 1\nligne 2\r\nligne 3";
  const double xs[] = {1, 2, NaNd, NaNd, NaNd};
  const double ys[] = {10, NaNd, 30, NaNd, NaNd};
  for (int i = 0; i < 5; ++i) {
    p1->ValeurVar[0][static_cast<std::size_t>(i)] = xs[i];
    p1->ValeurVar[1][static_cast<std::size_t>(i)] = ys[i];
  }
  p1->AjouteRepere(1.0, "a\nb");
  page(0)->CommentaireP = longue;  // an empty page before another page
  Tpage* p3 = page(1);
  p3->ValeurVar[0][0] = 7;
  p3->ValeurVar[1][0] = 8;

  const std::string t = image("t.kw3");
  // Trailing rows where every experimental value is NaN are dropped, in the
  // open document as well; the row where only x is NaN stays.
  EXPECT_EQ(p1->nmes(), 3);
  EXPECT_NE(t.find("&3 VALEUR VAR\r\n 1.00000000000000E+0000  1.00000000000000E+0001 \r\n"),
            std::string::npos);
  EXPECT_NE(t.find("                    Nan  3.00000000000000E+0001 \r\n"), std::string::npos);
  EXPECT_NE(t.find("b=IF(x<=2,1,0)+IF(y>=3,10,0)\r\n"), std::string::npos);
  EXPECT_NE(t.find("ligne 1\x0Bligne 2\x0Bligne 3\r\n"), std::string::npos);

  ASSERT_TRUE(OuvreDocumentKw3(chemin("t.kw3"))) << erreurLecture;
  ASSERT_EQ(NbrePages, 3);
  EXPECT_EQ(pages[1]->nmes(), 3);
  EXPECT_TRUE(std::isnan(val(1, "x", 2)));
  EXPECT_EQ(val(1, "y", 2), 30);
  EXPECT_EQ(pages[1]->CommentaireP, "ligne 1\nligne 2\nligne 3");
  EXPECT_EQ(pages[1]->ListeRepere.at(0).Texte, "a\nb");
  EXPECT_EQ(pages[2]->nmes(), 0);
  EXPECT_EQ(pages[2]->CommentaireP, longue);
  EXPECT_EQ(pages[3]->nmes(), 1);
  EXPECT_EQ(val(3, "y", 0), 8);
  EXPECT_EQ(valeurs().memo.at(0), "' " + longue);
  EXPECT_EQ(valeurs().memo.at(1), "b=IF(x<=2,1,0)+IF(y>=3,10,0)");
  ASSERT_NE(Q("b"), nullptr) << compilationLecture.message;
  EXPECT_EQ(val(1, "b", 0), 11.0);  // x=1 <= 2, y=10 >= 3
  EXPECT_EQ(val(3, "b", 0), 10.0);  // x=7 > 2, y=8 >= 3
  // Written again (now with the computed b), read and written: the same.
  const std::string t2 = image("t2.kw3");
  ASSERT_TRUE(OuvreDocumentKw3(chemin("t2.kw3"))) << erreurLecture;
  EXPECT_EQ(image("t3.kw3"), t2);
}

// Python memo: runs of empty lines shrink to one, in the window too; the
// reader adds no line.
TEST_F(Kw3Test, MemoPythonNettoye) {
  valeurs().fModifPython = true;
  valeurs().memoSource = {"a = 1", "", "", "b = 2"};
  const std::string t = image("p.kw3");
  EXPECT_NE(t.find("\xA3" "3 MEMO PYTHON\r\na = 1\r\n\r\nb = 2\r\n"), std::string::npos);
  EXPECT_EQ(valeurs().memoSource.size(), 3u);
}

// ---- Corrupted documents ---------------------------------------------------------

TEST_F(Kw3Test, DocumentsCorrompusLaissentLeDocumentOuvert) {
  const std::string bon = contenu(donnees + "mesures.kw3");
  auto remplace = [&bon](const std::string& de, const std::string& vers) {
    std::string s = bon;
    const std::size_t p = s.find(de);
    EXPECT_NE(p, std::string::npos) << de;
    return s.replace(p, de.size(), vers);
  };
  struct Cas {
    const char* nom;
    std::string octets;
    const char* message;
  };
  const std::string grand = "\xA3" "99999999999 NOM VAR";
  const Cas cas[] = {
      {"coupe", bon.substr(0, bon.size() - 40), "Erreur de lecture du fichier"},
      {"coupeDansLigne", bon.substr(0, bon.find("essai 2") + 12), "Erreur de lecture du fichier"},
      {"comptePlusPetit", remplace("&2 TEXTE VAR", "&1 TEXTE VAR"), "Données du fichier incorrectes"},
      {"comptePlusGrand", remplace("&3 VALEUR VAR", "&4 VALEUR VAR"), "Données du fichier incorrectes"},
      {"compteEnorme", remplace("\xA3" "3 NOM VAR", grand), "Données du fichier incorrectes"},
      {"lignesEnormes", remplace("&3 VALEUR VAR", "&2000000 VALEUR VAR"), "Données du fichier incorrectes"},
      {"largeurs", remplace("\xA3" "3 LARGEUR VAR\r\n80\r\n60\r\n90",
                            "\xA3" "3 LARGEUR VAR\r\n80\r\n6x\r\n90"),
       "Erreur de lecture du fichier"},
      {"tropDeLargeurs", remplace("\xA3" "3 LARGEUR VAR", "\xA3" "102 LARGEUR VAR"),
       "Données du fichier incorrectes"},
      {"genreInconnu", remplace("\r\n19\r\n", "\r\n77\r\n"), "Erreur de lecture du fichier"},
      {"formatInconnu", remplace("\xA3" "3 FORMAT VAR\r\n0\r\n0\r\n2", "\xA3" "3 FORMAT VAR\r\n0\r\n0\r\n200"),
       "Erreur de lecture du fichier"},
      {"uniteSansVariable", remplace("\xA3" "3 UNITE VAR", "\xA3" "5 UNITE VAR"), "Données du fichier incorrectes"},
      {"nombreFaux", remplace(" 2.00000000000000E+0000  2.00000000000000E+0001",
                              " 2.00000000000000E+0000  2.0000abc0000E+0001"),
       "Erreur de lecture du fichier"},
      {"ligneCourte", remplace(" 2.00000000000000E+0000  2.00000000000000E+0001 ", " 2.00000000000000E+0000"),
       "Données du fichier incorrectes"},
      {"nomEnDouble", remplace("x\r\nT\r\ny\r\n", "x\r\nT\r\nx\r\n"), "Données du fichier incorrectes"},
      {"sansPage", bon.substr(0, bon.find("\xA3" "1 PAGE COMMENT")), "Données du fichier incorrectes"},
      {"constIndex", remplace("&1 VALEUR CONST", "&3 VALEUR CONST"), "Données du fichier incorrectes"},
      {"tropDeModeles", remplace("&1 STDEV PARAM", "&11 STDEV PARAM"), "Données du fichier incorrectes"},
  };
  // A first document is open.
  ASSERT_TRUE(OuvreDocumentKw3(donnees + "mesures.kw3"));
  pageCourante = 2;
  pages[2]->AffecteVariableP(false);
  const std::string avant = image("avant.kw3");
  const std::string nomAvant = nomFichierDocument;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string nom = chemin(std::string(c.nom) + ".kw3");
    ecrit(nom, c.octets);
    EXPECT_FALSE(OuvreDocumentKw3(nom));
    EXPECT_EQ(erreurLecture, c.message);
    EXPECT_EQ(nomFichierDocument, nomAvant);
    EXPECT_EQ(pageCourante, 2);
    EXPECT_EQ(image("apres.kw3"), avant);
    EXPECT_DOUBLE_EQ(val(1, "z", 2), 36.0);
  }
  // A wrong header: "Format fichier incorrect" in the error box.
  ecrit(chemin("entete.kw3"), "PALOMIDE KORVANEL\r\n" + bon.substr(bon.find("\r\n") + 2));
  EXPECT_FALSE(OuvreDocumentKw3(chemin("entete.kw3")));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), "Format fichier incorrect");
  EXPECT_EQ(erreurLecture, "Données du fichier incorrectes");
  EXPECT_EQ(image("apres.kw3"), avant);
  // A missing file.
  EXPECT_FALSE(OuvreDocumentKw3(chemin("absent.kw3")));
  EXPECT_EQ(image("apres.kw3"), avant);
}

// The titration weights belong to the document that holds them: a plain
// document opened next starts from 1 and 1 and writes no DOSAGE block, and
// weights out of bounds refuse the file, leaving the open one as it was.
TEST_F(Kw3Test, PoidsDeDosageSuiventLeDocument) {
  ASSERT_TRUE(OuvreDocumentKw3(donnees + "mesures.kw3")) << erreurLecture;
  StoechBecherGlb = 2;
  StoechBuretteGlb = 5;
  const std::string dosage = image("dosage.kw3");
  const std::string bloc = "\xA3" "2 DOSAGE\r\n2\r\n5\r\n";
  ASSERT_NE(dosage.find(bloc), std::string::npos);
  ASSERT_TRUE(OuvreDocumentKw3(donnees + "mesures.kw3")) << erreurLecture;
  EXPECT_EQ(StoechBecherGlb, 1);
  EXPECT_EQ(StoechBuretteGlb, 1);
  EXPECT_EQ(image("simple.kw3").find("DOSAGE"), std::string::npos);
  ASSERT_TRUE(OuvreDocumentKw3(chemin("dosage.kw3"))) << erreurLecture;
  EXPECT_EQ(StoechBecherGlb, 2);
  EXPECT_EQ(StoechBuretteGlb, 5);
  EXPECT_EQ(image("relu.kw3"), dosage);
  const std::string avant = image("avant.kw3");
  for (const char* faux : {"0\r\n5", "2\r\n1001", "-3\r\n5", "2\r\nx"}) {
    SCOPED_TRACE(faux);
    std::string octets = dosage;
    octets.replace(octets.find(bloc), bloc.size(), "\xA3" "2 DOSAGE\r\n" + std::string(faux) + "\r\n");
    ecrit(chemin("faux.kw3"), octets);
    EXPECT_FALSE(OuvreDocumentKw3(chemin("faux.kw3")));
    EXPECT_EQ(StoechBecherGlb, 2);
    EXPECT_EQ(StoechBuretteGlb, 5);
    EXPECT_EQ(image("apres.kw3"), avant);
  }
  // A reset leaves no weight behind either.
  RazCoeur();
  DemarreCoeur();
  EXPECT_EQ(StoechBecherGlb, 1);
  EXPECT_EQ(StoechBuretteGlb, 1);
}

// Header accepted anywhere in the first line; older memo syntax rewritten.
TEST_F(Kw3Test, EnTeteEtAncienneSyntaxe) {
  std::string bon = contenu(donnees + "mesures.kw3");
  bon.replace(0, bon.find("\r\n"), "Fichier KORVANEL WINDOWS 3");
  ecrit(chemin("e.kw3"), bon);
  EXPECT_TRUE(OuvreDocumentKw3(chemin("e.kw3"))) << erreurLecture;
  const std::string npoints = grandeurs[IndexNpoints]->nom;
  EXPECT_EQ(ConvertitLigneMemo("for i=1 to nombre"), "for i=1 to " + npoints);
  EXPECT_EQ(ConvertitLigneMemo("y=ENVNEG(u)"), "y=ENV(u,min)");
  EXPECT_EQ(ConvertitLigneMemo("y=2*x"), "y=2*x");
}

}  // namespace
