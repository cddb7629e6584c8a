/*
 * Turns Latin letters typed on the keyboard into Greek ones. Ctrl with a letter gives its Greek
 * letter at once, while Ctrl+G sets GrecActif so that the next key without Ctrl is converted. An
 * empty result means that no Greek input was produced.
 */
#include "shell/clavier.h"

namespace {
// Lower-case Greek letters of a..z; 0: the Latin letter stays.
constexpr char32_t grecMinuscule[26] = {
    U'α', U'β', U'χ', U'δ', U'ε', U'φ', U'γ', U'η', U'ι', U'ψ', U'κ', U'λ', U'μ',
    U'ν', U'ο', U'π', U'θ', U'ρ', U'σ', U'τ', U'υ', 0,    U'ω', U'ξ', 0,    U'ζ'};
constexpr char32_t grecMajuscule[26] = {
    U'Α', U'Β', U'Χ', U'Δ', U'Ε', U'Φ', U'Γ', U'Η', U'Ι', U'Ψ', U'Κ', U'Λ', U'Μ',
    U'Ν', U'Ο', U'Π', U'Θ', U'Ρ', U'Σ', U'Τ', U'Υ', 0,    U'Ω', U'Ξ', 0,    U'Ζ'};

int rangLettre(char32_t c) {
  if (c >= U'a' && c <= U'z') return static_cast<int>(c - U'a');
  if (c >= U'A' && c <= U'Z') return static_cast<int>(c - U'A');
  return -1;
}
}  // namespace

char32_t LettreGrecque(char32_t latine, bool majuscule) {
  const int r = rangLettre(latine);
  if (r < 0) return 0;
  const char32_t g = majuscule ? grecMajuscule[r] : grecMinuscule[r];
  // v and y have 0 in both tables and come back as Latin letters in the requested case.
  if (g) return g;
  return majuscule ? static_cast<char32_t>(U'A' + r) : static_cast<char32_t>(U'a' + r);
}

std::optional<char32_t> TclavierGrec::Caractere(char32_t lettre, bool ctrl, bool majuscule) {
  const int r = rangLettre(lettre);
  if (ctrl) {
    if (r < 0) return std::nullopt;
    // With majuscule set, Ctrl+G skips the latch and gives Γ.
    if (r == 6 && !majuscule) {  // Ctrl+G: the latch
      GrecActif = true;
      return std::nullopt;
    }
    // Ctrl+A and Ctrl+Z keep their commands.
    if (r == 0 || r == 25) return std::nullopt;
    return LettreGrecque(lettre, majuscule);
  }
  if (!GrecActif) return std::nullopt;
  // Cleared before the letter test, so a digit also uses up the latch.
  GrecActif = false;
  if (r < 0) return std::nullopt;
  return LettreGrecque(lettre, lettre >= U'A' && lettre <= U'Z');
}
