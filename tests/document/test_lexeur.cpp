// Lexer tokens with their positions in characters, and the name rules.
#include <vector>

#include "document/aide_compilateur.h"
#include "document/lexeur.h"
#include "numeric/utf8.h"

namespace {

using Lexeur = CompilateurTest;

// Tokens of a text with their (position, length), read until the end.
std::vector<std::string> jetons(const std::string& texte, bool comparaison = false) {
  // Each call builds its own lexer, so no position or option carries over from one text to the
  // next.
  EtatLexeur l;
  l.initLexeur(texte);
  l.comparaisonPermise = comparaison;
  // Loads the first character, which LitSymbole needs before its first call.
  l.LitCaractere();
  std::vector<std::string> r;
  // An empty symbole marks the end of the text. An ECompile raised on the way leaves this
  // function, which the "π·µ" case relies on.
  for (l.LitSymbole(); !l.symbole.empty(); l.LitSymbole())
    r.push_back(l.symboleUtf8() + "@" + std::to_string(l.posErreur) + ":" + std::to_string(l.LongErreur));
  return r;
}

TEST_F(Lexeur, Jetons) {
  using V = std::vector<std::string>;
  // Positions refer to the text as typed: "<=" becomes the single token ≤ but keeps length 2, so b
  // is at 6.
  EXPECT_EQ(jetons("a <= b"), (V{"a@1:1", "≤@3:2", "b@6:1"}));
  EXPECT_THROW(jetons("π·µ"), ECompile);  // µ alone starts no token
  EXPECT_EQ(jetons("2·x⋅y∙z"), (V{"2@1:1", "·@2:1", "x@3:1", "⋅@4:1", "y@5:1", "∙@6:1", "z@7:1"}));
  // Reading ends at the underscore: nothing after x becomes a token.
  EXPECT_EQ(jetons("x_m/s"), (V{"x@1:1"}));
  // A suffix µ, k or m becomes an exponent with a capital E, and the length includes it: 2.5m
  // covers characters 7 to 10. An exponent typed as 2e3 stays as written.
  EXPECT_EQ(jetons("5µ+3k+2.5m+2e3"), (V{"5E-6@1:2", "+@3:1", "3E+3@4:2", "+@6:1", "2.5E-3@7:4",
                                         "+@11:1", "2e3@12:3"}));
  EXPECT_EQ(jetons(".5"), (V{".@1:1", "5@2:1"}));
  // Primes belong to the name, so y'' is one token of length 3.
  EXPECT_EQ(jetons("y'' + y'"), (V{"y''@1:3", "+@5:1", "y'@7:2"}));
  EXPECT_EQ(jetons("$sin$(x)"), (V{"SIN@1:5", "(@6:1", "x@7:1", ")@8:1"}));
  EXPECT_EQ(jetons("θ≥2", true), (V{"θ@1:1", "≥@2:1", "2@3:1"}));
}

TEST_F(Lexeur, ClassesEtErreurs) {
  EtatLexeur l;
  for (const char* mot : {"xor", "Xor", "XOR"}) {
    l.initLexeur(mot);
    l.LitCaractere();
    l.LitSymbole();
    EXPECT_EQ(l.ClasseOperateur(), U'X') << mot;
  }
  l.initLexeur("< x");
  l.LitCaractere();
  l.LitSymbole();
  // The permission is checked when the class is asked for, not when the symbol is read: the same
  // "<" is accepted below once the flag is set, without reading it again.
  EXPECT_THROW(l.ClasseOperateur(), ECompile);
  l.comparaisonPermise = true;
  EXPECT_EQ(l.ClasseOperateur(), U'<');
  // 32 name characters pass, a 33rd does not.
  const std::string n32(32, 'a');
  l.initLexeur(n32);
  l.LitCaractere();
  EXPECT_NO_THROW(l.LitSymbole());
  l.initLexeur(n32 + "b");
  l.LitCaractere();
  // A plain try block, because the position and length carried by the exception are checked too.
  try {
    l.LitSymbole();
    ADD_FAILURE();
  } catch (const ECompile& e) {
    EXPECT_STREQ(e.what(), "Identificateur trop long");
    // The exception marks the name up to its 33rd character.
    EXPECT_EQ(e.position, 1);
    EXPECT_EQ(e.longueur, 33);
  }
  l.initLexeur("\"abc\"");
  l.LitCaractere();
  EXPECT_THROW(l.LitSymbole(), ECompile);
  l.textePermis = true;
  l.initLexeur("\"abc\"");
  l.textePermis = true;
  l.LitCaractere();
  l.LitSymbole();
  EXPECT_EQ(l.symboleUtf8(), "\"abc\"");
}

TEST_F(Lexeur, ReglesDesNoms) {
  struct Cas {
    std::string nom;
    // Quantity whose own name is no conflict: "x" is refused with 127 but accepted with 1.
    int index;
    const char* message;  // nullptr: accepted
  } cas[] = {
      {"Sinus", 127, nullptr},
      {"i", 127, nullptr},
      {"Npoints", 127, nullptr},
      {std::string(32, 'a'), 127, nullptr},
      {std::string(32, 'a') + "[1]", 127, nullptr},
      {std::string(33, 'a'), 127, "Identificateur trop long"},
      {"", 127, "Nom vide"},
      {"1x", 127, "Un nom doit commencer par une lettre"},
      {"_x", 127, "Un nom doit commencer par une lettre"},
      {"π", 127, "Nom interdit : π est un nom réservé (j^2=-1 pi=3.1416)"},
      {"j", 127, "Nom interdit : j est un nom réservé (j^2=-1 pi=3.1416)"},
      {"sin", 127, "Nom interdit : sin est un nom réservé (nom de fonction)"},
      {"SIN", 127, "Nom interdit : SIN est un nom réservé (nom de fonction)"},
      {"BitRand", 127, "Nom interdit : BitRand est un nom réservé (nom de fonction)"},
      {"bitrand", 127, "Nom interdit : bitrand est un nom réservé (nom de fonction)"},
      {"Moy", 127, "Nom interdit : Moy est un nom réservé (nom de fonction)"},
      {"x", 127, "Nom interdit (déjà existant) : x"},
      {"x", 1, nullptr},
      {"iPage", 127, "Nom interdit (déjà existant) : iPage"},
      {"a.b", 127, "Caractère interdit dans un nom"},
      {"θ2'", 127, nullptr},
  };
  for (const auto& k : cas) {
    const bool ok = NomCorrect(k.nom, k.index);
    EXPECT_EQ(ok, k.message == nullptr) << k.nom;
    if (k.message) { EXPECT_EQ(messageErreurCompile, k.message) << k.nom; }
  }
  // A quantity named i takes over the row index.
  auto* i = new Tgrandeur;
  i->init("i", "A", "", Variable);
  AjouteGrandeur(i);
  lie(1);
  for (int r = 0; r < 5; ++r) i->valeur[r] = 10 + r;
  // Row 3 holds 13, hence 26; the row number itself plays no part.
  EXPECT_EQ(valeur("i*2", 3), 26);
}

}  // namespace
