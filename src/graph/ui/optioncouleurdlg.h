// The default colours dialog over ToptionCouleur: sheets "&Pages",
// "&Modéles", "Courbes" and "Réticule".
#pragma once
#include <QDialog>

#include "graph/couleursdefaut.h"

class QButtonGroup;
class QComboBox;
class QSpinBox;

class TOptionCouleurDlg : public QDialog {
public:
  explicit TOptionCouleurDlg(QWidget* parent = nullptr);
  ToptionCouleur coeur;

  // Loads the controls (FormActivate); exec() follows, OK stores.
  void active();
  int exec() override;
  void accept() override;

  QSpinBox *PageSE, *CourbeSE, *WidthEcranSE, *penWidthAxeSE, *TailleTickSE;
  QComboBox *CouleurComboPage, *LigneComboPage, *PointComboPage;
  QComboBox *CouleurComboCourbe, *PointComboCourbe, *AxeColorCombo;
  QComboBox *TangenteColor, *TangenteCB, *MethodeTangenteColor, *ReticuleColor, *ReticuleCB, *FondReticuleColor,
      *FondColor;
  QComboBox* modeles[9];  // k + 4, k = -4..4 (0 unused)
  QButtonGroup* ReperePageRG;

private:
  void montrePage();
  void montreCourbe();
};
