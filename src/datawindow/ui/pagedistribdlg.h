// The distribution dialog "Distribution des variables d'une page en
// plusieurs pages": the experimental variables to keep on every page are
// checked; the core (DistribuePages) makes the pages.
#pragma once
#include <QDialog>

class QListWidget;

class TPageDistribDlg : public QDialog {
  Q_OBJECT
public:
  explicit TPageDistribDlg(QWidget* parent = nullptr);
  QListWidget* ParamListBox;
  void accept() override;
};
