/*
 * Takes a still from a running preview, writes it to a file and hands it to instantane. The camera
 * state lives in panneau_->logique; Previsualisation and Reglage change it, refresh the panel with
 * majDepuisLogique, then call AfficheEtat to update the buttons and isPreview. The window events
 * stop the preview and decide whether it resumes.
 */
#include "video/ui/fenetrecapturecamera.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>

#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "video/enregistreuravi.h"
#include "video/ui/panneaucamera.h"

TInterfCaptureForm::TInterfCaptureForm(std::unique_ptr<ICamera> camera, QWidget* parent)
    : TfenetreCamera(std::move(camera), TreglagesCamera::capture, "Abandon", parent) {
  connect(config_, &QPushButton::clicked, this, &TInterfCaptureForm::Reglage);
  connect(apercu_, &QPushButton::clicked, this, &TInterfCaptureForm::Previsualisation);
  connect(capture_, &QPushButton::clicked, this, &TInterfCaptureForm::Capture);
  connect(quatrieme_, &QPushButton::clicked, this, &QWidget::close);
  panneau_->apresChangement = [this] { AfficheEtat(panneau_->logique.enMarche); };
  panneau_->majDepuisLogique();
  AfficheEtat(false);
}

void TInterfCaptureForm::AfficheEtat(bool preview) {
  TreglagesCamera& l = panneau_->logique;
  // A preview is recorded only if the camera really runs, whatever the caller asked. Capture
  // depends on this flag.
  isPreview = preview && l.enMarche;
  const bool choisi = l.indexCamera >= 0;
  config_->setEnabled(choisi && l.reglageActif);
  config_->setText(QString::fromStdString(l.texteConfig()));
  apercu_->setEnabled(choisi);
  apercu_->setText(isPreview ? "Stop" : "Prévisualisation");
  capture_->setEnabled(isPreview);
  panneau_->listeFormats->setEnabled(choisi && l.formatsActifs);
  panneau_->listeCameras->setEnabled(choisi);
  panneau_->suitCamera(isPreview);
}

void TInterfCaptureForm::Previsualisation() {
  TreglagesCamera& l = panneau_->logique;
  if (isPreview) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    l.ArreteCamera();
    QApplication::restoreOverrideCursor();
    panneau_->majDepuisLogique();
    AfficheEtat(false);
  } else {
    l.DemarreCamera();
    panneau_->majDepuisLogique();
    AfficheEtat(l.enMarche);
  }
}

void TInterfCaptureForm::Reglage() {
  TreglagesCamera& l = panneau_->logique;
  l.BasculeConfig();
  panneau_->majDepuisLogique();
  adjustSize();
  // Opening the settings also starts the preview when a device is selected. Previsualisation ends
  // in AfficheEtat itself, hence the else.
  if (l.withConfig && !isPreview && l.camera.Peripherique() >= 0) Previsualisation();
  else AfficheEtat(isPreview);
}

bool TInterfCaptureForm::Capture() {
  if (!isPreview) return false;
  panneau_->litImage();
  // Copied before the preview stops, since the picture is still needed for the file and for
  // instantane.
  const TimageRGB image = panneau_->derniereImage;
  if (image.vide()) return false;
  // A file of the program's own in its private folder, never a fixed name.
  const std::string nom = NomFichierTemporaire("interf", ".bmp");
  if (nom.empty() || !EcritBMP(nom, image)) {
    AfficheErreur("Impossible d'enregistrer l'image dans le répertoire temporaire");
    return false;
  }
  // isPreview is true here, so this toggle stops the camera. It comes after the file is written: a
  // failed save leaves the window open with its preview running.
  Previsualisation();
  if (instantane) instantane(QString::fromStdString(nom), image);
  close();
  return true;
}

void TInterfCaptureForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  TreglagesCamera& l = panneau_->logique;
  l.withConfig = false;
  l.ListeCameras();
  panneau_->majDepuisLogique();
  AfficheEtat(false);
  if (reactiver_) {
    // Cleared before the attempt, so a camera that fails to start is not tried again at the next
    // showing.
    reactiver_ = false;
    if (l.DemarreCamera()) AfficheEtat(true);
  }
}

void TInterfCaptureForm::suspendApercu() {
  // Deactivation is often followed by hiding. The second call returns here and leaves reactiver_
  // set, and a window that had no preview does not gain one later.
  if (!isPreview) return;
  panneau_->logique.ArreteCamera();
  AfficheEtat(false);
  reactiver_ = true;
}

void TInterfCaptureForm::hideEvent(QHideEvent* e) {
  suspendApercu();
  QWidget::hideEvent(e);
}

bool TInterfCaptureForm::event(QEvent* e) {
  // Activation does not restart the preview; that is left to showEvent.
  if (e->type() == QEvent::WindowDeactivate) suspendApercu();
  else if (e->type() == QEvent::WindowActivate) panneau_->rafraichitCameras();
  return QWidget::event(e);
}

void TInterfCaptureForm::closeEvent(QCloseEvent* e) {
  panneau_->ecritReglagesFichier();
  panneau_->logique.ArreteCamera();
  AfficheEtat(false);
  // A closed window, unlike a hidden one, forgets its preview. isPreview is already false when the
  // hide event follows, so suspendApercu cannot set the flag again.
  reactiver_ = false;
  QWidget::closeEvent(e);
}
