// Short clips and pictures made by the ffmpeg program for the video tests,
// in a folder of their own that the fixture removes; the scenes of the
// tracking tests, drawn here frame by frame and encoded as users' clips are.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "video/imagergb.h"
#include "video/mesuresvideo.h"  // TpointImage

namespace aideclips {

inline std::filesystem::path DossierEssais(const std::string& nom) {
  auto d = std::filesystem::temp_directory_path() /
           ("korvanel-essai-" + nom + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(d);
  return d;
}

// Runs the ffmpeg program on a test pattern; sorties: the output options
// and files (one run makes them all: starting ffmpeg is the slow part).
inline bool Fabrique(const std::string& source, const std::string& sorties) {
  const std::string commande = "ffmpeg -nostdin -v error -y -f lavfi -i " + source + " " + sorties;
  return std::system(commande.c_str()) == 0;
}

inline std::string Cite(const std::filesystem::path& chemin) { return "'" + chemin.string() + "'"; }

// 320x240, 25 frames/s, 2 s: 50 frames.
inline const char* mireClip = "testsrc=size=320x240:rate=25:duration=2";

// A target moving on a plain background, as a teacher films one: a disc or
// a square, light on dark or dark on light, alone, resting on a rail of its
// own colour (a band of 5 pixels under it, across the frame) or passing
// under a still square of its colour (of its size, resting on its top at
// the start and half a size ahead of it), with or without noise on every
// pixel of every frame; thrown (falling as it flies) or leaving the frame.
struct TsceneSuivi {
  enum class Voisin { seul, rail, objet };
  bool disque = false;
  int taille = 20;    // diameter or side, pixels
  bool claire = true; // white target on black, else black on white
  Voisin voisin = Voisin::seul;
  int bruit = 0;      // each component moved by up to ± bruit
  double x0 = 60, y0 = 100;  // centre at frame 0
  double vx = 4, vy = 2;     // pixels a frame
  double ay = 0;             // downward acceleration, pixels a frame² (a thrown ball)
  int largeur = 320, hauteur = 240, images = 12, frequence = 25;

  // The target's centre on frame k, as a click gives it (half a pixel
  // further for an odd size, so that it covers whole pixels).
  TpointImage centre(int k) const {
    const double demi = taille % 2 ? 0.5 : 0;
    return {x0 + demi + vx * k, y0 + demi + vy * k + ay * k * k / 2};
  }
  TimageRGB image(int k) const {
    const std::uint8_t fond = claire ? 0 : 255, cible = claire ? 255 : 0;
    TimageRGB im(largeur, hauteur);
    const TpointImage c = centre(k);
    const double r = taille / 2.0;
    // The rail and the still object stand where the target starts.
    const TpointImage debut = centre(0);
    const int bas = static_cast<int>(std::floor(debut.y + r));
    const int haut = static_cast<int>(std::floor(debut.y - r));
    const int gauche = static_cast<int>(std::floor(debut.x));
    std::uint32_t graine = 12345u + 977u * static_cast<std::uint32_t>(k);
    for (int y = 0; y < hauteur; ++y)
      for (int x = 0; x < largeur; ++x) {
        const double dx = x + 0.5 - c.x, dy = y + 0.5 - c.y;
        bool dedans = disque ? dx * dx + dy * dy < r * r : std::fabs(dx) < r && std::fabs(dy) < r;
        if (voisin == Voisin::rail) dedans = dedans || (y >= bas && y < bas + 5);
        if (voisin == Voisin::objet)
          dedans = dedans || (x >= gauche && x < gauche + taille && y >= haut - taille && y < haut);
        std::uint8_t* p = im.pixel(x, y);
        for (int i = 0; i < 3; ++i) {
          int v = dedans ? cible : fond;
          if (bruit > 0) {
            graine = graine * 1664525u + 1013904223u;
            v += static_cast<int>((graine >> 8) % static_cast<std::uint32_t>(2 * bruit + 1)) - bruit;
          }
          p[i] = static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
        }
      }
    return im;
  }
};

// The scene encoded by the ffmpeg program with libx264 in 4:2:0, as phones
// and cameras give clips, at the quality given ("-crf 23", or "-qp 0"
// without loss); false when ffmpeg is missing or fails.
inline bool EncodeScene(const TsceneSuivi& s, const std::string& qualite, const std::filesystem::path& clip) {
  const std::string commande = "ffmpeg -nostdin -v error -y -f rawvideo -pix_fmt rgb24 -s " +
                               std::to_string(s.largeur) + "x" + std::to_string(s.hauteur) + " -r " +
                               std::to_string(s.frequence) + " -i - -c:v libx264 -pix_fmt yuv420p " + qualite +
                               " " + Cite(clip);
  FILE* f = ::popen(commande.c_str(), "w");
  if (!f) return false;
  bool ok = true;
  for (int k = 0; k < s.images && ok; ++k) {
    const TimageRGB im = s.image(k);
    ok = std::fwrite(im.octets.data(), 1, im.octets.size(), f) == im.octets.size();
  }
  return ::pclose(f) == 0 && ok;
}

}  // namespace aideclips
