// The three board windows: timed acquisition ("Acq. temporelle lente"),
// point by point, and the oscilloscope. Each owns its serial port, opened
// while it is shown, its session (acquisition/acq*.h) and its plot; closing
// only hides it; "Traitements" hands the table to the document.
#pragma once
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "acquisition/acqoscillo.h"
#include "acquisition/acqpoint.h"
#include "acquisition/acqtemporelle.h"

class QAction;
class QCheckBox;
class QComboBox;
class QElapsedTimer;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;
class QToolBar;
class TportCarte;
class TvueCarte;
class TArduinoDlg;
class TArduinoOscilloDlg;
class TArduinoPointDlg;

// What the board windows share: the port, the toolbar, the transfer.
class TCarteForm : public QWidget {
  Q_OBJECT
public:
  TCarteForm(const QString& nom, const QString& titre, bool garderEspaces, QWidget* parent);
  ~TCarteForm() override;

  // Called after a transfer: true when it made a new document.
  std::function<void(bool)> apresTransfert;
  TportCarte& port() { return *port_; }
  TvueCarte& vue() { return *vue_; }
  QAction* action(const QString& nom) const;

protected:
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;
  void closeEvent(QCloseEvent*) override;
  // Activated again: the port is reopened (a board plugged in meanwhile).
  void changeEvent(QEvent*) override;

  // Opens the port (device and speed of the settings) when it is closed.
  virtual void ouvreVoie() = 0;
  virtual void ecritReglages() = 0;
  // The device of the settings, or one that is there (nom then names it).
  // A device that failed to open is not reported again at each activation.
  bool ouvrePort(std::string& nom, int baud);
  // Hands the table over; false (message shown) when nothing went.
  bool transfere(const std::vector<std::string>& lignes, int mode);
  QAction* ajoute(const QString& nom, const QString& texte, const QString& bulle);

  QToolBar* barre_ = nullptr;
  TvueCarte* vue_ = nullptr;
  TportCarte* port_ = nullptr;
  // The settings dialog is open: activation leaves the port closed until
  // the dialog's choices are taken.
  bool enReglage_ = false;

private:
  bool activation_ = false;
  std::string echec_;
};

class TArduinoForm : public TCarteForm {
  Q_OBJECT
public:
  explicit TArduinoForm(QWidget* parent = nullptr);
  ~TArduinoForm() override;

  TsessionTemporelle& session() { return session_; }
  void demarre();
  void arrete();
  void raz();
  bool traitements();
  void configure();
  bool avertissementVisible() const;

protected:
  void ouvreVoie() override;
  void ecritReglages() override;

private:
  void ligne(const std::string& l);
  void envoie();
  void boutons();
  void visibiliteTrigger();
  std::unique_ptr<QElapsedTimer> chrono_;
  TsessionTemporelle session_;
  QAction *config_, *start_, *stop_, *korvanel_, *raz_;
  QSlider* trigger_ = nullptr;
  QGroupBox* sendGB_ = nullptr;
  std::array<QPushButton*, 4> send_{};
  QLabel* erreurCarac_ = nullptr;
  QTimer* timerGraphe_ = nullptr;
  QTimer* timerCarac_ = nullptr;
  QTimer* timerRelance_ = nullptr;
  TArduinoDlg* dialogue_ = nullptr;
};

class TArduinoOscilloForm : public TCarteForm {
  Q_OBJECT
public:
  explicit TArduinoOscilloForm(QWidget* parent = nullptr);
  ~TArduinoOscilloForm() override;

  TsessionOscillo& session() { return session_; }
  void demarre();
  void arrete();
  bool traitements();
  void configure();
  QComboBox* fech() const { return fech_; }

protected:
  void ouvreVoie() override;
  void ecritReglages() override;

private:
  void ligne(const std::string& l);
  void envoie();
  void boutons();
  void duree(const QString& avant);
  TsessionOscillo session_;
  QAction *config_, *start_, *stop_, *korvanel_;
  QRadioButton *une_, *deux_;
  QComboBox* fech_ = nullptr;
  QComboBox* synchro_ = nullptr;
  QCheckBox* single_ = nullptr;
  QLabel* duree_ = nullptr;
  QSlider* trigger_ = nullptr;
  QProgressBar* progres_ = nullptr;
  QTimer* timerArret_ = nullptr;
  TArduinoOscilloDlg* dialogue_ = nullptr;
};

class TArduinoPointForm : public TCarteForm {
  Q_OBJECT
public:
  explicit TArduinoPointForm(QWidget* parent = nullptr);
  ~TArduinoPointForm() override;

  TsessionPoint& session() { return session_; }
  void acquiert();
  bool traitements();
  void configure();
  QLineEdit* clavier() const { return clavier_; }

protected:
  void ouvreVoie() override;
  void ecritReglages() override;
  void keyPressEvent(QKeyEvent*) override;

private:
  void ligne(const std::string& l);
  void etat();
  std::optional<double> valeurClavier() const;
  TsessionPoint session_;
  QAction *config_, *start_, *korvanel_, *raz_;
  QWidget* clavierPanel_ = nullptr;
  QLineEdit* clavier_ = nullptr;
  QGroupBox* panelVoies_ = nullptr;
  std::array<QLabel*, 5> labelVoie_{};
  QTimer* timer_ = nullptr;
  TArduinoPointDlg* dialogue_ = nullptr;
};
