// Lexer of the expression language and the name rules.
#include "document/lexeur.h"

#include "document/compilateur.h"

#include "document/fonctionsglobales.h"
#include "document/grandeur.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/caracteres.h"
#include "numeric/fmath.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/utf8.h"

std::string messageErreurCompile;

const std::string_view nomOperateur[5] = {"XOR", "AND", "OR", "NAND", "MOD"};

namespace {

constexpr char32_t pointMedian = 0x00B7;    // ·
constexpr char32_t operateurPoint = 0x22C5; // ⋅
constexpr char32_t operateurPuce = 0x2219;  // ∙
constexpr char32_t infEgal = 0x2264;        // ≤
constexpr char32_t supEgal = 0x2265;        // ≥
constexpr char32_t microSigne = 0x00B5;     // µ

// Characters that form a token by themselves. The full stop is among them, so ".5" is read as "."
// and then the number 5.
bool estCaractereSimple(char32_t c) {
  switch (c) {
    case U'(': case U')': case U'*': case U'+': case U',': case U';': case U'-': case U'.':
    case U'/': case U'<': case U'=': case U'>': case U'[': case U']': case U'^':
    case pointMedian: case operateurPoint: case operateurPuce: case infEgal: case supEgal:
      return true;
    default:
      return false;
  }
}

bool estChiffre(char32_t c) { return c >= U'0' && c <= U'9'; }

// Prefix letters that may end a number of a formula (E is the exponent).
bool estPrefixeNombre(char32_t c) {
  switch (c) {
    case U'G': case U'M': case U'P': case U'T': case U'Y': case U'Z': case U'a':
    case U'f': case U'k': case U'm': case U'n': case U'p': case U'y': case U'z':
    case microSigne:
      return true;
    default:
      return false;
  }
}

// Folds a to z and nothing else: accented and Greek letters keep their case.
char32_t majusculeCar(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  return c;
}

}  // namespace


// ---- Lexer -------------------------------------------------------------------

void EtatLexeur::initLexeur(std::string_view texteUtf8) {
  // Decoding once to code points lets every later position count characters instead of bytes.
  texte = utf8::decode(texteUtf8);
  Longueur = static_cast<int>(texte.size());
  position = 1;
  positionCar = 1;
  // 0 also means the end of the text, so the caller must call LitCaractere once before the first
  // LitSymbole, which would otherwise return an empty token.
  car = 0;
  symbole.clear();
  posErreur = 0;
  LongErreur = 0;
  // Both permissions start off; whoever parses a condition has to switch them on.
  textePermis = false;
  comparaisonPermise = false;
}

void EtatLexeur::LitCaractere() {
  positionCar = position;
  if (position > Longueur) {
    car = 0;
    return;
  }
  char32_t c = texte[position - 1];
  // These two end the formula early. As position does not advance, each further call gives 0
  // again: in "a+b_c" nothing after b is read.
  if (c == U'_' || c == U'\t') {
    car = 0;
    return;
  }
  car = c;
  ++position;
}

void EtatLexeur::LitSymbole() {
  while (car == U' ') LitCaractere();
  // On entry car already holds the next unread character, and on return it holds the first one
  // after the token. The start is noted after the blanks, so that an error selects the token
  // alone.
  const int debut = positionCar;
  symbole.clear();
  posErreur = debut;
  LongErreur = 0;
  if (car == 0) {
    // empty token: the end of the text
  } else if (estCaractereSimple(car)) {
    symbole.push_back(car);
    LitCaractere();
    // "<=" becomes the single token ≤, which spares the parser a second form. The signs must
    // touch: "< =" stays two tokens.
    if ((symbole[0] == U'<' || symbole[0] == U'>') && car == U'=') {
      symbole[0] = symbole[0] == U'<' ? infEgal : supEgal;
      LitCaractere();
    }
  } else if (isLettre(car)) {
    LitNom();
  } else if (estChiffre(car)) {
    LitNombre();
  } else if (car == U'"') {
    LitTexte();
  } else if (car == U'$') {
    LitNomDollar();
  } else {
    LongErreur = 1;
    throw ECompile("Caractère interdit", posErreur, LongErreur);
  }
  // Measured on the source text, not on symbole, which may differ in length: a prefix is rewritten
  // as an exponent, and the "$" signs are dropped.
  LongErreur = positionCar - debut;
}

void EtatLexeur::LitNom() {
  const int debut = positionCar;
  while (car != 0 && isCarNom(car)) {
    // The 33rd character raises the error, with a length of 33. Primes and the final quote are
    // added after this loop and do not count.
    if (symbole.size() >= 32) {
      LongErreur = positionCar - debut + 1;
      throw ECompile("Identificateur trop long", posErreur, LongErreur);
    }
    symbole.push_back(car);
    LitCaractere();
  }
  // Primes of a derivative (y', y'') and a final double quote.
  if (car == U'\'') {
    symbole.push_back(car);
    LitCaractere();
    if (car == U'\'') {
      symbole.push_back(car);
      LitCaractere();
    }
  }
  if (car == U'"') {
    symbole.push_back(car);
    LitCaractere();
  }
}

// Reads digits, an optional fraction, then either an exponent or one prefix letter. The two
// exclude each other: "1E3k" gives the number 1E3 and leaves k to start a name.
void EtatLexeur::LitNombre() {
  auto chiffres = [this] {
    while (estChiffre(car)) {
      symbole.push_back(car);
      LitCaractere();
    }
  };
  chiffres();
  if (car == U'.') {
    symbole.push_back(car);
    LitCaractere();
    chiffres();
  }
  if (car == U'E' || car == U'e') {
    symbole.push_back(car);
    LitCaractere();
    if (car == U'+' || car == U'-') {
      symbole.push_back(car);
      LitCaractere();
    }
    chiffres();
  } else if (estPrefixeNombre(car)) {
    // The letter is taken whatever follows it: "2ma" is the number 2m and then the name a, not a
    // product of 2 and ma.
    symbole.push_back(car);
    LitCaractere();
    std::string s = utf8::encode(symbole);
    SuffixeToExposant(s);
    symbole = utf8::decode(s);
  }
}

void EtatLexeur::LitTexte() {
  if (!textePermis) {
    LongErreur = 1;
    throw ECompile("Texte en dehors d'un IF", posErreur, LongErreur);
  }
  // The quotes stay in the token, which tells a text from a name. A text left open runs to the end
  // of the formula.
  symbole.push_back(car);  // opening quote
  LitCaractere();
  while (car != 0 && car != U'"') {
    symbole.push_back(car);
    LitCaractere();
  }
  if (car == U'"') {
    symbole.push_back(car);
    LitCaractere();
  }
}

void EtatLexeur::LitNomDollar() {
  LitCaractere();  // the opening "$"
  while (car != 0 && car != U'$') {
    // Neither length nor characters are checked between the "$" signs, so "$ab c$" gives AB C.
    symbole.push_back(majusculeCar(car));
    LitCaractere();
  }
  if (car == U'$') LitCaractere();
}

// Reduces a token to one character for the parser. The three other product signs become "*", and
// keywords become a capital letter. A quantity named X is not confused with XOR, because
// one-letter tokens count only when they are simple characters.
char32_t EtatLexeur::ClasseOperateur() const {
  char32_t classe = 0;
  if (symbole.size() == 1 && estCaractereSimple(symbole[0])) {
    classe = symbole[0];
    if (classe == pointMedian || classe == operateurPoint || classe == operateurPuce) classe = U'*';
  } else if (symboleEst("XOR")) {
    classe = U'X';
  } else if (symboleEst("AND")) {
    classe = U'A';
  } else if (symboleEst("OR")) {
    classe = U'O';
  } else if (symboleEst("MOD")) {
    classe = U'M';
  } else if (symboleEst("NAND")) {
    classe = U'N';
  }
  // "=" is not in this test and passes outside a condition too.
  if ((classe == U'<' || classe == U'>' || classe == infEgal || classe == supEgal) &&
      !comparaisonPermise)
    throw ECompile("Opérateur interdit en dehors de IF");
  return classe;
}

std::string EtatLexeur::symboleUtf8() const { return utf8::encode(symbole); }

bool EtatLexeur::symboleEst(std::string_view motCle) const {
  if (symbole.size() != motCle.size()) return false;
  for (std::size_t k = 0; k < motCle.size(); ++k) {
    char32_t a = majusculeCar(symbole[k]);
    // Each byte of the keyword is taken as one character, so keywords must be plain ASCII.
    char32_t b = majusculeCar(static_cast<unsigned char>(motCle[k]));
    if (a != b) return false;
  }
  return true;
}

// ---- Name rules ----------------------------------------------------------------

namespace {


bool estMotCle(std::string_view nom) {
  // Empty rows of the tables are skipped, otherwise they would match an empty name.
  for (std::size_t k = 0; k < NbreFonctions; ++k)
    if (!nomFonction[k].empty() && egalSansCasse(nom, nomFonction[k])) return true;
  for (std::size_t k = 0; k < NbreFonctionsGlb; ++k)
    if (!nomFonctionGlb[k].empty() && egalSansCasse(nom, nomFonctionGlb[k])) return true;
  return false;
}

}  // namespace

std::string MessageNomExistant(const std::string& nom) { return std::string(messageNomExistant) + " : " + nom; }

std::string MessageNomReserve(const std::string& nom, bool fonction) {
  return "Nom interdit : " + nom + " est un nom réservé" +
         (fonction ? std::string(" (nom de fonction)") : std::string(" (j^2=-1 pi=3.1416)"));
}

namespace {
// NomCorrect; documentOuvert: the names of the open document's quantities
// and parameters are taken.
bool verifieNom(const std::string& nom, int index, bool documentOuvert) {
  // Each refusal is thrown and caught below, where it becomes false plus a message; the first rule
  // broken decides the message.
  try {
    std::u32string n = utf8::decode(nom);
    std::size_t compte = n.size();
    // The index suffix is left out of the length and character checks, as its brackets are no name
    // characters: for "U[1]" one character remains to check.
    if (compte > 3) {
      std::u32string fin = n.substr(compte - 3);
      if (fin == U"[0]" || fin == U"[1]" || fin == U"[2]") compte -= 3;
    }
    // Same limit as LitNom, so that an accepted name can be read back in a formula.
    if (compte > 32) throw ECompile("Identificateur trop long");
    if (n.empty()) throw ECompile("Nom vide");
    if (!isLettre(n[0])) throw ECompile("Un nom doit commencer par une lettre");
    // Compared with case: "J" passes this test.
    if (nom == "j" || nom == "\u03C0" || nom == "\u03A0" || nom == "pi" || nom == "Pi")
      throw ECompile(MessageNomReserve(nom, false));
    // Keywords are compared without regard to case, whatever case their
    // rows are written in (BitRand).
    if (estMotCle(nom)) throw ECompile(MessageNomReserve(nom, true));
    const int k = documentOuvert ? IndexNom(nom) : GrandeurInconnue;
    // A quantity may keep its own name (k equal to index), and a name held by a g_forward quantity
    // may be taken. The bound is tested before k indexes the table.
    if (k < MaxGrandeurs && k != index && grandeurs[k] != nullptr &&
        grandeurs[k]->fonct.genreC != g_forward)
      throw ECompile(MessageNomExistant(nom));
    if (documentOuvert && ModeAcquisition == acqSimulation && grandeurs[IndexDeltaT] != nullptr &&
        nom == grandeurs[IndexDeltaT]->nom)
      throw ECompile(MessageNomExistant(nom));
    if (grandeurs[IndexIPage] != nullptr && nom == grandeurs[IndexIPage]->nom)
      throw ECompile(MessageNomExistant(nom));
    // Starts at 1 because the first character was already required to be a letter.
    for (std::size_t c = 1; c < compte; ++c)
      if (!isCarNom(n[c])) throw ECompile("Caractère interdit dans un nom");
    messageErreurCompile.clear();
    return true;
  } catch (const ECompile& e) {
    messageErreurCompile = e.what();
    return false;
  }
}
}  // namespace

bool NomCorrect(const std::string& nom, int index) { return verifieNom(nom, index, true); }

bool NomCorrectDocumentNeuf(const std::string& nom) { return verifieNom(nom, GrandeurInconnue, false); }
