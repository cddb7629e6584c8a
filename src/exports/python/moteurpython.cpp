#include "exports/python/moteurpython.h"

#include <pybind11/embed.h>
#include <pybind11/numpy.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "document/tables.h"
#include "exports/scriptpython.h"
#include "numeric/processus.h"

namespace py = pybind11;

namespace {

// The one interpreter of the run. The main thread holds no GIL between
// calls. Scripts never run in it: each runs in a child process forked from
// it (the module's data there already), under a warden process that Stop
// asks to end it whatever the script does, and that ends every process
// the script started when the script ends.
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

// Stop: KeyboardInterrupt first; if the script has not ended
// DelaiArretPython later (it may catch the interrupt, sleep or sit in a
// library's loop) the warden ends it and all it started.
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
// Its signals come blocked from the warden: a Stop that comes before the
// interrupt handler is in place waits for it.
[[noreturn]] void enfantPython(const std::string& script, const std::vector<std::string>& noms, int sortie,
                               int resultats) {
  Tinterprete& it = interprete();
  it.sortieEnfant = sortie;
  bool ok = false;
  try {
    // Stop's SIGINT raises KeyboardInterrupt, a sleep included.
    py::module_ signal = py::module_::import("signal");
    signal.attr("signal")(SIGINT, signal.attr("default_int_handler"));
    sigset_t aucun;
    ::sigemptyset(&aucun);
    ::sigprocmask(SIG_SETMASK, &aucun, nullptr);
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

// The signals the warden waits for; blocked from the fork on.
sigset_t signauxGardien() {
  sigset_t s;
  ::sigemptyset(&s);
  for (int sig : {SIGINT, SIGTERM, SIGCHLD}) ::sigaddset(&s, sig);
  return s;
}

// The script's process keeps its two pipes alone: the console on 1 and 2
// (what its own children write shows there), the results on 3, nothing
// to read on 0. Whatever else the program holds (the auto-save lock, the
// single-instance socket, windows' connections) is closed: a process the
// script leaves would keep it from the next start. The warden keeps on 4
// the pipe by which it tells the program that it ended all of it.
void gardeSeulementLesTubes(int sortie, int resultats, int fin) {
  const int s = ::fcntl(sortie, F_DUPFD, 10), r = ::fcntl(resultats, F_DUPFD, 10), f = ::fcntl(fin, F_DUPFD, 10);
  if (s < 0 || r < 0 || f < 0) ::_exit(4);
  const int nul = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (nul < 0 || ::dup2(nul, 0) < 0 || ::dup2(s, 1) < 0 || ::dup2(s, 2) < 0 || ::dup2(r, 3) < 0 || ::dup2(f, 4) < 0)
    ::_exit(4);
  ::fcntl(3, F_SETFD, FD_CLOEXEC);
  ::fcntl(4, F_SETFD, FD_CLOEXEC);
  if (::syscall(SYS_close_range, 5U, ~0U, 0U) != 0) {
    const long fin = ::sysconf(_SC_OPEN_MAX);
    for (long k = 5; k < (fin > 0 ? fin : 65536); ++k) ::close(static_cast<int>(k));
  }
}

// Every ended child reaped, the script's status kept; the last waitpid's
// answer (-1 with ECHILD once no child is left).
pid_t recolte(pid_t script, int& statutScript, bool& scriptFini) {
  int statut = 0;
  pid_t w;
  while ((w = ::waitpid(-1, &statut, WNOHANG)) > 0)
    if (w == script) {
      statutScript = statut;
      scriptFini = true;
    }
  return w;
}

// Every process below this one killed and reaped. The warden is the
// subreaper of what the script starts: a process whose parent ends comes
// to it, so none escapes by forking twice or by setsid; once it has no
// child left, nothing of the script remains. statutScript: the script's
// process's end when it is reaped here.
void tueDescendants(pid_t script, int& statutScript, bool& scriptFini) {
  const pid_t moi = ::getpid();
  TueProcessusDessous(
      [&]() -> std::vector<pid_t> {
        const pid_t w = recolte(script, statutScript, scriptFini);
        if (w < 0 && errno == ECHILD) return {};
        return {moi};
      },
      false);
}

// The process between the program and the script: it starts the script's
// process, and when that ends, or the program asks (SIGTERM: Stop not
// heeded in time) or is gone, it ends everything the script started, then
// ends as the script did. Its signals come blocked from the fork.
[[noreturn]] void gardienPython(pid_t programme, const std::string& script, const std::vector<std::string>& noms,
                                int sortie, int resultats, int fin) {
  ::setpgid(0, 0);
  // The program's own handlers (crash reports, the test tool's) are not the
  // script's.
  for (int sig : {SIGINT, SIGTERM, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGPIPE, SIGCHLD}) ::signal(sig, SIG_DFL);
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  gardeSeulementLesTubes(sortie, resultats, fin);
  const pid_t enfant = ::getppid() == programme ? ::fork() : -1;
  if (enfant == 0) {
    // The warden gone, the script goes too.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::close(4);
    PyOS_AfterFork_Child();
    enfantPython(script, noms, 1, 3);
  }
  for (int f = 0; f <= 3; ++f) ::close(f);
  int statut = 0;
  bool fini = enfant < 0, arrete = enfant < 0;
  const sigset_t attendus = signauxGardien();
  while (!fini && !arrete) {
    siginfo_t info{};
    const int sig = ::sigwaitinfo(&attendus, &info);
    if (sig == SIGTERM) {
      arrete = true;
    } else if (sig == SIGCHLD) {
      recolte(enfant, statut, fini);
    }
    // SIGINT (Stop) is the script's: it gets it as one of the group.
  }
  tueDescendants(enfant, statut, fini);
  // Told: the program need not look for what the script left.
  if (::write(4, "F", 1) != 1) ::_exit(7);
  if (arrete) ::_exit(5);
  if (WIFSIGNALED(statut)) {
    // Ends as the script did, without a second core file.
    const rlimit sansCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &sansCore);
    ::signal(WTERMSIG(statut), SIG_DFL);
    sigset_t tous;
    ::sigfillset(&tous);
    ::sigprocmask(SIG_UNBLOCK, &tous, nullptr);
    ::raise(WTERMSIG(statut));
  }
  ::_exit(WIFEXITED(statut) ? WEXITSTATUS(statut) : 6);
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
    arrete_ = false;
    const pid_t programme = ::getpid();
    // While a script runs the program is a subreaper too: should the script
    // kill or stop its warden, what it started comes to the program, which
    // ends it (its children from before the run are left alone).
    int faucheur = 0;
    ::prctl(PR_GET_CHILD_SUBREAPER, &faucheur);
    const std::vector<pid_t> avant = EnfantsDuProcessus(programme);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    TprocessusEnfant gardien;
    bool lance = false;
    {
      // The warden's signals are blocked from the fork on: a Stop that comes
      // at once waits for it.
      const sigset_t attendus = signauxGardien();
      sigset_t avantMasque;
      ::pthread_sigmask(SIG_BLOCK, &attendus, &avantMasque);
      py::gil_scoped_acquire gil;
      PyOS_BeforeFork();
      lance = gardien.lance(
          3, [&](const std::vector<int>& e) { gardienPython(programme, script, relus_, e[0], e[1], e[2]); });
      PyOS_AfterFork_Parent();
      ::pthread_sigmask(SIG_SETMASK, &avantMasque, nullptr);
    }
    std::string resultats;
    if (lance) {
      ::setpgid(gardien.pid(), gardien.pid());
      // The largest answer the names asked for can make; more is not a result.
      std::size_t borne = 2;
      for (const std::string& nom : relus_) borne += 1 + 4 + nom.size() + 8 + sizeof(double) * std::size_t{MaxPoints};
      resultats = suitEnfant(gardien, borne, attente);
      // A warden killed or stopped did not end what the script started:
      // the program does, everything that came to it during the run.
      bool toutFini = false;
      gardien.lis(2, 1, [&toutFini](std::string_view t) {
        toutFini = t == "F";
        return true;
      });
      if (!toutFini)
        TueProcessusDessous(
            [&] {
              std::vector<pid_t> adoptes;
              for (const pid_t p : EnfantsDuProcessus(programme)) {
                int statut = 0;
                if (std::find(avant.begin(), avant.end(), p) == avant.end() && ::waitpid(p, &statut, WNOHANG) != p)
                  adoptes.push_back(p);
              }
              return adoptes;
            },
            true);
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, faucheur);
    relus_.clear();
    if (!lance) {
      ecrisConsole(std::string(messageScriptNonLance) + "\n");
      return false;
    }
    return appliqueResultats(resultats);
  }

  bool arrete() const override { return arrete_; }

  void interromps() override { arret_ = true; }

private:
  std::vector<std::string> relus_;
  bool arret_ = false;    // Stop asked
  bool arrete_ = false;   // the last run was stopped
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

  // Reads the warden's pipes while the event loop turns, Stop ending it,
  // until it is gone; the bytes of its results' pipe, empty when it went
  // past borne (the pipe then closed: the script's process ends on its
  // next write) or the run was stopped. A warden stopped (by the script)
  // cannot guard: it is killed at once.
  std::string suitEnfant(TprocessusEnfant& gardien, std::size_t borne, const std::function<void()>& attente) {
    using horloge = std::chrono::steady_clock;
    std::string resultats;
    bool finSortie = false, finResultats = false, fini = false, interrompu = false, termine = false, tue = false,
         tropGrand = false;
    auto envoi = horloge::now(), arret = horloge::time_point{}, mort = horloge::time_point{};
    for (;;) {
      pollfd p[2] = {{gardien.tube(0), POLLIN, 0}, {gardien.tube(1), POLLIN, 0}};
      ::poll(p, 2, 20);
      // At most a few blocks a turn of the console: the window keeps answering.
      if (!finSortie)
        finSortie = gardien.lis(0, 64, [this](std::string_view t) {
          attenteConsole_.ajoute(t);
          return true;
        });
      if (!finResultats) {
        finResultats = gardien.lis(1, std::numeric_limits<std::size_t>::max(), [&](std::string_view t) {
          if (t.size() > borne - resultats.size()) {
            tropGrand = true;
            return false;
          }
          resultats.append(t);
          return true;
        });
        if (tropGrand) {
          gardien.fermeTube(1);
          resultats.clear();
          resultats.shrink_to_fit();
        }
      }
      const auto maintenant = horloge::now();
      if (maintenant - envoi >= PeriodeSortiePython) {
        videConsole();
        envoi = maintenant;
      }
      if (!fini) {
        if (gardien.etat() == TprocessusEnfant::Tetat::arrete) gardien.tue();
        if (gardien.etat() == TprocessusEnfant::Tetat::fini) {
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
        gardien.signale(SIGINT, true);
      } else if (interrompu && !termine && horloge::now() - arret >= DelaiArretPython) {
        // The warden ends the script and all it started.
        termine = true;
        gardien.signale(SIGTERM);
      } else if (termine && !tue && horloge::now() - arret >= 4 * DelaiArretPython) {
        tue = true;
        gardien.signale(SIGKILL, true);
      }
    }
    videConsole();
    const int statut = gardien.statut();
    if (interrompu) {
      // A Stop is a stop, whatever the script made of its interrupt.
      arrete_ = true;
      ecrisConsole(std::string("\n") + messageScriptArrete + "\n");
      resultats.clear();
    } else if (tropGrand) {
      ecrisConsole(std::string("\n") + messageResultatsTropGrands + "\n");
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
