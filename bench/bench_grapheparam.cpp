// The analysis windows' computations beside their peers, run by hand:
// the parameters graph's fit of T = 2π√(l/g) over 32 pages beside
// scipy.optimize.curve_fit on the same points, and the statistics of one
// series (classes and summary) at the statistics object's size limit
// (2048 values) beside numpy's histogram, mean, std and median.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analysis/modeleglb.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/moteur.h"
#include "numeric/modules.h"
#include "numeric/statcalc.h"

// Passed to posix_spawn so that python3 inherits this program's environment.
extern char** environ;

namespace {

constexpr int NbrePendules = 32;

// Pendulum lengths in even steps, from 0.1 to 0.1 + 0.03 * 31 = 1.03.
std::vector<double> longueurs() {
  std::vector<double> l;
  for (int i = 0; i < NbrePendules; ++i) l.push_back(0.1 + 0.03 * i);
  return l;
}
// Periods for g = 9.81 with a relative noise of 0.4 %. The fixed seed makes each call return the
// same series, so the C++ fit and the scipy fit, which call it separately, get the same points.
std::vector<double> periodes() {
  std::mt19937 g(5);
  std::normal_distribution<double> bruit(0, 0.004);
  std::vector<double> t;
  for (double l : longueurs()) t.push_back(2 * M_PI * std::sqrt(l / 9.81) * (1 + bruit(g)));
  return t;
}
// As with the periods, the seed is fixed so that both statistics benchmarks work on identical
// values.
std::vector<double> serie() {
  std::mt19937 g(7);
  std::normal_distribution<double> n(25, 0.8);
  std::vector<double> v;
  for (int i = 0; i < TcalculStatistique::NbreMaxValeurs; ++i) v.push_back(n(g));
  return v;
}

// Shortest decimal text that reads back as the same double, whatever the locale; Python's float()
// thus recovers the exact value.
std::string nombre(double v) {
  char t[32];
  const auto r = std::to_chars(t, t + sizeof t, v);
  return std::string(t, r.ptr);
}

// Seconds per call measured by a python script reading its numbers from
// its arguments; NaN when python3 with numpy and scipy cannot run it.
double tempsPython(const char* script, const std::vector<double>& a, const std::vector<double>& b) {
  // Each series becomes one argument with its numbers separated by spaces; the trailing space is
  // harmless because the scripts use split(). An empty series gives an empty argument.
  std::string x, y;
  for (double v : a) x += nombre(v) + " ";
  for (double v : b) y += nombre(v) + " ";
  int tube[2];
  if (pipe(tube) != 0) return NAN;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe's write end, and it closes the read end it has no
  // use for.
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  posix_spawn_file_actions_addclose(&actions, tube[0]);
  std::vector<std::string> args = {"/usr/bin/python3", "-c", script, x, y};
  // argv points into the strings of args, so args must stay alive and unchanged until the spawn
  // has returned. The list ends with a null pointer, as exec requires.
  std::vector<char*> argv;
  for (std::string& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int r = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must close its own write end before reading; while it stayed open, read would never
  // report the end of the output and the loop below would hang.
  close(tube[1]);
  std::string sortie;
  char tampon[256];
  ssize_t lus;
  while ((lus = read(tube[0], tampon, sizeof tampon)) > 0) sortie.append(tampon, static_cast<std::size_t>(lus));
  close(tube[0]);
  int statut = 0;
  // Waits only for a child that was really started, and only after its output has been drained, so
  // the child cannot stay blocked on a full pipe.
  if (r == 0) waitpid(pid, &statut, 0);
  // A failed spawn, a death by signal and a non-zero exit, such as an uncaught ImportError, all
  // give NaN, which the callers turn into a skipped benchmark.
  if (r != 0 || !WIFEXITED(statut) || WEXITSTATUS(statut) != 0) return NAN;
  double s = NAN;
  std::from_chars(sortie.data(), sortie.data() + sortie.size(), s);
  return s;
}

// Each page carries a single point as its two constants l and T, so the global model is fitted
// across pages instead of along the rows of one page.
void BM_AjustementGlobal32Pages(benchmark::State& state) {
  DemarreCoeur();
  CreeModeles();
  const int il = AjouteExperimentale("l", Constante);
  const int iT = AjouteExperimentale("T", Constante);
  const auto l = longueurs();
  const auto t = periodes();
  for (int i = 0; i < NbrePendules; ++i) {
    auto* p = new Tpage;
    NbrePages = i + 1;
    p->Numero = NbrePages;
    pages[NbrePages] = p;
    p->setNmes(1);
    p->ValeurConst[il] = l[static_cast<std::size_t>(i)];
    p->ValeurConst[iT] = t[static_cast<std::size_t>(i)];
  }
  pageCourante = 1;
  {
    // The model lives in its own block so that it is destroyed before LibereModeles and RazCoeur
    // release what it was compiled against.
    TmodelisationGlb m;
    m.lignesModele = {"T(l)=2*pi*sqrt(l/g)"};
    m.CompileModele();
    for (auto _ : state) {
      // Puts g back to 1.0 before each fit; otherwise later iterations would start from the
      // solution already found. It is also the p0 given to curve_fit.
      parametreGlb(1)->valeurCourante = 1.0;
      m.Modelise(true);
      benchmark::DoNotOptimize(static_cast<double>(parametreGlb(1)->valeurCourante));
    }
  }
  LibereModeles();
  RazCoeur();
}
BENCHMARK(BM_AjustementGlobal32Pages)->Unit(benchmark::kMicrosecond);

// The script times 200 fits itself and prints the mean, so interpreter start, imports and argument
// parsing are excluded. SetIterationTime passes that figure on, which requires UseManualTime at
// the registration.
void BM_CurveFitScipy32Points(benchmark::State& state) {
  static const char* script = R"(
import sys, time
import numpy as np
from scipy.optimize import curve_fit
l = np.array([float(v) for v in sys.argv[1].split()])
T = np.array([float(v) for v in sys.argv[2].split()])
f = lambda l, g: 2 * np.pi * np.sqrt(l / g)
n = 200
t0 = time.perf_counter()
for _ in range(n):
    curve_fit(f, l, T, p0=[1.0])
print((time.perf_counter() - t0) / n)
)";
  for (auto _ : state) {
    const double s = tempsPython(script, longueurs(), periodes());
    if (std::isnan(s)) {
      state.SkipWithError("python3-scipy absent");
      break;
    }
    state.SetIterationTime(s);
  }
}
BENCHMARK(BM_CurveFitScipy32Points)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

void BM_Statistique2048Valeurs(benchmark::State& state) {
  const auto v = serie();
  TcalculStatistique s;
  for (auto _ : state) {
    // Chosen again before each call, so each iteration begins from the automatic class setting.
    s.ClasseStat = csAuto;
    s.SetValeur(v, static_cast<int>(v.size()), true);
    benchmark::DoNotOptimize(s.Mediane);
  }
}
BENCHMARK(BM_Statistique2048Valeurs)->Unit(benchmark::kMicrosecond);

// Same scheme as the scipy benchmark, over 2,000 rounds. The script reads only its first argument,
// so the second series is left empty.
void BM_Numpy2048Valeurs(benchmark::State& state) {
  static const char* script = R"(
import sys, time
import numpy as np
d = np.array([float(v) for v in sys.argv[1].split()])
n = 2000
t0 = time.perf_counter()
for _ in range(n):
    np.histogram(d, bins=16); d.mean(); d.std(ddof=1); np.median(d)
print((time.perf_counter() - t0) / n)
)";
  for (auto _ : state) {
    const double s = tempsPython(script, serie(), {});
    if (std::isnan(s)) {
      state.SkipWithError("python3-numpy absent");
      break;
    }
    state.SetIterationTime(s);
  }
}
BENCHMARK(BM_Numpy2048Valeurs)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace
