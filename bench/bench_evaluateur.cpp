// Evaluation of 3*sin(x)*exp(-y^2/2) + x*y over 1048576 rows: through the
// expression tree (row binding + CalculElement) and written directly in C++.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "document/evaluateur.h"
#include "document/grandeur.h"
#include "document/moteur.h"
#include "document/page.h"
#include "document/repertoire.h"

namespace {

// Measures what walking an expression tree costs against the same arithmetic compiled as C++.
// Donnees starts the engine, fills one page of MaxPoints rows with seeded random x and y, and
// builds the tree by hand; donnees() does this once, on first use, and both benchmarks share the
// result. Each then writes a whole column per iteration and reports rows as items.
struct Donnees {
  Tgrandeur* x;
  Tgrandeur* y;
  Tpage* page;
  Pelement arbre;
  Donnees() {
    DemarreMoteur();
    x = grandeurs[AjouteExperimentale("x", Variable)];
    y = grandeurs[AjouteExperimentale("y", Variable)];
    page = new Tpage;
    pages[1] = page;
    NbrePages = 1;
    pageCourante = 1;
    page->setNmes(MaxPoints);
    std::mt19937_64 gen(1);
    std::uniform_real_distribution<double> d(-3, 3);
    for (int i = 0; i < MaxPoints; ++i) {
      page->ValeurVar[0][i] = d(gen);
      page->ValeurVar[1][i] = d(gen);
    }
    page->AffecteVariableP(false);
    auto G = [](Tgrandeur* g) { return ElementGrandeur(g); };
    // Built from the leaves up, with the same grouping as the C++ formula: y is squared, negated,
    // then halved. For y = 2 the exponential receives -2.
    arbre = ElementOperateur(
        opPlus,
        ElementOperateur(
            opFois, ElementOperateur(opFois, ElementNombre(3), ElementFonction(TCodeFonction::sinus, G(x))),
            ElementFonction(TCodeFonction::exponentielle,
                            ElementOperateur(opDivise,
                                             ElementFonction(TCodeFonction::oppose,
                                                             ElementOperateur(opPuissance, G(y), ElementNombre(2))),
                                             ElementNombre(2)))),
        ElementOperateur(opFois, G(x), G(y)));
  }
};

Donnees& donnees() {
  static Donnees d;
  return d;
}

void BM_Arbre(benchmark::State& state) {
  Donnees& d = donnees();
  TVecteur sortie(MaxPoints);
  for (auto _ : state) {
    for (int i = 0; i < MaxPoints; ++i) {
      // Selects the row that the tree's quantities refer to; CalculElement takes no row index, so
      // this must come first.
      AffecteLigne(i);
      sortie[i] = CalculElement(d.arbre);
    }
    benchmark::DoNotOptimize(sortie.data());
  }
  state.SetItemsProcessed(state.iterations() * MaxPoints);
}
BENCHMARK(BM_Arbre)->Unit(benchmark::kMillisecond);

void BM_Direct(benchmark::State& state) {
  Donnees& d = donnees();
  TVecteur sortie(MaxPoints);
  // The column addresses are taken once, outside the timed loop, which leaves only the arithmetic
  // and the storing to measure.
  const double* x = d.page->ValeurVar[0].data();
  const double* y = d.page->ValeurVar[1].data();
  for (auto _ : state) {
    for (int i = 0; i < MaxPoints; ++i)
      sortie[i] = 3 * std::sin(x[i]) * std::exp(-(y[i] * y[i]) / 2) + x[i] * y[i];
    benchmark::DoNotOptimize(sortie.data());
  }
  state.SetItemsProcessed(state.iterations() * MaxPoints);
}
BENCHMARK(BM_Direct)->Unit(benchmark::kMillisecond);

}  // namespace
