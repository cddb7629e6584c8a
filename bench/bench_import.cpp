// Import of a text table of 1,000,000 rows and 3 columns with a heading line
// (written by the benchmark, tab-separated) through ImporteFichierTableur,
// beside pandas.read_csv of the same file in the same run (Debian
// python3-pandas, started as a separate program with an argument list; its
// time is reported as the counter pandas_s).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "computation/recalcul.h"
#include "docfiles/configfenetres.h"
#include "docfiles/echange.h"
#include "editing/moteur.h"
#include "document/page.h"
#include "document/tables.h"
#include "numeric/dossiers.h"
#include "numeric/options.h"

extern char** environ;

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

// Seconds that pandas.read_csv takes on the file, measured inside Python;
// negative when python3 or pandas is missing.
double tempsPandas(const std::string& nom) {
  const std::string script =
      "import sys, time\n"
      "try:\n"
      "    import pandas\n"
      "except ImportError:\n"
      "    print(-1); sys.exit(0)\n"
      "t = time.perf_counter()\n"
      "d = pandas.read_csv(sys.argv[1], sep='\\t')\n"
      "print(time.perf_counter() - t, len(d))\n";
  int tube[2];
  if (pipe(tube) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  posix_spawn_file_actions_addclose(&actions, tube[0]);
  std::vector<std::string> args = {"python3", "-c", script, nom};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // Debian's interpreter, where python3-pandas is installed.
  const bool debian = access("/usr/bin/python3", X_OK) == 0;
  const int r = debian ? posix_spawn(&pid, "/usr/bin/python3", &actions, nullptr, argv.data(), environ)
                       : posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(tube[1]);
  if (r != 0) {
    close(tube[0]);
    return -1;
  }
  std::string sortie;
  char tampon[256];
  ssize_t n;
  while ((n = read(tube[0], tampon, sizeof tampon)) > 0) sortie.append(tampon, static_cast<std::size_t>(n));
  close(tube[0]);
  int etat = 0;
  waitpid(pid, &etat, 0);
  double s = -1;
  std::from_chars(sortie.data(), sortie.data() + sortie.size(), s);
  return s;
}

void BM_ImporteFichierTableur(benchmark::State& state) {
  const std::string nom = fichierTable();
  DemarreMoteur();
  InstalleCalculsPage();
  InstalleFenetresSansFenetre();
  for (auto _ : state) {
    state.PauseTiming();
    RazDocument();
    state.ResumeTiming();
    if (!FormDDE.ImporteFichierTableur(nom)) state.SkipWithError("import refusé");
    benchmark::DoNotOptimize(pages[1]->nmes());
  }
  if (NbrePages < 1 || pages[1]->nmes() != nbreLignes) state.SkipWithError("table incomplète");
  state.counters["pandas_s"] = tempsPandas(nom);
  ArreteMoteur();
}
BENCHMARK(BM_ImporteFichierTableur)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
