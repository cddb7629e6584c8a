// Documents made by hand or by a careless or hostile writer: formula lines
// too long or too deeply nested, page numbers out of order or out of range,
// window settings nested too deep, values at the largest double, commands
// while a computation reads the document, and appended documents with
// columns the open document lacks.
#include "docfiles/aide_fusion_xml.h"

#include <cfloat>

#include "docfiles/xmldoc.h"
#include "numeric/fonctionsgamma.h"
#include "numeric/litnombre.h"
#include "numeric/xmlnoeud.h"

using namespace aide;

namespace {

std::string chaine(const std::string& terme, const std::string& op, std::size_t n) {
  std::string s;
  s.reserve((terme.size() + op.size()) * n);
  s = terme;
  for (std::size_t k = 1; k < n; ++k) s += op + terme;
  return s;
}

class DocumentsExtremes : public DocFichiersTest {
protected:
  // The open document is the standard one.
  void documentIntact() {
    ASSERT_EQ(NbrePages, 2);
    ASSERT_NE(Q("y"), nullptr);
    EXPECT_DOUBLE_EQ(val(2, "y", 2), 9e-7);
    EXPECT_DOUBLE_EQ(val(1, "x", 0), 1.1);
    ASSERT_NE(Q("z"), nullptr);
    EXPECT_DOUBLE_EQ(val(2, "z", 1), 2 * 2.2);
  }
};

// A document whose sheet holds a formula too long or too deeply nested opens
// with that sheet error; its values are all there.
TEST_F(DocumentsExtremes, FormulesHostilesALOuverture) {
  std::string sinus;
  for (int k = 0; k < 50000; ++k) sinus += "SIN(";
  const std::string lignes[] = {
      "w=" + chaine("x", "+", 15000),                                   // 30 KB
      "w=" + chaine("x", "*", 20000),
      "w=" + chaine("x", "+", 500000),                                  // 1 MB
      "w=" + std::string(100000, '(') + "x" + std::string(100000, ')'),
      "w=" + std::string(25000, '(') + "x",
      "w=" + sinus + "x",
  };
  for (const std::string& ligne : lignes) {
    for (const char* extension : {".kw3", ".kxml"}) {
      documentType();
      valeurs().memo = {"z=2*x", ligne};
      const std::string nom = chemin(std::string("hostile") + extension);
      if (extension[1] == 'k' && extension[2] == 'w') {
        std::string erreur;
        ASSERT_TRUE(EcritDocumentKw3(nom, erreur)) << erreur;
      } else {
        EcritDocumentXML(nom);
      }
      RazDocument();
      valeurs().memo.clear();
      const bool ok = extension[2] == 'w' ? OuvreDocumentKw3(nom) : OuvreDocumentXML(nom);
      ASSERT_TRUE(ok) << erreurLecture;
      EXPECT_TRUE(compilationLecture.faite);
      EXPECT_FALSE(compilationLecture.succes);
      EXPECT_EQ(compilationLecture.message, "Expression trop compliquée") << extension;
      documentIntact();
      EXPECT_EQ(Q("w"), nullptr);
      ASSERT_EQ(valeurs().memo.size(), 2u);
      EXPECT_EQ(valeurs().memo[1].size(), ligne.size());
      RazDocument();
      valeurs().memo.clear();
    }
  }
}

// Page numbers of a .kxml: above 32 refused; listed in any order, each value
// lands on its own page.
TEST_F(DocumentsExtremes, NumerosDePageXML) {
  documentType();
  for (const char* page : {"33", "9999", "2147483647"}) {
    const std::string nom = chemin("page.kxml");
    ecrit(nom, std::string("<Korvanel><VARIABLE Nom=\"w\"><Valeur Page=\"") + page +
                   "\">1 2</Valeur></VARIABLE></Korvanel>");
    EXPECT_FALSE(OuvreDocumentXML(nom)) << page;
    EXPECT_EQ(erreurLecture, "Erreur de lecture du fichier");
    documentIntact();
  }
  const std::string nom = chemin("ordre.kxml");
  ecrit(nom,
        "<Korvanel><VARIABLE Nom=\"t\"><Valeur Page=\"2\">20 21 22</Valeur>"
        "<Valeur Page=\"1\">10 11</Valeur><Valeur Page=\"4\">40</Valeur></VARIABLE>"
        "<CONSTANTE Nom=\"c\"><Valeur Page=\"3\">3.5</Valeur><Valeur Page=\"1\">1.5</Valeur>"
        "</CONSTANTE></Korvanel>");
  ASSERT_TRUE(OuvreDocumentXML(nom)) << erreurLecture;
  ASSERT_EQ(NbrePages, 4);
  EXPECT_EQ(pages[1]->nmes(), 2);
  EXPECT_EQ(pages[2]->nmes(), 3);
  EXPECT_EQ(pages[4]->nmes(), 1);
  EXPECT_DOUBLE_EQ(val(1, "t", 1), 11);
  EXPECT_DOUBLE_EQ(val(2, "t", 0), 20);
  EXPECT_DOUBLE_EQ(val(2, "t", 2), 22);
  EXPECT_DOUBLE_EQ(val(4, "t", 0), 40);
  const int c = IndexNom("c");
  EXPECT_DOUBLE_EQ(pages[1]->ValeurConst[c], 1.5);
  EXPECT_DOUBLE_EQ(pages[3]->ValeurConst[c], 3.5);
}

// Window settings kept whole from a .kxml obey the reader's depth limit.
TEST_F(DocumentsExtremes, ReglagesTropProfondsXML) {
  documentType();
  auto imbrique = [](int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += "<a>";
    for (int k = 0; k < n; ++k) s += "</a>";
    return s;
  };
  const std::string base =
      "<Korvanel><VARIABLE Nom=\"w\"><Valeur Page=\"1\">1 2</Valeur></VARIABLE><Graphe>";
  const std::string nom = chemin("profond.kxml");
  for (int n : {20000, 64}) {
    ecrit(nom, base + imbrique(n) + "</Graphe></Korvanel>");
    EXPECT_FALSE(OuvreDocumentXML(nom)) << n;
    EXPECT_EQ(erreurLecture, "Erreur de lecture du fichier");
    documentIntact();
  }
  // Within the limit the element is kept and written back.
  ecrit(nom, base + imbrique(30) + "</Graphe></Korvanel>");
  ASSERT_TRUE(OuvreDocumentXML(nom)) << erreurLecture;
  const std::string texte = TexteDocumentXML();
  EXPECT_NE(texte.find("<a>"), std::string::npos);
  EXPECT_LT(texte.size(), 20000u);
}

// The largest values: written with 15 digits, read back as themselves (the
// 15-digit form of MaxDouble lies above the largest double), and written
// again to the same text.
TEST_F(DocumentsExtremes, PlusGrandesValeurs) {
  const double valeurs[] = {MaxDouble, -MaxDouble, DBL_MAX, -DBL_MAX, 1e308,
                            1.7976931348623e308, DBL_MIN, -4.9e-324};
  // 15 digits tell every one of these apart from its neighbours but DBL_MIN.
  const double lues[] = {MaxDouble, -MaxDouble, DBL_MAX, -DBL_MAX, 1e308,
                         1.7976931348623e308, 2.2250738585072e-308, -4.9e-324};
  auto remplit = [&] {
    const int x = AjouteExperimentale("x", Variable);
    const int k = AjouteExperimentale("k", Constante);
    Tpage* p = page(8);
    for (int i = 0; i < 8; ++i) p->ValeurVar[x][static_cast<std::size_t>(i)] = valeurs[i];
    p->ValeurConst[k] = MaxDouble;
    ConstruitListes();
  };
  for (const char* extension : {".kw3", ".kxml"}) {
    remplit();
    const bool kw3 = extension[2] == 'w';
    const std::string nom = chemin(std::string("grand") + extension);
    const std::string nom2 = chemin(std::string("grand2") + extension);
    std::string erreur;
    if (kw3) {
      ASSERT_TRUE(EcritDocumentKw3(nom, erreur)) << erreur;
    } else {
      EcritDocumentXML(nom);
    }
    ASSERT_TRUE(kw3 ? OuvreDocumentKw3(nom) : OuvreDocumentXML(nom)) << erreurLecture;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(val(1, "x", i), lues[i]) << extension << " " << i;
    EXPECT_EQ(pages[1]->ValeurConst[IndexNom("k")], MaxDouble) << extension;
    if (kw3) {
      ASSERT_TRUE(EcritDocumentKw3(nom2, erreur)) << erreur;
    } else {
      EcritDocumentXML(nom2);
    }
    std::string a = contenu(nom), b = contenu(nom2);
    if (!kw3) {
      const auto date = [](std::string& s) {
        const auto d = s.find("<Date>");
        if (d != std::string::npos) s.erase(d, s.find("</Date>") - d);
      };
      date(a);
      date(b);
    }
    EXPECT_EQ(a, b) << extension;
    RazDocument();
  }
  // The reader of numbers: the 15-digit form of MaxDouble (within 1e-15) is
  // MaxDouble; that of the largest double is the largest double; beyond,
  // infinity as before.
  for (const char* t : {"1.79769313486231E308", "1.797693134862310000001e308",
                        "17.9769313486231e307", "1.79769313486231E+0308"})
    EXPECT_EQ(StrToReel(t), MaxDouble) << t;
  EXPECT_EQ(StrToReel("1.7976931348623e308"), 1.7976931348623e308);
  for (const char* t : {"1.79769313486232E308", "1.797693134862320000001e308",
                        "17.9769313486232e307", "1.7976931348623158e308"})
    EXPECT_EQ(StrToReel(t), DBL_MAX) << t;
  EXPECT_EQ(StrToReel("-1.79769313486232E308"), -DBL_MAX);
  for (const char* t : {"1.79769313486233e308", "1.8e308", "1e309"})
    EXPECT_TRUE(std::isinf(StrToReel(t))) << t;
  double x = 0;
  ASSERT_TRUE(TexteReelKw3("-1.79769313486232E+0308", x));
  EXPECT_EQ(x, -DBL_MAX);
  ASSERT_TRUE(TexteReelKw3("-1.79769313486231E+0308", x));
  EXPECT_EQ(x, -MaxDouble);
  ASSERT_TRUE(TexteReelKw3("1.79769313486233E308", x));
  EXPECT_TRUE(std::isinf(x));
}

// While a computation reads the document, opening, appending and emptying
// are refused with a message and change nothing.
TEST_F(DocumentsExtremes, DocumentOccupe) {
  documentType();
  std::string erreur;
  ASSERT_TRUE(EcritDocumentKw3(chemin("autre.kw3"), erreur)) << erreur;
  EcritDocumentXML(chemin("autre.kxml"));
  ++calculsEnCours;
  EXPECT_FALSE(RazDocument());
  EXPECT_FALSE(OuvreDocumentKw3(chemin("autre.kw3")));
  EXPECT_EQ(erreurLecture, messageDocumentOccupe);
  EXPECT_FALSE(OuvreDocumentXML(chemin("autre.kxml")));
  EXPECT_EQ(erreurLecture, messageDocumentOccupe);
  journalHooks().entrees.clear();
  AjouteDocument(chemin("autre.kw3"));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), messageDocumentOccupe);
  ImporteCalculs(chemin("autre.kw3"));
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 2u);
  --calculsEnCours;
  documentIntact();
  EXPECT_TRUE(RazDocument());
  EXPECT_EQ(NbrePages, 0);
}

// Appending a document with an experimental column the open document lacks
// (beyond the document's own experimental columns): offered in the merge
// dialog, created when chosen, and the appended pages computed.
TEST_F(DocumentsExtremes, AjoutAvecColonneNouvelle) {
  AjouteExperimentale("x", Variable);
  AjouteExperimentale("y", Variable);
  AjouteExperimentale("w", Variable);
  Tpage* p = page(2);
  for (int i = 0; i < 2; ++i)
    for (int c = 0; c < 3; ++c) p->ValeurVar[c][static_cast<std::size_t>(i)] = 100 * c + i;
  ConstruitListes();
  std::string erreur;
  ASSERT_TRUE(EcritDocumentKw3(chemin("xyw.kw3"), erreur)) << erreur;
  for (auto reponse : {TreponseFusion::frCreer, TreponseFusion::frIgnorer}) {
    RazDocument();
    AjouteExperimentale("x", Variable);
    AjouteExperimentale("y", Variable);
    Tpage* q = page(2);
    for (int i = 0; i < 2; ++i) {
      q->ValeurVar[0][static_cast<std::size_t>(i)] = 10 + i;
      q->ValeurVar[1][static_cast<std::size_t>(i)] = 20 + i;
    }
    ConstruitListes();
    valeurs().memo = {"z=x+y"};
    std::vector<std::string> l = valeurs().memo;
    ASSERT_TRUE(CompileFeuille(l).succes);
    std::vector<std::string> offerts;
    dialogueFusion = [&](const std::string& nom, const std::vector<std::string>&) {
      offerts.push_back(nom);
      return TchoixFusion{reponse, {}};
    };
    AjouteDocument(chemin("xyw.kw3"));
    ASSERT_EQ(offerts, std::vector<std::string>{"w"});
    ASSERT_EQ(NbrePages, 2);
    EXPECT_DOUBLE_EQ(val(2, "y", 1), 101);
    // The appended page is computed.
    EXPECT_DOUBLE_EQ(val(2, "z", 1), 1 + 101);
    EXPECT_DOUBLE_EQ(val(1, "z", 1), 11 + 21);
    if (reponse == TreponseFusion::frCreer) {
      ASSERT_NE(Q("w"), nullptr);
      EXPECT_EQ(Q("w")->fonct.genreC, g_experimentale);
      EXPECT_DOUBLE_EQ(val(2, "w", 1), 201);
      EXPECT_TRUE(std::isnan(val(1, "w", 0)));
    } else {
      EXPECT_EQ(Q("w"), nullptr);
    }
  }
}

}  // namespace
