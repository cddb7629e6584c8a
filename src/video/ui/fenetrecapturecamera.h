// The webcam snapshot window ("Camera"): camera, format, preview and
// settings; "Capture" hands the current frame to the optics window.
#pragma once
#include <QWidget>
#include <functional>
#include <memory>

#include "video/camera.h"

class QPushButton;
class TpanneauCamera;

class TInterfCaptureForm : public QWidget {
  Q_OBJECT
 public:
  TInterfCaptureForm(std::unique_ptr<ICamera> camera, QWidget* parent = nullptr);
  ~TInterfCaptureForm() override;

  // The snapshot: its file in the private temporary folder and the picture.
  std::function<void(const QString& nom, const TimageRGB& image)> instantane;

  TpanneauCamera* panneau() { return panneau_; }
  QPushButton* boutonReglage() { return config_; }
  QPushButton* boutonPrevisualisation() { return apercu_; }
  QPushButton* boutonCapture() { return capture_; }
  bool isPreview = false;

  void Previsualisation();
  void Reglage();
  // Saves and hands over the frame; false when there is none.
  bool Capture();

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void AfficheEtat(bool preview);
  // Hidden or deactivated: the preview stops, to start again when the
  // window is shown again.
  void suspendApercu();
  std::unique_ptr<ICamera> camera_;
  TpanneauCamera* panneau_ = nullptr;
  QPushButton* config_ = nullptr;
  QPushButton* apercu_ = nullptr;
  QPushButton* capture_ = nullptr;
  bool reactiver_ = false;
};
