// Opening of two hostile text documents: one whose calculation sheet holds
// a formula line of 1 MB (x+x+...+x), one whose sheet holds a formula of
// 100,000 nested parentheses. Both open with the sheet error "Expression
// trop compliquée"; the time measured is the whole protected opening (the
// open document kept aside, the file read, the sheet compiled).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "computation/feuille.h"
#include "computation/recalcul.h"
#include "computation/valeursglobales.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"
#include "docfiles/sauvegardedoc.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/moteur.h"
#include "editing/operationspages.h"

namespace {

namespace fs = std::filesystem;

// A document of one page (t, x over 100 rows) whose sheet is "y=2*x" and
// the given line; written to nom.
void ecritDocument(const std::string& nom, const std::string& ligne) {
  RazDocument();
  AjouteExperimentale("t", Variable);
  AjouteExperimentale("x", Variable);
  NouvellePage();
  Tpage* p = pages[pageCourante];
  p->setNmes(100);
  for (int i = 0; i < 100; ++i) {
    p->ValeurVar[0][static_cast<std::size_t>(i)] = i;
    p->ValeurVar[1][static_cast<std::size_t>(i)] = 0.5 * i;
  }
  ConstruitListes();
  fenetresDocument.valeurs->setMemo({"y=2*x", ligne});
  std::string erreur;
  if (!EcritDocumentKw3(nom, erreur)) throw std::runtime_error(erreur);
}

struct Documents {
  std::string longue, imbriquee;
  Documents() {
    DemarreMoteur();
    InstalleValeursGlobales();
    InstalleCalculsPage();
    InstalleFenetresSansFenetre();
    const fs::path d = fs::temp_directory_path() / "korvanel-bench-ouverture";
    fs::create_directories(d);
    longue = (d / "ligne-longue.kw3").string();
    imbriquee = (d / "parentheses.kw3").string();
    std::string somme = "z=x";
    while (somme.size() < (1u << 20)) somme += "+x";
    ecritDocument(longue, somme);
    ecritDocument(imbriquee, "z=" + std::string(100000, '(') + "x" + std::string(100000, ')'));
    RazDocument();
  }
};

Documents& documents() {
  static Documents d;
  return d;
}

void ouvre(benchmark::State& state, const std::string& nom) {
  for (auto _ : state) {
    if (!OuvreDocumentKw3(nom)) state.SkipWithError(erreurLecture.c_str());
    if (compilationLecture.message != "Expression trop compliquée")
      state.SkipWithError("erreur de feuille attendue");
  }
}

void BM_OuvertureLigneDe1Mo(benchmark::State& state) { ouvre(state, documents().longue); }
void BM_Ouverture100000Parentheses(benchmark::State& state) {
  ouvre(state, documents().imbriquee);
}

BENCHMARK(BM_OuvertureLigneDe1Mo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ouverture100000Parentheses)->Unit(benchmark::kMillisecond);

}  // namespace
