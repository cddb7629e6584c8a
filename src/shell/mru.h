// The recently-used list of the File menu: six entries, most recent first,
// empty ones kept. Names are compared as files (editing/fichierlie.h
// MemeFichier: a symbolic link or "a/../b" is the same file), letter case
// significant.
#pragma once
#include <functional>
#include <string>
#include <vector>

class TlisteMru {
public:
  TlisteMru();
  std::vector<std::string> entrees;  // always NbreMru entries

  // From now on the list is kept in the user's settings file as it changes:
  // each addition or removal is made to the list the file holds at that
  // moment (what other running copies wrote stays) and written at once, so
  // that a killed run loses none; the entries are then the file's list, with
  // the provisional ones where they stood.
  void GardeDansReglages();
  // The file's list read again (the other copies' changes shown); nothing
  // for a list that is not kept.
  void Actualise();

  // An empty name, or one holding a line end, is ignored; the name goes to the head, any older entry of
  // the same file removed, six entries kept.
  void AjouteMru(const std::string& nom);
  // Every entry naming the same file is removed (the list is padded back to
  // six entries with empty ones).
  void SupprimeMru(const std::string& nom);
  // Added at the head as AjouteMru does, but never kept in the settings
  // file: the auto-saves offered after a stop, removed at the close.
  void AjouteProvisoire(const std::string& nom);
  // Caption of entry k: "&" + (k + 1) + " " + the file name without its
  // folder; "" for an empty entry.
  std::string Libelle(int k) const;
  // Entry k is shown: module bit 16 and the entry not empty.
  bool Visible(int k, bool modulePermis) const;
  bool SeparateurVisible(bool modulePermis) const { return Visible(0, modulePermis); }

private:
  bool gardee_ = false;
  std::vector<std::string> provisoires_;
  // The change made to the entries, then to the file's list when kept.
  void change(const std::function<void(std::vector<std::string>&)>& changement);
  // The entries := the file's list, the provisional entries put back at
  // their places in the entries.
  void prendListe(std::vector<std::string> fichier);
  bool provisoire(const std::string& nom) const;
};
