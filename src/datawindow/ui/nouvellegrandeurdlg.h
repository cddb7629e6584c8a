// The new-quantity dialog "Création d'une grandeur": a radio group of the
// seven kinds and one page of fields per kind. Every rule is the core's
// (TnouvelleGrandeur); the dialog copies its fields in on OK and stays open
// when the core refuses, with the focus where it says.
#pragma once
#include <QDialog>

#include <array>

#include "datawindow/nouvellegrandeur.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

class TNewVarDlg : public QDialog {
  Q_OBJECT
public:
  explicit TNewVarDlg(QWidget* parent = nullptr);

  // Fields cleared, lists filled, kind index selected.
  void Initialise(int index);
  TnouvelleGrandeur donnees;

  std::array<QRadioButton*, 7> GenreGrandeurRG{};
  QLineEdit *NomEdit, *UniteEdit, *SignifEdit;
  QStackedWidget* PageControl;
  QCheckBox* GenerationAutoCB;
  QGroupBox* GenerationPanel;
  QLineEdit* ParametreEdit;
  QSpinBox* NbrePagesSE;
  QLabel *ExpressionParam, *NomFonctionLabel, *ValeurInitLabel, *NomDerivee, *NomIntg;
  QLineEdit *FonctionEdit, *ValeurInitEdit, *IntegraleEdit, *NbreEdit;
  QCheckBox *EulerCB, *ParametreDerivee, *ModeleCB;
  QComboBox *VarDeriveeYCB, *VarDeriveeXCB, *VarIntgCB, *VarLisseCB;
  QGroupBox* OptionsDeriveeGB;
  std::array<QRadioButton*, 2> LissageRG{};
  QSpinBox* OrdreLissageSE;

  void accept() override;

protected:
  void showEvent(QShowEvent* e) override;

private:
  int genre() const;
  void montreOnglet();
  void NomEditChange();
  void EulerCBClick(bool coche);
};
