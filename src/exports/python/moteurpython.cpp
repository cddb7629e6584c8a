#include "exports/python/moteurpython.h"

#include <pybind11/embed.h>
#include <pybind11/numpy.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <limits>

#include "document/tables.h"
#include "exports/scriptpython.h"

namespace py = pybind11;

namespace {

// The one interpreter of the run. The main thread holds no GIL between
// calls. Scripts never run in it: each runs in a child process forked from
// it (the module's data there already), which Stop can end whatever the
// script does.
struct Tinterprete {
  bool pret = false;
  bool numpy = false;
  std::string version;
  std::string bibliotheque;              // LIBDIR/LDLIBRARY of the interpreter
  std::vector<std::string> dossiers;     // sys.path at start
  int sortieEnfant = -1;                 // in the child: the console's pipe

  Tinterprete() {
    PyConfig config;
    PyConfig_InitPythonConfig(&config);
    config.install_signal_handlers = 0;
    config.parse_argv = 0;
    const PyStatus st = Py_InitializeFromConfig(&config);
    PyConfig_Clear(&config);
    if (PyStatus_Exception(st)) return;
    try {
      py::module_ sys = py::module_::import("sys");
      py::module_ module = py::module_::import("types").attr("ModuleType")("Korvanel");
      sys.attr("modules")["Korvanel"] = module;
      py::cpp_function ecrit([this](const std::string& t) { ecritTout(sortieEnfant, t.data(), t.size()); });
      py::dict d;
      py::exec(R"(
class SortieKorvanel:
    def __init__(self, ecrit):
        self._ecrit = ecrit
    def write(self, t):
        self._ecrit(str(t))
        return len(t)
    def flush(self):
        pass
)", d);
      sys.attr("stdout") = d["SortieKorvanel"](ecrit);
      sys.attr("stderr") = d["SortieKorvanel"](ecrit);
      version = "Python " + py::str(sys.attr("version")).cast<std::string>().substr(0, 7);
      // The library actually loaded; the build's record of it otherwise.
      Dl_info info{};
      if (dladdr(reinterpret_cast<void*>(&Py_InitializeFromConfig), &info) != 0 && info.dli_fname &&
          std::strstr(info.dli_fname, "python") != nullptr)
        bibliotheque = info.dli_fname;
      if (bibliotheque.empty()) {
        try {
          py::module_ sc = py::module_::import("sysconfig");
          const py::object rep = sc.attr("get_config_var")("LIBDIR");
          const py::object nom = sc.attr("get_config_var")("LDLIBRARY");
          if (!rep.is_none() && !nom.is_none())
            bibliotheque = py::str(rep).cast<std::string>() + "/" + py::str(nom).cast<std::string>();
        } catch (const py::error_already_set&) {
          bibliotheque.clear();
        }
      }
      for (const py::handle d : sys.attr("path")) dossiers.push_back(py::str(d).cast<std::string>());
      try {
        py::module_ np = py::module_::import("numpy");
        numpy = true;
        version += " (numpy " + py::str(np.attr("__version__")).cast<std::string>() + ")";
      } catch (const py::error_already_set&) {
        numpy = false;
      }
      pret = true;
    } catch (const std::exception&) {
      pret = false;
    }
    PyEval_SaveThread();
  }

  py::object module() { return py::module_::import("sys").attr("modules")["Korvanel"]; }

  // Everything written to f (the child's pipes); the parent gone, the child
  // ends.
  static void ecritTout(int f, const void* p, std::size_t n) {
    if (f < 0) return;
    const char* c = static_cast<const char*>(p);
    while (n > 0) {
      const ssize_t e = ::write(f, c, n);
      if (e < 0 && errno == EINTR) continue;
      if (e <= 0) ::_exit(3);
      c += e;
      n -= static_cast<std::size_t>(e);
    }
  }
};

Tinterprete& interprete() {
  // Never finalised: numpy cannot be loaded into a second interpreter.
  static Tinterprete* i = new Tinterprete;
  return *i;
}

// Stop: KeyboardInterrupt first, the child killed if it has not ended
// DelaiArretPython later (a script may catch the interrupt, sleep or sit
// in a library's loop).
constexpr auto DelaiArretPython = std::chrono::milliseconds(1000);
// The console gets what came at most this often.
constexpr auto PeriodeSortiePython = std::chrono::milliseconds(100);

// The results' pipe: for each name to read back, a tag ('T' an array, 'N'
// a number, 'A' neither), the name's length (4 bytes), the name, then the
// count of values (8 bytes) and the values; at the end 'F' and the
// script's success.
void ajouteOctets(std::string& s, const void* p, std::size_t n) { s.append(static_cast<const char*>(p), n); }

std::string resultatsDuModule(const std::vector<std::string>& noms) {
  Tinterprete& it = interprete();
  py::object m = it.module();
  std::string r;
  for (const std::string& nom : noms) {
    std::vector<double> v;
    double x = 0;
    char genre = 'A';
    try {
      if (py::hasattr(m, nom.c_str())) {
        py::object o = m.attr(nom.c_str());
        if (it.numpy) {
          auto a = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(o);
          if (a && a.ndim() == 1) {
            v.assign(a.data(), a.data() + std::min<py::ssize_t>(a.size(), MaxPoints));
            genre = 'T';
          }
          PyErr_Clear();
        } else if (py::isinstance<py::iterable>(o) && !py::isinstance<py::str>(o)) {
          try {
            for (py::handle e : py::iter(o)) {
              if (v.size() >= static_cast<std::size_t>(MaxPoints)) break;
              v.push_back(e.cast<double>());
            }
            genre = 'T';
          } catch (const std::exception&) {
            PyErr_Clear();
            v.clear();
          }
        }
        if (genre == 'A') {
          try {
            x = o.cast<double>();
            genre = 'N';
          } catch (const std::exception&) {
            PyErr_Clear();
          }
        }
      }
    } catch (const std::exception&) {
      PyErr_Clear();
      genre = 'A';
    }
    r += genre;
    const auto taille = static_cast<std::uint32_t>(nom.size());
    ajouteOctets(r, &taille, sizeof taille);
    r += nom;
    const std::uint64_t n = genre == 'T' ? v.size() : genre == 'N' ? 1 : 0;
    ajouteOctets(r, &n, sizeof n);
    if (genre == 'T') ajouteOctets(r, v.data(), v.size() * sizeof(double));
    if (genre == 'N') ajouteOctets(r, &x, sizeof x);
  }
  return r;
}

// The child: the script run with the module as the program filled it, its
// output to sortie, the names asked for and its success to resultats.
[[noreturn]] void enfantPython(const std::string& script, const std::vector<std::string>& noms, int sortie,
                               int resultats) {
  ::setpgid(0, 0);
  // The program's own handlers (crash reports, the test tool's) are not the
  // script's.
  for (int sig : {SIGINT, SIGTERM, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGPIPE}) ::signal(sig, SIG_DFL);
  // The program gone (killed, crashed), the script ends with it.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  Tinterprete& it = interprete();
  it.sortieEnfant = sortie;
  bool ok = false;
  try {
    // Stop's SIGINT raises KeyboardInterrupt, a sleep included.
    py::module_ signal = py::module_::import("signal");
    signal.attr("signal")(SIGINT, signal.attr("default_int_handler"));
    py::module_ builtins = py::module_::import("builtins");
    py::dict globaux;
    globaux["__builtins__"] = builtins;
    globaux["__name__"] = "__main__";
    py::object code = builtins.attr("compile")(script, "<string>", "exec");
    builtins.attr("exec")(code, globaux);
    ok = true;
  } catch (py::error_already_set& e) {
    std::string trace;
    try {
      py::list l = py::module_::import("traceback").attr("format_exception")(e.type(), e.value(), e.trace());
      for (py::handle x : l) trace += x.cast<std::string>();
    } catch (const std::exception&) {
      trace = std::string(e.what()) + "\n";
    }
    Tinterprete::ecritTout(sortie, trace.data(), trace.size());
  } catch (const std::exception& e) {
    const std::string t = std::string(e.what()) + "\n";
    Tinterprete::ecritTout(sortie, t.data(), t.size());
  }
  std::string r;
  if (ok) {
    try {
      r = resultatsDuModule(noms);
    } catch (const std::exception&) {
      r.clear();
    }
  }
  r += 'F';
  r += ok ? '\1' : '\0';
  Tinterprete::ecritTout(resultats, r.data(), r.size());
  ::_exit(0);
}

class TmoteurCPython : public TmoteurPython {
public:
  std::string version() const override { return interprete().version; }
  std::string bibliotheque() const override { return interprete().bibliotheque; }
  std::vector<std::string> dossiersModules() const override { return interprete().dossiers; }

  void metTableau(const std::string& nom, const std::vector<double>& v) override {
    Tinterprete& it = interprete();
    py::gil_scoped_acquire gil;
    if (it.numpy) {
      py::array_t<double> a(static_cast<py::ssize_t>(v.size()));
      if (!v.empty()) std::memcpy(a.mutable_data(), v.data(), v.size() * sizeof(double));
      it.module().attr(nom.c_str()) = a;
    } else {
      py::list l(v.size());
      for (std::size_t i = 0; i < v.size(); ++i) l[i] = py::float_(v[i]);
      it.module().attr(nom.c_str()) = l;
    }
  }

  void metNombre(const std::string& nom, double v) override {
    py::gil_scoped_acquire gil;
    interprete().module().attr(nom.c_str()) = py::float_(v);
  }

  bool litTableau(const std::string& nom, std::vector<double>& v) override {
    Tinterprete& it = interprete();
    py::gil_scoped_acquire gil;
    try {
      py::object m = it.module();
      if (!py::hasattr(m, nom.c_str())) return false;
      py::object o = m.attr(nom.c_str());
      if (it.numpy) {
        auto a = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(o);
        if (!a || a.ndim() != 1) {
          PyErr_Clear();
          return false;
        }
        v.assign(a.data(), a.data() + a.size());
        return true;
      }
      v.clear();
      for (py::handle x : py::iter(o)) v.push_back(x.cast<double>());
      return true;
    } catch (const std::exception&) {
      PyErr_Clear();
      return false;
    }
  }

  bool litNombre(const std::string& nom, double& v) override {
    py::gil_scoped_acquire gil;
    try {
      py::object m = interprete().module();
      if (!py::hasattr(m, nom.c_str())) return false;
      v = m.attr(nom.c_str()).cast<double>();
      return true;
    } catch (const std::exception&) {
      PyErr_Clear();
      return false;
    }
  }

  void aRelire(const std::vector<std::string>& noms) override { relus_ = noms; }

  bool execute(const std::string& script, const std::function<void()>& attente) override {
    arret_ = false;
    int tubeSortie[2] = {-1, -1}, tubeResultats[2] = {-1, -1};
    if (::pipe2(tubeSortie, O_CLOEXEC) != 0 || ::pipe2(tubeResultats, O_CLOEXEC) != 0) {
      for (int f : {tubeSortie[0], tubeSortie[1], tubeResultats[0], tubeResultats[1]})
        if (f >= 0) ::close(f);
      ecrisConsole(std::string(messageScriptNonLance) + "\n");
      return false;
    }
    pid_t pid = -1;
    {
      py::gil_scoped_acquire gil;
      PyOS_BeforeFork();
      pid = ::fork();
      if (pid == 0) {
        PyOS_AfterFork_Child();
        ::close(tubeSortie[0]);
        ::close(tubeResultats[0]);
        enfantPython(script, relus_, tubeSortie[1], tubeResultats[1]);
      }
      PyOS_AfterFork_Parent();
    }
    ::close(tubeSortie[1]);
    ::close(tubeResultats[1]);
    if (pid < 0) {
      ::close(tubeSortie[0]);
      ::close(tubeResultats[0]);
      ecrisConsole(std::string(messageScriptNonLance) + "\n");
      return false;
    }
    ::setpgid(pid, pid);
    const std::string resultats = suitEnfant(pid, tubeSortie[0], tubeResultats[0], attente);
    ::close(tubeSortie[0]);
    ::close(tubeResultats[0]);
    relus_.clear();
    return appliqueResultats(resultats);
  }

  void interromps() override { arret_ = true; }

private:
  std::vector<std::string> relus_;
  bool arret_ = false;
  TsortieBornee attenteConsole_;

  void ecrisConsole(const std::string& t) {
    if (sortie) sortie(t, 0);
  }

  void videConsole() {
    std::string t;
    std::uint64_t perdus = 0;
    attenteConsole_.prends(t, perdus);
    if ((!t.empty() || perdus > 0) && sortie) sortie(t, perdus);
  }

  // Reads the child's pipes while the event loop turns, Stop ending it,
  // until it is gone; the bytes of its results' pipe.
  std::string suitEnfant(pid_t pid, int sortieLue, int resultatsLus, const std::function<void()>& attente) {
    using horloge = std::chrono::steady_clock;
    for (int f : {sortieLue, resultatsLus}) ::fcntl(f, F_SETFL, ::fcntl(f, F_GETFL) | O_NONBLOCK);
    std::string resultats;
    std::vector<char> bloc(1 << 16);
    bool finSortie = false, finResultats = false, fini = false, interrompu = false, tue = false;
    int statut = 0;
    auto envoi = horloge::now(), arret = horloge::time_point{}, mort = horloge::time_point{};
    // What the pipe f holds now, at most blocs blocks, given to garde; fin
    // once the pipe is closed or broken.
    auto lis = [&bloc](int f, bool& fin, std::size_t blocs, const auto& garde) {
      for (std::size_t k = 0; k < blocs && !fin; ++k) {
        const ssize_t n = ::read(f, bloc.data(), bloc.size());
        if (n > 0) {
          garde(std::string_view(bloc.data(), static_cast<std::size_t>(n)));
          continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || errno != EAGAIN) fin = true;
        break;
      }
    };
    for (;;) {
      pollfd p[2] = {{finSortie ? -1 : sortieLue, POLLIN, 0}, {finResultats ? -1 : resultatsLus, POLLIN, 0}};
      ::poll(p, 2, 20);
      // At most a few blocks a turn of the console: the window keeps answering.
      lis(sortieLue, finSortie, 64, [this](std::string_view t) { attenteConsole_.ajoute(t); });
      lis(resultatsLus, finResultats, std::numeric_limits<std::size_t>::max(),
          [&resultats](std::string_view t) { resultats.append(t); });
      const auto maintenant = horloge::now();
      if (maintenant - envoi >= PeriodeSortiePython) {
        videConsole();
        envoi = maintenant;
      }
      if (!fini) {
        const pid_t w = ::waitpid(pid, &statut, WNOHANG);
        if (w == pid || (w < 0 && errno == ECHILD)) {
          fini = true;
          mort = maintenant;
        }
      }
      // Gone and its pipes read out (or held by a process it left behind).
      if (fini && ((finSortie && finResultats) || maintenant - mort > std::chrono::milliseconds(500))) break;
      if (attente) attente();
      if (fini) continue;
      if (arret_ && !interrompu) {
        interrompu = true;
        arret = horloge::now();
        ::kill(-pid, SIGINT);
      } else if (interrompu && !tue && horloge::now() - arret >= DelaiArretPython) {
        tue = true;
        ::kill(-pid, SIGKILL);
      }
    }
    videConsole();
    if (tue) {
      ecrisConsole(std::string("\n") + messageScriptArrete + "\n");
      resultats.clear();
    } else if (WIFSIGNALED(statut)) {
      ecrisConsole("\n" + std::string(messageScriptTermine) + " (signal " + std::to_string(WTERMSIG(statut)) + ")\n");
      resultats.clear();
    }
    return resultats;
  }

  // The names read back put into the program's module, as the script left
  // them; false unless the script ended well.
  bool appliqueResultats(const std::string& r) {
    if (r.size() < 2 || r[r.size() - 2] != 'F' || r.back() != '\1') return false;
    const std::size_t fin = r.size() - 2;
    std::size_t i = 0;
    auto lit = [&](void* p, std::size_t n) {
      if (fin - i < n) return false;
      std::memcpy(p, r.data() + i, n);
      i += n;
      return true;
    };
    while (i < fin) {
      const char genre = r[i++];
      std::uint32_t taille = 0;
      std::uint64_t n = 0;
      if (!lit(&taille, sizeof taille) || fin - i < taille) return false;
      const std::string nom = r.substr(i, taille);
      i += taille;
      if (!lit(&n, sizeof n) || n > static_cast<std::uint64_t>(MaxPoints) || (fin - i) / sizeof(double) < n)
        return false;
      std::vector<double> v(static_cast<std::size_t>(n));
      lit(v.data(), v.size() * sizeof(double));
      if (genre == 'T') {
        metTableau(nom, v);
      } else if (genre == 'N' && n == 1) {
        metNombre(nom, v[0]);
      } else {
        py::gil_scoped_acquire gil;
        py::object m = interprete().module();
        if (py::hasattr(m, nom.c_str())) py::delattr(m, nom.c_str());
      }
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<TmoteurPython> NouveauMoteurPython() {
  if (!interprete().pret) return nullptr;
  return std::make_unique<TmoteurCPython>();
}

void InstalleMoteurPython() { fabriqueMoteurPython() = NouveauMoteurPython; }
