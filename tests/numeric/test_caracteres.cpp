/*
 * Checks character classes, text helpers, trims, clock functions, enumeration tables and UTF-8
 * validation. Most tests loop over a small table of literals and stream the failing text into the
 * message, so one wrong case does not hide the next. The last one instead builds pseudo-random
 * texts and compares utf8::valide with a plain reader defined inside the test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "numeric/caracteres.h"
#include "numeric/enumerations.h"
#include "numeric/utf8.h"

namespace {

TEST(Caracteres, LettresEtNoms) {
  // The two mu signs differ: Greek μ (U+03BC) is a letter, the micro sign µ (U+00B5) below is not.
  // The ο refused below is a Greek omicron.
  for (char32_t c : {U'a', U'Z', U'Ω', U'μ', U'α', U'χ', U'Ψ'}) EXPECT_TRUE(isLettre(c));
  for (char32_t c : {U'_', U'1', U'é', U'µ', U'"', U'ο'}) EXPECT_FALSE(isLettre(c));
  for (char32_t c : {U'%', U'"', U'\'', U'5', U'β'}) EXPECT_TRUE(isCarNom(c));
  for (char32_t c : {U'.', U'_', U' ', U'µ'}) EXPECT_FALSE(isCarNom(c));
  EXPECT_TRUE(isLettre("Δt"));
  EXPECT_FALSE(isLettre(""));
}

// Every character of a unit the parser can read may be typed.
TEST(Caracteres, CaracteresUnite) {
  for (const char* unite : {"min", "lux", "ua", "m^4", "kg.m*s-2", "%", "µF", "Ω", "°C",
                            "Å", "δ", "J/kg.K", "m⁻²", "1E-3m", "d:m:s", "mol.L-1", "ppm"}) {
    std::size_t i = 0;
    std::string_view s(unite);
    while (i < s.size()) {
      std::size_t debut = i;
      // isCarUnite receives the whole rest of the text, while utf8::lit moves i past one
      // character: in "µF" the starts tested are 0 and 2.
      EXPECT_TRUE(isCarUnite(s.substr(debut))) << unite << " @" << debut;
      utf8::lit(s, i);
    }
  }
  for (char32_t c : {U'i', U'u', U'v', U'w', U'x', U'0', U'4', U'9', U'.', U'*', U'%', U'°'})
    EXPECT_TRUE(isCarUnite(c));
  for (char32_t c : {U'é', U'(', U'_', U'=', U',', U'#', U'π'}) EXPECT_FALSE(isCarUnite(c));
}

TEST(Caracteres, LignesNumeriquesEtCommentaires) {
  for (const char* l : {"12,5;3k", "1.5E-3\t2", "-3 4 5", "12:30", "1/2"}) EXPECT_TRUE(isLigneNumerique(l)) << l;
  // "E", "e;E" and "-" hold only characters a number may contain, yet without a digit the line is
  // not numeric.
  for (const char* l : {"k5", "t=2", "   ", "", "x 1", "2 é", "E", "e;E", "-"}) EXPECT_FALSE(isLigneNumerique(l)) << l;
  // The sheet's lines and the models' lines alike: tabs lead too.
  for (const char* l : {"", "   ", "'commentaire", "  ; note", "\t'x=2", " \t;", "\t", "\r"})
    EXPECT_TRUE(isCommentaire(l)) << l;
  for (const char* l : {"x=2", " a'", "\tx=2 'note"}) EXPECT_FALSE(isCommentaire(l)) << l;
}

TEST(Caracteres, AidesDeTexte) {
  std::string s = " a\tb\nc ";
  SupprimeBlancs(s);
  EXPECT_EQ(s, "abc");
  s = "Vé{l o}c";
  NettoieNom(s);
  EXPECT_EQ(s, "Vloc");
  // Occurrences do not overlap: five semicolons hold two pairs, not four.
  EXPECT_EQ(NbreOccurrences(";;;;;", ";;"), 2);
  EXPECT_EQ(NbreOccurrences("abc", ""), 0);
  EXPECT_EQ(NbreOccurrences("αβαβα", "α"), 3);
  EXPECT_EQ(SansPrefixeCte("Cte:g"), "g");
  EXPECT_EQ(SansPrefixeCte("Cte:λ0"), "λ0");
  EXPECT_EQ(SansPrefixeCte("g"), "g");
  EXPECT_EQ(FormatLargeur("douze lettre", 8), "douze le");
  EXPECT_EQ(FormatLargeur("douze lettre", 15), "douze lettre   ");
  // Widths count characters, not bytes: "ΔΔΔ" takes six bytes and is cut to two characters, four
  // bytes.
  EXPECT_EQ(CompleteChaine("ΔΔΔ", 2, U'x'), "ΔΔ");
  EXPECT_EQ(CompleteChaine("Δ", 3, U'·'), "Δ··");
  EXPECT_EQ(CompleteChaine("abc", 0, U' '), "");
  // Only a..z change: accented letters and other bytes of UTF-8 stay.
  EXPECT_EQ(majusculeAscii("korvanel.txt"), "KORVANEL.TXT");
  EXPECT_EQ(majusculeAscii("échelle Zz9"), "éCHELLE ZZ9");
  EXPECT_EQ(majusculeAscii(""), "");
}

// The one trim and its two variants, each with the blanks of its texts.
TEST(Caracteres, RognageDesBlancs) {
  struct Cas {
    std::string_view texte, blancs, espaces, controles;
  };
  using namespace std::string_view_literals;
  // The sv suffix keeps the full length of texts holding a NUL, where a plain literal would end.
  // "\0" stands apart from "2" because \02 would read as a single octal escape.
  const Cas cas[] = {
      {"", "", "", ""},
      {" \t\r\n\v\f", "", "\t\r\n\v\f", ""},
      {"  12,5 ", "12,5", "12,5", "12,5"},
      {"\t-3\t", "-3", "\t-3\t", "-3"},
      {"FIN\r", "FIN", "FIN\r", "FIN"},
      {"\r\nx y\n", "x y", "\r\nx y\n", "x y"},
      {"\va\f", "a", "\va\f", "a"},
      {"1\x1A"sv, "1\x1A"sv, "1\x1A"sv, "1"},
      {"\0" "2 "sv, "\0" "2"sv, "\0" "2"sv, "2"},
      {"\xC2\xA0" "é\xC2\xA0", "\xC2\xA0" "é\xC2\xA0", "\xC2\xA0" "é\xC2\xA0", "\xC2\xA0" "é\xC2\xA0"},
      {"a  b", "a  b", "a  b", "a  b"}};
  for (const Cas& c : cas) {
    // RogneBlancs takes off spaces, tabs, CR, LF, \v and \f; RogneEspaces only spaces;
    // RogneControles also NUL and 0x1A. None touches a no-break space or the blanks inside a text.
    EXPECT_EQ(RogneBlancs(c.texte), c.blancs) << "[" << c.texte << "]";
    EXPECT_EQ(RogneEspaces(c.texte), c.espaces) << "[" << c.texte << "]";
    EXPECT_EQ(RogneControles(c.texte), c.controles) << "[" << c.texte << "]";
  }
  // A view into the text, not a copy.
  const std::string t = " abc ";
  EXPECT_EQ(RogneBlancs(t).data(), t.data() + 1);
}

// A blank line is one the trim empties; the memo trim keeps one blank line
// at the end of a text of at least two lines.
TEST(Caracteres, LignesBlanchesEtRognageDuMemo) {
  for (const char* l : {"", " ", "\t \r", " \v\f "}) EXPECT_TRUE(LigneBlanche(l)) << "[" << l << "]";
  for (const char* l : {"x", " 'c", "\t;", "\xC2\xA0"}) EXPECT_FALSE(LigneBlanche(l)) << "[" << l << "]";
  using Lignes = std::vector<std::string>;
  struct Cas {
    Lignes avant, apres;
  };
  const Cas cas[] = {{{}, {}},
                     {{"", " ", "\t"}, {}},
                     {{"", " \r", "a=1", "", "b=2"}, {"a=1", "", "b=2"}},
                     {{"a=1", "", ""}, {"a=1", ""}},
                     {{"a=1", "b=2", "", "\t", " "}, {"a=1", "b=2", ""}},
                     {{"a=1", ""}, {"a=1", ""}},
                     {{"a=1", "", "b=2"}, {"a=1", "", "b=2"}}};
  for (const Cas& c : cas) {
    Lignes l = c.avant;
    // RogneMemo edits the list in place and returns whether it changed it, so {"a=1", ""} must
    // give false.
    EXPECT_EQ(RogneMemo(l), c.avant != c.apres) << testing::PrintToString(c.avant);
    EXPECT_EQ(l, c.apres) << testing::PrintToString(c.avant);
  }
}

TEST(Caracteres, Chronometre) {
  double t0 = HeureDuJour();
  EXPECT_GE(t0, 0);
  EXPECT_LT(t0, 86400);
  // A start later than the clock counts as yesterday's: one second ahead gives about 86400 - 1 =
  // 86399, not -1.
  double e = SecondesEcoulees(t0);
  EXPECT_GE(e, 0);
  EXPECT_LT(e, 5);
  // Started just before midnight, read just after.
  EXPECT_GT(SecondesEcoulees(HeureDuJour() + 1), 86398);
}

TEST(Enumerations, OrdinauxTablesEtMessages) {
  EXPECT_EQ(fHexa, 9);
  EXPECT_EQ(mLigneEuler, 16);
  EXPECT_EQ(infini, 18);
  EXPECT_EQ(gcPng, 2);
  EXPECT_EQ(lrPente, 7);
  EXPECT_EQ(gBits, 4);
  EXPECT_EQ(nulle, 9);
  EXPECT_EQ(exposantPrefixe[nulle], "");
  EXPECT_EQ(exposantPrefixe[kilo], "E+3");
  EXPECT_EQ(exposantPrefixe[micro], "E-6");
  EXPECT_EQ(lettrePrefixe[micro], "µ");
  EXPECT_EQ(coefUniteDeLettre("k"), kilo);
  EXPECT_EQ(coefUniteDeLettre("µ"), micro);
  EXPECT_EQ(coefUniteDeLettre("x"), nulle);
  EXPECT_EQ(WM_Maj, 1024u);
  EXPECT_EQ(WM_OuvreFichier, 1027u);
  EXPECT_EQ(WM_Animation, 1031u);
  EXPECT_EQ(MajLissage, 31);
  EXPECT_EQ(bitMaj(MajTri), 512u);
  EXPECT_EQ(chiffreDeExposant(U'⁹'), 9);
  EXPECT_EQ(chiffreDeExposant(U'9'), -1);
  TWMKorMessage m;
  m.Msg = WM_Maj;
  // TypeMaJ and CodeMaj are read back through WParam and LParam: no stale high bytes may remain in
  // WParam, and -3 must keep its sign.
  m.TypeMaJ = MajPage;
  m.CodeMaj = -3;
  EXPECT_EQ(m.WParam, static_cast<std::uint64_t>(MajPage));
  EXPECT_EQ(m.LParam, -3);
}

}  // namespace

// A text is valid UTF-8 exactly when each of its characters is, wherever a
// wrong or cut sequence falls among runs of ASCII (the bytes read eight at
// a time): checked against the reading one character at a time.
TEST(Caracteres, Utf8ValideOuNonOuQueTombeLeDefaut) {
  // The lead byte gives the length, 0 marking a byte that cannot start a character (80 to C1, F5
  // to FF). Following bytes need only lie in 80 to BF, so a piece such as E0 80 80 would pass
  // here.
  const auto unParUn = [](std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
      const auto c = static_cast<unsigned char>(s[i]);
      const std::size_t n = c < 0x80 ? 1 : c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
      if (n == 0 || i + n > s.size()) return false;
      for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
      i += n;
    }
    return true;
  };
  const std::string morceaux[] = {"a", "t;x\r\n", "0123456", "\u00E9", "\u00B0C", "\u202F", "\U0001F600",
                                  "\xC3", "\x80", "\xE2\x80", "\xF5\x80\x80\x80", "\xC0\xAF", "\xFF"};
  std::uint64_t graine = 7;
  int valides = 0, nonValides = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string s;
    for (int k = static_cast<int>(graine % 40); k > 0; --k) {
      graine = graine * 6364136223846793005u + 1442695040888963407u;
      const std::uint64_t t = graine >> 33;
      // Of the twenty values of t % 20, seven pick among the seven whole pieces, twelve among
      // pieces 1 to 3, and 19 picks a broken one from index 7 on, so the order of morceaux
      // matters.
      s += morceaux[t % 20 < 7 ? t % 7 : t % 20 < 19 ? 1 + t % 3 : 7 + t % 6];
    }
    // One more step after the pieces: when graine is a multiple of 40 the loop above does not run,
    // and an unchanged seed would make every later text empty.
    graine = graine * 6364136223846793005u + 1442695040888963407u;
    const bool attendu = unParUn(s);
    ASSERT_EQ(utf8::valide(s), attendu) << s;
    (attendu ? valides : nonValides)++;
  }
  // Agreement means little unless both verdicts are common: twenty pieces escape a broken one
  // about 0.95^20 = 36% of the time.
  EXPECT_GT(valides, 1000);
  EXPECT_GT(nonValides, 1000);
}
