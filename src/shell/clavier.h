// Greek letters typed from the keyboard: Ctrl+letter gives the Greek letter
// of that Latin letter (lower case, upper case with Shift or Caps Lock);
// Ctrl+G arms a latch that turns the next letter typed without Ctrl into its
// Greek letter.
#pragma once
#include <optional>

// Greek letter of a Latin letter a..z (v and y have none: themselves); 0
// for any other character.
char32_t LettreGrecque(char32_t latine, bool majuscule);

class TclavierGrec {
public:
  bool GrecActif = false;

  // A character typed. lettre: the Latin letter of the key (a..z or A..Z;
  // with Ctrl, the key's letter); ctrl: Ctrl held; majuscule: Shift or Caps
  // Lock. Returns the character to type instead, nullopt to let the key go
  // as it is.
  std::optional<char32_t> Caractere(char32_t lettre, bool ctrl, bool majuscule);
};
