// The recording options: the formats a sound input is offered in, the
// input level shown while the options dialog listens (peak of each block
// and its hold), the requests that wait for the next block, and the "WAV"
// settings of the sound window and of the dialog.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TiniMemoire;

struct TformatEnregistrement {
  bool stereo = false;
  int frequence = 11025;  // Hz
  int bits = 16;          // 8 or 16
  bool operator==(const TformatEnregistrement&) const = default;
};

// The twelve candidate formats, in the order they are offered.
const std::array<TformatEnregistrement, 12>& FormatsCandidats();
// The candidates the device accepts (supporte answers for one format).
std::vector<TformatEnregistrement> FormatsOfferts(const std::function<bool(const TformatEnregistrement&)>& supporte);
// "44100 Hz 16 bits", with " stéréo" for two channels.
std::string LibelleFormat(const TformatEnregistrement& f);
// The entry chosen among n: indexMode, or 0 when out of range (-1: none).
int ChoixIndexMode(int indexMode, int n);

// Number of earlier blocks the peak is held over: (16 for 8-bit, else 32)
// div (44100 div rate), about one and a half seconds of mono sound.
int LongueurMaintien(const TformatEnregistrement& f);

// Peak of one block of interleaved samples, 0..128: 8-bit unsigned, the
// largest excess over 128 (only the upper half-wave counts); 16-bit signed
// little-endian, the largest magnitude div 256.
int CreteBloc(const std::uint8_t* octets, std::size_t taille, bool huitBits);

// The input level: the captured bytes are cut into blocks of TailleBloc
// bytes; each block gives its peak and the level shown, the largest of that
// peak and the peaks of the LongueurMaintien earlier blocks.
class TniveauEntree {
public:
  static constexpr std::size_t TailleBloc = 4096;
  struct Tmesure {
    int crete;   // this block (the moving marker)
    int affiche; // held level (the bar)
  };
  void demarre(const TformatEnregistrement& f);
  // Bytes as they come; one measure per block completed.
  std::vector<Tmesure> ajoute(const std::uint8_t* octets, std::size_t taille);
  int maintien() const { return iMaxi_; }

private:
  bool huitBits_ = false;
  int iMaxi_ = 8;
  std::array<int, 33> oldMaxi_{};
  std::vector<std::uint8_t> bloc_;
};

// Requests made while the input listens take effect when the next block
// comes back: a mode or device change restarts the input once with the last
// choice; closing is refused once, the input is stopped, and the block it
// gives back completes the close.
class TdemandesEntree {
public:
  enum class Taction { continuer, redemarreMode, changeSource, ferme };
  void changeMode() { mode_ = true; }
  void changeSource() { source_ = true; }
  // True when the dialog may close now.
  bool fermeture();
  bool fermetureDemandee() const { return fermeture_; }
  bool fermee() const { return fermee_; }
  // A change of mode or source waits for the next block.
  bool changementEnAttente() const { return mode_ || source_; }
  // A block came back: what to do (and the requests are cleared).
  Taction blocRendu();
  // The device failed: the dialog closes without waiting.
  void echec() { fermee_ = true; }

private:
  bool mode_ = false, source_ = false, fermeture_ = false, fermee_ = false;
};

// The sound window's recording settings ("WAV" section). The device is kept
// by its identifier (empty: the default input); stereo is not kept.
struct TreglagesEnregistrement {
  TformatEnregistrement format;
  std::string peripherique;
  int filterIndex = 0;
  int mode = 0;  // "Mode", written back as read
};
TreglagesEnregistrement LitReglagesEnregistrement(const TiniMemoire& ini);
void EcritReglagesEnregistrement(TiniMemoire& ini, const TreglagesEnregistrement& r);
// The dialog's chosen entry ("IndexMode").
int LitIndexMode(const TiniMemoire& ini);
void EcritIndexMode(TiniMemoire& ini, int indexMode);
