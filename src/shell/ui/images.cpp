// The main window's side of the picture windows: curve digitising
// ("Nouveau > Image > Courbes") and chronophotographs ("Nouveau > Image >
// Chronophotographie"), each made at first use and kept for the run; after
// a transfer the document is shown as after a clipboard import, or the new
// page as after any added page.
#include <QToolBar>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/tables.h"
#include "numeric/enumerations.h"
#include "numeric/etatdocument.h"
#include "numeric/options.h"
#include "numeric/ui/cadrefenetre.h"
#include "shell/ui/fenetreprincipale.h"
#include "video/ui/fenetrechrono.h"
#include "video/ui/fenetrecourbes.h"

TCourbesForm* TFKorvanelMain::fenetreCourbes() {
  if (!courbes_) {
    courbes_ = new TCourbesForm(this);
    courbes_->apresTransfert = [this](bool nouveau) { apresTransfertImage(nouveau); };
  }
  return courbes_;
}

TChronoForm* TFKorvanelMain::fenetreChrono() {
  if (!chrono_) {
    chrono_ = new TChronoForm(this);
    chrono_->apresTransfert = [this](bool nouveau) { apresTransfertImage(nouveau); };
  }
  return chrono_;
}

void TFKorvanelMain::apresTransfertImage(bool nouveauDocument) {
  if (nouveauDocument) {
    // The import has ended the opening (the graph took the table's options).
    panelStatut_->setVisible(NbrePages > 0);
    FixeDispositionFenetres(2);
    WindowClick();
  } else {
    EnvoieMaj(MajAjoutPage);
  }
  GrapheOpen();
  FixeModifFichier(true);
  UpdateMenuItems();
}

void TFKorvanelMain::nouvellesCourbes() {
  if (!commandes_.VerifSauve(true)) return;
  FixeModeAcquisition(acqCourbes);
  MontreMaximisee(fenetreCourbes());
}

void TFKorvanelMain::nouvelleChrono() {
  if (!commandes_.VerifSauve(true)) return;
  FixeModeAcquisition(acqChronophoto);
  MontreMaximisee(fenetreChrono());
}
