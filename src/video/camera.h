// What the webcam windows need of a camera: the devices, their formats,
// starting and stopping (with or without recording into a file), the
// current frame, and the seventeen image settings with their ranges and
// automatic modes. The program's camera is V4L2 (camerav4l2.h); the tests
// use a camera of their own.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "video/imagergb.h"

struct TformatCamera {
  int largeur = 0;
  int hauteur = 0;
  std::int64_t tempsParImage = 0;  // in units of 100 ns; 0 when unknown
  std::uint32_t codePixel = 0;     // the device's pixel format (FourCC)
};

// "640x480 30Hz"; the size only when the frame time is unknown.
std::string TexteFormat(const TformatCamera& f);

// Range of one setting: step (Delta) and default value; Auto: the device
// can set the value itself; Manual: it accepts a value set by hand.
struct TplageCamera {
  int Min = 0;
  int Max = 0;
  int Delta = 1;
  int Default = 0;
  bool Auto = false;
  bool Manual = true;
};

// The seventeen settings, in the order every operation walks them.
enum TreglageCamera : std::uint8_t {
  rcBacklightCompensation, rcBrightness, rcColorEnable, rcContrast, rcExposure, rcFocus,
  rcGain, rcGamma, rcHue, rcIris, rcPan, rcRoll, rcSaturation, rcSharpness, rcTilt,
  rcWhiteBalance, rcZoom
};
inline constexpr int NbreReglagesCamera = 17;

struct TdescriptionReglage {
  const char* nom;      // the controls' names: "TrackBar" + nom, "CheckBox" + nom
  const char* legende;  // label caption
  const char* cle;      // key of the "CameraCB" and "CameraTB" sections
};
extern const std::array<TdescriptionReglage, NbreReglagesCamera> reglagesCamera;

inline constexpr const char* messageImpossibleActiverCamera = "Impossible d'activer la caméra";

class ICamera {
 public:
  virtual ~ICamera() = default;
  // The devices' names, a list index being a device index.
  virtual std::vector<std::string> Peripheriques() = 0;
  // Selects a device (-1: none); false with a French message on failure.
  virtual bool ChoisitPeripherique(int index, std::string& erreur) = 0;
  virtual int Peripherique() const = 0;
  virtual std::vector<TformatCamera> Formats() = 0;
  // Starts in the format; records into fichier when it is not empty. False
  // with a French message on failure (the camera is then stopped).
  virtual bool Demarre(const TformatCamera& format, const std::string& fichier, std::string& erreur) = 0;
  // Stops, closing the recording.
  virtual void Arrete() = 0;
  virtual bool Active() const = 0;
  // The newest frame when one has arrived since the last call (recorded
  // when recording); false otherwise. Never waits for a frame.
  virtual bool LitImage(TimageRGB& image) = 0;

  virtual bool Supporte(TreglageCamera r) = 0;
  virtual TplageCamera Plage(TreglageCamera r) = 0;
  virtual int Valeur(TreglageCamera r) = 0;
  virtual bool Auto(TreglageCamera r) = 0;
  // False with a French message when the device refuses.
  virtual bool FixeValeur(TreglageCamera r, int valeur, std::string& erreur) = 0;
  virtual bool FixeAuto(TreglageCamera r, bool automatique, std::string& erreur) = 0;
};
