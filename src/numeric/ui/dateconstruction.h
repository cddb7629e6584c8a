#pragma once
// The day the program was built, as its about box and the configuration
// program's title show it (French month names whatever the locale).
#include <QDate>
#include <QLocale>
#include <QString>

// The compiler's __DATE__ ("Dec 16 2026", day padded with a blank) read as a date.
inline QDate DateConstructionDe(const char* date) {
  return QLocale::c().toDate(QString::fromLatin1(date).simplified(), QStringLiteral("MMM d yyyy"));
}
inline QDate DateConstruction() { return DateConstructionDe(__DATE__); }

// "16 décembre 2026".
inline QString DateConstructionLongue() {
  return QLocale(QLocale::French).toString(DateConstruction(), QStringLiteral("d MMMM yyyy"));
}
// "16/12/2026".
inline QString DateConstructionCourte() { return DateConstruction().toString(QStringLiteral("dd/MM/yyyy")); }
