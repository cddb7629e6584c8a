// "Définition des noms": names, units and meanings of the columns of a table
// imported without headings, remembered in the user's settings file
// (logic in docfiles/nomscolonnes.h).
#pragma once
#include <QDialog>

#include "docfiles/nomscolonnes.h"

class QCheckBox;
class QPushButton;
class QTableWidget;

class TAffecteNomDlg : public QDialog {
  Q_OBJECT
public:
  explicit TAffecteNomDlg(QWidget* parent = nullptr);

  // Reads the dictionary (FichierIniUtilisateur) and fills the grid.
  void FormActivate();

  QTableWidget* StringGrid;
  QPushButton* OKBtn;      // "&OK"
  QPushButton* CancelBtn;  // "&Abandon"
  QPushButton* HelpBtn;
  QCheckBox* TriCB;        // "Les données sont déjà triées dans le fichier"
  TdictionnaireNoms dictionnaire;

private:
  void OKBtnClick();
};

// Installs the import dialogs of the exchange module: this one, the page
// dialog and the export choice (the hooks of docfiles/echange.h and
// docfiles/exporttableau.h).
void InstalleDialoguesEchangeQt();
