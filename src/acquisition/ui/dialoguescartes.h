// The settings dialogs of the board windows and the help window of the
// timed acquisition, with what they share: the port and speed groups, the
// channel grid, the example sketches and the board programming environment.
#pragma once
#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "acquisition/acqoscillo.h"
#include "acquisition/acqpoint.h"
#include "acquisition/acqtemporelle.h"

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class QVBoxLayout;

class TiniMemoire;

// The user settings file read whole (written back through
// EcritReglagesAcquisition, numeric/options.h).
TiniMemoire LitIniCartes();

// The folder of the example sketches: the program's folder + "Arduino/".
QString DossierExemplesArduino();
// The board programming environment found on PATH ("arduino-ide" or
// "arduino"), empty when there is none.
QString NomExeArduino();
// Opens a file with the desktop's program; the French message when it fails.
void OuvreExemple(const QString& fichier);
void LanceIdeArduino();

// The port radio group (one item per device) and the speed group.
class TchoixVoie {
public:
  void construit(QWidget* parent, QGroupBox*& ports, QGroupBox*& vitesses, bool vitessesLibres = false);
  // False ("Pas de voie série" shown) when no device is listed.
  bool remplit(const std::vector<std::string>& liste, const std::string& courant, int baud);
  std::string port() const;
  int baud() const;
  void choisitVitesse(int baud);

private:
  QWidget* ports_ = nullptr;
  QWidget* vitesses_ = nullptr;
  QButtonGroup* groupePorts_ = nullptr;
  QButtonGroup* groupeVitesses_ = nullptr;
  std::vector<std::string> liste_;
  int baudLibre_ = 0;
};

// What the settings dialogs share: the title and name, the port and speed
// groups (placed first), the grid of the channels 1..4 and the row of the
// example sketches.
class TCarteDlg : public QDialog {
  Q_OBJECT
public:
  TchoixVoie voie;
  QTableWidget* grille = nullptr;

protected:
  TCarteDlg(const QString& nom, const QString& titre, QWidget* parent);
  // The group "Grandeurs envoyées par Arduino" under parent, added to
  // dans, with its grid: name, unit, then "Mini" and "Maxi" or a
  // "Conversion" formula.
  void construitGrille(QWidget* parent, QBoxLayout* dans, bool conversion);
  void remplitGrille(const TgrapheArduino& g);
  void relitGrille(TgrapheArduino& g) const;
  // The device list; false ("Pas de voie série" shown) when there is none.
  bool remplitVoie(const std::vector<std::string>& ports, const std::string& port, int baud);
  // The row of example buttons, then "Lancer IDE Arduino" when there is
  // one, added to the dialog.
  void ajouteExemples(QHBoxLayout* exemples);

  QVBoxLayout* l_ = nullptr;
  QGroupBox* ports_ = nullptr;
  QGroupBox* vitesses_ = nullptr;

private:
  bool conversion_ = false;
};

class TArduinoDlg : public TCarteDlg {
  Q_OBJECT
public:
  explicit TArduinoDlg(QWidget* parent = nullptr);
  bool remplit(const TsessionTemporelle& s, const std::vector<std::string>& ports);
  void relit(TsessionTemporelle& s) const;
  void visibilites();

  QSpinBox* duree = nullptr;
  QCheckBox* monocoup = nullptr;
  QCheckBox* tempsArduino = nullptr;
  QButtonGroup* mode = nullptr;
  QButtonGroup* trigger = nullptr;
  QGroupBox* triggerGB = nullptr;
  QButtonGroup* terminateur = nullptr;
  QLineEdit* start = nullptr;
  QLineEdit* stop = nullptr;
  QTableWidget* boutons = nullptr;
  QTabWidget* pages = nullptr;
};

class TAideArduinoF : public QDialog {
  Q_OBJECT
public:
  explicit TAideArduinoF(QWidget* parent = nullptr);

protected:
  void showEvent(QShowEvent*) override;

private:
  QPushButton* exemple_ = nullptr;
  QPushButton* ide_ = nullptr;
};

class TArduinoOscilloDlg : public TCarteDlg {
  Q_OBJECT
public:
  explicit TArduinoOscilloDlg(QWidget* parent = nullptr);
  void remplit(const TsessionOscillo& s, const std::vector<std::string>& ports);
  void relit(TsessionOscillo& s) const;
  // The example presets: points item, resolution item, speed.
  void preset(int points, int resolution, int baud);

  QCheckBox* sinc = nullptr;
  QSpinBox* ordre = nullptr;
  QButtonGroup* points = nullptr;
  QButtonGroup* resolution = nullptr;
  bool avecPorts = false;
};

class TArduinoPointDlg : public TCarteDlg {
  Q_OBJECT
public:
  explicit TArduinoPointDlg(QWidget* parent = nullptr);
  bool remplit(const TsessionPoint& s, const std::vector<std::string>& ports);
  void relit(TsessionPoint& s) const;
  void visibilites();

  QButtonGroup* mode = nullptr;
  QButtonGroup* demande = nullptr;
  QLineEdit* nomClavier = nullptr;
  QLineEdit* uniteClavier = nullptr;
  QLineEdit* miniClavier = nullptr;
  QLineEdit* maxiClavier = nullptr;
  QGroupBox* clavierGB = nullptr;
};
