// Sound vector: the samples of a WAV file as single-precision values between
// -1 and 1, read from and written to WAV files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "numeric/erreurs.h"

using TarraySon = std::vector<float>;

// Bits per sample of the file read.
enum TformatWave : std::uint8_t { f8, f16, f24, f32 };

// Reading error of a WAV file (French message for the sound window).
KORVANEL_ERREUR(EWavError);

class TvecteurSon {
public:
  bool stereo = false;
  TformatWave formatWave = f16;
  std::uint32_t freqAudio = 0;
  TarraySon valeur;     // first (or only) channel
  TarraySon valeurBis;  // second channel, empty for a mono sound
  bool fichierTronque = false;  // the file held more than 2^22 frames and was cut

  static constexpr int NbrePointsMax = 4194304;  // 2^22 frames

  // Number of sample frames.
  int NbrePoints() const { return FNbrePoints; }
  // Sets the frame count; valeur (and valeurBis when stereo) are resized.
  void setNbrePoints(int n);
  // Empties the vector.
  void vide();

  // Replaces the content by the samples of the WAV file (PCM 8, 16, 24 or
  // 32 bits, IEEE float 32 bits, plain or WAVE_FORMAT_EXTENSIBLE; mono or
  // stereo). Raises EWavError; the
  // vector is empty after an error.
  void lit(const std::string& NomFichier);
  // Writes valeur (first channel only) as a 16-bit mono PCM file at
  // freqAudio, through a temporary file renamed over the target; values are
  // rounded (halves to even) from x × 32768 and held within -32768..32767.
  // False when the file cannot be written (an older file is then intact).
  bool ecrit(const std::string& NomFichier) const;

private:
  int FNbrePoints = 0;
};

// The 44-byte header of a PCM WAV file: canaux channels of bits-bit samples
// at frequence Hz, with octetsDonnees bytes of data after it (the RIFF size
// is 36 more). A file written as the data comes is given the header twice:
// with 0 before the data, with the data's size once it is written.
std::string EnteteWav(int canaux, std::uint32_t frequence, int bits, std::uint32_t octetsDonnees);

// FFmpeg's RIFF readers (WAV, AVI) allocate each INFO tag at the size the
// file states before reading it, and keep it: a 100-byte file whose INFO list
// claims gigabytes takes that much memory. False for a RIFF file where such a
// list, or a tag, is longer than its list or the file: a damaged file, to be
// refused before FFmpeg sees it. True for any other file.
bool ListesInfoRiffPlausibles(const std::string& chemin);
