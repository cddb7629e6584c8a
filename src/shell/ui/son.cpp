// The main window's side of the sound window: made at first use, shown
// maximised for "Nouveau > Son" and for File > Open of a sound file; after a transfer the
// document is shown as after any opening.
#include <QApplication>

#include "editing/moteur.h"
#include "acquisition/ui/fenetreson.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/tables.h"
#include "numeric/enumerations.h"
#include "numeric/etatdocument.h"
#include "numeric/options.h"
#include "numeric/ui/cadrefenetre.h"
#include "shell/ui/fenetreprincipale.h"

TWaveForm* TFKorvanelMain::fenetreSon() {
  if (!son_) {
    son_ = new TWaveForm(this);
    son_->apresTransfert = [this](bool nouveauDocument) {
      if (nouveauDocument) {
        if (dansOuvreSon_) return;  // LitFichier ends the opening
        commandes_.FinOuvertureFichier(true);
        // A recorded sound is kept at once, as any new data.
        commandes_.SauveEtatCourant();
        FixeModifFichier(true);
      } else {
        EnvoieMaj(MajAjoutPage);
      }
      GrapheOpen();
    };
  }
  return son_;
}

bool TFKorvanelMain::chargeSon(const std::string& nom) {
  return fenetreSon()->Charge(QString::fromStdString(nom));
}

void TFKorvanelMain::montreSon() {
  TWaveForm* f = fenetreSon();
  MontreMaximisee(f);
  dansOuvreSon_ = true;
  f->Montre();
  dansOuvreSon_ = false;
}

void TFKorvanelMain::nouveauSon() {
  if (!DocumentLibre()) return;
  if (!commandes_.VerifSauve(true)) return;
  FixeModeAcquisition(acqSon);
  MontreMaximisee(fenetreSon());
}
