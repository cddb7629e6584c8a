// The keyboard document dialog "Entrée de données au clavier": the grids of
// the variables and parameters, the comment, the sort and auto-increment
// boxes. The rules are the core's (TdocumentClavier); one instance serves
// the run so that the grids keep the entries of the last OK. Every row of
// both grids is in sight, and a try given up leaves nothing behind.
#pragma once
#include <QDialog>
#include <QStringList>

#include <functional>
#include <utility>

#include "datawindow/documentclavier.h"

class QCheckBox;
class QTableWidget;
class QTextEdit;

class TNewClavierDlg : public QDialog {
  Q_OBJECT
public:
  explicit TNewClavierDlg(QWidget* parent = nullptr);

  TdocumentClavier document;
  // The main window's save question (false: cancelled) and the first graph
  // (may be null), asked at OK.
  std::function<bool()> verifSauve;
  std::function<TgrapheKor*()> graphe;

  QTableWidget *GridVariab, *GridConst;
  QTextEdit* MemoClavier;
  QCheckBox *IncrementAutoCB, *TriCB;

  void accept() override;
  // Abandon, Escape or the window closed: the grids as they were shown.
  void reject() override;

protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* objet, QEvent* e) override;

private:
  std::pair<QStringList, QStringList> montres_;
};
