// The shared operation dialog (delete a quantity, sort the data, sort the
// pages, make a phase continuous): a list of quantities, two labels and the
// sort box. The rules are the core's (TsuppressionDlg); one instance serves
// the whole run.
#pragma once
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "datawindow/suppression.h"

class QCheckBox;
class QLabel;
class QListWidget;

class TSuppressionDlg : public QDialog {
  Q_OBJECT
public:
  explicit TSuppressionDlg(QWidget* parent = nullptr);

  TsuppressionDlg operation;
  // The calculation sheet a phase copy adds its line to.
  std::function<std::vector<std::string>()> lireMemo;
  std::function<void(const std::vector<std::string>&)> ecrireMemo;

  // Operation and nomDefaut set, then shown modally: true on OK.
  bool Execute(Toperation o, const std::string& nomDefaut);

  QListWidget* ListeVariableBox;
  QLabel *Label1, *Label2;
  QCheckBox* TriCB;

  void accept() override;
  void reject() override;

private:
  void active();
};

// The dialog of the run, made on first use as a child of parent (it goes
// with its owner).
TSuppressionDlg& SuppressionDlg(QWidget* parent = nullptr);
