// Sound file of a graph curve: the Fourier range of a curve's ordinates
// resampled to a standard rate and written as a 16-bit mono PCM WAV file,
// which the Fourier window plays.
#pragma once
#include <string>

#include "numeric/vecteur.h"

// Full name and sample rate of the last sound file written.
extern std::string NomFichierSon;
extern int FrequenceSon;

struct TdonneesSon {
  std::string octets;  // the whole WAV file
  int frequence = 0;   // output sample rate
  int nbre = 0;        // output sample count
};

// Builds the WAV file of points debut..fin of the curve (x abscissas in
// seconds, y ordinates); the range is clamped to the curve. The rate is
// estimated from the abscissas and brought to a standard one (multiples of
// 2000 Hz below 10 kHz, of 11025 Hz below 49 kHz, else 44100 Hz); the
// ordinates are centred and, when their span is far from 16 bits, scaled to a
// span of 58000. False with a French message in erreur when the curve has
// fewer than two points, abscissas that do not increase, or a rate of
// 1000 Hz or less.
bool DonneesSon(const TVecteur& x, const TVecteur& y, int debut, int fin, TdonneesSon& son,
                std::string& erreur);

// Writes that file whole (a temporary file renamed over nomFichier, so an
// older, longer file is replaced entirely) and remembers its name and rate in
// NomFichierSon and FrequenceSon. On failure shows the French message through
// AfficheErreur and returns false; an older file is left intact.
bool GenereSon(const std::string& nomFichier, const TVecteur& x, const TVecteur& y, int debut,
               int fin);

// Resets NomFichierSon and FrequenceSon.
void RazSon();
