// Number input and parsing: plain numbers (',' or '.' accepted whatever the
// locale), typed numbers and small expressions, grid cells by display format,
// and key filters of numeric edits. No locale-sensitive C routine is used.
#pragma once
#include <charconv>
#include <concepts>
#include <limits>
#include <string>
#include <string_view>

#include "numeric/caracteres.h"
#include "numeric/enumerations.h"
#include "numeric/erreurs.h"

// Error of a typed number or expression ("Expression vide", "Nombre mal
// écrit", "Manque (", ...).
KORVANEL_ERREUR(EGetFloatError);
// Conversion error of a malformed integer, date or time part.
KORVANEL_ERREUR(EConvertError);

// The one reader of a real number text, t written with the decimal
// separator sep: an optional sign, digits with at most one sep among them
// (one digit at least), an optional exponent (E or e, an optional sign,
// digits); or a special value the writers put (LitValeurSpeciale). Nothing
// else, no blank. A value beyond the doubles gives ±infinity, one below them
// ±0, except that the 15-digit forms of the largest values give them back
// (LitPresqueMaxDouble, PoleMaxDouble). False, x untouched, for any other
// text. The readers of files and of typed numbers all read through it.
bool TexteReel(std::string_view t, char sep, double& x);
// The number in s (blanks around, optional sign, digits, one separator ','
// or '.', optional exponent); NaN when s is not a number. Never raises.
double StrToReel(std::string_view s);
// The usual decimal number, [-]digits[.digits][e|E[-]digits] (virgule: ','
// as separator too; plusExposant: '+' after the exponent letter too; four
// exponent digits at most), read from p on when its digits make an integer
// m below 2^53 and its value is m times or over a power of ten up to 10^22:
// both are exact doubles, so the one product or quotient is the correctly
// rounded value, the one std::from_chars gives. Returns the end of the
// number (v its value), or nullptr for any other text (v untouched): the
// caller then reads it its usual way.
const char* LitDecimalExact(const char* p, const char* fin, double& v, bool virgule, bool plusExposant);
// A typed number written with ',' as its decimal separator ("0,5",
// "1,5E-3"), that TexteReel reads so, given back with '.', the separator of
// formulas ("0.5", "1.5E-3"): a formula field takes both as the cells do.
// Any other text comes back unchanged.
std::string NombreFormule(std::string_view t);
// A formula line as the sheet shows it under the decimal separator sep, and
// back. Formulas are kept with the point (documents are read the same under
// any setting). Under ',' a point between two digits is shown as a comma
// and the commas that separate arguments or indices as ';'; read back, a
// comma between two digits is the number's point and ';' the separator
// ','. Comment lines and quoted texts are left as they are; every
// character keeps its place. Under '.' the line is unchanged.
std::string FormuleAffichee(std::string_view ligne, char sep);
std::string FormuleSaisie(std::string_view ligne, char sep);
// The whole number of a text field: blanks around it (those of RogneBlancs),
// one optional sign '+' or '-', then decimal digits only. False, v untouched,
// for any other text: empty or blank, a second sign, junk before or after the
// digits (12abc, 1.5, 1e3), a value beyond the range of I. A caller with a
// default value keeps it in v before the call.
template <std::integral I>
bool TexteEntier(std::string_view t, I& v) {
  t = RogneBlancs(t);
  const bool plus = !t.empty() && t.front() == '+';
  if (plus) t.remove_prefix(1);
  if (t.empty() || (plus && t.front() == '-')) return false;
  I x{};
  const auto r = std::from_chars(t.data(), t.data() + t.size(), x);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
  v = x;
  return true;
}
// The whole number of a text field (TexteEntier; control characters around
// it allowed too). Raises EConvertError for any other text.
template <std::integral I>
I EntierOuErreur(std::string_view texte) {
  const std::string_view t = RogneControles(texte);
  I v{};
  if (!TexteEntier(t, v)) throw EConvertError("'" + std::string(t) + "' n'est pas une valeur entière correcte");
  return v;
}
// The whole number of t (TexteEntier) when it lies within mini..maxi,
// defaut for any other text: a setting line of a document, read leniently.
inline int EntierOu(std::string_view t, int defaut, int mini = std::numeric_limits<int>::min(),
                    int maxi = std::numeric_limits<int>::max()) {
  int v = 0;
  return TexteEntier(t, v) && v >= mini && v <= maxi ? v : defaut;
}
// "NaN", "Inf" or "Infinity" in any case, with an optional sign: the texts
// the program writes for the special values. False for any other text.
bool LitValeurSpeciale(std::string_view t, double& x);
// The largest values and their 15-digit texts. The program writes numbers
// with 15 significant digits: MaxDouble (the pole value of the library)
// becomes 1.79769313486231E308, the largest double 1.79769313486232E308,
// which lies beyond it. So that write -> read -> write gives the same text:
// - LitPresqueMaxDouble, for an unsigned number text t ('.' as separator,
//   optional exponent) whose value overflows a double: True with x := the
//   largest double when the value is at most its 15-digit form (within
//   1e-15 relative), False otherwise (the caller then takes an infinity);
// - PoleMaxDouble(v): ±MaxDouble when v lies within 1e-15 relative of the
//   15-digit form of MaxDouble, v otherwise.
bool LitPresqueMaxDouble(std::string_view t, double& x);
double PoleMaxDouble(double v);
// A typed number or expression of numbers, π and parentheses, with SI prefix
// letters and superscript exponents. NaN when the value is infinite.
// Raises EGetFloatError.
double GetFloat(std::string_view s);
// A grid cell read according to the quantity's display format; enDegres
// for a quantity in degrees (DegreMinuteToFloat).
// Raises EGetFloatError or EConvertError.
double StrToValeur(std::string_view s, TnombreFormat format, bool enDegres = false);
// Seconds of a duration such as 1:30, 1:02:03, 2j or 2j1:00:00.
double StrToDuree(std::string_view s);
// Length of a blank that may group digits at s[i] (' ', U+00A0, U+202F in
// UTF-8); 0 when none.
std::size_t BlancGroupe(std::string_view s, std::size_t i);
// A number whose integer digits are grouped by three with such blanks
// ("12 000", "-1 500,25", a decimal point or comma); false when the groups
// are not those of thousands.
bool LitNombreGroupe(std::string_view s, double& v);
// The one reading of an angle in degrees, minutes and seconds, for a cell
// typed in a grid and a cell of a table alike: marked, 12°30'15", 12°30',
// 30'15" (seconds also marked by two apostrophes), 12.5°, -0°30'; in a
// quantity in degrees (enDegres) also between blanks, 12 30 15 or 12 30.
// Each mark says its part; an unmarked part follows the one before. Minutes
// and seconds have at most two digits before their decimal and stay below
// 60 (three digits after a blank group thousands: "5 049,9" is no angle);
// only the last part has a decimal. False when s is no such angle.
bool LitAngle(std::string_view s, bool enDegres, double& v);
// A typed angle in decimal degrees: LitAngle (blanks between the parts
// only when enDegres); a text with no mark and no blank between digits is
// read by GetFloat, one whose blanks group thousands as that number.
// Anything else raises EConvertError with a message saying the rule.
double DegreMinuteToFloat(std::string_view s, bool enDegres = true);
// d + m/60 + s/3600 with the sign of d.
double DegMinSecToFloat(std::string_view d, std::string_view m, std::string_view s);
// A final SI prefix letter of s replaced by its exponent text (2k -> 2E+3).
void SuffixeToExposant(std::string& s);
// The same, only when the character before the last is a digit.
void SuffixeToExposantChiffre(std::string& s);
// Value of an ini entry already read as text: the default when the text is
// empty, else StrToReel of it.
double LitFloatTexte(std::string_view valeurLue, double defaut);
// The key's value of an ini file read by StrToReel; the default when the key
// is missing or empty. Ini is any class with ReadString(section, key, default).
template <class Ini>
double LitFloatIni(const Ini& ini, const std::string& section, const std::string& cle,
                   double defaut) {
  return LitFloatTexte(ini.ReadString(section, cle, std::string()), defaut);
}
// 0..9 for a digit or a superscript digit, 0 for anything else.
int ValeurChiffre(char32_t ch);
// Tab, Return and the four arrow keys (virtual-key codes 9, 13, 37..40).
bool ToucheValidation(int codeTouche);
// Key filter of numeric edits: ',' and '.' become the decimal separator;
// characters that cannot belong to a number become 0 (swallowed).
void FiltreToucheReel(char32_t& touche);
// Key filter of integer and percentage edits.
void FiltreToucheEntier(char32_t& touche);
