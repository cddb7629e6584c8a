/*
 * Turns typed text into doubles: plain reals, arithmetic expressions, angles in degrees, minutes
 * and seconds, durations, dates and times. StrToValeur picks the reader from the format; ordinary
 * values go through angleTape, which tries LitAngle, then GetFloat or LitNombreGroupe. GetFloat
 * rewrites superscripts and decimal marks, then has TlecteurFloat evaluate the text. Numeric
 * pieces end in TexteReel, which tries the quick LitDecimalExact before the slower
 * std::from_chars. Failures show in three ways, depending on the routine: a false result, a NaN,
 * or an exception. Several routines read the shared separateurDecimal at the moment of the call,
 * so their results follow the regional setting.
 */
#include "numeric/litnombre.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <numbers>
#include <string>

#include "numeric/caracteres.h"
#include "numeric/fonctionsgamma.h"
#include "numeric/formatregional.h"
#include "numeric/options.h"
#include "numeric/utf8.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// The whole of s must be one number, with sep as its decimal mark and no blanks; valeur is written
// only when the result is true. A number too large for a double is still a success and gives an
// infinity, and one too small gives zero.
bool TexteReel(std::string_view s, char sep, double& valeur) {
  if (LitValeurSpeciale(s, valeur)) return true;
  if (sep == '.') {
    // The usual number of a document, exact at once.
    const char* const fin = s.data() + s.size();
    // The quick reader must stop exactly at the end of the text. A null pointer or an earlier stop
    // does not mean a bad number, only that the general path below has to decide, as for "+5" or
    // ".5", which the quick reader does not take.
    if (double v; !s.empty() && LitDecimalExact(s.data(), fin, v, false, true) == fin) {
      valeur = v;
      return true;
    }
  }
  // The digits are copied here without sign or leading zeros, in the form from_chars reads.
  // Copying stops at 380 characters, which leaves room for a point, a leading zero and the
  // exponent added later.
  char buf[400];
  std::size_t n = 0;
  std::size_t i = 0;
  bool negatif = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negatif = s[i] == '-';
    ++i;
  }
  int chiffresMantisse = 0;
  auto ajoute = [&](char c) {
    if (n < sizeof buf - 1) buf[n++] = c;
  };
  // Leading zeros are skipped and digits beyond what a double can tell apart
  // are dropped, so that any length of text fits the buffer.
  long decalage = 0;  // integer digits dropped: each one a power of ten
  bool avantPoint = true;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      ++chiffresMantisse;
      // Zeros are skipped while the buffer is empty, so "007" becomes "7" and "0.5" becomes ".5".
      // They still count in chiffresMantisse, which is how "0" remains a valid number.
      if (avantPoint && c == '0' && n == 0) continue;  // leading zero
      if (n >= 380) {
        // Digits beyond what a double can tell apart: integer digits still
        // count as powers of ten, fraction digits are dropped.
        if (avantPoint) ++decalage;
        continue;
      }
      ajoute(c);
    } else if (c == sep && avantPoint) {
      avantPoint = false;
      ajoute('.');
    } else {
      break;
    }
  }
  // Refuses an empty text, a lone sign and a lone decimal mark.
  if (chiffresMantisse == 0) return false;
  long exposant = 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    bool expNegatif = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      expNegatif = s[i] == '-';
      ++i;
    }
    int chiffresExp = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      ++chiffresExp;
      // The exponent stops growing once it reaches 100000, so a very long run of digits cannot
      // overflow; by then the value is far outside the range of a double anyway.
      if (exposant < 100000) exposant = exposant * 10 + (s[i] - '0');
    }
    if (chiffresExp == 0) return false;
    if (expNegatif) exposant = -exposant;
  }
  if (i != s.size()) return false;
  exposant += decalage;
  // The buffer is empty when the text held nothing but zeros before any decimal mark.
  if (n == 0) buf[n++] = '0';
  if (buf[0] == '.') {
    // from_chars wants a digit before the point.
    for (std::size_t k = n; k > 0; --k) buf[k] = buf[k - 1];
    buf[0] = '0';
    ++n;
  }
  if (exposant != 0) {
    buf[n++] = 'e';
    auto r = std::to_chars(buf + n, buf + sizeof buf, exposant);
    n = static_cast<std::size_t>(r.ptr - buf);
  }
  double v = 0;
  auto r = std::from_chars(buf, buf + n, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Text rounded to 15 digits can lie just above the largest double: 1.79769313486232e308
    // overflows although it stands for that maximum. It is recognised here before being taken for
    // an infinity.
    if (LitPresqueMaxDouble(std::string_view(buf, n), v)) {
      valeur = negatif ? -v : v;
      return true;
    }
    // Too large gives an infinity, too small zero, as IEEE arithmetic would.
    bool grand = false;
    // from_chars reports overflow and underflow with the same code, so the size is judged from the
    // position of the point plus the exponent. "1e400" gives 1 + 400, above zero, hence an
    // infinity; "0.5e-400" gives 1 - 400, hence zero.
    std::size_t point = 0;
    while (point < n && buf[point] != '.' && buf[point] != 'e') ++point;
    bool mantisseNulle = true;
    for (std::size_t k = 0; k < n && buf[k] != 'e'; ++k)
      if (buf[k] >= '1' && buf[k] <= '9') mantisseNulle = false;
    grand = !mantisseNulle && static_cast<long>(point) + exposant > 0;
    v = grand ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (r.ec != std::errc() || r.ptr != buf + n) {
    return false;
  }
  // v has no sign yet, since the minus was kept apart in negatif. The quick path above can skip
  // this step because its values stay far below the largest double.
  v = PoleMaxDouble(v);
  valeur = negatif ? -v : v;
  return true;
}

namespace {

// Turns the exception of EntierOuErreur into a false result, leaving v as it was. Other exceptions
// pass through.
bool essaieEntier(std::string_view texte, std::int64_t& v) {
  try {
    v = EntierOuErreur<std::int64_t>(texte);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

// ---- Typed numbers and expressions --------------------------------------

class TlecteurFloat {
public:
  // Recursive descent over the text: expression calls terme, terme calls facteur, facteur calls
  // primaire, and primaire calls expression again for a parenthesis. Each of them leaves exactly
  // one more value on pile_, which operation relies on when it takes two and puts one back. The
  // text must already be free of blanks and use the decimal mark held by separateurDecimal, as
  // GetFloat prepares it.
  explicit TlecteurFloat(std::u32string texte) : texte_(std::move(texte)), sep_(separateurDecimal) {
    index_ = 0;
    litCar(true);
  }

  double lit() {
    expression();
    // expression stops at the first character it cannot use, so anything left over, such as the
    // parenthesis in "2)", is an error.
    if (index_ < texte_.size()) throw EGetFloatError("Nombre mal écrit");
    return depile();
  }

private:
  // Bounds the values waiting for an operator, not the length of the text: "1+2+3+4" never holds
  // more than two, while "1+2*3^4" holds four before its first operation.
  static constexpr int tailleMaxPile = 10;
  // Nesting of parentheses beyond this would only exhaust the call stack.
  static constexpr int profondeurMax = 200;

  std::u32string texte_;
  char32_t sep_;
  std::size_t index_ = 0;  // index of the current character
  char32_t car_ = 0;       // current character, 0 past the end
  double pile_[tailleMaxPile] = {};
  int nbrePile_ = 0;
  int profondeur_ = 0;

  void litCar(bool premier = false) {
    if (!premier) ++index_;
    if (index_ >= texte_.size()) {
      car_ = 0;
      return;
    }
    char32_t c = texte_[index_];
    // Both the middle dot and the dot operator count as a multiplication sign.
    if (c == U'\u00B7' || c == U'\u22C5') c = U'*';
    car_ = c;
  }

  void empile(double v) {
    if (nbrePile_ >= tailleMaxPile) throw EGetFloatError("Expression trop compliquée");
    pile_[nbrePile_++] = v;
  }

  double depile() {
    if (nbrePile_ <= 0) throw EGetFloatError("Erreur interne");
    return pile_[--nbrePile_];
  }

  void operation(char32_t op) {
    // The right operand was pushed last, so it comes off first; swapping these two lines would
    // reverse subtraction, division and powers.
    double b = depile();
    double a = depile();
    double r = 0;
    switch (op) {
      case U'+': r = a + b; break;
      case U'-': r = a - b; break;
      case U'*': r = a * b; break;
      case U'/': r = a / b; break;
      // Reached for the power sign, the one other operator that the callers pass.
      default: r = std::pow(a, b); break;
    }
    empile(r);
  }

  void expression() {
    // The depth is not brought back down when an exception leaves the method, so a reader that has
    // thrown must not be used again; GetFloat builds a new one for each text.
    if (++profondeur_ > profondeurMax) throw EGetFloatError("Expression trop compliquée");
    char32_t signe = 0;
    if (car_ == U'+' || car_ == U'-') {
      signe = car_;
      litCar();
    }
    terme();
    // The sign applies to the whole first term, after its powers and products: "-2^2" gives -4,
    // and "-2+3" gives 1.
    if (signe == U'-') empile(-depile());
    while (car_ == U'+' || car_ == U'-') {
      char32_t op = car_;
      litCar();
      terme();
      operation(op);
    }
    --profondeur_;
  }

  void terme() {
    facteur();
    while (car_ == U'*' || car_ == U'/') {
      char32_t op = car_;
      litCar();
      facteur();
      operation(op);
    }
  }

  void facteur() {
    primaire();
    // Powers group from the left, unlike the usual mathematical convention: "2^3^2" is computed as
    // 8^2 and gives 64.
    while (car_ == U'^') {
      litCar();
      primaire();
      operation(U'^');
    }
  }

  static bool isCarPi(char32_t c) {
    return c == U'I' || c == U'P' || c == U'i' || c == U'p' || c == U'\u03A0' || c == U'\u03C0';
  }

  static bool isPrefixeScan(char32_t c) {
    switch (c) {
      case U'E': case U'G': case U'M': case U'P': case U'T': case U'Y': case U'Z':
      case U'a': case U'c': case U'd': case U'f': case U'h': case U'k': case U'm':
      case U'n': case U'p': case U'y': case U'z': case U'\u00B5':
        return true;
      default:
        return false;
    }
  }

  void primaire() {
    if (car_ == U'P' || car_ == U'p' || car_ == U'\u03C0' || car_ == U'\u03A0') {
      std::u32string nom;
      while (isCarPi(car_)) {
        if (nom.size() >= 32) throw EGetFloatError("Identificateur trop long");
        nom += car_;
        litCar();
      }
      // Brings the name to capitals so that "pi", "Pi" and "PI" compare alike, and likewise the
      // small and capital Greek letter.
      for (auto& c : nom) {
        if (c == U'i') c = U'I';
        else if (c == U'p') c = U'P';
        else if (c == U'\u03C0') c = U'\u03A0';
      }
      if (nom != U"PI" && nom != U"\u03A0") throw EGetFloatError("Pi ?");
      empile(std::numbers::pi);
      return;
    }
    // A sign is accepted here too, which lets an operator be followed by a signed number, as in
    // "2*-3" or the "10^-3" that GetFloat writes for a superscript exponent.
    if (chiffreDecimal(car_) || car_ == U'+' || car_ == U'-' || (car_ != 0 && car_ == sep_)) {
      empile(nombre());
      return;
    }
    if (car_ != U'(') throw EGetFloatError("Manque (");
    litCar();
    expression();
    // A parenthesis still open at the end of the text is accepted: "(2+3" gives 5. Any other
    // character in that place is an error.
    if (car_ != 0) {
      if (car_ != U')') throw EGetFloatError("Manque )");
      litCar();
    }
  }

  // Marks off the longest stretch that looks like a number and leaves the verdict to TexteReel, so
  // a lone "-" gets through the scan and is refused there. E or e is tested before the prefix
  // letters, so "2E3" is read as 2000.
  double nombre() {
    std::size_t debut = index_;
    if (car_ == U'+' || car_ == U'-') litCar();
    while (chiffreDecimal(car_)) litCar();
    if (car_ != 0 && car_ == sep_) {
      litCar();
      while (chiffreDecimal(car_)) litCar();
    }
    if (car_ == U'E' || car_ == U'e') {
      litCar();
      if (car_ == U'+' || car_ == U'-') litCar();
      while (chiffreDecimal(car_)) litCar();
    } else if (isPrefixeScan(car_)) {
      litCar();
    }
    std::string jeton = utf8::encode(std::u32string_view(texte_).substr(debut, index_ - debut));
    if (!jeton.empty() && static_cast<char32_t>(static_cast<unsigned char>(jeton[0])) == sep_)
      jeton.insert(jeton.begin(), '0');
    // A prefix letter at the end becomes a power of ten that TexteReel can read: "5c" turns into
    // "5E-2", hence 0.05.
    SuffixeToExposant(jeton);
    double v = 0;
    if (!TexteReel(jeton, static_cast<char>(sep_), v)) throw EGetFloatError("Nombre mal écrit");
    return v;
  }
};

// ---- Dates and times ------------------------------------------------------

// Days from 1970-01-01 of a civil date (proleptic Gregorian calendar).
std::int64_t joursDepuisCivil(std::int64_t a, unsigned m, unsigned j) {
  // January and February count as the last months of the year before, which puts the leap day at
  // the end of the year and keeps the month formula regular.
  a -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down: year -1
  // falls in era -1, not era 0.
  const std::int64_t ere = (a >= 0 ? a : a - 399) / 400;
  const auto ae = static_cast<unsigned>(a - ere * 400);
  const unsigned ja = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + j - 1;
  const unsigned je = ae * 365 + ae / 4 - ae / 100 + ja;
  // An era of 400 years has 146097 days, and 719468 days separate 1 March of year 0 from 1 January
  // 1970. For that last date: era 4, year 369 of the era and day 306 of the year give 584388 +
  // 135080 - 719468 = 0.
  return ere * 146097 + static_cast<std::int64_t>(je) - 719468;
}

int anneeCouranteLue() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_year + 1900;
}

// Date written day/month[/year] (separators '/', '-' or '.') as days since
// 30 December 1899. False when it is not a valid date.
bool litDate(std::string_view s, double& jours) {
  std::int64_t champs[3] = {0, 0, 0};
  int n = 0;
  std::size_t debut = 0;
  // The loop runs one step past the last character so that the end of the text closes the last
  // field as a separator would.
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == '/' || s[i] == '-' || s[i] == '.') {
      if (n >= 3) return false;
      if (!essaieEntier(s.substr(debut, i - debut), champs[n])) return false;
      ++n;
      debut = i + 1;
    }
  }
  if (n < 2) return false;
  std::int64_t jour = champs[0], mois = champs[1];
  std::int64_t annee = n == 3 ? champs[2] : anneeCouranteLue();
  // Only a year written with one or two characters gets a century: 49 becomes 2049 and 50 becomes
  // 1950, while "0049" stays year 49.
  if (n == 3 && s.substr(s.find_last_of("/-.") + 1).size() <= 2 && annee >= 0 && annee < 100)
    annee += annee < 50 ? 2000 : 1900;
  // Must come before the conversions to unsigned below, which would turn an out-of-range day or
  // month into some other number.
  if (!DateValide(annee, mois, jour)) return false;
  // Taking the difference of two counts moves the origin to 30 December 1899: 1 January 1900 gives
  // 2.
  jours = static_cast<double>(joursDepuisCivil(annee, static_cast<unsigned>(mois),
                                               static_cast<unsigned>(jour)) -
                              joursDepuisCivil(1899, 12, 30));
  return true;
}

// Time written h[:m[:s[,ms]]] as a fraction of a day. False when invalid.
bool litHeure(std::string_view s, double& fraction) {
  std::string_view champs[3];
  int n = 0;
  std::size_t debut = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == ':') {
      if (n >= 3) return false;
      champs[n++] = s.substr(debut, i - debut);
      debut = i + 1;
    }
  }
  std::int64_t h = 0, m = 0;
  if (!essaieEntier(champs[0], h)) return false;
  if (n >= 2 && !essaieEntier(champs[1], m)) return false;
  double sec = 0;
  if (n == 3) {
    std::string_view t = RogneControles(champs[2]);
    sec = StrToReel(t);
    // The sign is tested on the text because "-0" would pass the range check below as a zero. An
    // infinity needs no test of its own, being refused by the limit of 60.
    if (t.empty() || std::isnan(sec) || t[0] == '-' || t[0] == '+') return false;
  }
  if (h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec >= 60) return false;
  // 6:00 gives 21600 / 86400 = 0.25.
  fraction = (static_cast<double>(h) * 3600 + static_cast<double>(m) * 60 + sec) / 86400.0;
  return true;
}

double dateHeure(double jours, double fraction) {
  // Before the origin the time of day is counted away from zero: day -1 at 6:00 is -1.25, not
  // -0.75. The whole part thus keeps naming the day.
  return jours < 0 ? jours - fraction : jours + fraction;
}

}  // namespace

// Recognises an unsigned decimal text that means the largest double but may overflow when read
// because it was rounded up. On success x receives exactly that maximum; otherwise x is untouched
// and the caller decides between infinity and zero.
bool LitPresqueMaxDouble(std::string_view t, double& x) {
  // The value divided by ten, read from the same digits with the exponent
  // lowered by one, is within range.
  const std::size_t e = t.find_first_of("eE");
  long exposant = 0;
  if (e != std::string_view::npos) {
    std::string_view te = t.substr(e + 1);
    // from_chars does not accept a plus sign in front of a number.
    if (!te.empty() && te.front() == '+') te.remove_prefix(1);
    const auto r = std::from_chars(te.data(), te.data() + te.size(), exposant);
    if (te.empty() || r.ec != std::errc() || r.ptr != te.data() + te.size()) return false;
  }
  const std::string_view mantisse = t.substr(0, e);
  if (mantisse.empty() || mantisse.size() > 400) return false;
  char buf[430];
  mantisse.copy(buf, mantisse.size());
  std::size_t n = mantisse.size();
  buf[n++] = 'e';
  const auto r = std::to_chars(buf + n, buf + sizeof buf, exposant - 1);
  if (r.ec != std::errc()) return false;
  double dixieme = 0;
  const auto l = std::from_chars(buf, r.ptr, dixieme, std::chars_format::general);
  if (l.ec != std::errc() || l.ptr != r.ptr) return false;
  // 1.79769313486232E307: the largest double / 10 at 15 digits.
  constexpr double maxQuinzeChiffres = 1.79769313486232e307;
  // The window runs from the exact maximum to its value rounded up to 15 digits, with a small
  // margin for rounding on both sides. 1.8e308 gives 1.8e307 here, beyond the window, and so stays
  // an overflow.
  if (!(dixieme >= MaxDouble / 10 * (1 - 1e-15)) ||
      dixieme > maxQuinzeChiffres * (1 + 1e-15))
    return false;
  x = std::numeric_limits<double>::max();
  return true;
}

// Snaps a value within about 1e-15, relatively, of 1.79769313486231e308, the maximum cut to 15
// digits, to the maximum itself with its sign. A value written out at that precision thus comes
// back unchanged. Infinities pass through.
double PoleMaxDouble(double v) {
  constexpr double poleQuinzeChiffres = 1.79769313486231e308;
  constexpr double bas = poleQuinzeChiffres * (1 - 1e-15);
  const double a = std::fabs(v);
  if (a < bas || a > poleQuinzeChiffres * (1 + 1e-15)) return v;
  return v < 0 ? -MaxDouble : MaxDouble;
}

// Accepts a comma or a point whatever the regional setting, by changing the first foreign mark
// into the regional one. A second mark is left in place and makes the reading fail, so "1,234,567"
// gives NaN rather than a wrong number. The caller cannot tell a failure from a typed "NAN" by the
// result alone.
double StrToReel(std::string_view s) {
  std::string t(RogneControles(s));
  const char sep = separateurDecimal;
  if (sep == '.') {
    if (auto p = t.find(','); p != std::string::npos) t[p] = '.';
  } else {
    if (auto p = t.find('.'); p != std::string::npos) t[p] = sep;
  }
  double v = 0;
  if (!TexteReel(t, sep, v)) return kNaN;
  return v;
}

void SuffixeToExposant(std::string& s) {
  if (s.empty()) return;
  // Works on the last character, not the last byte, since the micro sign takes several bytes in
  // UTF-8.
  std::size_t debut = utf8::octetDe(s, utf8::longueur(s) - 1);
  std::size_t i = debut;
  char32_t c = utf8::lit(s, i);
  std::string_view remplace;
  bool trouve = false;
  if (isCaracPrefixe(c)) {
    TCoefUnite coef = coefUniteDeLettre(std::string_view(s).substr(debut));
    remplace = exposantPrefixe[coef];
    trouve = true;
  } else if (c == U'c') {
    remplace = "E-2";
    trouve = true;
  } else if (c == U'd') {
    remplace = "E-1";
    trouve = true;
  } else if (c == U'h') {
    remplace = "E+2";
    trouve = true;
  } else if (c == U'\u03BC') {
    remplace = "E-6";
    trouve = true;
  }
  if (!trouve) return;
  // Erases from the first byte of the letter to the end, so that a letter of several bytes goes
  // completely: "3h" becomes "3E+2".
  s.erase(debut);
  s += remplace;
}

void SuffixeToExposantChiffre(std::string& s) {
  std::size_t n = utf8::longueur(s);
  if (n < 2) return;
  std::size_t i = utf8::octetDe(s, n - 2);
  // The letter counts as a prefix only right after a digit: "12c" is converted, while "cc" stays
  // as it is.
  if (!chiffreDecimal(utf8::lit(s, i))) return;
  SuffixeToExposant(s);
}

double GetFloat(std::string_view s) {
  std::string sansBl(s);
  SupprimeBlancs(sansBl);
  if (sansBl.empty()) throw EGetFloatError("Expression vide");
  std::u32string texte;
  texte.reserve(sansBl.size() + 8);
  bool exposant = false;
  std::size_t i = 0;
  while (i < sansBl.size()) {
    char32_t c = utf8::lit(sansBl, i);
    int chiffre = chiffreDeExposant(c);
    if (chiffre >= 0) {
      // Only the first character of a superscript run opens a power, so a superscript 23 becomes
      // "^23". A superscript sign opens it as well, and the digits after it continue the same
      // exponent.
      if (!exposant) texte += U'^';
      texte += static_cast<char32_t>(U'0' + chiffre);
      exposant = true;
    } else if (c == codeExposantMoins || c == codeExposantPlus) {
      texte += U'^';
      texte += c == codeExposantMoins ? U'-' : U'+';
      exposant = true;
    } else {
      texte += c;
      exposant = false;
    }
  }
  const char32_t sep = static_cast<unsigned char>(separateurDecimal);
  const char32_t autre = sep == U'.' ? U',' : U'.';
  // Both decimal marks are brought to the regional one, which the reader takes from the same
  // separateurDecimal.
  for (auto& c : texte)
    if (c == autre) c = sep;
  double v = TlecteurFloat(std::move(texte)).lit();
  // Division by zero and overflow reach the caller as NaN, not as an exception; malformed text
  // does raise one.
  if (std::isinf(v)) return kNaN;
  return v;
}

std::string NombreFormule(std::string_view t) {
  std::string r(t);
  double x = 0;
  // The comma is changed only when the whole text is one number: "1,5" becomes "1.5", whereas
  // "f(1,5)" keeps its comma as an argument separator.
  if (r.find(',') == std::string::npos || !TexteReel(r, ',', x)) return r;
  for (char& c : r)
    if (c == ',') c = '.';
  return r;
}

namespace {
// The line with each character outside quotes and comments handed to
// change(c, before, after), which gives its replacement.
template <class F>
std::string changeFormule(std::string_view ligne, F change) {
  std::string r(ligne);
  const std::size_t debut = r.find_first_not_of(' ');
  // A line whose first character after the spaces is an apostrophe or a semicolon comes back
  // unchanged.
  if (debut == std::string::npos || r[debut] == '\'' || r[debut] == ';') return r;
  bool guillemets = false;
  auto chiffre = [&r](std::size_t i) { return i < r.size() && r[i] >= '0' && r[i] <= '9'; };
  for (std::size_t i = debut; i < r.size(); ++i) {
    if (r[i] == '"') guillemets = !guillemets;
    if (guillemets) continue;
    // The text is changed in place, so the test on the character before sees the new text. This
    // holds as long as change neither makes nor removes digits, as with both callers.
    r[i] = change(r[i], i > 0 && chiffre(i - 1), chiffre(i + 1));
  }
  return r;
}
}  // namespace

std::string FormuleAffichee(std::string_view ligne, char sep) {
  if (sep != ',') return std::string(ligne);
  // A point between two digits becomes a decimal comma, and the commas already there become
  // semicolons to stay distinct: "f(1.5,2)" is shown as "f(1,5;2)".
  return changeFormule(ligne, [](char c, bool avant, bool apres) {
    if (c == '.' && avant && apres) return ',';
    return c == ',' ? ';' : c;
  });
}

std::string FormuleSaisie(std::string_view ligne, char sep) {
  if (sep != ',') return std::string(ligne);
  // The reverse of FormuleAffichee. A comma between two digits is taken as a decimal mark, so with
  // a decimal comma "f(1,2)" has one argument, 1.2, and two arguments need "f(1;2)".
  return changeFormule(ligne, [](char c, bool avant, bool apres) {
    if (c == ',' && avant && apres) return '.';
    return c == ';' ? ',' : c;
  });
}

// Gives seconds. The text is either a plain number or integer fields separated by colons, with an
// optional count of days before a "j". Unreadable text raises EConvertError.
double StrToDuree(std::string_view s) {
  std::string_view reste = s;
  std::int64_t jours = 0;
  if (auto pj = reste.find('j'); pj != std::string_view::npos) {
    if (!essaieEntier(reste.substr(0, pj), jours)) jours = 0;
    reste.remove_prefix(pj + 1);
  }
  if (jours != 0 || reste.find(':') != std::string_view::npos) {
    std::size_t c = 0;
    for (char ch : reste)
      if (ch == ':') ++c;
    auto champ = [&reste]() -> double {
      auto p = reste.find(':');
      if (p == std::string_view::npos) {
        std::string_view tout = reste;
        reste = {};
        // An empty last field, or one that is not there, counts as zero, which is why the callers
        // below can ask for three fields without counting them.
        return RogneControles(tout).empty() ? 0.0 : static_cast<double>(EntierOuErreur<std::int64_t>(tout));
      }
      double v = static_cast<double>(EntierOuErreur<std::int64_t>(reste.substr(0, p)));
      reste.remove_prefix(p + 1);
      return v;
    };
    double heures = 0, minutes = 0, secondes = 0;
    // Without days, a single colon means minutes and seconds: "2:30" is 150. With days or two
    // colons the fields start at hours: "1j2:30:15" is 86400 + 7200 + 1800 + 15 = 95415, and "1j5"
    // is one day and five hours.
    if (jours > 0 || c > 1) {
      heures = champ();
      minutes = champ();
      secondes = champ();
    } else {
      minutes = champ();
      secondes = champ();
    }
    if (!RogneControles(reste).empty())
      throw EConvertError("'" + std::string(s) + "' n'est pas une durée correcte");
    return minutes * 60 + heures * 3600 + static_cast<double>(jours) * 86400 + secondes;
  }
  std::string_view t = RogneControles(reste);
  double v = StrToReel(t);
  // StrToReel gives NaN both for a failure and for a typed "NAN", so the text itself tells them
  // apart.
  if (std::isnan(v) && !egalSansCasse(t, "NAN"))
    throw EConvertError("'" + std::string(t) + "' n'est pas une valeur numérique correcte");
  return v;
}

// Byte length of the blank at i, for a space, a no-break space or a narrow no-break space in
// UTF-8; 0 for anything else and past the end, which stops the loops of the callers.
std::size_t BlancGroupe(std::string_view s, std::size_t i) {
  if (i >= s.size()) return 0;
  if (s[i] == ' ') return 1;
  if (s.compare(i, 2, "\xC2\xA0") == 0) return 2;
  if (s.compare(i, 3, "\xE2\x80\xAF") == 0) return 3;
  return 0;
}

bool LitNombreGroupe(std::string_view s, double& v) {
  std::string compact;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) compact += s[i++];
  std::size_t groupe = 0;
  while (i < s.size() && chiffreDecimal(s[i])) compact += s[i++], ++groupe;
  // The first group has one to three digits and the following ones exactly three, so "12 000" is a
  // number but "12 30" is not.
  if (groupe == 0 || groupe > 3) return false;
  bool groupes = false;
  while (const std::size_t b = BlancGroupe(s, i)) {
    i += b;
    std::size_t n = 0;
    while (i < s.size() && chiffreDecimal(s[i])) compact += s[i++], ++n;
    if (n != 3) return false;
    groupes = true;
  }
  if (!groupes) return false;
  compact.append(s.substr(i));
  // The decimal mark is taken from the text and not from the regional setting: "12 000,5" gives
  // 12000.5 either way.
  const char sep = compact.find(',') != std::string::npos ? ',' : '.';
  return TexteReel(compact, sep, v);
}

// Reads up to three parts in the order degrees, minutes, seconds, any of which may be missing if
// the marks tell which are there. Without enDegres a degree sign is required. v is written only on
// success, so the caller can go on to other readings.
bool LitAngle(std::string_view s, bool enDegres, double& v) {
  static constexpr std::string_view degre = "\xC2\xB0";
  if (!enDegres && s.find(degre) == std::string_view::npos) return false;
  bool negatif = false;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negatif = s[i++] == '-';
  double parties[3] = {0, 0, 0};
  int rang = -1;  // of the last part read: 0 degrees, 1 minutes, 2 seconds
  int n = 0;
  bool marque = false, decimale = false;
  while (i < s.size()) {
    const std::size_t debut = i;
    while (i < s.size() && (chiffreDecimal(s[i]) || s[i] == '.' || s[i] == ',')) ++i;
    // A decimal part has to be the last one, since a fraction of a degree followed by minutes
    // would be ambiguous.
    if (i == debut || decimale || n == 3) return false;
    const std::string_view partie = s.substr(debut, i - debut);
    const std::size_t virgule = partie.find_first_of(".,");
    decimale = virgule != std::string_view::npos;
    double x;
    if (!TexteReel(partie, decimale ? partie[virgule] : '.', x)) return false;
    // The mark after the part says which it is; without one, the next.
    int r = rang + 1;
    bool marquee = true;
    // The doubled apostrophe is tested before the single one; otherwise 15'' would be taken as
    // minutes with a stray mark behind it.
    if (s.compare(i, 2, degre) == 0) i += 2, r = 0;
    else if (s.compare(i, 2, "''") == 0) i += 2, r = 2;
    else if (i < s.size() && s[i] == '\'') ++i, r = 1;
    else if (i < s.size() && s[i] == '"') ++i, r = 2;
    else marquee = false;
    marque = marque || marquee;
    // Ranks must strictly rise, which refuses both a repeated part and minutes written before
    // degrees.
    if (r <= rang || r > 2) return false;
    // virgule is npos when the part has no decimal mark, and the minimum then gives the length of
    // the part.
    if (r > 0 && (std::min(virgule, partie.size()) > 2 || x >= 60)) return false;
    parties[r] = x;
    rang = r;
    ++n;
    while (i < s.size() && s[i] == ' ') ++i;
  }
  // A single number without a mark is not claimed as an angle; it is left to the caller, which
  // reads it as an ordinary value or expression.
  if (n == 0 || (!marque && n < 2)) return false;
  v = parties[0] + parties[1] / 60 + parties[2] / 3600;
  // The sign is applied to the sum, so -12°30' is -12.5 and -0°30' keeps its minus.
  if (negatif) v = -v;
  return true;
}

namespace {

// DegreMinuteToFloat of lu, the text typed being tape (12:30 typed is read
// as 12°30): the messages quote what was typed.
double angleTape(std::string_view lu, std::string_view tape, bool enDegres) {
  const std::string_view s = RogneControles(lu);
  double v;
  if (LitAngle(s, enDegres, v)) return v;
  const bool marque = s.find("\xC2\xB0") != std::string_view::npos || s.find_first_of("'\"") != std::string_view::npos;
  bool blanc = false;  // between two digits
  for (std::size_t i = 1; i < s.size() && !blanc; ++i)
    if (const std::size_t b = BlancGroupe(s, i); b > 0 && chiffreDecimal(s[i - 1])) {
      std::size_t j = i + b;
      while (j < s.size() && s[j] == ' ') ++j;
      blanc = j < s.size() && chiffreDecimal(s[j]);
    }
  if (!marque && !blanc) return GetFloat(s);
  if (!marque && LitNombreGroupe(s, v)) return v;
  const std::string cite = "\u00AB\u00A0" + std::string(RogneControles(tape)) + "\u00A0\u00BB";
  if (marque || enDegres)
    throw EConvertError(cite +
                        " n'est pas un angle correct : minutes et secondes s'écrivent avec deux chiffres au plus "
                        "avant la virgule et restent sous 60, la virgule seulement dans la dernière partie "
                        "(12°30'15\", ou 12 30 15 pour une grandeur en °)");
  throw EConvertError(cite +
                      " n'est pas un nombre correct : un blanc entre des chiffres n'y sépare que les milliers "
                      "(12 000 ; degrés, minutes et secondes seulement pour une grandeur en °)");
}

}  // namespace

double DegreMinuteToFloat(std::string_view s, bool enDegres) { return angleTape(s, s, enDegres); }

double DegMinSecToFloat(std::string_view d, std::string_view m, std::string_view s) {
  std::string_view deg = RogneControles(d);
  bool negatif = false;
  // The sign is taken from the text because the integer -0 would lose it: degrees "-0" with
  // minutes "30" give -0.5.
  if (!deg.empty() && deg[0] == '-') {
    negatif = true;
    deg.remove_prefix(1);
  }
  double r = static_cast<double>(EntierOuErreur<std::int64_t>(deg)) + static_cast<double>(EntierOuErreur<std::int64_t>(m)) / 60 +
             StrToReel(s) / 3600;
  return negatif ? -r : r;
}

double StrToValeur(std::string_view s, TnombreFormat format, bool enDegres) {
  switch (format) {
    case fLongueDuree:
      return StrToDuree(s);
    case fDateTime: {
      std::string_view t = RogneControles(s);
      double jours = 0, fraction = 0;
      auto blanc = t.find(' ');
      bool ok;
      if (blanc == std::string_view::npos) {
        // With no blank, a colon tells a time from a date. A time alone leaves the day at 0.
        ok = t.find(':') != std::string_view::npos ? litHeure(t, fraction) : litDate(t, jours);
      } else {
        ok = litDate(t.substr(0, blanc), jours) && litHeure(RogneControles(t.substr(blanc + 1)), fraction);
      }
      if (!ok) throw EConvertError("'" + std::string(t) + "' n'est pas une date et heure correcte");
      return dateHeure(jours, fraction);
    }
    case fDate: {
      std::string_view t = RogneControles(s);
      double jours = 0;
      if (!litDate(t, jours)) throw EConvertError("'" + std::string(t) + "' n'est pas une date correcte");
      return jours;
    }
    case fTime: {
      std::string_view t = RogneControles(s);
      double fraction = 0;
      if (!litHeure(t, fraction)) throw EConvertError("'" + std::string(t) + "' n'est pas une heure correcte");
      return fraction;
    }
    default:
      break;
  }
  std::string t(s);
  if (auto p = t.find(':'); p != std::string::npos) {
    // The first colon becomes a degree sign and the second an apostrophe, so "12:30:15" reaches
    // LitAngle as 12°30'15. The original s is passed along so that error messages quote what was
    // typed.
    t.replace(p, 1, "\u00B0");
    if (auto q = t.find(':'); q != std::string::npos) t[q] = '\'';
  }
  if (t.find('"') == std::string::npos) {
    if (auto p = t.find("''"); p != std::string::npos) t.replace(p, 2, "\"");
  }
  return angleTape(t, s, enDegres);
}

double LitFloatTexte(std::string_view valeurLue, double defaut) {
  // The default stands in for an empty text only; an unreadable one gives NaN.
  if (valeurLue.empty()) return defaut;
  return StrToReel(valeurLue);
}

int ValeurChiffre(char32_t ch) {
  if (chiffreDecimal(ch)) return static_cast<int>(ch - U'0');
  // Superscript digits count as digits too. Any other character gives 0, so the result does not
  // tell it from a zero.
  int c = chiffreDeExposant(ch);
  return c >= 0 ? c : 0;
}

bool ToucheValidation(int codeTouche) {
  return codeTouche == 9 || codeTouche == 13 || (codeTouche >= 37 && codeTouche <= 40);
}

// A refused key is set to 0 and an accepted one is left as it is, except that a comma or a point
// becomes the regional decimal mark.
void FiltreToucheReel(char32_t& touche) {
  if (touche == U',' || touche == U'.') {
    touche = static_cast<unsigned char>(separateurDecimal);
    return;
  }
  switch (touche) {
    case 8: case 9: case 13:
    case U'(': case U')': case U'*': case U'+': case U'-': case U'/': case U'^':
    case U'E': case U'G': case U'I': case U'M': case U'P': case U'T':
    case U'c': case U'e': case U'f': case U'i': case U'k': case U'm': case U'n': case U'p':
    case U'\u00B5': case U'\u03A0': case U'\u03C0':
      return;
    default:
      if (chiffreDecimal(touche)) return;
      touche = 0;
  }
}

void FiltreToucheEntier(char32_t& touche) {
  if (touche == 8 || touche == 9 || touche == 13 || touche == U'%' || touche == U'\'' ||
      touche == U'.' || chiffreDecimal(touche))
    return;
  touche = 0;
}

bool LitValeurSpeciale(std::string_view t, double& x) {
  bool negatif = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negatif = t.front() == '-';
    t.remove_prefix(1);
  }
  if (egalSansCasse(t, "NAN")) {
    // A sign before NAN is accepted and has no effect.
    x = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  if (egalSansCasse(t, "INF") || egalSansCasse(t, "INFINITY")) {
    x = negatif ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  return false;
}

namespace {

// The exact powers of ten of a double.
constexpr double puissancesDixExactes[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Eight ASCII digits at p: their value in v (the test and the sum of
// the eight at once, in one 64-bit word).
bool huitChiffres(const char* p, std::uint64_t& v) {
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  // A byte is a digit when its high half is 3 and is still 3 after adding 6: the colon, 0x3A,
  // becomes 0x40 and fails. The two halves are merged so that one comparison checks eight bytes.
  if ((((x & 0xF0F0F0F0F0F0F0F0u) | (((x + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) >> 4))) !=
      0x3333333333333333u)
    return false;
  x -= 0x3030303030303030u;
  // Joins neighbouring digits into pairs, the first character being in the low byte: "12345678"
  // leaves 12, 34, 56 and 78 in every other byte. The products below weigh them in the upper 32
  // bits: 12000000 + 340000 + 5600 + 78. Both steps depend on little-endian byte order.
  x = x * 10 + (x >> 8);
  v = ((x & 0x000000FF000000FFu) * (100 + (1000000ull << 32)) +
       ((x >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32))) >>
      32;
  return true;
}

// The digits from p on, into m; their count in chiffres.
const char* litChiffres(const char* p, const char* fin, std::uint64_t& m, int& chiffres) {
  // In locals: the bytes read could be the referenced variables.
  std::uint64_t valeur = m;
  const char* const debut = p;
  // Continues the value already in m, so reading "12" and then "5" gives 125. The sum may wrap on
  // a long run of digits; the caller must check the count before trusting it.
  for (std::uint64_t huit; fin - p >= 8 && huitChiffres(p, huit); p += 8) valeur = valeur * 100000000u + huit;
  for (; p < fin && static_cast<unsigned char>(*p - '0') <= 9; ++p) valeur = valeur * 10 + static_cast<unsigned>(*p - '0');
  m = valeur;
  chiffres += static_cast<int>(p - debut);
  return p;
}

}  // namespace

// Returns the position after the number, or null when the number does not start with a digit
// (after an optional minus) or cannot be computed exactly by this method. Null therefore calls for
// a slower reader, not for an error. v is written only on success.
const char* LitDecimalExact(const char* p, const char* fin, double& v, bool virgule, bool plusExposant) {
  const bool negatif = p < fin && *p == '-';
  p += negatif;
  std::uint64_t m = 0;
  int chiffres = 0;
  const char* const debutEntier = p;
  p = litChiffres(p, fin, m, chiffres);
  if (p == debutEntier) return nullptr;
  int decimales = 0;
  if (p < fin && (*p == '.' || (virgule && *p == ','))) {
    const int avant = chiffres;
    p = litChiffres(p + 1, fin, m, chiffres);
    decimales = chiffres - avant;
  }
  // Nineteen digits fit in 64 bits without wrapping, and integers up to 2^53 convert to a double
  // without rounding.
  if (chiffres > 19 || m > (std::uint64_t{1} << 53)) return nullptr;
  int exposant = 0;
  if (p < fin && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool exposantNegatif = p < fin && *p == '-';
    p += exposantNegatif || (plusExposant && p < fin && *p == '+');
    const char* const debutExposant = p;
    // Stops after four exponent digits, which keeps the sum small. A fifth digit stays unread, so
    // the returned position falls short of the end and TexteReel takes its general path.
    for (; p < fin && static_cast<unsigned char>(*p - '0') <= 9 && p - debutExposant < 4; ++p)
      exposant = exposant * 10 + (*p - '0');
    if (p == debutExposant) return nullptr;
    if (exposantNegatif) exposant = -exposant;
  }
  exposant -= decimales;
  if (exposant < -22 || exposant > 22) return nullptr;
  const double x = static_cast<double>(m);
  // Both operands are exact, 10^22 being the last power of ten a double holds exactly, so the
  // single operation rounds once and gives the nearest double. "12.5" is 125 / 10, and "1.5e3" is
  // 15 * 100.
  v = exposant < 0 ? x / puissancesDixExactes[-exposant] : x * puissancesDixExactes[exposant];
  if (negatif) v = -v;
  return p;
}
