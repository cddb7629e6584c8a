// The Python tab's logic: the module "Korvanel" filled with the current
// page's variables ("x" and "u_x" arrays), its page constants and the
// document-wide constants; the script run on each page in turn; the new
// quantities the script assigns declared (Python variables and constants,
// "PYTHON" and "PYPARAM" lines of the sheet) and read back.
//
// The interpreter sits behind TmoteurPython, which the embedding library
// (exports/python/) provides; without it (no usable Python) the tab says so
// and nothing else changes. A script runs only when the user asks
// ("Calculer"), never when a document is opened.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TmoteurPython {
public:
  virtual ~TmoteurPython() = default;
  // "Python 3.11.2 (numpy 1.24.2)"
  virtual std::string version() const = 0;
  // Module attributes: an array (a numpy array when numpy imports, else a
  // list) or a number.
  virtual void metTableau(const std::string& nom, const std::vector<double>& v) = 0;
  virtual void metNombre(const std::string& nom, double v) = 0;
  // False when the attribute is missing or not numbers.
  virtual bool litTableau(const std::string& nom, std::vector<double>& v) = 0;
  virtual bool litNombre(const std::string& nom, double& v) = 0;
  // Runs the script (file name "<string>"); its output and the traceback of
  // an error go to sortie. False on a Python error (KeyboardInterrupt
  // included). attente is called while the script runs (the event loop).
  virtual bool execute(const std::string& script, const std::function<void()>& attente) = 0;
  // Raises KeyboardInterrupt in the running script (from the user's Stop).
  virtual void interromps() = 0;
  // Where the interpreter lives: its shared library (full path) and the
  // folders it takes its modules from; empty when unknown.
  virtual std::string bibliotheque() const { return {}; }
  virtual std::vector<std::string> dossiersModules() const { return {}; }
  // The console: each piece of text the script writes.
  std::function<void(const std::string&)> sortie;
};

// The embedding library installs its engine here; none: Python unavailable.
std::function<std::unique_ptr<TmoteurPython>()>& fabriqueMoteurPython();

// Installs a factory that loads the embedding library as a module, from the
// first of the paths that loads, when an engine is first asked for (the
// interpreter's library is then not loaded at start-up). No module that
// loads: no engine (the tab says that Python was not found), and the
// loader's reason goes to erreurModulePython().
void InstalleModulePython(std::vector<std::string> chemins);
const std::string& erreurModulePython();

inline constexpr const char* messagePythonAbsent = "Python 64 bits non trouvé ; installer une distribution 64 bits";
inline constexpr const char* messageDistributionPython = "Distribution 64 bits à télécharger : https://www.python.org/downloads/";
inline constexpr const char* messageAucuneDllPython = "Aucune DLL Python (3.4 à 3.12) trouvée";
inline constexpr const char* messageErreurScript = "Erreur dans le script Python\nvoir la console (fond noir)";
inline constexpr const char* messageRecalculPython = "Tentative de recalculer une grandeur déjà calculée";

// The initial script of the tab.
const std::vector<std::string>& ScriptPythonInitial();

class TpythonKorvanel {
public:
  std::string prefixe = "Korvanel.";
  bool AlertMatplotlib = true, AlertPyQt = true;

  // The import line's alias ("R." for import Korvanel as R).
  void ChercheImportModule(const std::vector<std::string>& script);
  // New quantities assigned by the script; returns the sheet lines to add.
  std::vector<std::string> DeclareGrandeursPython(const std::vector<std::string>& script);
  void AlerteAffichagePython(const std::vector<std::string>& script);
  // Page p to the module, the script run, the Python quantities read back.
  bool TransfertPagePython(TmoteurPython& m, int p, const std::string& script, const std::function<void()>& attente);
  // "Calculer": the whole run, the current page then every other page.
  // The sheet lines to add are appended to feuille. False when the script
  // failed somewhere (the pages before keep their new values).
  bool Calcule(TmoteurPython& m, const std::vector<std::string>& script, std::vector<std::string>& feuille,
               const std::function<void()>& attente = {});
  // The names offered by the tab's list: prefix + each variable and
  // constant.
  std::vector<std::string> ListeGrandeurs() const;
};
