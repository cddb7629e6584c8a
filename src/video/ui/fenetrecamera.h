// What the two webcam windows ("Camera") share: the camera they own, the
// buttons "Réglage", "Prévisualisation", "Capture" and a fourth of each
// window's own, and the camera panel under them.
#pragma once
#include <QWidget>
#include <memory>

#include "video/camera.h"
#include "video/reglagescamera.h"

class QPushButton;
class TpanneauCamera;

class TfenetreCamera : public QWidget {
  Q_OBJECT
 public:
  ~TfenetreCamera() override;

  TpanneauCamera* panneau() { return panneau_; }
  QPushButton* boutonReglage() { return config_; }
  QPushButton* boutonPrevisualisation() { return apercu_; }
  QPushButton* boutonCapture() { return capture_; }

 protected:
  // The panel in the given mode, its settings read from the user's file;
  // `quatrieme` is the caption of the window's fourth button.
  TfenetreCamera(std::unique_ptr<ICamera> camera, TreglagesCamera::Tgenre genre, const QString& quatrieme,
                 QWidget* parent);

  std::unique_ptr<ICamera> camera_;
  TpanneauCamera* panneau_ = nullptr;
  QPushButton* config_ = nullptr;
  QPushButton* apercu_ = nullptr;
  QPushButton* capture_ = nullptr;
  QPushButton* quatrieme_ = nullptr;
};
