// Real numbers are read one way: one table of texts (signs, exponents,
// values beyond the doubles, blanks, decimal comma, texts that are no
// number) through the reader itself, a text table, a .kw3 and a .kxml
// document.
#include <cfloat>
#include <cmath>
#include <string>

#include "docfiles/aide_fusion_xml.h"
#include "docfiles/ouverture.h"
#include "docfiles/xmldoc.h"
#include "numeric/fonctionsgamma.h"
#include "numeric/litnombre.h"

using namespace aide;

namespace {

constexpr double inf = HUGE_VAL;
constexpr double refuse = -12345.678;  // not a number: refused

struct Cas {
  const char* texte;
  double valeur;     // or refuse
  bool virgule;      // a decimal comma (read where the format allows one)
  bool blancs;       // blanks around (only a field of its own keeps them)
  bool lettres;      // letters a text table may take for a heading
};

const Cas cas[] = {
    {"1.5", 1.5, false, false, false},
    {"-2.25", -2.25, false, false, false},
    {"+3", 3, false, false, false},
    {"1e3", 1000, false, false, false},
    {"1E+3", 1000, false, false, false},
    {"2.5e-3", 2.5e-3, false, false, false},
    {".5", 0.5, false, false, false},
    {"7.", 7, false, false, false},
    {"123456789012345678901234567890", 1.2345678901234568e29, false, false, false},
    {"1e999", inf, false, false, false},
    {"-1e999", -inf, false, false, false},
    {"1e-999", 0, false, false, false},
    {"1.79769313486231E308", MaxDouble, false, false, false},
    {"-1.79769313486232E308", -DBL_MAX, false, false, false},
    {"1.79769313486233e308", inf, false, false, false},
    {"-Inf", -inf, false, false, true},
    {" 4.5 ", 4.5, false, true, false},
    {"1,5", 1.5, true, false, false},
    {"1.2.3", refuse, false, false, false},
    {"--1", refuse, false, false, false},
    {"1e", refuse, false, false, false},
    {"e5", refuse, false, false, false},
    {"0x10", refuse, false, false, true},
};

::testing::AssertionResult lu(double obtenu, double attendu) {
  if (std::isnan(attendu) ? std::isnan(obtenu) : obtenu == attendu && std::signbit(obtenu) == std::signbit(attendu))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "lu " << obtenu << ", attendu " << attendu;
}

class LectureReels : public DocFichiersTest {
protected:
  // One variable x on one page: 7777.25 then 2; the document's text, in
  // which the first value is written sentinelle.
  std::string modele(const std::string& extension) {
    const int x = AjouteExperimentale("x", Variable);
    Tpage* p = page(2);
    p->ValeurVar[x][0] = 7777.25;
    p->ValeurVar[x][1] = 2;
    ConstruitListes();
    const std::string nom = chemin("modele" + extension);
    std::string erreur;
    if (extension == ".kw3")
      EXPECT_TRUE(EcritDocumentKw3(nom, erreur)) << erreur;
    else
      EcritDocumentXML(nom);
    RazDocument();
    std::string t = contenu(nom);
    EXPECT_NE(t.find(sentinelle(extension)), std::string::npos) << extension;
    return t;
  }
  static std::string sentinelle(const std::string& extension) {
    return extension == ".kw3" ? TexteReelDocument(7777.25) : "7777.25";
  }
  // The document's text with the first value written texte.
  static std::string avec(std::string t, const std::string& extension, const char* texte) {
    const std::string s = sentinelle(extension);
    return t.replace(t.find(s), s.size(), texte);
  }
};

}  // namespace

// The reader itself: with '.' as separator, a comma is no number.
TEST(LecteurReels, TableDesCas) {
  for (const Cas& c : cas) {
    double x = refuse;
    const bool ok = TexteReel(RogneBlancs(c.texte), '.', x);
    EXPECT_EQ(ok, c.valeur != refuse && !c.virgule) << c.texte;
    if (ok) {
      EXPECT_TRUE(lu(x, c.valeur)) << c.texte;
    }
    EXPECT_TRUE(lu(StrToReel(c.texte), c.valeur == refuse ? NaNd : c.valeur)) << c.texte;
  }
}

// A text table: the number in the second column; a text that is no number
// leaves the cell empty (a word may make a heading line instead).
TEST_F(LectureReels, TableauTexte) {
  for (const Cas& c : cas) {
    if (c.lettres) continue;
    RazDocument();
    const std::string nom = chemin("tableau.txt");
    ecrit(nom, std::string("n\tx\n1\t") + c.texte + "\n2\t2\n");
    ASSERT_TRUE(LitFichier(nom, false)) << c.texte;
    ASSERT_EQ(pages[1]->nmes(), 2) << c.texte;
    EXPECT_TRUE(lu(val(1, "x", 0), c.valeur == refuse ? NaNd : c.valeur)) << c.texte;
  }
}

// A .kw3 document: its lines are written with '.', so a comma or a text
// that is no number makes the file unreadable.
TEST_F(LectureReels, DocumentKw3) {
  const std::string t = modele(".kw3");
  for (const Cas& c : cas) {
    if (c.blancs) continue;  // blanks separate the values of a row
    RazDocument();
    const std::string nom = chemin("cas.kw3");
    ecrit(nom, avec(t, ".kw3", c.texte));
    const bool lisible = c.valeur != refuse && !c.virgule;
    ASSERT_EQ(OuvreDocumentKw3(nom), lisible) << c.texte;
    if (lisible) {
      EXPECT_TRUE(lu(val(1, "x", 0), c.valeur)) << c.texte;
    }
  }
}

// A .kxml document: a value that is no number is empty (NaN); a comma is
// read as the separator.
TEST_F(LectureReels, DocumentKxml) {
  const std::string t = modele(".kxml");
  for (const Cas& c : cas) {
    if (c.blancs) continue;  // blanks separate the values of a list
    RazDocument();
    const std::string nom = chemin("cas.kxml");
    ecrit(nom, avec(t, ".kxml", c.texte));
    ASSERT_TRUE(OuvreDocumentXML(nom)) << c.texte << " " << erreurLecture;
    EXPECT_TRUE(lu(val(1, "x", 0), c.valeur == refuse ? NaNd : c.valeur)) << c.texte;
  }
}
