// "Coordonnées du graphe": the modal dialog where the user chooses the
// curves of a graph, its axes and options and how each curve is drawn. Its
// logic is TcoordonneesPhys (graph/coordonneesgraphe.h); this class shows
// the state held there and hands each user action to it.
#pragma once
#include <QDialog>

#include "graph/coordonneesgraphe.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabBar;
class QTabWidget;

class TFcoordonneesPhys : public QDialog {
  Q_OBJECT
public:
  explicit TFcoordonneesPhys(QWidget* parent = nullptr);

  TcoordonneesPhys coeur;

  // FormActivate: every control filled from the core's Transfert.
  void active();
  // The controls shown again from the core.
  void afficheEtat();

  void accept() override;

protected:
  void showEvent(QShowEvent* e) override;

private:
  QTabBar* onglets_ = nullptr;
  QGroupBox* groupeX_ = nullptr;
  QGroupBox* groupeY_ = nullptr;
  QGroupBox* groupeRepr_ = nullptr;
  QGroupBox* groupePages_ = nullptr;
  QComboBox* listeX_ = nullptr;
  QComboBox* listeY_ = nullptr;
  QComboBox* graduationX_ = nullptr;
  QComboBox* graduationY_ = nullptr;
  QComboBox* monde_ = nullptr;
  QCheckBox* zeroX_ = nullptr;
  QCheckBox* zeroY_ = nullptr;
  QLabel* labelGradX_ = nullptr;
  QLabel* labelGradY_ = nullptr;
  QLabel* labelEchelle_ = nullptr;
  QSpinBox* minidB_ = nullptr;
  QCheckBox* grille_ = nullptr;
  QCheckBox* orthonorme_ = nullptr;
  QCheckBox* memeZero_ = nullptr;
  QCheckBox* memeX_ = nullptr;
  QCheckBox* analyseur_ = nullptr;
  QCheckBox* memeEchelle_ = nullptr;
  QCheckBox* polaire_ = nullptr;
  QCheckBox* graduationZero_ = nullptr;
  QCheckBox* axeXinverse_ = nullptr;
  QCheckBox* axeYinverse_ = nullptr;
  QSpinBox* widthEcran_ = nullptr;
  QPushButton* ajouter_ = nullptr;
  QPushButton* supprimer_ = nullptr;
  QPushButton* sansModele_ = nullptr;
  QLabel* echelleBloquee_ = nullptr;
  QPushButton* zoomAuto_ = nullptr;
  QCheckBox* ligne_ = nullptr;
  QComboBox* ligneRG_ = nullptr;
  QCheckBox* point_ = nullptr;
  QComboBox* pointCombo_ = nullptr;
  QComboBox* couleurCombo_ = nullptr;
  QComboBox* ligneCombo_ = nullptr;
  QSpinBox* ordreLissage_ = nullptr;
  QSpinBox* taillePoint_ = nullptr;
  QLabel* labelTaille_ = nullptr;
  QSpinBox* pasPoint_ = nullptr;
  QSpinBox* tailleTexte_ = nullptr;
  QSpinBox* nbreTexte_ = nullptr;
  QCheckBox* filDeFer_ = nullptr;
  QCheckBox* superPages_ = nullptr;
  QCheckBox* configPage_ = nullptr;
  QComboBox* reperePage_ = nullptr;
  // Option sheets and the details button.
  QPushButton* detail_ = nullptr;
  QTabWidget* feuilles_ = nullptr;
  QCheckBox* vitesse_ = nullptr;
  QCheckBox* acceleration_ = nullptr;
  QPushButton* optionsVecteurs_ = nullptr;
  QLabel* coordonneesIncorrectes_ = nullptr;
  QCheckBox* intensite_ = nullptr;
  QWidget* contraste_ = nullptr;
  QSlider* niveauGris_ = nullptr;
  QCheckBox* indicateur_ = nullptr;
  QComboBox* indicateurCombo_ = nullptr;
  QPushButton* configIndicateur_ = nullptr;
  QListWidget* optionsIndicateur_ = nullptr;
  QCheckBox* spectre_ = nullptr;
  QLineEdit* couleurPoint_ = nullptr;
  QCheckBox* couleurSigne_ = nullptr;
  QLabel* explicationCouleur_ = nullptr;
  QLabel* teinte_ = nullptr;
  QLabel* signe_ = nullptr;
  QLineEdit* pageActive_ = nullptr;
  QPushButton* selection_ = nullptr;
  bool chargement_ = false;

  void construitFeuilles(class QGridLayout* gr);
};

// Installs the coordinates and manual scale dialogs for the windows below
// this layer (dialogueCoordonneesGraphe, dialogueEchelleManuelle).
void InstalleDialoguesGrapheQt();
