#include "exports/python/moteurpython.h"

#include <pybind11/embed.h>
#include <pybind11/numpy.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "exports/scriptpython.h"

namespace py = pybind11;

namespace {

// The one interpreter of the run. The main thread holds no GIL between
// calls: scripts run on a worker thread so that the user's Stop can reach
// them.
struct Tinterprete {
  bool pret = false;
  bool numpy = false;
  std::string version;
  std::string bibliotheque;              // LIBDIR/LDLIBRARY of the interpreter
  std::vector<std::string> dossiers;     // sys.path at start
  std::mutex mutexSortie;
  std::string tampon;  // written by the script, read by the main thread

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
      py::cpp_function ecrit([this](const std::string& t) {
        std::lock_guard<std::mutex> g(mutexSortie);
        tampon += t;
      });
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
};

Tinterprete& interprete() {
  // Never finalised: numpy cannot be loaded into a second interpreter.
  static Tinterprete* i = new Tinterprete;
  return *i;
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

  bool execute(const std::string& script, const std::function<void()>& attente) override {
    std::atomic<bool> fini{false};
    bool ok = false;
    std::thread t([&] {
      {
        py::gil_scoped_acquire gil;
        fil_ = PyThread_get_thread_ident();
        try {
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
          std::lock_guard<std::mutex> g(interprete().mutexSortie);
          interprete().tampon += trace;
        } catch (const std::exception& e) {
          std::lock_guard<std::mutex> g(interprete().mutexSortie);
          interprete().tampon += std::string(e.what()) + "\n";
        }
        fil_ = 0;
      }
      fini = true;
    });
    while (!fini) {
      vide();
      if (attente) attente();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    t.join();
    vide();
    return ok;
  }

  void interromps() override {
    const unsigned long id = fil_;
    if (id == 0) return;
    py::gil_scoped_acquire gil;
    if (fil_ == id) PyThreadState_SetAsyncExc(id, PyExc_KeyboardInterrupt);
  }

private:
  std::atomic<unsigned long> fil_{0};

  void vide() {
    std::string t;
    {
      std::lock_guard<std::mutex> g(interprete().mutexSortie);
      t.swap(interprete().tampon);
    }
    if (!t.empty() && sortie) sortie(t);
  }
};

}  // namespace

std::unique_ptr<TmoteurPython> NouveauMoteurPython() {
  if (!interprete().pret) return nullptr;
  return std::make_unique<TmoteurCPython>();
}

void InstalleMoteurPython() { fabriqueMoteurPython() = NouveauMoteurPython; }
