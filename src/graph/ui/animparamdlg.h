// The animation parameters dialog over TanimParam: a grid of the animated
// parameters, their start, end and step typed, "Actif" and "Exp." toggled
// by a click.
#pragma once
#include <QDialog>

#include "graph/parametresanimation.h"

class QTableWidget;

class TAnimParamDlg : public QDialog {
public:
  explicit TAnimParamDlg(QWidget* parent = nullptr);
  TanimParam coeur;
  void active();
  int exec() override;
  void accept() override;

  QTableWidget* ParamGrid;

private:
  void ecritLigne(int r);
};
