// The webcam recording window ("Camera"): preview, "Capture"/"Stop" records
// a clip into the program's private temporary folder, "Traitement" hands
// it to the video window.
#pragma once
#include <functional>
#include <memory>

#include "video/ui/fenetrecamera.h"

class TVideoForm : public TfenetreCamera {
  Q_OBJECT
 public:
  TVideoForm(std::unique_ptr<ICamera> camera, QWidget* parent = nullptr);
  ~TVideoForm() override;

  // "Traitement": the video window brought to the front, with the recording
  // to open ("" when nothing was recorded).
  std::function<void(const QString& nomFichier)> traitement;

  TetatEnregistrement& etat() { return *etat_; }
  QPushButton* boutonTraitement() { return quatrieme_; }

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
  std::unique_ptr<TetatEnregistrement> etat_;
};
