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
#include "acquisition/ui/fenetrecarte.h"

// Forward declarations are enough for pointers and references, and spare the users of this header
// the widget and dialog headers.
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

// Q_OBJECT stands in each concrete window because Qt's moc does not accept it in a class template
// such as the common base.
class TArduinoForm : public TCarteFormDe<TsessionTemporelle, TArduinoDlg> {
  Q_OBJECT
public:
  explicit TArduinoForm(QWidget* parent = nullptr);
  // Declared here and defined where QElapsedTimer is complete: the unique_ptr below cannot delete
  // a type that is only forward-declared.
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
  // Not a QObject, so no parent widget can delete it; hence the unique_ptr beside plain pointers.
  std::unique_ptr<QElapsedTimer> chrono_;
  QAction *stop_ = nullptr, *raz_ = nullptr;
  QSlider* trigger_ = nullptr;
  QGroupBox* sendGB_ = nullptr;
  // The braces set the four pointers to null until the buttons exist.
  std::array<QPushButton*, 4> send_{};
  QLabel* erreurCarac_ = nullptr;
  QTimer* timerGraphe_ = nullptr;
  QTimer* timerCarac_ = nullptr;
  QTimer* timerRelance_ = nullptr;
};

// Holds no unique_ptr of its own to an incomplete type, so it needs no destructor declared here,
// unlike the window above.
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

// The session holds the measures and the settings; the window adds the keyboard value and the
// timed requests. Its handlers end in etat, which brings the controls back in line with the
// session and the port.
class TArduinoPointForm : public TCarteFormDe<TsessionPoint, TArduinoPointDlg> {
  Q_OBJECT
public:
  explicit TArduinoPointForm(QWidget* parent = nullptr);

  void acquiert();
  bool traitements() override;
  void configure() override;
  // The field stays the window's own: callers must not delete it.
  QLineEdit* clavier() const { return clavier_; }

protected:
  void ouvreVoie() override;
  void ecritReglages() override;
  void ligne(const std::string& l) override;
  void voiePerdue() override;
  // Space takes a point unless the keyboard field has the focus; other keys go on to the base
  // class.
  void keyPressEvent(QKeyEvent*) override;

private:
  void etat();
  // Empty optional when the field does not hold a number.
  std::optional<double> valeurClavier() const;
  QAction* raz_ = nullptr;
  QWidget* clavierPanel_ = nullptr;
  QLineEdit* clavier_ = nullptr;
  // Visible only while the port is open; its title carries the speed warning.
  QGroupBox* panelVoies_ = nullptr;
  std::array<QLabel*, 5> labelVoie_{};
  // Repeats the request each second, only when the session works by request and the port is open.
  QTimer* timer_ = nullptr;
};
