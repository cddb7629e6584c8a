// Complex evaluation of filter expressions: transfer functions of first and
// second order written in j and f against std::complex arithmetic, the rules
// of the operators and functions, and the forms without a complex value.
#include <cmath>
#include <complex>
#include <string>

#include "document/aide_compilateur.h"
#include "document/filtrecomplexe.h"

namespace {

using cplx = std::complex<double>;

class FiltreComplexe : public CompilateurTest {
protected:
  Tgrandeur* f = nullptr;
  Tfonction def;

  void SetUp() override {
    CompilateurTest::SetUp();
    f = G(IndexFrequence);
    ASSERT_NE(f, nullptr);
  }
  void TearDown() override {
    def.LibereCalcul();
    CompilateurTest::TearDown();
  }

  // The transfer function H of the definition FILTRE(H).
  const Telement* transfert(const std::string& h) {
    def.LibereCalcul();
    int pos = 0, lon = 0;
    TsetGrandeur permis = permisFeuille();
    permis.set(IndexFrequence);
    def.expression = "FILTRE(" + h + ")";
    def.depend = permis;
    if (!def.compileF(pos, lon, false, ParamNormal, 0)) {
      ADD_FAILURE() << h << " : " << messageErreurCompile;
      return nullptr;
    }
    if (def.calcul->TypeElement != TCodeElement::FonctionGlb) {
      ADD_FAILURE() << h << " : not a filter definition";
      return nullptr;
    }
    return def.calcul->OperandGlb;
  }

  Tcomplexe en(const Telement* h, double frequence) {
    f->valeurCourante = frequence;
    Tcomplexe z{123, 456};
    ValeurComplexe(h, z);
    return z;
  }
};

void attendProche(Tcomplexe z, cplx w, const std::string& quoi) {
  EXPECT_NEAR(std::abs(cplx(z.re, z.im)), std::abs(w), 1e-12 * std::abs(w)) << quoi;
  EXPECT_NEAR(std::atan2(z.im, z.re), std::arg(w), 1e-12) << quoi;
}

// First- and second-order low-, high- and band-pass filters over a sweep of
// frequencies: magnitude and phase as std::complex gives them.
TEST_F(FiltreComplexe, FiltresDuPremierEtDuSecondOrdre) {
  const double fc = 100, f0 = 250, m = 0.3;
  struct Cas {
    std::string texte;
    cplx (*reference)(double, double, double, double);
  };
  const Cas cas[] = {
      {"1/(1+j*f/100)", [](double v, double c, double, double) { return 1.0 / (1.0 + cplx(0, v / c)); }},
      {"(j*f/100)/(1+j*f/100)",
       [](double v, double c, double, double) { return cplx(0, v / c) / (1.0 + cplx(0, v / c)); }},
      {"1/(1+2*0.3*j*f/250+(j*f/250)^2)",
       [](double v, double, double o, double mm) {
         const cplx x(0, v / o);
         return 1.0 / (1.0 + 2 * mm * x + x * x);
       }},
      {"2*0.3*j*f/250/(1+2*0.3*j*f/250-sqr(f/250))",
       [](double v, double, double o, double mm) {
         const cplx x(0, v / o);
         return 2 * mm * x / (1.0 + 2 * mm * x + x * x);
       }},
      {"-(f/250)^2/(1+2*0.3*j*f/250+j^2*(f/250)^2)",
       [](double v, double, double o, double mm) {
         const cplx x(0, v / o);
         return x * x / (1.0 + 2 * mm * x + x * x);
       }},
  };
  for (const Cas& c : cas) {
    const Telement* h = transfert(c.texte);
    ASSERT_NE(h, nullptr);
    for (double v : {1.0, 10.0, 63.0, 100.0, 180.0, 250.0, 400.0, 1000.0, 25000.0})
      attendProche(en(h, v), c.reference(v, fc, f0, m), c.texte + " f=" + std::to_string(v));
  }
  // The example of the definition: (0.5, -0.5) at the cut-off frequency.
  const Tcomplexe z = en(transfert("1/(1+j*f/100)"), 100);
  EXPECT_NEAR(z.re, 0.5, 1e-15);
  EXPECT_NEAR(z.im, -0.5, 1e-15);
}

// Functions, powers, comparisons and global functions.
TEST_F(FiltreComplexe, OperateursEtFonctions) {
  Tcomplexe z = en(transfert("j^2"), 0);
  EXPECT_NEAR(z.re, -1, 1e-15);
  EXPECT_NEAR(z.im, 0, 1e-15);
  EXPECT_THROW(en(transfert("j^0.5"), 0), EComplexe);

  z = en(transfert("abs(1+j)"), 0);
  EXPECT_NEAR(z.re, std::sqrt(2.0), 1e-15);
  EXPECT_EQ(z.im, 0);

  // A quantity carries its imaginary part (an earlier filter definition).
  Tgrandeur* H = G(AjouteExperimentale("H", Variable));
  H->valeurCourante = 3;
  H->valeurCouranteIm = -4;
  def.LibereCalcul();
  def.calcul = ElementFonction(TCodeFonction::imaginaire, ElementGrandeur(H));
  z = en(def.calcul, 0);
  EXPECT_EQ(z.re, 0);
  EXPECT_EQ(z.im, -4);
  LibereElement(def.calcul);
  def.calcul = ElementFonction(TCodeFonction::reelle, ElementGrandeur(H));
  z = en(def.calcul, 0);
  EXPECT_EQ(z.re, 3);
  EXPECT_EQ(z.im, 0);
  LibereElement(def.calcul);
  def.calcul = ElementFonction(TCodeFonction::argument, ElementGrandeur(H));
  EXPECT_NEAR(en(def.calcul, 0).re, std::atan2(-4.0, 3.0), 1e-15);
  LibereElement(def.calcul);
  def.calcul = ElementFonction(TCodeFonction::racine, ElementGrandeur(H));
  z = en(def.calcul, 0);
  const cplx r = std::sqrt(cplx(3, -4));
  EXPECT_NEAR(z.re, r.real(), 1e-15);
  EXPECT_NEAR(z.im, r.imag(), 1e-15);
  LibereElement(def.calcul);
  def.calcul = ElementFonction(TCodeFonction::exponentielle, ElementGrandeur(H));
  z = en(def.calcul, 0);
  const cplx e = std::exp(cplx(3, -4));
  EXPECT_NEAR(z.re, e.real(), 1e-12);
  EXPECT_NEAR(z.im, e.imag(), 1e-12);
  // Other functions act on the real part.
  LibereElement(def.calcul);
  def.calcul = ElementFonction(TCodeFonction::cosinus, ElementGrandeur(H));
  z = en(def.calcul, 0);
  EXPECT_NEAR(z.re, std::cos(3.0), 1e-15);
  EXPECT_EQ(z.im, 0);

  // A band of frequencies written with IF and a comparison.
  const Telement* bande = transfert("IF(f<100,1,0)");
  EXPECT_EQ(en(bande, 50).re, 1);
  EXPECT_EQ(en(bande, 150).re, 0);
  EXPECT_EQ(en(bande, 150).im, 0);

  // MOD by zero leaves the routine.
  LibereElement(def.calcul);
  def.calcul = ElementOperateur(opModulo, ElementGrandeur(f), elementZero);
  EXPECT_THROW(en(def.calcul, 7), EDivisionEntiere);
  LibereElement(def.calcul);
  def.calcul = ElementOperateur(opModulo, ElementGrandeur(f), ElementNombre(4));
  EXPECT_EQ(en(def.calcul, 7).re, 3);

  // Global functions: the real values; (1, 0) for those without a row value.
  LibereElement(def.calcul);
  def.calcul = ElementGlb(TCodeFonctionGlb::cCnp, ElementNombre(5), ElementNombre(2), nullptr,
                          nullptr, nullptr);
  EXPECT_EQ(en(def.calcul, 0).re, 10);
  LibereElement(def.calcul);
  def.calcul = ElementGlb(TCodeFonctionGlb::Maximum, ElementGrandeur(x), nullptr, nullptr,
                          nullptr, nullptr);
  z = en(def.calcul, 0);
  EXPECT_EQ(z.re, 1);
  EXPECT_EQ(z.im, 0);
}

// Forms without a complex value give NaN, and page indices are checked.
TEST_F(FiltreComplexe, FormesSansValeurEtIndicesDePage) {
  def.calcul = ElementIndice(x, ElementNombre(2), nullptr, 2);
  Tcomplexe z = en(def.calcul, 0);
  EXPECT_TRUE(std::isnan(z.re));
  for (char16_t op : {opDiffAngle, opSommeAngle, opAngle}) {
    LibereElement(def.calcul);
    def.calcul = ElementOperateur(op, ElementNombre(1), ElementNombre(2));
    EXPECT_TRUE(std::isnan(en(def.calcul, 0).re));
  }
  Tcomplexe w{5, 5};
  ValeurComplexe(nullptr, w);
  EXPECT_TRUE(std::isnan(w.re));

  // PAGE(n): entry n of the page-index vector, NaN outside it.
  Tgrandeur* ip = G(IndexIPage);
  ip->valeur[3] = 42;
  for (double n : {3.0, 2.6}) {
    LibereElement(def.calcul);
    def.calcul = ElementGlb(TCodeFonctionGlb::FonctionPage, ElementNombre(n), nullptr, nullptr,
                            nullptr, nullptr);
    EXPECT_EQ(en(def.calcul, 0).re, 42);
  }
  for (double n : {-1.0, 33.0, 1e12, NaNd}) {
    LibereElement(def.calcul);
    def.calcul = ElementGlb(TCodeFonctionGlb::FonctionPage, ElementNombre(n), nullptr, nullptr,
                            nullptr, nullptr);
    EXPECT_TRUE(std::isnan(en(def.calcul, 0).re)) << n;
  }

  // x(n): the current value of c on page n, NaN for a page that is not there.
  const int sc = indexDeGrandeur(c);
  page->ValeurCourante[sc] = 8.5;
  for (double n : {1.0, 0.0, 2.0, -5.0, NaNd, 1e300}) {
    LibereElement(def.calcul);
    def.calcul = ElementGlb(TCodeFonctionGlb::grandeurPage, ElementNombre(n), nullptr, nullptr,
                            c, nullptr);
    const double v = en(def.calcul, 0).re;
    if (n == 1.0)
      EXPECT_EQ(v, 8.5);
    else
      EXPECT_TRUE(std::isnan(v)) << n;
  }
  // The page number may be an expression.
  LibereElement(def.calcul);
  def.calcul = ElementGlb(TCodeFonctionGlb::grandeurPage,
                          ElementOperateur(opMoins, ElementNombre(3), ElementNombre(2)), nullptr,
                          nullptr, c, nullptr);
  EXPECT_EQ(en(def.calcul, 0).re, 8.5);
}

}  // namespace
