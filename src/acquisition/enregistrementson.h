// Recording and playing in the sound window, the parts that need no sound
// device: the WAV file a recording is written into as it comes, the
// delayed stop, the extract turned into the bytes a sound output plays and
// the playback position, and the saving of a recording that never replaces
// a file silently.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "acquisition/optionsson.h"

class TvecteurSon;

// A WAV file (PCM, the 44-byte header) written block by block; the sizes
// are set when it ends.
class TfichierEnregistrement {
public:
  TfichierEnregistrement() = default;
  ~TfichierEnregistrement();
  TfichierEnregistrement(const TfichierEnregistrement&) = delete;
  TfichierEnregistrement& operator=(const TfichierEnregistrement&) = delete;

  bool ouvre(const std::string& nom, const TformatEnregistrement& f);
  bool ouvert() const { return fichier_ != nullptr; }
  // Appends whole sample frames; false on a write error.
  bool ajoute(const void* octets, std::size_t taille);
  // Patches the header and closes; false on any failure (the file is then removed).
  bool termine();
  // Closes and removes the file.
  void abandonne();
  std::uint64_t octets() const { return octets_; }
  const std::string& nom() const { return nom_; }

private:
  std::FILE* fichier_ = nullptr;
  std::string nom_;
  TformatEnregistrement format_;
  std::uint64_t octets_ = 0;
  bool erreur_ = false;
};

// "Stop" while recording: the input goes on for about half a second more,
// counted in ticks of the window's timer.
class TarretDiffere {
public:
  static constexpr int IntervalleMs = 110;
  void demarre();
  bool enCours() const { return enCours_; }
  // One tick; true on the tick that ends the recording.
  bool tic();
  int compteurMax() const { return compteurMax_; }

private:
  bool enCours_ = false;
  int compteur_ = 0;
  int compteurMax_ = (500 + IntervalleMs - 1) / IntervalleMs;
};

// Samples debut..fin (inclusive) as interleaved 16-bit little-endian PCM,
// one or two channels as the sound has; values rounded from x × 32768 and
// held within the 16-bit range.
std::string ExtraitPcm16(const TvecteurSon& son, int debut, int fin);
// The sample being heard after microsecondes of playback of debut..fin at
// frequence Hz (held within the extract).
int EchantillonLecture(int debut, int fin, int frequence, std::int64_t microsecondes);
// "1,3 s": the playback position in seconds, one decimal, the program's separator.
std::string LibellePosition(double secondes);

// A name in dossier not used yet: base + extension, else base + "-1" +
// extension, "-2"...
std::string NomLibre(const std::string& dossier, const std::string& base, const std::string& extension);
// Copies source to cible through a temporary file renamed over it. An
// existing cible is replaced only when remplace is true; otherwise nothing
// is written and erreur says so. False with a French message on failure
// (an older cible is then intact).
bool CopieSon(const std::string& source, const std::string& cible, bool remplace, std::string& erreur);
