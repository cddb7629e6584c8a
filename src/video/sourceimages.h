// Where the frames of the video window come from: a video decoded in the
// program or a series of pictures. Everything that works on "frame k"
// (showing, stepping, pointing, tracking, chronophotographs) asks a source;
// nothing is extracted to disk.
#pragma once
#include <string>

#include "video/imagergb.h"

class TsourceImages {
 public:
  virtual ~TsourceImages() = default;
  // Number of frames; for a video without a known duration, the frames
  // counted so far (it grows while decoding goes on).
  virtual int nombreImages() const = 0;
  virtual int largeur() const = 0;
  virtual int hauteur() const = 0;
  // Frames per second (a picture series answers the rate it was given).
  virtual double frequence() const = 0;
  // Time of frame k in seconds from the first frame.
  virtual double tempsImage(int k) const { return frequence() > 0 ? k / frequence() : 0.0; }
  // Frame k (0-based) into image. False with a French message in erreur
  // when k is out of range or the frame cannot be decoded; image is then
  // left as it was.
  virtual bool image(int k, TimageRGB& image, std::string& erreur) = 0;
  // The file (or the first picture) the frames come from.
  virtual std::string nomFichier() const = 0;
  // What the user should know of a source that opened (a clip holding
  // fewer frames than it announces); empty when nothing.
  virtual std::string avertissement() const { return {}; }
};

// The frame whose time is nearest temps (s from the first frame), within
// 0..nombreImages() - 1; 0 for an empty source.
int ImageAuTemps(const TsourceImages& source, double temps);
