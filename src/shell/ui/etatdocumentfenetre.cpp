// The main window listens to the document's state flags: the title marks a
// document holding changes not saved, and the controls showing the window
// arrangement, the acquisition mode and the uncertainty display follow the
// flag whichever window or command set it. Every change of the document is
// auto-saved once the command is over.
#include <QAction>
#include <QApplication>
#include <QTimer>

#include <algorithm>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "graph/ui/actionsgraphe.h"
#include "modelling/optionsmodele.h"
#include "docfiles/macros.h"
#include "editing/moteur.h"
#include "shell/ui/fenetreprincipale.h"

void TFKorvanelMain::ecouteEtatDocument() {
  ::etatDocumentChange = [this](TetatDocument quoi) { suitEtatDocument(quoi); };
}

void TFKorvanelMain::suitEtatDocument(TetatDocument quoi) {
  switch (quoi) {
    case TetatDocument::modifFichier:
      majTitre();
      UpdateMenuItems();
      break;
    case TetatDocument::modeAcquisition: UpdateMenuItems(); break;
    case TetatDocument::dispositionFenetres: majDisposition(); break;
    case TetatDocument::traceIncertitude:
    case TetatDocument::avecChi2: majIncertitudes(); break;
    case TetatDocument::edition: PlanifieSauvegardeAuto(); break;
  }
}

void TFKorvanelMain::PlanifieSauvegardeAuto() {
  if (sauvegardeAutoPlanifiee_) return;
  sauvegardeAutoPlanifiee_ = true;
  const qint64 attente = derniereSauvegardeAuto_.isValid()
                             ? std::max<qint64>(0, intervalleSauvegardeAuto_ - derniereSauvegardeAuto_.elapsed())
                             : 0;
  QTimer::singleShot(static_cast<int>(attente), this, &TFKorvanelMain::sauvegardeAutoPlanifiee);
}

void TFKorvanelMain::sauvegardeAutoPlanifiee() {
  if (!sauvegardeAutoPlanifiee_) return;
  // A command still at work (its dialog, a reading, a fit): the document
  // may be half changed; written once it is over.
  if (QApplication::activeModalWidget() || commandes_.Occupe() || MacroEnCours() || DocumentOccupe()) {
    QTimer::singleShot(100, this, &TFKorvanelMain::sauvegardeAutoPlanifiee);
    return;
  }
  sauvegardeAutoPlanifiee_ = false;
  // A document as its file holds it needs no recovery.
  if (!ModifFichier) return;
  QElapsedTimer duree;
  duree.start();
  commandes_.SauveEtatCourant();
  intervalleSauvegardeAuto_ = std::max<qint64>(250, 10 * duree.elapsed());
  derniereSauvegardeAuto_.start();
}

void TFKorvanelMain::majTitre() {
  setWindowTitle(QString::fromStdString(TitreFenetrePrincipale(caption_, ModifFichier)));
}

// The "Fenêtre" arrangements carry their number (commandesmenus.cpp).
void TFKorvanelMain::majDisposition() {
  for (QAction* c : {actions_.maximise, actions_.cascade, actions_.mosaiqueV, actions_.mosaiqueH, actions_.manuel})
    c->setChecked(c->data().toInt() == DispositionFenetres);
}

// The document's uncertainty and chi-square actions, shown by the windows.
void TFKorvanelMain::majIncertitudes() {
  const TactionsDocument& a = actionsDocument_;
  a.incertitudes->setChecked(TraceIncertitude);
  a.chi2->setChecked(AvecChi2);
}
