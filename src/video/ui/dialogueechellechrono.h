// "Détermination de l'échelle" of chronophotographs: coordinate names and
// length unit, the real length of the scale segment, the time quantity and
// the time between two exposures, the number of series, the Y axis
// direction. Its OK is TmodeleChrono::AppliqueSaisie.
#pragma once
#include <QDialog>

#include "video/chronophoto.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TEchelleMecaBmpDlg : public QDialog {
  Q_OBJECT
public:
  explicit TEchelleMecaBmpDlg(QWidget* parent);
  void Montre(const TmodeleChrono& m);
  TsaisieEchelleChrono Saisie() const;
  TnomsChrono Noms() const;
  void FixeNoms(const TnomsChrono& n);

  QLineEdit *NomX, *NomY, *UniteEdit, *EchelleEdit, *nomT, *EditT, *UniteT;
  QCheckBox *ReferenceCB, *signeYCB;
  QSpinBox* NbreSE;

private:
  QLabel *labelT, *labelIntervalle;
  void majReference();
};
