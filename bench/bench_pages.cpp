// Pages made from pages: a 2^18-point page resampled four times finer
// (windowed sinc, one variable), and the mean page of 10 pages of 10^5
// points whose abscissas are shifted from page to page (linear
// interpolation onto the first page's). Peers: scipy.signal.resample_poly
// and numpy.interp in bench/pairs.py, on the same sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/moteur.h"
#include "editing/operationspages.h"
#include "editing/pagescalculees.h"
#include "numeric/modules.h"

namespace {

constexpr int PointsReech = 1 << 18;
constexpr int PagesMoyenne = 10;
constexpr int PointsMoyenne = 100000;

void document(int nPages, int n, double decalage) {
  DemarreCoeur();
  AjouteExperimentale("t", Variable);
  AjouteExperimentale("y", Variable);
  ConstruitListes();
  for (int p = 1; p <= nPages; ++p) {
    NouvellePage();
    Tpage* pg = pages[NbrePages];
    pg->setNmes(n);
    for (int i = 0; i < n; ++i) {
      const double t = i + decalage * p;
      pg->ValeurVar[0][i] = t;
      pg->ValeurVar[1][i] = std::sin(0.01 * t);
    }
  }
}

void BM_Surechantillonnage4(benchmark::State& etat) {
  document(1, PointsReech, 0);
  const TVecteur t(pages[1]->ValeurVar[0].begin(), pages[1]->ValeurVar[0].begin() + PointsReech);
  const TVecteur y(pages[1]->ValeurVar[1].begin(), pages[1]->ValeurVar[1].begin() + PointsReech);
  for (auto _ : etat) {
    etat.PauseTiming();
    Tpage& p = *pages[1];
    p.setNmes(PointsReech);
    std::copy(t.begin(), t.end(), p.ValeurVar[0].begin());
    std::copy(y.begin(), y.end(), p.ValeurVar[1].begin());
    etat.ResumeTiming();
    ReechantillonnePage(p, 4 * PointsReech);
    benchmark::DoNotOptimize(p.ValeurVar[1][1000]);
  }
  RazCoeur();
}
BENCHMARK(BM_Surechantillonnage4)->Unit(benchmark::kMillisecond);

void BM_PageMoyenne(benchmark::State& etat) {
  document(PagesMoyenne, PointsMoyenne, 0.1);
  for (auto _ : etat) {
    CalculePage(TcalculPage::moyenne, "");
    etat.PauseTiming();
    SupprimePage(NbrePages, false);
    etat.ResumeTiming();
  }
  RazCoeur();
}
BENCHMARK(BM_PageMoyenne)->Unit(benchmark::kMillisecond);

}  // namespace
