// "Definition et blocage de l'échelle": the modal dialog where the user
// types the limits, step and divisions of each axis of a graph. Its logic is
// TzoomManuel (graph/echellemanuelle.h); this class shows its grid and hands
// every typed cell to it.
#pragma once
#include <QDialog>

#include "graph/echellemanuelle.h"

class QCheckBox;
class QPushButton;
class QTableWidget;

class TZoomManuelDlg : public QDialog {
  Q_OBJECT
public:
  explicit TZoomManuelDlg(QWidget* parent = nullptr);

  TzoomManuel coeur;
  QTableWidget* grille() const { return grille_; }
  // The result of the last showing (mrOk, mrNo or mrCancel).
  TresultatModal resultat = mrNone;
  // Shows the dialog modally on graph g; returns its result.
  TresultatModal execute(TgrapheKor& g);
  // FormActivate: the grid filled from the graph.
  void active();

  void accept() override;
  void reject() override;

protected:
  void showEvent(QShowEvent* e) override;

private:
  void afficheGrille();
  QTableWidget* grille_ = nullptr;
  QCheckBox* autoTick_ = nullptr;
  QCheckBox* memeZero_ = nullptr;
  QPushButton* zoomAuto_ = nullptr;
  bool chargement_ = false;
};
