// The page computation by blocks of rows gives every column and every
// uncertainty exactly as the row by row walk of each definition does,
// whole-column statistics included.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "computation/aide_feuille.h"
#include "document/evaluationblocs.h"
#include "numeric/systeme.h"

namespace {

class CalculBlocs : public FeuilleTest {};

bool identiques(double a, double b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

TEST_F(CalculBlocs, ColonnesEtIncertitudesCommeLigneParLigne) {
  const int n = 1300;  // two whole blocks and a part
  Tpage* p = pageTX(n, 0.01, [](double t) { return std::sin(3 * t) + 0.2 * t; });
  for (int k = 0; k < n; ++k) {
    p->incertitudeEcrite(0)[k] = 1e-3;
    p->incertitudeEcrite(1)[k] = 0.02 + 1e-5 * k;
  }
  p->ValeurVar[1][77] = NaNd;
  ASSERT_TRUE(compile({"a=2*x+3*t-1", "s=sin(x)*exp(-t/4)", "c=x-MOY(x)",
                       "q=IF(x>0,SQRT(x),x^2)", "m=(x*t)/(1+SOMME(t))"})
                  .succes)
      << messageErreurCompile;
  for (const char* nom : {"a", "s", "c", "q", "m"}) {
    SCOPED_TRACE(nom);
    Tgrandeur* g = Q(nom);
    ASSERT_TRUE(g && g->fonct.calcul);
    ASSERT_TRUE(EvaluableParBlocs(g->fonct.calcul));
    const int i = indexDe(nom);
    for (int r = 0; r < n; ++r) {
      AffecteLigne(r);
      const double v = CalculElement(g->fonct.calcul);
      ASSERT_TRUE(identiques(p->ValeurVar[i][r], v)) << r << " " << p->ValeurVar[i][r] << " " << v;
      if (g->IncertCalcA.calcul) {
        const double u = CalculElement(g->IncertCalcA.calcul);
        ASSERT_TRUE(identiques(p->incertPoint(i, r), u)) << r;
      }
    }
  }
  // The statistic: the mean of x over the page, NaN row included (NaN).
  EXPECT_TRUE(std::isnan(val(p, "c", 5)));
  p->ValeurVar[1][77] = 0.5;
  RecalculP(*p);
  double somme = 0;
  for (int k = 0; k < n; ++k) somme += p->ValeurVar[1][k];
  EXPECT_NEAR(val(p, "c", 1000), p->ValeurVar[1][1000] - somme / n, 1e-12);
}

// The uncertainty of each computed column as the row by row walk gives it
// (IncertDerivee of the columns for a derivative): NaN in every row when an
// input has none.
void compareIncertitudes(Tpage* p, const std::vector<std::string>& noms) {
  const int n = p->nmes();
  for (const std::string& nom : noms) {
    SCOPED_TRACE(nom);
    Tgrandeur* g = grandeurs[IndexNom(nom)];
    const int i = static_cast<int>(IndexNom(nom));
    p->AffecteVariableP(false);
    if (g->fonct.genreC == g_derivee) {
      const Telement* e = g->fonct.calcul;
      TVecteur attendu(static_cast<std::size_t>(n), NaNd);
      IncertDerivee(e->varx->valeur.vecteur(), e->vary->valeur.vecteur(),
                    e->varx->ValIncert.vecteur(), e->vary->ValIncert.vecteur(), n, attendu,
                    NbreDerivee);
      for (int r = 0; r < n; ++r)
        ASSERT_TRUE(identiques(p->incertPoint(i, r), attendu[static_cast<std::size_t>(r)])) << r;
      continue;
    }
    ASSERT_TRUE(g->IncertCalcA.calcul);
    for (int r = 0; r < n; ++r) {
      AffecteLigne(r);
      ASSERT_TRUE(identiques(p->ValeurVar[i][r], CalculElement(g->fonct.calcul))) << r;
      ASSERT_TRUE(identiques(p->incertPoint(i, r), CalculElement(g->IncertCalcA.calcul))) << r;
    }
  }
}

bool sansValeur(const Tpage* p, const std::string& nom) {
  const int i = static_cast<int>(IndexNom(nom));
  for (int r = 0; r < p->nmes(); ++r)
    if (!std::isnan(p->incertPoint(i, r))) return false;
  return true;
}

// Computed columns get uncertainties only from inputs that have some: none
// is made while the measured columns have none; once they have some, the
// next computation gives every column its own; taken away, they are NaN
// again. The page computation and the computation of one column agree.
TEST_F(CalculBlocs, IncertitudesSelonLesEntrees) {
  const int n = 1300;
  Tpage* p = pageTX(n, 0.01, [](double t) { return std::cos(2 * t) - 0.1 * t; });
  const std::vector<std::string> noms = {"a", "s", "e", "v", "c", "w"};
  ASSERT_TRUE(compile({"a=2*x+3*t-1", "s=sin(x)", "e=exp(-t)", "v=DIFF(x,t)", "c=x-MOY(x)",
                       "w=a*e", "m=MOY(x)", "st=SOMME(t)"})
                  .succes)
      << messageErreurCompile;
  // The uncertainties of the page's statistics: sqrt(sum of u^2), over n for
  // the mean; NaN without uncertainties.
  auto statistiques = [&](double um, double ust) {
    const double m = p->IncertConst[static_cast<std::size_t>(indexDe("m"))];
    const double st = p->IncertConst[static_cast<std::size_t>(indexDe("st"))];
    if (std::isnan(um)) EXPECT_TRUE(std::isnan(m)) << m;
    else EXPECT_NEAR(m, um, 1e-12 * um);
    if (std::isnan(ust)) EXPECT_TRUE(std::isnan(st)) << st;
    else EXPECT_NEAR(st, ust, 1e-12 * ust);
  };
  double s2x = 0;
  for (int r = 0; r < n; ++r) s2x += (0.02 + 1e-5 * r) * (0.02 + 1e-5 * r);
  const double umx = std::sqrt(s2x) / n, ust = std::sqrt(n * 1e-6);
  auto libere = [&](int index) { TVecteur().swap(p->IncertVar[static_cast<std::size_t>(index)]); };
  for (int k = 0; k < NbreGrandeurs; ++k) libere(k);
  RecalculP(*p);
  for (const std::string& nom : noms) EXPECT_EQ(p->incertitude(indexDe(nom)), nullptr) << nom;
  compareIncertitudes(p, noms);
  statistiques(NaNd, NaNd);

  // t alone: exp(-t) has uncertainties, the others read x.
  for (int r = 0; r < n; ++r) p->incertitudeEcrite(0)[r] = 1e-3;
  RecalculP(*p);
  compareIncertitudes(p, noms);
  EXPECT_FALSE(sansValeur(p, "e"));
  for (const char* nom : {"a", "s", "v", "c", "w"}) EXPECT_TRUE(sansValeur(p, nom)) << nom;
  statistiques(NaNd, ust);

  // Both: every column.
  for (int r = 0; r < n; ++r) p->incertitudeEcrite(1)[r] = 0.02 + 1e-5 * r;
  RecalculP(*p);
  compareIncertitudes(p, noms);
  for (const std::string& nom : noms) EXPECT_FALSE(sansValeur(p, nom)) << nom;
  statistiques(umx, ust);
  // One column at a time, with its uncertainty (a derivative's waits for
  // the page computation).
  for (const std::string& nom : noms) calcColonneP(*p, indexDe(nom), false);
  compareIncertitudes(p, {"a", "s", "e", "c", "w"});
  EXPECT_TRUE(sansValeur(p, "v"));
  RecalculP(*p);
  compareIncertitudes(p, noms);

  // x loses its uncertainties: NaN again where x is read.
  libere(1);
  RecalculP(*p);
  compareIncertitudes(p, noms);
  statistiques(NaNd, ust);
  EXPECT_FALSE(sansValeur(p, "e"));
  for (const char* nom : {"a", "s", "v", "c", "w"}) EXPECT_TRUE(sansValeur(p, nom)) << nom;
  for (const std::string& nom : noms) calcColonneP(*p, indexDe(nom), false);
  compareIncertitudes(p, {"a", "s", "e", "c", "w"});
  for (const char* nom : {"a", "s", "c", "w"}) EXPECT_TRUE(sansValeur(p, nom)) << nom;
}

// CH and SH columns are finite wherever the true value is, out to
// |x| = 710.4758 where cosh passes the largest double (cosh(710) =
// 1.1169973830808555e308, coshl of the C library), whether the column is
// computed in blocks or row by row; beyond, they overflow.
TEST_F(CalculBlocs, CosinusEtSinusHyperboliquesJusquAuDepassement) {
  const std::vector<double> xs = {-710.4758600739439, -710, -709.5, -1, 0, 709.9, 710, 710.4758600739439, 711};
  Tpage* p = pageTX(static_cast<int>(xs.size()), 1, [&](double t) { return xs[static_cast<std::size_t>(t)]; });
  ASSERT_TRUE(compile({"hc=CH(x)", "hs=SH(x)"}).succes) << messageErreurCompile;
  RecalculP(*p);
  EXPECT_EQ(val(p, "hc", 6), 1.1169973830808555e308);
  EXPECT_EQ(val(p, "hs", 1), -1.1169973830808555e308);
  for (std::size_t r = 0; r < xs.size(); ++r) {
    const long double x = xs[r];
    for (const auto& [nom, ref] : {std::pair{"hc", static_cast<double>(coshl(x))}, std::pair{"hs", static_cast<double>(sinhl(x))}}) {
      const double v = val(p, nom, static_cast<int>(r));
      AffecteLigne(static_cast<int>(r));
      EXPECT_EQ(CalculElement(Q(nom)->fonct.calcul), v) << nom << "(" << xs[r] << ")";
      if (std::isinf(ref)) {
        EXPECT_EQ(v, ref) << nom << "(" << xs[r] << ")";
        continue;
      }
      ASSERT_TRUE(std::isfinite(v)) << nom << "(" << xs[r] << ")";
      EXPECT_LE(std::fabs(v - ref), std::fabs(ref) * 2.3e-16) << nom << "(" << xs[r] << ")";
    }
  }
}

}  // namespace
