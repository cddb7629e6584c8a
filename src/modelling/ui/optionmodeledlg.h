// The modelling options dialog ("Options de modélisation"): fit and
// display options, the two model options of the graph being modelled and
// the colours of the models. The rules are the core's (ToptionsModeleDlg);
// colours change at once (Cancel does not undo them).
#pragma once
#include <QDialog>

#include <array>

#include "modelling/dialogueoptions.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

class TOptionModeleDlg : public QDialog {
  Q_OBJECT
public:
  // graphe: the model options of the graph (DlgGraphique.OptionModele),
  // written on OK; chi2Permis: module "Fonctions avancées (lycée)".
  TOptionModeleDlg(TsetOptionModele& graphe, bool chi2Permis, QWidget* parent = nullptr);

  ToptionsModeleDlg options;
  TsetOptionModele& graphe;

  QCheckBox *Chi2CB, *LevenbergCB, *RecuitCB, *UnitParamCB, *AjusteOrigineCB,
      *ModelePagesIndependantesCB, *ModeleManuelCB, *UniteSICB, *AjustageAutoLinCB;
  QSpinBox* NbreMCSE;
  QCheckBox* AfficheCorrel;
  QSpinBox* ChiffreCorrelSE;
  QLabel* LabelCorrel;
  QCheckBox *EchelleModeleCB, *ExtrapoleModeleCB, *IncertitudeCB, *VisuAjusteCB, *BandeConfianceCB,
      *BandePredictionCB, *AffichePvaleur, *ModelePourCentCB;
  std::array<QRadioButton*, 3> IncertParamRG{}, ChiffreSignifRG{}, CoeffEllipseRG{};
  // Colour boxes: models 1..4 then superpositions 1..4 (couleurModele
  // indexes 1..4 and -1..-4).
  std::array<QComboBox*, 8> couleurs{};
  QPushButton* OptionCouleursBtn;
  QPushButton *OKBtn, *CancelBtn, *HelpBtn, *IncertitudeHelpBtn;

  void FormActivate();

private:
  bool chi2Permis_;
  void OKBtnClick();
};
