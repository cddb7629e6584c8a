#include "shell/mru.h"

#include <algorithm>

#include "editing/fichierlie.h"
#include "shell/reglages.h"

TlisteMru::TlisteMru() : entrees(NbreMru) {}

void TlisteMru::SupprimeMru(const std::string& nom) {
  std::erase_if(entrees, [&](const std::string& e) { return MemeFichier(e, nom); });
  while (entrees.size() < static_cast<std::size_t>(NbreMru)) entrees.emplace_back();
}

void TlisteMru::AjouteMru(const std::string& nom) {
  // A name with a line end cannot be kept in the settings file.
  if (nom.empty() || nom.find_first_of("\r\n") != std::string::npos) return;
  SupprimeMru(nom);
  entrees.insert(entrees.begin(), nom);
  entrees.resize(NbreMru);
}

std::string TlisteMru::Libelle(int k) const {
  if (k < 0 || k >= static_cast<int>(entrees.size()) || entrees[k].empty()) return {};
  const std::string& e = entrees[k];
  return "&" + std::to_string(k + 1) + " " + e.substr(e.find_last_of('/') + 1);
}

bool TlisteMru::Visible(int k, bool modulePermis) const {
  return modulePermis && k >= 0 && k < static_cast<int>(entrees.size()) && !entrees[k].empty();
}
