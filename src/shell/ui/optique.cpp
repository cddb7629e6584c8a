// The main window's side of the light-intensity window and of the webcam
// snapshot window: made at first use, shown for "Nouveau > Image >
// Intensité lumineuse" and for File > Open of a picture; after a transfer
// the document is shown as after a clipboard import or a new page.
#include <QMdiArea>
#include <QToolBar>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/tables.h"
#include "editing/fichierlie.h"
#include "numeric/enumerations.h"
#include "numeric/etatdocument.h"
#include "numeric/options.h"
#include "numeric/ui/cadrefenetre.h"
#include "shell/ui/fenetreprincipale.h"
#include "video/camerav4l2.h"
#include "video/ui/fenetrecapturecamera.h"
#include "video/ui/fenetreenregistrementcamera.h"
#include "video/ui/fenetreoptique.h"
#include "video/ui/panneaupointage.h"
#include "video/ui/pointagevideo.h"

// The windows of the optics and webcam commands, children of the main window.
class TfenetresOptique : public QObject {
 public:
  explicit TfenetresOptique(TFKorvanelMain* principale) : QObject(principale), principale_(principale) {}

  TOptiqueForm* optique() {
    if (!optique_) {
      optique_ = new TOptiqueForm(principale_);
      optique_->setWindowFlag(Qt::Window);
      optique_->apresTransfert = [this](bool nouveau) { principale_->apresTransfertOptique(nouveau); };
      optique_->acquisition = [this] {
        TInterfCaptureForm* c = capture();
        c->show();
        c->raise();
        c->activateWindow();
      };
    }
    return optique_;
  }

  TInterfCaptureForm* capture() {
    if (!capture_) {
      capture_ = new TInterfCaptureForm(NouvelleCamera(), principale_);
      capture_->instantane = [this](const QString& nom, const TimageRGB& image) {
        TOptiqueForm* o = optique();
        o->show();
        o->raise();
        o->activateWindow();
        o->OuvreImage(nom, image);
      };
    }
    return capture_;
  }

  // The recording window; traitement hands its clip to the video window.
  TVideoForm* enregistrement() {
    if (!enregistrement_) {
      enregistrement_ = new TVideoForm(NouvelleCamera(), principale_);
      // "Traitement": the video window to the front, with the recording.
      enregistrement_->traitement = [this](const QString& nom) {
        if (!nom.isEmpty()) principale_->chargeVideo(nom.toStdString());
        principale_->montreVideo();
      };
      // The video window re-encodes the recording at its transfer.
      InstallePointage(principale_->fenetreVideo())->estCapture = [this](const std::string& nom) {
        const TetatEnregistrement& e = enregistrement_->etat();
        return e.acqFaite && MemeFichier(nom, e.nomFichierCapture);
      };
    }
    return enregistrement_;
  }

 private:
  TFKorvanelMain* principale_;
  TOptiqueForm* optique_ = nullptr;
  TInterfCaptureForm* capture_ = nullptr;
  TVideoForm* enregistrement_ = nullptr;
};

TfenetresOptique& TFKorvanelMain::fenetresOptique() {
  if (!optique_) optique_ = new TfenetresOptique(this);
  return *optique_;
}

TOptiqueForm* TFKorvanelMain::fenetreOptique() { return fenetresOptique().optique(); }

TVideoForm* TFKorvanelMain::fenetreEnregistrementCamera() {
  return fenetresOptique().enregistrement();
}

void TFKorvanelMain::montreEnregistrementCamera() {
  TVideoForm* f = fenetreEnregistrementCamera();
  f->show();
  f->raise();
  f->activateWindow();
}

bool TFKorvanelMain::ouvreImage(const std::string& nom) {
  TOptiqueForm* f = fenetreOptique();
  MontreMaximisee(f);
  return f->OuvreFichier(QString::fromStdString(nom));
}

void TFKorvanelMain::nouvelleIntensite() {
  if (!commandes_.VerifSauve(true)) return;
  nomFichierDocument.clear();
  FixeModeAcquisition(acqOptique);
  MontreMaximisee(fenetreOptique());
}

void TFKorvanelMain::apresTransfertOptique(bool nouveauDocument) {
  if (nouveauDocument) {
    envoieGraphe(MajNouveau);
    envoieGraphe(MajFichier);
    panelStatut_->setVisible(NbrePages > 0);
    FixeDispositionFenetres(2);
    WindowClick();
  } else {
    EnvoieMaj(MajFichier);
  }
  FixeModifFichier(true);
  GrapheOpen();
  UpdateMenuItems();
}
