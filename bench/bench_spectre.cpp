// Amplitude spectrum of 2^16, 2^18 and 2^20 real points (SpectreFourier:
// resampling, Hamming window, transform, amplitudes) beside FFTW's measured
// real-to-complex plan alone on the same data (the peer, in the same run);
// and the sliding derivative (5 points, degree 2) on the same sizes.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>

#include "numeric/fft.h"
#include "numeric/systeme.h"

namespace {

void donnees(int n, TVecteur& t, TVecteur& y) {
  t.resize(n);
  y.resize(n);
  for (int k = 0; k < n; ++k) {
    t[k] = 1e-5 * k;
    y[k] = std::sin(0.001 * k) + 0.1 * std::cos(0.37 * k);
  }
}

void BM_SpectreFourier(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  RazFFT();
  FenetreFFT = fenHamming;
  TVecteur t, y, freq, tAjuste, yFenetre, re, im, ampl;
  donnees(n, t, y);
  int nbreFFT = 0;
  double periode = 0;
  SpectreFourier(0, n - 1, n, nbreFFT, periode, t, y, freq, tAjuste, yFenetre, re, im, ampl,
                 c_spectre);  // the plan of this size made once
  for (auto _ : state) {
    SpectreFourier(0, n - 1, n, nbreFFT, periode, t, y, freq, tAjuste, yFenetre, re, im, ampl,
                   c_spectre);
    benchmark::DoNotOptimize(ampl.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_FFTWReelMesure(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TVecteur t, y;
  donnees(n, t, y);
  double* in = fftw_alloc_real(n);
  fftw_complex* out = fftw_alloc_complex(n / 2 + 1);
  fftw_plan plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
  for (auto _ : state) {
    std::copy(y.begin(), y.end(), in);
    fftw_execute(plan);
    benchmark::DoNotOptimize(out);
  }
  fftw_destroy_plan(plan);
  fftw_free(in);
  fftw_free(out);
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_DeriveeGlissante(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TVecteur t, y, d;
  donnees(n, t, y);
  for (auto _ : state) {
    DeriveeSerie(t, y, n, d, 2, 5);
    benchmark::DoNotOptimize(d.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

#define TAILLES ->Arg(1 << 16)->Arg(1 << 18)->Arg(1 << 20)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_SpectreFourier) TAILLES;
BENCHMARK(BM_FFTWReelMesure) TAILLES;
BENCHMARK(BM_DeriveeGlissante) TAILLES;

}  // namespace
