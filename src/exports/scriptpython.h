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
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What the console keeps of a script's output: its last TailleConsolePython
// bytes (cut between characters); what came before is dropped, and said
// so at the top.
inline constexpr std::size_t TailleConsolePython = std::size_t{1} << 20;
inline constexpr const char* messageSortieTronquee =
    "[Début de la sortie supprimé : la console garde le dernier Mo]";

// A console line is cut after LongueurLigneConsole bytes: a script's line of
// megabytes would take the window's text layout minutes.
inline constexpr std::size_t LongueurLigneConsole = 1000;
// t with a line break put wherever a line would pass the length; colonne:
// the bytes of the current line, before and after.
std::string CoupeLignesConsole(std::string_view t, std::size_t& colonne);

class TsortieBornee {
public:
  explicit TsortieBornee(std::size_t taille = TailleConsolePython) : taille_(taille) {}
  // perdus: bytes of output dropped before t.
  void ajoute(std::string_view t, std::uint64_t perdus = 0);
  void efface();
  // The text kept, and the bytes dropped before it.
  std::string_view fin() const;
  std::uint64_t perdus() const { return perdus_; }
  // The console's text: the note when something was dropped, then the text
  // kept.
  std::string texte() const;
  // Takes the text kept and the bytes dropped, leaving nothing.
  void prends(std::string& texte, std::uint64_t& perdus);

private:
  std::size_t taille_;
  std::string tampon_;  // up to twice taille_: the front is cut once that full
  std::size_t debut_ = 0;
  std::uint64_t perdus_ = 0;
};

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
  // The names the next execute brings back from the script (the Python
  // quantities), for litTableau and litNombre.
  virtual void aRelire(const std::vector<std::string>& noms) { (void)noms; }
  // Runs the script (file name "<string>"); its output and the traceback of
  // an error go to sortie. False on a Python error (KeyboardInterrupt
  // included) or when stopped. attente is called while the script runs (the
  // event loop).
  virtual bool execute(const std::string& script, const std::function<void()>& attente) = 0;
  // The user's Stop: the running script gets KeyboardInterrupt, and is ended
  // a second later if it still runs, with every process it started.
  virtual void interromps() = 0;
  // The last execute was ended by Stop (the console then says
  // messageScriptArrete), whatever the script made of it.
  virtual bool arrete() const { return false; }
  // Where the interpreter lives: its shared library (full path) and the
  // folders it takes its modules from; empty when unknown.
  virtual std::string bibliotheque() const { return {}; }
  virtual std::vector<std::string> dossiersModules() const { return {}; }
  // The console: each piece of text the script writes, with the bytes of
  // output dropped before it (a script writing faster than the console
  // shows keeps only its last TailleConsolePython bytes).
  std::function<void(const std::string& texte, std::uint64_t perdus)> sortie;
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
inline constexpr const char* messageScriptArrete = "Script Python arrêté";
inline constexpr const char* messageScriptTermine = "Le script Python s'est terminé anormalement";
inline constexpr const char* messageScriptNonLance = "Le script Python ne peut pas être lancé";
inline constexpr const char* messageResultatsTropGrands =
    "Les résultats du script Python dépassent ce que Korvanel peut relire : ignorés";
inline constexpr const char* messageImportKorvanel = "Pour récupérer les données de Korvanel\nimport Korvanel";
inline constexpr const char* messageImportEtoile = "Eviter syntaxe from Korvanel import *";

// The initial script of the tab.
const std::vector<std::string>& ScriptPythonInitial();

class TpythonKorvanel {
public:
  std::string prefixe = "Korvanel.";
  bool AlertMatplotlib = true, AlertPyQt = true;

  // The import line's alias ("R." for import Korvanel as R); returns the
  // note for the console (no import of the module, "import *"), or "".
  std::string ChercheImportModule(const std::vector<std::string>& script);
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
