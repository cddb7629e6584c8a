// The dialog "Paramètres à afficher": the per-page parameters, checked when
// the status bar shows them (core: paramaffiches.h).
#pragma once
#include <QDialog>

class QListWidget;

class TselParamDlg : public QDialog {
  Q_OBJECT
public:
  explicit TselParamDlg(QWidget* parent = nullptr);
  QListWidget* ParamListBox;
  void accept() override;
};
