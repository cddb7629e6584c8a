// Fit of y = b*sin(2*pi*t/T + phi)*exp(-t/tau) to 10,000 noisy points by
// the modelling engine (Gauss-Newton, symbolic derivatives), beside
// scipy.optimize.curve_fit on the same data and start, timed in the same
// run (Debian's python3-scipy, started with an argument list; the Python
// start-up is not counted: the script times its own fits).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "computation/recalcul.h"
#include "computation/valeursglobales.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/moteur.h"
#include "modelling/modelisation.h"
#include "modelling/optionsmodele.h"
#include "numeric/hooks.h"

extern char** environ;

namespace {

constexpr int NbrePoints = 10000;
constexpr double Depart[4] = {2.5, 1.55, 0.3, 6};  // b, T, phi, tau
const char* NomsParam[4] = {"b", "T", "phi", "tau"};

struct Donnees {
  std::vector<double> t, y;
  Donnees() {
    std::mt19937_64 gen(2026);
    std::normal_distribution<double> bruit(0, 0.05);
    for (int i = 0; i < NbrePoints; ++i) {
      const double x = 20.0 * i / NbrePoints;
      t.push_back(x);
      y.push_back(3 * std::sin(2 * M_PI * x / 1.6 + 0.5) * std::exp(-x / 8) + bruit(gen));
    }
  }
};

const Donnees& donnees() {
  static Donnees d;
  return d;
}

struct Document {
  Tpage* page;
  Tmodelisation mod;
  Document() {
    DemarreMoteur();
    InstalleValeursGlobales();
    InstalleCalculsPage();
    CreeModeles();
    RazOptionsModele(1);
    AjouteExperimentale("t", Variable);
    AjouteExperimentale("y", Variable);
    page = new Tpage;
    pages[1] = page;
    NbrePages = 1;
    pageCourante = 1;
    page->Numero = 1;
    page->setNmes(NbrePoints);
    for (int i = 0; i < NbrePoints; ++i) {
      page->ValeurVar[0][i] = donnees().t[i];
      page->ValeurVar[1][i] = donnees().y[i];
    }
    page->AffecteVariableP(false);
    mod.Graphes[1].coordonnee[1] = {"t", "y", 1};
    mod.lignesModele = {"y=b*sin(2*pi*t/T+phi)*exp(-t/tau)"};
    mod.CompileModele();
  }
  void depart() {
    for (int i = 0; i < 4; ++i)
      for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
        if (parametres[rangParam(ParamNormal)][k]->nom == NomsParam[i])
          page->ValeurParam[ParamNormal][k] = Depart[i];
  }
};

Document& document() {
  static Document d;
  return d;
}

void BM_AjustementKorvanel(benchmark::State& state) {
  Document& d = document();
  for (auto _ : state) {
    d.depart();
    d.mod.Modelise(true);
    benchmark::DoNotOptimize(d.page->ValeurParam[ParamNormal][1]);
  }
  if (!d.page->ParamAjustes) state.SkipWithError("fit failed");
}
BENCHMARK(BM_AjustementKorvanel)->Unit(benchmark::kMillisecond);

const char* ScriptScipy = R"(
import sys, time
import numpy as np
from scipy.optimize import curve_fit
d = np.loadtxt(sys.argv[1])
t, y = d[:, 0], d[:, 1]
def f(t, b, T, phi, tau):
    return b * np.sin(2 * np.pi * t / T + phi) * np.exp(-t / tau)
p0 = [float(v) for v in sys.argv[3:7]]
n = int(sys.argv[2])
curve_fit(f, t, y, p0=p0)
t0 = time.perf_counter()
for _ in range(n):
    p, c = curve_fit(f, t, y, p0=p0)
print((time.perf_counter() - t0) / n)
)";

std::string nombre(double v) {
  char tampon[64];
  auto r = std::to_chars(tampon, tampon + sizeof tampon, v);
  return std::string(tampon, r.ptr);
}

// Seconds per curve_fit measured by the script; NaN when it cannot run.
double tempsScipy(int repetitions) {
  const std::filesystem::path fichier =
      std::filesystem::temp_directory_path() / ("korvanel_bench_" + std::to_string(getpid()) + ".txt");
  {
    std::ofstream f(fichier);
    for (int i = 0; i < NbrePoints; ++i)
      f << nombre(donnees().t[i]) << ' ' << nombre(donnees().y[i]) << '\n';
  }
  int tube[2];
  if (pipe(tube) != 0) return NAN;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  posix_spawn_file_actions_addclose(&actions, tube[0]);
  std::vector<std::string> args = {"/usr/bin/python3", "-c", ScriptScipy, fichier.string(),
                                   std::to_string(repetitions)};
  for (double v : Depart) args.push_back(nombre(v));
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int r = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(tube[1]);
  std::string sortie;
  char tampon[256];
  ssize_t n;
  while ((n = read(tube[0], tampon, sizeof tampon)) > 0) sortie.append(tampon, static_cast<std::size_t>(n));
  close(tube[0]);
  int statut = 0;
  if (r == 0) waitpid(pid, &statut, 0);
  std::filesystem::remove(fichier);
  if (r != 0 || !WIFEXITED(statut) || WEXITSTATUS(statut) != 0) return NAN;
  double s = NAN;
  std::from_chars(sortie.data(), sortie.data() + sortie.size(), s);
  return s;
}

void BM_CurveFitScipy(benchmark::State& state) {
  for (auto _ : state) {
    const double s = tempsScipy(20);
    if (std::isnan(s)) {
      state.SkipWithError("python3-scipy absent");
      break;
    }
    state.SetIterationTime(s);
  }
}
BENCHMARK(BM_CurveFitScipy)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
