// The webcam recording window ("Camera"): preview, "Capture"/"Stop" records
// a clip into the program's private temporary folder, "Traitement" hands
// it to the video window.
#pragma once
#include <QWidget>
#include <functional>
#include <memory>

#include "video/camera.h"
#include "video/reglagescamera.h"

class QPushButton;
class TpanneauCamera;

class TVideoForm : public QWidget {
  Q_OBJECT
 public:
  TVideoForm(std::unique_ptr<ICamera> camera, QWidget* parent = nullptr);
  ~TVideoForm() override;

  // "Traitement": the video window brought to the front, with the recording
  // to open ("" when nothing was recorded).
  std::function<void(const QString& nomFichier)> traitement;

  TpanneauCamera* panneau() { return panneau_; }
  TetatEnregistrement& etat() { return *etat_; }
  QPushButton* boutonPrevisualisation() { return apercu_; }
  QPushButton* boutonCapture() { return capture_; }
  QPushButton* boutonTraitement() { return traitement_; }
  QPushButton* boutonReglage() { return config_; }

  void Previsualisation();
  void Capture();
  void Traitement();
  void Reglage();

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void AfficheEtat();
  std::unique_ptr<ICamera> camera_;
  TpanneauCamera* panneau_ = nullptr;
  std::unique_ptr<TetatEnregistrement> etat_;
  QPushButton* config_ = nullptr;
  QPushButton* apercu_ = nullptr;
  QPushButton* capture_ = nullptr;
  QPushButton* traitement_ = nullptr;
};
