// Import of a text table of 1,000,000 rows and 3 columns with a heading line
// (written by the benchmark, tab-separated) through File > Open
// (LitFichier), beside pandas.read_csv of the same file in the same run
// (Debian python3-pandas, started as a separate program with an argument
// list; the median of its wall times is the counter pandas_s). Five
// repetitions: compare the median line with pandas_s. BM_TexteEntierEnMemoire
// reads the file whole first, as the import did before it read in blocks.
// The counter octets_valeur is the peak memory of the import above the
// memory before it, per value read.
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "aide_memoire.h"
#include "aide_pandas.h"
#include "computation/recalcul.h"
#include "docfiles/configfenetres.h"
#include "docfiles/echange.h"
#include "docfiles/ouverture.h"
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

// enMemoire: the file's whole text read and cut in memory first, then the
// same reading (the way the import held the file before it read in blocks).
void importe(benchmark::State& state, bool enMemoire) {
  const std::string nom = fichierTable();
  DemarreMoteur();
  InstalleCalculsPage();
  InstalleFenetresSansFenetre();
  double octets = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RazDocument();
    bench::RemetPicMemoire();
    const std::size_t avant = bench::MemoireProcessus("VmRSS");
    state.ResumeTiming();
    bool ok = false;
    if (enMemoire) {
      std::string texte;
      ok = LitFichierTexteUtf8(nom, texte);
      FormDDE.donnees.decoupe(std::move(texte));
      ok = ok && FormDDE.ImporteDonnees();
    } else {
      ok = LitFichier(nom, false);
    }
    if (!ok) state.SkipWithError("import refusé");
    state.PauseTiming();
    octets = bench::OctetsParValeur(avant, 3.0 * nbreLignes);
    state.ResumeTiming();
  }
  if (NbrePages < 1 || pages[1]->nmes() != nbreLignes) state.SkipWithError("table incomplète");
  ArreteMoteur();
  static const double pandas = bench::TempsPandas(nom, "\t");
  state.counters["pandas_s"] = pandas;
  state.counters["octets_valeur"] = octets;
}

void BM_OuvreFichierTexte(benchmark::State& state) { importe(state, false); }
void BM_TexteEntierEnMemoire(benchmark::State& state) { importe(state, true); }
BENCHMARK(BM_OuvreFichierTexte)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_TexteEntierEnMemoire)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();

}  // namespace
