// Recomputation of a page of 1048576 rows holding a calculation sheet of
// five formulas (arithmetic, two transcendental functions, a derivative, a
// whole-column statistic), beside the same computation written directly
// in C++.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "document/feuille.h"
#include "document/grandeur.h"
#include "document/moteur.h"
#include "document/page.h"
#include "document/recalcul.h"
#include "document/repertoire.h"
#include "document/valeursglobales.h"
#include "numeric/systeme.h"

namespace {

// Step of t between rows: with 1048576 rows, t runs from 0 to 10.48575 and the sine in x, of
// argument 3t, makes about five periods.
constexpr double pas = 1e-5;

// The page is registered as page 1 and made current, and t and x are declared before the sheet is
// compiled, because its formulas name them.
struct Document {
  Tpage* page;
  Document() {
    DemarreMoteur();
    InstalleValeursGlobales();
    InstalleCalculsPage();
    AjouteExperimentale("t", Variable);
    AjouteExperimentale("x", Variable);
    page = new Tpage;
    pages[1] = page;
    NbrePages = 1;
    pageCourante = 1;
    page->Numero = 1;
    page->setNmes(MaxPoints);
    // The fixed seed gives the same noise on each run, so timings compare on equal data.
    std::mt19937_64 gen(1);
    std::uniform_real_distribution<double> bruit(-1e-3, 1e-3);
    for (int i = 0; i < MaxPoints; ++i) {
      page->ValeurVar[0][i] = i * pas;
      page->ValeurVar[1][i] = std::sin(3 * i * pas) + bruit(gen);
    }
    std::vector<std::string> feuille = {"a=2*x+3*t-1", "s=sin(x)", "e=exp(-t)",
                                        "v=DIFF(x,t)", "c=x-MOY(x)"};
    const TresultatFeuille r = CompileFeuille(feuille);
    // A sheet that fails to compile stops the run here, before anything is timed.
    if (!r.succes) throw std::runtime_error(r.message);
  }
};

// Built on the first call and shared by both benchmarks, which call it before their loops, so
// filling and compiling stay out of the timings.
Document& document() {
  static Document d;
  return d;
}

void BM_RecalculFeuille(benchmark::State& state) {
  Document& d = document();
  for (auto _ : state) {
    RecalculP(*d.page);
    benchmark::DoNotOptimize(d.page->ValeurVar[2].data());
  }
  // Counts rows, not formulas: one pass over the five formulas adds 1048576 items.
  state.SetItemsProcessed(state.iterations() * MaxPoints);
}
BENCHMARK(BM_RecalculFeuille)->Unit(benchmark::kMillisecond);

void BM_MemeCalculEnCpp(benchmark::State& state) {
  Document& d = document();
  const TVecteur& t = d.page->ValeurVar[0];
  const TVecteur& x = d.page->ValeurVar[1];
  const int n = MaxPoints;
  // Allocated once outside the loop, so the passes reuse the same storage.
  TVecteur a(n), s(n), e(n), v(n), c(n);
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) a[i] = 2 * x[i] + 3 * t[i] - 1;
    for (int i = 0; i < n; ++i) s[i] = std::sin(x[i]);
    for (int i = 0; i < n; ++i) e[i] = std::exp(-t[i]);
    DeriveeSerie(t, x, n, v, DegreDerivee, NbreDerivee);
    // The mean needs the whole column before the first c can be written, hence two passes over x.
    double m = 0;
    for (int i = 0; i < n; ++i) m += x[i];
    m /= n;
    for (int i = 0; i < n; ++i) c[i] = x[i] - m;
    benchmark::DoNotOptimize(a.data());
    benchmark::DoNotOptimize(c.data());
  }
  state.SetItemsProcessed(state.iterations() * MaxPoints);
}
BENCHMARK(BM_MemeCalculEnCpp)->Unit(benchmark::kMillisecond);

}  // namespace
