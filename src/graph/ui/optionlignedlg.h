// The "Tracé de lignes" dialog over ToptionLigne: a line annotation's
// colour, width, pen style, legend, positioning and ornament.
#pragma once
#include <QDialog>

#include "graph/dialoguesannotation.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QSpinBox;

class TOptionLigneDlg : public QDialog {
public:
  explicit TOptionLigneDlg(QWidget* parent = nullptr);
  ToptionLigne coeur;

  bool execute(Tdessin& d, TgrapheKor& g);
  void active(Tdessin& d, TgrapheKor& g);
  void valide();

  QComboBox *CouleurCombo, *LigneCombo, *Xcb, *Ycb;
  QSpinBox *SpinEditWidth, *SpinEditHauteur;
  QGroupBox *OptionsRG, *MotifRG;
  QButtonGroup *legendes_, *ornements_;
};
