/*
 * Builds the list of sound sources and keeps the choice across refreshes. Met searches by id,
 * because indices shift when devices come and go. Choisit records the id in voulue_, which Met
 * reads but leaves alone, so a device that vanishes and returns is chosen again.
 */
#include "acquisition/sourcesson.h"

#include <algorithm>
#include <string_view>

std::string LibelleMoniteur(const std::string& description) {
  std::string_view d = description;
  for (std::string_view prefixe : {"Monitor of ", "Moniteur de "})
    if (d.substr(0, prefixe.size()) == prefixe) {
      d.remove_prefix(prefixe.size());
      break;
    }
  return "Son joué par " + std::string(d);
}

bool TlisteSourcesSon::Met(const std::vector<TsourceSon>& sources, const std::string& defaut) {
  // Copied before the clear: IdChoisi reads sources_, and the final comparison needs the old
  // state.
  const std::vector<TsourceSon> avant = sources_;
  const std::string choisie = IdChoisi();
  sources_.clear();
  // Inputs on the first pass, monitors on the second; an id shared by both therefore stays an
  // input. Sources with an empty id are left out.
  for (const bool moniteurs : {false, true})
    for (const TsourceSon& s : sources)
      if (s.moniteur == moniteurs && !s.id.empty() &&
          std::none_of(sources_.begin(), sources_.end(), [&s](const TsourceSon& t) { return t.id == s.id; }))
        sources_.push_back(s);
  auto indice = [this](const std::string& id) {
    if (id.empty()) return -1;
    for (int i = 0; i < Nombre(); ++i)
      if (sources_[static_cast<std::size_t>(i)].id == id) return i;
    return -1;
  };
  choix_ = -1;
  for (const std::string& id : {voulue_, choisie, defaut})
    if (choix_ < 0) choix_ = indice(id);
  if (choix_ < 0 && !sources_.empty()) choix_ = 0;
  return sources_ != avant || IdChoisi() != choisie;
}

std::string TlisteSourcesSon::Libelle(int i) const {
  if (i < 0 || i >= Nombre()) return {};
  const TsourceSon& s = sources_[static_cast<std::size_t>(i)];
  return s.moniteur ? LibelleMoniteur(s.description) : s.description;
}

void TlisteSourcesSon::Choisit(int i) {
  if (i < 0 || i >= Nombre()) return;
  choix_ = i;
  voulue_ = sources_[static_cast<std::size_t>(i)].id;
}

std::string TlisteSourcesSon::IdChoisi() const {
  return choix_ >= 0 && choix_ < Nombre() ? sources_[static_cast<std::size_t>(choix_)].id : std::string();
}
