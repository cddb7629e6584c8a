// The two saving dialogs of a modelling: "Sauvegarde de la modèlisation"
// (modelled values, or models and parameters as definitions) and
// "Sauvegarde" (chosen parameters as per-page constants). The core does
// the saving (TsauveModele, TsauveParam).
#pragma once
#include <QDialog>

#include "modelling/sauvemodele.h"

class QListWidget;
class QPushButton;
class QTableWidget;

class TSaveModeleDlg : public QDialog {
  Q_OBJECT
public:
  explicit TSaveModeleDlg(QWidget* parent = nullptr);

  TsauveModele sauve;
  QTableWidget* ModeleGrid;
  QPushButton *SauveValeurBtn, *SauveParamBtn, *SauveParamGlbBtn, *CancelBtn, *HelpBtn;

  void FormActivate();

private:
  void litNoms();
};

class TSaveParamDlg : public QDialog {
  Q_OBJECT
public:
  explicit TSaveParamDlg(bool modeleParPage, QWidget* parent = nullptr);

  TsauveParam sauve;
  QListWidget* ParamListBox;
  QPushButton *OKBtn, *CancelBtn, *HelpBtn;

  void FormActivate();
};
