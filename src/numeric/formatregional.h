// Regional settings used to read and write dates and times (day order and
// separator, time separator, month names) and the list separator. French
// by default; the shell sets them from the user's locale at start-up. Day
// numbers count whole days from 30 December 1899, the time of day being the
// fraction of a day.
#pragma once
#include <cstdint>
#include <array>
#include <string>
#include <string_view>

struct TFormatSettings {
  char DateSeparator = '/';
  char TimeSeparator = ':';
  char ListSeparator = ';';
  // Order of the fields given by the letters d, m, y ("dd/mm/yyyy").
  std::string ShortDateFormat = "dd/mm/yyyy";
  std::string ShortTimeFormat = "hh:nn:ss";
  // Entries 1..12.
  std::array<std::string, 13> ShortMonthNames{"",     "janv.", "févr.", "mars", "avr.",
                                              "mai",  "juin",  "juil.", "août", "sept.",
                                              "oct.", "nov.",  "déc."};
  std::array<std::string, 13> LongMonthNames{"",        "janvier", "février",  "mars",
                                             "avril",   "mai",     "juin",     "juillet",
                                             "août",    "septembre", "octobre", "novembre",
                                             "décembre"};
};

// The program-wide settings.
extern TFormatSettings FormatSettings;
// Back to the French defaults.
void RazFormatSettings();

// What the shell reads of the user's locale, patterns in the locale
// library's notation (d, M, y; H or h, m, s; AP for the half-day; quoted
// literals).
struct TfaitsLocale {
  std::string formatDate;   // short date pattern: "dd/MM/yyyy", "M/d/yy"
  std::string formatHeure;  // time pattern: "HH:mm:ss", "h:mm:ss AP"
  char separateurDecimal = ',';
  std::array<std::string, 12> moisCourts, moisLongs;  // January first
};
// The regional settings of those facts: date fields and separator from the
// date pattern (weekday names dropped), time fields and separator from the
// time pattern (half-day marks, milliseconds and zones dropped), list
// separator ';' under a decimal comma and ',' otherwise, month names when
// all twelve are given. What the facts leave out or cannot express keeps
// its French default.
TFormatSettings FormatSettingsDeLocale(const TfaitsLocale& faits);
// The program's decimal separator and regional settings from the locale's
// facts.
void AppliqueReglagesRegionaux(const TfaitsLocale& faits);
// The user's choice of separator (separateurSysteme, separateurPoint,
// separateurVirgule; anything else is the system's): separateurDecimal and
// the list separator follow it. A choice made before the locale is read is
// kept when it is.
void FixeSeparateurDecimal(int choix);

// A date written with the fields in the order of fs.ShortDateFormat,
// separated by fs.DateSeparator, '/', '-' or '.'; two-digit years 00..49 are
// 2000..2049, 50..99 1950..1999; without a year, the current year. False
// when the text is not a valid date.
bool StrToDateFS(std::string_view s, double& jours, const TFormatSettings& fs = FormatSettings);
// A time h[:m[:s[.fraction]]] (fs.TimeSeparator or ':') as a fraction of a
// day. False when it is not a valid time.
bool StrToTimeFS(std::string_view s, double& fraction, const TFormatSettings& fs = FormatSettings);
// A date, a blank, then a time (either may be alone).
bool StrToDateTimeFS(std::string_view s, double& jours, const TFormatSettings& fs = FormatSettings);
// A day number written with a pattern of d, dd, m, mm, mmm, mmmm, yy, yyyy,
// h, hh, n, nn, s, ss; other characters are copied. NaN and infinities give "".
std::string FormatDateTimeFS(std::string_view motif, double jours,
                             const TFormatSettings& fs = FormatSettings);
// Day number of a calendar date (no check).
double JoursDepuis1899(int annee, int mois, int jour);
// A day of the calendar (Gregorian, years 1 to 9999, leap years counted).
bool DateValide(std::int64_t annee, std::int64_t mois, std::int64_t jour);
