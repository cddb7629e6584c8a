// The recently-used list of the File menu: six entries, most recent first,
// empty ones kept. Names are compared as files (editing/fichierlie.h
// MemeFichier: a symbolic link or "a/../b" is the same file), letter case
// significant.
#pragma once
#include <string>
#include <vector>

class TlisteMru {
public:
  TlisteMru();
  std::vector<std::string> entrees;  // always NbreMru entries

  // An empty name, or one holding a line end, is ignored; the name goes to the head, any older entry of
  // the same file removed, six entries kept.
  void AjouteMru(const std::string& nom);
  // Every entry naming the same file is removed (the list is padded back to
  // six entries with empty ones).
  void SupprimeMru(const std::string& nom);
  // Caption of entry k: "&" + (k + 1) + " " + the file name without its
  // folder; "" for an empty entry.
  std::string Libelle(int k) const;
  // Entry k is shown: module bit 16 and the entry not empty.
  bool Visible(int k, bool modulePermis) const;
  bool SeparateurVisible(bool modulePermis) const { return Visible(0, modulePermis); }
};
