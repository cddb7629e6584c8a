// Engine services: crossing of two curves, typical magnitude of a quantity,
// recomputation of one row, window of the sliding polynomials, initial-value
// quantity.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "document/aide_document.h"
#include "document/compilateur.h"
#include "computation/servicesmoteur.h"
#include "computation/valeursglobales.h"
#include "numeric/systeme.h"

namespace {

class ServicesMoteurTest : public DocumentTest {
protected:
  Tgrandeur* t = nullptr;
  Tgrandeur* x = nullptr;

  void TearDown() override {
    DocumentTest::TearDown();
  }

  static TsetGrandeur permis() {
    TsetGrandeur s;
    for (int k = 0; k < NbreGrandeurs; ++k) s.set(k);
    return s;
  }
  static void compile(Tfonction& f, const std::string& texte, Tgrandeur* defini = nullptr) {
    f.expression = texte;
    f.addrY = defini;
    f.depend = permis();
    int pos = 0, lon = 0;
    ASSERT_TRUE(f.compileF(pos, lon, false, ParamNormal, 0))
        << texte << " : " << messageErreurCompile;
    TgenreGrandeur gf;
    f.genreFonction(gf);  // kind of computation, as the calculation sheet does
  }
  // A page of n rows with t (first quantity) and x.
  void page(int n) {
    nouvellePage(n);
    t = G(AjouteExperimentale("t", Variable));
    x = G(AjouteExperimentale("x", Variable));
    lie(1);
  }
};

// ---- ChercheZero ------------------------------------------------------------------------

TEST_F(ServicesMoteurTest, ChercheZeroDeuxDroites) {
  page(2);
  Tfonction f, g;
  compile(f, "2*t-1");
  compile(g, "t+1.5");  // crossing at t = 2.5, y = 4
  double y = 0, abscisse = 0;
  EXPECT_TRUE(ChercheZero(1, 0, f.calcul, g.calcul, 0, 10, y, abscisse));
  EXPECT_NEAR(abscisse, 2.5, 10.0 / 32768);
  EXPECT_NEAR(y, 2 * abscisse - 1, 1e-15);
  compile(g, "t+1.4");  // crossing at 2.4: x is the last of 15 midpoints
  EXPECT_TRUE(ChercheZero(1, 0, f.calcul, g.calcul, 0, 10, y, abscisse));
  EXPECT_NEAR(abscisse, 2.4, 10.0 / 32768);
  EXPECT_EQ(std::fmod(abscisse * 32768 / 10, 1.0), 0.0);
}

TEST_F(ServicesMoteurTest, ChercheZeroSansCroisementOuAuxBornes) {
  page(2);
  Tfonction f, zero, droite;
  compile(f, "(t-3)^2");
  compile(zero, "0");
  double y = 0, abscisse = 0;
  // Touching without crossing, and crossing twice.
  EXPECT_FALSE(ChercheZero(1, 0, f.calcul, zero.calcul, 0, 10, y, abscisse));
  EXPECT_TRUE(std::isnan(abscisse));
  EXPECT_TRUE(std::isnan(y));
  Tfonction f2;
  compile(f2, "(t-3)*(t-5)");
  EXPECT_FALSE(ChercheZero(1, 0, f2.calcul, zero.calcul, 0, 10, y, abscisse));
  // A root exactly on an end point is found.
  compile(droite, "t-10");
  EXPECT_TRUE(ChercheZero(1, 0, droite.calcul, zero.calcul, 0, 10, y, abscisse));
  EXPECT_EQ(abscisse, 10.0);
  EXPECT_EQ(y, 0.0);
  EXPECT_TRUE(ChercheZero(1, 0, droite.calcul, zero.calcul, 10, 20, y, abscisse));
  EXPECT_EQ(abscisse, 10.0);
  // A failing evaluation (nil tree) gives NaN.
  EXPECT_FALSE(ChercheZero(1, 0, nullptr, zero.calcul, 0, 20, y, abscisse));
  EXPECT_TRUE(std::isnan(abscisse));
}

// ---- ParametresLissage --------------------------------------------------------------------

TEST_F(ServicesMoteurTest, ParametresLissage) {
  DegreDerivee = 2;
  NbreDerivee = 9;
  const struct {
    double degre, nombre;  // NaN: argument absent
    int degreAttendu, nombreAttendu;
  } cas[] = {
      {3, 4, 3, 7},                 // 4 -> 5, raised to 7 for degree 3
      {3, 16, 3, 9},                // above 15: NbreDerivee
      {1, 16, 1, 9},
      {NaNd, NaNd, 2, 9},           // defaults
      {1, 2, 1, 3},                 // 2 -> 3
      {2, 11, 2, 11},
      {4, 11, 2, 11},               // degree outside 1..3: default
      {0.6, 3, 1, 3},               // rounded to 1
      {2, 2.5, 2, 5},               // 2.5 rounds to 2 (halves to even), 3, raised to 5
  };
  for (const auto& c : cas) {
    Pelement d = std::isnan(c.degre) ? nullptr : ElementNombre(c.degre);
    Pelement n = std::isnan(c.nombre) ? nullptr : ElementNombre(c.nombre);
    int degre = 0, nombre = 0;
    ParametresLissage(d, n, degre, nombre);
    EXPECT_EQ(degre, c.degreAttendu) << c.degre << " " << c.nombre;
    EXPECT_EQ(nombre, c.nombreAttendu) << c.degre << " " << c.nombre;
    LibereElement(d);
    LibereElement(n);
  }
  // Default window below the degree's minimum is raised too.
  DegreDerivee = 3;
  NbreDerivee = 5;
  int degre = 0, nombre = 0;
  ParametresLissage(nullptr, nullptr, degre, nombre);
  EXPECT_EQ(degre, 3);
  EXPECT_EQ(nombre, 7);
}

// ---- OrdreDeGrandeur ----------------------------------------------------------------------

TEST_F(ServicesMoteurTest, OrdreDeGrandeur) {
  page(4);
  t->setNomUnite("s");
  x->setNomUnite("m");
  Tgrandeur* d = G(AjouteExperimentale("d", Variable));
  d->setNomUnite("m");
  Tgrandeur* v = G(AjouteExperimentale("v", Variable));
  v->setNomUnite("m/s");
  lie(1);
  const double xs[4] = {-2, 4, -6, 8};
  for (int i = 0; i < 4; ++i) {
    t->valeur[i] = i;
    x->valeur[i] = xs[i];
    d->valeur[i] = 1000;
  }
  // The first quantity with the same unit: x for d as well.
  EXPECT_DOUBLE_EQ(OrdreDeGrandeur(*d), 5.0);
  EXPECT_DOUBLE_EQ(OrdreDeGrandeur(*t), 1.5);
  // A missing value is no magnitude.
  x->valeur[1] = NaNd;
  EXPECT_DOUBLE_EQ(OrdreDeGrandeur(*x), 16.0 / 3);
  // v has no values: 1.
  EXPECT_DOUBLE_EQ(OrdreDeGrandeur(*v), 1.0);
  // Constants: mean of |value| over the pages.
  nouvellePage(0);
  const int ic = AjouteExperimentale("c", Constante);
  G(ic)->setNomUnite("K");
  pages[1]->ValeurConst[ic] = -3;
  pages[2]->ValeurConst[ic] = 5;
  EXPECT_DOUBLE_EQ(OrdreDeGrandeur(*G(ic)), 4.0);
  // An empty current page gives 1 for the variables.
  EXPECT_DOUBLE_EQ(OrdreDeGrandeur(*d), 1.0);
}

// ---- IndexVarInit ---------------------------------------------------------------------------

TEST_F(ServicesMoteurTest, IndexVarInit) {
  page(0);
  const int iv = AjouteExperimentale("v", Variable);
  const int iv0 = AjouteExperimentale("v0", Constante);
  EXPECT_EQ(IndexVarInit(*G(iv)), iv0);
  const int ivc = AjouteExperimentale("v[0]", Constante);
  EXPECT_EQ(IndexVarInit(*G(iv)), ivc);
  EXPECT_EQ(IndexVarInit(*x), GrandeurInconnue);
}

// ---- calculLigne ----------------------------------------------------------------------------

TEST_F(ServicesMoteurTest, CalculLigneSurSaProprePage) {
  page(4);
  auto* y = new Tgrandeur;
  y->init("y", "", "2*x+t", Variable);
  y->fonct.genreC = g_fonction;
  const int iy = AjouteGrandeur(y);
  compile(y->fonct, "2*x+t", y);
  y->IncertCalcA.calcul = ElementNombre(0.5);
  x->IncertCalcA.expression = "0.1";
  compile(x->IncertCalcA, "0.1");
  const int ix = 1;
  Tpage* p1 = pages[1];
  for (int i = 0; i < 4; ++i) {
    p1->ValeurVar[0][i] = i;
    p1->ValeurVar[ix][i] = 10 * i;
  }
  // Another page is current; row 2 of page 1 is recomputed.
  Tpage* p2 = nouvellePage(4);
  for (int i = 0; i < 4; ++i) p2->ValeurVar[ix][i] = -1;
  lie(2);
  calculLigne(*p1, 2);
  EXPECT_EQ(p1->ValeurVar[iy][2], 2 * 20.0 + 2);
  EXPECT_TRUE(std::isnan(p1->ValeurVar[iy][1]));
  EXPECT_TRUE(std::isnan(p2->ValeurVar[iy][2]));
  EXPECT_EQ(p1->IncertVar[iy][2], 0.5);
  EXPECT_DOUBLE_EQ(p1->IncertVar[ix][2], 0.1);
  EXPECT_TRUE(p1->ModifiedP);
  EXPECT_FALSE(p2->ModifiedP);
  // The current page is bound again.
  EXPECT_EQ(x->valeur.ptr(), &p2->ValeurVar[ix]);
  // A row outside the page changes nothing.
  calculLigne(*p1, 7);
  calculLigne(*p1, -1);
  EXPECT_TRUE(std::isnan(p1->ValeurVar[iy][3]));
}

TEST_F(ServicesMoteurTest, CalculLigneSansArbre) {
  page(3);
  auto* y = new Tgrandeur;
  y->init("y", "", "", Variable);
  y->fonct.genreC = g_fonction;  // never compiled: no tree
  const int iy = AjouteGrandeur(y);
  pages[1]->ValeurVar[iy][1] = 7;
  calculLigne(*pages[1], 1);
  EXPECT_TRUE(std::isnan(pages[1]->ValeurVar[iy][1]));
  EXPECT_TRUE(std::isnan(static_cast<double>(y->valeurCourante)));
}

}  // namespace
