/*
 * Maintains the recent files list in memory and, once GardeDansReglages has been called, in the
 * user's settings as well. Additions and removals pass through change, which edits entrees first,
 * then the stored list, and takes the stored result back through prendListe. Names in provisoires_
 * live only in memory: prendListe puts them back each time the stored list replaces the entries.
 */
#include "shell/mru.h"

#include <algorithm>

#include "editing/fichierlie.h"
#include "shell/reglages.h"

namespace {

// Padding after the removal keeps the list at NbreMru entries or more, so indexes up to NbreMru -
// 1 stay valid.
void retireDeLaListe(std::vector<std::string>& l, const std::string& nom) {
  std::erase_if(l, [&](const std::string& e) { return MemeFichier(e, nom); });
  while (l.size() < static_cast<std::size_t>(NbreMru)) l.emplace_back();
}

// The insertion may make one entry too many; resize then drops the last, which is the oldest or an
// empty one.
void metEnTete(std::vector<std::string>& l, const std::string& nom) {
  retireDeLaListe(l, nom);
  l.insert(l.begin(), nom);
  l.resize(NbreMru);
}

// A name with a line end cannot be kept in the settings file.
bool nomGardable(const std::string& nom) { return !nom.empty() && nom.find_first_of("\r\n") == std::string::npos; }

}  // namespace

TlisteMru::TlisteMru() : entrees(NbreMru) {}

bool TlisteMru::provisoire(const std::string& nom) const {
  return !nom.empty() &&
         std::any_of(provisoires_.begin(), provisoires_.end(), [&](const std::string& p) { return MemeFichier(p, nom); });
}

// Going through the entries in ascending order lets each provisional name land at its old index,
// those before it being already placed. With P provisional at index 0 and a stored list A, B, the
// result is P, A, B. The final resize pads a short list or drops what overflows.
void TlisteMru::prendListe(std::vector<std::string> fichier) {
  for (std::size_t i = 0; i < entrees.size(); ++i) {
    if (!provisoire(entrees[i])) continue;
    std::erase_if(fichier, [&](const std::string& e) { return MemeFichier(e, entrees[i]); });
    fichier.insert(fichier.begin() + static_cast<std::ptrdiff_t>(std::min(i, fichier.size())), entrees[i]);
  }
  fichier.resize(NbreMru);
  entrees = std::move(fichier);
}

// changement can run twice, on two different lists, so it must depend only on the list it is
// given.
void TlisteMru::change(const std::function<void(std::vector<std::string>&)>& changement) {
  // The copy's list first: the menu follows even when the file cannot be
  // written.
  changement(entrees);
  if (!gardee_) return;
  std::vector<std::string> fichier;
  if (ChangeMruUtilisateur(changement, fichier)) prendListe(std::move(fichier));
}

void TlisteMru::GardeDansReglages() { gardee_ = true; }

void TlisteMru::Actualise() {
  if (gardee_) prendListe(LitMruUtilisateur());
}

void TlisteMru::SupprimeMru(const std::string& nom) {
  std::erase_if(provisoires_, [&](const std::string& p) { return MemeFichier(p, nom); });
  change([&](std::vector<std::string>& l) { retireDeLaListe(l, nom); });
}

void TlisteMru::AjouteMru(const std::string& nom) {
  if (!nomGardable(nom)) return;
  // The name becomes an ordinary entry. Left among the provisional ones, it would be put back by
  // prendListe even after another copy had removed it from the file.
  std::erase_if(provisoires_, [&](const std::string& p) { return MemeFichier(p, nom); });
  change([&](std::vector<std::string>& l) { metEnTete(l, nom); });
}

void TlisteMru::AjouteProvisoire(const std::string& nom) {
  if (!nomGardable(nom)) return;
  // Bypasses change, so the name is not written to the settings even when the list is kept.
  provisoires_.push_back(nom);
  metEnTete(entrees, nom);
}

std::string TlisteMru::Libelle(int k) const {
  if (k < 0 || k >= static_cast<int>(entrees.size()) || entrees[k].empty()) return {};
  const std::string& e = entrees[k];
  // Without a '/', find_last_of gives npos and npos + 1 wraps to 0, which keeps the whole name.
  // Entry 0 holding "/tmp/essai.txt" reads "&1 essai.txt".
  return "&" + std::to_string(k + 1) + " " + e.substr(e.find_last_of('/') + 1);
}

bool TlisteMru::Visible(int k, bool modulePermis) const {
  return modulePermis && k >= 0 && k < static_cast<int>(entrees.size()) && !entrees[k].empty();
}
