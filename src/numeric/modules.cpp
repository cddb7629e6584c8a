#include "numeric/modules.h"

#include <algorithm>
#include <vector>

namespace {

struct Tenregistrement {
  TcoucheModule couche;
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

bool EnregistreRaz(TcoucheModule couche, TrazModule raz, bool arret) {
  auto& r = registre();
  const bool deja = std::any_of(r.begin(), r.end(), [raz](const Tenregistrement& e) { return e.raz == raz; });
  if (raz && !deja) r.push_back({couche, raz, arret});
  return true;
}

void RazCoeur() {
  auto ordre = registre();
  std::stable_sort(ordre.begin(), ordre.end(),
                   [](const Tenregistrement& a, const Tenregistrement& b) { return a.couche > b.couche; });
  for (const Tenregistrement& e : ordre)
    if (e.arret) e.raz();
  for (auto it = ordre.rbegin(); it != ordre.rend(); ++it)
    if (!it->arret) it->raz();
}

int NbreRazEnregistres() { return static_cast<int>(registre().size()); }
