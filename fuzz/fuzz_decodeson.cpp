// Fuzz target of the sound decoder's entry: the input, named as an MP3, is
// decoded into a WAV file or refused; the WAV written is one the sound
// window reads, of at most 2^22 frames and the one that marks a cut.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "acquisition/decodeson.h"
#include "harnais.h"
#include "numeric/son.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const std::string nom = harnais::fichier(donnees, taille, ".mp3");
  const std::string wav = nom + ".wav";
  std::string erreur;
  if (DecodeEnWav(nom, wav, erreur)) {
    std::error_code ec;
    const auto octets = std::filesystem::file_size(wav, ec);
    if (ec || octets > 44 + 4 * (static_cast<std::uintmax_t>(TvecteurSon::NbrePointsMax) + 1)) std::abort();
    TvecteurSon son;
    try {
      son.lit(wav);
    } catch (const EWavError&) {
      std::abort();
    }
  } else if (erreur.empty()) {
    std::abort();
  }
  std::remove(wav.c_str());
  return 0;
}
