// Fuzz target of the pictures of a picture list: the input, named by its
// first byte as a BMP, JPEG, PNG, GIF or TIFF picture, is opened as a series
// and read again brought to an odd size, as a picture of another size in
// the list is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "harnais.h"
#include "video/sourceserie.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  if (taille < 1) return 0;
  static const char* const extensions[] = {".bmp", ".jpg", ".png", ".gif", ".tif"};
  const std::string nom = harnais::fichier(donnees + 1, taille - 1, extensions[donnees[0] % 5]);
  TsourceSerie serie;
  std::string erreur;
  if (!serie.ouvre({nom, nom}, erreur)) {
    if (erreur.empty()) std::abort();
    return 0;
  }
  if (!DimensionsAdmises(serie.largeur(), serie.hauteur())) std::abort();
  TimageRGB image;
  if (serie.image(1, image, erreur) &&
      (image.largeur != serie.largeur() || image.hauteur != serie.hauteur()))
    std::abort();
  const int l = 1 + (donnees[0] >> 3) % 33, h = 1 + 2 * ((donnees[0] >> 1) % 9);
  if (LitImageFichier(nom, image, erreur, l, h) &&
      (image.largeur != l || image.hauteur != h || image.octets.size() != static_cast<std::size_t>(l * h * 3)))
    std::abort();
  return 0;
}
