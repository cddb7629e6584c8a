// The "Exemples" menu of the Help menu, from Exemples.ini in the examples
// folder: section "0".."9", key Nom (the file, relative to the folder) and
// key Texte (the caption).
#pragma once
#include <array>
#include <string>

inline constexpr int NbreExemples = 10;

struct Texemples {
  std::array<std::string, NbreExemples> noms;      // "" : item hidden
  std::array<std::string, NbreExemples> textes;
  bool menuVisible = false;
  bool visible(int i) const { return i >= 0 && i < NbreExemples && !noms[i].empty(); }
};

// Reads dossier + "Exemples.ini"; no file: every item hidden.
Texemples LitExemples(const std::string& dossier);
