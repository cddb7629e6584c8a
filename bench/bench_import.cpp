// Import of a text table of 1,000,000 rows and 3 columns with a heading line
// (written by the benchmark, tab-separated) through ImporteFichierTableur,
// beside pandas.read_csv of the same file in the same run (Debian
// python3-pandas, started as a separate program with an argument list; the
// median of its wall times is the counter pandas_s). Five repetitions:
// compare the median line with pandas_s.
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "aide_pandas.h"
#include "computation/recalcul.h"
#include "docfiles/configfenetres.h"
#include "docfiles/echange.h"
#include "editing/moteur.h"
#include "document/page.h"
#include "document/tables.h"
#include "numeric/dossiers.h"
#include "numeric/options.h"

namespace {

constexpr int nbreLignes = 1000000;

std::string fichierTable() {
  static const std::string nom = [] {
    const std::string n = (std::filesystem::temp_directory_path() / "korvanel-bench-import.txt").string();
    std::ofstream f(n, std::ios::binary);
    f << "t (s)\tx (m)\ty (V)\n";
    std::mt19937_64 gen(1);
    std::uniform_real_distribution<double> u(-1000, 1000);
    char tampon[96];
    for (int i = 0; i < nbreLignes; ++i) {
      char* p = tampon;
      p = std::to_chars(p, tampon + sizeof tampon, i * 1e-3).ptr;
      *p++ = '\t';
      p = std::to_chars(p, tampon + sizeof tampon, u(gen), std::chars_format::general, 8).ptr;
      *p++ = '\t';
      p = std::to_chars(p, tampon + sizeof tampon, u(gen), std::chars_format::general, 8).ptr;
      *p++ = '\n';
      f.write(tampon, p - tampon);
    }
    return n;
  }();
  return nom;
}

void BM_ImporteFichierTableur(benchmark::State& state) {
  const std::string nom = fichierTable();
  DemarreMoteur();
  InstalleCalculsPage();
  InstalleFenetresSansFenetre();
  for (auto _ : state) {
    state.PauseTiming();
    RazDocument();
    state.ResumeTiming();
    if (!FormDDE.ImporteFichierTableur(nom)) state.SkipWithError("import refusé");
    benchmark::DoNotOptimize(pages[1]->nmes());
  }
  if (NbrePages < 1 || pages[1]->nmes() != nbreLignes) state.SkipWithError("table incomplète");
  ArreteMoteur();
  static const double pandas = bench::TempsPandas(nom, "\t");
  state.counters["pandas_s"] = pandas;
}
BENCHMARK(BM_ImporteFichierTableur)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();

}  // namespace
