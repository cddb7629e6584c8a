/*
 * Builds the button row and the camera panel common to the webcam windows. The buttons are left
 * unconnected for the derived class to wire.
 */
#include "video/ui/fenetrecamera.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "video/ui/panneaucamera.h"

TfenetreCamera::TfenetreCamera(std::unique_ptr<ICamera> camera, TreglagesCamera::Tgenre genre,
                               const QString& quatrieme, QWidget* parent)
    : QWidget(parent, Qt::Window), camera_(std::move(camera)) {
  setWindowTitle("Camera");
  auto* v = new QVBoxLayout(this);
  auto* boutons = new QHBoxLayout;
  config_ = new QPushButton("Réglage", this);
  apercu_ = new QPushButton("Prévisualisation", this);
  capture_ = new QPushButton("Capture", this);
  quatrieme_ = new QPushButton(quatrieme, this);
  for (QPushButton* b : {config_, apercu_, capture_, quatrieme_}) boutons->addWidget(b);
  boutons->addStretch(1);
  v->addLayout(boutons);
  // The panel receives the camera by reference, so the pointer passed in must not be null.
  panneau_ = new TpanneauCamera(*camera_, genre, this);
  v->addWidget(panneau_, 1);
  panneau_->litReglagesFichier();
}

// Members are destroyed before QWidget deletes its children, so without this the panel would
// outlive camera_. Deleting a child also removes it from its parent, so it is not deleted twice.
TfenetreCamera::~TfenetreCamera() {
  // The panel stops the camera: before the camera goes.
  delete panneau_;
}
