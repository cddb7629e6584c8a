// The merge dialog: a column of an appended document names a quantity that
// the open document lacks; create it, put the column in place of an
// existing quantity, or drop the column.
#pragma once
#include <QDialog>

#include <string>
#include <vector>

#include "docfiles/fusion.h"

class QComboBox;
class QLabel;
class QPushButton;

class TFusionDlg : public QDialog {
  Q_OBJECT
public:
  // Results of exec() besides Rejected (closed from the title bar: Cancel).
  enum { resultatOui = 10, resultatNon = 11, resultatAbandon = 12 };

  explicit TFusionDlg(QWidget* parent = nullptr);

  // Name of the missing quantity, set before the dialog is shown.
  std::string nom;
  // Fills the label and the names offered (each time the dialog is shown).
  void FormActivate();
  // The answer matching the dialog's result.
  TchoixFusion choix() const;

  QLabel* Label1;
  QPushButton* BitBtn1;  // "Créer une nouvelle grandeur expérimentale"
  QPushButton* BitBtn2;  // "Mettre à la place de "
  QComboBox* NomCB;
  QPushButton* HelpBtn;  // drops the column (Abort)
  QPushButton* AideBtn;  // help, context 28

protected:
  void showEvent(QShowEvent* e) override;
};

// The dialog, created on first use and kept.
TFusionDlg* FusionDlg();
// Installs the dialog as the core's merge dialog (fusion.h).
void InstalleDialogueFusionQt();
