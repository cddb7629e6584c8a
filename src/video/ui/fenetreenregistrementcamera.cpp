#include "video/ui/fenetreenregistrementcamera.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>

#include "numeric/dossiers.h"
#include "video/ui/panneaucamera.h"

TVideoForm::TVideoForm(std::unique_ptr<ICamera> camera, QWidget* parent)
    : TfenetreCamera(std::move(camera), TreglagesCamera::enregistrement, "Traitement", parent) {
  // The recordings go to the user's videos folder (else the program's
  // folder in the documents), where a document that uses one still finds
  // it next week; the private temporary folder is emptied at quit.
  const std::string dossier = !RepertoireVideo.empty() ? RepertoireVideo : RepertoireUtilisateur;
  etat_ = std::make_unique<TetatEnregistrement>(panneau_->logique, JoinChemin(dossier, "korvanel-webcam.avi"));
  connect(config_, &QPushButton::clicked, this, &TVideoForm::Reglage);
  connect(apercu_, &QPushButton::clicked, this, &TVideoForm::Previsualisation);
  connect(capture_, &QPushButton::clicked, this, &TVideoForm::Capture);
  connect(quatrieme_, &QPushButton::clicked, this, &TVideoForm::Traitement);
  panneau_->apresChangement = [this] {
    // A restart that failed leaves the window stopped.
    if (etat_->etat != eNone && !panneau_->logique.enMarche) etat_->etat = eNone;
    AfficheEtat();
  };
  panneau_->majDepuisLogique();
  AfficheEtat();
}

TVideoForm::~TVideoForm() {
  // The recording state stops first; the panel, then the camera, go with the base.
  etat_.reset();
}

void TVideoForm::AfficheEtat() {
  const TetatEnregistrement& e = *etat_;
  const TreglagesCamera& l = panneau_->logique;
  const bool libre = e.listesActives();
  panneau_->reglages->setEnabled(libre);
  config_->setEnabled(libre);
  config_->setText(QString::fromStdString(l.texteConfig()));
  panneau_->listeFormats->setEnabled(libre && l.formatsActifs);
  panneau_->listeCameras->setEnabled(libre && !l.cameras.empty());
  capture_->setEnabled(e.captureActive());
  apercu_->setEnabled(e.previsualisationActive());
  quatrieme_->setEnabled(e.traitementActif());
  apercu_->setText(QString::fromStdString(e.textePrevisualisation()));
  capture_->setText(QString::fromStdString(e.texteCapture()));
  panneau_->suitCamera(e.etat != eNone);
}

void TVideoForm::Previsualisation() {
  etat_->Previsualisation();
  panneau_->majDepuisLogique();
  AfficheEtat();
}

void TVideoForm::Capture() {
  if (etat_->etat == eRecord) panneau_->litImage();  // the frames still waiting
  QApplication::setOverrideCursor(Qt::WaitCursor);
  etat_->Capture();
  QApplication::restoreOverrideCursor();
  panneau_->majDepuisLogique();
  AfficheEtat();
}

void TVideoForm::Traitement() {
  if (traitement) traitement(QString::fromStdString(etat_->Traitement()));
  close();
}

void TVideoForm::Reglage() {
  TreglagesCamera& l = panneau_->logique;
  l.BasculeConfig();
  panneau_->majDepuisLogique();
  adjustSize();
  // Opening the panel during a preview stops it.
  if (l.withConfig && etat_->etat == ePreview && l.camera.Peripherique() >= 0) Previsualisation();
  else AfficheEtat();
}

void TVideoForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (etat_->etat == eRecord) return;  // the lists stay as they are while recording
  TreglagesCamera& l = panneau_->logique;
  l.withConfig = false;
  const bool avant = l.enMarche;
  l.ListeCameras();
  if (avant && !l.enMarche) etat_->etat = eNone;
  panneau_->majDepuisLogique();
  AfficheEtat();
}

bool TVideoForm::event(QEvent* e) {
  // The lists stay as they are while recording.
  if (e->type() == QEvent::WindowActivate && etat_->etat != eRecord) panneau_->rafraichitCameras();
  return QWidget::event(e);
}

void TVideoForm::closeEvent(QCloseEvent* e) {
  panneau_->ecritReglagesFichier();
  if (etat_->etat == eRecord) {
    // Closing ends the recording: the clip is complete and can be opened.
    etat_->Capture();
  } else if (etat_->etat == ePreview) {
    etat_->Previsualisation();
  }
  AfficheEtat();
  QWidget::closeEvent(e);
}
