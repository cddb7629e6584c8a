// The main window after the video window sent its measurements: a new
// document is shown as after any opening, a new page as an added page; the
// graph window shows the positions.
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "numeric/enumerations.h"
#include "numeric/options.h"
#include "shell/ui/fenetreprincipale.h"

void TFKorvanelMain::apresTransfertVideo(bool nouveauDocument) {
  if (nouveauDocument) {
    commandes_.FinOuvertureFichier(true);
    FixeModifFichier(true);
  } else {
    EnvoieMaj(MajAjoutPage);
  }
  GrapheOpen();
  UpdateMenuItems();
}
