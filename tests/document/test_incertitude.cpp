// Uncertainty propagation trees, checked against first-order propagation
// done independently (central differences of the value tree), against
// Monte-Carlo estimates for small relative uncertainties, and on the
// particular forms (merged inputs, indexed rows, NOISE, steps, undefined
// parts).
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "document/aide_compilateur.h"
#include "document/incertitude.h"

namespace {

class Incertitude : public CompilateurTest {
protected:
  Tgrandeur* a = nullptr;
  Tgrandeur* b = nullptr;
  Tgrandeur* d = nullptr;

  Tgrandeur* globale(const char* nom, double v, double u) {
    auto* g = new Tgrandeur;
    g->init(nom, "", "", ConstanteGlb);
    EXPECT_LT(AjouteGrandeur(g), GrandeurInconnue);
    g->valeurCourante = v;
    g->IncertCourante = u;
    return g;
  }

  void SetUp() override {
    CompilateurTest::SetUp();
    a = globale("a", 1.7, 0.02);
    b = globale("b", 0.45, 0.01);
    d = globale("d", 3.2, 0.05);
  }

  // Compiles texte into f and builds its uncertainty tree.
  Pelement arbre(Tfonction& f, const std::string& texte) {
    int pos = 0, lon = 0;
    if (!compile(f, texte, pos, lon)) {
      ADD_FAILURE() << texte << " : " << messageErreurCompile;
      return nullptr;
    }
    Pelement u = nullptr;
    ArbreIncertitude(f, u);
    return u;
  }

  double incert(const std::string& texte) {
    Tfonction f;
    Pelement u = arbre(f, texte);
    const double r = u ? CalculElement(u) : NaNd;
    LibereElement(u);
    return r;
  }

  // sqrt(sum (df/dq * u(q))^2) by central differences of the value tree.
  double propagationNumerique(const Telement* valeur) {
    double somme = 0;
    for (Tgrandeur* q : {a, b, d}) {
      const double v = q->valeurCourante;
      const double h = 1e-6 * std::max(1.0, std::fabs(v));
      q->valeurCourante = v + h;
      const double fp = CalculElement(valeur);
      q->valeurCourante = v - h;
      const double fm = CalculElement(valeur);
      q->valeurCourante = v;
      const double derivee = (fp - fm) / (2 * h);
      somme += std::pow(derivee * q->IncertCourante, 2);
    }
    return std::sqrt(somme);
  }
};

const char* const formules[] = {
    "a*b",
    "a/b",
    "a^3*b",
    "a^b",
    "d^(a/b)",
    "sqrt(a)*exp(b)/d",
    "ln(a)+sin(b)*d",
    "(a+b)/(a-b)",
    "atan(a/d)",
    "cos(a)^2+tan(b)",
    "1/(a*b)+sqr(d)",
    "log(a*d)-inv(b)",
    "abs(b-a)*ch(b)-sh(a)/th(d)",
    "sinc(a)*d",
    "-a*b+d/(a+b*d)",
    "asin(b)+acos(b/2)+ash(a)+ach(d)+ath(b)",
    "todate(a*86400)*d",
};

// The symbolic tree agrees with the first-order propagation of the value
// tree, in radians and in degrees.
TEST_F(Incertitude, PropagationAuPremierOrdre) {
  for (bool degre : {false, true}) {
    AngleEnDegre = degre;
    for (const char* texte : formules) {
      Tfonction f;
      Pelement u = arbre(f, texte);
      ASSERT_NE(u, nullptr) << texte;
      const double attendu = propagationNumerique(f.calcul);
      ASSERT_TRUE(std::isfinite(attendu)) << texte;
      EXPECT_NEAR(CalculElement(u), attendu, 1e-6 * attendu + 1e-12) << texte << " degre " << degre;
      LibereElement(u);
    }
  }
}

// For small relative uncertainties the standard deviation of the value over
// normal draws of the inputs agrees with the propagated uncertainty.
TEST_F(Incertitude, MonteCarloPetitesIncertitudes) {
  a->IncertCourante = 1.7e-3;
  b->IncertCourante = 0.45e-3;
  d->IncertCourante = 3.2e-3;
  std::mt19937_64 gen(12345);
  std::normal_distribution<double> normale(0.0, 1.0);
  for (const char* texte : {"a*b/d", "a^3*sqrt(d)/(1+b)", "exp(b)*ln(d)-a^b", "sin(a)*d/b"}) {
    Tfonction f;
    Pelement u = arbre(f, texte);
    ASSERT_NE(u, nullptr);
    const double propage = CalculElement(u);
    const double va = a->valeurCourante, vb = b->valeurCourante, vd = d->valeurCourante;
    const int n = 40000;
    double s = 0, s2 = 0;
    for (int k = 0; k < n; ++k) {
      a->valeurCourante = va + a->IncertCourante * normale(gen);
      b->valeurCourante = vb + b->IncertCourante * normale(gen);
      d->valeurCourante = vd + d->IncertCourante * normale(gen);
      const double y = CalculElement(f.calcul);
      s += y;
      s2 += y * y;
    }
    a->valeurCourante = va;
    b->valeurCourante = vb;
    d->valeurCourante = vd;
    const double moyenne = s / n;
    const double ecart = std::sqrt((s2 - n * moyenne * moyenne) / (n - 1));
    // The estimate of a standard deviation from 40000 draws is within 2 %.
    EXPECT_NEAR(propage, ecart, 0.02 * ecart) << texte;
    LibereElement(u);
  }
}

// Closed forms and the particular rules of the propagation.
TEST_F(Incertitude, FormesParticulieres) {
  const double va = 1.7, ua = 0.02, vb = 0.45, ub = 0.01;
  EXPECT_NEAR(incert("a*b"), std::hypot(ua * vb, ub * va), 1e-15);
  // The two terms on u(a) merge: a - a has no uncertainty, a + a twice u(a).
  EXPECT_DOUBLE_EQ(incert("a-a"), 0);
  EXPECT_DOUBLE_EQ(incert("a+a"), 2 * ua);
  EXPECT_DOUBLE_EQ(incert("a*a"), 2 * va * ua);
  EXPECT_DOUBLE_EQ(incert("a-b+a"), std::hypot(2 * ua, ub));
  // Steps: ROUND has no uncertainty, INT keeps that of its argument.
  EXPECT_DOUBLE_EQ(incert("round(a)"), 0);
  EXPECT_DOUBLE_EQ(incert("int(a)"), ua);
  EXPECT_DOUBLE_EQ(incert("-a"), ua);
  // NOISE adds its argument as an uncertainty.
  EXPECT_DOUBLE_EQ(incert("a+noise(0.1)"), std::hypot(ua, 0.1));
  // A part that reads no quantity is a constant.
  EXPECT_DOUBLE_EQ(incert("a*if(1>0,2,3)"), 2 * ua);
  // d erf(x)/dx = 2/sqrt(pi) exp(-x^2) (closed form).
  EXPECT_NEAR(incert("erf(b)"), 2 / std::sqrt(M_PI) * std::exp(-vb * vb) * ub, 1e-15);
  // In degrees the derivative of SIN is per degree.
  AngleEnDegre = true;
  EXPECT_NEAR(incert("sin(a)"), std::fabs(std::cos(va * M_PI / 180)) * M_PI / 180 * ua, 1e-15);
  AngleEnDegre = false;
}

// Parts whose uncertainty is not propagated give an undefined uncertainty,
// never a false 0.
TEST_F(Incertitude, PartiesNonPropageesIndefinies) {
  for (const char* texte :
       {"a mod 3", "a nand 3", "a and 3", "a or 1", "a xor 1",
        "if(a>0,a,0)", "b+if(a>0,1,0)", "gamma(a)", "max(x)", "b*min(x)", "a+eff(x)"}) {
    EXPECT_TRUE(std::isnan(incert(texte))) << texte;
  }
  // Comparisons (they stand only in tests of IF: built here by hand).
  for (char16_t op : {opInf, opSup, opEgal, opInfEgal, opSupEgal}) {
    Tfonction f;
    f.calcul = ElementOperateur(op, ElementGrandeur(a), ElementNombre(3));
    f.depend.set(indexDeGrandeur(a));
    Pelement u = nullptr;
    ArbreIncertitude(f, u);
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(std::isnan(CalculElement(u))) << static_cast<int>(op);
    LibereElement(u);
  }
  // Multiplied by a literal 0 the part disappears.
  EXPECT_DOUBLE_EQ(incert("b+0*gamma(a)"), 0.01);
}

// x[i] and x[i-1] are two inputs; each reads its own row's uncertainty.
TEST_F(Incertitude, LignesIndiceesIndependantes) {
  const int sx = indexDeGrandeur(x);
  page->IncertVar[sx].assign(page->NmesMax + 1, 0.0);
  for (int i = 0; i < 5; ++i) page->IncertVar[sx][i] = 0.1 * (i + 1);
  lie(1);
  Tfonction f;
  Pelement u = arbre(f, "x[i]-x[i-1]");
  ASSERT_NE(u, nullptr);
  AffecteLigne(3);
  EXPECT_NEAR(CalculElement(u), std::hypot(0.4, 0.3), 1e-15);
  AffecteLigne(1);
  EXPECT_NEAR(CalculElement(u), std::hypot(0.2, 0.1), 1e-15);
  LibereElement(u);
  // The same row twice merges nothing either: two indexed inputs.
  TlisteDeriveeIncert l;
  {
    Tfonction g;
    int pos = 0, lon = 0;
    ASSERT_TRUE(compile(g, "x[i]-x[i-1]", pos, lon));
    l = TermesIncertitude(g.calcul);
  }
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].incertX->TypeElement, TCodeElement::IncertIndicee);
  EXPECT_EQ(l[1].incertX->TypeElement, TCodeElement::IncertIndicee);
  LibereTermes(l);
}

// DIFF gives one term on the uncertainty of the derivative; the angle
// operator & is propagated like atan2.
TEST_F(Incertitude, DeriveeEtAngle) {
  Tfonction f;
  int pos = 0, lon = 0;
  ASSERT_TRUE(compile(f, "diff(x,t)", pos, lon)) << messageErreurCompile;
  TlisteDeriveeIncert l = TermesIncertitude(f.calcul);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].deriveX, elementUn);
  ASSERT_EQ(l[0].incertX->TypeElement, TCodeElement::FonctionGlb);
  EXPECT_EQ(l[0].incertX->CodeFglb, TCodeFonctionGlb::cIncertDiff);
  EXPECT_EQ(l[0].incertX->varx, t);
  EXPECT_EQ(l[0].incertX->vary, x);
  LibereTermes(l);

  for (bool degre : {false, true}) {
    AngleEnDegre = degre;
    Tfonction g;
    g.calcul = ElementOperateur(opAngle, ElementGrandeur(a), ElementGrandeur(b));
    g.depend.set(indexDeGrandeur(a));
    Pelement u = nullptr;
    ArbreIncertitude(g, u);
    ASSERT_NE(u, nullptr);
    EXPECT_NEAR(CalculElement(u), propagationNumerique(g.calcul), 1e-7);
    LibereElement(u);
  }
}

// No tree without a quantity read; no element left behind.
TEST_F(Incertitude, SansDependanceEtSansFuite) {
  Tfonction f;
  f.calcul = ElementOperateur(opFois, ElementNombre(2), ElementNombre(3));
  Pelement u = ElementNombre(5);
  ArbreIncertitude(f, u);
  EXPECT_EQ(u, nullptr);

  const long avant = NbreElementsVivants();
  for (const char* texte : formules) {
    Tfonction g;
    Pelement v = arbre(g, texte);
    LibereElement(v);
    g.LibereCalcul();
  }
  {
    Tfonction g;
    Pelement v = arbre(g, "if(a>0,a,0)*b+a mod 2");
    LibereElement(v);
  }
  EXPECT_EQ(NbreElementsVivants(), avant);
}

}  // namespace
