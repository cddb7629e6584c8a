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
