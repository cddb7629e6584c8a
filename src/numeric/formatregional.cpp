/*
 * Reads and writes dates and times as text, and derives the patterns, separators and month names
 * for this from a locale's facts. A date becomes a day number and a time a fraction of a day, so a
 * combined text is their sum, and formatting splits that sum again with floor. Locale patterns are
 * translated first, since minutes are 'n' in the patterns written here and 'm' means the month.
 * The program-wide FormatSettings is shared state: AppliqueReglagesRegionaux replaces it, then
 * FixeSeparateurDecimal adjusts its list separator to the user's choice.
 */
#include "numeric/formatregional.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

#include "numeric/caracteres.h"
#include "numeric/entier.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/modules.h"
#include "numeric/options.h"

// The parsers and the formatter take this object as their default argument, so a call without
// explicit settings follows its current content.
TFormatSettings FormatSettings;

void RazFormatSettings() { FormatSettings = TFormatSettings(); }

namespace {

// A part of a date or time: digits only, blanks around allowed.
bool entierTexte(std::string_view s, int& v) {
  // Requiring a digit first refuses "-5" and "+5", so callers need to test only upper limits on
  // times. An empty field fails too.
  s = RogneBlancs(s);
  return !s.empty() && chiffreDecimal(static_cast<unsigned char>(s.front())) && TexteEntier(s, v);
}

// Uses local time, so the year changes at the user's midnight; tm_year counts from 1900.
int anneeCourante() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_year + 1900;
}

// Order of day, month and year in a date pattern: indexes 0..2 in the text.
void ordreChamps(std::string_view motif, int& iJour, int& iMois, int& iAnnee) {
  iJour = iMois = iAnnee = -1;
  int n = 0;
  char precedent = 0;
  for (char c : motif) {
    // Setting bit 0x20 lowers ASCII letters, so "DD/MM/YYYY" is read like "dd/mm/yyyy".
    const char l = static_cast<char>(c | 0x20);
    // A run of one letter counts as a single field, and only its first run gives the index:
    // "m/d/yy" yields month 0, day 1, year 2.
    if ((l == 'd' || l == 'm' || l == 'y') && l != precedent) {
      if (l == 'd' && iJour < 0) iJour = n++;
      else if (l == 'm' && iMois < 0) iMois = n++;
      else if (l == 'y' && iAnnee < 0) iAnnee = n++;
    }
    precedent = (l == 'd' || l == 'm' || l == 'y') ? l : 0;
  }
  // An incomplete pattern falls back to day, month, year, so callers can index their arrays
  // without meeting -1.
  if (iJour < 0 || iMois < 0 || iAnnee < 0) {
    iJour = 0;
    iMois = 1;
    iAnnee = 2;
  }
}

}  // namespace

bool DateValide(std::int64_t annee, std::int64_t mois, std::int64_t jour) {
  // The month is checked before it indexes joursMois.
  if (annee < 1 || annee > 9999 || mois < 1 || mois > 12 || jour < 1) return false;
  static constexpr int joursMois[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Century years are leap only when divisible by 400: 2000 has a 29 February, 1900 does not.
  const bool bissextile = (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0;
  return jour <= joursMois[mois - 1] + (mois == 2 && bissextile ? 1 : 0);
}

double JoursDepuis1899(int annee, int mois, int jour) {
  using namespace std::chrono;
  // The date must already be valid, as StrToDateFS ensures with DateValide. 1 January 1900 gives
  // 2, and dates before the origin give negative numbers.
  const sys_days d = year{annee} / month{static_cast<unsigned>(mois)} / day{static_cast<unsigned>(jour)};
  const sys_days origine = year{1899} / December / day{30};
  return static_cast<double>((d - origine).count());
}

bool StrToDateFS(std::string_view s, double& jours, const TFormatSettings& fs) {
  s = RogneBlancs(s);
  int champs[3] = {0, 0, 0};
  std::size_t longueurs[3] = {0, 0, 0};
  int n = 0;
  std::size_t debut = 0;
  // The loop goes one step past the last character so that the end of the text closes the last
  // field.
  for (std::size_t i = 0; i <= s.size(); ++i) {
    const bool fin = i == s.size();
    if (fin || s[i] == fs.DateSeparator || s[i] == '/' || s[i] == '-' || s[i] == '.') {
      if (n >= 3) return false;
      if (!entierTexte(s.substr(debut, i - debut), champs[n])) return false;
      // The length is kept because the value alone cannot tell "49" from "0049"; only a year of
      // one or two characters gets a century.
      longueurs[n] = RogneBlancs(s.substr(debut, i - debut)).size();
      ++n;
      debut = i + 1;
    }
  }
  if (n < 2) return false;
  int iJ, iM, iA;
  ordreChamps(fs.ShortDateFormat, iJ, iM, iA);
  int jour, mois, annee;
  if (n == 3) {
    jour = champs[iJ];
    mois = champs[iM];
    annee = champs[iA];
    if (longueurs[iA] <= 2) annee += annee < 50 ? 2000 : 1900;
  } else {
    // Without a year: day and month in their relative order.
    const bool jourAvant = iJ < iM;
    jour = jourAvant ? champs[0] : champs[1];
    mois = jourAvant ? champs[1] : champs[0];
    annee = anneeCourante();
  }
  // jours is written only once the date is valid, so a failure leaves the caller's value
  // untouched.
  if (!DateValide(annee, mois, jour)) return false;
  jours = JoursDepuis1899(annee, mois, jour);
  return true;
}

bool StrToTimeFS(std::string_view s, double& fraction, const TFormatSettings& fs) {
  s = RogneBlancs(s);
  std::string_view champs[3];
  int n = 0;
  std::size_t debut = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == fs.TimeSeparator || s[i] == ':') {
      if (n >= 3) return false;
      champs[n++] = s.substr(debut, i - debut);
      debut = i + 1;
    }
  }
  int h = 0, m = 0;
  double sec = 0;
  if (!entierTexte(champs[0], h)) return false;
  if (n >= 2 && !entierTexte(champs[1], m)) return false;
  if (n == 3) {
    std::string_view t = RogneBlancs(champs[2]);
    // Either decimal mark is accepted, whatever separateurDecimal holds. Without one, p is npos
    // and the whole field is the integer part.
    std::size_t p = t.find_first_of(".,");
    int entiere = 0;
    if (!entierTexte(t.substr(0, p), entiere)) return false;
    sec = entiere;
    if (p != std::string_view::npos) {
      std::string_view f = t.substr(p + 1);
      double echelle = 0.1;
      for (char c : f) {
        if (c < '0' || c > '9') return false;
        // Each digit adds a tenth of the previous weight: "7.25" gives 7 + 0.2 + 0.05.
        sec += (c - '0') * echelle;
        echelle /= 10;
      }
    }
  }
  if (h > 23 || m > 59 || sec >= 60) return false;
  // For example, 8:30 gives 30600 / 86400, about 0.354.
  fraction = (h * 3600.0 + m * 60.0 + sec) / 86400.0;
  return true;
}

bool StrToDateTimeFS(std::string_view s, double& jours, const TFormatSettings& fs) {
  s = RogneBlancs(s);
  const std::size_t blanc = s.find(' ');
  if (blanc == std::string_view::npos) {
    // The date is tried first, so a text that fits both forms, such as "12.05" under an ordinary
    // date pattern, is a date.
    if (StrToDateFS(s, jours, fs)) return true;
    return StrToTimeFS(s, jours, fs);
  }
  double d = 0, t = 0;
  if (!StrToDateFS(s.substr(0, blanc), d, fs)) return false;
  if (!StrToTimeFS(s.substr(blanc + 1), t, fs)) return false;
  jours = d + t;
  return true;
}

std::string FormatDateTimeFS(std::string_view motif, double jours, const TFormatSettings& fs) {
  // The bound keeps the conversion to int and the calendar year within range: 3e6 days is a little
  // over 8200 years.
  if (!std::isfinite(jours) || std::fabs(jours) > 3e6) return "";
  using namespace std::chrono;
  // floor, unlike truncation, keeps the time of day positive before the origin: -0.25 is 18:00 on
  // 29 December 1899.
  double jourEntier = std::floor(jours);
  std::int64_t secondes = arrondiEntier64((jours - jourEntier) * 86400.0);
  // Rounded up to midnight: the next day's 00:00:00, not the same day's.
  if (secondes >= 86400) secondes -= 86400, jourEntier += 1;
  const sys_days origine = year{1899} / December / day{30};
  const sys_days d = origine + days{static_cast<int>(jourEntier)};
  const year_month_day ymd{d};
  const int annee = static_cast<int>(ymd.year());
  const int mois = static_cast<int>(static_cast<unsigned>(ymd.month()));
  const int jour = static_cast<int>(static_cast<unsigned>(ymd.day()));
  const int h = static_cast<int>(secondes / 3600 % 24), mi = static_cast<int>(secondes / 60 % 60),
            se = static_cast<int>(secondes % 60);
  auto nombre = [](int v, int largeur) {
    std::string t = std::to_string(v);
    while (static_cast<int>(t.size()) < largeur) t.insert(t.begin(), '0');
    return t;
  };
  std::string r;
  std::size_t i = 0;
  while (i < motif.size()) {
    const char c = static_cast<char>(motif[i] | 0x20);
    std::size_t n = 1;
    while (i + n < motif.size() && static_cast<char>(motif[i + n] | 0x20) == c) ++n;
    switch (c) {
      case 'd': r += nombre(jour, n >= 2 ? 2 : 1); break;
      case 'm':
        // The name tables have an empty entry 0, so the month number 1..12 is the index.
        if (n >= 4) r += fs.LongMonthNames[static_cast<std::size_t>(mois)];
        else if (n == 3) r += fs.ShortMonthNames[static_cast<std::size_t>(mois)];
        else r += nombre(mois, static_cast<int>(n));
        break;
      case 'y': r += n <= 2 ? nombre(annee % 100, 2) : nombre(annee, 4); break;
      case 'h': r += nombre(h, n >= 2 ? 2 : 1); break;
      case 'n': r += nombre(mi, n >= 2 ? 2 : 1); break;
      case 's': r += nombre(se, n >= 2 ? 2 : 1); break;
      default: r.append(motif.substr(i, n)); break;
    }
    i += n;
  }
  return r;
}

namespace {

// The fields of a locale pattern, in order, each converted by convertit
// (the letter and its count; an empty result drops the field), and the
// first character between two fields that sep accepts. Quoted literals are
// dropped.
template <class Convertit, class Accepte>
void champsMotif(std::string_view motif, Convertit convertit, Accepte sep, std::vector<std::string>& champs,
                 char& separateur) {
  champs.clear();
  separateur = 0;
  // Stays false until a field is kept, so in "dddd, d/M/yyyy" the comma after the dropped weekday
  // is not taken and '/' becomes the separator.
  bool entreChamps = false;
  std::size_t i = 0;
  while (i < motif.size()) {
    const char c = motif[i];
    if (c == '\'') {
      // 'literal', '' for a quote: dropped.
      ++i;
      // A doubled quote stays inside the literal; an unclosed literal runs to the end of the
      // pattern.
      while (i < motif.size()) {
        if (motif[i] == '\'') {
          if (i + 1 < motif.size() && motif[i + 1] == '\'') {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      continue;
    }
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      std::size_t n = 1;
      while (i + n < motif.size() && motif[i + n] == c) ++n;
      std::string champ = convertit(c, n);
      if (!champ.empty()) {
        champs.push_back(std::move(champ));
        entreChamps = true;
      }
      i += n;
      continue;
    }
    if (entreChamps && separateur == 0 && sep(c)) separateur = c;
    ++i;
  }
}

std::string joint(const std::vector<std::string>& champs, char sep) {
  std::string r;
  for (std::size_t k = 0; k < champs.size(); ++k) {
    if (k > 0) r += sep;
    r += champs[k];
  }
  return r;
}

}  // namespace

TFormatSettings FormatSettingsDeLocale(const TfaitsLocale& faits) {
  TFormatSettings fs;
  std::vector<std::string> champs;
  char sep = 0;

  // "M/d/yy" becomes the fields "m", "d", "yy" with separator '/'. Bytes from 0x80 up are refused,
  // as one char cannot hold a multi-byte UTF-8 character.
  champsMotif(
      faits.formatDate,
      [](char c, std::size_t n) -> std::string {
        if (c == 'd' && n <= 2) return std::string(n, 'd');  // ddd, dddd: weekday names
        if (c == 'M') return std::string(std::min<std::size_t>(n, 4), 'm');
        if (c == 'y') return n == 2 ? "yy" : "yyyy";
        return {};
      },
      [](char c) { return static_cast<unsigned char>(c) < 0x80; }, champs, sep);
  bool jour = false, mois = false, annee = false;
  for (const std::string& c : champs) {
    jour = jour || c[0] == 'd';
    mois = mois || c[0] == 'm';
    annee = annee || c[0] == 'y';
  }
  // Separator and pattern change together or not at all; a pattern lacking a field, or repeating
  // one, leaves both defaults.
  if (champs.size() == 3 && jour && mois && annee) {
    fs.DateSeparator = sep != 0 ? sep : '/';
    fs.ShortDateFormat = joint(champs, fs.DateSeparator);
  }

  // "h:mm:ss AP" becomes "h:nn:ss". Blanks are refused as separators, so one before a half-day
  // mark is not picked up.
  champsMotif(
      faits.formatHeure,
      [](char c, std::size_t n) -> std::string {
        const std::size_t k = std::min<std::size_t>(n, 2);
        if (c == 'H' || c == 'h') return std::string(k, 'h');
        if (c == 'm') return std::string(k, 'n');
        if (c == 's') return std::string(k, 's');
        return {};  // AP, milliseconds, zone
      },
      [](char c) { return c != ' ' && static_cast<unsigned char>(c) < 0x80; }, champs, sep);
  if (!champs.empty() && champs[0][0] == 'h' && champs.size() <= 3) {
    fs.TimeSeparator = sep != 0 ? sep : ':';
    fs.ShortTimeFormat = joint(champs, fs.TimeSeparator);
  }

  fs.ListSeparator = faits.separateurDecimal == ',' ? ';' : ',';
  auto complets = [](const std::array<std::string, 12>& noms) {
    for (const std::string& n : noms)
      if (n.empty()) return false;
    return true;
  };
  // A table is taken only when complete, which avoids mixing the locale's names with the French
  // defaults.
  if (complets(faits.moisCourts))
    for (std::size_t m = 0; m < 12; ++m) fs.ShortMonthNames[m + 1] = faits.moisCourts[m];
  if (complets(faits.moisLongs))
    for (std::size_t m = 0; m < 12; ++m) fs.LongMonthNames[m + 1] = faits.moisLongs[m];
  return fs;
}

// Part of the core's one reset (numeric/modules.h).
namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation.
[[maybe_unused]] const bool razEnregistreFormatregional = EnregistreRaz(RazFormatSettings);
}  // namespace

void AppliqueReglagesRegionaux(const TfaitsLocale& faits) {
  // The system separator must be stored before FixeSeparateurDecimal, which may fall back on it,
  // and FormatSettings replaced before it too, or the new object would overwrite the list
  // separator it sets.
  separateurDecimalSysteme = faits.separateurDecimal;
  FormatSettings = FormatSettingsDeLocale(faits);
  FixeSeparateurDecimal(choixSeparateurDecimal);
}

void FixeSeparateurDecimal(int choix) {
  choixSeparateurDecimal = choix == separateurPoint || choix == separateurVirgule ? choix : separateurSysteme;
  separateurDecimal = choixSeparateurDecimal == separateurPoint     ? '.'
                      : choixSeparateurDecimal == separateurVirgule ? ','
                                                                    : separateurDecimalSysteme;
  // The list separator must differ from the decimal one, so a user who picks the point under a
  // comma locale gets ',' here instead of ';'.
  FormatSettings.ListSeparator = separateurDecimal == ',' ? ';' : ',';
}
