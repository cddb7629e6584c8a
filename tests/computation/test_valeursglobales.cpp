// Values of the global functions: statistics over rows and pages, signal
// measures, least-squares line, SOLVE, integrals, generators and laws.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "document/aide_document.h"
#include "document/compilateur.h"
#include "computation/servicesmoteur.h"
#include "computation/valeursglobales.h"

namespace {

constexpr double pi = 3.141592653589793;

class ValeursGlobalesTest : public DocumentTest {
protected:
  // Page of 8 rows: t = 0..7 and x below (reference values from numpy).
  static constexpr double valeursX[8] = {2.5, -1, 4, 3.25, 0, 7.5, -2, 1};
  Tgrandeur* t = nullptr;
  Tgrandeur* x = nullptr;
  Tpage* page = nullptr;

  void TearDown() override {
    DocumentTest::TearDown();
  }

  void pageStandard() {
    page = nouvellePage(8);
    t = G(AjouteExperimentale("t", Variable));
    x = G(AjouteExperimentale("x", Variable));
    lie(1);
    for (int i = 0; i < 8; ++i) {
      t->valeur[i] = i;
      x->valeur[i] = valeursX[i];
    }
  }

  // Page of n rows, t = k*dt, and one variable filled by s(t).
  template <class F>
  Tgrandeur* pageSignal(int n, double dt, const char* nom, F s) {
    if (!page) {
      page = nouvellePage(n);
      t = G(AjouteExperimentale("t", Variable));
    }
    Tgrandeur* g = G(AjouteExperimentale(nom, Variable));
    lie(1);
    for (int k = 0; k < n; ++k) {
      t->valeur[k] = k * dt;
      g->valeur[k] = s(k * dt);
    }
    return g;
  }

  static TsetGrandeur permis() {
    TsetGrandeur s;
    for (int k = 0; k < NbreGrandeurs; ++k) s.set(k);
    s.set(IndexIPage);
    return s;
  }

  // Compiles texte into f (kind analysed, as the calculation sheet does).
  static void compile(Tfonction& f, const std::string& texte, Tgrandeur* defini = nullptr) {
    f.expression = texte;
    f.addrY = defini;
    f.depend = permis();
    int pos = 0, lon = 0;
    ASSERT_TRUE(f.compileF(pos, lon, false, ParamNormal, 0))
        << texte << " : " << messageErreurCompile << " at " << pos;
    TgenreGrandeur gf;
    f.genreFonction(gf);
  }

  // Value of texte with row 0 bound (the whole-column values are computed).
  static double valeur(const std::string& texte, int ligne = 0) {
    Tfonction f;
    compile(f, texte);
    if (!f.calcul) return NaNd;
    AffecteLigne(0);
    double v = CalculElement(f.calcul);
    if (ligne != 0) {
      AffecteLigne(ligne);
      v = CalculElement(f.calcul);
    }
    return v;
  }

  // Column of y computed from its definition, rows from 0 upward.
  static std::vector<double> colonne(Tgrandeur* y, const std::string& texte) {
    Tfonction f;
    compile(f, texte, y);
    std::vector<double> resultat;
    for (int r = 0; r < NpointsCourant; ++r) {
      AffecteLigne(r);
      const double v = CalculElement(f.calcul);
      y->valeur[r] = v;
      resultat.push_back(v);
    }
    return resultat;
  }
};

// ---- Statistics over the rows ------------------------------------------------------

TEST_F(ValeursGlobalesTest, StatistiquesDesLignes) {
  pageStandard();
  // numpy: mean, min, max, sum, std(ddof=1) of x.
  const struct {
    const char* texte;
    double attendu;
  } cas[] = {
      {"MOY(x)", 1.90625}, {"MEAN(x)", 1.90625}, {"MOYP(x)", 1.90625},
      {"MIN(x)", -2.0},    {"MAX(x)", 7.5},      {"SOMME(x)", 15.25},
      {"STDEV(x)", 3.0704161537392385},          {"MOY(2*x+t)", 2 * 1.90625 + 3.5},
  };
  for (const auto& c : cas) EXPECT_NEAR(valeur(c.texte), c.attendu, 1e-12) << c.texte;
  // The value computed at row 0 is kept for the other rows.
  EXPECT_NEAR(valeur("MOY(x)+i", 3), 1.90625 + 3, 1e-12);
}

TEST_F(ValeursGlobalesTest, EcartTypeAvecGrandDecalage) {
  pageStandard();
  for (int i = 0; i < 8; ++i) x->valeur[i] = 1e9 + valeursX[i];
  EXPECT_NEAR(valeur("STDEV(x)"), 3.0704161537392385, 1e-6);
}

TEST_F(ValeursGlobalesTest, NaNUnPointEtMinimum) {
  pageStandard();
  x->valeur[5] = NaNd;
  EXPECT_TRUE(std::isnan(valeur("MOY(x)")));
  EXPECT_EQ(valeur("MAX(x)"), 4.0);
  EXPECT_EQ(valeur("MIN(x)"), -2.0);
  for (int i = 0; i < 8; ++i) x->valeur[i] = NaNd;
  EXPECT_TRUE(std::isnan(valeur("MIN(x)")));  // no value: no minimum
  page->setNmes(1);
  lie(1);
  x->valeur[0] = 3;
  EXPECT_TRUE(std::isnan(valeur("MOY(x)")));
}

TEST_F(ValeursGlobalesTest, StatistiquesDesPages) {
  nouvellePage(3);
  nouvellePage(3);
  nouvellePage(3);
  const int ic = AjouteExperimentale("c", Constante);
  pages[1]->ValeurConst[ic] = 2;
  pages[2]->ValeurConst[ic] = 5;
  pages[3]->ValeurConst[ic] = 11;
  pages[2]->Active = false;  // inactive pages count
  lie(2);
  EXPECT_DOUBLE_EQ(valeur("MOY(c)"), 6.0);
  EXPECT_DOUBLE_EQ(valeur("MAX(c)"), 11.0);
  EXPECT_DOUBLE_EQ(valeur("SOMME(c)"), 18.0);
  EXPECT_DOUBLE_EQ(valeur("STDEV(c)"), std::sqrt(21.0));
  // The current page's constants are bound again.
  EXPECT_EQ(static_cast<double>(G(ic)->valeurCourante), 5.0);
  // POS of a constant: the first constant's value on the page of the
  // extreme.
  const int id = AjouteExperimentale("d", Constante);
  const double c[] = {0, 2, 5, 11}, d[] = {0, 4, -1, 3};
  for (int p = 1; p <= 3; ++p) {
    G(ic)->valeurPage[p] = c[p];
    G(id)->valeurPage[p] = d[p];
  }
  lie(2);
  EXPECT_EQ(valeur("POS(d,d,MIN)"), 5.0);
  EXPECT_EQ(valeur("POS(d,d,MAX)"), 2.0);
}

TEST_F(ValeursGlobalesTest, StatistiquesDuSpectre) {
  pageStandard();
  page->NbreFFT = 8;
  const int ix = 1;
  page->FFTampl[ix] = {1, 2, 3, 4, 100, 100, 100, 100};
  lie(1);
  EXPECT_DOUBLE_EQ(valeur("SOMMEF(x)"), 10.0);
  EXPECT_DOUBLE_EQ(valeur("MOYF(x)"), 10.0 / 8);
}

TEST_F(ValeursGlobalesTest, IncertitudeDeLaMoyenne) {
  pageStandard();
  Tfonction f;
  compile(f, "MOY(x)");
  Pelement u = ElementNombre(0.3);
  EXPECT_NEAR(IncertitudeFonctionGlb(f.calcul, u), 0.3 / std::sqrt(8.0), 1e-15);
  f.calcul->CodeFglb = TCodeFonctionGlb::Somme;
  EXPECT_NEAR(IncertitudeFonctionGlb(f.calcul, u), 0.3 * std::sqrt(8.0), 1e-14);
  f.calcul->CodeFglb = TCodeFonctionGlb::Maximum;
  EXPECT_TRUE(std::isnan(IncertitudeFonctionGlb(f.calcul, u)));
  LibereElement(u);
}

// ---- A statistic inside another evaluation keeps that evaluation's values ----------

TEST_F(ValeursGlobalesTest, SolveAvecMoyenneDansLesDeuxOrdres) {
  pageStandard();
  for (int i = 0; i < 8; ++i) x->valeur[i] = i + 1;  // mean 4.5
  Tgrandeur* y = G(AjouteExperimentale("y", Variable));
  lie(1);
  const auto a = colonne(y, "SOLVE(MOY(x)*y=t,0,10)");
  for (int i = 0; i < 8; ++i) y->valeur[i] = NaNd;
  const auto b = colonne(y, "SOLVE(y*MOY(x)=t,0,10)");
  for (int r = 0; r < 8; ++r) {
    EXPECT_NEAR(a[r], r / 4.5, 1e-12) << r;
    EXPECT_NEAR(b[r], r / 4.5, 1e-12) << r;
  }
}

TEST_F(ValeursGlobalesTest, CourbeDeModeleAvecMoyenne) {
  pageStandard();
  NbreParametres[ParamNormal] = 1;
  Tgrandeur* a = parametres[rangParam(ParamNormal)][1];
  a->nom = "a";
  IndexParam(ParamNormal, 1);
  Tfonction f;
  f.expression = "a*(MOY(x)-t)";
  f.depend = permis();
  f.depend.set(IndexParam(ParamNormal, 1));
  int pos = 0, lon = 0;
  ASSERT_TRUE(f.compileF(pos, lon, true, ParamNormal, 0)) << messageErreurCompile;
  AffecteLigne(0);
  // A model curve sets its abscissa and parameter by hand, then evaluates.
  for (double abscisse : {0.5, 2.0, 6.25}) {
    t->valeurCourante = abscisse;
    a->valeurCourante = 3;
    EXPECT_NEAR(CalculElement(f.calcul), 3 * (1.90625 - abscisse), 1e-12) << abscisse;
    EXPECT_EQ(static_cast<double>(t->valeurCourante), abscisse);
  }
}

TEST_F(ValeursGlobalesTest, ChercheZeroAvecMoyenne) {
  pageStandard();
  Tfonction f, g;
  compile(f, "MOY(x)-t");
  compile(g, "0");
  AffecteLigne(0);
  double y = 0, racine = 0;
  EXPECT_TRUE(ChercheZero(1, 0, f.calcul, g.calcul, 0, 7, y, racine));
  EXPECT_NEAR(racine, 1.90625, 7.0 / 32768);
}

// ---- SOLVE ---------------------------------------------------------------------------

TEST_F(ValeursGlobalesTest, SolvePrecisionIndependanteDeLEchelle) {
  pageStandard();
  Tgrandeur* y = G(AjouteExperimentale("y", Variable));
  lie(1);
  const struct {
    const char* texte;
    double racine;
  } cas[] = {
      {"SOLVE(y^2=2,0,2)", std::sqrt(2.0)},
      {"SOLVE(y^2=2E-20,0,1E-9)", std::sqrt(2.0) * 1e-10},
      {"SOLVE(y^2=2E20,0,1E11)", std::sqrt(2.0) * 1e10},
      {"SOLVE(1E-12*(y^2-2),0,2)", std::sqrt(2.0)},
      {"SOLVE(1E12*(y^2-2),0,2)", std::sqrt(2.0)},
      {"SOLVE(exp(y)=3,-5,5)", std::log(3.0)},
      {"SOLVE(y=t+0.5,-100,100)", 0.5},
  };
  for (const auto& c : cas) {
    const auto v = colonne(y, c.texte);
    EXPECT_NEAR(v[0], c.racine, 1e-12 * c.racine) << c.texte;
  }
  // The root lies outside the bounds.
  EXPECT_TRUE(std::isnan(colonne(y, "SOLVE(y^2=2,2,3)")[0]));
}

TEST_F(ValeursGlobalesTest, SolveSansBornesEtSansDerivee) {
  pageStandard();
  Tgrandeur* y = G(AjouteExperimentale("y", Variable));
  lie(1);
  InitialiseHasard(7);
  // Without bounds: the previous row's solution, or random starts.
  const auto v = colonne(y, "SOLVE(y^3=t+1)");
  for (int r = 0; r < 8; ++r) EXPECT_NEAR(v[r], std::cbrt(r + 1.0), 1e-12) << r;
  // Without the derivative tree of the sheet: centred differences.
  Tfonction f;
  compile(f, "SOLVE(y^2=3,0,4)", y);
  LibereElement(f.calcul->OperandDer);
  AffecteLigne(0);
  EXPECT_NEAR(CalculElement(f.calcul), std::sqrt(3.0), 1e-12);
}

// ---- Integrals -----------------------------------------------------------------------

TEST_F(ValeursGlobalesTest, IntegraleMuette) {
  pageStandard();
  const double tiers = valeur("INTGD(u,0,1,u^2)");
  EXPECT_NEAR(tiers, 1.0 / 3, 1e-3);
  // A negative integral stops by the same rule: the same sums, opposite sign.
  EXPECT_EQ(valeur("INTGD(u,0,1,-u^2)"), -tiers);
  EXPECT_EQ(valeur("INTGD(u,1,0,u^2)"), -tiers);
  EXPECT_EQ(valeur("INTGD(u,-1,1,u)"), 0.0);
  EXPECT_NEAR(valeur("INTGD(u,0,pi,sin(u))"), 2.0, 2e-3);
  EXPECT_TRUE(std::isnan(valeur("INTGD(u,0,1,ln(u-2))")));
}

TEST_F(ValeursGlobalesTest, IntegraleEntreBornes) {
  pageStandard();
  // Integral of the piecewise-linear interpolant of x(t) (numpy trapz over
  // the interpolated points).
  EXPECT_NEAR(valeur("INTG(x,t,2.5,5.5)"), 9.65625, 1e-12);
  EXPECT_NEAR(valeur("INTG(x,t,2.5,5.5)", 4), 9.65625, 1e-12);  // same at every row
  EXPECT_NEAR(valeur("INTG(x,t,5.5,2.5)"), -9.65625, 1e-12);
  EXPECT_NEAR(valeur("INTG(x,t,0,7)"), 13.5, 1e-12);
  // Both bounds inside one interval of the data.
  EXPECT_NEAR(valeur("INTG(x,t,2.2,2.7)"), 1.8312499999999998, 1e-12);
  // The row bound before the integral is bound again, and a value set by
  // hand is kept.
  Tfonction f, g;
  compile(f, "INTG(x,t,0,7)");
  compile(g, "x+t");
  AffecteLigne(2);
  t->valeurCourante = 100;
  EXPECT_NEAR(CalculElement(f.calcul), 13.5, 1e-12);
  EXPECT_EQ(CalculElement(g.calcul), 4.0 + 100);
}

// Trapezoid sum of y against t over the rows between a and b, both on rows
// of t (written apart from the engine, as a reference).
double trapezeReference(const Tgrandeur* t, const Tgrandeur* y, int n, double a, double b) {
  double somme = 0;
  for (int k = 0; k + 1 < n; ++k) {
    const double t0 = t->valeur[k], t1 = t->valeur[k + 1];
    if (t0 >= a && t1 <= b) somme += (t1 - t0) * (y->valeur[k] + y->valeur[k + 1]) / 2;
  }
  return somme;
}

// A whole-column integral with fixed bounds is computed once per column:
// the same value at every row, in linear time.
TEST_F(ValeursGlobalesTest, IntegraleEntreBornesUneFoisParColonne) {
  constexpr int n = 200000;
  constexpr double dt = 1.0 / 65536;  // 0.5 and 2.5 fall on rows exactly
  Tgrandeur* y = pageSignal(n, dt, "y", [](double u) { return std::sin(3 * u) + u * u; });
  Tgrandeur* c = G(AjouteExperimentale("c", Variable));
  lie(1);
  const double attendu = trapezeReference(t, y, n, 0.5, 2.5);
  // Closed form of the integral, for the size of the trapezoid error.
  const double exacte = (std::cos(1.5) - std::cos(7.5)) / 3 + (2.5 * 2.5 * 2.5 - 0.125) / 3;
  ASSERT_NEAR(attendu, exacte, 1e-7);

  const auto debut = std::chrono::steady_clock::now();
  const std::vector<double> v = colonne(c, "INTG(y,t,0.5,2.5)");
  [[maybe_unused]] const double secondes =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  ASSERT_EQ(v.size(), static_cast<std::size_t>(n));
  EXPECT_NEAR(v[0], attendu, 1e-12 * std::fabs(attendu));
  int differents = 0;
  for (int r = 1; r < n; ++r)
    if (v[r] != v[0]) ++differents;
  EXPECT_EQ(differents, 0);
#if !defined(KORVANEL_SOUS_SANITIZERS)
  EXPECT_LT(secondes, 2.0) << "INTG recomputed at every row?";
#endif
}

// Forms whose value changes from row to row are computed at every row.
TEST_F(ValeursGlobalesTest, IntegraleEntreBornesDependantDeLaLigne) {
  pageStandard();
  Tgrandeur* c = G(AjouteExperimentale("c", Variable));
  lie(1);
  // The column being defined is read by its own integral: each row sees the
  // rows written before it (reference: the same trapezoids by hand).
  for (int r = 0; r < 8; ++r) c->valeur[r] = 1;
  std::vector<double> attendu(8), col(8, 1.0);
  for (int r = 0; r < 8; ++r) {
    double s = 0;
    for (int k = 0; k < 7; ++k) s += (col[k] + valeursX[k] + col[k + 1] + valeursX[k + 1]) / 2;
    attendu[r] = s;
    col[r] = s;
  }
  const std::vector<double> v = colonne(c, "INTG(c+x,t,0,7)");
  for (int r = 0; r < 8; ++r) EXPECT_NEAR(v[r], attendu[r], 1e-9 * std::fabs(attendu[r])) << r;
  // A random integrand gives another value at each row.
  const std::vector<double> a = colonne(c, "INTG(x*RAND(1),t,0,7)");
  int differents = 0;
  for (int r = 1; r < 8; ++r)
    if (a[r] != a[r - 1]) ++differents;
  EXPECT_GE(differents, 6);
  // Bounds reading the row index are evaluated at row 0: the same value.
  for (double u : colonne(c, "INTG(x,t,0,7+i*0)")) EXPECT_NEAR(u, 13.5, 1e-12);
  // One row recomputed alone after the column (a value typed in a cell)
  // sees the data as they are now.
  Tfonction f;
  compile(f, "INTG(x,t,0,7)", c);
  for (int r = 0; r < 8; ++r) {
    AffecteLigne(r);
    EXPECT_NEAR(CalculElement(f.calcul), 13.5, 1e-12);
  }
  x->valeur[3] += 2;  // + 2 over two unit intervals
  AffecteLigne(3);
  EXPECT_NEAR(CalculElement(f.calcul), 15.5, 1e-12);
}

// ---- Signal measures -------------------------------------------------------------------

TEST_F(ValeursGlobalesTest, MesuresDUnSinus) {
  // 5 periods of 20 samples, amplitude 2, offset 1.
  pageSignal(100, 0.01, "s", [](double u) { return 1 + 2 * std::sin(2 * pi * 5 * u + 0.3); });
  EXPECT_NEAR(valeur("FREQ(s)"), 5.0, 1e-9);
  EXPECT_NEAR(valeur("EFF(s)"), std::sqrt(1 + 2.0), 1e-12);  // sqrt(dc^2 + A^2/2)
  EXPECT_NEAR(valeur("EFFTOUT(s)"), std::sqrt(3.0), 1e-12);
  AngleEnDegre = true;
  Tgrandeur* q = pageSignal(100, 0.01, "q",
                            [](double u) { return std::sin(2 * pi * 5 * (u - 0.05) + 0.3); });
  (void)q;
  EXPECT_NEAR(valeur("PHASE(q,s)"), 90.0, 1e-6);
  AngleEnDegre = false;
  EXPECT_NEAR(valeur("PHASE(q,s)"), pi / 2, 1e-6);
}

TEST_F(ValeursGlobalesTest, EfficaceSurDesPeriodesEntieres) {
  // 3.5 periods: only whole periods enter the RMS value of EFF.
  pageSignal(70, 0.01, "s", [](double u) { return 2 * std::sin(2 * pi * 5 * u + 0.3); });
  EXPECT_NEAR(valeur("EFF(s)"), std::sqrt(2.0), 1e-12);
}

TEST_F(ValeursGlobalesTest, FrequenceAvecUnSeulCroisement) {
  pageSignal(50, 0.02, "r", [](double u) { return u; });
  EXPECT_NEAR(valeur("FREQ(r)"), 1 / 0.98, 1e-12);
}

TEST_F(ValeursGlobalesTest, PositionEtValeurInitiale) {
  pageStandard();
  // x = 2.5 -1 4 3.25 0 7.5 -2 1
  EXPECT_EQ(valeur("POS(t,x-2,DOWN)"), 1.0);
  EXPECT_EQ(valeur("POS(t,x=2,UP)"), 2.0);
  EXPECT_EQ(valeur("POS(t,x-2)"), 0.0);  // crossing between rows 0 and 1, |x-2| smaller at 0
  EXPECT_EQ(valeur("POS(t,x,MAX)"), 5.0);
  EXPECT_EQ(valeur("POS(t,x,MIN)"), 6.0);
  EXPECT_TRUE(std::isnan(valeur("POS(t,x-100,UP)")));
  x->valeur[0] = NaNd;
  x->valeur[1] = NaNd;
  EXPECT_EQ(valeur("INIT(x)"), 4.0);
}

TEST_F(ValeursGlobalesTest, DroiteDesMoindresCarres) {
  pageStandard();
  // numpy.polyfit(t, x, 1)
  EXPECT_NEAR(valeur("PENTE(x,t)"), -0.09821428571428577, 1e-13);
  EXPECT_NEAR(valeur("ORIGINE(x,t)"), 2.25, 1e-13);
}

TEST_F(ValeursGlobalesTest, AireDUnCercle) {
  // Closed circle of radius 2 in 200 steps: polygon area 100*4*sin(2pi/200).
  page = nouvellePage(201);
  t = G(AjouteExperimentale("t", Variable));
  Tgrandeur* cx = G(AjouteExperimentale("cx", Variable));
  Tgrandeur* cy = G(AjouteExperimentale("cy", Variable));
  lie(1);
  for (int k = 0; k <= 200; ++k) {
    t->valeur[k] = k;
    cx->valeur[k] = 2 * std::cos(2 * pi * k / 200);
    cy->valeur[k] = 2 * std::sin(2 * pi * k / 200);
  }
  EXPECT_NEAR(std::fabs(valeur("AIRE(cy,cx)")), 100 * 4 * std::sin(2 * pi / 200), 0.05);
}

// ---- Per-row functions ------------------------------------------------------------------

TEST_F(ValeursGlobalesTest, GenerateursEtLois) {
  pageStandard();
  fonctionPagePermise = true;
  grandeurs[IndexIPage]->valeur[2] = 42;
  const struct {
    const char* texte;
    double attendu;
  } cas[] = {
      {"CNP(5,2)", 10},                          // C(5,2)
      {"BESSEL(1,1)", 0.44005058574493355},      // scipy.special.jv(1, 1)
      {"PAGE(2)", 42},
  };
  for (const auto& c : cas) EXPECT_NEAR(valeur(c.texte), c.attendu, 1e-12) << c.texte;
  EXPECT_TRUE(std::isnan(valeur("PAGE(40)")));
  EXPECT_TRUE(std::isnan(valeur("CNP(5,ln(-1))")));
  // The derivative of a straight line at any row is its slope.
  for (int i = 0; i < 8; ++i) x->valeur[i] = 3 * i - 1;
  EXPECT_NEAR(valeur("DIFF(x,t)", 4), 3.0, 1e-12);
  EXPECT_NEAR(valeur("DIFF(x,t,1,3)", 0), 3.0, 1e-12);
}

}  // namespace
