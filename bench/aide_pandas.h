// Python peers of the benchmarks, measured in the same run: Debian's
// python3 (with python3-pandas, python3-numpy) is started with an argument
// list and prints a median wall time in seconds (-1 when python3 or the
// module is missing). pandas.read_csv reads a file `fois` times, its
// numbers written with the decimal mark `decimale`.
#pragma once
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

// Runs python3 -c script args... and reads the one number it prints (-1
// when python3 cannot be started or prints nothing readable).
inline double TempsScriptPython(const std::string& script, const std::vector<std::string>& arguments) {
  int tube[2];
  if (pipe(tube) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  posix_spawn_file_actions_addclose(&actions, tube[0]);
  std::vector<std::string> args = {"/usr/bin/python3", "-c", script};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int r = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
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
  int etat = 0;
  waitpid(pid, &etat, 0);
  double s = -1;
  std::from_chars(sortie.data(), sortie.data() + sortie.size(), s);
  return s;
}

inline double TempsPandas(const std::string& nom, const std::string& separateur, int fois = 5,
                          const std::string& decimale = ".") {
  const std::string script =
      "import statistics, sys, time\n"
      "try:\n"
      "    import pandas\n"
      "except ImportError:\n"
      "    print(-1); sys.exit(0)\n"
      "d = []\n"
      "for _ in range(int(sys.argv[3])):\n"
      "    t = time.perf_counter(); pandas.read_csv(sys.argv[1], sep=sys.argv[2], decimal=sys.argv[4])\n"
      "    d.append(time.perf_counter() - t)\n"
      "print(statistics.median(d))\n";
  return TempsScriptPython(script, {nom, separateur, std::to_string(fois), decimale});
}

// numpy evaluating 3*sin(x)*exp(-y^2/2)+x*y over n rows (one thread: numpy
// runs its elementary functions on the vector units, on one core): median
// wall time of fois evaluations, in seconds.
inline double TempsNumpyFormule(int n, int fois = 21) {
  const std::string script =
      "import statistics, sys, time\n"
      "try:\n"
      "    import numpy as np\n"
      "except ImportError:\n"
      "    print(-1); sys.exit(0)\n"
      "n = int(sys.argv[1])\n"
      "g = np.random.default_rng(1)\n"
      "x = g.uniform(-3, 3, n); y = g.uniform(-3, 3, n)\n"
      "d = []\n"
      "for _ in range(int(sys.argv[2])):\n"
      "    t = time.perf_counter(); r = 3*np.sin(x)*np.exp(-y**2/2)+x*y; d.append(time.perf_counter() - t)\n"
      "print(statistics.median(d))\n";
  return TempsScriptPython(script, {std::to_string(n), std::to_string(fois)});
}

// The five-formula sheet of bench_feuille, values only, in numpy over the
// same columns (t = i*pas, x = sin(3t) + noise): a linear combination, sin,
// exp, the sliding derivative (scipy's savgol_filter with the program's
// window and degree) and the deviation from the mean. Median wall time of
// fois evaluations, in seconds.
inline double TempsNumpyFeuille(int n, int fenetre, int degre, double pas, int fois = 11) {
  const std::string script =
      "import statistics, sys, time\n"
      "try:\n"
      "    import numpy as np\n"
      "    from scipy.signal import savgol_filter\n"
      "except ImportError:\n"
      "    print(-1); sys.exit(0)\n"
      "n, w, k, pas = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])\n"
      "g = np.random.default_rng(1)\n"
      "t = np.arange(n) * pas; x = np.sin(3 * t) + g.uniform(-1e-3, 1e-3, n)\n"
      "d = []\n"
      "for _ in range(int(sys.argv[5])):\n"
      "    c0 = time.perf_counter()\n"
      "    a = 2*x + 3*t - 1; s = np.sin(x); e = np.exp(-t)\n"
      "    v = savgol_filter(x, w, k, deriv=1, delta=pas, mode='interp'); c = x - x.mean()\n"
      "    d.append(time.perf_counter() - c0)\n"
      "print(statistics.median(d))\n";
  return TempsScriptPython(script, {std::to_string(n), std::to_string(fenetre), std::to_string(degre),
                                    std::to_string(pas), std::to_string(fois)});
}

}  // namespace bench
