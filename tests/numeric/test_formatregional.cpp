// Regional settings made from the facts of the user's locale. The patterns,
// decimal points and month names below are those Qt 6.4 (Debian 12) gives
// for each locale: QLocale::dateFormat(ShortFormat),
// QLocale::timeFormat(LongFormat), decimalPoint(), monthName(m, ...).
#include <gtest/gtest.h>

#include <cmath>

#include "numeric/formatregional.h"
#include "numeric/options.h"

namespace {

TfaitsLocale faits(const char* date, const char* heure, char decimal) {
  TfaitsLocale f;
  f.formatDate = date;
  f.formatHeure = heure;
  f.separateurDecimal = decimal;
  return f;
}

TEST(FormatSettingsDeLocale, MotifsEtSeparateurs) {
  const struct {
    const char* locale;
    const char* date;
    const char* heure;
    char decimal;
    const char* formatDate;
    char separateurDate;
    const char* formatHeure;
    char separateurHeure;
    char separateurListe;
  } cas[] = {
      {"fr_FR", "dd/MM/yyyy", "HH:mm:ss t", ',', "dd/mm/yyyy", '/', "hh:nn:ss", ':', ';'},
      {"en_US", "M/d/yy", "h:mm:ss AP t", '.', "m/d/yy", '/', "h:nn:ss", ':', ','},
      {"de_DE", "dd.MM.yy", "HH:mm:ss t", ',', "dd.mm.yy", '.', "hh:nn:ss", ':', ';'},
      {"sv_SE", "yyyy-MM-dd", "HH:mm:ss t", ',', "yyyy-mm-dd", '-', "hh:nn:ss", ':', ';'},
      // Literal words between the fields: the separator stays ':'.
      {"fr_CA", "yyyy-MM-dd", "HH 'h' mm 'min' ss 's' t", ',', "yyyy-mm-dd", '-', "hh:nn:ss", ':', ';'},
      {"ja_JP", "yyyy/MM/dd", "H\u6642mm\u5206ss\u79D2 t", '.', "yyyy/mm/dd", '/', "h:nn:ss", ':', ','},
      // Weekday names and milliseconds dropped, month names kept.
      {"-", "dddd, d MMM yyyy", "HH.mm.ss.zzz", ',', "d mmm yyyy", ' ', "hh.nn.ss", '.', ';'},
  };
  for (const auto& c : cas) {
    const TFormatSettings fs = FormatSettingsDeLocale(faits(c.date, c.heure, c.decimal));
    EXPECT_EQ(fs.ShortDateFormat, c.formatDate) << c.locale;
    EXPECT_EQ(fs.DateSeparator, c.separateurDate) << c.locale;
    EXPECT_EQ(fs.ShortTimeFormat, c.formatHeure) << c.locale;
    EXPECT_EQ(fs.TimeSeparator, c.separateurHeure) << c.locale;
    EXPECT_EQ(fs.ListSeparator, c.separateurListe) << c.locale;
  }
}

TEST(FormatSettingsDeLocale, FaitsIncompletsGardentLeFrancais) {
  const TFormatSettings francais;
  for (const auto& [date, heure] : std::initializer_list<std::pair<const char*, const char*>>{
           {"", ""}, {"MM/yyyy", "mm:ss"}, {"'le' d", "AP"}, {"d/M/y/d", "h:m:s:z:h"}}) {
    const TFormatSettings fs = FormatSettingsDeLocale(faits(date, heure, ','));
    EXPECT_EQ(fs.ShortDateFormat, francais.ShortDateFormat) << date;
    EXPECT_EQ(fs.DateSeparator, francais.DateSeparator) << date;
    EXPECT_EQ(fs.ShortTimeFormat, francais.ShortTimeFormat) << heure;
    EXPECT_EQ(fs.TimeSeparator, francais.TimeSeparator) << heure;
    EXPECT_EQ(fs.ShortMonthNames, francais.ShortMonthNames);
    EXPECT_EQ(fs.LongMonthNames, francais.LongMonthNames);
  }
}

TEST(FormatSettingsDeLocale, NomsDesMoisEtLectureDesDates) {
  TfaitsLocale f = faits("M/d/yy", "h:mm:ss AP t", '.');
  f.moisCourts = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  f.moisLongs = {"January", "February", "March",     "April",   "May",      "June",
                 "July",    "August",   "September", "October", "November", "December"};
  const TFormatSettings fs = FormatSettingsDeLocale(f);
  EXPECT_EQ(fs.ShortMonthNames[2], "Feb");
  EXPECT_EQ(fs.LongMonthNames[12], "December");
  // Month first under this locale: 3/4/24 is the 4th of March 2024.
  double jours = 0;
  ASSERT_TRUE(StrToDateFS("3/4/24", jours, fs));
  EXPECT_EQ(jours, JoursDepuis1899(2024, 3, 4));
  EXPECT_EQ(FormatDateTimeFS("d mmm yyyy", jours, fs), "4 Mar 2024");
  // One missing month name: the French names stay.
  f.moisCourts[5].clear();
  EXPECT_EQ(FormatSettingsDeLocale(f).ShortMonthNames[2], "f\u00E9vr.");
}

// A date with its time written to the second reads back within half a
// second of its instant, whatever its fraction of a second: one rounded up
// to midnight is written on the next day.
TEST(FormatSettingsDeLocale, DateHeureEcriteALaSecondePres) {
  for (const double jour : {JoursDepuis1899(2026, 12, 17), JoursDepuis1899(2026, 12, 31), JoursDepuis1899(2028, 2, 28)})
    for (const double secondes : {0.0, 0.4, 0.5, 43199.5, 86399.0, 86399.4, 86399.5, 86399.6, 86399.999}) {
      const double instant = jour + secondes / 86400;
      const std::string texte = FormatDateTimeFS("dd/mm/yyyy hh:nn:ss", instant);
      double relu = 0;
      ASSERT_TRUE(StrToDateTimeFS(texte, relu)) << texte;
      EXPECT_LE(std::fabs(relu - instant) * 86400, 0.5 + 1e-6) << texte << " pour " << secondes << " s";
    }
}

// The locale's facts set the program's decimal separator and its regional
// settings together.
TEST(FormatSettingsDeLocale, ReglagesDuProgramme) {
  AppliqueReglagesRegionaux(faits("M/d/yy", "h:mm:ss AP", '.'));
  EXPECT_EQ(separateurDecimal, '.');
  EXPECT_EQ(FormatSettings.ListSeparator, FormatSettingsDeLocale(faits("M/d/yy", "h:mm:ss AP", '.')).ListSeparator);
  EXPECT_EQ(FormatSettings.ShortDateFormat, FormatSettingsDeLocale(faits("M/d/yy", "h:mm:ss AP", '.')).ShortDateFormat);
  AppliqueReglagesRegionaux(faits("dd/MM/yyyy", "HH:mm:ss", ','));
  EXPECT_EQ(separateurDecimal, ',');
  EXPECT_EQ(FormatSettings.ShortDateFormat, FormatSettingsDeLocale(faits("dd/MM/yyyy", "HH:mm:ss", ',')).ShortDateFormat);
  RazFormatSettings();
}

}  // namespace
