// Reading documents of 2^16, 2^18 and 2^20 rows of three measured columns
// (.kw3): opening into an empty document, and opening while another one is
// open. The files are kept (their names printed) for bench/pairs.py, which
// times pandas.read_csv on the same digits.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"
#include "docfiles/sauvegardedoc.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/moteur.h"
#include "numeric/dossiers.h"

namespace {

// Name of the document of n rows (written on first use).
const std::string& document(int n) {
  static std::map<int, std::string> noms;
  auto it = noms.find(n);
  if (it != noms.end()) return it->second;
  DemarreMoteur();
  RazDocument();
  AjouteExperimentale("t", Variable);
  AjouteExperimentale("u", Variable);
  AjouteExperimentale("i", Variable);
  auto* p = new Tpage;
  pages[1] = p;
  NbrePages = 1;
  pageCourante = 1;
  p->Numero = 1;
  p->setNmes(n);
  std::mt19937_64 gen(static_cast<std::uint64_t>(n));
  std::uniform_real_distribution<double> d(-1, 1);
  for (int k = 0; k < n; ++k) {
    p->ValeurVar[0][k] = k * 1e-5;
    p->ValeurVar[1][k] = 3.3 * std::sin(k * 1e-3) + 0.01 * d(gen);
    p->ValeurVar[2][k] = 0.02 * std::cos(k * 1e-3) + 1e-4 * d(gen);
  }
  const std::string nom = "/tmp/korvanel-bench-" + std::to_string(n) + ".kw3";
  std::string erreur;
  if (!EcritDocumentKw3(nom, erreur)) throw std::runtime_error(erreur);
  std::printf("%s\n", nom.c_str());
  RazDocument();
  return noms[n] = nom;
}

void BM_OuvreDansUnDocumentVide(benchmark::State& state) {
  const std::string& nom = document(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    RazDocument();
    state.ResumeTiming();
    if (!OuvreDocumentKw3(nom)) state.SkipWithError("lecture");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_OuvreParDessusUnDocument(benchmark::State& state) {
  const std::string& nom = document(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    RazDocument();
    OuvreDocumentKw3(nom);
    state.ResumeTiming();
    if (!OuvreDocumentKw3(nom)) state.SkipWithError("lecture");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

#define TAILLES ->Arg(1 << 16)->Arg(1 << 18)->Arg(1 << 20)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_OuvreDansUnDocumentVide) TAILLES;
BENCHMARK(BM_OuvreParDessusUnDocument) TAILLES;

}  // namespace
