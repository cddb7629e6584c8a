// Monte-Carlo uncertainties: 1,024 refits of y = a*exp(-t/b)*cos(c*t)+d on
// 1,000 points drawn within the ordinate uncertainty (the graph window's
// path: MonteCarlo over Tmodelisation), beside, in the same run, as many
// scipy.optimize.curve_fit calls on the same draws from the same start
// (Debian's python3-scipy, started with an argument list; the script times
// its own fits, not its start nor its reading of the draws).
//
// Then one step of the parameter animation on a 10^5-point page with a
// fitted model: the constant moved, the page recomputed, the model fitted
// again and the graph painted into a 1024 x 576 picture.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "computation/feuille.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/moteur.h"
#include "graph/tracegraphe.h"
#include "graph/ui/surfacepainter.h"
#include "graphwindow/animateur.h"
#include "graphwindow/graphevariab.h"
#include "graphwindow/montecarlo.h"
#include "modelling/optionsmodele.h"
#include "numeric/modules.h"

extern char** environ;

namespace {

constexpr int N = 1000;
constexpr int Tirages = 1024;
constexpr double Sigma = 0.05;
constexpr std::uint64_t Graine = 2026;
// True values in the order of NomsParam: a=3, b=8, c=3.9, d=0.5.
constexpr double Vrai[4] = {3, 8, 3.9, 0.5};
const char* NomsParam[4] = {"a", "b", "c", "d"};
// The draws go through a file because 1,000 * 1,024 doubles, about 8 MB, are far too many for an
// argument list.
const char* FichierTirages = "/tmp/korvanel-bench-montecarlo.bin";

std::string nombre(double v) {
  char tampon[64];
  auto r = std::to_chars(tampon, tampon + sizeof tampon, v);
  return std::string(tampon, r.ptr);
}

// Finds a parameter's 1-based number by name, so that no code here relies on the order in which
// the model compiler numbered a, b, c and d. Returns -1 when the name is absent.
int numero(const char* nom) {
  for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
    if (parametres[rangParam(ParamNormal)][k]->nom == nom) return k;
  return -1;
}

// The document: t, y with y's uncertainty, the model fitted once.
struct DocumentMC {
  Tmodelisation mod;
  std::vector<double> t, y;
  double ajuste[4] = {};
  DocumentMC() {
    DemarreCoeur();
    CreeModeles();
    RazOptionsModele(1);
    AjouteExperimentale("t", Variable);
    AjouteExperimentale("y", Variable);
    std::mt19937_64 gen(7);
    std::normal_distribution<double> bruit(0, Sigma);
    Tpage* p = new Tpage;
    NbrePages = 1;
    pages[1] = p;
    p->Numero = 1;
    pageCourante = 1;
    p->setNmes(N);
    for (int i = 0; i < N; ++i) {
      // Abscissas run from 0 to 19.98 in steps of 0.02. The points are kept in t and y as well as
      // in the page, because ecritTirages needs them to build the peer's draws.
      const double x = 20.0 * i / N;
      t.push_back(x);
      y.push_back(Vrai[0] * std::exp(-x / Vrai[1]) * std::cos(Vrai[2] * x) + Vrai[3] + bruit(gen));
      p->ValeurVar[0][i] = t.back();
      p->ValeurVar[1][i] = y.back();
    }
    // One constant uncertainty for the whole y column, equal to the standard deviation of the
    // noise added above.
    p->IncertVar[1].assign(static_cast<std::size_t>(p->NmesMax) + 1, Sigma);
    p->AffecteVariableP(false);
    mod.Graphes[1].coordonnee[1] = {"t", "y", 1};
    mod.lignesModele = {"y=a*exp(-t/b)*cos(c*t)+d"};
    mod.CompileModele();
    // Start values near the true ones but not equal to them, written through numero because the
    // page stores parameters by number.
    const double depart[4] = {2.5, 6, 3.8, 0};
    for (int i = 0; i < 4; ++i) p->ValeurParam[ParamNormal][numero(NomsParam[i])] = depart[i];
    mod.Modelise(true);
    // Keeps the fitted values as the starting point handed to curve_fit for each draw.
    for (int i = 0; i < 4; ++i) ajuste[i] = p->ValeurParam[ParamNormal][numero(NomsParam[i])];
  }
  // The draws MonteCarlo makes with that seed, for the peer.
  void ecritTirages() const {
    TtirageNormal tirage(Graine);
    std::vector<double> d;
    d.reserve(static_cast<std::size_t>(N) * Tirages);
    for (int k = 0; k < Tirages; ++k)
      for (int j = 0; j < N; ++j) d.push_back(y[static_cast<std::size_t>(j)] + Sigma * tirage.normal());
    std::ofstream f(FichierTirages, std::ios::binary);
    f.write(reinterpret_cast<const char*>(t.data()), static_cast<std::streamsize>(t.size() * sizeof(double)));
    f.write(reinterpret_cast<const char*>(d.data()), static_cast<std::streamsize>(d.size() * sizeof(double)));
  }
};

// Never destroyed: the animation's document starts the core again, which
// frees the elements this document's models point to.
DocumentMC& documentMC() {
  static DocumentMC* d = new DocumentMC;
  return *d;
}

void BM_MonteCarloKorvanel(benchmark::State& state) {
  // The first call builds and fits the document here, before the timed loop.
  DocumentMC& d = documentMC();
  TresultatMonteCarlo r;
  for (auto _ : state) {
    // The seed is the same in each iteration, so the iterations repeat the same refits.
    r = MonteCarlo(d.mod, Tirages, Graine);
    benchmark::DoNotOptimize(r.sigma.data());
  }
  if (r.refuse || r.tirages != Tirages) {
    state.SkipWithError("Monte-Carlo failed");
    return;
  }
  state.counters["echecs"] = r.echecs;
  // Spread of c over the refits, shown beside the scipy counter of the same name as a check that
  // both sides estimate the same quantity.
  state.counters["sigma_c"] = r.sigma[static_cast<std::size_t>(numero("c"))];
}
BENCHMARK(BM_MonteCarloKorvanel)->Iterations(2)->Unit(benchmark::kMillisecond);

// With -c, sys.argv[0] is "-c", so the file is argument 1, the two sizes are 2 and 3, and the four
// start values are 4 to 7. It prints the fitting time, then the sample standard deviation of c,
// which is column 2 of the results.
const char* ScriptScipy = R"(
import sys, time
import numpy as np
from scipy.optimize import curve_fit
n, k = int(sys.argv[2]), int(sys.argv[3])
d = np.fromfile(sys.argv[1], dtype=np.float64)
t = d[:n]
tirages = d[n:].reshape(k, n)
def f(t, a, b, c, d):
    return a * np.exp(-t / b) * np.cos(c * t) + d
p0 = [float(v) for v in sys.argv[4:8]]
t0 = time.perf_counter()
ps = [curve_fit(f, t, y, p0=p0)[0] for y in tirages]
s = time.perf_counter() - t0
print(s, np.std(np.array(ps)[:, 2], ddof=1))
)";

void BM_MonteCarloScipy(benchmark::State& state) {
  DocumentMC& d = documentMC();
  d.ecritTirages();
  for (auto _ : state) {
    int tube[2];
    if (pipe(tube) != 0) break;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
    posix_spawn_file_actions_addclose(&actions, tube[0]);
    std::vector<std::string> args = {"/usr/bin/python3", "-c", ScriptScipy, FichierTirages,
                                     std::to_string(N), std::to_string(Tirages)};
    // All arguments must be added before argv is filled: a later push_back could move the strings
    // and leave the pointers dangling.
    for (double v : d.ajuste) args.push_back(nombre(v));
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int r = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Closed before reading so that the end of the child's output can be seen.
    close(tube[1]);
    std::string sortie;
    char tampon[256];
    ssize_t lus;
    while ((lus = read(tube[0], tampon, sizeof tampon)) > 0) sortie.append(tampon, static_cast<std::size_t>(lus));
    close(tube[0]);
    int statut = 0;
    if (r == 0) waitpid(pid, &statut, 0);
    double s = NAN, sigma = NAN;
    const char* fin = sortie.data() + sortie.size();
    auto lu = std::from_chars(sortie.data(), fin, s);
    // The two printed numbers are separated by one space, which from_chars does not skip by
    // itself, hence the + 1. If the second is missing, sigma stays NaN.
    if (lu.ptr < fin) std::from_chars(lu.ptr + 1, fin, sigma);
    if (r != 0 || !WIFEXITED(statut) || WEXITSTATUS(statut) != 0 || std::isnan(s)) {
      state.SkipWithError("python3-scipy absent");
      break;
    }
    // Reports the script's own fitting time in place of the wall time of this loop, which includes
    // starting Python.
    state.SetIterationTime(s);
    state.counters["sigma_c"] = sigma;
  }
}
BENCHMARK(BM_MonteCarloScipy)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// ---- One animation step --------------------------------------------------------------------

constexpr int NAnim = 100000;

// A page where y=k*sin(t)+0.1*t is computed from the constant k, with the model y=a*sin(t)+b*t
// fitted to it. The model can follow the curve exactly: for k=1 the solution is a=1, b=0.1.
struct DocumentAnimation {
  std::unique_ptr<TgrapheVariab> f;
  Tanimateur a;
  int k = 0;
  DocumentAnimation() {
    // Replaces the global document, so the one held by documentMC can no longer be used from here
    // on; the Monte-Carlo benchmarks are registered first for that order to hold.
    RazCoeur();
    DemarreCoeur();
    CreeModeles();
    RazOptionsModele(1);
    AjouteExperimentale("t", Variable);
    k = AjouteExperimentale("k", Constante);
    Tpage* p = new Tpage;
    NbrePages = 1;
    pages[1] = p;
    p->Numero = 1;
    pageCourante = 1;
    p->setNmes(NAnim);
    for (int i = 0; i < NAnim; ++i) p->ValeurVar[0][i] = 20.0 * i / NAnim;
    p->ValeurConst[static_cast<std::size_t>(k)] = 1;
    std::vector<std::string> feuille = {"y=k*sin(t)+0.1*t"};
    CompileFeuille(feuille);
    f = std::make_unique<TgrapheVariab>();
    f->majFichierEnCours = false;
    TgrapheKor& g = f->G(1);
    g.coordonnee[1].nomX = "t";
    g.coordonnee[1].nomY = "y";
    g.NbreOrdonnee = 1;
    f->panneauModele = true;
    f->setLignesModele({"y=a*sin(t)+b*t"});
    // First fit, made before the animation is initialised and outside the timed loop.
    f->WMCalcul(TcodeCalcul::ajuste);
    a.mode = maParam;
    a.InitAnimation();
  }
};

void BM_PasAnimation(benchmark::State& state) {
  // Static because the library may call this function several times while it settles the iteration
  // count; the document is then built only once.
  static DocumentAnimation d;
  QImage image(1024, 576, QImage::Format_RGB32);
  int position = 0;
  for (auto _ : state) {
    // Moves the cursor by one at each iteration and wraps to 0 after its maximum, so successive
    // iterations ask for a different position whenever that maximum is above 0.
    position = (position + 1) % (d.a.maxCurseur[0] + 1);
    d.a.ChangePosition(position);
    d.a.AppliqueAnimation(&d.f->modelisation);
    TgrapheKor& g = d.f->G(1);
    // Marks both the data and the model values as changed before the graph is prepared for
    // painting.
    g.modif.set(gmValeurs);
    g.modif.set(gmValeurModele);
    image.fill(Qt::white);
    QPainter p(&image);
    TsurfacePainter surface(p);
    if (!d.f->PreparePeinture(1)) {
      state.SkipWithError("nothing to paint");
      break;
    }
    // The surface and its painter last for one iteration only, so this pointer is set here and
    // cleared again once the drawing is done.
    g.canvas = &surface;
    g.LimiteFenetre = TRect{0, 0, 1024, 576};
    g.paintBox = g.LimiteFenetre;
    const TPoint t = surface.TailleTexte("0");
    // Character sizes are measured on this surface, with a floor of 1 pixel, and must be known
    // before the scale is set and the graph drawn.
    g.LargCarac = std::max(1, t.x);
    g.HautCarac = std::max(1, t.y);
    g.Marge = std::max(4, g.LargCarac);
    g.setEchelle(surface);
    g.ChercheMonde();
    d.f->AvantDessin(1);
    DessineGraphe(g);
    g.resetEchelle();
    g.canvas = nullptr;
    d.f->ApresPeinture(1);
  }
  if (!pages[1]->ModeleCalcule) state.SkipWithError("model not fitted");
  state.counters["courbes"] = static_cast<double>(d.f->G(1).courbes.size());
}
BENCHMARK(BM_PasAnimation)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out in place of the library's stock main because a QGuiApplication must exist before
// text is measured and painted.
int main(int argc, char** argv) {
  // Must precede the application object, which chooses its platform when constructed. The last
  // argument 0 keeps a value already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
