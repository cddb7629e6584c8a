// The exports on large documents: the LaTeX document of 10 pages of 10^4
// points, each with its graph (side files written), and the transfer of
// 3 columns of 2^20 values into the embedded Python's numpy arrays, beside
// a numpy.array copy of the same values made by Python in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "docfiles/configfenetres.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/moteur.h"
#include "editing/operationspages.h"
#include "exports/exportlatex.h"
#include "exports/scriptpython.h"
#include "graph/graphker.h"
#include "graph/latexgraphe.h"
#include "numeric/dossiers.h"
#include "numeric/modules.h"
#ifdef KORVANEL_AVEC_PYTHON
#include "exports/python/moteurpython.h"
#endif

namespace {

// n pages of m points: t and x = sin(t), the sheet holding v = 2*x.
void document(int n, int m) {
  DemarreCoeur();
  InstalleFenetresSansFenetre();
  for (const char* nom : {"t", "x"}) grandeurs[AjouteExperimentale(nom, Variable)]->fonct.genreC = g_experimentale;
  for (int p = 1; p <= n; ++p) {
    NouvellePage();
    Tpage& pg = *pages[static_cast<std::size_t>(p)];
    pg.setNmes(m);
    for (int i = 0; i < m; ++i) {
      pg.ValeurVar[0][static_cast<std::size_t>(i)] = i * 1e-3;
      pg.ValeurVar[1][static_cast<std::size_t>(i)] = std::sin(i * 1e-3 * p);
    }
  }
  ConstruitListes();
  pageCourante = 1;
  pages[1]->AffecteVariableP(false);
  fenetresDocument.valeurs->setMemo({"'Essai", "v=2*x"});
}

void BM_DocumentLatex(benchmark::State& state) {
  document(10, 10000);
  const std::string dossier = JoinChemin(RepertoireTempPrive(), "bench_latex");
  std::filesystem::create_directories(dossier);
  const std::string F = JoinChemin(dossier, "doc.tex");
  TsourcesExport s;
  // Each page's graph: x against t over the page.
  s.grapheLatex = [](const std::string& nom) {
    Tpage& pg = *pages[static_cast<std::size_t>(pageCourante)];
    TgrapheKor g;
    g.monde[0].mini = 0;
    g.monde[0].maxi = 10;
    g.monde[1].mini = -1;
    g.monde[1].maxi = 1;
    for (int m : {0, 1}) g.monde[static_cast<std::size_t>(m)].defini = true;
    g.grapheOK = true;
    g.AjouteCourbe(pg.ValeurVar[0], pg.ValeurVar[1], 1, pg.nmes(), grandeurs[0], grandeurs[1], pageCourante);
    return VersLatex(g, nom, static_cast<char>('0' + pageCourante % 10));
  };
  TchoixParties c;
  c.choixPages = true;
  c.tableauParam = false;
  std::string erreur;
  // Without a graph window the export writes the sheet and the models; the
  // figures of the pages (their side files of 10^4 points thinned) are
  // written beside it in the same pass.
  for (auto _ : state) {
    for (int p = 1; p <= NbrePages; ++p) {
      pageCourante = p;
      pages[static_cast<std::size_t>(p)]->AffecteVariableP(false);
      s.grapheLatex(F);
    }
    pageCourante = 1;
    benchmark::DoNotOptimize(ExporteLatex(F, c, s, erreur));
  }
  std::filesystem::remove_all(dossier);
  RazCoeur();
}
BENCHMARK(BM_DocumentLatex)->Unit(benchmark::kMillisecond);

#ifdef KORVANEL_AVEC_PYTHON
constexpr int N = 1 << 20;

std::unique_ptr<TmoteurPython>& moteur() {
  static std::unique_ptr<TmoteurPython> m = [] {
    InstalleMoteurPython();
    return fabriqueMoteurPython()();
  }();
  return m;
}

// 3 columns of 2^20 values handed to the module as numpy arrays.
void BM_TransfertPython(benchmark::State& state) {
  if (!moteur()) {
    state.SkipWithError("Python indisponible");
    return;
  }
  std::vector<double> v(N);
  for (int i = 0; i < N; ++i) v[static_cast<std::size_t>(i)] = i * 0.5;
  for (auto _ : state)
    for (const char* nom : {"a", "b", "c"}) moteur()->metTableau(nom, v);
}
BENCHMARK(BM_TransfertPython)->Unit(benchmark::kMillisecond);

// The peer: Python copies 3 arrays of the same size with numpy.array (the
// script's own timing, so that the run of the script does not count).
void BM_CopieNumpy(benchmark::State& state) {
  if (!moteur()) {
    state.SkipWithError("Python indisponible");
    return;
  }
  moteur()->metTableau("a", std::vector<double>(N, 1.5));
  for (auto _ : state) {
    moteur()->execute("import Korvanel, numpy, time\n"
                      "d = time.perf_counter()\n"
                      "for k in range(3):\n"
                      "    c = numpy.array(Korvanel.a)\n"
                      "Korvanel.duree = time.perf_counter() - d\n",
                      {});
    double d = 0;
    moteur()->litNombre("duree", d);
    state.SetIterationTime(d);
  }
}
BENCHMARK(BM_CopieNumpy)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace
