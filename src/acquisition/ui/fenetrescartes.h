// The three board windows: timed acquisition ("Acq. temporelle lente"),
// point by point, and the oscilloscope. Each owns its serial port, opened
// while it is shown, its session (acquisition/acq*.h) and its plot; closing
// only hides it; "Traitements" hands the table to the document.
#pragma once
#include <QWidget>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// What the board windows share: the port, the toolbar, the transfer, the
// settings dialog run with the port closed.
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
  // "Traitements": hands the table over; false when nothing went.
  virtual bool traitements() = 0;
  // "Configuration": the settings dialog.
  virtual void configure() = 0;

protected:
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;
  void closeEvent(QCloseEvent*) override;
  // Activated again: the port is reopened (a board plugged in meanwhile).
  void changeEvent(QEvent*) override;

  // Opens the port (device and speed of the settings) when it is closed.
  virtual void ouvreVoie() = 0;
  virtual void ecritReglages() = 0;
  // A line the board sent.
  virtual void ligne(const std::string& l) = 0;
  // The device went while the port was open: what runs ends, what was
  // received stays.
  virtual void voiePerdue() = 0;
  // The device of the settings, or one that is there (nom then names it).
  // A device that failed to open is not reported again at each activation.
  bool ouvrePort(std::string& nom, int baud);
  // "Pas de voie série" when no device is there (the window opening).
  static void signaleSansVoie(const std::string& nom);
  // Hands the table over; false (message shown) when nothing went.
  bool transfere(const std::vector<std::string>& lignes, int mode);

  // One toolbar button: object name, caption, bubble.
  struct Tbouton {
    const char* nom;
    const char* texte;
    const char* bulle;
  };
  // The toolbar: the window's buttons in their order, then "Aide" (aide)
  // and "Quitter". "Configuration" (ToolsBtn), "Acquisition" (StartBtn) and
  // "Traitements" (KorvanelBtn) are among them: kept in config_, start_ and
  // korvanel_, the first and last tied to configure() and traitements().
  void barreOutils(std::initializer_list<Tbouton> boutons, const std::function<void()>& aide);
  // Runs regle (the settings dialog) with the port closed, activations
  // leaving it closed, then opens the port again and repaints.
  void avecPortFerme(const std::function<void()>& regle);

  QToolBar* barre_ = nullptr;
  TvueCarte* vue_ = nullptr;
  TportCarte* port_ = nullptr;
  QAction *config_ = nullptr, *start_ = nullptr, *korvanel_ = nullptr;

private:
  bool activation_ = false;
  // The settings dialog is open: activation leaves the port closed until
  // the dialog's choices are taken.
  bool enReglage_ = false;
  std::string echec_;
};

// A board window with its session S and its settings dialog D.
template <class S, class D>
class TCarteFormDe : public TCarteForm {
public:
  S& session() { return session_; }

protected:
  template <class... A>
  TCarteFormDe(const QString& nom, const QString& titre, bool garderEspaces, QWidget* parent, A&&... a)
      : TCarteForm(nom, titre, garderEspaces, parent), session_(std::forward<A>(a)...) {}
  // The settings dialog, made at the first call.
  D& dialogue() {
    if (!dialogue_) dialogue_ = new D(this);
    return *dialogue_;
  }

  S session_;

private:
  D* dialogue_ = nullptr;
};

class TArduinoForm : public TCarteFormDe<TsessionTemporelle, TArduinoDlg> {
  Q_OBJECT
public:
  explicit TArduinoForm(QWidget* parent = nullptr);
  ~TArduinoForm() override;

  void demarre();
  void arrete();
  void raz();
  bool traitements() override;
  void configure() override;
  bool avertissementVisible() const;

protected:
  void ouvreVoie() override;
  void ecritReglages() override;
  void ligne(const std::string& l) override;
  void voiePerdue() override;

private:
  void envoie();
  void boutons();
  void visibiliteTrigger();
  std::unique_ptr<QElapsedTimer> chrono_;
  QAction *stop_ = nullptr, *raz_ = nullptr;
  QSlider* trigger_ = nullptr;
  QGroupBox* sendGB_ = nullptr;
  std::array<QPushButton*, 4> send_{};
  QLabel* erreurCarac_ = nullptr;
  QTimer* timerGraphe_ = nullptr;
  QTimer* timerCarac_ = nullptr;
  QTimer* timerRelance_ = nullptr;
};

class TArduinoOscilloForm : public TCarteFormDe<TsessionOscillo, TArduinoOscilloDlg> {
  Q_OBJECT
public:
  explicit TArduinoOscilloForm(QWidget* parent = nullptr);

  void demarre();
  void arrete();
  bool traitements() override;
  void configure() override;
  QComboBox* fech() const { return fech_; }

protected:
  void ouvreVoie() override;
  void ecritReglages() override;
  void ligne(const std::string& l) override;
  void voiePerdue() override;

private:
  void envoie();
  void boutons();
  void duree(const QString& avant);
  QAction* stop_ = nullptr;
  QRadioButton *une_, *deux_;
  QComboBox* fech_ = nullptr;
  QComboBox* synchro_ = nullptr;
  QCheckBox* single_ = nullptr;
  QLabel* duree_ = nullptr;
  QSlider* trigger_ = nullptr;
  QProgressBar* progres_ = nullptr;
  QTimer* timerArret_ = nullptr;
};

class TArduinoPointForm : public TCarteFormDe<TsessionPoint, TArduinoPointDlg> {
  Q_OBJECT
public:
  explicit TArduinoPointForm(QWidget* parent = nullptr);

  void acquiert();
  bool traitements() override;
  void configure() override;
  QLineEdit* clavier() const { return clavier_; }

protected:
  void ouvreVoie() override;
  void ecritReglages() override;
  void ligne(const std::string& l) override;
  void voiePerdue() override;
  void keyPressEvent(QKeyEvent*) override;

private:
  void etat();
  std::optional<double> valeurClavier() const;
  QAction* raz_ = nullptr;
  QWidget* clavierPanel_ = nullptr;
  QLineEdit* clavier_ = nullptr;
  QGroupBox* panelVoies_ = nullptr;
  std::array<QLabel*, 5> labelVoie_{};
  QTimer* timer_ = nullptr;
};
