// Reading a table of 1,000,000 rows and 3 columns (semicolon, header line)
// through LitFichierCSV, beside pandas.read_csv of the same file in the same
// run (Debian's python3-pandas; the median of its wall times is the counter
// pandas_s). Five repetitions: compare the median line with pandas_s.
//   build/bench/bench_importcsv
#include <benchmark/benchmark.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>

#include "aide_pandas.h"

#include "docfiles/configfenetres.h"
#include "document/page.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "import/csv.h"
#include "numeric/formatregional.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "numeric/uniteker.h"

namespace {

const std::string& fichierTable() {
  static const std::string nom = [] {
    const std::string n = (std::filesystem::temp_directory_path() / "korvanel-bench-table.csv").string();
    std::ofstream f(n, std::ios::binary);
    f << "t;x;y\r\n";
    char ligne[96];
    for (int i = 0; i < 1000000; ++i) {
      char* p = ligne;
      p = std::to_chars(p, ligne + sizeof ligne, i * 0.001).ptr;
      *p++ = ';';
      p = std::to_chars(p, ligne + sizeof ligne, 1.5 + i * 0.25).ptr;
      *p++ = ';';
      p = std::to_chars(p, ligne + sizeof ligne, -3.125e-3 * (i % 977)).ptr;
      *p++ = '\r';
      *p++ = '\n';
      f.write(ligne, p - ligne);
    }
    return n;
  }();
  return nom;
}

void BM_LitFichierCSV(benchmark::State& state) {
  const std::string& nom = fichierTable();
  RazHooks();
  RazOptions();
  RazUnites();
  RazFormatSettings();
  DemarreMoteur();
  InstalleFenetresSansFenetre();
  for (auto _ : state) {
    state.PauseTiming();
    RazDocument();
    state.ResumeTiming();
    if (!LitFichierCSV(nom, true, false)) state.SkipWithError("lecture");
  }
  if (NbrePages < 1 || pages[1]->nmes() != 1000000) state.SkipWithError("table incompl\u00E8te");
  ArreteMoteur();
  static const double pandas = bench::TempsPandas(nom, ";");
  state.counters["pandas_s"] = pandas;
}
BENCHMARK(BM_LitFichierCSV)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();

}  // namespace
