// "Constantes universelles" (TConstanteUnivDlg): the grid of the
// constants (title, explanation, definition); "Enregistrer" writes
// constante.ini into the user's folder, "&Défaut" puts the built-in list
// back without writing.
#pragma once
#include <QDialog>

class QTableWidget;

class TConstanteUnivDlg : public QDialog {
  Q_OBJECT
public:
  explicit TConstanteUnivDlg(QWidget* parent = nullptr);
  QTableWidget* tableau() const { return tableau_; }
  // The grid from the lists.
  void remplit();
  // "Enregistrer": false (the error shown, the dialog left open) when the
  // file cannot be written.
  bool SaveBtnClick();
  void DefautBtnClick();

private:
  QTableWidget* tableau_;
};
