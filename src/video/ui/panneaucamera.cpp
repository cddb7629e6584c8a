/*
 * Builds the camera controls and keeps them in step with logique, which holds the state. A user's
 * action is passed to logique; except for a track bar move, majDepuisLogique then copies the whole
 * state back into the widgets. While that copy runs, majQt_ keeps the widgets' signals from being
 * taken for the user's. Frames are polled by a timer, read into derniereImage and scaled into the
 * preview.
 */
#include "video/ui/panneaucamera.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "numeric/dossiers.h"
#include "numeric/inimemoire.h"
#include "numeric/options.h"
#include "video/ui/imageqt.h"

namespace {
// The camera list: the devices are read again each time it drops down.
class TlisteCameras : public QComboBox {
 public:
  explicit TlisteCameras(TpanneauCamera* panneau) : QComboBox(panneau), panneau_(panneau) {}
  // The devices are read before the base class opens the popup, so that the popup already holds
  // the new list.
  void showPopup() override {
    panneau_->rafraichitCameras();
    QComboBox::showPopup();
  }

 private:
  TpanneauCamera* panneau_;
};
}  // namespace

TpanneauCamera::TpanneauCamera(ICamera& camera, TreglagesCamera::Tgenre genre, QWidget* parent)
    : QWidget(parent), logique(camera, genre) {
  auto* h = new QHBoxLayout(this);
  auto* gauche = new QVBoxLayout;
  auto* lignesListes = new QGridLayout;
  auto* lc = new QLabel("&Camera :", this);
  listeCameras = new TlisteCameras(this);
  lc->setBuddy(listeCameras);
  auto* lf = new QLabel("&Format :", this);
  listeFormats = new QComboBox(this);
  lf->setBuddy(listeFormats);
  lignesListes->addWidget(lc, 0, 0);
  lignesListes->addWidget(listeCameras, 0, 1);
  lignesListes->addWidget(lf, 1, 0);
  lignesListes->addWidget(listeFormats, 1, 1);
  gauche->addLayout(lignesListes);
  apercu = new QLabel(this);
  apercu->setMinimumSize(320, 240);
  apercu->setAlignment(Qt::AlignCenter);
  apercu->setStyleSheet("background: white");
  gauche->addWidget(apercu, 1);
  h->addLayout(gauche, 1);

  reglages = new QWidget(this);
  auto* g = new QGridLayout(reglages);
  for (int i = 0; i < NbreReglagesCamera; ++i) {
    const TdescriptionReglage& d = reglagesCamera[static_cast<std::size_t>(i)];
    Ligne& l = lignes_[static_cast<std::size_t>(i)];
    l.libelle = new QLabel(d.legende, reglages);
    l.curseur = new QSlider(Qt::Horizontal, reglages);
    l.curseur->setObjectName(QString("TrackBar") + d.nom);
    l.curseur->setTickPosition(QSlider::TicksBelow);
    l.autoCase = new QCheckBox("Auto", reglages);
    l.autoCase->setObjectName(QString("CheckBox") + d.nom);
    g->addWidget(l.libelle, i, 0);
    g->addWidget(l.curseur, i, 1);
    g->addWidget(l.autoCase, i, 2);
    const auto r = static_cast<TreglageCamera>(i);
    // valueChanged also fires when majDepuisLogique sets a range or a position; without the guard
    // those values would go back to the logic as moves made by the user.
    connect(l.curseur, &QSlider::valueChanged, this, [this, r](int v) {
      if (majQt_) return;
      logique.ChangeCurseur(r, v);
    });
    connect(l.autoCase, &QCheckBox::clicked, this, [this, r](bool c) {
      if (majQt_) return;
      logique.ClicAuto(r, c);
      majDepuisLogique();
    });
  }
  defauts = new QPushButton("Valeurs par défaut", reglages);
  g->addWidget(defauts, NbreReglagesCamera, 0, 1, 3);
  connect(defauts, &QPushButton::clicked, this, [this] {
    logique.ValeursParDefaut();
    majDepuisLogique();
  });
  h->addWidget(reglages);
  reglages->hide();

  // activated comes only from a choice by the user, so refilling the list in majDepuisLogique does
  // not land here. The index is stored first because ChangeCamera takes no argument.
  connect(listeCameras, &QComboBox::activated, this, [this](int i) {
    logique.indexCamera = i;
    logique.ChangeCamera();
    majDepuisLogique();
    if (apresChangement) apresChangement();
  });
  connect(listeFormats, &QComboBox::activated, this, [this](int i) {
    logique.ChangeFormat(i);
    majDepuisLogique();
    if (apresChangement) apresChangement();
  });
  minuterie_ = new QTimer(this);
  // At most about 33 polls a second; the timer stays stopped until suitCamera(true).
  minuterie_->setInterval(30);
  connect(minuterie_, &QTimer::timeout, this, &TpanneauCamera::litImage);
}

TpanneauCamera::~TpanneauCamera() { logique.ArreteCamera(); }

void TpanneauCamera::majDepuisLogique() {
  majQt_ = true;
  listeCameras->clear();
  for (const std::string& c : logique.cameras) listeCameras->addItem(QString::fromStdString(c));
  listeCameras->setCurrentIndex(logique.indexCamera);
  listeCameras->setEnabled(!logique.cameras.empty());
  listeFormats->clear();
  for (const std::string& f : logique.formats) listeFormats->addItem(QString::fromStdString(f));
  listeFormats->setCurrentIndex(logique.indexFormat);
  listeFormats->setEnabled(logique.formatsActifs);
  for (int i = 0; i < NbreReglagesCamera; ++i) {
    const TligneReglage& t = logique.lignes[static_cast<std::size_t>(i)];
    Ligne& l = lignes_[static_cast<std::size_t>(i)];
    l.libelle->setVisible(t.visible);
    l.curseur->setVisible(t.visible);
    l.autoCase->setVisible(t.visible && t.autoVisible);
    l.libelle->setEnabled(t.libelleActif || logique.genre == TreglagesCamera::capture);
    // The range goes before the position, since a slider cuts a value to its range: 50 set under
    // an old range of 0 to 10 would end as 10.
    l.curseur->setRange(t.mini, t.maxi);
    l.curseur->setSingleStep(t.pas);
    l.curseur->setPageStep(t.pas);
    l.curseur->setTickInterval(t.graduation);
    l.curseur->setValue(t.position);
    l.curseur->setEnabled(t.curseurActif);
    l.autoCase->setChecked(t.autoCoche);
    l.autoCase->setEnabled(t.autoActif);
  }
  defauts->setEnabled(logique.defautsActifs);
  reglages->setVisible(logique.withConfig);
  majQt_ = false;
}

void TpanneauCamera::rafraichitCameras() {
  // Equal lists stop here, so that opening the popup neither refills the controls nor calls
  // apresChangement.
  if (logique.camera.Peripheriques() == logique.cameras) return;
  logique.ListeCameras();
  majDepuisLogique();
  if (apresChangement) apresChangement();
}

void TpanneauCamera::suitCamera(bool oui) {
  if (oui) minuterie_->start();
  else minuterie_->stop();
}

// Returns false and leaves the preview as it was when the camera has no frame to give. Otherwise
// the frame is fitted to the label with its proportions kept: 1280 by 720 in a label of 320 by 240
// is drawn as 320 by 180, centred.
bool TpanneauCamera::litImage() {
  if (!logique.camera.LitImage(derniereImage)) return false;
  const QImage im = VersQImage(derniereImage);
  apercu->setPixmap(QPixmap::fromImage(im.scaled(apercu->size(), Qt::KeepAspectRatio)));
  return true;
}

void TpanneauCamera::litReglagesFichier() {
  TiniMemoire ini;
  // With no user file name, LitReglages still runs, on an ini that holds nothing.
  if (!FichierIniUtilisateur.empty()) ini.Charge(FichierIniUtilisateur);
  logique.LitReglages(ini);
}

void TpanneauCamera::ecritReglagesFichier() const {
  EcritReglagesAcquisition([this](TiniMemoire& ini) { logique.EcritReglages(ini); });
}
