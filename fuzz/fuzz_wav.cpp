// Fuzz target of the WAV reader of the sound window: any input is read or
// refused with its French message, never more than the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "harnais.h"
#include "numeric/son.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const std::string nom = harnais::fichier(donnees, taille, ".wav");
  TvecteurSon son;
  try {
    son.lit(nom);
  } catch (const EWavError&) {
    if (son.NbrePoints() != 0) std::abort();
    return 0;
  }
  // What was read fits in the file.
  if (static_cast<std::size_t>(son.NbrePoints()) > taille) std::abort();
  if (son.valeur.size() != static_cast<std::size_t>(son.NbrePoints())) std::abort();
  if (son.valeurBis.size() != (son.stereo ? son.valeur.size() : 0)) std::abort();
  return 0;
}
