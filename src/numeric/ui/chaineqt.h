#pragma once
// Strings between the core (UTF-8 std::string) and Qt (QString).
#include <QLineEdit>
#include <QString>
#include <string>

inline QString enQt(const std::string& s) { return QString::fromStdString(s); }
inline std::string enStd(const QString& s) { return s.toStdString(); }
inline std::string enStd(const QLineEdit* e) { return e->text().toStdString(); }
