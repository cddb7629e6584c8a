// Integration of differential models: Runge-Kutta values against closed
// forms, sub-step counts, measured columns between points, sensitivities of
// coupled models, model curves on both sides of the initial point.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "document/evaluateur.h"
#include "modelling/aide_modelisation.h"
#include "modelling/integrediff.h"
#include "modelling/recurrences.h"

namespace {

class IntegreDiffTest : public ModelisationTest {
protected:
  // Compiles line as model m (1-based) with the parameters of the text.
  void compile(int m, const std::string& ligne) {
    int pos = 0, lon = 0;
    ASSERT_TRUE(modeles[m]->compileM(ligne, pos, lon)) << ligne << " : " << messageErreurCompile;
    NbreModele = std::max(NbreModele, m);
  }
  void lieModeles() {
    pages[pageCourante]->AffecteVariableP(false);
    pages[pageCourante]->AffecteConstParam(true);
  }
};

}  // namespace

TEST_F(IntegreDiffTest, CalculNbrePas) {
  struct Cas {
    int debut, fin, nmesMax, pas, sousPas;
  };
  const Cas cas[] = {
      {0, 99, 2048, 990, 10},   // 2048 div 99 = 20, held at 10
      {0, 1499, 2048, 1499, 1}, // 2048 div 1499 = 1
      {5, 9, 2048, 40, 10},
      {0, 3000, 2048, 3000, 1}, // below 1: raised to 1
  };
  for (const Cas& c : cas) {
    int n = 0, s = 0;
    CalculNbrePasDiff(c.debut, c.fin, c.nmesMax, n, s);
    EXPECT_EQ(s, c.sousPas) << c.fin;
    EXPECT_EQ(n, c.pas) << c.fin;
  }
}

TEST_F(IntegreDiffTest, PremierOrdreSuitExponentielle) {
  Tpage* p = pageDe({"t", "y"}, {"s", "V"}, {suite(21, 0, 0.5), std::vector<double>(21, 0.0)});
  p->ValeurVar[1][0] = 5;
  compile(1, "y'=-y/tau");
  fixe("tau", 2);
  p->Debut[1] = 0;
  p->Fin[1] = 20;
  lieModeles();
  IntegreDiff1(*p, 1, 1);
  // The value at the start is the initial value itself.
  EXPECT_EQ(p->ValeurTheorique[1][0], 5);
  // One classical step per interval: relative error of one step
  // (h/tau)^5/120 per interval at most.
  for (int j = 1; j <= 20; ++j)
    EXPECT_NEAR(p->ValeurTheorique[1][j] / (5 * std::exp(-0.5 * j / 2)), 1, 2e-5 * j) << j;
}

TEST_F(IntegreDiffTest, AbscisseExpliciteAuxEtages) {
  // y' = sin(t) - y, y(0) = 0: y = (sin t - cos t + exp(-t)) / 2.
  Tpage* p = pageDe({"t", "y"}, {"s", ""}, {suite(41, 0, 0.1), std::vector<double>(41, 0.0)});
  compile(1, "y'=sin(t)-y");
  p->Debut[1] = 0;
  p->Fin[1] = 40;
  lieModeles();
  IntegreDiff1(*p, 1, 1);
  for (int j = 0; j <= 40; ++j) {
    const double t = 0.1 * j;
    EXPECT_NEAR(p->ValeurTheorique[1][j], (std::sin(t) - std::cos(t) + std::exp(-t)) / 2, 1e-6) << j;
  }
}

TEST_F(IntegreDiffTest, ColonneMesureeInterpoleeEntrePoints) {
  // Uneven abscissas; u = t is measured; y' = u, y(0) = 0 gives t²/2 exactly
  // when u follows t between the points (a proportional index would read
  // the wrong point).
  const std::vector<double> t = {0, 0.1, 0.2, 1, 3, 3.5, 4, 6, 8, 9};
  Tpage* p = pageDe({"t", "y", "u"}, {"s", "", ""}, {t, std::vector<double>(10, 0.0), t});
  compile(1, "y'=u");
  p->Debut[1] = 0;
  p->Fin[1] = 9;
  lieModeles();
  IntegreDiff1(*p, 1, 1);
  for (int j = 0; j < 10; ++j) EXPECT_NEAR(p->ValeurTheorique[1][j], t[j] * t[j] / 2, 1e-12) << j;
}

TEST_F(IntegreDiffTest, SecondOrdreOscillateur) {
  // x'' = -w0^2 x, x(0) = 1, x'(0) = 0: cos(w0 t); y' in ValeurLisse.
  Tpage* p = pageDe({"t", "x"}, {"s", "m"}, {suite(101, 0, 0.1), std::vector<double>(101, 0.0)});
  p->ValeurVar[1][0] = 1;
  compile(1, "x''=-w0^2*x");
  fixe("w0", 3);
  const int kp = numero("x'0");
  if (kp > 0) fixe("x'0", 0);
  Tmodele& M = *modeles[1];
  ASSERT_NE(M.indexYp, GrandeurInconnue);
  p->GenereLisseP(M.indexYp);
  p->Debut[1] = 0;
  p->Fin[1] = 100;
  lieModeles();
  IntegreDiff2(*p, 1, 1);
  for (int j = 0; j <= 100; j += 10) {
    EXPECT_NEAR(p->ValeurTheorique[1][j], std::cos(0.3 * j), 1e-6) << j;
    EXPECT_NEAR(p->ValeurLisse[M.indexYp][j], -3 * std::sin(0.3 * j), 3e-6) << j;
  }
}

TEST_F(IntegreDiffTest, SensibilitesCroiseesDuSysteme) {
  // a' = -k1 a, b' = k1 a - k2 b, a(0) = 1, b(0) = 0 (constants a0, b0):
  // db/dk1 needs the cross term df_b/da * da/dk1.
  AjusteOrigine = true;
  const int n = 21;
  G(AjouteExperimentale("t", Variable))->setNomUnite("s");
  G(AjouteExperimentale("a", Variable));
  G(AjouteExperimentale("b", Variable));
  G(AjouteExperimentale("a0", Constante));
  G(AjouteExperimentale("b0", Constante));
  ConstruitListes();
  Tpage* p = nouvellePage(n);
  for (int k = 0; k < n; ++k) p->ValeurVar[0][k] = 0.5 * k;
  p->ValeurConst[IndexNom("a0")] = 1;
  p->ValeurConst[IndexNom("b0")] = 0;
  lie(1);
  mod->lignesModele = {"a'=-k1*a", "b'=k1*a-k2*b"};
  mod->CompileModele();
  ASSERT_TRUE(mod->etatModele.test(ModeleDefini)) << messageErreurCompile;
  ASSERT_TRUE(mod->IsModeleSysteme);
  const double k1 = 0.6, k2 = 0.25;
  fixe("k1", k1);
  fixe("k2", k2);
  for (int m = 1; m <= 2; ++m) {
    p->Debut[m] = 0;
    p->Fin[m] = n - 1;
  }
  TmatriceSensibilite D;
  for (auto& l : D)
    for (auto& v : l) v.assign(static_cast<std::size_t>(p->NmesMax) + 1, 0.0);
  lieModeles();
  IntegreDiff1(*p, 1, 2, &mod->derf, &D);
  const int i1 = numero("k1"), i2 = numero("k2");
  for (int j = 0; j < n; j += 4) {
    const double t = 0.5 * j;
    const double ea = std::exp(-k1 * t), eb = std::exp(-k2 * t);
    const double b = k1 / (k2 - k1) * (ea - eb);
    // Closed-form derivatives of b with respect to k1 and k2.
    const double dbdk1 = k2 / ((k2 - k1) * (k2 - k1)) * (ea - eb) - k1 * t * ea / (k2 - k1);
    const double dbdk2 = -k1 / ((k2 - k1) * (k2 - k1)) * (ea - eb) + k1 * t * eb / (k2 - k1);
    // Runge-Kutta at h = 0.5 (k h = 0.3): errors of a few 1e-5; without the
    // cross terms db/dk1 would be off by about 0.1.
    EXPECT_NEAR(p->ValeurTheorique[1][j], ea, 1e-4) << j;
    EXPECT_NEAR(p->ValeurTheorique[2][j], b, 1e-4) << j;
    EXPECT_NEAR(D[1][i1][j], -t * ea, 1e-3) << j;
    EXPECT_NEAR(D[1][i2][j], 0, 1e-12) << j;
    EXPECT_NEAR(D[2][i1][j], dbdk1, 1e-3) << j;
    EXPECT_NEAR(D[2][i2][j], dbdk2, 1e-3) << j;
  }
}

TEST_F(IntegreDiffTest, CourbeDesDeuxCotesDuPointInitial) {
  Tpage* p = pageDe({"t", "y"}, {"s", ""}, {suite(11, 0, 1), std::vector<double>(11, 0.0)});
  p->ValeurVar[1][5] = 2;
  compile(1, "y'=-y/tau");
  fixe("tau", 4);
  lieModeles();
  TVecteur X;
  std::array<TVecteur, MaxModeles + 1> Y;
  // Graph from 0 to 10, initial point in the middle.
  GenereDiff1(*p, 5, 0, 10, X, Y, 1, 1);
  const int N = p->NmesMax;
  ASSERT_EQ(X.size(), static_cast<std::size_t>(N) + 1);
  const int i0 = N / 2;
  EXPECT_EQ(X[i0], 5);
  EXPECT_EQ(Y[1][i0], 2);
  EXPECT_NEAR(Y[1][0], 2 * std::exp(5.0 / 4), 1e-9);
  EXPECT_NEAR(Y[1][N - 1], 2 * std::exp(-(X[N - 1] - 5) / 4), 1e-9);
  // A graph ending below the initial abscissa: the grid reaches it and no
  // slot beyond the vectors is written.
  GenereDiff1(*p, 5, 0, 3, X, Y, 1, 1);
  EXPECT_EQ(X[N - 1], 5);
  EXPECT_EQ(Y[1][N - 1], 2);
  EXPECT_NEAR(X[0], 0, 5.0 / N);
  EXPECT_NEAR(Y[1][0], 2 * std::exp(-(X[0] - 5) / 4), 1e-9);
  // A graph starting above it: the same on the other side.
  GenereDiff1(*p, 5, 7, 9, X, Y, 1, 1);
  EXPECT_EQ(X[0], 5);
  EXPECT_EQ(Y[1][0], 2);
}

TEST_F(IntegreDiffTest, EtapeInvalideArreteLIntegration) {
  // y' = sqrt(y): fine while y >= 0; y' = -1/y blows up at y = 0.
  Tpage* p = pageDe({"t", "y"}, {"s", ""}, {suite(6, 0, 1), std::vector<double>(6, 0.0)});
  p->ValeurVar[1][0] = 0;
  compile(1, "y'=-1/y");
  p->Debut[1] = 0;
  p->Fin[1] = 5;
  lieModeles();
  EXPECT_THROW(IntegreDiff1(*p, 1, 1), EMathError);
  for (int j = 1; j <= 5; ++j) EXPECT_TRUE(std::isnan(p->ValeurTheorique[1][j])) << j;
}

TEST_F(IntegreDiffTest, RecurrenceInterpoleeAuxAbscisses) {
  // t[i] = t[i-1] + 0.5 and y[i] = q*y[i-1]: y = 5 q^i at t = 0.5 i; the
  // page's abscissas between two steps get the linear interpolation.
  std::vector<double> t = {0, 0.25, 0.5, 1.5, 2.2, 3};
  Tpage* p = pageDe({"t", "y"}, {"s", ""}, {t, std::vector<double>(6, 0.0)});
  p->ValeurVar[1][0] = 5;
  compile(1, "t[i]=t[i-1]+0.5");
  compile(2, "y[i]=q*y[i-1]");
  fixe("q", 0.8);
  CalculModeleEuler(6);
  const TVecteur& Y = modeles[2]->valeurYEuler;
  ASSERT_EQ(Y.size(), 7u);
  for (int i = 0; i <= 6; ++i) EXPECT_NEAR(Y[i], 5 * std::pow(0.8, i), 1e-12) << i;
  const double attendu[6] = {5, (5 + 4) / 2.0, 4, 5 * std::pow(0.8, 3),
                             5 * std::pow(0.8, 4) * 0.6 + 5 * std::pow(0.8, 5) * 0.4, 5 * std::pow(0.8, 6)};
  for (int j = 0; j < 6; ++j) {
    EXPECT_NEAR(p->ValeurTheorique[2][j], attendu[j], 1e-12) << j;
    EXPECT_NEAR(p->ValeurTheorique[1][j], t[j], 1e-12) << j;
  }
}

// The compiled recurrences give the values of the tree walk bit for bit:
// the steps, the values at the page's abscissas, the step and model where a
// value stops being finite, and the current values left in the quantities.
// The cases reach every path of the program: operators, powers, functions,
// conditions, an index at a distance (y[i-2]), one to round (y[i/2]), a
// model read at this step (x[i]) and a bare name; and the values the walk
// turns into NaN where the program alone would not (an overflow divided,
// a condition or a function of an infinite value, MOD by zero, an initial
// value that is not a number). A step read before it is computed is NaN,
// whatever an earlier computation left in the models' vectors.
TEST_F(IntegreDiffTest, RecurrencesCompileesIdentiquesAuParcours) {
  struct Cas {
    std::vector<std::string> lignes;
    std::vector<double> departs;  // per model
    std::vector<std::pair<std::string, double>> parametres;
    bool compilees;  // the program runs (false: walked throughout)
    int echec;       // the step where a value stops being finite (-1: none)
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Cas cas[] = {
      {{"t[i]=t[i-1]+0.01", "x[i]=x[i-1]+y[i-1]*0.01", "y[i]=y[i-1]-(w*w*x[i-1]+a*y[i-1])*0.01"},
       {0, 1, 0}, {{"w", 3}, {"a", 0.2}}, true, -1},
      {{"t[i]=t[i-1]+0.01", "y[i]=y[i-1]+(g-k*y[i-1]^2/m)*0.01"},
       {0, 0}, {{"g", 9.81}, {"k", 0.5}, {"m", 1.5}}, true, -1},
      {{"x[i]=x[i-1]+0.1*cos(i*0.1)", "y[i]=IF(x[i]>0,y[i-1]*0.9+sqrt(x[i]),y[i-2]+exp(-i/50))"},
       {0.5, 1}, {}, true, -1},
      {{"x[i]=x[i-1]+0.1*cos(i*0.1)", "y[i]=IF(x[i]>0,y[i-1]*0.9+sqrt(x[i]),y[i-2]+exp(-i/50))"},
       {-0.5, 1}, {}, true, 1},  // y[-1] at the first step
      {{"y[i]=y[i/2]+x*0.5+i MOD 3", "x[i]=x[i-1]*0.99"}, {2, 1}, {}, true, -1},
      {{"y[i]=y[i-1]+1/(y[i-1]*1E308*10)"}, {1}, {}, true, 1},
      {{"y[i]=IF(y[i-1]*1E308*10>0,y[i-1]+1,0)"}, {1}, {}, true, -1},
      {{"y[i]=IF(y[i-1]*1E308*10,y[i-1]+1,0)"}, {1}, {}, true, -1},
      {{"y[i]=y[i-1]+exp(-(y[i-1]*1E308*10))"}, {1}, {}, true, 1},
      {{"y[i]=y[i-1]+(i-8) MOD (i-5)"}, {1}, {}, true, 5},
      {{"y[i]=y[i-1]*2+1"}, {inf}, {}, true, 1},
      {{"y[i]=y[i-1]*2+1", "x[i]=y[i+1]"}, {1, 0}, {}, true, 1},
      {{"x[i]=y[i]", "y[i]=y[i-1]+1"}, {0, 1}, {}, true, 1},
      {{"y[i]=y[i-1]+1", "x[i]=y[2*i]"}, {1, 0}, {}, true, 1},
      {{"x[i]=0.5*i", "y[i]=y[i-1]+x[i]"}, {nan, 1}, {}, true, -1},
      // Draws are taken in the walk's order: walked, not compared.
      {{"y[i]=y[i-1]+RAND(1)"}, {1}, {}, false, -1},
  };
  Tpage* p = pageDe({"t", "x", "y"}, {"s", "", ""},
                    {suite(12, 0, 1), std::vector<double>(12, 0.5), std::vector<double>(12, 1.0)});
  auto bits = [](double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  struct Resultat {
    std::vector<std::vector<std::uint64_t>> y, theorique;
    std::vector<std::uint64_t> courants;
    int pasEchec = 0, modeleEchec = 0;
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.lignes[0]);
    NbreModele = 0;
    for (std::size_t m = 0; m < c.lignes.size(); ++m) compile(static_cast<int>(m) + 1, c.lignes[m]);
    for (const auto& [nom, v] : c.parametres) fixe(nom, v);
    lieModeles();
    auto calcule = [&](bool compilees) {
      RecurrencesCompilees(compilees);
      Resultat r;
      TdepartsEuler departs;
      for (std::size_t m = 0; m < c.departs.size(); ++m) departs.valeur[m + 1] = c.departs[m];
      departs.pas = 1;
      for (int m = 1; m <= NbreModele; ++m) modeles[m]->valeurYEuler.assign(301, 7);
      try {
        CalculModeleEuler(300, &departs);
      } catch (const EMathError&) {
      }
      r.pasEchec = departs.pasEchec;
      r.modeleEchec = departs.modeleEchec;
      for (int m = 1; m <= NbreModele; ++m) {
        r.y.emplace_back();
        for (double v : modeles[m]->valeurYEuler) r.y.back().push_back(bits(v));
        r.theorique.emplace_back();
        for (double v : p->ValeurTheorique[m]) r.theorique.back().push_back(bits(v));
      }
      for (const char* nom : {"x", "y", "t"}) r.courants.push_back(bits(grandeurs[IndexNom(nom)]->valeurCourante));
      r.courants.push_back(bits(grandeurs[IndexNumeroLigne]->valeurCourante));
      RecurrencesCompilees(true);
      return r;
    };
    TrecurrencesEuler programme;
    const Resultat parcours = calcule(false);
    EXPECT_EQ(parcours.pasEchec, c.echec);
    EXPECT_EQ(programme.construit(NbreModele), c.compilees);
    if (!c.compilees) continue;
    const Resultat compile = calcule(true);
    EXPECT_EQ(compile.pasEchec, parcours.pasEchec);
    EXPECT_EQ(compile.modeleEchec, parcours.modeleEchec);
    EXPECT_EQ(compile.y, parcours.y);
    EXPECT_EQ(compile.theorique, parcours.theorique);
    EXPECT_EQ(compile.courants, parcours.courants);
  }
}
