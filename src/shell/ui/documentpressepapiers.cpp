// "Nouveau > Presse-Papiers" and "Coller document": the clipboard's text
// table becomes the document.
#include <QMdiArea>
#include <QToolBar>

#include "editing/moteur.h"
#include "docfiles/configfenetres.h"
#include "docfiles/echange.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/tables.h"
#include "numeric/caracteres.h"
#include "numeric/enumerations.h"
#include "numeric/fichiertexte.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "shell/ui/fenetreprincipale.h"

bool TFKorvanelMain::pressePapierVideRefuse() {
  if (!LigneBlanche(LitPressePapier())) return false;
  AfficheErreur(messagePressePapierVide);
  return true;
}

void TFKorvanelMain::FileNewClipItemClick() {
  if (!DocumentLibre()) return;
  if (pressePapierVideRefuse()) return;
  erreurLecture.clear();
  // The import asks about unsaved changes itself and keeps the open document
  // when the table is refused or the question cancelled.
  if (!FormDDE.ImportePressePapier()) {
    if (!erreurLecture.empty()) AfficheErreur(erreurLecture);
    erreurLecture.clear();
    return;
  }
  // The graph window leaves the former document and takes the new one.
  envoieGraphe(MajNouveau);
  envoieGraphe(MajFichier);
  panelStatut_->setVisible(NbrePages > 0);
  FixeDispositionFenetres(2);
  WindowClick();
  FixeModifFichier(true);
  UpdateMenuItems();
}
