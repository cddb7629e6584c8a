// Page computation: systems that cannot run, the document guard during a
// long integration, uncertainties, partial recomputation, unit prefixes.
#include "computation/aide_feuille.h"
#include "document/modeles.h"
#include "computation/systdiff.h"

namespace {

bool toutNaN(const Tpage* p, int index, int n) {
  for (int k = 0; k < n; ++k)
    if (!std::isnan(p->ValeurVar[index][k])) return false;
  return true;
}

}  // namespace

// A differential system whose initial value is missing leaves no stale
// column; the quantities after it are still computed.
TEST_F(FeuilleTest, SystemeSansValeurInitiale) {
  const int n = 50;
  Tpage* p = pageTX(n, 0.02, [](double t) { return t; });
  ASSERT_TRUE(compile({"y''=-4*y", "q=3*t", "r=y+1"}).succes) << messageErreurCompile;
  const int iy = indexDe("y"), iyp = indexDe("y'"), ir = indexDe("r");
  const int iy0 = indexDe("y0");
  const int iyp0 = IndexNom("y'0") < NbreGrandeurs ? IndexNom("y'0") : IndexNom("y'[0]");
  ASSERT_LT(iy0, NbreGrandeurs);
  ASSERT_LT(iyp0, NbreGrandeurs);
  EXPECT_EQ(MessageValeurManquante(*p), messageValeurInitiale);
  // No initial value yet: nothing of the system looks valid.
  EXPECT_TRUE(toutNaN(p, iy, n));
  EXPECT_TRUE(toutNaN(p, ir, n));
  for (int k = 0; k < n; ++k) EXPECT_DOUBLE_EQ(val(p, "q", k), 3 * k * 0.02);
  // With values the system runs: y = cos 2t.
  p->ValeurConst[iy0] = 1;
  p->ValeurConst[iyp0] = 0;
  EXPECT_EQ(MessageValeurManquante(*p), "");
  RecalculP(*p);
  for (int k = 0; k < n; ++k) EXPECT_NEAR(val(p, "y", k), std::cos(2 * k * 0.02), 1e-7);
  for (int k = 0; k < n; ++k) EXPECT_NEAR(val(p, "r", k), 1 + std::cos(2 * k * 0.02), 1e-7);
  // The value removed again: the old columns must not survive.
  p->ValeurConst[iy0] = NaNd;
  RecalculP(*p);
  EXPECT_TRUE(toutNaN(p, iy, n));
  EXPECT_TRUE(toutNaN(p, iyp, n));
  EXPECT_TRUE(toutNaN(p, ir, n));
  EXPECT_DOUBLE_EQ(val(p, "q", n - 1), 3 * (n - 1) * 0.02);
}

// While an integration lets the event loop run, commands that would change
// or free the document are refused, and so is a nested page computation.
TEST_F(FeuilleTest, DocumentGardePendantLeCalcul) {
  const int n = 4096;
  Tpage* p = pageTX(n, 0.001, [](double t) { return t; });
  ASSERT_TRUE(compile({"y'=-y", "q=2*y"}).succes) << messageErreurCompile;
  p->ValeurConst[indexDe("y0")] = 1;
  delaiTraiteEvenements = -1;
  int appels = 0, grandeursVues = -1;
  hooks().traiteEvenements = [&] {
    ++appels;
    EXPECT_TRUE(DocumentOccupe());
    const int avant = NbreGrandeurs;
    SupprimeGrandeur(1);
    RetireGrandeur(NbreGrandeurs - 1);
    DebutCompilation();
    std::vector<std::string> feuille = {"w=1"};
    EXPECT_FALSE(CompileFeuille(feuille).succes);
    RecalculP(*p);
    grandeursVues = NbreGrandeurs;
    EXPECT_EQ(NbreGrandeurs, avant);
  };
  RecalculP(*p);
  RazSystemes();
  EXPECT_GT(appels, 0);
  EXPECT_EQ(grandeursVues, NbreGrandeurs);
  EXPECT_FALSE(DocumentOccupe());
  // The nested request was served after the computation; the one made
  // again during that second pass is left marked for later.
  EXPECT_GE(appels, 2);
  EXPECT_TRUE(p->ModifiedP);
  for (int k = 0; k < n; k += 512) {
    EXPECT_NEAR(val(p, "y", k), std::exp(-k * 0.001), 1e-9) << k;
    EXPECT_NEAR(val(p, "q", k), 2 * std::exp(-k * 0.001), 1e-9) << k;
  }
}

// Uncertainties: propagated once the values are known; typed uncertainties
// of a measured column are kept; a derivative gets its own.
TEST_F(FeuilleTest, Incertitudes) {
  const int n = 20;
  Tpage* p = pageTX(n, 0.1, [](double t) { return 3 * t; });
  for (int k = 0; k < n; ++k) {
    p->incertitudeEcrite(0)[k] = 0;
    p->incertitudeEcrite(1)[k] = 0.05;
  }
  ASSERT_TRUE(compile({"y=2*x+t*0", "s=x*x", "v=DIFF(x,t)"}).succes) << messageErreurCompile;
  const int iy = indexDe("y"), is = indexDe("s"), iv = indexDe("v");
  for (int k = 0; k < n; ++k) {
    EXPECT_DOUBLE_EQ(p->IncertVar[1][k], 0.05);  // kept
    EXPECT_NEAR(p->IncertVar[iy][k], 0.1, 1e-12) << k;
    EXPECT_NEAR(p->IncertVar[is][k], 2 * std::fabs(p->ValeurVar[1][k]) * 0.05, 1e-12) << k;
  }
  for (int k = 2; k < n - 2; ++k) EXPECT_FALSE(std::isnan(p->IncertVar[iv][k])) << k;
}

// After rows are removed, the whole-column quantities and what depends on
// them are computed again.
TEST_F(FeuilleTest, RecalculGlobal) {
  Tpage* p = pageTX(10, 1, [](double t) { return t; });
  ASSERT_TRUE(compile({"m=MOY(x)", "e=x-m", "d=2*x"}).succes);
  EXPECT_DOUBLE_EQ(p->ValeurConst[indexDe("m")], 4.5);
  p->setNmes(5);
  p->ValeurVar[indexDe("d")][0] = 99;
  calculGlb(*p);
  EXPECT_DOUBLE_EQ(p->ValeurConst[indexDe("m")], 2);
  EXPECT_DOUBLE_EQ(val(p, "e", 4), 2);
  EXPECT_DOUBLE_EQ(val(p, "d", 0), 99);  // independent of the statistic: not recomputed
}

// With unit prefixes taken into account, a derivative of km against ms is
// given in m/s.
TEST_F(FeuilleTest, DeriveeAvecPrefixes) {
  Tpage* p = pageTX(10, 1, [](double t) { return t; });
  Q("t")->setNomUnite("ms");
  Q("x")->setNomUnite("km");
  UniteSI = true;
  ASSERT_TRUE(compile({"v=DIFF(x,t)", "a=DIFF2(x,t)"}).succes) << messageErreurCompile;
  for (int k = 2; k < 8; ++k) EXPECT_NEAR(val(p, "v", k), 1e6, 1e-3) << k;
  for (int k = 2; k < 8; ++k) EXPECT_NEAR(val(p, "a", k), 0, 1e-3) << k;
}

// An empty document, a page of no point: nothing computed, nothing read.
TEST_F(FeuilleTest, PagesVides) {
  Tpage* vide = nouvellePage(0);
  RecalculP(*vide);
  G(AjouteExperimentale("t", Variable));
  ASSERT_TRUE(compile({"k=2", "y=3*t"}).succes);
  EXPECT_DOUBLE_EQ(static_cast<double>(Q("k")->valeurCourante), 2);
  EXPECT_FALSE(DocumentOccupe());
}

// Smoothed vectors from a fitted model: the model's values replace Y and
// what depends on Y is computed from them, the measured columns untouched.
TEST_F(FeuilleTest, ValeursLisseesDuModele) {
  const int n = 8;
  Tpage* p = pageTX(n, 1, [](double t) { return t + 0.5; });
  ASSERT_TRUE(compile({"y=2*x", "z=3*t"}).succes);
  CreeModeles();
  NbreModele = 1;
  modeles[1]->indexY = static_cast<TcodeGrandeur>(indexDe("x"));
  modeles[1]->indexX = static_cast<TcodeGrandeur>(indexDe("t"));
  modeles[1]->genreC = g_fonction;
  for (int k = 0; k < n; ++k) p->valeurTheoriqueEcrite(1)[k] = 10.0 * k;
  RemplitVarLisse(*p);
  const int ix = indexDe("x"), iy = indexDe("y"), iz = indexDe("z");
  EXPECT_TRUE(p->ValeurLisse.estSepare(ix));
  EXPECT_TRUE(p->ValeurLisse.estSepare(iy));
  EXPECT_FALSE(p->ValeurLisse.estSepare(iz));
  for (int k = 0; k < n; ++k) {
    EXPECT_DOUBLE_EQ(p->ValeurLisse[ix][k], 10.0 * k);
    EXPECT_DOUBLE_EQ(p->ValeurLisse[iy][k], 20.0 * k);
    EXPECT_DOUBLE_EQ(val(p, "y", k), 2 * (k + 0.5));  // the values stay
  }
  NbreModele = 0;
  LibereModeles();
}
