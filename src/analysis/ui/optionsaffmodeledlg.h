// "Affichage modélisation": which models and parameters a model title shows,
// and how. Created on first use and kept; the caller sets isGlobal, shows it
// modally and reads the check lists (TOptionsAffModeleDlg).
#pragma once
#include <QDialog>

#include "analysis/choixmodele.h"

class QCheckBox;
class QGroupBox;
class QListWidget;

class TOptionsAffModeleDlg : public QDialog {
  Q_OBJECT
public:
  explicit TOptionsAffModeleDlg(QWidget* parent = nullptr);
  ToptionsAffModele options;
  QListWidget* ListeParamBox = nullptr;
  QListWidget* ListeModeleBox = nullptr;
  QGroupBox* ParamGB = nullptr;
  QGroupBox* ListeModeleGB = nullptr;
  QCheckBox* ModeleNumCB = nullptr;
  QCheckBox* AffCoeffElargCB = nullptr;
  // The check lists' ticks (after the dialog closed).
  bool paramCoche(int i) const;
  bool modeleCoche(int i) const;

protected:
  void showEvent(QShowEvent* e) override;

private:
  void releve();
};
