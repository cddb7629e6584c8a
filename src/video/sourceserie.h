// Frames from a series of pictures (BMP, JPEG, PNG, GIF, TIFF), in the order
// given, decoded in the program by FFmpeg's picture decoders: no converted
// copy is written anywhere. The frame size is the first picture's; a
// picture of another size is scaled to it. The series plays at 25 frames
// per second unless told otherwise.
#pragma once
#include <list>
#include <string>
#include <vector>

#include "video/sourceimages.h"

// Reads one picture file into image (decoded, RGB, turned as a camera's
// EXIF orientation says): the one loader of picture files, for the series
// and the picture windows. With largeur and hauteur > 0 the picture is
// scaled to that size. False with a French
// message (missing file, unknown kind; "Image trop grande" only for a file
// beyond 512 MiB or a header declaring more pixels than allowed, "Image
// endommagée ou illisible" for anything else that does not decode: no
// picture, cut short, empty); image unchanged.
bool LitImageFichier(const std::string& nom, TimageRGB& image, std::string& erreur,
                     int largeur = 0, int hauteur = 0);

class TsourceSerie : public TsourceImages {
 public:
  // Opens the series: the first picture is read for the size. False with a
  // French message ("Trop peu d'images" below nombreMini pictures).
  bool ouvre(const std::vector<std::string>& noms, std::string& erreur, int nombreMini = 1);

  int nombreImages() const override { return static_cast<int>(noms_.size()); }
  int largeur() const override { return largeur_; }
  int hauteur() const override { return hauteur_; }
  double frequence() const override { return frequence_; }
  void fixeFrequence(double f) {
    if (f > 0) frequence_ = f;
  }
  bool image(int k, TimageRGB& image, std::string& erreur) override;
  std::string nomFichier() const override { return noms_.empty() ? std::string() : noms_.front(); }
  const std::vector<std::string>& noms() const { return noms_; }

 private:
  std::vector<std::string> noms_;
  int largeur_ = 0, hauteur_ = 0;
  double frequence_ = 25.0;
  std::list<std::pair<int, TimageRGB>> cache_;
};
