// The main window's side of the video window: made at first use, shown
// maximised for "Nouveau > Video" and for File > Open of a video file,
// closed with the document it measured for.
#include <memory>

#include "graphwindow/ui/commandesgraphe.h"
#include "numeric/etatdocument.h"
#include "numeric/options.h"
#include "numeric/ui/cadrefenetre.h"
#include "shell/ui/fenetreprincipale.h"
#include "video/ouvresource.h"
#include "video/ui/imageqt.h"
#include "video/ui/fenetrevideo.h"
#include "video/ui/pointagevideo.h"
#include "video/vuevideo.h"

void InstalleImageVideoGraphe() {
  // One clip kept open: an animation asks for its frames one after another.
  auto source = std::make_shared<std::unique_ptr<TsourceImages>>();
  TcommandesGraphe::imageVideo = [source](const std::string& clip, double temps) -> QImage {
    std::unique_ptr<TsourceImages>& s = *source;
    std::string erreur;
    if (!s || s->nomFichier() != clip) s = OuvreSourceImages(clip, erreur);
    if (!s) return {};
    TimageRGB image;
    if (!s->image(ImageAuTemps(*s, temps), image, erreur)) return {};
    return VersQImage(image);
  };
}

TffmpegForm* TFKorvanelMain::fenetreVideo() {
  if (!video_) {
    video_ = new TffmpegForm(this);
    surTransfertVideo = [this](bool nouveau) { apresTransfertVideo(nouveau); };
    video_->installeWebcam([this] { montreEnregistrementCamera(); });
  }
  return video_;
}

bool TFKorvanelMain::chargeVideo(const std::string& nom) {
  return fenetreVideo()->OuvreFichier(QString::fromStdString(nom));
}

void TFKorvanelMain::montreVideo() {
  FixeModeAcquisition(acqVideo);
  MontreMaximisee(fenetreVideo());
}

void TFKorvanelMain::nouveauVideo() { montreVideo(); }

void TFKorvanelMain::documentRemplace() {
  if (video_) video_->FermeAvecDocument();
}
