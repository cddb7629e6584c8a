/*
 * Builds the list of folders to search, then looks in them for each known program and inserts what
 * it finds into the shared ListeAcquisition. The search takes the folders in the order given, so
 * that order decides which copy of a program wins.
 */
#include "shell/sondeacquisition.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

#include "numeric/caracteres.h"
#include "numeric/dossiers.h"
#include "numeric/options.h"
#include "shell/optionsdialogue.h"

const std::array<const char*, NbreProgrammesConnus> programmesAcquisitionConnus = {
    "korvanel-acquisition", "korvanel-son",          "korvanel-oscillo",    "korvanel-arduino",
    "korvanel-microbit",    "korvanel-esp32",        "korvanel-raspberry",  "korvanel-ph",
    "korvanel-conductimetre", "korvanel-spectro",    "korvanel-thermometre", "korvanel-capteurs",
    "korvanel-chrono",      "korvanel-camera",       "korvanel-webcam",     "korvanel-balance",
    "korvanel-multimetre",  "korvanel-gbf",          "korvanel-pression",   "korvanel-force",
    "korvanel-lumiere",     "korvanel-radioactivite", "korvanel-tension",   "korvanel-courant",
    "korvanel-mouvement",   "korvanel-serie"};

namespace {

// stat follows symbolic links, so a link to a program counts. S_ISREG rules out folders, which can
// carry the execute bit too.
bool executable(const std::string& chemin) {
  struct stat st {};
  return ::stat(chemin.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(chemin.c_str(), X_OK) == 0;
}

std::string nomDeBase(const std::string& chemin) {
  std::string base = chemin.substr(chemin.find_last_of('/') + 1);
  // A leading dot does not start an extension: "/opt/korvanel-son.sh" gives "korvanel-son", while
  // ".son" stays whole.
  if (const std::size_t point = base.find_last_of('.'); point != std::string::npos && point > 0) base.erase(point);
  return base;
}

}  // namespace

std::vector<std::string> DossiersProgrammesAcquisition() {
  std::vector<std::string> d;
  // Without the test for empty, the third entry would become a path relative to the current
  // folder.
  for (std::string c : {RepertoireProgramme, RepertoireProgrammes,
                        RepertoireProgramme.empty() ? std::string() : RepertoireProgramme + "../lib/korvanel/acquisition/"}) {
    if (c.empty()) continue;
    if (std::find(d.begin(), d.end(), c) == d.end()) d.push_back(c);
  }
  return d;
}

int SondeProgrammesAcquisition(const std::vector<std::string>& dossiers) {
  int ajoutes = 0;
  for (const char* nom : programmesAcquisitionConnus) {
    if (static_cast<int>(ListeAcquisition.size()) >= MaxProgrammesAcquisition) break;
    for (const std::string& dossier : dossiers) {
      const std::string chemin = JoinChemin(dossier, nom);
      if (!executable(chemin)) continue;
      const bool memeNom = std::any_of(ListeAcquisition.begin(), ListeAcquisition.end(),
                                       [&](const std::string& p) { return egalSansCasse(nomDeBase(p), nom); });
      if (!memeNom && std::find(ListeAcquisition.begin(), ListeAcquisition.end(), chemin) == ListeAcquisition.end()) {
        // upper_bound needs the list already sorted; inserting at the place it gives keeps it so.
        ListeAcquisition.insert(std::upper_bound(ListeAcquisition.begin(), ListeAcquisition.end(), chemin), chemin);
        ++ajoutes;
      }
      // Leaves the folder loop even when nothing was added: a copy in a later folder is not
      // considered.
      break;
    }
  }
  return ajoutes;
}
