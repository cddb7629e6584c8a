// Texts of a value with its uncertainty (parameters of models).
#include <string>

#include "document/aide_document.h"
#include "document/texteparam.h"

namespace {

std::string avecSeparateur(std::string s, char sep) {
  for (char& c : s)
    if (c == ',') c = sep;
  return s;
}

struct Cas {
  int choix;
  double valeur, incert;
  bool avecIncert;
  const char* unite;  // nullptr: an incorrect unit
  const char* attendu;  // written with ','
};

}  // namespace

class TexteParam : public DocumentTest {
protected:
  void TearDown() override {
    modeLatex = false;
    DocumentTest::TearDown();
  }
  static Tunite unite(const char* symbole) {
    Tunite u;
    u.nom = "a";
    if (symbole) {
      u.setNomUnite(symbole);
    } else {
      u.Correct = false;
    }
    return u;
  }
};

TEST_F(TexteParam, TexteParametre) {
  const Cas cas[] = {
      // One digit rounded up: the digit after 0,01 is 2.
      {2, 1.2345, 0.0123, true, "m", "a=(1,23 \u00B10,02)m"},
      // Two significant digits of uncertainty.
      {0, 1.2346, 0.0123, true, "m", "a=(1,235 \u00B10,012)m"},
      // Choice 1: two digits when the leading one is below 4, else one.
      {1, 1.2346, 0.0123, true, "m", "a=(1,235 \u00B10,012)m"},
      {1, 5.67, 0.5, true, "m", "a=(5,7 \u00B10,5)m"},
      // Engineering exponent taken by the unit.
      {0, 1234.6, 12, true, "m", "a=(1,235 \u00B10,012)km"},
      {0, -0.0123456, 0.000012, true, "m", "a=(-12,346 \u00B10,012)mm"},
      // No uncertainty: six decimals and "??".
      {0, 1.2346, NaNd, true, "m", "a=(1,234600 ?\?)m"},
      {0, 1.2346, 0.01, false, "m", "a=(1,234600 ?\?)m"},
      // Uncertainty negligible or zero.
      {0, 1, 1e-9, true, "m", "a=(1,000000 \u00B1 ?!)m"},
      {0, 3.5, 0, true, "m", "a=(3,500000 \u00B1 ?!)m"},
      // A value 0 is written without uncertainty.
      {0, 0, 0.1, true, "m", "a=(0,000000 ?\?)m"},
      // A tiny value keeps its power of ten instead of showing zeros.
      {0, 2.5e-8, NaNd, true, "m", "a=(25,000000 ?\?)nm"},
      // Unknown unit: the power of ten alone, no made-up unit.
      {0, 1234.6, 12, true, nullptr, "a=(1,235 \u00B10,012)\u00B710\u00B3"},
      {0, 1.2346, 0.0123, true, nullptr, "a=(1,235 \u00B10,012)"},
  };
  for (char sep : {',', '.'}) {
    separateurDecimal = sep;
    for (const Cas& c : cas) {
      SCOPED_TRACE(std::string(c.attendu) + " sep " + sep);
      choixChiffresSignif = static_cast<std::uint8_t>(c.choix);
      EXPECT_EQ(TexteParametre(unite(c.unite), c.valeur, c.incert, c.avecIncert),
                avecSeparateur(c.attendu, sep));
    }
  }
}

TEST_F(TexteParam, RepliSurPuissanceDeDix) {
  separateurDecimal = ',';
  // Two-character uncertainty under choice 2: the decimal-exponent form.
  choixChiffresSignif = 2;
  const std::string t = TexteParametre(unite("m"), 52, 31, true);
  EXPECT_EQ(t, TexteValeurIncert(unite("m"), 52, 31));
  EXPECT_NE(t.find("(5 \u00B14)"), std::string::npos) << t;
  EXPECT_EQ(TexteValeurIncert(unite("m"), 1.2345, 0.0123), "a=(1,23 \u00B10,02)m");
  EXPECT_EQ(TexteValeurIncert(unite("m"), 0, 0.0123), "a=(0,000000 ?\?)m");
  EXPECT_EQ(TexteValeurIncert(unite("m"), 2, 0), "a=(2,000000 \u00B1 ?!)m");
}

TEST_F(TexteParam, Latex) {
  separateurDecimal = ',';
  choixChiffresSignif = 2;
  modeLatex = true;
  const std::string t = TexteParametre(unite("m"), 1.2345, 0.0123, true);
  EXPECT_EQ(t.rfind("$a=\\SI{1.23+-0.02}{", 0), 0u) << t;
  EXPECT_EQ(t.back(), '$');
  EXPECT_NE(t.find("}$"), std::string::npos);
  // An incorrect unit keeps its braces balanced.
  const std::string u = TexteParametre(unite(nullptr), 1234.6, 12, true);
  EXPECT_EQ(u, "$a=\\SI{1.23+-0.02}{\\cdot 10^{3}}$");
  int niveau = 0;
  for (char c : u) niveau += c == '{' ? 1 : c == '}' ? -1 : 0;
  EXPECT_EQ(niveau, 0);
}

// In LaTeX, siunitx reads the first argument of \SI as a number: a value
// whose uncertainty is unknown or negligible, or a value that is not a
// number, keeps its mark outside it (pdflatex stopped on "1.037500 ??").
TEST_F(TexteParam, LatexSansIncertitudeLisible) {
  separateurDecimal = '.';
  choixChiffresSignif = 0;
  modeLatex = true;
  struct CasLatex {
    double valeur, incert;
    bool avecIncert;
    const char* attendu;
  };
  const CasLatex cas[] = {
      {1.0375, NaNd, true, "$a=\\SI{1.037500}{\\meter}$ (?\?)"},
      {1.0375, 0.01, false, "$a=\\SI{1.037500}{\\meter}$ (?\?)"},
      {3.5, 0, true, "$a=\\SI{3.500000}{\\meter}$ (?!)"},
      {NaNd, 0.1, true, "$a=\\text{NAN}\\,\\si{\\meter}$ (?\?)"},
  };
  for (const CasLatex& c : cas) {
    const std::string t = TexteParametre(unite("m"), c.valeur, c.incert, c.avecIncert);
    EXPECT_EQ(t, c.attendu);
    const std::size_t debut = t.find("\\SI{");
    if (debut != std::string::npos) {
      const std::string nombre = t.substr(debut + 4, t.find('}', debut) - debut - 4);
      EXPECT_EQ(nombre.find_first_not_of("0123456789.+-eE"), std::string::npos) << t;
    }
  }
}

TEST_F(TexteParam, ParametresDePageEtGlobaux) {
  separateurDecimal = ',';
  auto* p = nouvellePage(0);
  NbreParametres[ParamNormal] = 1;
  parametres[rangParam(ParamNormal)][1]->nom = "k";
  p->ValeurParam[ParamNormal][1] = 1.2346;
  p->incertParam[1] = 0.0123;
  p->incert95Param[1] = 0.0246;
  p->ParamAjustes = true;
  EXPECT_EQ(p->ParamEtPrec(1, true), "k=(1,235 \u00B10,012)");
  EXPECT_EQ(p->ParamEtPrec(1, false), "k=(1,235 \u00B10,025)");
  EXPECT_EQ(p->ParamEtPrec(2, true), "");
  p->ParamAjustes = false;
  EXPECT_EQ(p->ParamEtPrec(1, true), "k=(1,234600 ?\?)");

  NbreParametres[ParamGlb] = 1;
  Tgrandeur* g = parametres[rangParam(ParamGlb)][1];
  g->nom = "E";
  g->valeurCourante = 2.5;
  incertParamGlb[1] = 0.11;
  incert95ParamGlb[1] = 0.22;
  EXPECT_EQ(ParamGlbEtPrec(1, true), "E=(2,50 \u00B10,11)");
  EXPECT_EQ(ParamGlbEtPrec(1, false), "E=(2,50 \u00B10,22)");
  EXPECT_EQ(ParamGlbEtPrec(0, true), "");
  EXPECT_EQ(ParamGlbEtPrec(2, true), "");
}
