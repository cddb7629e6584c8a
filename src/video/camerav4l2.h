// The webcam of Linux: devices /dev/video*, formats and the seventeen
// settings through V4L2 (ioctl), frames through FFmpeg's libavdevice
// ("video4linux2" input), recordings written by TenregistreurAVI.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "video/camera.h"

// Registers FFmpeg's device inputs ("video4linux2", "lavfi"...), loading
// the library nom (libavdevice) on the first call: the program does not
// load it before a webcam window is made. False with a French message when
// the library cannot be had; the cameras then refuse to start with it.
bool ChargeEntreesPeripheriques(const std::string& nom, std::string& erreur);

// The camera the webcam windows are made with: the V4L2 one (tests give
// theirs).
extern std::function<std::unique_ptr<ICamera>()> NouvelleCamera;

class TcameraV4L2 : public ICamera {
 public:
  // Registers the device inputs (ChargeEntreesPeripheriques).
  TcameraV4L2();
  ~TcameraV4L2() override;

  std::vector<std::string> Peripheriques() override;
  bool ChoisitPeripherique(int index, std::string& erreur) override;
  int Peripherique() const override { return index_; }
  std::vector<TformatCamera> Formats() override;
  bool Demarre(const TformatCamera& format, const std::string& fichier, std::string& erreur) override;
  void Arrete() override;
  bool Active() const override;
  bool LitImage(TimageRGB& image) override;

  bool Supporte(TreglageCamera r) override;
  TplageCamera Plage(TreglageCamera r) override;
  int Valeur(TreglageCamera r) override;
  bool Auto(TreglageCamera r) override;
  bool FixeValeur(TreglageCamera r, int valeur, std::string& erreur) override;
  bool FixeAuto(TreglageCamera r, bool automatique, std::string& erreur) override;

  // The capture devices' paths, in the order of Peripheriques().
  const std::vector<std::string>& chemins() const { return chemins_; }
  // Starts on any FFmpeg input (Demarre: the selected device through
  // "video4linux2"), with its options.
  bool DemarreEntree(const std::string& formatEntree, const std::string& url,
                     const std::vector<std::pair<std::string, std::string>>& reglages, const std::string& fichier,
                     std::string& erreur);
  // Time of the frame LitImage gave last, in seconds from the run's first
  // frame, from the camera's time stamps (negative without them).
  double tempsImage() const { return tempsImage_; }

 private:
  struct Flux;
  std::vector<std::string> chemins_;
  int index_ = -1;
  int fd_ = -1;  // the selected device, for its controls and formats
  std::unique_ptr<Flux> flux_;
  double tempsImage_ = -1;
  std::string erreurChargement_;  // why the device inputs could not be had
};
