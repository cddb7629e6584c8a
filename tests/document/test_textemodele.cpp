// Texts of parameter values and models, display titles, and the uncertainty
// services of a quantity.
#include <cmath>
#include <string>

#include "document/aide_compilateur.h"
#include "document/textemodele.h"
#include "numeric/latexcar.h"

namespace {

class TexteModele : public CompilateurTest {
protected:
  Tgrandeur* y = nullptr;
  Tgrandeur* p1 = nullptr;
  Tgrandeur* p2 = nullptr;
  Pelement arbre = nullptr;

  void SetUp() override {
    CompilateurTest::SetUp();
    y = G(AjouteExperimentale("y", Variable));
    p1 = parametres[rangParam(ParamNormal)][1];
    p2 = parametres[rangParam(ParamNormal)][2];
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    p1->nom = "a";
    p2->nom = "b";
    fixe(p1, 2.5, NaNd);
    fixe(p2, 0.125, 0.001);
  }
  void TearDown() override {
    LibereElement(arbre);
    parametreInverse.fill(false);
    CompilateurTest::TearDown();
  }
  static void fixe(Tgrandeur* g, double v, double u) {
    g->valeurCourante = v;
    g->IncertCourante = u;
  }
  static Pelement Q(Tgrandeur* g) { return ElementGrandeur(g); }
  static Pelement N(double v) { return ElementNombre(v); }
  static Pelement O(char16_t op, Pelement a, Pelement b) { return ElementOperateur(op, a, b); }
  static Pelement F(TCodeFonction c, Pelement a) { return ElementFonction(c, a); }

  std::string numerique(Pelement e) {
    LibereElement(arbre);
    arbre = e;
    return ExpressionNumeriqueModele(arbre, indexDeGrandeur(y));
  }
  std::string latex(Pelement e, const std::string& exposant = "") {
    LibereElement(arbre);
    arbre = e;
    return TexteLatexArbre(arbre, indexDeGrandeur(x), exposant);
  }
};

// Digits set by the uncertainty, exponent a multiple of 3, in both decimal
// separators and in LaTeX.
TEST_F(TexteModele, ValeurNum) {
  struct Cas {
    double v, u;
    const char* texte;  // with '.'; "·10" and superscripts
    const char* latex;
  };
  const Cas cas[] = {
      {0.012345, 0.0002, "12.3·10⁻³", "12.3*10^(-3)"},
      {1234567, NaNd, "1.234567·10⁶", "1.234567*10^(6)"},
      {3.14159265, 1e-8, "3.1415927", "3.1415927"},
      {12345.678, 0.5, "12.346·10³", "12.346*10^(3)"},
      {0.125, 0.001, "125·10⁻³", "125*10^(-3)"},
      {2.5, 3, "2.500000", "2.500000"},            // uncertainty above the value
      {2.5, 1e-12, "2.500000", "2.500000"},        // below a billionth of it
      {7.25, 0, "7.250000", "7.250000"},           // zero uncertainty
      {1.0 / 3, 1e-9, "333.33333·10⁻³", "333.33333*10^(-3)"},  // 8 digits
  };
  for (char sep : {'.', ','}) {
    separateurDecimal = sep;
    for (const Cas& c : cas) {
      fixe(p1, c.v, c.u);
      std::string attendu = c.texte;
      if (sep == ',')
        for (char& ch : attendu)
          if (ch == '.') ch = ',';
      EXPECT_EQ(ValeurNum(*p1, false), attendu) << c.v;
      EXPECT_EQ(ValeurNum(*p1, true), c.latex) << c.v;
    }
  }
}

// A model written with its parameter values: sums stay in parentheses under
// a quotient, squares and small powers as superscripts.
TEST_F(TexteModele, ExpressionNumerique) {
  separateurDecimal = ',';
  EXPECT_EQ(numerique(O(opDivise, Q(p1), O(opPlus, N(1), O(opFois, Q(p2), Q(x))))),
            "y=2,500000/(1 + 125·10⁻³·x)");
  EXPECT_EQ(numerique(F(TCodeFonction::Carre, Q(x))), "y=(x)²");
  EXPECT_EQ(numerique(O(opPuissance, Q(x), N(3))), "y=x³");
  EXPECT_EQ(numerique(O(opPuissance, Q(x), Q(t))), "y=x^t");
  EXPECT_EQ(numerique(O(opPuissance, Q(x), O(opPlus, Q(t), N(1)))), "y=x^{t + 1}");
  EXPECT_EQ(numerique(O(opMoins, Q(x), N(-2))), "y=x + 2");
  EXPECT_EQ(numerique(O(opPlus, Q(x), N(-2))), "y=x -2");
  EXPECT_EQ(numerique(F(TCodeFonction::exponentielle, F(TCodeFonction::oppose, Q(t)))),
            "y=exp(-(t))");
  EXPECT_EQ(numerique(O(opFois, elementPi, F(TCodeFonction::inverse, Q(t)))), "y=π·1/(t)");
  EXPECT_EQ(numerique(ElementIncert(x)), "y=u(x)");
  EXPECT_EQ(numerique(ElementIncert(p1)), "y=");
  EXPECT_EQ(numerique(ElementGlb(TCodeFonctionGlb::cDerivee, nullptr, nullptr, nullptr, t, x)),
            "y=d(x)/d(t)");
  // Operands that the plain reading would regroup keep their parentheses.
  EXPECT_EQ(numerique(O(opMoins, Q(t), O(opPlus, Q(x), N(1)))), "y=t - (x + 1)");
  EXPECT_EQ(numerique(O(opDivise, Q(t), O(opFois, Q(x), N(4)))), "y=t/(x·4)");
  EXPECT_EQ(numerique(O(opPuissance, O(opFois, Q(t), Q(x)), N(2))), "y=(t·x)²");
  // A parameter fitted through its inverse turns a product into a quotient.
  parametreInverse[2] = true;
  EXPECT_EQ(numerique(O(opFois, Q(x), Q(p2))), "y=x/125·10⁻³");
}

// pgfplots text: x with its scale, values in '.' with every digit kept (the
// curve is the model computed), degrees for the trigonometric functions in
// radian mode, nothing for what cannot be drawn.
TEST_F(TexteModele, ExpressionLatex) {
  separateurDecimal = ',';
  EXPECT_EQ(latex(O(opPlus, O(opFois, Q(p1), Q(x)), N(0.52))), "2.5*x+0.52");
  EXPECT_EQ(latex(O(opFois, Q(p1), Q(x)), "*1e-3"), "2.5*x*1e-3");
  // The scaled x stays one factor under a power and after a division.
  EXPECT_EQ(latex(O(opPuissance, Q(x), N(2)), "*10^(3)"), "(x*10^(3))^(2)");
  EXPECT_EQ(latex(O(opDivise, Q(p1), Q(x)), "*10^(3)"), "2.5/(x*10^(3))");
  EXPECT_EQ(latex(F(TCodeFonction::sinus, Q(x))), "sin(deg(x))");
  AngleEnDegre = true;
  EXPECT_EQ(latex(F(TCodeFonction::sinus, Q(x))), "sin(x)");
  AngleEnDegre = false;
  EXPECT_EQ(latex(F(TCodeFonction::Carre, Q(x))), "(x)^2");
  EXPECT_EQ(latex(O(opPuissance, Q(x), N(2))), "x^(2)");
  EXPECT_EQ(latex(O(opMoins, Q(x), N(-2))), "x-(-2)");
  EXPECT_EQ(latex(O(opFois, elementPi, Q(x))), "pi*x");
  // A per-page constant, a function without pgfplots name, a global function.
  EXPECT_EQ(latex(O(opFois, Q(c), Q(x))), "");
  EXPECT_EQ(latex(F(TCodeFonction::CodeGamma, Q(x))), "");
  EXPECT_EQ(latex(O(opPlus, Q(x), ElementGlb(TCodeFonctionGlb::cCnp, N(5), N(2), nullptr,
                                             nullptr, nullptr))),
            "");
  // Quotients and powers keep the grouping of the tree.
  EXPECT_EQ(latex(O(opDivise, Q(p1), O(opPlus, N(1), O(opFois, Q(p2), Q(x))))),
            "2.5/(1+0.125*x)");
  EXPECT_EQ(latex(O(opDivise, Q(x), Q(p2))), "x/0.125");
  EXPECT_EQ(latex(O(opDivise, O(opMoins, Q(x), N(1)), Q(p1))), "(x-1)/2.5");
  // A fitted value with its uncertainty: the curve takes every digit, not
  // the three its text shows.
  fixe(p2, 0.9204, 0.01);
  EXPECT_EQ(latex(O(opFois, Q(p2), Q(x))), "0.9204*x");
  parametreInverse[1] = true;
  EXPECT_EQ(latex(O(opFois, Q(x), Q(p1))), "x/2.5");
}

TEST_F(TexteModele, TitreAff) {
  y->fonct.expression = "Tension aux bornes";
  EXPECT_EQ(TitreAff(*y), "y");
  y->AffSignif = true;
  EXPECT_EQ(TitreAff(*y), "Tension aux bornes");
  y->fonct.expression.clear();
  EXPECT_EQ(TitreAff(*y), "y");
  modeLatex = true;
  x->nom = "Δt";
  EXPECT_EQ(TitreAff(*x), "$" + StrToLatex("Δt") + "$");
  modeLatex = false;
}

// Type A and B expressions, the uncertainty tree of a computed quantity, and
// the failures that give NaN with their message.
TEST_F(TexteModele, IncertitudesCalculees) {
  int pos = 0, lon = 0;
  double v = 99;
  CalculIncertitudeExp(*y, v);
  EXPECT_EQ(v, 99);  // no expression: untouched
  EXPECT_FALSE(IncertCalculee(*y));

  y->IncertCalcA.expression = "0.3";
  y->IncertCalcA.depend = permisFeuille();
  ASSERT_TRUE(y->IncertCalcA.compileF(pos, lon, false, ParamNormal, 0));
  CalculIncertitudeExp(*y, v);
  EXPECT_DOUBLE_EQ(v, 0.3);
  y->IncertCalcB.expression = "0.4";
  y->IncertCalcB.depend = permisFeuille();
  ASSERT_TRUE(y->IncertCalcB.compileF(pos, lon, false, ParamNormal, 0));
  CalculIncertitudeExp(*y, v);
  EXPECT_DOUBLE_EQ(v, 0.5);
  EXPECT_TRUE(IncertCalculee(*y));
  EXPECT_TRUE(IncertDefinie(*y));

  // An expression without its tree: NaN and the message.
  y->IncertCalcB.LibereCalcul();
  messageErreurCalcul.clear();
  CalculIncertitudeExp(*y, v);
  EXPECT_TRUE(std::isnan(v));
  EXPECT_EQ(messageErreurCalcul, messageFonctionNonInitialisee);

  // Uncertainty tree of a computed quantity, in its own prefixed unit.
  Tgrandeur* z = G(AjouteExperimentale("z", Variable));
  CalculIncertitudeFonct(*z, v);
  EXPECT_TRUE(std::isnan(v));
  z->IncertCalcA.calcul = ElementNombre(0.25);
  CalculIncertitudeFonct(*z, v);
  EXPECT_DOUBLE_EQ(v, 0.25);
  z->setNomUnite("mV");
  z->UniteImposee = true;
  UniteSI = true;
  CalculIncertitudeFonct(*z, v);
  EXPECT_DOUBLE_EQ(v, 0.25 / z->coeffSI);
  EXPECT_DOUBLE_EQ(v, 250);
  UniteSI = false;
}

// Whether uncertainties are usable: experimental variables by their column,
// constants by their pages, computed quantities through what they read.
TEST_F(TexteModele, IncertDefinie) {
  const int sx = indexDeGrandeur(x);
  EXPECT_FALSE(IncertDefinie(*x));  // no uncertainty column
  page->setNmes(200);
  page->IncertVar[sx].assign(page->NmesMax + 1, 0.1);
  EXPECT_TRUE(IncertDefinie(*x));
  page->IncertVar[sx][150] = NaNd;  // beyond the first 129 points
  EXPECT_TRUE(IncertDefinie(*x));
  page->IncertVar[sx][128] = NaNd;
  EXPECT_FALSE(IncertDefinie(*x));
  page->IncertVar[sx][128] = 0.1;

  const int sc = indexDeGrandeur(c);
  page->IncertConst[sc] = NaNd;
  EXPECT_FALSE(IncertDefinie(*c));
  page->Active = false;
  EXPECT_TRUE(IncertDefinie(*c));
  page->Active = true;
  page->IncertConst[sc] = 0.2;
  EXPECT_TRUE(IncertDefinie(*c));
  EXPECT_TRUE(IncertDefinie(*p1));
  EXPECT_FALSE(IncertDefinie(*t));

  // Computed quantities: through the quantities they read.
  Tgrandeur* u = G(AjouteExperimentale("u", Variable));
  Tgrandeur* w = G(AjouteExperimentale("w", Variable));
  u->fonct.genreC = g_fonction;
  w->fonct.genreC = g_fonction;
  u->fonct.depend.reset();
  u->fonct.depend.set(sx);
  u->fonct.depend.set(sc);
  EXPECT_TRUE(IncertDefinie(*u));
  u->fonct.depend.set(indexDeGrandeur(t));
  EXPECT_FALSE(IncertDefinie(*u));
  u->fonct.depend.reset(indexDeGrandeur(t));
  w->fonct.depend.reset();
  w->fonct.depend.set(indexDeGrandeur(u));
  EXPECT_TRUE(IncertDefinie(*w));
  // Circles of definitions: two and three quantities, no endless descent.
  u->fonct.depend.set(indexDeGrandeur(w));
  EXPECT_FALSE(IncertDefinie(*w));
  EXPECT_FALSE(IncertDefinie(*u));
  Tgrandeur* s = G(AjouteExperimentale("s", Variable));
  s->fonct.genreC = g_fonction;
  s->fonct.depend.reset();
  s->fonct.depend.set(indexDeGrandeur(w));
  u->fonct.depend.reset(indexDeGrandeur(w));
  u->fonct.depend.set(indexDeGrandeur(s));
  EXPECT_FALSE(IncertDefinie(*w));
}

}  // namespace
