// Fuzz target of the video source: the input opened as a video (only the
// containers of videos are taken), its first frames and its last one
// decoded and converted to RGB.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "harnais.h"
#include "video/sourceffmpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const std::string nom = harnais::fichier(donnees, taille, ".mkv");
  TsourceFFmpeg source;
  std::string erreur;
  if (!source.ouvre(nom, erreur)) {
    if (erreur.empty() || source.ouverte()) std::abort();
    return 0;
  }
  if (!DimensionsAdmises(source.largeur(), source.hauteur())) std::abort();
  const int n = source.nombreImages();
  for (int k : {0, 1, 2, n - 1}) {
    if (k < 0 || k >= source.nombreImages()) continue;
    TimageRGB image;
    if (!source.image(k, image, erreur)) continue;
    if (image.largeur != source.largeur() || image.hauteur != source.hauteur() ||
        image.octets.size() != static_cast<std::size_t>(image.largeur) * static_cast<std::size_t>(image.hauteur) * 3)
      std::abort();
  }
  return 0;
}
