// "Sauvegarde de la fréquence courante": a frequency and an amplitude of
// the Fourier window saved as constants of the current page.
#pragma once
#include <QDialog>
#include <array>

#include "analysis/sauvefrequence.h"

class QCheckBox;
class QLineEdit;
class QLabel;

class TSaveHarmoniqueDlg : public QDialog {
  Q_OBJECT
public:
  TSaveHarmoniqueDlg(const TsauveFrequence& s, QWidget* parent = nullptr);
  // OK: the checked constants saved; the dialog stays open on a bad name.
  void OKBtnClick();
  std::array<QCheckBox*, 2> coche{};
  std::array<QLineEdit*, 2> edit{};
  std::array<QLineEdit*, 2> signif{};

private:
  TsauveFrequence s_;
};
