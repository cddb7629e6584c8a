// The model cursor table window: the constructions of the current page and
// the values computed on the models at typed abscissas or ordinates. The
// core (TcurseurModele) computes; the window shows its table and pens.
#pragma once
#include <QDialog>

#include <functional>

#include "modelling/curseurmodele.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTableWidget;

class TCurseurModeleDlg : public QDialog {
  Q_OBJECT
public:
  explicit TCurseurModeleDlg(QWidget* parent = nullptr);

  TcurseurModele curseur;
  QLabel* ModeleLabel;
  QComboBox* ModeleCombo;
  QTableWidget* Tableau;
  QComboBox* LigneCombo;
  QComboBox* ColorBox1;
  QPushButton *TriBtn, *RazBtn, *RaztangenteBtn, *CopyBtn, *FermeBtn, *HelpBtn;

  // A key pressed in the table while no cell is edited, offered to the
  // graph's tool first: true when the tool took it (the reticle's arrows,
  // Space and F10 stay the reticle's once the table was clicked).
  std::function<bool(const QKeyEvent&)> toucheGraphe;

  // FormActivate: the table refilled, the controls set for the mode.
  void FormActivate();
  // The table from the core.
  void Affiche();

protected:
  bool eventFilter(QObject* objet, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

private:
  bool majEnCours_ = false;
  void litGrille();
};
