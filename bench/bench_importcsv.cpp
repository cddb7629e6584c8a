// Reading a table of 2^16, 2^18 and 2^20 rows and 3 columns (semicolon,
// header line) through File > Open (LitFichier), beside pandas.read_csv of the same file
// in the same run (Debian's python3-pandas; the median of its wall times is
// the counter pandas_s). Five repetitions: compare the median line with
// pandas_s. The counter octets_valeur is the peak memory of the read above
// the memory before it, per value read (the peak reset through
// /proc/self/clear_refs). BM_OuvreFichierCSVFrancais: the same table as a
// French spreadsheet writes it (accented names, decimal commas), pandas
// told the decimal comma.
//   build/bench/bench_importcsv
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>

#include "aide_memoire.h"
#include "aide_pandas.h"

#include "docfiles/configfenetres.h"
#include "docfiles/ouverture.h"
#include "document/page.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "import/ouverture.h"
#include "numeric/formatregional.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "numeric/uniteker.h"

namespace {

// The table of n rows; francais: as a French spreadsheet writes it, names
// with units and accents (UTF-8) over decimal commas.
std::string fichierTable(int lignes, bool francais = false) {
  const std::string n = (std::filesystem::temp_directory_path() /
                         ("korvanel-bench-table-" + std::string(francais ? "fr-" : "") + std::to_string(lignes) + ".csv"))
                            .string();
  if (std::filesystem::exists(n)) return n;
  {
    std::ofstream f(n, std::ios::binary);
    f << (francais ? "t (s);Temp\u00E9rature (\u00B0C);U (V)\r\n" : "t;x;y\r\n");
    char ligne[96];
    for (int i = 0; i < lignes; ++i) {
      char* p = ligne;
      p = std::to_chars(p, ligne + sizeof ligne, i * 0.001).ptr;
      *p++ = ';';
      p = std::to_chars(p, ligne + sizeof ligne, 1.5 + i * 0.25).ptr;
      *p++ = ';';
      p = std::to_chars(p, ligne + sizeof ligne, -3.125e-3 * (i % 977)).ptr;
      if (francais) std::replace(ligne, p, '.', ',');
      *p++ = '\r';
      *p++ = '\n';
      f.write(ligne, p - ligne);
    }
  }
  return n;
}

void ouvreFichierCSV(benchmark::State& state, bool francais) {
  const int lignes = 1 << state.range(0);
  const std::string nom = fichierTable(lignes, francais);
  RazHooks();
  RazOptions();
  RazUnites();
  RazFormatSettings();
  DemarreMoteur();
  InstalleFenetresSansFenetre();
  // The program opens a .csv with the .csv reader; unless this call links
  // that reader in, File > Open would fall back on the text tables' one.
  if (!LecteurImport(LecteurOuverture(ExtensionMaj(nom), false))) state.SkipWithError("lecteur .csv absent");
  double octets = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RazDocument();
    bench::RemetPicMemoire();
    const std::size_t avant = bench::MemoireProcessus("VmRSS");
    state.ResumeTiming();
    if (!LitFichier(nom, false)) state.SkipWithError("lecture");
    state.PauseTiming();
    octets = bench::OctetsParValeur(avant, 3.0 * lignes);
    state.ResumeTiming();
  }
  if (NbrePages < 1 || pages[1]->nmes() != lignes) state.SkipWithError("table incompl\u00E8te");
  RazDocument();
  ArreteMoteur();
  state.counters["octets_valeur"] = octets;
  state.counters["pandas_s"] = bench::TempsPandas(nom, ";", 5, francais ? "," : ".");
}

void BM_OuvreFichierCSV(benchmark::State& state) { ouvreFichierCSV(state, false); }
void BM_OuvreFichierCSVFrancais(benchmark::State& state) { ouvreFichierCSV(state, true); }
BENCHMARK(BM_OuvreFichierCSV)->Arg(16)->Arg(18)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_OuvreFichierCSVFrancais)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();

}  // namespace
