// LaTeX text of expressions: the rules by operator and function, the
// equations by kind of calculation, the preamble and tables, and a sheet
// holding every kind of function that pdflatex compiles.
#include <cstdlib>
#include <fstream>

#include "datawindow/aide_valeurs.h"
#include "document/modeles.h"
#include "exports/latex.h"
#include "graph/latexgraphe.h"
#include "numeric/dossiers.h"
#include "numeric/latexcar.h"

namespace {

// Drives the exporter through small documents and compares the LaTeX it appends to the global
// ListeLatex. A quantity's equation needs document() and usually compile() first, then IndexNom to
// find it. The list is shared state, so tests empty it or start a new document before counting,
// and read lines by index or from the end. The last test goes further: it saves the whole list to
// a folder of its own and runs pdflatex on it when that program is installed.
class LatexTexteTest : public aide::ValeursTest {
protected:
  // The equation line of quantity nom after the sheet compiled.
  static std::string equation(const std::string& nom) {
    // Emptied first so that back() can only be a line written by this call. When nothing is
    // written the marker is returned, which no expected equation can equal.
    RazListeLatex();
    AjouteEquationLatex(IndexNom(nom));
    return ListeLatex.empty() ? std::string("<rien>") : ListeLatex.back();
  }
};

TEST_F(LatexTexteTest, Regles) {
  document({{"x", ""}, {"a", ""}, {"b", ""}, {"c", ""}}, 1, 3);
  struct Cas {
    const char* ligne;
    const char* latex;
  };
  // Brackets go where LaTeX already groups: a^(b+c) becomes a braced exponent and a/(b+c) a
  // fraction. They stay where dropping them would change the value, as in a*(b+c), a-(b+c) or the
  // base of (a+b)^3.
  const Cas cas[] = {
      {"y1=a*(b+c)", "\\[ y1=a\\cdot (b+c) \\]"},
      {"y2=a^(b+c)", "\\[ y2=a^{b+c} \\]"},
      {"y3=(a+b)^3", "\\[ y3=(a+b)^{3} \\]"},
      {"y4=a/(b+c)", "\\[ y4=\\frac{a}{b+c} \\]"},
      {"y5=a-(b+c)", "\\[ y5=a-(b+c) \\]"},
      {"y6=sin(x)", "\\[ y6=\\sin (x) \\]"},
      {"y7=exp(a/b)", "\\[ y7=\\exp \\left(\\frac{a}{b}\\right) \\]"},
      {"y8=sqrt(x)", "\\[ y8=\\sqrt{x} \\]"},
      {"y9=0.5*pi*x", "\\[ y9=0.5\\cdot \\pi\\cdot x \\]"},
      {"y10=ath(x)+ach(x)+ash(x)", "\\[ y10=\\operatorname{atanh} (x)+\\operatorname{acosh} (x)+\\operatorname{asinh} (x) \\]"},
      {"y11=sinc(x)+erf(x)", "\\[ y11=\\operatorname{sinc} (x)+\\operatorname{erf}(x) \\]"},
      {"y12=abs(x)", "\\[ y12=\\| x \\| \\]"},
      {"y13=round(x)", "\\[ y13=round(x) \\]"},
  };
  // The formulas are compiled in one call before the first is exported, so each case needs a name
  // of its own.
  std::vector<std::string> lignes;
  for (const Cas& c : cas) lignes.push_back(c.ligne);
  ASSERT_TRUE(compile(lignes).succes);
  for (const Cas& c : cas) {
    // The text before the equals sign is the quantity's name: "y10=ath(x)+..." gives "y10".
    const std::string n = std::string(c.ligne).substr(0, std::string(c.ligne).find('='));
    EXPECT_EQ(equation(n), c.latex) << c.ligne;
  }
}

TEST_F(LatexTexteTest, PointDecimalQuelQueSoitLeSeparateur) {
  // The formula is typed with a point in both passes. Only the global separator changes, and 1.5
  // must come out the same.
  for (char s : {',', '.'}) {
    redemarre();
    separateurDecimal = s;
    document({{"x", ""}}, 1, 2);
    ASSERT_TRUE(compile({"y=1.5*x"}).succes);
    EXPECT_EQ(equation("y"), "\\[ y=1.5\\cdot x \\]");
  }
}

TEST_F(LatexTexteTest, PiecewiseEtSi) {
  document({{"x", ""}}, 1, 3);
  // In PIECEWISE a test and its value go in pairs and a lone last value is the default: x<0 gives
  // -1, otherwise 2.
  ASSERT_TRUE(compile({"p=PIECEWISE(x<0,-1,2)", "s=IF(x>0,1,2)"}).succes);
  // The chain ends with an element without test: an empty row, then the
  // final value as the "else" row.
  EXPECT_EQ(equation("p"), "\\[ p=\\begin{dcases} x<0& -1\\\\ & \\\\ \\text{else} & 2\\\\ \\end{dcases} \\]");
  // IF is written as a sentence in a single line, without the cases environment used for
  // PIECEWISE.
  EXPECT_EQ(equation("s"), "\\[ s= \\textrm{if } x>0 \\quad \\textrm{ then } 1 \\quad \\textrm{ else } 2 \\]");
}

TEST_F(LatexTexteTest, GenresSansEquation) {
  document({{"x", ""}}, 1, 3);
  EXPECT_EQ(equation("x"), "<rien>");  // experimental, no comment
  grandeurs[IndexNom("x")]->fonct.expression = "position";
  EXPECT_EQ(equation("x"), "\\[ x=\\text{position} \\]");
  // Unescaped, the percent sign would start a LaTeX comment and swallow the closing brace, and the
  // underscore is an error outside math mode.
  grandeurs[IndexNom("x")]->fonct.expression = "50 % de x_0";
  EXPECT_EQ(equation("x"), "\\[ x=\\text{50 \\% de x\\_0} \\]");
}

TEST_F(LatexTexteTest, PreambuleEtTableau) {
  DebutDocumentLatex("Titre", "Moi", "01/02/2026");
  // Asserted rather than expected, because the indexed reads below would run past the end of a
  // shorter list.
  ASSERT_EQ(ListeLatex.size(), 22u);
  EXPECT_EQ(ListeLatex[0], "%!TEX encoding = UTF-8 Unicode");
  // A title given heads the document.
  EXPECT_EQ(ListeLatex[16], "\\title{Titre}");
  EXPECT_EQ(ListeLatex[17], "\\author{Moi}");
  EXPECT_EQ(ListeLatex[18], "\\date{01/02/2026}");
  EXPECT_EQ(ListeLatex[21], "\\maketitle");
  // Without one, the title block stays commented out.
  DebutDocumentLatex("", "Moi", "01/02/2026");
  ASSERT_EQ(ListeLatex.size(), 22u);
  EXPECT_EQ(ListeLatex[16], "%\\title{}");
  EXPECT_EQ(ListeLatex[17], "%\\author{Moi}");
  EXPECT_EQ(ListeLatex[18], "%\\date{01/02/2026}");
  EXPECT_EQ(ListeLatex[21], "%\\maketitle");
  DebutDocumentLatex("Titre", "Moi", "01/02/2026");
  TgrilleTexte g(3, 2, [](int c, int r) { return std::to_string(c) + std::to_string(r); });
  AjouteTableauLatex(g);
  // Starting a document again drops the previous lines, so the preamble is back to 22 lines and
  // index 22 is the first one added after it.
  const std::vector<std::string> fin(ListeLatex.begin() + 22, ListeLatex.end());
  // The grid callback receives the column, then the row, so "10" is column 1 of row 0. The tabular
  // format has one c for each of the three columns.
  EXPECT_EQ(fin, (std::vector<std::string>{"", "\\begin{tabular}{|c|c|c|}", "00 & 10 & 20\\\\", "01 & 11 & 21\\\\",
                                           "\\end{tabular}"}));
  // In a header a bare unit command must be wrapped in si, as it means nothing alone, whereas a
  // cell already between dollars is left as it is.
  TgrilleTexte u(2, 1, [](int c, int) { return c == 0 ? std::string("\\meter") : std::string("$\\si{s}$"); });
  AjouteTableauLatex(u);
  // The last line closes the tabular, so the one before it is the last row.
  EXPECT_EQ(ListeLatex[ListeLatex.size() - 2], "\\si{\\meter} & $\\si{s}$\\\\");
  AjouteItemLatex("$x$");
  AjouteItemLatex("50 %");
  AjouteParagrapheLatex("Modélisation");
  EXPECT_EQ(ListeLatex[ListeLatex.size() - 3], "\\item \\$x\\$");  // a text, never LaTeX
  EXPECT_EQ(ListeLatex[ListeLatex.size() - 2], "\\item 50 \\%");
  EXPECT_EQ(ListeLatex.back(), "\\paragraph{Modélisation}");
}

// Numbers as the program shows them become LaTeX numbers; other texts are
// not numbers.
TEST_F(LatexTexteTest, NombresAffichesEnLatex) {
  struct Cas {
    const char* affiche;
    const char* latex;  // nullptr: not a number
  };
  // The comma becomes a point, and a power of ten, in superscripts or after E, becomes the
  // exponent of num. Digits are kept as shown: 1.000 keeps its zeros and E-03 its leading zero. A
  // second separator, or an exponent with no digits, makes the text not a number.
  const Cas cas[] = {{"15", "15"},
                     {"-1,25", "-1.25"},
                     {"0.5", "0.5"},
                     {"1.000\u00B710\u207B\u2075", "\\num{1.000e-5}"},
                     {"-2,50\u00B710\u00B9\u00B2", "\\num{-2.50e12}"},
                     {"3\u00D710\u2074", "\\num{3e4}"},
                     {"2,5E-03", "\\num{2.5e-03}"},
                     {"1E5", "\\num{1e5}"},
                     {"NAN", nullptr},
                     {"1,2,3", nullptr},
                     {"12/05/2026", nullptr},
                     {"2E", nullptr},
                     {"x", nullptr},
                     {"", nullptr},
                     {"1.5\u00B710\u207B", nullptr}};
  for (const Cas& c : cas) {
    std::string l;
    // The return value is compared with whether a LaTeX text is expected. The output string is
    // read only for texts that are numbers.
    EXPECT_EQ(NombreAfficheVersLatex(c.affiche, l), c.latex != nullptr) << c.affiche;
    if (c.latex) {
      EXPECT_EQ(l, c.latex) << c.affiche;
    }
  }
  // In a table: numbers converted, texts escaped, LaTeX kept.
  RazListeLatex();
  TgrilleTexte g(4, 1, [](int c, int) {
    const char* t[] = {"1,000\u00B710\u207B\u2075", "x_0 (50 %)", "$u(x)$", "\\meter"};
    return std::string(t[c]);
  });
  AjouteTableauLatex(g);
  EXPECT_EQ(ListeLatex[ListeLatex.size() - 2], "\\num{1.000e-5} & x\\_0 (50 \\%) & $u(x)$ & \\si{\\meter}\\\\");
}

// The document's texts never become LaTeX: names, meanings, titles, items
// and the cells below a table's headers are escaped; in the headers only
// the program's own LaTeX stands as it is.
TEST_F(LatexTexteTest, TextesDuDocumentEchappes) {
  const std::string lire = "\\input{../secret}";
  // TeX reads ^^5c as the character of hexadecimal code 5c, a backslash, so the carets are escaped
  // as well as the backslash. The mbox ends the command name before the next letter, which would
  // otherwise join it.
  EXPECT_EQ(StrToLatex(lire + "^^5c$~_%"),
            "\\mbox{\\textbackslash}input\\{../secret\\}\\mbox{\\textasciicircum}\\mbox{\\textasciicircum}5c\\$"
            "\\mbox{\\textasciitilde}\\_\\%");
  // Line breaks inside a title or an author become spaces, so each stays on its line. The lone
  // closing brace is escaped, otherwise it would end the date's argument early.
  DebutDocumentLatex("a\n\\input{x}", "b\r%", "}");
  EXPECT_EQ(ListeLatex[16], "\\title{a \\textbackslash{}input\\{x\\}}");
  EXPECT_EQ(ListeLatex[17], "\\author{b \\%}");
  EXPECT_EQ(ListeLatex[18], "\\date{\\}}");
  RazListeLatex();
  TgrilleTexte g(3, 3, [&lire](int c, int r) {
    // The table is indexed by row then column, the reverse of the callback's arguments. Rows 0 and
    // 1 act as headers, where formulas between dollars and plain unit commands are kept. Row 2 is
    // data, where the same dollars are escaped.
    const std::string t[3][3] = {{"$u(x)$", "\\input{a}", "$\\alpha$"},
                                 {"\\kilo\\meter", "\\SI{1}{\\meter}^^5c", "a\\b{"},
                                 {"$" + lire + "$", "\\SI{1}{\\meter}", "1 \\ 2 % pres"}};
    return t[r][c];
  });
  AjouteTableauLatex(g);
  // Index 0 is the blank line and index 1 opens the tabular, so the three rows are at 2, 3 and 4.
  EXPECT_EQ(ListeLatex[2], "$u(x)$ & \\textbackslash{}input\\{a\\} & $\\alpha$\\\\");
  EXPECT_EQ(ListeLatex[3],
            "\\si{\\kilo\\meter} & \\textbackslash{}SI\\{1\\}\\{\\textbackslash{}meter\\}\\textasciicircum{}"
            "\\textasciicircum{}5c & a\\textbackslash{}b\\{\\\\");
  EXPECT_EQ(ListeLatex[4],
            "\\$\\textbackslash{}input\\{../secret\\}\\$ & \\textbackslash{}SI\\{1\\}\\{\\textbackslash{}meter\\} & "
            "1 \\textbackslash{} 2 \\% pres\\\\");
}

// Every kind of function of the sheet, and the models, in a document that
// pdflatex compiles.
TEST_F(LatexTexteTest, DocumentCompile) {
  // Values are 1 + row + column, so x runs from 1 to 5 and ω from 2 to 6. That keeps ln(x) and 1/x
  // defined, x/10 at most 0.5 for asin and ath, and x+1 at least 2 for ach.
  document({{"x", "s"}, {"ω", "rad/s"}}, 1, 5, [](int c, int i, int) { return 1.0 + i + c; });
  const std::vector<std::string> lignes = {
      "f1=abs(x)+sign(x)+ech(x)+int(x)+ceil(x)+floor(x)+frac(x)+round(x)",
      "f2=atan(x/2)+sqrt(x)+exp(x/3)+ln(x)+log(x)+x^2",
      "f3=sin(x)+cos(x)+tan(x)+sinc(x)+erf(x)+asin(x/10)+acos(x/10)",
      "f4=gamma(x)+fact(x)+ch(x)+sh(x)+th(x)+ath(x/10)+ach(x+1)+ash(x)",
      "f5=(x+1)^3+x*(x+1)+x/(x+1)+1/x+x^(x+1)-(x+1)+pi*ω",
      "f6=IF(x>2,1,2)+PIECEWISE(x<2,-1,x<3,0,1)",
      "f7=x[2]+max(x)+min(x)+moy(x)",
      "f8=diff(ω,x)",
      "f9=intg(ω,x)"};
  ASSERT_TRUE(compile(lignes).succes) << derniereErreur();
  grandeurs[IndexNom("x")]->fonct.expression = "temps (50 % de t_0)";
  DebutDocumentLatex("Essai", "Prof", "01/01/2026");
  // Goes through the quantities by index, so x is exported too, with the comment just given to it.
  for (int i = 0; i < NbreGrandeurs; ++i) AjouteEquationLatex(i);
  AjouteTexteLatex("Texte avec 50 % & _ et ω");
  TgrilleTexte g(2, 2, [](int c, int r) { return std::to_string(c + r); });
  AjouteTableauLatex(g);
  // Cells as the windows show them: Greek names, superscript powers.
  TgrilleTexte h(3, 2, [](int c, int r) {
    const char* t[2][3] = {{"\u0394t", "u(\u03C9)", "m/s\u00B2"},
                           {"1,000\u00B710\u207B\u2075", "-2,5E-03", "50 %"}};
    return std::string(t[r][c]);
  });
  AjouteTableauLatex(h);
  FinDocumentLatex();
  for (const std::string& l : ListeLatex) EXPECT_EQ(l.find("\\newline"), std::string::npos) << l;
  const std::string dossier = RepertoireTempPrive();
  ASSERT_FALSE(dossier.empty());
  const std::string rep = JoinChemin(dossier, "latex_essai");
  std::system(("mkdir -p '" + rep + "'").c_str());
  std::string erreur;
  ASSERT_TRUE(SauveDocumentLatex(JoinChemin(rep, "essai.tex"), erreur)) << erreur;
  // The skip comes after the text checks and the save, so these still run on a machine without
  // pdflatex.
  if (std::system("command -v pdflatex >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdflatex absent";
  // Nonstop mode keeps pdflatex from waiting for an answer at the keyboard, and halt-on-error
  // gives a non-zero status at the first error.
  const int r = std::system(("cd '" + rep + "' && pdflatex -interaction=nonstopmode -halt-on-error essai.tex " +
                             ">essai.sortie 2>&1")
                                .c_str());
  if (r != 0) {
    std::ifstream f(JoinChemin(rep, "essai.sortie"));
    std::string t((std::istreambuf_iterator<char>(f)), {});
    // Shows the end of the log, where pdflatex stopped: 5000 characters are printed from 2000. The
    // failure is not fatal, so the folder is still removed below.
    ADD_FAILURE() << t.substr(t.size() > 3000 ? t.size() - 3000 : 0);
  }
  std::system(("rm -rf '" + rep + "'").c_str());
}

}  // namespace
