// Number input: plain numbers, typed expressions, grid cells by format and
// key filters, each checked with both decimal separators.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/modules.h"

namespace {

// Runs each TEST_P body twice, once with ',' and once with '.' in the global separateurDecimal, so
// a reader that heeds the option where it should not fails in one of the two runs. The expected
// values are the same in both, except in the key filter test, which compares with GetParam(). The
// LitNombreDivers tests do without this fixture: there the formula functions receive the separator
// as an argument.
class LitNombre : public ::testing::TestWithParam<char> {
protected:
  void SetUp() override {
    // The reset comes before the assignment, so that nothing it restores can undo the separator
    // chosen for this run.
    RazCoeur();
    separateurDecimal = GetParam();
  }
  void TearDown() override { RazCoeur(); }
};

// The lambda supplies words because GoogleTest accepts only letters, digits and underscores in the
// name of a parameter; ',' and '.' themselves would be refused.
INSTANTIATE_TEST_SUITE_P(Separateurs, LitNombre, ::testing::Values(',', '.'),
                         [](const auto& info) { return info.param == ',' ? "virgule" : "point"; });

// Message of the EGetFloatError raised by GetFloat, or "" when none is.
std::string erreurDe(const std::string& s) {
  try {
    // The value read is dropped, only the exception counts. One of another type is not caught here
    // and fails the calling test.
    GetFloat(s);
  } catch (const EGetFloatError& e) {
    return e.what();
  }
  return "";
}

// StrToReel reads one plain number and reports a failure by NaN, not by an exception. Overflow and
// underflow are not failures: 1E400 gives infinity and 1E-400 gives 0.
TEST_P(LitNombre, StrToReelAccepteLesDeuxSeparateurs) {
  EXPECT_EQ(StrToReel("1,5"), 1.5);
  EXPECT_EQ(StrToReel("1.5"), 1.5);
  EXPECT_EQ(StrToReel(" -2.5e3 "), -2500);
  EXPECT_EQ(StrToReel("+.5"), 0.5);
  EXPECT_EQ(StrToReel("3,"), 3);
  EXPECT_EQ(StrToReel("1E400"), HUGE_VAL);
  EXPECT_EQ(StrToReel("1E-400"), 0);
  EXPECT_EQ(StrToReel("-INF"), -HUGE_VAL);
  EXPECT_EQ(StrToReel("000"), 0);
  // The length of the text sets no limit by itself: 500 leading zeros change nothing, while a 1
  // followed by 400 zeros is 1e400, above the largest double, and gives infinity.
  EXPECT_EQ(StrToReel(std::string(500, '0') + "1,25"), 1.25);
  EXPECT_EQ(StrToReel("1" + std::string(400, '0')), HUGE_VAL);
  EXPECT_DOUBLE_EQ(StrToReel("1" + std::string(300, '0') + ",5"), 1e300);
  // A second separator is refused, not taken as a thousands mark, and "1k" is refused although
  // GetFloat reads such suffixes. The check needs isnan, as NaN is equal to nothing, itself
  // included.
  for (const char* faux : {"abc", "1.234.567", "1,234,567", "", "-", "1e", "1 2", "1k", ",", "0x10"})
    EXPECT_TRUE(std::isnan(StrToReel(faux))) << faux;
  EXPECT_TRUE(std::isnan(StrToReel("NAN")));
}

TEST_P(LitNombre, GetFloatValeurs) {
  // The precedence is particular: "2^3^2" groups from the left, (2^3)^2 = 64, and a leading sign
  // stays outside the power, -2^2 = -4, but after '*' it binds first, 2*(-2)^2 = 8. "2E3" has an
  // exponent, whereas a final E is a suffix, 5E = 5e18. A closing parenthesis may be left out at
  // the end of the text.
  const std::map<std::string, double> cas = {
      {"1,5·10³", 1500},
      {"1.5·10³", 1500},
      {"1,5⋅10³", 1500},
      {"2²+3²", 13},
      {"2^-1", 0.5},
      {"π/2", 1.5707963267948966},
      {"PI", std::numbers::pi},
      {"pI*2", 2 * std::numbers::pi},
      {"Π", std::numbers::pi},
      {"2*pi/3", 2 * std::numbers::pi / 3},
      {",5", 0.5},
      {".5", 0.5},
      {"2*-2^2", 8},
      {"-2^2", -4},
      {"2^3^2", 64},
      {"2k", 2000},
      {"2,5k", 2500},
      {"2c", 0.02},
      {"5µ", 5e-6},
      {"3·10⁻⁵", 3e-5},
      {"10⁻³", 0.001},
      {"(2+3", 5},
      {"1 + 2 * 3", 7},
      {"12-3-4", 5},
      {"12/3/2", 2},
      {"+4", 4},
      {"2E3", 2000},
      {"2e-3", 0.002},
      {"5E", 5e18},
      {"1+(1+(1+(1+(1+(1+(1+(1+(1+1))))))))", 10},
  };
  for (const auto& [texte, valeur] : cas) EXPECT_DOUBLE_EQ(GetFloat(texte), valeur) << texte;
  // Division by zero gives NaN without an exception, also for 1/0, where plain double arithmetic
  // would give infinity.
  EXPECT_TRUE(std::isnan(GetFloat("0/0")));
  EXPECT_TRUE(std::isnan(GetFloat("1/0")));
  EXPECT_TRUE(std::isnan(GetFloat("-1/0")));
}

TEST_P(LitNombre, GetFloatErreurs) {
  // The wording of each message is part of what is checked. Close neighbours in the table of
  // accepted texts show the limits: "(2+3" passes but "(2+3]" does not, "5E" passes but "5e" does
  // not, and "3PI" fails since no multiplication is implied. Eight nested parentheses are accepted
  // there; the deeper chain here is refused.
  const std::map<std::string, std::string> cas = {
      {"   ", "Expression vide"},
      {"", "Expression vide"},
      {"2+", "Manque ("},
      {"*2", "Manque ("},
      {"(2+3)4", "Nombre mal écrit"},
      {"pa", "Pi ?"},
      {"ππ", "Pi ?"},
      {"3PI", "Nombre mal écrit"},
      {"5e", "Nombre mal écrit"},
      {"2x", "Nombre mal écrit"},
      {"(2+3]", "Manque )"},
      {"pipipipipipipipipipipipipipipipip", "Identificateur trop long"},
      {"1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1))))))))))", "Expression trop compliquée"},
  };
  for (const auto& [texte, message] : cas) EXPECT_EQ(erreurDe(texte), message) << texte;
  // Deep nesting is refused rather than exhausting the call stack.
  EXPECT_EQ(erreurDe(std::string(100000, '(') + "1"), "Expression trop compliquée");
}

// Both functions rewrite a final prefix letter as a power of ten inside the string they are given,
// and leave a text without a known suffix as it was. The micro sign and the Greek letter mu are
// different characters, so each has its own row.
TEST_P(LitNombre, SuffixesDePrefixe) {
  const std::map<std::string, std::string> cas = {
      {"2k", "2E+3"}, {"5µ", "5E-6"}, {"5μ", "5E-6"}, {"5E", "5E+18"}, {"3c", "3E-2"},
      {"3d", "3E-1"}, {"3h", "3E+2"}, {"1y", "1E-24"}, {"1Y", "1E+24"}, {"", ""},
      {"12", "12"},   {"dm", "dE-3"}, {"2x", "2x"}};
  for (const auto& [avant, apres] : cas) {
    // A copy is needed because the function changes its argument and the keys of the map are
    // const.
    std::string s = avant;
    SuffixeToExposant(s);
    EXPECT_EQ(s, apres) << avant;
  }
  // This variant wants a digit before the letter: "dm" stays as it is here, while
  // SuffixeToExposant turns it into "dE-3".
  const std::map<std::string, std::string> casChiffre = {
      {"5k", "5E+3"}, {"5m", "5E-3"}, {"dm", "dm"}, {"m", "m"}, {"5µ", "5E-6"}};
  for (const auto& [avant, apres] : casChiffre) {
    std::string s = avant;
    SuffixeToExposantChiffre(s);
    EXPECT_EQ(s, apres) << avant;
  }
}

// The format decides what the same signs mean: 12:30 is 12.5 degrees under fDefaut, but 1:30 is 90
// seconds under fLongueDuree and 12:00 is half a day under fTime.
TEST_P(LitNombre, CellulesParFormat) {
  const double douzeTrenteQuinze = 12 + 30.0 / 60 + 15.0 / 3600;
  EXPECT_DOUBLE_EQ(StrToValeur("12:30:15", fDefaut), douzeTrenteQuinze);
  EXPECT_DOUBLE_EQ(StrToValeur("12°30'15\"", fDefaut), douzeTrenteQuinze);
  EXPECT_DOUBLE_EQ(StrToValeur("12°30'15''", fDegreMinute), douzeTrenteQuinze);
  EXPECT_DOUBLE_EQ(StrToValeur("12°30'", fDegreMinute), 12.5);
  // 12:30 reads as 12 degrees 30 minutes, like 12°30.
  EXPECT_DOUBLE_EQ(StrToValeur("12:30", fDefaut), 12.5);
  EXPECT_DOUBLE_EQ(StrToValeur("12°30", fDefaut), 12.5);
  // A decimal fraction is kept, written with '.' or ','.
  EXPECT_DOUBLE_EQ(StrToValeur("12.5°", fDefaut), 12.5);
  EXPECT_DOUBLE_EQ(StrToValeur("12,5°", fDefaut), 12.5);
  EXPECT_DOUBLE_EQ(StrToValeur("12°30'15.5\"", fDefaut), 12 + 0.5 + 15.5 / 3600);
  // The sign has to be taken from the text, since a degree part of -0 equals 0 and would lose it:
  // the result is -(0 + 30/60) = -0.5.
  EXPECT_DOUBLE_EQ(StrToValeur("-0°30'", fDefaut), -0.5);
  EXPECT_DOUBLE_EQ(StrToValeur("-12°30'", fDefaut), -12.5);
  EXPECT_DOUBLE_EQ(StrToValeur("1,5k", fDefaut), 1500);
  EXPECT_DOUBLE_EQ(StrToValeur("1:30", fLongueDuree), 90);
  EXPECT_DOUBLE_EQ(StrToValeur("2j1:00:00", fLongueDuree), 176400);
  // Dates count days from 30/12/1899 as 0: 31/12 is 1, 1/1/1900 is 2 and 2/1/1900 is 3. The time
  // adds a fraction of a day, hence 1.25 for 31/12/1899 at 06:00.
  EXPECT_DOUBLE_EQ(StrToValeur("2/1/1900", fDate), 3);
  EXPECT_DOUBLE_EQ(StrToValeur("12:00", fTime), 0.5);
  EXPECT_DOUBLE_EQ(StrToValeur("31/12/1899 06:00:00", fDateTime), 1.25);
  EXPECT_THROW(StrToValeur("30/02/2024", fDate), EConvertError);
  EXPECT_THROW(StrToValeur("25:00", fTime), EConvertError);
  // The type of the exception depends on the path taken: a malformed angle, date or time raises
  // EConvertError, a text read as an expression raises EGetFloatError. Callers have to expect
  // both.
  EXPECT_THROW(StrToValeur("12°x'", fDefaut), EConvertError);
  EXPECT_THROW(StrToValeur("abc", fDefaut), EGetFloatError);
}

TEST_P(LitNombre, DureesEtAngles) {
  EXPECT_DOUBLE_EQ(StrToDuree("1:30"), 90);
  EXPECT_DOUBLE_EQ(StrToDuree("1:02:03"), 3723);
  EXPECT_DOUBLE_EQ(StrToDuree("2j"), 172800);
  // Days and clock time add up in seconds: 2 * 86400 + 3600 = 176400.
  EXPECT_DOUBLE_EQ(StrToDuree("2j1:00:00"), 176400);
  EXPECT_DOUBLE_EQ(StrToDuree("2,5"), 2.5);
  // A day count that cannot be read adds nothing, which leaves 1:00, or 60 seconds.
  EXPECT_DOUBLE_EQ(StrToDuree("xj1:00"), 60);
  EXPECT_THROW(StrToDuree("1:3x"), EConvertError);
  EXPECT_THROW(StrToDuree("abc"), EConvertError);
  EXPECT_DOUBLE_EQ(DegreMinuteToFloat("12 30 15"), 12 + 30.0 / 60 + 15.0 / 3600);
  EXPECT_DOUBLE_EQ(DegreMinuteToFloat("2*pi"), 2 * std::numbers::pi);
  // The sign of the degrees covers all three parts, giving about -12.504; adding minutes and
  // seconds to -12 would give about -11.496.
  EXPECT_DOUBLE_EQ(DegMinSecToFloat("-12", "30", "15"), -(12 + 30.0 / 60 + 15.0 / 3600));
  EXPECT_DOUBLE_EQ(DegMinSecToFloat("12", "0", "1,5"), 12 + 1.5 / 3600);
}

// The filters work on the key through a reference: they let it pass, replace it, or set it to 0 to
// swallow it. Both ',' and '.' become the current separator in a real field.
TEST_P(LitNombre, FiltresDeTouches) {
  char32_t t = U',';
  FiltreToucheReel(t);
  EXPECT_EQ(t, static_cast<char32_t>(GetParam()));
  t = U'.';
  FiltreToucheReel(t);
  EXPECT_EQ(t, static_cast<char32_t>(GetParam()));
  for (char32_t passe : {U'7', U'E', U'k', U'π', U'µ', U'^', char32_t{8}}) {
    t = passe;
    FiltreToucheReel(t);
    EXPECT_EQ(t, passe);
  }
  for (char32_t bloque : {U'x', U'a', U' ', U'é'}) {
    t = bloque;
    FiltreToucheReel(t);
    EXPECT_EQ(t, char32_t{0});
  }
  // The integer filter does not convert separators: ',' is swallowed in both runs, and '.' passes
  // unchanged.
  t = U',';
  FiltreToucheEntier(t);
  EXPECT_EQ(t, char32_t{0});
  for (char32_t passe : {U'5', U'%', U'\'', U'.', char32_t{13}}) {
    t = passe;
    FiltreToucheEntier(t);
    EXPECT_EQ(t, passe);
  }
}

// A formula field takes a typed number with a decimal comma as the cells
// do, and leaves every other text as typed: a comma between a function's
// arguments stays one, whatever the separator of the options.
TEST_P(LitNombre, NombreFormuleVirguleDecimaleOuArguments) {
  // The whole text must be one number for its comma to change. A second comma, an operator or even
  // a trailing blank leaves it alone, so "1,5" becomes "1.5" but "1,5 " stays.
  const std::pair<const char*, const char*> cas[] = {
      // A number: its decimal comma becomes the formulas' point.
      {"0,5", "0.5"},
      {"-1,5", "-1.5"},
      {"+2,25E-3", "+2.25E-3"},
      {"1,5e+12", "1.5e+12"},
      {",5", ".5"},
      {"12", "12"},
      {"0.5", "0.5"},
      // A formula: its commas separate arguments and stay.
      {"max(1,5)", "max(1,5)"},
      {"atan2(3,4)", "atan2(3,4)"},
      {"min(0,5)*2", "min(0,5)*2"},
      {"y=a*max(t,0,5)", "y=a*max(t,0,5)"},
      {"1,5,2", "1,5,2"},
      {"a,b", "a,b"},
      {"0,5*t", "0,5*t"},
      {"1,5 ", "1,5 "},
      {",", ","},
      {"", ""},
  };
  for (const auto& [texte, attendu] : cas) EXPECT_EQ(NombreFormule(texte), attendu) << texte;
}

// The sheet's lines under the decimal comma: shown with the comma and ';'
// between arguments, read back to the same kept line; comments and quoted
// texts untouched; every character in its place. Under the point, as kept.
TEST(LitNombreDivers, FormulesSelonLeSeparateur) {
  // The two replacements must not feed each other: turning '.' into ',' and then every ',' into
  // ';' would make max(1,2.5) into max(1;2;5) instead of max(1;2,5).
  struct Tcas {
    const char* gardee;
    const char* affichee;
  };
  const Tcas cas[] = {
      {"Ec=0.5*m*v^2", "Ec=0,5*m*v^2"},
      {"v=diff(x,t)", "v=diff(x;t)"},
      {"z=max(1,2.5)+x[3,2]", "z=max(1;2,5)+x[3;2]"},
      {"y=if(t>0.1,1.5E-3,0)", "y=if(t>0,1;1,5E-3;0)"},
      {"' mesure 0.5 kg, à 20.5 °C", "' mesure 0.5 kg, à 20.5 °C"},
      {"y=if(a>\"1.5,2\",1,2)", "y=if(a>\"1.5,2\";1;2)"},
      {"", ""},
  };
  for (const Tcas& c : cas) {
    EXPECT_EQ(FormuleAffichee(c.gardee, '.'), c.gardee);
    EXPECT_EQ(FormuleSaisie(c.gardee, '.'), c.gardee);
    const std::string affichee = FormuleAffichee(c.gardee, ',');
    EXPECT_EQ(affichee, c.affichee);
    // Each replacement puts one byte in place of one byte, so a position in the shown line is also
    // valid in the kept one.
    EXPECT_EQ(affichee.size(), std::string(c.gardee).size());
    EXPECT_EQ(FormuleSaisie(affichee, ','), c.gardee);
  }
  // Typed under the comma: a point stays the number's, ';' separates.
  EXPECT_EQ(FormuleSaisie("w=0.5*y+max(y;0,2)", ','), "w=0.5*y+max(y,0.2)");
}

TEST(LitNombreDivers, ChiffresTouchesEtIni) {
  EXPECT_EQ(ValeurChiffre(U'7'), 7);
  EXPECT_EQ(ValeurChiffre(U'²'), 2);
  EXPECT_EQ(ValeurChiffre(U'⁰'), 0);
  // A character that is no digit gives 0, like a true zero, so the result alone does not tell them
  // apart.
  EXPECT_EQ(ValeurChiffre(U'a'), 0);
  for (int k : {9, 13, 37, 38, 39, 40}) EXPECT_TRUE(ToucheValidation(k));
  for (int k : {8, 27, 36, 41}) EXPECT_FALSE(ToucheValidation(k));
  EXPECT_EQ(LitFloatTexte("", 3.5), 3.5);
  EXPECT_EQ(LitFloatTexte("1.25", 3.5), 1.25);
  // The default replaces only an empty text; one that cannot be read gives NaN.
  EXPECT_TRUE(std::isnan(LitFloatTexte("x", 3.5)));
  // LitFloatIni accepts this local type, so it needs no particular ini class, just a ReadString
  // called in this way. Key "A" alone has a stored text.
  struct Ini {
    std::string ReadString(const std::string& section, const std::string& cle,
                           const std::string& defaut) const {
      return cle == "A" ? "2,5" : defaut;
    }
  } ini;
  EXPECT_EQ(LitFloatIni(ini, "S", "A", 1.0), 2.5);
  EXPECT_EQ(LitFloatIni(ini, "S", "B", 1.0), 1.0);
}

// The one integer field parser: blanks around, one sign, digits, nothing
// else; on failure the value stays as it was (the caller's default).
TEST(LitNombreDivers, EntierDUnChamp) {
  struct Cas {
    const char* texte;
    bool lu;
    long long valeur;
  };
  // The lowest long long is accepted although its digits without the sign would overflow the type.
  // In the last row the literal is split because the hexadecimal escape would otherwise take in
  // the 5; a no-break space is not skipped as a blank.
  const Cas cas[] = {{"12", true, 12},
                     {"  -7\t", true, -7},
                     {"+42\r", true, 42},
                     {"\n0\f", true, 0},
                     {"007", true, 7},
                     {"-9223372036854775808", true, std::numeric_limits<long long>::min()},
                     {"9223372036854775808", false, 0},
                     {"", false, 0},
                     {" \t ", false, 0},
                     {"+", false, 0},
                     {"-", false, 0},
                     {"+-5", false, 0},
                     {"--5", false, 0},
                     {"+ 5", false, 0},
                     {"12abc", false, 0},
                     {"12 3", false, 0},
                     {"1.5", false, 0},
                     {"1e3", false, 0},
                     {"0x10", false, 0},
                     {"\xC2\xA0" "5", false, 0}};
  for (const Cas& c : cas) {
    // No accepted row has the value -1, so finding it afterwards proves that a refused text left v
    // untouched.
    long long v = -1;
    EXPECT_EQ(TexteEntier(c.texte, v), c.lu) << "[" << c.texte << "]";
    EXPECT_EQ(v, c.lu ? c.valeur : -1) << "[" << c.texte << "]";
  }
  // The range is the one of the type read.
  int i = 5;
  EXPECT_TRUE(TexteEntier("2147483647", i));
  EXPECT_EQ(i, 2147483647);
  EXPECT_FALSE(TexteEntier("2147483648", i));
  EXPECT_FALSE(TexteEntier("-2147483649", i));
  EXPECT_EQ(i, 2147483647);
  unsigned u = 3;
  // A negative text is refused for an unsigned type, not wrapped round to its largest value.
  EXPECT_FALSE(TexteEntier("-1", u));
  EXPECT_EQ(u, 3u);
}

}  // namespace

// The exact decimal reading gives std::from_chars's double to the bit, or
// leaves the text to it; the table of texts covers the limits of the exact
// form (2^53, 10^22, four exponent digits, eight digits at a time).
TEST(LectureDecimaleExacte, MemeValeurQueFromChars) {
  std::vector<std::string> textes = {
      "0", "-0", "-0.000", "1.", "12.5", "9007199254740992", "9007199254740993", "1e22", "1e23",
      "1e-22", "1e-23", "123456789012345678", "1234567890123456789", "12345678901234567890",
      "8.62883048589979E-0003", "1.00000000000000E+0000", "-3.0531249999999996", "1e0001",
      "0.12345678", "12345678.87654321", "4.9406564584124654E-0005", "1.7976931348623E+0008"};
  // The fixed seed makes each run of the same build draw the same texts.
  std::mt19937_64 gen(11);
  std::uniform_int_distribution<int> chiffres(1, 18), exposant(-30, 30), signe(0, 1);
  std::uniform_real_distribution<double> mantisse(1.0, 10.0);
  for (int i = 0; i < 100000; ++i) {
    char t[64];
    // Here signe chooses whether an exponent is written, not a sign. The width 5 counts the sign,
    // so an exponent of -7 gives E-0007; without one, printf ignores the extra argument.
    std::snprintf(t, sizeof t, signe(gen) ? "%.*fE%+05d" : "%.*f", chiffres(gen), mantisse(gen), exposant(gen));
    textes.emplace_back(t);
  }
  int exactes = 0;
  for (const std::string& s : textes) {
    const char* fin = s.data() + s.size();
    double v = 0, attendu = 0;
    const char* e = LitDecimalExact(s.data(), fin, v, false, true);
    // A null result means that the text is left to std::from_chars, so there is nothing to
    // compare.
    if (!e) continue;
    // The reference stops at e, so both readers are compared on the same characters.
    const auto r = std::from_chars(s.data(), e, attendu);
    ASSERT_EQ(r.ptr, e) << s;
    // Comparing bytes also tells -0 from 0, which == would not.
    ASSERT_EQ(std::memcmp(&v, &attendu, sizeof v), 0) << s;
    exactes += e == fin;
  }
  // Without this floor the test would pass even if the exact reader declined every text.
  EXPECT_GT(exactes, 30000);
  // ',' only when asked for; '+' in the exponent only when asked for.
  double v = 0;
  const std::string virgule = "12,5", plus = "1e+5";
  EXPECT_EQ(LitDecimalExact(virgule.data(), virgule.data() + 4, v, true, false), virgule.data() + 4);
  EXPECT_EQ(v, 12.5);
  EXPECT_NE(LitDecimalExact(virgule.data(), virgule.data() + 4, v, false, false), virgule.data() + 4);
  EXPECT_EQ(LitDecimalExact(plus.data(), plus.data() + 4, v, false, false), nullptr);
}
