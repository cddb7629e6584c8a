// Fit of y = a*exp(-t/b)*cos(c*t)+d to 10^4 and 10^5 noisy points by the
// modelling engine (the graph window's path: Tmodelisation::Modelise,
// Gauss-Newton, symbolic derivatives), by blocks of rows and row by row,
// beside, in the same run, a plain C++ Levenberg-Marquardt with the
// analytic Jacobian and scipy.optimize.curve_fit on the same data and start
// (Debian's python3-scipy, started with an argument list; the Python
// start-up is not counted: the script times its own fits).
//
// The data are also written to /tmp/korvanel-bench-ajustement-<n>.txt for
// bench/pairs.py.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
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
#include "modelling/evaluationajustement.h"
#include "modelling/modelisation.h"
#include "modelling/optionsmodele.h"
#include "numeric/hooks.h"

// Times the same four-parameter fit done by three implementations, so that their figures can be
// compared size by size. All of them take their points from donnees(n) and start from Depart. The
// two fits done in this process are checked against the true c, while scipy runs in a child
// process that reads the points from a text file and prints its own time. The engine works through
// global tables, so document() keeps one Document for the whole run, which adds a page per size
// and compiles the model on first use.
extern char** environ;

namespace {

// The order a, b, c, d is shared with Vrai, NomsParam and the script's f. The cosine makes c the
// sensitive one: 3.8 against 3.9 drifts by 0.1*20 = 2 radians over the whole range, still under
// half a turn.
constexpr double Depart[4] = {2.5, 6, 3.8, 0};  // a, b, c, d
constexpr double Vrai[4] = {3, 8, 3.9, 0.5};
const char* NomsParam[4] = {"a", "b", "c", "d"};

struct Donnees {
  std::vector<double> t, y;
  explicit Donnees(int n) {
    // The fixed seed gives the same noise at each run, so iteration counts can be compared between
    // runs.
    std::mt19937_64 gen(2026);
    std::normal_distribution<double> bruit(0, 0.05);
    for (int i = 0; i < n; ++i) {
      // Spreads the points over [0, 20) whatever n is: for n = 10000 the last one is at 19.998. A
      // larger n makes the sampling denser, not the curve longer.
      const double x = 20.0 * i / n;
      t.push_back(x);
      y.push_back(Vrai[0] * std::exp(-x / Vrai[1]) * std::cos(Vrai[2] * x) + Vrai[3] + bruit(gen));
    }
  }
};

// Generates each size once, on its first request. The reference stays valid until the program
// ends, so callers may keep it.
const Donnees& donnees(int n) {
  static std::map<int, std::unique_ptr<Donnees>> d;
  auto& p = d[n];
  if (!p) p = std::make_unique<Donnees>(n);
  return *p;
}

// to_chars without a precision writes the shortest text that reads back as the same double, with a
// point whatever the locale. The Python side therefore fits exactly the same values.
std::string nombre(double v) {
  char tampon[64];
  auto r = std::to_chars(tampon, tampon + sizeof tampon, v);
  return std::string(tampon, r.ptr);
}

std::string fichierDonnees(int n) {
  return "/tmp/korvanel-bench-ajustement-" + std::to_string(n) + ".txt";
}

void ecritDonnees(int n) {
  std::ofstream f(fichierDonnees(n));
  for (int i = 0; i < n; ++i) f << nombre(donnees(n).t[i]) << ' ' << nombre(donnees(n).y[i]) << '\n';
}

// One document, one page per size; the model compiled once.
struct Document {
  Tmodelisation mod;
  std::map<int, int> numeros;  // size -> page number
  int iterations = 0;
  Document() {
    DemarreMoteur();
    InstalleValeursGlobales();
    InstalleCalculsPage();
    CreeModeles();
    RazOptionsModele(1);
    AjouteExperimentale("t", Variable);
    AjouteExperimentale("y", Variable);
    mod.Graphes[1].coordonnee[1] = {"t", "y", 1};
    // The callback holds this, so a Document must not be copied or moved; document() keeps the
    // only one in a static.
    mod.rappels.iteration = [this](int) { ++iterations; };
  }
  // Makes the page of size n current, building it and its data file on the first call. A number of
  // 0, which the map gives to a new key, means not built yet; page numbers start at 1.
  Tpage& page(int n) {
    int& numero = numeros[n];
    if (numero == 0) {
      numero = ++NbrePages;
      Tpage* p = new Tpage;
      pages[numero] = p;
      p->Numero = numero;
      p->setNmes(n);
      for (int i = 0; i < n; ++i) {
        p->ValeurVar[0][i] = donnees(n).t[i];
        p->ValeurVar[1][i] = donnees(n).y[i];
      }
      ecritDonnees(n);
    }
    pageCourante = numero;
    Tpage& p = *pages[numero];
    p.AffecteVariableP(false);
    // Compiled once, after a page exists and is current; later sizes reuse the same model.
    if (mod.lignesModele.empty()) {
      mod.lignesModele = {"y=a*exp(-t/b)*cos(c*t)+d"};
      mod.CompileModele();
    }
    return p;
  }
  // Puts the starting values back and sets the row range to the whole page. Parameters are matched
  // by name, so their rank in the engine's table need not follow a, b, c, d.
  void depart(Tpage& p) {
    for (int i = 0; i < 4; ++i)
      for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
        if (parametres[rangParam(ParamNormal)][k]->nom == NomsParam[i])
          p.ValeurParam[ParamNormal][k] = Depart[i];
    for (int m = 1; m <= MaxModeles; ++m) {
      p.Debut[m] = 0;
      p.Fin[m] = p.nmes() - 1;
    }
  }
  double parametre(const Tpage& p, const char* nom) {
    for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
      if (parametres[rangParam(ParamNormal)][k]->nom == nom) return p.ValeurParam[ParamNormal][k];
    return NAN;
  }
};

Document& document() {
  static Document d;
  return d;
}

void ajustementKorvanel(benchmark::State& state, bool parBlocs) {
  const int n = static_cast<int>(state.range(0));
  Document& d = document();
  Tpage& p = d.page(n);
  TevaluationAjustement::ParBlocs(parBlocs);
  d.iterations = 0;
  for (auto _ : state) {
    // The fitted values are read from the same ValeurParam that holds the start. Without this
    // reset, the second and later fits would begin from the previous result.
    d.depart(p);
    d.mod.Modelise(true);
    benchmark::DoNotOptimize(p.ValeurParam[ParamNormal][1]);
  }
  // The block mode is a global switch, so it is put back for the benchmarks that run next.
  TevaluationAjustement::ParBlocs(true);
  if (!p.ParamAjustes || std::fabs(d.parametre(p, "c") - Vrai[2]) > 1e-3) {
    state.SkipWithError("fit failed");
    return;
  }
  // The callback counts over all the timed fits; dividing gives the mean number of iterations per
  // fit.
  state.counters["iterations"] = static_cast<double>(d.iterations) / static_cast<double>(state.iterations());
}

void BM_AjustementKorvanel(benchmark::State& state) { ajustementKorvanel(state, true); }
void BM_AjustementKorvanelLigneParLigne(benchmark::State& state) { ajustementKorvanel(state, false); }
BENCHMARK(BM_AjustementKorvanel)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AjustementKorvanelLigneParLigne)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---- Plain C++ Levenberg-Marquardt, analytic Jacobian -------------------------

struct Normales {
  double chi2 = 0;
  // Symmetric, so only the lower triangle (l <= k) is filled; resout reads no other part.
  std::array<std::array<double, 4>, 4> A{};
  std::array<double, 4> g{};
};

// Sum of squares, JtJ and Jt r at p, in one pass over the points.
Normales normales(const Donnees& d, const std::array<double, 4>& p) {
  Normales r;
  const std::size_t n = d.t.size();
  const double ib = 1 / p[1];
  for (std::size_t i = 0; i < n; ++i) {
    const double t = d.t[i];
    const double e = std::exp(-t * ib), co = std::cos(p[2] * t), si = std::sin(p[2] * t);
    const double ec = e * co;
    const double res = p[0] * ec + p[3] - d.y[i];
    // Derivatives of the model by a, b, c and d. The one by b is a*exp(-t/b)*cos(c*t)*t/b^2, hence
    // ib twice. At t = 0 the row is {1, 0, 0, 1}.
    const double J[4] = {ec, p[0] * ec * t * ib * ib, -p[0] * e * si * t, 1.0};
    r.chi2 += res * res;
    for (int k = 0; k < 4; ++k) {
      r.g[k] += J[k] * res;
      for (int l = 0; l <= k; ++l) r.A[k][l] += J[k] * J[l];
    }
  }
  return r;
}

// Solves (A + lambda diag A) x = -g by Cholesky; false when not positive.
bool resout(const Normales& m, double lambda, std::array<double, 4>& x) {
  double L[4][4] = {};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j <= i; ++j) {
      // Damping scales the diagonal instead of adding a constant, so it follows the very different
      // scales of the parameters: lambda = 1e-3 multiplies each diagonal term by 1.001.
      double s = m.A[i][j] * (i == j ? 1 + lambda : 1);
      for (int k = 0; k < j; ++k) s -= L[i][k] * L[j][k];
      if (i == j) {
        // Written as a negation so that a NaN pivot is refused too.
        if (!(s > 0)) return false;
        L[i][i] = std::sqrt(s);
      } else {
        L[i][j] = s / L[j][j];
      }
    }
  // Forward pass, L z = -g; the backward pass below solves L^T x = z from the last unknown up,
  // reading L[k][i] as the transpose.
  double z[4];
  for (int i = 0; i < 4; ++i) {
    double s = -m.g[i];
    for (int k = 0; k < i; ++k) s -= L[i][k] * z[k];
    z[i] = s / L[i][i];
  }
  for (int i = 3; i >= 0; --i) {
    double s = z[i];
    for (int k = i + 1; k < 4; ++k) s -= L[k][i] * x[k];
    x[i] = s / L[i][i];
  }
  return true;
}

// Tries a step, keeps it only if the sum of squares falls, and adapts lambda. passes counts the
// calls to normales, the costly part: one for the start and one per step tried, kept or not.
std::array<double, 4> levenbergCpp(const Donnees& d, int& passes) {
  std::array<double, 4> p = {Depart[0], Depart[1], Depart[2], Depart[3]};
  double lambda = 1e-3;
  Normales m = normales(d, p);
  passes = 1;
  for (int it = 0; it < 200; ++it) {
    std::array<double, 4> dp{};
    // No step can be taken, so only the damping grows. This uses one of the 200 turns but no pass
    // over the points.
    if (!resout(m, lambda, dp)) {
      lambda *= 10;
      continue;
    }
    std::array<double, 4> q;
    for (int k = 0; k < 4; ++k) q[k] = p[k] + dp[k];
    const Normales mq = normales(d, q);
    ++passes;
    // A NaN sum compares false, so a step that leaves the valid domain is rejected like one that
    // makes the fit worse.
    if (mq.chi2 < m.chi2) {
      // Computed before m is overwritten, as it needs both sums. The fit ends when an accepted
      // step gains at most 1e-12 of the previous sum.
      const bool fini = m.chi2 - mq.chi2 <= 1e-12 * m.chi2;
      p = q;
      m = mq;
      lambda = std::max(lambda / 10, 1e-12);
      if (fini) break;
    } else {
      lambda *= 10;
      // From 1e-3, about sixteen refusals in a row reach this bound; the step is then negligible
      // and p is kept as the answer.
      if (lambda > 1e12) break;
    }
  }
  return p;
}

void BM_LevenbergMarquardtCpp(benchmark::State& state) {
  const Donnees& d = donnees(static_cast<int>(state.range(0)));
  int passes = 0;
  std::array<double, 4> p{};
  for (auto _ : state) {
    p = levenbergCpp(d, passes);
    benchmark::DoNotOptimize(p);
  }
  if (std::fabs(p[2] - Vrai[2]) > 1e-3) state.SkipWithError("fit failed");
  state.counters["passes"] = passes;
}
BENCHMARK(BM_LevenbergMarquardtCpp)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---- scipy.optimize.curve_fit ----------------------------------------------------

const char* ScriptScipy = R"(
import sys, time
import numpy as np
from scipy.optimize import curve_fit
d = np.loadtxt(sys.argv[1])
t, y = d[:, 0], d[:, 1]
def f(t, a, b, c, d):
    return a * np.exp(-t / b) * np.cos(c * t) + d
p0 = [float(v) for v in sys.argv[3:7]]
n = int(sys.argv[2])
curve_fit(f, t, y, p0=p0)
t0 = time.perf_counter()
for _ in range(n):
    p, c = curve_fit(f, t, y, p0=p0)
print((time.perf_counter() - t0) / n)
)";

// Seconds per curve_fit measured by the script; NaN when it cannot run.
double tempsScipy(int n, int repetitions) {
  // Written here as well, since the engine's benchmark may have been filtered out of the run.
  ecritDonnees(n);
  int tube[2];
  if (pipe(tube) != 0) return NAN;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  posix_spawn_file_actions_addclose(&actions, tube[0]);
  // With -c, the script sees sys.argv[1] as the file, [2] as the repetitions and [3:7] as the
  // start.
  std::vector<std::string> args = {"/usr/bin/python3", "-c", ScriptScipy, fichierDonnees(n),
                                   std::to_string(repetitions)};
  for (double v : Depart) args.push_back(nombre(v));
  std::vector<char*> argv;
  // argv points into the strings of args, which must not change from here until the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int r = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its writing end, otherwise the read loop would never see the end of the
  // stream.
  close(tube[1]);
  std::string sortie;
  char tampon[256];
  ssize_t lus;
  while ((lus = read(tube[0], tampon, sizeof tampon)) > 0) sortie.append(tampon, static_cast<std::size_t>(lus));
  close(tube[0]);
  int statut = 0;
  // Waits only after the output is drained, so the child cannot block on a full pipe. A failed
  // spawn leaves no child to wait for.
  if (r == 0) waitpid(pid, &statut, 0);
  if (r != 0 || !WIFEXITED(statut) || WEXITSTATUS(statut) != 0) return NAN;
  double s = NAN;
  std::from_chars(sortie.data(), sortie.data() + sortie.size(), s);
  return s;
}

void BM_CurveFitScipy(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Each of the three iterations starts Python once and reports a mean: 20 fits at 10^4 points,
    // 5 at 10^5, after one untimed fit in the script.
    const double s = tempsScipy(n, n > 10000 ? 5 : 20);
    if (std::isnan(s)) {
      state.SkipWithError("python3-scipy absent");
      break;
    }
    state.SetIterationTime(s);
  }
}
BENCHMARK(BM_CurveFitScipy)->Arg(10000)->Arg(100000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
