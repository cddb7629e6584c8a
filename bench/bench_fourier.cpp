// The Fourier window's core at its largest sizes, each beside its peer in
// the same run: the full rebuild of 6 spectra of 2^20 samples (goal: within
// 100 ms with the repaint; the repaint is the graph painting benchmark's),
// the sonagram of 2^20 samples with 1,024-point frames beside
// scipy.signal.spectrogram with the same frames and no overlap, and the
// peak search on a 2^19-bin spectrum beside scipy.signal.find_peaks. The
// peers run in Debian's python3 (started with an argument list; their
// median time is reported as a counter, -1 when scipy is missing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/grapheFFT.h"
#include "analysis/raiesfourier.h"
#include "computation/feuille.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/modules.h"
#include "numeric/pics.h"

#include "aide_pandas.h"

namespace {

constexpr int N20 = 1 << 20;

// Median seconds of a python3 script run by its own loop over n values.
double TempsPython(const std::string& script, int n) { return bench::TempsScriptPython(script, {std::to_string(n)}); }

const char* scriptSpectrogramme =
    "import statistics, sys, time\n"
    "try:\n"
    "    import numpy, scipy.signal\n"
    "except ImportError:\n"
    "    print(-1); sys.exit(0)\n"
    "n = int(sys.argv[1]); t = numpy.arange(n) / 44100.0\n"
    "y = numpy.sin(2 * numpy.pi * (200 + 2000 * t) * t)\n"
    "d = []\n"
    "for _ in range(7):\n"
    "    a = time.perf_counter(); scipy.signal.spectrogram(y, fs=44100.0, window='hamming', nperseg=1024, noverlap=0); d.append(time.perf_counter() - a)\n"
    "print(statistics.median(d))\n";

const char* scriptPics =
    "import statistics, sys, time\n"
    "try:\n"
    "    import numpy, scipy.signal\n"
    "except ImportError:\n"
    "    print(-1); sys.exit(0)\n"
    "n = int(sys.argv[1]); k = numpy.arange(n)\n"
    "a = numpy.abs(numpy.sin(0.01 * k)) * numpy.exp(-k / n) + 0.001 * numpy.cos(0.7 * k)\n"
    "d = []\n"
    "for _ in range(7):\n"
    "    b = time.perf_counter(); scipy.signal.find_peaks(a, height=0.05 * a.max()); d.append(time.perf_counter() - b)\n"
    "print(statistics.median(d))\n";

void BM_Sonagramme(benchmark::State& state) {
  const int n = N20;
  const double fe = 44100;
  TVecteur y(n);
  for (int k = 0; k < n; ++k) {
    const double t = k / fe;
    y[k] = std::sin(2 * 3.141592653589793 * (200 + 2000 * t) * t);
  }
  PasSonAff = 1024 / fe;  // 1,024-sample steps: 1,024 columns
  PasSonCalcul = 1;
  for (auto _ : state) {
    CalculSonagramme(n, y, fe);
    benchmark::DoNotOptimize(matriceSonagramme.data());
  }
  state.counters["scipy_s"] = TempsPython(scriptSpectrogramme, n);
  state.counters["colonnes"] = nbreColonnesSonagramme;
}
BENCHMARK(BM_Sonagramme)->Unit(benchmark::kMillisecond);

void BM_ChercheRaies(benchmark::State& state) {
  const int n = 1 << 19;
  TVecteur a(n), f(n);
  for (int k = 0; k < n; ++k) {
    a[k] = std::fabs(std::sin(0.01 * k)) * std::exp(-static_cast<double>(k) / n) + 0.001 * std::cos(0.7 * k);
    f[k] = k;
  }
  TlistePic l;
  for (auto _ : state) {
    ChercheRaies(l, a, f, n, n, false);
    benchmark::DoNotOptimize(l.picsF.data());
  }
  state.counters["scipy_s"] = TempsPython(scriptPics, n);
  state.counters["pics"] = l.nbre();
}
BENCHMARK(BM_ChercheRaies)->Unit(benchmark::kMillisecond);

// Six signals of 2^20 samples: the window's rebuild of its spectra (each
// page spectrum computed again, ordinate, peaks, curves).
void BM_SixSpectres(benchmark::State& state) {
  DemarreCoeur();
  auto* p = new Tpage;
  NbrePages = 1;
  pages[1] = p;
  pageCourante = 1;
  p->setNmes(N20);
  AjouteExperimentale("t", Variable);
  const char* noms[] = {"a", "b", "c", "d", "e", "g"};
  for (const char* nom : noms) AjouteExperimentale(nom, Variable);
  p->AffecteVariableP(false);
  for (int k = 0; k < N20; ++k) {
    p->ValeurVar[0][k] = k / 44100.0;
    for (int q = 1; q <= 6; ++q) p->ValeurVar[q][k] = std::sin(0.01 * q * k) + 0.2 * std::sin(0.031 * k);
  }
  AffecteVarTri();
  TgrapheFFT w;
  w.majFichierEnCours = false;
  w.ListeY.assign(std::begin(noms), std::end(noms));
  // The page's spectrum columns and FFTW's plan are made by the first rebuild.
  bool premier = false;
  w.PreparePeinture(premier);
  for (auto _ : state) {
    w.GrapheFrequence.modif.set(gmValeurs);
    bool impossible = false;
    w.PreparePeinture(impossible);
    benchmark::DoNotOptimize(w.GrapheFrequence.courbes.data());
  }
  RazCoeur();
}
BENCHMARK(BM_SixSpectres)->Unit(benchmark::kMillisecond);

}  // namespace
