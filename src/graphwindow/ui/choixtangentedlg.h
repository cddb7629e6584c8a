// The "Tracé de tangentes" dialog over TchoixTangente.
#pragma once
#include <QDialog>

#include "graphwindow/choixtangente.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;

class TChoixTangenteDlg : public QDialog {
public:
  explicit TChoixTangenteDlg(QWidget* parent = nullptr);
  // Holds the choices: the caller reads them here after exec(), since the widgets are reloaded
  // from it at each opening.
  TchoixTangente coeur;
  void active();
  int exec() override;
  void accept() override;

  QComboBox *TangenteCB, *TraitCB, *TangenteColor, *LargeurCB;
  QCheckBox *SupprCB, *GridCB;
  QLineEdit* NbreEdit;
  QSpinBox *Burette, *Becher;
  QTabWidget* Options;
  QToolButton* OptionsBtn;

private:
  // Kept so that disposition() can hide the tab and the label along with their controls.
  QWidget *pageStoech_, *labelLargeur_;
  void disposition();
};
