// The webcam snapshot window ("Camera"): camera, format, preview and
// settings; "Capture" hands the current frame to the optics window.
#pragma once
#include <functional>
#include <memory>

#include "video/ui/fenetrecamera.h"

class TInterfCaptureForm : public TfenetreCamera {
  Q_OBJECT
 public:
  TInterfCaptureForm(std::unique_ptr<ICamera> camera, QWidget* parent = nullptr);

  // The snapshot: its file in the private temporary folder and the picture.
  std::function<void(const QString& nom, const TimageRGB& image)> instantane;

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
  bool reactiver_ = false;
};
