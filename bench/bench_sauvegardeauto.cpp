// The auto-save off the event loop, on a page of 2^20 points (x, y and a
// computed z) and on 32 pages of 2^17 points:
//  - what the event loop pays for one auto-save: the copy taken
//    (BM_CopieSauvegardeAuto), against the whole file written as it was
//    before (BM_EcritureSurLaBoucle);
//  - a change of the page answered while the worker writes the auto-save
//    (BM_ChangementPendantEcriture): a value typed, the page computed again,
//    the planner asked; the counter "ecriture" is the share of changes made
//    while the write was running. The aim: well under 0.1 s a change.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "computation/feuille.h"
#include "computation/recalcul.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "editing/operationspages.h"
#include "numeric/modules.h"
#include "shell/fichiers.h"
#include "shell/reglages.h"

namespace fs = std::filesystem;

namespace {

// This run's own file: two runs side by side never write the same one.
std::string fichierBanc() {
  return (fs::temp_directory_path() / ("korvanel-banc-sauvegardeauto-" + std::to_string(getpid()) + ".kw3")).string();
}

void document(int nPages, int n) {
  DemarreCoeur();
  InstalleFenetresSansFenetre();
  AjouteExperimentale("x", Variable);
  AjouteExperimentale("y", Variable);
  ConstruitListes();
  for (int p = 1; p <= nPages; ++p) {
    NouvellePage();
    Tpage* pg = pages[NbrePages];
    pg->setNmes(n);
    for (int i = 0; i < n; ++i) {
      pg->ValeurVar[0][i] = 0.001 * i;
      pg->ValeurVar[1][i] = std::sin(0.001 * i + p);
    }
  }
  pageCourante = 1;
  std::vector<std::string> feuille{"z=2*y+x"};
  fenetresDocument.valeurs->setMemo(feuille);
  CompileFeuille(feuille);
  nomFichierAutoSauvegarde = fichierBanc();
  reglages.SauvegardeActive = true;
  ModifFichier = true;
}

void fin() {
  std::error_code e;
  fs::remove(fichierBanc(), e);
  RazCoeur();
}

void BM_CopieSauvegardeAuto(benchmark::State& etat) {
  document(static_cast<int>(etat.range(0)), static_cast<int>(etat.range(1)));
  TinterfaceFichiersMuette ui;
  TcommandesFichier commandes{ui};
  for (auto _ : etat) {
    commandes.LanceSauvegardeAuto();
    etat.PauseTiming();
    commandes.SuitSauvegardeAuto(true);
    etat.ResumeTiming();
  }
  fin();
}
BENCHMARK(BM_CopieSauvegardeAuto)->Args({1, 1 << 20})->Args({32, 1 << 17})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EcritureSurLaBoucle(benchmark::State& etat) {
  document(static_cast<int>(etat.range(0)), static_cast<int>(etat.range(1)));
  for (auto _ : etat) {
    std::string erreur;
    benchmark::DoNotOptimize(EcritDocumentKw3(fichierBanc(), erreur, true));
  }
  fin();
}
BENCHMARK(BM_EcritureSurLaBoucle)->Args({1, 1 << 20})->Args({32, 1 << 17})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChangementPendantEcriture(benchmark::State& etat) {
  document(1, 1 << 20);
  TinterfaceFichiersMuette ui;
  TcommandesFichier commandes{ui};
  long long pendant = 0, total = 0;
  int i = 0;
  for (auto _ : etat) {
    etat.PauseTiming();
    if (!commandes.EcritureSauvegardeEnCours()) {
      commandes.SuitSauvegardeAuto(true);
      commandes.LanceSauvegardeAuto();
    }
    etat.ResumeTiming();
    // A value typed into y, the page computed again, the planner asked.
    pages[1]->ValeurVar[1][static_cast<std::size_t>(i++ % (1 << 20))] += 1.0;
    calcColonneP(*pages[1], IndexNom("z"), false);
    commandes.ChangementDocument();
    benchmark::DoNotOptimize(commandes.TicSauvegardeAuto(false));
    pendant += commandes.EcritureSauvegardeEnCours() ? 1 : 0;
    ++total;
  }
  commandes.SuitSauvegardeAuto(true);
  etat.counters["ecriture"] = total > 0 ? static_cast<double>(pendant) / static_cast<double>(total) : 0;
  fin();
}
BENCHMARK(BM_ChangementPendantEcriture)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
