// Lexer of the expression language and the rules that a quantity name must
// obey. The lexer reads the formula one token at a time; positions and
// lengths count characters (code points), so that a window can select the
// offending token of a formula holding µ, π, ² or ≤.
#pragma once
#include "numeric/caracteres.h"
#include <string>
#include <string_view>

#include "numeric/vecteur.h"

// Lexer state: the part of the compiler's state that reads the text.
struct EtatLexeur {
  std::u32string texte;      // the formula, one code point per entry
  int Longueur = 0;          // its number of characters
  int position = 1;          // 1-based index of the next character to read
  int positionCar = 1;       // 1-based index of car (Longueur + 1 past the end)
  char32_t car = 0;          // current character; 0 at the end, "_" or tab
  std::u32string symbole;    // current token
  int posErreur = 0;         // position of the last token (1-based)
  int LongErreur = 0;        // length of the last token
  bool textePermis = false;        // a text literal may be read
  bool comparaisonPermise = false; // < > ≤ ≥ are allowed

  // Takes the text; reads nothing yet.
  void initLexeur(std::string_view texteUtf8);
  // Reads the character at position into car and advances; at the end of the
  // text, on "_" and on a tab, car becomes 0 and position stays.
  void LitCaractere();
  // Reads the next token into symbole and sets posErreur and LongErreur.
  void LitSymbole();
  // Operator character of the current token, 0 when it is no operator.
  // Raises "Opérateur interdit en dehors de IF" for a comparison outside a
  // condition.
  char32_t ClasseOperateur() const;

  // The current token as UTF-8.
  std::string symboleUtf8() const;
  // True when the current token equals the keyword, without regard to case.
  bool symboleEst(std::string_view motCle) const;
  // First character of the current token (0 when empty).
  char32_t premierCar() const { return symbole.empty() ? 0 : symbole[0]; }

 private:
  void LitNom();
  void LitNombre();
  void LitTexte();
  void LitNomDollar();
};

// Text of the last compile or name error; empty after a success.
extern std::string messageErreurCompile;

// Keyword operators in text output order: XOR AND OR NAND MOD.
extern const std::string_view nomOperateur[5];

// The refusal of a name another quantity holds, followed by that name.
inline constexpr const char* messageNomExistant = "Nom interdit (déjà existant)";
std::string MessageNomExistant(const std::string& nom);
// The refusal of a reserved word: the word and what it names, a function
// (fonction) or the constants j and pi.
std::string MessageNomReserve(const std::string& nom, bool fonction);

// True when nom may name the quantity of slot index (127 for a new quantity);
// False with the reason in messageErreurCompile.
bool NomCorrect(const std::string& nom, int index);
// True when nom may name a quantity of a new document, whatever the open
// document holds: NomCorrect but for the names of the open document's
// quantities and parameters (a new document goes without them).
bool NomCorrectDocumentNeuf(const std::string& nom);
