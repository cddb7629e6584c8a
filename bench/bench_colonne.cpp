// One column 3*sin(x)*exp(-y^2/2)+x*y over 2^16, 2^18 and 2^20 rows: the
// row by row walk, the evaluation by blocks, the same formula in C++, and
// the peers in the same run: muparser in bulk mode held to one thread, and
// numpy (its median time per evaluation is the counter numpy_s of the
// blocks' line; numpy's element-wise functions run on one core).
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <random>

#include "document/evaluateur.h"
#include "document/evaluationblocs.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/moteur.h"
#include "numeric/mathvect.h"

#include "aide_pandas.h"

// Compares four ways of filling one result column from the same x and y, drawn once by donnees()
// and shared by all the benchmarks. The engine's two ways evaluate one expression tree held in
// Donnees, the others read the page's columns through plain pointers. Each benchmark computes the
// first n rows, so n must not exceed MaxPoints, the number of rows drawn.
extern "C" void omp_set_num_threads(int);

namespace {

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
    // The fixed seed makes the columns the same at each run. Values stay in [-3, 3), so the
    // exponential is never below exp(-4.5), about 0.011.
    std::mt19937_64 gen(1);
    std::uniform_real_distribution<double> d(-3, 3);
    for (int i = 0; i < MaxPoints; ++i) {
      page->ValeurVar[0][i] = d(gen);
      page->ValeurVar[1][i] = d(gen);
    }
    page->AffecteVariableP(false);
    auto G = [](Tgrandeur* g) { return ElementGrandeur(g); };
    // The minus applies to y^2 before the division by 2, as in the C++ version. For x = 1 and y =
    // 1 the tree gives 3*0.8415*0.6065+1, about 2.531.
    arbre = ElementOperateur(
        opPlus,
        ElementOperateur(
            opFois,
            ElementOperateur(opFois, ElementNombre(3), ElementFonction(TCodeFonction::sinus, G(x))),
            ElementFonction(TCodeFonction::exponentielle,
                            ElementOperateur(opDivise,
                                             ElementFonction(TCodeFonction::oppose,
                                                             ElementOperateur(opPuissance, G(y),
                                                                              ElementNombre(2))),
                                             ElementNombre(2)))),
        ElementOperateur(opFois, G(x), G(y)));
  }
};

Donnees& donnees() {
  static Donnees d;
  return d;
}

void BM_ColonneLigneParLigne(benchmark::State& state) {
  Donnees& d = donnees();
  const int n = static_cast<int>(state.range(0));
  TVecteur sortie(n);
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      // The tree's leaves refer to quantities, not to rows, so the row must be bound before each
      // evaluation.
      AffecteLigne(i);
      sortie[i] = CalculElement(d.arbre);
    }
    benchmark::DoNotOptimize(sortie.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_ColonneParBlocs(benchmark::State& state) {
  Donnees& d = donnees();
  const int n = static_cast<int>(state.range(0));
  TVecteur sortie(n);
  for (auto _ : state) {
    CalculLignes(d.arbre, 0, n, sortie.data());
    benchmark::DoNotOptimize(sortie.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
  // Runs after the timed loop, so Python's time stays out of the measure. The counter is -1 when
  // numpy is missing.
  state.counters["numpy_s"] = bench::TempsNumpyFormule(n);
  state.SetLabel(UniteVect());
}

void BM_ColonneEnCpp(benchmark::State& state) {
  Donnees& d = donnees();
  const int n = static_cast<int>(state.range(0));
  TVecteur sortie(n);
  const double* x = d.page->ValeurVar[0].data();
  const double* y = d.page->ValeurVar[1].data();
  for (auto _ : state) {
    for (int i = 0; i < n; ++i)
      sortie[i] = 3 * std::sin(x[i]) * std::exp(-(y[i] * y[i]) / 2) + x[i] * y[i];
    benchmark::DoNotOptimize(sortie.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_ColonneMuparserBulk(benchmark::State& state) {
  Donnees& d = donnees();
  const int n = static_cast<int>(state.range(0));
  // Acts on the whole process and is not undone afterwards.
  omp_set_num_threads(1);
  TVecteur sortie(n);
  mu::Parser p;
  // muParser keeps the address and, in bulk mode, reads the n values that follow it, so the
  // columns must stay in place while p is used.
  p.DefineVar("x", d.page->ValeurVar[0].data());
  p.DefineVar("y", d.page->ValeurVar[1].data());
  p.SetExpr("3*sin(x)*exp(-y^2/2)+x*y");
  // The first evaluation parses the expression; done here, it is not counted in the loop.
  p.Eval(sortie.data(), n);
  for (auto _ : state) {
    p.Eval(sortie.data(), n);
    benchmark::DoNotOptimize(sortie.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// Starts with an arrow because it continues the call chain of the BENCHMARK line it follows.
#define TAILLES ->Arg(1 << 16)->Arg(1 << 18)->Arg(1 << 20)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ColonneLigneParLigne) TAILLES;
BENCHMARK(BM_ColonneParBlocs) TAILLES;
BENCHMARK(BM_ColonneEnCpp) TAILLES;
BENCHMARK(BM_ColonneMuparserBulk) TAILLES;

}  // namespace
