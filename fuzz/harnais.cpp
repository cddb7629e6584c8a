#include "harnais.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "docfiles/configfenetres.h"
#include "editing/moteur.h"
#include "numeric/modules.h"

namespace harnais {

void demarre() {
  // The core's one start, once: the engine's tables and columns take
  // several megabytes. Each input then starts from an emptied document and
  // every module reset.
  static const bool coeur = [] {
    DemarreCoeur();
    // Stopped at exit before the leak check, as the program stops it at its
    // end: what the engine owns is then freed, not left to global
    // destructors.
    std::atexit(RazCoeur);
    return true;
  }();
  (void)coeur;
  arrete();
  RazModules();
}

void arrete() {
  RazFenetresDocument();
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
