// The about box ("à &propos") and the ephemerides window ("Ephémérides
// IMCCE"): both open a web page in the user's browser.
#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QUrl;

// The way a web page is opened (the desktop's browser; tests record it).
extern std::function<bool(const QUrl&)> ouvreAdresseWeb;

inline constexpr const char* pageMiseAJour = "miseajour2008.html";
inline constexpr const char* adresseEphemerides = "https://ssp.imcce.fr/forms/ephemeris";

// The about box shows the addresses the settings give (the maker's site and
// the users' mailing list, as the "Aide" menu does) and none of its own:
// without a site there is no "&Version à jour ?".
class TAboutBox : public QDialog {
  Q_OBJECT
public:
  TAboutBox(const QString& site, const QString& liste, QWidget* parent = nullptr);
  // The update page: the site's address followed by pageMiseAJour.
  QString adresseMiseAJour() const;
  void VersionBtnClick();

private:
  QString site_;
};

class TEphemerForm : public QDialog {
  Q_OBJECT
public:
  explicit TEphemerForm(QWidget* parent = nullptr);
  void BitBtn1Click();
};
