// The page selection dialog over TselectPage: a check list of the pages and
// the buttons "Cocher &tout", "Cocher &une", OK, "OK pour toutes",
// "OK pour une". The caller sets its caption and coeur.appelPrint.
#pragma once
#include <QDialog>

#include "graph/selectionpages.h"

class QListWidget;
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
  void versCoeur();
  void depuisCoeur();
};

// The page choice as every caller asks it: the dialog captioned titre, its
// appelPrint as given, the red status bar showing statut (hidden when
// empty). True when one of the OK buttons closed it (the pages' flags are
// then set and MajSelectPage sent); false on Cancel.
bool ChoixDesPages(QWidget* parent, const QString& titre, bool appelPrint, const QString& statut = {});
