// Differential systems integrated by Runge-Kutta, recurrences computed row
// after row, and the abscissa of a simulation page.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "document/aide_document.h"
#include "document/compilateur.h"
#include "computation/systdiff.h"
#include "numeric/lois.h"

namespace {

class SystemeTest : public DocumentTest {
protected:
  Tpage* page = nullptr;
  Tgrandeur* t = nullptr;

  void TearDown() override {
    DocumentTest::TearDown();
  }

  // Page of n rows with the abscissa t = k*dt.
  void pageTemps(int n, double dt) {
    page = nouvellePage(n);
    t = G(AjouteExperimentale("t", Variable));
    lie(1);
    for (int k = 0; k < n; ++k) t->valeur[k] = k * dt;
  }

  static Tgrandeur* nouvelle(const std::string& nom, TgenreGrandeur genre = Variable) {
    auto* g = new Tgrandeur;
    g->init(nom, "", "", genre);
    EXPECT_LT(AjouteGrandeur(g), GrandeurInconnue);
    return g;
  }
  // A document-wide constant (a sheet line such as y[0]=1).
  static Tgrandeur* constanteGlb(const std::string& nom, double v) {
    Tgrandeur* g = nouvelle(nom, ConstanteGlb);
    g->valeurCourante = v;
    return g;
  }
  // Compiles the definition of g as the calculation sheet does (ordre 1 or 2:
  // differential equation giving y' or y'').
  void definit(Tgrandeur* g, const std::string& texte, int ordre = 0) {
    g->fonct.expression = texte;
    g->fonct.addrY = g;
    TsetGrandeur s;
    for (int k = 0; k < NbreGrandeurs; ++k) s.set(k);
    s.set(IndexIPage);
    g->fonct.depend = s;
    int pos = 0, lon = 0;
    ASSERT_TRUE(g->fonct.compileF(pos, lon, false, ParamNormal, ordre))
        << texte << " : " << messageErreurCompile;
    TgenreGrandeur gf;
    g->fonct.genreFonction(gf);
    ConstruitListes();
    lie(1);
  }
  Tgrandeur* defini(const std::string& nom, const std::string& texte, int ordre = 0) {
    Tgrandeur* g = nouvelle(nom);
    definit(g, texte, ordre);
    return g;
  }

  // Column rule of the page computation for ordinary functions.
  static void regle(Tpage&, int k) {
    Tgrandeur* g = grandeurs[k];
    if (g->genreG != Variable || g->fonct.genreC != g_fonction || g->fonct.isSysteme) return;
    for (int r = 0; r < NpointsCourant; ++r) {
      AffecteLigne(r);
      g->valeur[r] = CalculElement(g->fonct.calcul);
    }
  }
  int calcule() {
    lie(1);
    int k0 = NbreGrandeurs;
    CalculSystemesP(*page, k0, regle);
    return k0;
  }
};

// y' = -y from a document-wide initial value y[0] = 1: classical fourth-order
// accuracy, and the derivative column is -y at each row.
TEST_F(SystemeTest, PremierOrdreDepuisConstanteDuDocument) {
  pageTemps(11, 0.1);
  constanteGlb("y[0]", 1);
  Tgrandeur* y = defini("y", "-y", 1);
  ASSERT_EQ(y->fonct.genreC, g_diff1);
  ASSERT_NE(y->fonct.addrYp, nullptr);
  const int k0 = calcule();
  EXPECT_EQ(k0, 2);
  for (int r = 0; r <= 10; ++r) {
    EXPECT_NEAR(y->valeur[r], std::exp(-0.1 * r), 1e-6) << r;
    EXPECT_DOUBLE_EQ(y->fonct.addrYp->valeur[r], -y->valeur[r]) << r;
  }
  EXPECT_TRUE(y->fonct.addrYp->fonct.isSysteme);
}

// Van der Pol, y'' = (1 - y^2) y' - y, y(0) = 2, y'(0) = 0; reference values
// from scipy.integrate.solve_ivp (DOP853, rtol = atol = 1e-13).
TEST_F(SystemeTest, SecondOrdreNonLineaireContreScipy) {
  pageTemps(501, 0.01);
  constanteGlb("y[0]", 2);
  constanteGlb("y'[0]", 0);
  Tgrandeur* y = defini("y", "(1-y^2)*y'-y", 2);
  ASSERT_EQ(y->fonct.genreC, g_diff2);
  Tgrandeur* yp = y->fonct.addrYp;
  Tgrandeur* ypp = y->fonct.addrYp2;
  ASSERT_TRUE(yp && ypp);
  calcule();
  struct {
    int ligne;
    double y, yp, ypp;
  } const ref[] = {{100, 1.5081442369756013, -0.7802180746296794, -0.5137570502418102},
                   {250, -0.840966033418321, -2.6774789479269323, 0.05706410718317079},
                   {500, -0.8370774502947489, 1.3070889377996344, 1.2282909237634636}};
  for (const auto& c : ref) {
    EXPECT_NEAR(y->valeur[c.ligne], c.y, 1e-7) << c.ligne;
    EXPECT_NEAR(yp->valeur[c.ligne], c.yp, 1e-7) << c.ligne;
    EXPECT_NEAR(ypp->valeur[c.ligne], c.ypp, 1e-7) << c.ligne;
  }
}

// Two coupled first-order equations (Lotka-Volterra x' = x - 0.5xy,
// y' = -y + 0.2xy, x0 = 10, y0 = 5); reference from scipy solve_ivp (DOP853,
// rtol = atol = 1e-13) at t = 2 and t = 4.
TEST_F(SystemeTest, EquationsCoupleesContreScipy) {
  pageTemps(401, 0.01);
  constanteGlb("x[0]", 10);
  constanteGlb("y[0]", 5);
  Tgrandeur* x = nouvelle("x");
  Tgrandeur* y = nouvelle("y");
  definit(x, "x-0.5*x*y", 1);
  definit(y, "-y+0.2*x*y", 1);
  calcule();
  EXPECT_NEAR(x->valeur[200], 0.9074152503838514, 1e-6);
  EXPECT_NEAR(y->valeur[200], 2.1443593715212392, 1e-6);
  EXPECT_NEAR(x->valeur[400], 2.2810805335410675, 1e-6);
  EXPECT_NEAR(y->valeur[400], 0.49126105692049643, 1e-6);
}

// x'' = F with the function F = -4x in the system (closure): x = cos 2t;
// E = x^2, which the system does not read, stays outside it.
TEST_F(SystemeTest, FonctionDansLeSysteme) {
  pageTemps(201, 0.01);
  constanteGlb("x[0]", 1);
  constanteGlb("x'[0]", 0);
  Tgrandeur* x = nouvelle("x");
  Tgrandeur* F = nouvelle("F");
  definit(F, "-4*x");
  definit(x, "F", 2);
  Tgrandeur* E = defini("E", "x^2");
  calcule();
  EXPECT_TRUE(F->fonct.isSysteme);
  EXPECT_FALSE(E->fonct.isSysteme);
  for (int r : {0, 50, 137, 200}) {
    const double tr = 0.01 * r;
    EXPECT_NEAR(x->valeur[r], std::cos(2 * tr), 1e-8) << r;
    EXPECT_NEAR(x->fonct.addrYp->valeur[r], -2 * std::sin(2 * tr), 1e-8) << r;
    EXPECT_NEAR(F->valeur[r], -4 * std::cos(2 * tr), 1e-7) << r;
    EXPECT_NEAR(x->fonct.addrYp2->valeur[r], -4 * std::cos(2 * tr), 1e-7) << r;
  }
}

// Rows whose abscissa step is 0 repeat the previous row.
TEST_F(SystemeTest, PasNulRepeteLaLigne) {
  pageTemps(4, 0.1);
  t->valeur[2] = 0.1;
  t->valeur[3] = 0.2;
  constanteGlb("y[0]", 1);
  Tgrandeur* y = defini("y", "-y", 1);
  calcule();
  EXPECT_EQ(y->valeur[2], y->valeur[1]);
  EXPECT_EQ(y->fonct.addrYp->valeur[2], y->fonct.addrYp->valeur[1]);
  EXPECT_NEAR(y->valeur[3], std::exp(-0.2), 1e-6);
}

// An initial value left undefined on the page: nothing integrated, no
// message, the old columns made NaN and k0 lowered so that the quantities
// after the system are still computed.
TEST_F(SystemeTest, ValeurInitialeIndefinieSurLaPage) {
  pageTemps(5, 0.1);
  G(AjouteExperimentale("y0", Constante));  // NaN on this page
  Tgrandeur* y = defini("y", "-y", 1);
  for (int r = 0; r < 5; ++r) y->valeur[r] = y->fonct.addrYp->valeur[r] = 42;
  const int k0 = calcule();
  EXPECT_EQ(k0, 2);
  for (int r = 0; r < 5; ++r) {
    EXPECT_TRUE(std::isnan(y->valeur[r]));
    EXPECT_TRUE(std::isnan(y->fonct.addrYp->valeur[r]));
  }
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 0u);
  // Once the page gives the value, the same system runs.
  page->ValeurConst[1] = 1;
  calcule();
  EXPECT_NEAR(y->valeur[4], std::exp(-0.4), 1e-6);
}

// Seventeen equations: one message, none of them computed.
TEST_F(SystemeTest, DixSeptEquations) {
  pageTemps(3, 0.1);
  Tgrandeur* y[17];
  for (int k = 0; k < 17; ++k) {
    const std::string nom = std::string("w") + static_cast<char>('a' + k);
    constanteGlb(nom + "[0]", 1);
    y[k] = defini(nom, "-" + nom, 1);
    for (int r = 0; r < 3; ++r) y[k]->valeur[r] = 42;
  }
  calcule();
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 1u);
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur),
            "Le nombre maxi d'équations dans un système est de 16");
  for (auto* g : y)
    for (int r = 0; r < 3; ++r) EXPECT_TRUE(std::isnan(g->valeur[r]));
}

// The event loop runs once every 1024 rows once the delay has passed.
TEST_F(SystemeTest, BoucleEvenementsPendantUneLongueIntegration) {
  pageTemps(3000, 0.001);
  constanteGlb("y[0]", 1);
  Tgrandeur* y = defini("y", "-y", 1);
  int appels = 0;
  hooks().traiteEvenements = [&] { ++appels; };
  delaiTraiteEvenements = 0;
  calcule();
  EXPECT_EQ(appels, 2);
  EXPECT_NEAR(y->valeur[2999], std::exp(-2.999), 1e-9);
}

// ---- Recurrences ---------------------------------------------------------------

class BoucleTest : public SystemeTest {
protected:
  void SetUp() override {
    SystemeTest::SetUp();
    pageTemps(10, 1);
  }
};

TEST_F(BoucleTest, RecurrenceSansValeurInitialePartDeZero) {
  Tgrandeur* x = defini("x", "x[i-1]+1");
  ASSERT_EQ(x->fonct.genreC, g_euler);
  const int k0 = calcule();
  EXPECT_EQ(k0, 1);
  for (int r = 0; r < 10; ++r) EXPECT_EQ(x->valeur[r], r);
}

TEST_F(BoucleTest, RecurrenceAvecValeurInitiale) {
  Tgrandeur* a = constanteGlb("a", 5);
  Tgrandeur* x = defini("x", "2*x[i-1]");
  x->varInit = a;
  calcule();
  for (int r = 0; r < 10; ++r) EXPECT_EQ(x->valeur[r], 5 * std::pow(2.0, r));
}

// A definition that reads earlier rows of other quantities only keeps the
// NaN of the missing row 0.
TEST_F(BoucleTest, LigneAnterieureDAutresGrandeurs) {
  Tgrandeur* u = G(AjouteExperimentale("u", Variable));
  lie(1);
  for (int r = 0; r < 10; ++r) u->valeur[r] = r * r;
  Tgrandeur* v = defini("v", "(u-u[i-1])/(t-t[i-1])");
  ASSERT_EQ(v->fonct.genreC, g_euler);
  calcule();
  EXPECT_TRUE(std::isnan(v->valeur[0]));
  for (int r = 1; r < 10; ++r) EXPECT_EQ(v->valeur[r], 2 * r - 1);
}

TEST_F(BoucleTest, BornesDeLaBoucleSurI) {
  Tgrandeur* x = defini("x", "x[i-1]+1");
  for (int r = 0; r < 10; ++r) x->valeur[r] = 42;
  listeBoucles.push_back(
      ElementBoucle(grandeurs[IndexNumeroLigne], ElementNombre(5), ElementNombre(3)));
  calcule();
  for (int r = 1; r < 10; ++r) EXPECT_EQ(x->valeur[r], 42) << r;
  LibereElement(listeBoucles.back());
  listeBoucles.back() =
      ElementBoucle(grandeurs[IndexNumeroLigne], ElementNombre(2), ElementNombre(1000));
  calcule();
  EXPECT_EQ(x->valeur[1], 42);
  EXPECT_EQ(x->valeur[2], 43);
  EXPECT_EQ(x->valeur[9], 50);
}

// ---- Simulation ----------------------------------------------------------------

TEST_F(SystemeTest, AbscisseDeSimulation) {
  pageTemps(10, 1);
  ModeAcquisition = acqSimulation;
  page->miniSimulation = 0;
  page->maxiSimulation = 1;
  remplissageExponentiel = false;
  RemplitAbscisseSimulationP(*page);
  for (int r = 0; r < 10; ++r) EXPECT_NEAR(t->valeur[r], 0.1 * r, 1e-15);
  EXPECT_DOUBLE_EQ(page->PeriodeFFT, 1);
  EXPECT_TRUE(page->ModifiedP);
  EXPECT_DOUBLE_EQ(G(IndexDeltaT)->valeurCourante, 0.1);
  EXPECT_DOUBLE_EQ(tolerancePeigne, 0.05);
  remplissageExponentiel = true;
  page->miniSimulation = 1;
  page->maxiSimulation = 1e10;
  RemplitAbscisseSimulationP(*page);
  EXPECT_NEAR(t->valeur[9], 1e9, 1e-3);
  remplissageExponentiel = false;
}

}  // namespace
