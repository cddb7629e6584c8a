// Symbolic derivative checked against central differences, tree shapes of
// the simplified derivative, and the analysis of kinds and recurrences.
#include <cmath>
#include <random>

#include "document/aide_compilateur.h"

namespace {

using F = TCodeFonction;

// Fixture that adds a quantity u to the base fixture's table, so that trees built or compiled in
// the tests can refer to it. A test moves u by writing its current value, then evaluates the tree
// again; nothing is recompiled between two points.
class Derivee : public CompilateurTest {
protected:
  Tgrandeur* u = nullptr;
  void SetUp() override {
    CompilateurTest::SetUp();
    // The fixture never deletes u once it is in the table. An index of GrandeurInconnue would mean
    // the table refused it.
    u = new Tgrandeur;
    u->init("u", "", "", ConstanteGlb);
    ASSERT_LT(AjouteGrandeur(u), GrandeurInconnue);
  }
  // Evaluates e at u = v. The value stays in u afterwards, so a later evaluation that does not go
  // through here sees the last point used.
  double en(const Telement* e, double v) {
    u->valeurCourante = v;
    return CalculElement(e);
  }
};

// Every built-in function: the derivative tree against a central difference
// at random points, in radians and in degrees.
TEST_F(Derivee, ToutesLesFonctionsContreDifferencesCentrees) {
  struct Domaine {
    double bas, haut;
  };
  // Ranges keep the points where the function is defined: 1.2 to 3 stays above 1 for the inverse
  // hyperbolic cosine, and the default stays strictly between 0 and 1. For the date functions,
  // 40000.3 to 40000.6 stays inside one whole number, where the result is constant and the slope
  // zero.
  auto domaine = [](F code, bool degre) -> Domaine {
    switch (code) {
      case F::ArgCosHyper: return {1.2, 3};
      case F::CodeGamma: return {0.4, 4.5};
      case F::sinus: case F::cosinus: case F::tangente: case F::sinusCardinal:
      case F::derSinCardinal: case F::BesselCardinal: case F::derBesselCardinal:
        return degre ? Domaine{20, 170} : Domaine{0.4, 3};
      case F::mois: case F::jour: case F::annee: return {40000.3, 40000.6};
      default: return {0.3, 0.9};
    }
  };
  // Kept as they are: DEGDEC (1), FACT, TODATE, EXTHEURE (0); the random
  // functions and those whose value is NaN have no slope to compare.
  auto exception = [](F code) {
    switch (code) {
      case F::SexaToDeci: case F::CodeFact: case F::DateTime: case F::heure:
      case F::aleatoire: case F::CodeBruit: case F::imaginaire: case F::FonctInconnue:
        return true;
      default: return false;
    }
  };
  // The fixed seed makes failures repeatable. All cases share the generator, so adding or skipping
  // a function shifts the points drawn for those after it.
  std::mt19937 gen(20240611);
  for (bool degre : {false, true}) {
    AngleEnDegre = degre;
    for (std::size_t k = 0; k < NbreFonctions; ++k) {
      const auto code = static_cast<F>(k);
      if (exception(code)) continue;
      Tfonction f;
      f.calcul = ElementFonction(code, ElementGrandeur(u));
      Pelement d = nullptr;
      TsetGrandeur dep;
      f.DeriveeF(u, d, dep);
      ASSERT_NE(d, nullptr);
      const Domaine dom = domaine(code, degre);
      std::uniform_real_distribution<double> tirage(dom.bas, dom.haut);
      for (int essai = 0; essai < 6; ++essai) {
        const double v = tirage(gen);
        // The step grows with v: 1e-5 at 0.5, but 1.5e-3 at 150 degrees. Date values need a fixed
        // step, since 1e-5 * 40000 is about 0.4 and would carry 40000.6 over to the next day.
        const double h = dom.bas > 1000 ? 1e-4 : 1e-5 * std::max(1.0, std::fabs(v));
        const double numerique = (en(f.calcul, v + h) - en(f.calcul, v - h)) / (2 * h);
        const double symbolique = en(d, v);
        // ERF itself is an approximation (about 1e-7): its slope is compared
        // with the exact derivative 2/sqrt(pi) exp(-x^2) less tightly.
        const double tolerance = code == F::errorFunction ? 2e-4 : 2e-5;
        // The margin is absolute near a zero slope and relative for a large one: 2e-5 at slope 0,
        // 2e-4 at slope 9.
        EXPECT_NEAR(symbolique, numerique, tolerance * (1 + std::fabs(numerique)))
            << nomFonction[k] << " (slot " << k << ") at " << v << (degre ? " degrees" : "");
      }
      // The caller frees the derivative tree, once per function and angle unit.
      LibereElement(d);
    }
  }
  AngleEnDegre = false;
}

// Operators and compiled forms against central differences.
TEST_F(Derivee, OperateursContreDifferencesCentrees) {
  const char* formules[] = {
      "u*SIN(u)",        "u/(1+u^2)",      "u^3-2*u",        "2^u",         "u^u",
      "IF(u>0.5,u^2,3*u)", "PIECEWISE(u<0.5,SQR(u),EXP(u))", "ARG(u+j*2)", "ABS(1/(1+j*u))",
      "SQRT(u)*LN(u)",   "ASIN(u)+ACOS(u/2)+ATAN(u)", "SH(u)*TH(u)", "SOLVE(u^2=2,0,2)",
  };
  std::mt19937 gen(7);
  // IF and PIECEWISE switch at 0.5, inside this range, so either branch can be drawn. The step of
  // 1e-6 keeps both samples on one side unless v falls that close to 0.5.
  std::uniform_real_distribution<double> tirage(0.2, 0.9);
  for (bool degre : {false, true}) {
    AngleEnDegre = degre;
    for (const char* texte : formules) {
      Tfonction f;
      int pos = 0, lon = 0;
      f.expression = texte;
      f.depend = permisFeuille();
      ASSERT_TRUE(f.compileF(pos, lon, false, ParamNormal, 0)) << texte << messageErreurCompile;
      Pelement d = nullptr;
      TsetGrandeur dep;
      f.DeriveeF(u, d, dep);
      for (int essai = 0; essai < 4; ++essai) {
        const double v = tirage(gen);
        const double h = 1e-6;
        Pelement cible = f.calcul;
        // A FonctionGlb root is unwrapped so that its operand is evaluated directly at each value
        // of u. The derivative was still taken from the whole function.
        if (cible->TypeElement == TCodeElement::FonctionGlb) cible = cible->OperandGlb;
        const double numerique = (en(cible, v + h) - en(cible, v - h)) / (2 * h);
        EXPECT_NEAR(en(d, v), numerique, 1e-5 * (1 + std::fabs(numerique))) << texte << " at " << v;
      }
      LibereElement(d);
    }
  }
  AngleEnDegre = false;
}

TEST_F(Derivee, ArbresSimplifies) {
  Tfonction f;
  int pos = 0, lon = 0;
  f.expression = "3*SQR(u)";
  f.depend = permisFeuille();
  ASSERT_TRUE(f.compileF(pos, lon, false, ParamNormal, 0));
  Pelement d = nullptr;
  TsetGrandeur dep;
  f.DeriveeF(u, d, dep);
  // 3*(2*u): no 0 or 1 factor remains
  ASSERT_EQ(d->TypeElement, TCodeElement::Operateur);
  EXPECT_EQ(d->CodeOp, opFois);
  EXPECT_EQ(d->OperG->Valeur, 3);
  // Must stop the test on failure, because the next lines follow this node's operands.
  ASSERT_EQ(d->OperD->CodeOp, opFois);
  // Compares addresses, not values: the factor 2 has to be the shared constant node itself.
  EXPECT_EQ(d->OperD->OperG, elementDeux);
  EXPECT_EQ(d->OperD->OperD->Pvar, u);
  EXPECT_TRUE(dep.test(indexDeGrandeur(u)));
  LibereElement(d);
  // D(ATH(u)) is 1/(1-SQR(u))
  f.expression = "ATH(u)";
  f.depend = permisFeuille();
  ASSERT_TRUE(f.compileF(pos, lon, false, ParamNormal, 0));
  f.DeriveeF(u, d, dep);
  EXPECT_NEAR(en(d, 0.5), 1 / (1 - 0.25), 1e-15);
  // With respect to another quantity: zero
  f.DeriveeF(x, d, dep);
  // dep was filled by the earlier calls and not cleared here, so the empty set below also shows
  // that DeriveeF resets it.
  EXPECT_EQ(d, elementZero);
  EXPECT_TRUE(dep.none());
}

// Each formula is compiled into the same y. MOY(x) reduces a column to one value and so gives
// Constante, while y[i-1]+1 reads y's own previous row and becomes g_euler.
TEST_F(Derivee, GenresEtRecurrences) {
  struct Cas {
    const char* texte;
    TgenreGrandeur genre;
    TgenreCalcul calcul;
  } cas[] = {
      {"2+3", ConstanteGlb, g_fonction},
      {"x*2", Variable, g_fonction},
      {"c+1", Constante, g_fonction},
      {"MOY(x)", Constante, g_fonction},
      {"x[i+1]-x[i-1]", Variable, g_fonction},
      {"y[i-1]+1", Variable, g_euler},
      {"DIFF(x,t)", Variable, g_derivee},
      {"INTG(x,t)", Variable, g_integrale},
      {"FILTRE(x, 1/(1+j*f/100))", Variable, g_filtrage},
  };
  auto* y = new Tgrandeur;
  y->init("y", "", "", Variable);
  // y has to be in the table before compiling, so that the name in "y[i-1]+1" resolves to the
  // quantity being defined.
  AjouteGrandeur(y);
  for (const auto& k : cas) {
    int pos = 0, lon = 0;
    y->fonct.expression = k.texte;
    y->fonct.depend = permisFeuille();
    ASSERT_TRUE(y->fonct.compileF(pos, lon, false, ParamNormal, 0)) << k.texte << messageErreurCompile;
    TgenreGrandeur gf;
    y->fonct.genreFonction(gf);
    EXPECT_EQ(gf, k.genre) << k.texte;
    EXPECT_EQ(y->fonct.genreC, k.calcul) << k.texte;
  }
}

}  // namespace
