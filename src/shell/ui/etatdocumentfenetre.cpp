// The main window listens to the document's state flags: the title marks a
// document holding changes not saved, and the controls showing the window
// arrangement, the acquisition mode and the uncertainty display follow the
// flag whichever window or command set it.
#include <QAction>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "graph/ui/actionsgraphe.h"
#include "modelling/optionsmodele.h"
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
  }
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
