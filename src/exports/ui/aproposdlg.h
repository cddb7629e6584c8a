// The about box ("à &propos") and the ephemerides window ("Ephémérides
// IMCCE"): both open a web page in the user's browser.
#pragma once
#include <QDialog>
#include <functional>

class QUrl;

// The way a web page is opened (the desktop's browser; tests record it).
extern std::function<bool(const QUrl&)> ouvreAdresseWeb;

inline constexpr const char* adresseMiseAJour = "https://korvanel.org/miseajour2008.html";
inline constexpr const char* adresseEphemerides = "https://ssp.imcce.fr/forms/ephemeris";

class TAboutBox : public QDialog {
  Q_OBJECT
public:
  explicit TAboutBox(QWidget* parent = nullptr);
  void VersionBtnClick();
};

class TEphemerForm : public QDialog {
  Q_OBJECT
public:
  explicit TEphemerForm(QWidget* parent = nullptr);
  void BitBtn1Click();
};
