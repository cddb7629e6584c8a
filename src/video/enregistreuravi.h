// Clips written by the program: RGB frames encoded as Motion JPEG in an
// AVI file (FFmpeg), the form of the webcam's recordings. Also the BMP
// file of a snapshot.
#pragma once
#include <memory>
#include <string>

#include "video/imagergb.h"

class TenregistreurAVI {
 public:
  TenregistreurAVI();
  ~TenregistreurAVI();
  TenregistreurAVI(const TenregistreurAVI&) = delete;
  TenregistreurAVI& operator=(const TenregistreurAVI&) = delete;

  // Creates the file for frames of that size and rate; false with a French
  // message when it cannot.
  bool ouvre(const std::string& nom, int largeur, int hauteur, double frequence, std::string& erreur);
  // One more frame (a frame of another size is scaled to the clip's).
  // temps: the frame's time in seconds from the clip's first frame (a
  // camera's time stamp); the frame then takes the place of that time, the
  // places before it that the camera did not fill repeating the previous
  // frame, so that frame k of the clip stands at k / rate as the camera
  // saw it. Negative or not a number: the next place.
  bool ajoute(const TimageRGB& image, std::string& erreur, double temps = -1);
  // Ends the file; false when the end could not be written.
  bool ferme(std::string& erreur);
  bool ouvert() const;
  int nombreImages() const;

 private:
  struct Prive;
  std::unique_ptr<Prive> p_;
};

// A 24-bit BMP file of the picture (written atomically); false on failure.
bool EcritBMP(const std::string& nom, const TimageRGB& image);
