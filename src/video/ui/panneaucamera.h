// The camera controls both webcam windows carry: camera and format lists,
// the preview, the settings panel of seventeen rows (label, track bar,
// "Auto" box) and "Valeurs par défaut", shown from a TreglagesCamera.
#pragma once
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "video/reglagescamera.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

class TpanneauCamera : public QWidget {
  Q_OBJECT
 public:
  TpanneauCamera(ICamera& camera, TreglagesCamera::Tgenre genre, QWidget* parent);
  ~TpanneauCamera() override;

  TreglagesCamera logique;
  // The settings panel (shown by "Réglage").
  QWidget* reglages = nullptr;
  QComboBox* listeCameras = nullptr;
  QComboBox* listeFormats = nullptr;
  QLabel* apercu = nullptr;
  QPushButton* defauts = nullptr;
  // The last frame the camera gave.
  TimageRGB derniereImage;
  // Called after each change the panel made (the window updates its buttons).
  std::function<void()> apresChangement;

  // Shows the logic's state in the controls.
  void majDepuisLogique();
  // The devices read again (when the camera list drops down and when the
  // window is activated): a camera plugged in or out since the last
  // listing is taken into account; the same devices change nothing.
  void rafraichitCameras();
  // Polls the camera for frames while it runs.
  void suitCamera(bool oui);
  // One poll (the timer's work; tests call it).
  bool litImage();

  void litReglagesFichier();
  void ecritReglagesFichier() const;

 private:
  struct Ligne {
    QLabel* libelle = nullptr;
    QSlider* curseur = nullptr;
    QCheckBox* autoCase = nullptr;
  };
  std::array<Ligne, NbreReglagesCamera> lignes_{};
  QTimer* minuterie_ = nullptr;
  bool majQt_ = false;
};
