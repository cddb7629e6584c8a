// The dialogs that the graph window opens on its current graph: coordinates
// and manual scale, and the state of the "Manuel" and "Auto" buttons.
#include <QAction>
#include <QApplication>

#include "graphwindow/ui/coordonneesdlg.h"
#include "graphwindow/ui/commandesgraphe.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/vuegraphe.h"
#include "graphwindow/ui/zoommanueldlg.h"
#include "numeric/caracteres.h"

TFcoordonneesPhys& TFgrapheVariab::dialogueCoordonnees() {
  if (!coordonneesDlg_) coordonneesDlg_ = new TFcoordonneesPhys(this);
  return *coordonneesDlg_;
}

TZoomManuelDlg& TFgrapheVariab::dialogueZoomManuel() {
  if (!zoomManuelDlg_) zoomManuelDlg_ = new TZoomManuelDlg(this);
  return *zoomManuelDlg_;
}

void TFgrapheVariab::CoordonneesItemClick() {
  TFcoordonneesPhys& d = dialogueCoordonnees();
  if (!coeur_.PrepareCoordonnees(d.coeur)) return;
  if (d.exec() != QDialog::Accepted) return;
  SetCurseur(curSelect);
  if (coeur_.AppliqueCoordonnees(d.coeur)) AffichePanelModele(false);
  majAffichageOutils();
  vues_[static_cast<std::size_t>(coeur_.indexGrCourant)]->invalide();
  // During an animation the scale follows the new coordinates.
  if (commandesGraphe_ && commandesGraphe_->animateur.mode != maAucune) ZoomAutoItemClick();
}

void TFgrapheVariab::ZoomManuelItemClick() {
  TZoomManuelDlg& d = dialogueZoomManuel();
  if (!coeur_.PrepareZoomManuel(d.coeur)) return;
  coeur_.AppliqueZoomManuel(d.execute(coeur_.G(coeur_.indexGrCourant)));
  MajBoutonsEchelle(coeur_.indexGrCourant);
}

void TFgrapheVariab::MajBoutonsEchelle(int i) {
  const TgrapheVariab::TetatBoutonsEchelle e = coeur_.EtatBoutonsEchelle(i);
  // A hint "court|long": the short part is the tool tip, the long part the
  // status bar text.
  auto bulle = [](const std::string& hint) { return QString::fromStdString(BulleCourte(hint)); };
  auto longue = [](const std::string& hint) { return QString::fromStdString(BulleAide(hint)); };
  if (QAction* manuel = boutons_.zoomManuel) {
    manuel->setChecked(e.bloque);
    manuel->setToolTip(bulle(e.hintManuel));
    manuel->setStatusTip(longue(e.hintManuel));
  }
  if (QAction* autoBtn = boutons_.zoomAuto) {
    autoBtn->setToolTip(bulle(e.hintAuto));
    autoBtn->setStatusTip(longue(e.hintAuto));
  }
}

void InstalleDialoguesGrapheQt() {
  // Made for each use, over the active window.
  dialogueCoordonneesGraphe = [](const TprepareCoordonnees& prepare, const TappliqueCoordonnees& applique) {
    TFcoordonneesPhys d(QApplication::activeWindow());
    if (!prepare(d.coeur) || d.exec() != QDialog::Accepted) return false;
    applique(d.coeur);
    return true;
  };
  dialogueEchelleManuelle = [](TgrapheKor& g) {
    TZoomManuelDlg d(QApplication::activeWindow());
    return d.execute(g);
  };
}
