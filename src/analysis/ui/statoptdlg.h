// "Statistique" options dialog (TStatOptDlg): the studied quantity, the
// class mode with its number, width and start, the counts quantity, the
// curves and lines drawn over the histogram, the reference, superposition
// and grid. Its controls load from and store into TreglagesStat.
#pragma once
#include <QDialog>

#include "analysis/statistique.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;

class TStatOptDlg : public QDialog {
  Q_OBJECT
public:
  TStatOptDlg(TreglagesStat& reglages, QWidget* parent = nullptr);
  ToptionsStat options;
  // Before showing: the Poisson/binomial boxes and the superposition box
  // offered or not (the statistics window's call).
  void prepare(bool poissonPermis, bool plusieursPages);

  QRadioButton* classe[5] = {};
  QSpinBox* NombreSpin = nullptr;
  QLineEdit* EditAmplitude = nullptr;
  QLineEdit* EditDebut = nullptr;
  QListWidget* ListeGr = nullptr;
  QGroupBox* EffectifGB = nullptr;
  QComboBox* EffectifCB = nullptr;
  QCheckBox *intSigmaCB = nullptr, *intSigmaMoyCB = nullptr, *CourbeGaussCB = nullptr, *DistributionCB = nullptr,
            *MoyenneCB = nullptr, *CourbePoissonCB = nullptr, *CourbeBinomeCB = nullptr, *GrilleCB = nullptr,
            *SuperPagesCB = nullptr;
  QSpinBox *NsigmaSE = nullptr, *NsigmaMoySE = nullptr;
  QLineEdit *EditCible = nullptr, *EditIncertCible = nullptr;

  void accept() override;

protected:
  void showEvent(QShowEvent* e) override;

private:
  TreglagesStat& r_;
  QLabel *LabelNombre = nullptr, *LabelAmplitude = nullptr, *LabelDebut = nullptr;
  void remplit();
  void montre();
};
