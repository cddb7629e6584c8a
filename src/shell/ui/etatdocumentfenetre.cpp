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
  commandes_.ChangementDocument();
  // Asked once the command that changed the document is over.
  if (!minuteurSauvegarde_.isActive()) minuteurSauvegarde_.start(0);
}

void TFKorvanelMain::CopieSauvegardeAuto() {
  commandes_.LanceSauvegardeAuto();
  if (!minuteurSauvegarde_.isActive()) minuteurSauvegarde_.start(0);
}

void TFKorvanelMain::sauvegardeAutoPlanifiee() {
  // A command still at work (its dialog, a reading, a fit): the document
  // may be half changed; copied once it is over.
  const bool occupe = QApplication::activeModalWidget() || commandes_.Occupe() || MacroEnCours() || DocumentOccupe();
  const long long attente = commandes_.TicSauvegardeAuto(occupe);
  if (attente >= 0) minuteurSauvegarde_.start(static_cast<int>(std::min<long long>(attente, 1 << 30)));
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
