// Light-intensity profile along a segment of a picture: the picture fitted
// to the display by inverse-distance resampling, the orientation of the
// measurement segment, the red, green, blue and luma samples averaged over
// a band of parallel lines, the gamma exponent and the conversion of pixel
// positions into metres.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "video/imagergb.h"

// Orientation of the measurement segment: horizontal, vertical, slanted
// stepped along x (|slope| <= 1), slanted stepped along y.
enum Taxe : std::uint8_t { aX, aY, apX, apY };

struct TpointOptique {
  int x = 0;
  int y = 0;
  bool operator==(const TpointOptique&) const = default;
};

// Last sample index: the profiles hold 8193 values.
inline constexpr int MaxIndiceOptique = 8192;

inline constexpr const char* messageEchelleIncorrecte = "Echelle incorrecte";
inline constexpr const char* messageEchelleNulle =
    "Les deux extrémités de l'échelle sont confondues : échelle précédente conservée";

// The picture resampled in place by the factor f: result pixel (i, j) is
// the inverse-distance mean of the source neighbours of (i/f - 0.5,
// j/f - 0.5). A factor that gives no pixel, or is not a number, empties the
// picture.
void RedimBitmap(TimageRGB& image, float f);
TimageRGB ImageRedimensionnee(const TimageRGB& image, float f);
// Weights of the four neighbours (x0, y0), (x0+1, y0), (x0, y0+1),
// (x0+1, y0+1) of a point at (dx, dy) from (x0, y0), both non-zero.
void PoidsVoisins(float dx, float dy, float poids[4]);
// ITU-R BT.601 luma of a pixel, 0..1.
inline float LumaBT601(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (0.299f * r + 0.587f * g + 0.114f * b) / 255.0f;
}

class TprofilOptique {
 public:
  TprofilOptique();

  // The picture at its own resolution (the file's, or a zoomed part) and
  // the working picture, resampled to the displayed size. Every position,
  // distance and pixel read refers to the working picture.
  TimageRGB source;
  TimageRGB image;
  float facteur = 1;  // displayed / source

  // Ends of the measurement segment (P1, P2) and of the scale segment
  // (E1, E2), in displayed pixels.
  TpointOptique P1, P2, E1, E2;
  Taxe axeI = aX;
  float Pente = 0;

  // Settings the window's controls hold.
  int moyenne = 0;                  // half-width m of the band, 0..128
  std::string texteEchelle = "10";  // scale value
  int unite = 2;                    // 0 m, 1 mm, 2 µm, 3 nm
  int typeEchelle = 0;              // 0: length of the scale segment, 1: size of a pixel
  std::string texteGamma = "1";

  // Results.
  int Nbre = 0;
  float Gamma = 1;
  float metresParPixel = 1;
  std::vector<float> Position, Intensite, rouge, vert, bleu;  // 8193 each
  std::vector<TpointOptique> PosRet;
  std::uint8_t rr = 0, gg = 0, bb = 0;
  float lum = 0;

  bool avecImage() const { return !source.vide(); }
  // A new picture: the source, the fit to the panel and the handles reset.
  void ChargeImage(TimageRGB im, int largeurPanneau, int hauteurPanneau);
  // Fits the source into the panel and resamples the working picture; with
  // initRepere, the four handles go back to their default places.
  void regleZoom(int largeurPanneau, int hauteurPanneau, bool initRepere);
  // Keeps the part of the displayed picture inside the rectangle (displayed
  // pixels) as the new source, fitted to the panel; false (nothing changed)
  // when the rectangle is narrower or lower than 50 pixels.
  bool Zoome(int gauche, int haut, int droite, int bas, int largeurPanneau, int hauteurPanneau);
  void CalculeAxe();
  // Pixel (x, y) of the working picture into rr, gg, bb and lum; false
  // (nothing read) outside the picture.
  bool LitPixel(int x, int y);
  // The whole computation; false when there is no picture. A scale text
  // that is no number above zero gives "Echelle incorrecte" and keeps the
  // previous scale and its text (before any, the text "1" and one unit); a
  // scale segment of zero length keeps the previous scale.
  bool CalculeProfil();
  // Profiles to zero and Position[i] := i (a new picture).
  void InitProfils();

 private:
  bool echelleConnue_ = false;
  std::string texteEchelleConnue_;
};
