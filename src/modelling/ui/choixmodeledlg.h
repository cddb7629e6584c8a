// The model definition dialog ("Définition d'une modélisation"): a typed
// equation or a predefined kind on four tabs of buttons, added to the
// models or replacing them, drawn against one of the graph's ordinate
// slots. Every rule is the core's (TchoixModele); the widgets mirror it.
#pragma once
#include <QDialog>

#include <map>

#include "modelling/choixmodele.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

class TChoixModeleDlg : public QDialog {
  Q_OBJECT
public:
  explicit TChoixModeleDlg(TchoixModele& c, QWidget* parent = nullptr);

  TchoixModele& choix;

  QTabWidget* PageControl;
  std::array<QRadioButton*, 3> GenreModeleRG{};
  QLineEdit* yEdit;
  QLabel* DeriveeLabel;
  QPushButton* CalculetteBtn;
  QCheckBox* DecibelCB;
  std::array<QRadioButton*, 2> QualiteRG{};
  QCheckBox* cosinusCB;
  QWidget* CoordRG;
  std::vector<QRadioButton*> coordBoutons;
  QPushButton* AjouteBtn;
  QPushButton* NouveauBtn;
  QPushButton* CancelBtn;
  QPushButton* helpMagnumBtn;
  // The kind buttons by kind.
  std::map<TgenreModeleGr, QToolButton*> boutons;

  // FormActivate: the controls from the core (called when shown).
  void FormActivate();

  void setVisible(bool visible) override;

protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* objet, QEvent* e) override;

private:
  bool majEnCours_ = false;
  void versCore();
  void depuisCore();
  void valide(bool efface);
};

// Shows the dialog modally on the core; true on OK (the predefined-model
// commands' montreDialogue).
bool MontreChoixModele(TchoixModele& c, QWidget* parent = nullptr);
