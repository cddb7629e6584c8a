// The page selection dialog over TselectPage: a check list of the pages and
// the buttons "Cocher &tout", "Cocher &une", OK, "OK pour toutes",
// "OK pour une". The caller sets its caption and coeur.appelPrint.
#pragma once
#include <QDialog>
#include <vector>

#include "graph/selectionpages.h"

class QListWidget;
class QPushButton;
class QStatusBar;

class TSelectPageDlg : public QDialog {
public:
  explicit TSelectPageDlg(QWidget* parent = nullptr);
  TselectPage coeur;

  // Fills the list (FormActivate) and sizes the dialog; exec() follows.
  void active();
  int exec() override;

  QListWidget* PageListBox;
  QStatusBar* StatusBar;

private:
  // The list's width that shows its longest entry whole (within the screen).
  int largeurListe() const;
  void versCoeur();
  std::vector<QPushButton*> boutons_;  // the column beside the list
  void depuisCoeur();
};

// The page choice as every caller asks it: the dialog captioned titre, its
// appelPrint as given, the red status bar showing statut (hidden when
// empty). True when one of the OK buttons closed it (the pages' flags are
// then set and MajSelectPage sent); false on Cancel.
bool ChoixDesPages(QWidget* parent, const QString& titre, bool appelPrint, const QString& statut = {});
