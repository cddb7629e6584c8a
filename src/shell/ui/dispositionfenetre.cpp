// The main window's arrangements of its child windows ("Fenêtre" menu):
// the places come from the core's geometry (shell/disposition.h).
#include <QMdiArea>
#include <QMdiSubWindow>

#include "datawindow/ui/fvaleurs.h"
#include "docfiles/etatfichier.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "docfiles/configfenetres.h"
#include "shell/disposition.h"
#include "shell/ui/fenetreprincipale.h"

void TFKorvanelMain::RestaureFenetre(QMdiSubWindow* s) {
  if (!s || !s->isMinimized()) return;
  if (RestaureMaximisee(DispositionFenetres))
    s->showMaximized();
  else
    s->showNormal();
}

void TFKorvanelMain::RestaureEnfants() {
  for (QMdiSubWindow* s : mdi_->subWindowList()) RestaureFenetre(s);
}

void TFKorvanelMain::GrapheBtnClick() {
  const bool bouton = boutonGraphe_;
  boutonGraphe_ = false;
  const QMdiSubWindow* active = mdi_->activeSubWindow();
  if (!bouton && active && qobject_cast<TFgrapheVariab*>(active->widget())) {
    GrandeursOpen(true);
    return;
  }
  GrapheOpen();
}

void TFKorvanelMain::WindowClick(int disposition) {
  if (disposition >= dispositionMaximisee && disposition <= dispositionManuelle) FixeDispositionFenetres(disposition);
  RestaureEnfants();
  switch (DispositionFenetres) {
    case dispositionMaximisee:
      for (QMdiSubWindow* s : mdi_->subWindowList())
        if (FValeurs && s->widget() == FValeurs) {
          s->show();
          s->showMaximized();
          mdi_->setActiveSubWindow(s);
        }
      return;
    case dispositionManuelle:
      return;
    default:
      break;
  }
  std::vector<QMdiSubWindow*> visibles;
  for (QMdiSubWindow* s : mdi_->subWindowList(QMdiArea::CreationOrder))
    if (s->isVisible()) visibles.push_back(s);
  const QSize zone = mdi_->viewport()->size();
  const auto places = GeometrieDisposition(DispositionFenetres, static_cast<int>(visibles.size()), zone.width(),
                                           zone.height());
  for (std::size_t i = 0; i < places.size() && i < visibles.size(); ++i) {
    QMdiSubWindow* s = visibles[i];
    if (s->isMaximized()) s->showNormal();
    const TrectangleFenetre& r = places[i];
    s->setGeometry(r.x, r.y, r.largeur, r.hauteur);
    s->raise();
  }
}
