// The frame every board window stands on: its serial port, opened while
// the window is shown, its plot, its toolbar, the transfer of its table
// and its settings dialog run with the port closed.
#pragma once
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QToolBar;
class TportCarte;
class TvueCarte;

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
  // The toolbar action of that object name (for the tests).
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

  // One toolbar button: object name, caption, bubble, and the member that
  // keeps it (may be null).
  struct Tbouton {
    const char* nom;
    const char* texte;
    const char* bulle;
    QAction** garde = nullptr;
  };
  // The toolbar: the window's buttons in their order, then "Aide" (aide)
  // and "Quitter". "Configuration", "Acquisition" and "Traitements" are
  // among them, kept in config_, start_ and korvanel_; the first and last
  // are tied to configure() and traitements().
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

