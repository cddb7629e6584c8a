// Formulas too long or too deeply nested for the engine: the compiler refuses
// a tree deeper than ProfondeurMaxArbre (and a deeper nesting of brackets), or
// a complex rewriting too large, with "Expression trop compliquée", frees what
// it built, and every formula
// at the limit compiles and is walked by every pass (value, units,
// derivative, uncertainty). Uncertainty trees grow linearly with the formula.
#include <cmath>
#include <string>

#include "document/aide_compilateur.h"
#include "document/incertitude.h"
#include "document/unitecalc.h"

namespace {

using FormulesExtremes = CompilateurTest;

// n copies of terme joined by op.
std::string chaine(const std::string& terme, const std::string& op, int n) {
  std::string s = terme;
  for (int k = 1; k < n; ++k) s += op + terme;
  return s;
}

// avant repeated n times, the core, apres repeated n times.
std::string imbrique(const std::string& avant, const std::string& coeur, const std::string& apres,
                     int n) {
  std::string s;
  s.reserve((avant.size() + apres.size()) * static_cast<std::size_t>(n) + coeur.size());
  for (int k = 0; k < n; ++k) s += avant;
  s += coeur;
  for (int k = 0; k < n; ++k) s += apres;
  return s;
}

struct Cas {
  const char* nom;
  std::string texte;
  bool accepte;
};

TEST_F(FormulesExtremes, ProfondeurBornee) {
  const Cas cas[] = {
      {"somme de 1000 termes", chaine("x", "+", 1000), true},
      {"somme de 1001 termes", chaine("x", "+", 1001), false},
      {"somme de 15000 termes", chaine("x", "+", 15000), false},
      {"produit de 1000 facteurs", chaine("x", "*", 1000), true},
      {"produit de 20000 facteurs", chaine("x", "*", 20000), false},
      {"puissances de 1000 facteurs", chaine("x", "^", 1000), true},
      {"puissances de 5000 facteurs", chaine("x", "^", 5000), false},
      {"999 parenthèses", imbrique("(", "x", ")", 999), true},
      {"1000 parenthèses", imbrique("(", "x", ")", 1000), false},
      {"25000 parenthèses", imbrique("(", "x", ")", 25000), false},
      {"100000 parenthèses", imbrique("(", "x", ")", 100000), false},
      {"999 SIN imbriqués", imbrique("SIN(", "x", ")", 999), true},
      {"50000 SIN imbriqués", imbrique("SIN(", "x", ")", 50000), false},
      {"50000 SIN ouverts", imbrique("SIN(", "x", "", 50000), false},
      {"IF imbriqués", imbrique("IF(x>0,", "x", ",0)", 5000), false},
      {"indices imbriqués", imbrique("x[", "1", "]", 5000), false},
      {"sommes parenthésées", imbrique("(x+", "x", ")", 600), false},
      {"somme de sommes", chaine("(" + chaine("x", "+", 500) + ")", "+", 100), true},
      // The real part of a product of n complex factors holds about 2^n
      // elements: refused before it is built.
      {"RE de 12 facteurs complexes", "RE(" + chaine("(x+j)", "*", 12) + ")", true},
      {"RE de 40 facteurs complexes", "RE(" + chaine("(x+j)", "*", 40) + ")", false},
      {"ABS de 60 facteurs complexes", "ABS(" + chaine("(x+j)", "+", 2) + "*" +
                                           imbrique("SQR(", "x+j", ")", 60) + ")", false},
  };
  for (const Cas& c : cas) {
    const long avant = NbreElementsVivants();
    {
      Tfonction f;
      int pos = 0, lon = 0;
      const bool ok = compile(f, c.texte, pos, lon);
      EXPECT_EQ(ok, c.accepte) << c.nom << " : " << messageErreurCompile;
      if (ok) {
        EXPECT_LE(ProfondeurArbre(f.calcul, 100000), ProfondeurMaxArbre) << c.nom;
      } else {
        EXPECT_EQ(messageErreurCompile, "Expression trop compliquée") << c.nom;
        EXPECT_EQ(f.calcul, nullptr) << c.nom;
      }
    }
    EXPECT_EQ(NbreElementsVivants(), avant) << c.nom;
  }
}

// Every pass over a formula at the limit: value, unit, derivative and
// uncertainty trees.
TEST_F(FormulesExtremes, FormulesALaLimite) {
  const struct {
    std::string texte;
    bool derivee;  // the derivative of a long product grows with its square
  } cas[] = {{chaine("x", "+", 1000), true},
             {chaine("x", "*", 1000), false},
             {imbrique("SIN(", "x", ")", 999), true},
             {imbrique("(", "x", ")", 999), true}};
  for (const auto& c : cas) {
    Tfonction f;
    int pos = 0, lon = 0;
    ASSERT_TRUE(compile(f, c.texte, pos, lon)) << messageErreurCompile;
    AffecteLigne(1);
    const double v = CalculElement(f.calcul);
    EXPECT_FALSE(std::isinf(v));
    if (c.derivee) {
      Pelement d = nullptr;
      TsetGrandeur dependance;
      f.DeriveeF(x, d, dependance);
      EXPECT_NE(d, nullptr);
      LibereElement(d);
    }
    f.SetDependF();
    Pelement u = nullptr;
    ArbreIncertitude(f, u);
    EXPECT_NE(u, nullptr);
    LibereElement(u);
  }
  // x + x + ... (1000 terms) on row 1 where x = 2.
  EXPECT_DOUBLE_EQ(valeur(chaine("x", "+", 1000), 1), 2000.0);
}

// Nodes of the uncertainty tree of x^x^...^x (n factors).
long noeudsIncertitude(int n, bool& ok) {
  Tfonction f;
  int pos = 0, lon = 0;
  f.expression = chaine("x", "^", n);
  f.depend.reset();
  for (int k = 0; k < NbreGrandeurs; ++k) f.depend.set(k);
  ok = f.compileF(pos, lon, false, ParamNormal, 0);
  if (!ok) return 0;
  f.SetDependF();
  const long avant = NbreElementsVivants();
  Pelement u = nullptr;
  ArbreIncertitude(f, u);
  const long n0 = NbreElementsVivants() - avant;
  LibereElement(u);
  EXPECT_EQ(NbreElementsVivants(), avant);
  return n0;
}

TEST_F(FormulesExtremes, ArbreIncertitudeLineaire) {
  bool ok = false;
  const long n100 = noeudsIncertitude(100, ok);
  ASSERT_TRUE(ok);
  const long n200 = noeudsIncertitude(200, ok);
  const long n400 = noeudsIncertitude(400, ok);
  const long n1000 = noeudsIncertitude(1000, ok);
  ASSERT_TRUE(ok);
  RecordProperty("elements pour 100, 200, 400, 1000 facteurs",
                 std::to_string(n100) + " " + std::to_string(n200) + " " +
                     std::to_string(n400) + " " + std::to_string(n1000));
  // Each doubling of the formula adds the same number of elements.
  EXPECT_NEAR(static_cast<double>(n400 - n200), 2.0 * static_cast<double>(n200 - n100),
              0.02 * static_cast<double>(n400));
  EXPECT_LT(n1000, 30L * 1000);
  for (const char* texte : {"x*x*x*x", "x/t/x/t", "SIN(x*t)^x"}) {
    const long avant = NbreElementsVivants();
    {
      Tfonction f;
      int pos = 0, lon = 0;
      ASSERT_TRUE(compile(f, texte, pos, lon));
      f.SetDependF();
      Pelement u = nullptr;
      ArbreIncertitude(f, u);
      LibereElement(u);
    }
    EXPECT_EQ(NbreElementsVivants(), avant) << texte;
  }
}

// A formula whose uncertainty tree would pass the engine's bound: refused,
// the uncertainty left undefined, nothing kept.
TEST_F(FormulesExtremes, ArbreIncertitudeTropGrand) {
  std::string produit;
  for (int k = 1; k <= 10; ++k) {
    const std::string nom = "q" + std::to_string(k);
    auto* g = new Tgrandeur;
    g->init(nom, "", "", ConstanteGlb);
    ASSERT_LT(AjouteGrandeur(g), GrandeurInconnue);
    produit += (k > 1 ? "*" : "") + nom;
  }
  const std::string texte = chaine("(" + chaine(produit, "*", 10) + ")", "+", 400);
  const long avant = NbreElementsVivants();
  {
    Tfonction f;
    int pos = 0, lon = 0;
    ASSERT_TRUE(compile(f, texte, pos, lon)) << messageErreurCompile;
    f.SetDependF();
    Pelement u = ElementNombre(5);
    messageErreurCompile.clear();
    EXPECT_FALSE(ArbreIncertitude(f, u));
    EXPECT_EQ(u, nullptr);
    EXPECT_EQ(messageErreurCompile, "Expression trop compliquée");
    // A smaller formula over the same inputs is accepted afterwards.
    Tfonction g;
    ASSERT_TRUE(compile(g, produit, pos, lon));
    g.SetDependF();
    EXPECT_TRUE(ArbreIncertitude(g, u));
    EXPECT_NE(u, nullptr);
    LibereElement(u);
  }
  EXPECT_EQ(NbreElementsVivants(), avant);
}

// The shared parts of an uncertainty tree give the value of the tree written
// out in full: u(a*a*a*b) against the closed form.
TEST_F(FormulesExtremes, ArbreIncertitudePartageExact) {
  auto globale = [](const char* nom, double v, double u) {
    auto* g = new Tgrandeur;
    g->init(nom, "", "", ConstanteGlb);
    EXPECT_LT(AjouteGrandeur(g), GrandeurInconnue);
    g->valeurCourante = v;
    g->IncertCourante = u;
    return g;
  };
  globale("a", 2, 0.1);
  globale("b", 1.5, 0.2);
  for (const char* texte : {"a*a*a*b", "(a*a)^b/a"}) {
    Tfonction f;
    int pos = 0, lon = 0;
    ASSERT_TRUE(compile(f, texte, pos, lon)) << texte;
    f.SetDependF();
    Pelement u = nullptr;
    ArbreIncertitude(f, u);
    ASSERT_NE(u, nullptr);
    AffecteLigne(0);
    double da, db;
    if (texte[1] == '*') {
      da = 3 * 4 * 1.5;  // 3 a^2 b
      db = 8;            // a^3
    } else {
      // a^(2b-1): d/da = (2b-1) a^(2b-2), d/db = 2 ln(a) a^(2b-1)
      da = 2.0 * std::pow(2.0, 1.0);
      db = 2.0 * std::log(2.0) * std::pow(2.0, 2.0);
    }
    const double attendu = std::sqrt(da * da * 0.01 + db * db * 0.04);
    EXPECT_NEAR(CalculElement(u), attendu, 1e-12) << texte;
    LibereElement(u);
  }
}

}  // namespace
