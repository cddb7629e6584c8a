// The light-intensity profile of a 4000x3000 photo along a band of 21
// lines (goal: under 50 ms), and the fit of such a photo to a screen panel.
#include <benchmark/benchmark.h>

#include <cmath>

#include "video/profiloptique.h"

namespace {

TimageRGB photo() {
  TimageRGB im(4000, 3000);
  for (int y = 0; y < im.hauteur; ++y)
    for (int x = 0; x < im.largeur; ++x) {
      const double c = std::cos(0.05 * x + 0.01 * y);
      std::uint8_t* p = im.pixel(x, y);
      p[0] = static_cast<std::uint8_t>(40 + 180 * c * c);
      p[1] = static_cast<std::uint8_t>(p[0] / 2);
      p[2] = static_cast<std::uint8_t>(255 - p[0]);
    }
  return im;
}

void BM_ProfilPhoto(benchmark::State& etat, TpointOptique fin) {
  TprofilOptique p;
  p.ChargeImage(photo(), 4000, 3000);  // shown at full size
  p.moyenne = 10;                      // 21 lines
  p.typeEchelle = 1;
  for (auto _ : etat) {
    p.P1 = {20, 1500};
    p.P2 = fin;
    p.CalculeProfil();
    benchmark::DoNotOptimize(p.Intensite.data());
  }
}
BENCHMARK_CAPTURE(BM_ProfilPhoto, horizontal, TpointOptique{3980, 1500})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProfilPhoto, oblique, TpointOptique{3980, 2900})->Unit(benchmark::kMillisecond);

void BM_AjustementPhoto(benchmark::State& etat) {
  TprofilOptique p;
  p.source = photo();
  for (auto _ : etat) {
    p.regleZoom(1200, 900, true);
    benchmark::DoNotOptimize(p.image.octets.data());
  }
}
BENCHMARK(BM_AjustementPhoto)->Unit(benchmark::kMillisecond);

}  // namespace
