// The page computation by blocks of rows gives every column and every
// uncertainty exactly as the row by row walk of each definition does,
// whole-column statistics included.
#include <bit>
#include <cstdint>

#include "computation/aide_feuille.h"
#include "document/evaluationblocs.h"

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
    p->IncertVar[0][k] = 1e-3;
    p->IncertVar[1][k] = 0.02 + 1e-5 * k;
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
        ASSERT_TRUE(identiques(p->IncertVar[i][r], u)) << r;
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

}  // namespace
