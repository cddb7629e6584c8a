// Time of one radix-2 transform of 2^20 points (the largest page), tables
// already built, and of a whole amplitude spectrum of such a page.
#include <benchmark/benchmark.h>

#include <cmath>

#include "numeric/fft.h"

// Tables are reset and built before the loop, so only the input reordering and the transform are
// timed.
static void BM_FFT_2puissance20(benchmark::State& state) {
  const int n = 1 << 20;
  RazFFT();
  TablesFFT(n);
  TVecteur re(n), im(n), y(n);
  for (int k = 0; k < n; ++k) y[k] = std::sin(0.001 * k) + 0.1 * std::cos(0.37 * k);
  for (auto _ : state) {
    // The real signal is stored at its permuted positions and the imaginary part cleared before
    // each transform. This refill is part of the measured time.
    for (int k = 0; k < n; ++k) {
      re[tablePermutationFFT[k]] = y[k];
      im[k] = 0.0;
    }
    FFT(n, re, im, true);
    benchmark::DoNotOptimize(re.data());
  }
}
BENCHMARK(BM_FFT_2puissance20)->Unit(benchmark::kMillisecond);

static void BM_SpectreFourier_2puissance20(benchmark::State& state) {
  const int n = 1 << 20;
  // No TablesFFT call follows this reset, unlike in the benchmark above: the loop times whatever
  // SpectreFourier does by itself. Its work vectors live outside the loop and are reused from one
  // iteration to the next.
  RazFFT();
  TVecteur t(n), y(n), freq, tAjuste, yFenetre, re, im, ampl;
  for (int k = 0; k < n; ++k) {
    t[k] = 1e-5 * k;
    y[k] = std::sin(0.001 * k);
  }
  FenetreFFT = fenHamming;
  int nbreFFT = 0;
  double periode = 0;
  for (auto _ : state) {
    SpectreFourier(0, n - 1, n, nbreFFT, periode, t, y, freq, tAjuste, yFenetre, re, im, ampl,
                   c_spectre);
    benchmark::DoNotOptimize(ampl.data());
  }
}
BENCHMARK(BM_SpectreFourier_2puissance20)->Unit(benchmark::kMillisecond);
