#include "numeric/modules.h"

#include <algorithm>
#include <string>
#include <vector>

#ifndef KORVANEL_ETAGES
#error "KORVANEL_ETAGES: the floors of cmake/couches.txt, set by src/numeric/CMakeLists.txt"
#endif

namespace {

// The folders of src/ by floor, lowest first, as CMake read them from
// cmake/couches.txt: '|' between floors, spaces within one.
constexpr std::string_view etagesCouches = KORVANEL_ETAGES;

struct Tenregistrement {
  int couche;
  TrazModule raz;
  bool arret;
};

// Built on first use: registrations run from static initialisers of other
// files, in an order the language leaves open.
std::vector<Tenregistrement>& registre() {
  static std::vector<Tenregistrement> r;
  return r;
}

}  // namespace

int EtageSource(std::string_view fichier) {
  // The folder after the last "src/" that starts a path component.
  std::size_t debut = std::string_view::npos;
  for (std::size_t p = fichier.find("src/"); p != std::string_view::npos; p = fichier.find("src/", p + 1))
    if (p == 0 || fichier[p - 1] == '/') debut = p + 4;
  if (debut == std::string_view::npos) return -1;
  const std::size_t fin = fichier.find('/', debut);
  if (fin == std::string_view::npos) return -1;
  const std::string_view dossier = fichier.substr(debut, fin - debut);
  if (dossier.empty()) return -1;
  int etage = 0;
  std::size_t i = 0;
  while (i <= etagesCouches.size()) {
    std::size_t j = etagesCouches.find_first_of(" |", i);
    if (j == std::string_view::npos) j = etagesCouches.size();
    if (etagesCouches.substr(i, j - i) == dossier) return etage;
    if (j < etagesCouches.size() && etagesCouches[j] == '|') ++etage;
    i = j + 1;
  }
  return -1;
}

bool EnregistreRaz(TrazModule raz, bool arret, const char* fichier) {
  const int couche = EtageSource(fichier);
  auto& r = registre();
  const bool deja = std::any_of(r.begin(), r.end(), [raz](const Tenregistrement& e) { return e.raz == raz; });
  if (raz && !deja) r.push_back({couche, raz, arret});
  return true;
}

namespace {

// The registrations, highest layer first.
std::vector<Tenregistrement> parCouche() {
  auto ordre = registre();
  std::stable_sort(ordre.begin(), ordre.end(),
                   [](const Tenregistrement& a, const Tenregistrement& b) { return a.couche > b.couche; });
  return ordre;
}

void resets(const std::vector<Tenregistrement>& ordre) {
  for (auto it = ordre.rbegin(); it != ordre.rend(); ++it)
    if (!it->arret) it->raz();
}

}  // namespace

void RazCoeur() {
  const auto ordre = parCouche();
  for (const Tenregistrement& e : ordre)
    if (e.arret) e.raz();
  resets(ordre);
}

void RazModules() { resets(parCouche()); }

int NbreRazEnregistres() { return static_cast<int>(registre().size()); }

std::vector<int> EtagesRazEnregistres() {
  const auto ordre = parCouche();
  std::vector<int> etages;
  for (auto it = ordre.rbegin(); it != ordre.rend(); ++it)
    if (!it->arret) etages.push_back(it->couche);
  return etages;
}
