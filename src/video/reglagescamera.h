// The logic shared by the two webcam windows (snapshot and recording):
// camera and format lists, the seventeen settings rows with their "Auto"
// boxes, starting and stopping, the "CameraCB"/"CameraTB" settings; and the
// recording window's states. The Qt windows show the state held here and
// call these operations from their handlers.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "video/camera.h"

class TiniMemoire;

// What one settings row shows.
struct TligneReglage {
  bool visible = true;
  bool libelleActif = false;
  bool curseurActif = false;
  bool autoVisible = true;
  bool autoActif = false;
  bool autoCoche = false;
  int mini = 0, maxi = 100, pas = 1, graduation = 1, position = 0;
};

// Tick spacing of a track bar: (Max - Min) div 25 when the range holds
// more than 25 steps, else 1.
int FrequenceGraduation(const TplageCamera& p);
// A track bar position brought down to the range's step (from Min, toward
// Min); the position itself when the step is zero or negative.
int AligneSurPas(int position, const TplageCamera& p);

class TreglagesCamera {
 public:
  // The recording window disables rows instead of hiding them, leaves the
  // "Réglage" button alone in MajReglages and takes the first format when
  // the stored index is out of range.
  enum Tgenre { capture, enregistrement };
  TreglagesCamera(ICamera& camera, Tgenre genre);

  ICamera& camera;
  const Tgenre genre;

  // The controls' state.
  std::vector<std::string> cameras;
  int indexCamera = -1;
  std::vector<std::string> formats;
  int indexFormat = -1;
  bool formatsActifs = false;
  std::array<TligneReglage, NbreReglagesCamera> lignes{};
  bool reglageActif = false;     // "Réglage"
  bool defautsActifs = false;    // "Valeurs par défaut"
  bool previsualisationActive = false;
  bool withConfig = false;       // the settings panel is shown
  bool avecReglage = false;
  bool majEnCours = false;
  int indexCBFormat = 0;
  std::string NomCamera;
  bool enMarche = false;  // the camera runs (preview or recording)

  // Every failure goes to AfficheErreur; returns false when one happened.
  void ListeCameras();
  void ChangeCamera();
  void ListeFormats();
  // A new format chosen: restarts a running camera in it.
  void ChangeFormat(int index);
  void MajReglages();
  void ClicAuto(TreglageCamera r, bool coche);
  void ChangeCurseur(TreglageCamera r, int position);
  void ValeursParDefaut();
  // Starts the camera in the chosen format (recording into fichier when not
  // empty); false, with "Impossible d'activer la caméra", when it cannot.
  bool DemarreCamera(const std::string& fichier = {});
  void ArreteCamera();
  // Shows or hides the settings panel ("Réglage" / "Fin réglage").
  void BasculeConfig();
  std::string texteConfig() const { return withConfig ? "Fin réglage" : "Réglage"; }

  // The "CameraCB" and "CameraTB" sections.
  void LitReglages(const TiniMemoire& ini);
  void EcritReglages(TiniMemoire& ini) const;

 private:
  void AfficheReglage(TreglageCamera r);
};

// The recording window's states and buttons.
enum Tetat { eNone, ePreview, eRecord };

class TetatEnregistrement {
 public:
  // nomFichierCapture: the name of the first recording; each later one gets
  // a free name beside it ("-1", "-2"... before the extension), so that a
  // recording a document uses is never replaced.
  TetatEnregistrement(TreglagesCamera& logique, std::string nomFichierCapture);
  TreglagesCamera& logique;
  // The file of the last recording.
  std::string nomFichierCapture;
  Tetat etat = eNone;
  bool acqFaite = false;

  // "Prévisualisation" / "Stop".
  void Previsualisation();
  // "Capture" / "Stop".
  void Capture();
  // "Traitement": the file to open in the video window, "" when nothing
  // was recorded.
  std::string Traitement() const { return acqFaite ? nomFichierCapture : std::string(); }

  std::string textePrevisualisation() const;
  std::string texteCapture() const;
  bool previsualisationActive() const { return etat != eRecord; }
  bool captureActive() const { return etat != ePreview; }
  bool traitementActif() const { return etat == eNone; }
  bool listesActives() const { return etat != eRecord; }

 private:
  std::string premierNom_;
};
