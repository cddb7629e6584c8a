// The settings table, as the two programs see it: each key the main
// program reads or writes, with its kind, who reads and writes it (the
// flags of shell/reglages.h) and the range a value keeps when the main
// program reads it. The configuration program builds its rows on it, so
// that a value it writes is one the main program reads unchanged.
#pragma once
#include <string_view>
#include <vector>

enum class TgenreCle { booleen, entier, texte, couleur };

struct TdescriptionCle {
  const char* section;
  const char* cle;
  TgenreCle genre;
  unsigned drapeaux;      // lectureU, lectureG, lectureA, ecritureS, ecritureC
  long long mini, maxi;   // integers: the values read unchanged
};

// Every key of the main program's settings table, in its order (the
// colour and style tables C0.., O1.., M.., S.. are not listed: they are
// read and written entry by entry).
const std::vector<TdescriptionCle>& TableReglages();
// The row of a key (section and key compared without regard to case);
// null when the main program does not know the key.
const TdescriptionCle* DescriptionReglage(std::string_view section, std::string_view cle);
