// Recomputation (RecalculP) of a page holding the sheet a=2*x+3*t-1,
// s=sin(x), e=exp(-t), v=DIFF(x,t), c=x-MOY(x) at 2^16, 2^18 and 2^20 rows,
// with uncertainties on the measured columns (propagated to every computed
// column) and without any (the sheet compiled the same way), beside the same
// computations written in C++; the values-only recomputation also beside
// numpy and scipy (counter numpy_s, seconds, measured in the same run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "aide_pandas.h"
#include "computation/feuille.h"
#include "computation/recalcul.h"
#include "computation/valeursglobales.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/moteur.h"
#include "numeric/systeme.h"

namespace {

// Spacing of the t column; the numpy peer is handed the same value, together with the row count
// and the derivative settings.
constexpr double pas = 1e-5;

// One page whose first two columns are the measured ones: t is column 0 and x is column 1, in the
// order they are declared in the constructor. The sheet is compiled once, and later size or
// uncertainty changes only rewrite the measured data.
struct Document {
  Tpage* page = nullptr;
  int n = 0;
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
    rempli(MaxPoints);
    std::vector<std::string> feuille = {"a=2*x+3*t-1", "s=sin(x)", "e=exp(-t)",
                                        "v=DIFF(x,t)", "c=x-MOY(x)"};
    const TresultatFeuille r = CompileFeuille(feuille);
    if (!r.succes) throw std::runtime_error(r.message);
  }
  // Sets the row count and rewrites t and x. Calling it with the current size changes nothing, so
  // repeated runs of a benchmark at one size keep their data and uncertainties.
  void rempli(int lignes) {
    if (lignes == n) return;
    n = lignes;
    page->setNmes(n);
    // The generator restarts from the same seed at each refill, so a given size always holds the
    // same noise and the sheet and the C++ loops work on equal numbers.
    std::mt19937_64 gen(1);
    std::uniform_real_distribution<double> bruit(-1e-3, 1e-3);
    for (int i = 0; i < n; ++i) {
      page->ValeurVar[0][i] = i * pas;
      page->ValeurVar[1][i] = std::sin(3 * i * pas) + bruit(gen);
    }
    // A new size invalidates the uncertainty columns, so they are dropped and the flag cleared;
    // otherwise incertitudes(true) would return early and leave the new rows without typed
    // uncertainties.
    avecIncert = false;
    for (int k = 0; k < 2; ++k) TVecteur().swap(page->IncertVar[k]);
  }
  // Uncertainties of the measured columns: typed (1e-7 on t, 1e-3 on x) or
  // none.
  void incertitudes(bool avec) {
    // Acts only on a change of state, which is why it must come after rempli: a resize clears the
    // flag.
    if (avec == avecIncert) return;
    avecIncert = avec;
    for (int k = 0; k < 2; ++k) {
      if (!avec) {
        // Swapping with an empty temporary releases the storage and leaves size 0, which is how
        // this page has no uncertainty on a measured column.
        TVecteur().swap(page->IncertVar[k]);
        continue;
      }
      TVecteur& u = page->incertitudeEcrite(k);
      std::fill_n(u.begin(), n, k == 0 ? 1e-7 : 1e-3);
    }
  }
  bool avecIncert = false;
};

// Built on the first call and shared by the four benchmarks, so the size and uncertainties left by
// one are what the next one finds. Each benchmark therefore sets the state it depends on before
// timing.
Document& document() {
  static Document d;
  return d;
}

void BM_RecalculAvecIncertitudes(benchmark::State& state) {
  Document& d = document();
  d.rempli(static_cast<int>(state.range(0)));
  d.incertitudes(true);
  for (auto _ : state) {
    RecalculP(*d.page);
    benchmark::DoNotOptimize(d.page->ValeurVar[2].data());
  }
  // Counts rows, not cells: one recomputation of 2^16 rows adds 65,536 items, though five columns
  // are computed.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The five columns in C++.
struct ColonnesCpp {
  TVecteur a, s, e, v, c;
  explicit ColonnesCpp(int n) : a(n), s(n), e(n), v(n), c(n) {}
  void calcule(const TVecteur& t, const TVecteur& x, int n) {
    for (int i = 0; i < n; ++i) a[i] = 2 * x[i] + 3 * t[i] - 1;
    for (int i = 0; i < n; ++i) s[i] = std::sin(x[i]);
    for (int i = 0; i < n; ++i) e[i] = std::exp(-t[i]);
    // Called with the global derivative degree and point count, the same two settings that the
    // numpy peer receives.
    DeriveeSerie(t, x, n, v, DegreDerivee, NbreDerivee);
    // The mean needs a complete pass over x before any value can be centred, hence two loops for
    // column c.
    double m = 0;
    for (int i = 0; i < n; ++i) m += x[i];
    m /= n;
    for (int i = 0; i < n; ++i) c[i] = x[i] - m;
    benchmark::DoNotOptimize(a.data());
    benchmark::DoNotOptimize(c.data());
  }
};

void BM_CppAvecIncertitudes(benchmark::State& state) {
  Document& d = document();
  d.rempli(static_cast<int>(state.range(0)));
  d.incertitudes(true);
  const TVecteur& t = d.page->ValeurVar[0];
  const TVecteur& x = d.page->ValeurVar[1];
  const TVecteur& ut = d.page->IncertVar[0];
  const TVecteur& ux = d.page->IncertVar[1];
  const int n = d.n;
  ColonnesCpp col(n);
  TVecteur ua(n), us(n), ue(n), uv(n), uc(n);
  for (auto _ : state) {
    col.calcule(t, x, n);
    // Independent uncertainties add in quadrature, with the squared coefficients 2² and 3² of
    // a=2*x+3*t-1. With ux=1e-3 and ut=1e-7 this is sqrt(4e-6 + 9e-14), about 2e-3, so x
    // dominates.
    for (int i = 0; i < n; ++i) ua[i] = std::sqrt(4 * ux[i] * ux[i] + 9 * ut[i] * ut[i]);
    // First-order propagation: the derivative of sin is cos, taken in absolute value because an
    // uncertainty is not signed.
    for (int i = 0; i < n; ++i) us[i] = std::fabs(std::cos(x[i])) * ux[i];
    for (int i = 0; i < n; ++i) ue[i] = std::exp(-t[i]) * ut[i];
    IncertDerivee(t, x, ut, ux, n, uv, NbreDerivee);
    // The mean is treated as exact here, so c simply inherits the uncertainty of x.
    for (int i = 0; i < n; ++i) uc[i] = ux[i];
    benchmark::DoNotOptimize(ua.data());
    benchmark::DoNotOptimize(uc.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RecalculSansIncertitudes(benchmark::State& state) {
  Document& d = document();
  d.rempli(static_cast<int>(state.range(0)));
  d.incertitudes(false);
  for (auto _ : state) {
    RecalculP(*d.page);
    benchmark::DoNotOptimize(d.page->ValeurVar[2].data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // Measured after the timed loop, so the Python run does not count in the recomputation time.
  state.counters["numpy_s"] = bench::TempsNumpyFeuille(d.n, NbreDerivee, DegreDerivee, pas);
}

void BM_CppSansIncertitudes(benchmark::State& state) {
  Document& d = document();
  // The uncertainty state is left as it is, since calcule reads only the values of t and x.
  d.rempli(static_cast<int>(state.range(0)));
  const TVecteur& t = d.page->ValeurVar[0];
  const TVecteur& x = d.page->ValeurVar[1];
  const int n = d.n;
  ColonnesCpp col(n);
  for (auto _ : state) col.calcule(t, x, n);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Expands to the calls chained after BENCHMARK(...), so the four benchmarks share the same sizes
// and unit.
#define TAILLES ->Arg(1 << 16)->Arg(1 << 18)->Arg(1 << 20)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_RecalculAvecIncertitudes) TAILLES;
BENCHMARK(BM_CppAvecIncertitudes) TAILLES;
BENCHMARK(BM_RecalculSansIncertitudes) TAILLES;
BENCHMARK(BM_CppSansIncertitudes) TAILLES;

}  // namespace
