// The "Curseur données" dialog over TreticuleData.
#pragma once
#include <QDialog>

#include "graphwindow/curseurdonnees.h"

class QCheckBox;
class QComboBox;
class QLabel;

class TReticuleDataDlg : public QDialog {
public:
  explicit TReticuleDataDlg(QWidget* parent = nullptr);
  TreticuleData coeur;
  void active();
  int exec() override;
  // OK: the cursors set; neither with a quantity closes as cancelled.
  void accept() override;

  QComboBox *Curseur1CB, *Curseur2CB, *TangenteColor, *LigneCombo;
  QCheckBox *DeuxCurseursCB, *XCB, *YCB, *PenteCB, *DeltaXCB, *deltaYCB, *ReticuleCB, *GridCB;

private:
  QLabel* labelCurseur2_;
  void deuxCurseurs(bool deux);
};
