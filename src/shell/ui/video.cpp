// The main window's side of the video window: made at first use, shown
// maximised for "Nouveau > Video" and for File > Open of a video file.
#include "numeric/etatdocument.h"
#include "numeric/options.h"
#include "shell/ui/fenetreprincipale.h"
#include "video/ui/fenetrevideo.h"
#include "video/ui/pointagevideo.h"
#include "video/vuevideo.h"

TFenetreVideo* TFKorvanelMain::fenetreVideo() {
  if (!video_) {
    video_ = new TFenetreVideo(this);
    surTransfertVideo = [this](bool nouveau) { apresTransfertVideo(nouveau); };
    video_->surWebcam = [this] { montreEnregistrementCamera(); };
  }
  return video_;
}

bool TFKorvanelMain::chargeVideo(const std::string& nom) {
  return fenetreVideo()->OuvreFichier(QString::fromStdString(nom));
}

void TFKorvanelMain::montreVideo() {
  FixeModeAcquisition(acqVideo);
  TFenetreVideo* f = fenetreVideo();
  f->showMaximized();
  f->raise();
  f->activateWindow();
}

void TFKorvanelMain::nouveauVideo() { montreVideo(); }
