#include "harnais.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "computation/feuille.h"
#include "computation/recalcul.h"
#include "computation/valeursglobales.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/fusion.h"
#include "docfiles/sauvegardedoc.h"
#include "document/compilateur.h"
#include "editing/moteur.h"
#include "numeric/dossiers.h"
#include "numeric/fichiertexte.h"
#include "numeric/fmath.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "numeric/uniteker.h"

namespace harnais {

namespace {

// Options, hooks and the modules' state back to their start.
void razModules() {
  ResetHooks();
  resetOptions();
  resetUnites();
  RazFonctionsReelles();
  ResetFichierTexte();
  ResetConfigFenetres();
  ResetFenetresDocument();
  ResetOptionsDocument();
  ResetFusion();
  TexteModele.Clear();
}

void installe() {
  RazCompilateur();
  RazFeuille();
  RazRecalcul();
  InstalleValeursGlobales();
  InstalleCalculsPage();
  InstalleFenetresSansFenetre();
}

}  // namespace

void demarre() {
  // The engine's start fills its tables and columns (several megabytes):
  // done once; each input then starts from an emptied document.
  static const bool moteur = [] {
    razModules();
    DemarreMoteur();
    // Stopped at exit before the leak check, as the program stops it at its
    // end: what the engine owns is then freed, not left to global
    // destructors.
    std::atexit([] {
      arrete();
      ArreteMoteur();
    });
    return true;
  }();
  (void)moteur;
  razModules();
  RazDocument();
  installe();
}

void arrete() {
  ResetFenetresDocument();
  ResetFusion();
  TexteModele.Clear();
  RazFeuille();
  RazCompilateur();
  RazDocument();
}

namespace {

namespace fs = std::filesystem;

// The private folder, removed when the program ends.
class Dossier {
public:
  Dossier() {
    std::string modele = (fs::temp_directory_path() / "korvanel-fuzz-XXXXXX").string();
    if (mkdtemp(modele.data()) == nullptr) std::abort();
    chemin_ = modele;
  }
  ~Dossier() {
    std::error_code e;
    fs::remove_all(chemin_, e);
  }
  Dossier(const Dossier&) = delete;
  Dossier& operator=(const Dossier&) = delete;
  const fs::path& chemin() const { return chemin_; }

private:
  fs::path chemin_;
};

}  // namespace

std::string fichier(const std::uint8_t* donnees, std::size_t taille, std::string_view extension) {
  static Dossier dossier;
  const std::string nom = (dossier.chemin() / ("entree" + std::string(extension))).string();
  std::ofstream f(nom, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(donnees), static_cast<std::streamsize>(taille));
  f.close();
  if (!f) std::abort();
  return nom;
}

}  // namespace harnais
