#pragma once
// Strings between the core (std::string of bytes, UTF-8 as a rule) and Qt
// (QString). A byte that is not part of well-formed UTF-8 (a file name in
// Latin-1, as the system hands it over) travels in the QString as the lone
// low surrogate U+DC00 + byte and comes back as that byte: such a name still
// names its file after the round trip (it shows as a replacement mark).
#include <QLineEdit>
#include <QString>
#include <string>

QString enQt(const std::string& s);
std::string enStd(const QString& s);
inline std::string enStd(const QLineEdit* e) { return enStd(e->text()); }
