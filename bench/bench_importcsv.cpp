// Reading a table of 1,000,000 rows and 3 columns (semicolon, header line)
// through LitFichierCSV, beside pandas.read_csv of the same file in the same
// run (Debian's python3-pandas; its processor time is the counter pandas_cpu_s).
//   build/bench/bench_importcsv
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "docfiles/configfenetres.h"
#include "editing/moteur.h"
#include "import/csv.h"
#include "numeric/formatregional.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "numeric/uniteker.h"

extern char** environ;

namespace {

const std::string& fichierTable() {
  static const std::string nom = [] {
    const std::string n = (std::filesystem::temp_directory_path() / "korvanel-bench-table.csv").string();
    std::ofstream f(n, std::ios::binary);
    f << "t;x;y\r\n";
    char ligne[96];
    for (int i = 0; i < 1000000; ++i) {
      char* p = ligne;
      p = std::to_chars(p, ligne + sizeof ligne, i * 0.001).ptr;
      *p++ = ';';
      p = std::to_chars(p, ligne + sizeof ligne, 1.5 + i * 0.25).ptr;
      *p++ = ';';
      p = std::to_chars(p, ligne + sizeof ligne, -3.125e-3 * (i % 977)).ptr;
      *p++ = '\r';
      *p++ = '\n';
      f.write(ligne, p - ligne);
    }
    return n;
  }();
  return nom;
}

// Processor seconds pandas.read_csv takes on the file (best of three), -1
// when python3 or pandas is missing. Compare with the CPU column: the
// machine may be shared.
double tempsPandas(const std::string& nom) {
  const std::string script =
      "import sys, time, pandas\n"
      "m = 1e9\n"
      "for _ in range(3):\n"
      "    d = time.process_time(); pandas.read_csv(sys.argv[1], sep=';'); m = min(m, time.process_time() - d)\n"
      "print(m)\n";
  int tube[2];
  if (pipe(tube) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  posix_spawn_file_actions_addclose(&actions, tube[0]);
  const char* argv[] = {"/usr/bin/python3", "-c", script.c_str(), nom.c_str(), nullptr};
  pid_t pid;
  const int r = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(tube[1]);
  if (r != 0) {
    close(tube[0]);
    return -1;
  }
  std::string sortie;
  char tampon[256];
  for (ssize_t n; (n = read(tube[0], tampon, sizeof tampon)) > 0;) sortie.append(tampon, static_cast<std::size_t>(n));
  close(tube[0]);
  int statut = 0;
  waitpid(pid, &statut, 0);
  double s = -1;
  while (!sortie.empty() && (sortie.back() == '\n' || sortie.back() == '\r')) sortie.pop_back();
  std::from_chars(sortie.data(), sortie.data() + sortie.size(), s);
  return s;
}

void BM_LitFichierCSV(benchmark::State& state) {
  const std::string& nom = fichierTable();
  RazHooks();
  RazOptions();
  RazUnites();
  RazFormatSettings();
  DemarreMoteur();
  InstalleFenetresSansFenetre();
  for (auto _ : state) {
    state.PauseTiming();
    RazDocument();
    state.ResumeTiming();
    if (!LitFichierCSV(nom, true, false)) state.SkipWithError("lecture");
  }
  ArreteMoteur();
  state.counters["pandas_cpu_s"] = tempsPandas(nom);
}
BENCHMARK(BM_LitFichierCSV)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
