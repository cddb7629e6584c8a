// A camera played by the tests: devices, formats and settings given by the
// test, frames drawn by the test, and recordings written by the program's
// own clip writer, so the hand-over of a recording is the real one.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "video/camera.h"
#include "video/enregistreuravi.h"

// Plays a device in memory: a test fills the public fields, drives the object through ICamera,
// then reads back what it was told. A device must be chosen before Demarre accepts a format, and
// both calls first stop whatever is running. While the camera is active, LitImage draws the next
// frame and, if a clip file was given, also adds it to the clip, which Arrete closes.
class TcameraFactice : public ICamera {
 public:
  struct Treglage {
    TplageCamera plage;
    int valeur = 0;
    bool automatique = false;
    bool refuse = false;  // the device refuses a new value
  };
  std::vector<std::string> noms = {"Caméra de test"};
  // The third value is the time per frame in units of 100 ns: 333333 gives 30 frames/s, 666666
  // gives 15, and 0 leaves the rate open, which Demarre records at 25.
  std::vector<TformatCamera> formats = {{640, 480, 333333, 0}, {320, 240, 666666, 0}, {160, 120, 0, 0}};
  std::map<TreglageCamera, Treglage> reglages;
  bool refuseDemarrage = false;
  bool refuseChoix = false;
  // Frame n of the running camera.
  std::function<TimageRGB(int n, int largeur, int hauteur)> dessine = [](int n, int l, int h) {
    TimageRGB im(l, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < l; ++x) {
        std::uint8_t* p = im.pixel(x, y);
        // The red ramp slides 4 pixels to the left at each frame and wraps at 256, so neighbouring
        // frames differ: at x = 0, frame 10 has red 40.
        p[0] = static_cast<std::uint8_t>((x + n * 4) & 0xFF);
        p[1] = static_cast<std::uint8_t>(y & 0xFF);
        p[2] = 128;
      }
    return im;
  };
  // What the camera was told, for the tests.
  std::vector<std::pair<TreglageCamera, int>> valeursRecues;
  TformatCamera formatDemarre;
  int demarrages = 0;

  std::vector<std::string> Peripheriques() override { return noms; }
  bool ChoisitPeripherique(int index, std::string& erreur) override {
    Arrete();
    if (refuseChoix || index >= static_cast<int>(noms.size())) {
      erreur = "Caméra absente";
      // A refusal also drops the device chosen before: Formats is then empty and Demarre refuses.
      index_ = -1;
      return false;
    }
    index_ = index;
    return true;
  }
  int Peripherique() const override { return index_; }
  std::vector<TformatCamera> Formats() override { return index_ >= 0 ? formats : std::vector<TformatCamera>{}; }
  bool Demarre(const TformatCamera& f, const std::string& fichier, std::string& erreur) override {
    Arrete();
    if (refuseDemarrage || index_ < 0) {
      erreur = "refus";
      return false;
    }
    // When the writer cannot open the file, the start fails here, before formatDemarre and
    // demarrages change.
    if (!fichier.empty() &&
        !enregistreur_.ouvre(fichier, f.largeur, f.hauteur, f.tempsParImage > 0 ? 1e7 / f.tempsParImage : 25, erreur))
      return false;
    formatDemarre = f;
    actif_ = true;
    n_ = 0;
    ++demarrages;
    return true;
  }
  void Arrete() override {
    std::string e;
    enregistreur_.ferme(e);
    actif_ = false;
  }
  bool Active() const override { return actif_; }
  bool LitImage(TimageRGB& image) override {
    if (!actif_) return false;
    // Only frames read are counted, with no clock: two calls in a row give frames n and n + 1.
    image = dessine(n_++, formatDemarre.largeur, formatDemarre.hauteur);
    std::string e;
    if (enregistreur_.ouvert()) enregistreur_.ajoute(image, e);
    return true;
  }
  bool Supporte(TreglageCamera r) override { return index_ >= 0 && reglages.count(r) > 0; }
  TplageCamera Plage(TreglageCamera r) override { return reglages[r].plage; }
  int Valeur(TreglageCamera r) override { return reglages[r].valeur; }
  bool Auto(TreglageCamera r) override { return reglages[r].automatique; }
  bool FixeValeur(TreglageCamera r, int v, std::string& erreur) override {
    // Noted before the refusal test, so refused values are listed too.
    valeursRecues.emplace_back(r, v);
    if (reglages[r].refuse) {
      erreur = "Valeur refusée";
      return false;
    }
    reglages[r].valeur = v;
    return true;
  }
  bool FixeAuto(TreglageCamera r, bool a, std::string& erreur) override {
    if (reglages[r].refuse) {
      erreur = "Valeur refusée";
      return false;
    }
    reglages[r].automatique = a;
    return true;
  }

 private:
  int index_ = -1;
  bool actif_ = false;
  int n_ = 0;
  TenregistreurAVI enregistreur_;
};
