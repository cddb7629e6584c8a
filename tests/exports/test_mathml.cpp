// MathML of expressions and the page of the formula tab, and the layout of
// its formulas with a fixed-width measure (no display needed).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <random>
#include <fstream>
#include <iterator>
#include <sstream>

#include "datawindow/aide_valeurs.h"
#include "exports/formules.h"
#include "exports/mathml.h"
#include "document/modeles.h"
#include "modelling/modelisation.h"
#include "numeric/utf8.h"

namespace {

// Checks the MathML in three ways, starting from a document that is compiled and then exported to
// the global pageMathML. Some tests compare the markup character for character. Another writes
// hundreds of formulas, parses them back into a tree with litElements, computes them with
// Evaluation and compares the results with the engine's own values. The layout tests pass markup
// to DisposeFormule or DisposePage with a fixed measure, then compare the positions of the traces.
class MathMLTest : public aide::ValeursTest {
protected:
  static std::string formule(const std::string& nom) {
    // Without clearing, front() would return the first equation of an earlier call. An empty
    // result means that nothing was written for this quantity.
    pageMathML.clear();
    AjouteEquationMathML(IndexNom(nom));
    return pageMathML.empty() ? std::string() : pageMathML.front();
  }
};

// The wrapper around each equation, so that the expected texts below give only what lies inside.
const std::string S = "<m:math display='block'><m:semantics>", E = "</m:semantics></m:math>";

TEST_F(MathMLTest, PageDeY2x3) {
  document({{"x", ""}}, 1, 3);
  ASSERT_TRUE(compile({"y=2*x+3"}).succes);
  std::string erreur;
  // The returned name is empty on failure, with the reason left in erreur.
  const std::string nom = AfficheMathML(erreur);
  ASSERT_FALSE(nom.empty()) << erreur;
  // Only the end of the name is compared, which leaves the folder in front of it free.
  EXPECT_EQ(nom.substr(nom.size() - NomPageMathML().size()), NomPageMathML());
  std::ifstream f(nom);
  std::vector<std::string> lignes;
  for (std::string l; std::getline(f, l);) lignes.push_back(l);
  // The head takes 23 lines, indexes 0 to 22 with the opening body tag as its last. The other four
  // are the heading, the equation, a line break and the closing body tag.
  ASSERT_EQ(lignes.size(), 23u + 4u);
  EXPECT_EQ(lignes[0], "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD W3 HTML//EN\">");
  EXPECT_EQ(lignes[1], "<html xmlns:m=\"http://www.w3.org/1998/Math/MathML\" lang=\"en\">");
  EXPECT_EQ(lignes[4], "<title>Korvanel</title>");
  EXPECT_EQ(lignes[6], "<?import namespace=\"m\" implementation=\"#MathPlayer\" ?>");
  EXPECT_EQ(lignes[22], "<body>");
  EXPECT_EQ(lignes[23], "<p><b>Grandeurs</b></p>");
  // The product has a row of its own inside the sum's row, so the grouping of 2*x survives in the
  // markup.
  EXPECT_EQ(lignes[24], S + "<m:mi>y</m:mi><m:mo>=</m:mo><m:mrow><m:mrow><m:mn>2</m:mn><m:mo>&#x00B7;</m:mo>"
                            "<m:mi>x</m:mi></m:mrow><m:mo>+</m:mo><m:mn>3</m:mn></m:mrow>" + E);
  EXPECT_EQ(lignes[25], "<br/>");
  EXPECT_EQ(lignes[26], "</body>");
}

// Every running copy shares the private temporary folder: each writes its
// own page, and another copy's page leaves this one's as it was.
TEST_F(MathMLTest, UnePageParCopie) {
  document({{"x", ""}}, 1, 3);
  ASSERT_TRUE(compile({"y=2*x+3"}).succes);
  std::string erreur;
  const std::string nom = AfficheMathML(erreur);
  ASSERT_FALSE(nom.empty()) << erreur;
  // Opened before the fork so that both processes share it. It brings back the name of the child's
  // page, which the parent has no other way to learn.
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  // The child starts with a copy of the memory, compiled document included, but has its own
  // process id. Compiling w there leaves the parent's document untouched.
  const pid_t autre = ::fork();
  ASSERT_GE(autre, 0);
  if (autre == 0) {
    // The other copy, with a document of its own.
    std::string e;
    const std::string n = compile({"w=3*x"}).succes ? AfficheMathML(e) : std::string();
    // A short write or an empty name becomes exit status 1, which the parent checks. Leaving
    // through _exit keeps the child from running the rest of the tests or the parent's exit
    // handlers.
    const bool ecrit = ::write(tube[1], n.data(), n.size()) == static_cast<ssize_t>(n.size());
    ::_exit(ecrit && !n.empty() ? 0 : 1);
  }
  ::close(tube[1]);
  std::string nomAutre;
  char bloc[256];
  // The loop ends when read returns 0, which happens only once no process holds the writing end.
  // That is why the parent closed its own copy first. A name longer than 256 bytes is gathered
  // over several reads.
  for (ssize_t n; (n = ::read(tube[0], bloc, sizeof bloc)) > 0;) nomAutre.append(bloc, static_cast<std::size_t>(n));
  ::close(tube[0]);
  int statut = 0;
  ASSERT_EQ(::waitpid(autre, &statut, 0), autre);
  ASSERT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
  EXPECT_NE(nomAutre, nom);
  // Read only after the child has ended, so that anything it wrote over this page would show.
  std::ifstream f(nom);
  const std::string page((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_NE(page.find("<m:mi>y</m:mi>"), std::string::npos);
  EXPECT_EQ(page.find("<m:mi>w</m:mi>"), std::string::npos);
  // The child leaves without cleaning up, so the parent removes its page.
  std::remove(nomAutre.c_str());
}

TEST_F(MathMLTest, Regles) {
  document({{"x", ""}, {"a", ""}, {"b", ""}, {"vit", ""}, {"ω", ""}}, 1, 3);
  struct Cas {
    const char* ligne;
    const char* corps;
  };
  // A bracketed right factor comes out as mfenced and a left one between two operator marks, while
  // a fraction needs neither. A name of several letters such as vit is marked italic, and ω
  // becomes its decimal entity, 969.
  const Cas cas[] = {
      {"y1=x*(a+b)", "<m:mrow><m:mi>x</m:mi><m:mo>&#x00B7;</m:mo><m:mfenced><m:mrow><m:mi>a</m:mi><m:mo>+</m:mo>"
                     "<m:mi>b</m:mi></m:mrow></m:mfenced></m:mrow>"},
      {"y2=(a+b)*x", "<m:mrow><m:mo>(</m:mo><m:mrow><m:mi>a</m:mi><m:mo>+</m:mo><m:mi>b</m:mi></m:mrow><m:mo>)</m:mo>"
                     "<m:mo>&#x00B7;</m:mo><m:mi>x</m:mi></m:mrow>"},
      {"y3=a/(b+x)", "<m:mfrac><m:mi>a</m:mi><m:mrow><m:mi>b</m:mi><m:mo>+</m:mo><m:mi>x</m:mi></m:mrow></m:mfrac>"},
      {"y4=0.5*vit", "<m:mrow><m:mn>0.5</m:mn><m:mo>&#x00B7;</m:mo><m:mi mathvariant='italic'>vit</m:mi></m:mrow>"},
      {"y5=sqrt(ω)", "<m:msqrt><m:mrow><m:mi>&#969;</m:mi></m:mrow></m:msqrt>"},
      {"y6=sin(x)", "<m:mi type='function'>sin</m:mi><m:mo>(</m:mo><m:mi>x</m:mi><m:mo>)</m:mo>"},
      {"y7=abs(x)", "<m:mo>|</m:mo><m:mi>x</m:mi><m:mo>|</m:mo>"},
  };
  std::vector<std::string> lignes;
  for (const Cas& c : cas) lignes.push_back(c.ligne);
  ASSERT_TRUE(compile(lignes).succes) << derniereErreur();
  for (const Cas& c : cas) {
    const std::string n = std::string(c.ligne).substr(0, std::string(c.ligne).find('='));
    // The left side is built with NomMathML, so a failure here points to the body or to the
    // wrapper.
    EXPECT_EQ(formule(n), S + NomMathML(n) + "<m:mo>=</m:mo>" + c.corps + E) << c.ligne;
  }
}

// A model parameter fitted through its inverse (its tree multiplies by
// 1/τ) is written as the divisor it is in the model: t/τ, not t·τ.
TEST_F(MathMLTest, ParametreAjustePar1SurSaValeur) {
  document({{"t", "s"}, {"u", "V"}}, 1, 10);
  Tmodelisation m;
  m.lignesModele = {"u=E*(1-exp(-t/tau))"};
  m.CompileModele();
  ASSERT_TRUE(m.etatModele.test(ModeleDefini));
  // Parameters are numbered from 1, so 0 is free to mean not found. Searching by name avoids
  // relying on the order in which the model's parameters are met.
  int k = 0;
  for (int i = 1; i <= NbreParametres[ParamNormal]; ++i)
    if (parametres[rangParam(ParamNormal)][i]->nom == "tau") k = i;
  ASSERT_GT(k, 0);
  // If tau were not fitted through its inverse, the checks below would pass without testing this
  // case.
  ASSERT_TRUE(parametreInverse[k]);
  const std::string t = ElementMathML(modeles[1]->calcul);
  // Both directions are checked: the fraction t over tau is present, and no product has tau as its
  // right factor.
  EXPECT_NE(t.find("<m:mfrac><m:mi>t</m:mi>" + NomMathML("tau") + "</m:mfrac>"), std::string::npos) << t;
  EXPECT_EQ(t.find("&#x00B7;" + NomMathML("tau")), std::string::npos) << t;
}

// A small MathML reader, independent of the program's: the markup read as
// a tree, the arity of every fraction, power, root and script checked, and
// its value computed with the usual rules (a row read as an expression of
// its elements: + - · between operands, brackets, |...|, functions, an
// indexed name).
struct Noeud {
  // The name is kept without its m: prefix. An element holding only text has it in texte, decoded,
  // and no children. Text lying among other elements becomes a child named #texte.
  std::string nom, texte;
  bool fonction = false;
  std::vector<Noeud> enfants;
};

std::string decodeEntites(const std::string& t) {
  std::string r;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '&') {
      r += t[i];
      continue;
    }
    const std::size_t f = t.find(';', i);
    const std::string e = t.substr(i + 1, f - i - 1);
    // Left on the semicolon, which the loop's own increment then steps over.
    i = f;
    // These three names and the numeric forms are decoded. Another name is put back as it was,
    // with its ampersand and semicolon.
    if (e == "amp") r += '&';
    else if (e == "lt") r += '<';
    else if (e == "gt") r += '>';
    else if (e[0] == '#') {
      // In "#x00B7" the digits start at position 2 in base 16 and give the middle dot. In "#969"
      // they start at position 1 in base 10 and give ω.
      const bool hexa = e[1] == 'x';
      const unsigned long c = std::stoul(e.substr(hexa ? 2 : 1), nullptr, hexa ? 16 : 10);
      r += utf8::encode(static_cast<char32_t>(c));
    } else {
      r += "&" + e + ";";
    }
  }
  return r;
}

// Elements from position i up to the closing tag of the parent (or the end).
std::vector<Noeud> litElements(const std::string& s, std::size_t& i, std::string& erreur) {
  // The position and the error are shared by all levels of the recursion, so each level resumes
  // where the inner one stopped and an error ends them all.
  std::vector<Noeud> r;
  while (i < s.size() && erreur.empty()) {
    if (s[i] != '<') {
      const std::size_t f = s.find('<', i);
      std::string t = s.substr(i, f == std::string::npos ? std::string::npos : f - i);
      i = f == std::string::npos ? s.size() : f;
      // Text made only of blanks is dropped, so spacing between elements does not count as a child
      // when arity is checked.
      if (t.find_first_not_of(" \t") != std::string::npos) r.push_back({"#texte", decodeEntites(t), false, {}});
      continue;
    }
    const std::size_t f = s.find('>', i);
    if (f == std::string::npos) {
      erreur = "balise non fermée";
      break;
    }
    const std::string balise = s.substr(i + 1, f - i - 1);
    i = f + 1;
    // The position is already past the closing tag, so the caller goes on with the next sibling.
    if (balise[0] == '/') return r;
    Noeud n;
    // The name stops at the first space or slash: "m:mi mathvariant='italic'" gives "m:mi", then
    // "mi". With neither, the whole tag is the name.
    const std::size_t finNom = balise.find_first_of(" /");
    n.nom = balise.substr(0, finNom);
    if (n.nom.rfind("m:", 0) == 0) n.nom.erase(0, 2);
    n.fonction = balise.find("type='function'") != std::string::npos;
    if (balise.back() != '/') {
      n.enfants = litElements(s, i, erreur);
      // A lone text child is folded into its parent, so that a leaf such as a number can be read
      // directly from texte.
      if (n.enfants.size() == 1 && n.enfants[0].nom == "#texte") {
        n.texte = n.enfants[0].texte;
        n.enfants.clear();
      }
    }
    r.push_back(std::move(n));
  }
  return r;
}

// Number of fractions, powers, roots or scripts without their arity.
int mauvaiseArite(const Noeud& n) {
  static const std::map<std::string, std::size_t> arite = {
      {"mfrac", 2}, {"msup", 2}, {"msub", 2}, {"mroot", 2}, {"munder", 2}, {"mover", 2}, {"msubsup", 3}};
  int r = 0;
  // Elements missing from the table, such as mrow, may have any number of children. The count adds
  // up over the whole subtree.
  if (const auto a = arite.find(n.nom); a != arite.end() && n.enfants.size() != a->second) ++r;
  for (const Noeud& e : n.enfants) r += mauvaiseArite(e);
  return r;
}

// Recursive descent over the tree: valeur computes one element and rangee a row, through somme,
// produit, unaire and primaire from loosest to tightest. These four share an index that each
// leaves after what it has read. A fault sets erreur and yields NAN without stopping the reading,
// so the caller sets ligne and clears erreur and malConditionne before each row.
class Evaluation {
public:
  std::map<std::string, std::vector<double>> variables;
  std::size_t ligne = 0;
  std::string erreur;
  // A sine, cosine or tangent of a large argument: any two roundings
  // differ there.
  bool malConditionne = false;

  double valeur(const Noeud& n) {
    if (n.nom == "mn") {
      // from_chars expects a decimal point whatever the locale, and leaves v at NAN when the text
      // does not start with a number.
      double v = NAN;
      std::from_chars(n.texte.data(), n.texte.data() + n.texte.size(), v);
      return v;
    }
    if (n.nom == "mi") return n.texte == "\u03C0" ? std::numbers::pi : variable(n.texte, ligne);
    if (n.nom == "mfrac") {
      if (n.enfants.size() != 2) return faute(n);
      // The program's rule: a division by zero has no value.
      const double a = valeur(n.enfants[0]), b = valeur(n.enfants[1]);
      return b == 0 ? NAN : a / b;
    }
    if (n.nom == "msup") {
      if (n.enfants.size() != 2) return faute(n);
      const double r = std::pow(valeur(n.enfants[0]), valeur(n.enfants[1]));
      // An infinite power counts as no value: 0 to the power -1 gives NAN here.
      return std::isfinite(r) ? r : NAN;
    }
    if (n.nom == "msqrt") return std::sqrt(rangee(n.enfants));
    if (n.nom == "mrow" || n.nom == "mfenced" || n.nom == "math" || n.nom == "semantics") return rangee(n.enfants);
    return faute(n);
  }

  // The whole row must be consumed. Two operands with no operator between them, such as 2 then x,
  // stop after the first and are reported as an error.
  double rangee(const std::vector<Noeud>& e) {
    std::size_t i = 0;
    const double v = somme(e, i);
    if (i != e.size()) erreur = "élément de trop : " + e[i].nom + " " + e[i].texte;
    return v;
  }

private:
  double faute(const Noeud& n) {
    erreur = "élément inattendu : " + n.nom + " " + n.texte;
    return NAN;
  }
  double variable(const std::string& nom, std::size_t k) {
    const auto v = variables.find(nom);
    if (v == variables.end() || k >= v->second.size()) {
      erreur = "nom inconnu : " + nom;
      return NAN;
    }
    return v->second[k];
  }
  // Checks the bound itself, so callers may ask about the position just after the last element.
  static bool est(const std::vector<Noeud>& e, std::size_t i, const char* mo) {
    return i < e.size() && e[i].nom == "mo" && e[i].texte == mo;
  }
  double somme(const std::vector<Noeud>& e, std::size_t& i) {
    double v = produit(e, i);
    while (est(e, i, "+") || est(e, i, "-")) {
      // The sign is read and passed in one step, and the loop applies terms from left to right:
      // 5-2-1 is (5-2)-1 = 2.
      const bool plus = e[i++].texte == "+";
      const double d = produit(e, i);
      v = plus ? v + d : v - d;
    }
    return v;
  }
  // Only the dot is handled here, since a division reaches the reader as a mfrac element.
  double produit(const std::vector<Noeud>& e, std::size_t& i) {
    double v = unaire(e, i);
    while (est(e, i, "\u00B7")) v *= unaire(e, ++i);
    return v;
  }
  double unaire(const std::vector<Noeud>& e, std::size_t& i) {
    // The minus binds tighter than the product, which leaves the value of -a·b unchanged. A power
    // is a single msup element, so -x² is still the opposite of x².
    if (est(e, i, "-")) return -unaire(e, ++i);
    return primaire(e, i);
  }
  // Expects i on the opening mark and leaves it after the closing one. A missing mark is recorded
  // in erreur.
  double entre(const std::vector<Noeud>& e, std::size_t& i, const char* ouvre, const char* ferme) {
    if (!est(e, i, ouvre)) {
      erreur = std::string("attendu ") + ouvre;
      return NAN;
    }
    const double v = somme(e, ++i);
    if (!est(e, i, ferme)) erreur = std::string("attendu ") + ferme;
    ++i;
    return v;
  }
  double primaire(const std::vector<Noeud>& e, std::size_t& i) {
    if (i >= e.size()) {
      erreur = "opérande manquant";
      return NAN;
    }
    if (est(e, i, "(")) return entre(e, i, "(", ")");
    // The same bar opens and closes. A bar found where an operand is expected opens, while one
    // after an operand ends somme and closes, so nested bars are read correctly.
    if (est(e, i, "|")) return std::fabs(entre(e, i, "|", "|"));
    const Noeud& n = e[i++];
    if (n.nom == "mi" && n.fonction) {
      const double x = entre(e, i, "(", ")");
      if ((n.texte == "sin" || n.texte == "cos" || n.texte == "tan") && std::fabs(x) > 1e4) malConditionne = true;
      // Logarithms of zero or less return NAN, where std::log gives minus infinity at 0.
      static const std::map<std::string, double (*)(double)> f = {
          {"sin", [](double a) { return std::sin(a); }}, {"cos", [](double a) { return std::cos(a); }},
          {"tan", [](double a) { return std::tan(a); }}, {"exp", [](double a) { return std::exp(a); }},
          {"ln", [](double a) { return a > 0 ? std::log(a) : NAN; }},
          {"log", [](double a) { return a > 0 ? std::log10(a) : NAN; }}};
      const auto g = f.find(n.texte);
      if (g == f.end()) {
        erreur = "fonction inconnue : " + n.texte;
        return NAN;
      }
      return g->second(x);
    }
    // A name directly followed by mfenced is an indexed one: x[0] reads row 0 of x whatever the
    // current row. A product would have a dot between the two.
    if (n.nom == "mi" && i < e.size() && e[i].nom == "mfenced") {
      const double k = valeur(e[i++]);
      return variable(n.texte, static_cast<std::size_t>(k));
    }
    return valeur(n);
  }
};

// A random formula of x, z and x[0]: operators, brackets, functions and
// numbers drawn from gen.
std::string formuleAuHasard(std::mt19937& gen, int profondeur) {
  std::uniform_int_distribution<int> de(0, 99);
  // Adds brackets about half the time, so the priority of the operators is tested as well as
  // explicit grouping.
  const auto entoure = [&](const std::string& a) { return de(gen) < 50 ? "(" + a + ")" : a; };
  // Depth 0 forces a leaf, which ends the recursion. From depth 4, two operands at each level give
  // at most 16 leaves.
  if (profondeur == 0 || de(gen) < 25) {
    // x and z are listed twice, so each is drawn two times in ten and most larger formulas depend
    // on a variable.
    static const char* feuilles[] = {"x", "z", "x[0]", "2", "0.5", "3.7", "pi", "1.25", "x", "z"};
    return feuilles[de(gen) % 10];
  }
  // Of the 16 choices, 0 to 5 are operators with the division twice, 6 is a minus and 7 an
  // inverse. 8 to 15 index the eight functions, so 10 gives exp. Changing either array means
  // changing these bounds.
  const int choix = de(gen) % 16;
  const std::string a = formuleAuHasard(gen, profondeur - 1);
  static const char* fonctions[] = {"sin", "cos", "exp", "ln", "abs", "sqrt", "sqr", "tan"};
  if (choix < 6) {
    static const char* ops[] = {"+", "-", "*", "/", "/", "^"};
    const std::string b = formuleAuHasard(gen, profondeur - 1);
    return entoure(a) + ops[choix] + entoure(b);
  }
  if (choix == 6) return "(-" + entoure(a) + ")";
  if (choix == 7) return "1/(" + a + ")";
  return std::string(fonctions[choix - 8]) + "(" + a + ")";
}

// True when formula f reads x or z (the x of "exp" aside).
bool litVariable(std::string f) {
  // Among the names that can be drawn only exp contains an x, and none a z. So exp(2) is reduced
  // to (2) and rightly found to have no variable.
  for (std::size_t p; (p = f.find("exp")) != std::string::npos;) f.erase(p, 3);
  return f.find_first_of("xz") != std::string::npos;
}

// Random formulas (fixed seed) written as the formula tab's MathML, read
// back by the reader above: every fraction, power, root and script has its
// arity, and the value read equals the engine's on every row.
TEST_F(MathMLTest, FormulesAuHasardRelues) {
  // Both signs appear and no value is zero, so logarithms and roots have no value on some rows
  // while 1/x exists on all five.
  const std::vector<double> xs = {0.3, 1.7, 2.5, -0.8, 4.1}, zs = {2.2, -1.3, 0.45, 3.0, 1.1};
  document({{"x", ""}, {"z", ""}}, 1, 5, [&](int c, int i, int) { return (c == 0 ? xs : zs)[static_cast<std::size_t>(i)]; });
  // The reader computes with std::sin and its like, in radians, so the engine must use them too.
  AngleEnDegre = false;
  // The cases of the report first, then random ones.
  std::vector<std::string> formules = {"x/ln(x+1)", "sin(x)/(x+1)", "(x+1)/abs(x-3)", "x/x[0]", "1/(sin(x)+z)"};
  std::mt19937 gen(20261217);
  // Formulas of the variables (one of numbers alone is no quantity of the page).
  while (formules.size() < 640)
    if (std::string f = formuleAuHasard(gen, 4); litVariable(f)) formules.push_back(f);
  Evaluation ev;
  // The keys must match the text of the mi elements once decoded.
  ev.variables = {{"x", xs}, {"z", zs}};
  int invalides = 0, fausses = 0, comparees = 0;
  for (const std::string& f : formules) {
    ASSERT_TRUE(compile({"y=" + f}).succes) << f << " : " << derniereErreur();
    const std::string m = formule("y");
    std::size_t i = 0;
    std::string erreur;
    const std::vector<Noeud> arbre = litElements(m, i, erreur);
    ASSERT_TRUE(erreur.empty() && arbre.size() == 1) << f << "\n" << m;
    const int mauvais = mauvaiseArite(arbre[0]);
    invalides += mauvais > 0;
    EXPECT_EQ(mauvais, 0) << f << "\n" << m;
    const Noeud* sem = arbre[0].enfants.empty() ? nullptr : &arbre[0].enfants[0];
    ASSERT_TRUE(sem && sem->nom == "semantics" && sem->enfants.size() >= 3) << m;
    // Skips the name y and the equals sign. The size check above guarantees that at least one
    // element is left to compute.
    const std::vector<Noeud> corps(sem->enfants.begin() + 2, sem->enfants.end());
    for (std::size_t k = 0; k < xs.size(); ++k) {
      ev.ligne = k;
      ev.erreur.clear();
      ev.malConditionne = false;
      const double lu = ev.rangee(corps);
      // Leaves out this row only, and only when the markup was read without error. A reading fault
      // is still counted below.
      if (ev.malConditionne && ev.erreur.empty()) continue;
      // A formula of x[0] alone is a page constant.
      const std::size_t iy = IndexNom("y");
      const double moteur = Q("y")->genreG == Variable ? pages[1]->ValeurVar[iy][k] : pages[1]->ValeurConst[iy];
      // Beyond the numbers (no value, infinite) both agree; numbers within
      // what different roundings of pow, tan... leave on ill-conditioned
      // formulas.
      const bool egal = (!std::isfinite(lu) && !std::isfinite(moteur)) ||
                        std::fabs(lu - moteur) <= 1e-6 * std::max(1.0, std::fabs(moteur));
      if (std::isfinite(moteur)) ++comparees;
      fausses += !egal || !ev.erreur.empty();
      EXPECT_TRUE(egal && ev.erreur.empty())
          << f << " ligne " << k << " : lu " << lu << ", moteur " << moteur << " " << ev.erreur << "\n" << m;
      // Stops at the first bad row, so fausses counts formulas rather than rows.
      if (!egal || !ev.erreur.empty()) break;
    }
  }
  EXPECT_EQ(invalides, 0);
  EXPECT_EQ(fausses, 0);
  // Keeps the test from passing merely because both sides had no value. With 640 formulas on 5
  // rows, at most 3200 comparisons are possible.
  EXPECT_GT(comparees, 1000);
}

TEST_F(MathMLTest, Caracteres) {
  EXPECT_EQ(CaractereMathML(U'α'), "&#945;");
  EXPECT_EQ(CaractereMathML(U'Γ'), "&#915;");
  // κ and φ map to the symbol forms 1008 and 981, not to their own code points 954 and 966.
  EXPECT_EQ(CaractereMathML(U'κ'), "&#1008;");
  EXPECT_EQ(CaractereMathML(U'φ'), "&#981;");
  // Superscript digits and the superscript minus come back as ordinary characters, with nothing
  // left to mark the raised position.
  EXPECT_EQ(CaractereMathML(U'²'), "2");
  EXPECT_EQ(CaractereMathML(U'⁷'), "7");
  EXPECT_EQ(CaractereMathML(U'⁻'), "-");
  EXPECT_EQ(CaractereMathML(U'&'), "&amp;");
  EXPECT_EQ(CaractereMathML(U'é'), "é");
  EXPECT_EQ(NomMathML("x"), "<m:mi>x</m:mi>");
  EXPECT_EQ(NomMathML("Δt"), "<m:mi mathvariant='italic'>&#916;t</m:mi>");
}

// Every character the same width: 0.5 of the size; ascent 0.8, depth 0.2.
class MesureFixe : public TmesureFormule {
public:
  // The style is ignored. At size 10, a two-letter text is 10 wide, rises 8 above the baseline and
  // goes 2 below it, so positions can be worked out by hand.
  double largeur(std::string_view t, double taille, TstyleFormule) const override {
    return 0.5 * taille * static_cast<double>(utf8::longueur(t));
  }
  double montee(double taille) const override { return 0.8 * taille; }
  double descente(double taille) const override { return 0.2 * taille; }
};

// Finds the first text trace whose content is exactly texte, or nullptr if there is none. The
// pointer refers into b.traces, so the box must outlive it.
const TtraceFormule* trace(const TboiteFormule& b, const std::string& texte) {
  for (const TtraceFormule& t : b.traces)
    if (t.genre == TtraceFormule::Tgenre::texte && t.texte == texte) return &t;
  return nullptr;
}

TEST(Formules, FractionPuissanceEtRangee) {
  MesureFixe m;
  const TboiteFormule r = DisposeFormule("<m:mrow><m:mi>a</m:mi><m:mo>+</m:mo><m:mi>b</m:mi></m:mrow>", 10, m);
  ASSERT_EQ(r.traces.size(), 3u);
  EXPECT_LT(trace(r, "a")->x, trace(r, "+")->x);
  EXPECT_LT(trace(r, "+")->x, trace(r, "b")->x);
  EXPECT_EQ(trace(r, "a")->style, TstyleFormule::italique);
  // The row is as high as its text: 0.8 of size 10.
  EXPECT_DOUBLE_EQ(r.montee, 8);

  // y grows downwards, so a smaller y is higher on the page.
  const TboiteFormule f = DisposeFormule("<m:mfrac><m:mn>1</m:mn><m:mrow><m:mi>x</m:mi><m:mo>+</m:mo><m:mn>2</m:mn></m:mrow></m:mfrac>", 10, m);
  const TtraceFormule* un = trace(f, "1");
  const TtraceFormule* x = trace(f, "x");
  ASSERT_TRUE(un && x);
  EXPECT_LT(un->y, x->y);  // numerator above the denominator
  const auto barre = std::find_if(f.traces.begin(), f.traces.end(),
                                  [](const TtraceFormule& t) { return t.genre == TtraceFormule::Tgenre::trait; });
  ASSERT_NE(barre, f.traces.end());
  EXPECT_LT(un->y, barre->y);
  // Taking 7.2, the ascent at size 9, from the baseline of x gives its top, which must not rise
  // above the bar. The 0.01 absorbs rounding.
  EXPECT_GT(x->y - 0.8 * 9, barre->y - 0.01);
  EXPECT_GT(un->x, x->x);  // the narrow numerator centred

  const TboiteFormule p = DisposeFormule("<m:msup><m:mi>x</m:mi><m:mn>2</m:mn></m:msup>", 10, m);
  EXPECT_LT(trace(p, "2")->y, trace(p, "x")->y);
  // The exponent is set at 0.7 of the base's size of 10.
  EXPECT_DOUBLE_EQ(trace(p, "2")->taille, 7);
}

// The page's own faults are read without loss: minf, a one-child msup,
// bare text and entities, and an unknown element.
TEST(Formules, BalisagesToleres) {
  MesureFixe m;
  const TboiteFormule cnp = DisposeFormule("C <m:msup><m:mi>n</m:mi></m:msup><m:minf><m:mi>k</m:mi></m:minf>", 10, m);
  EXPECT_TRUE(trace(cnp, "C "));
  ASSERT_TRUE(trace(cnp, "n") && trace(cnp, "k"));
  // The baseline is at 0, so a raised text has a negative y and a lowered one a positive y. The
  // msup with one child still raises it.
  EXPECT_LT(trace(cnp, "n")->y, 0);
  EXPECT_GT(trace(cnp, "k")->y, 0);
  const TboiteFormule arg =
      DisposeFormule("arg(<m:mi>a</m:mi><m:mo>-</m:mo><m:mi>&ImaginaryI;</m:mi><m:mi>b</m:mi>)", 10, m);
  EXPECT_TRUE(trace(arg, "arg("));
  EXPECT_TRUE(trace(arg, ")"));
  EXPECT_TRUE(trace(arg, "\u2148"));
  // The unknown element is passed through and its content kept, hence one trace for x and one for
  // y.
  EXPECT_TRUE(DisposeFormule("<m:mi>x</m:mi><m:inconnu><m:mi>y</m:mi></m:inconnu>", 10, m).traces.size() == 2);
  // An element cut off before its closing tag draws nothing, not even the text already read.
  EXPECT_TRUE(DisposeFormule("<m:mi>x", 10, m).traces.empty());
}

TEST_F(MathMLTest, PageDisposee) {
  document({{"x", ""}}, 1, 3);
  ASSERT_TRUE(compile({"y=PIECEWISE(x<1,1,2)", "z=x[1]+IF(x>1,1,2)"}).succes) << derniereErreur();
  std::string erreur;
  // Called for its effect on pageMathML, which DisposePage reads below.
  ASSERT_FALSE(AfficheMathML(erreur).empty());
  MesureFixe m;
  const std::vector<TblocFormule> b = DisposePage(pageMathML, 12, m);
  // One block for the heading and one for each of the two formulas. The line breaks of the page
  // make no block.
  ASSERT_EQ(b.size(), 3u);
  EXPECT_TRUE(b[0].titre);
  EXPECT_EQ(b[0].texte, "Grandeurs");
  for (int i = 1; i < 3; ++i) EXPECT_GT(b[static_cast<std::size_t>(i)].boite.largeur, 12) << b[static_cast<std::size_t>(i)].texte;
  // The default value of PIECEWISE gets its own "else" text, here in the block of y.
  EXPECT_TRUE(std::any_of(b[1].boite.traces.begin(), b[1].boite.traces.end(),
                          [](const TtraceFormule& t) { return t.texte == "else"; }));
}

}  // namespace
