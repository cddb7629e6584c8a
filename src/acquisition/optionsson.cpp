/*
 * Sound formats are filtered and labelled for a list, captured bytes are turned into level
 * readings, and requests made during capture are held until a block returns. TniveauEntree needs
 * demarre before ajoute, since the format sets both how samples are decoded and how long a peak is
 * held. TdemandesEntree only records what is wanted; its caller carries out the action that
 * blocRendu returns. The remaining functions read and write the settings.
 */
#include "acquisition/optionsson.h"

#include <algorithm>
#include <cstdlib>

#include "numeric/inimemoire.h"

namespace {
constexpr const char* Section = "WAV";
}

const std::array<TformatEnregistrement, 12>& FormatsCandidats() {
  static const std::array<TformatEnregistrement, 12> f = {{
      {false, 11025, 8}, {false, 11025, 16}, {false, 22050, 8}, {false, 22050, 16},
      {false, 44100, 8}, {false, 44100, 16}, {true, 11025, 8},  {true, 11025, 16},
      {true, 22050, 8},  {true, 22050, 16},  {true, 44100, 8},  {true, 44100, 16},
  }};
  return f;
}

std::vector<TformatEnregistrement> FormatsOfferts(const std::function<bool(const TformatEnregistrement&)>& supporte) {
  std::vector<TformatEnregistrement> r;
  for (const TformatEnregistrement& f : FormatsCandidats())
    if (supporte(f)) r.push_back(f);
  return r;
}

std::string LibelleFormat(const TformatEnregistrement& f) {
  return std::to_string(f.frequence) + " Hz " + std::to_string(f.bits) + " bits" + (f.stereo ? " stéréo" : "");
}

int ChoixIndexMode(int indexMode, int n) {
  if (n <= 0) return -1;
  return indexMode >= 0 && indexMode < n ? indexMode : 0;
}

// At 11025 Hz the ratio is 4, so 16-bit sound holds 32 / 4 = 8 blocks and 8-bit sound 4. At 1000
// Hz the ratio is 44 and the division gives 0, which is raised to 1.
int LongueurMaintien(const TformatEnregistrement& f) {
  const int base = f.bits == 8 ? 16 : 32;
  const int rapport = f.frequence > 0 ? 44100 / f.frequence : 0;
  // Rates above 22050 Hz hold over the whole table; very low rates over one block.
  if (rapport <= 0) return base;
  return std::max(1, base / rapport);
}

int CreteBloc(const std::uint8_t* octets, std::size_t taille, bool huitBits) {
  int p = 0;
  if (huitBits) {
    for (std::size_t i = 0; i < taille; ++i) p = std::max(p, static_cast<int>(octets[i]) - 128);
    return p;
  }
  // A lone last byte is ignored. The sample is widened to int before abs, so -32768 gives 32768
  // and a peak of 128.
  for (std::size_t i = 0; i + 1 < taille; i += 2) {
    const auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(octets[i] | (octets[i + 1] << 8)));
    p = std::max(p, std::abs(static_cast<int>(v)));
  }
  return p / 256;
}

void TniveauEntree::demarre(const TformatEnregistrement& f) {
  huitBits_ = f.bits == 8;
  // The limit of 32 keeps index iMaxi_ inside the 33 entries of oldMaxi_.
  iMaxi_ = std::min(32, LongueurMaintien(f));
  oldMaxi_.fill(0);
  // A partial block of the previous format must not be mixed with bytes of the new one.
  bloc_.clear();
}

std::vector<TniveauEntree::Tmesure> TniveauEntree::ajoute(const std::uint8_t* octets, std::size_t taille) {
  std::vector<Tmesure> r;
  while (taille > 0) {
    const std::size_t k = std::min(taille, TailleBloc - bloc_.size());
    bloc_.insert(bloc_.end(), octets, octets + k);
    octets += k;
    taille -= k;
    // An incomplete block stays in bloc_ and is completed by the next call.
    if (bloc_.size() < TailleBloc) break;
    const int p = CreteBloc(bloc_.data(), bloc_.size(), huitBits_);
    bloc_.clear();
    // The earlier peaks move down one place; this one goes last.
    std::copy(oldMaxi_.begin() + 1, oldMaxi_.begin() + iMaxi_ + 1, oldMaxi_.begin());
    oldMaxi_[static_cast<std::size_t>(iMaxi_)] = p;
    // The search stops before index iMaxi_, so it covers the earlier blocks only; the new peak
    // joins in the max below.
    const int tenu = *std::max_element(oldMaxi_.begin(), oldMaxi_.begin() + iMaxi_);
    r.push_back({p, std::max(p, tenu)});
  }
  return r;
}

bool TdemandesEntree::fermeture() {
  if (fermee_) return true;
  fermeture_ = true;
  return false;
}

// One action is returned per block, closing first, then source, then mode. The lower requests are
// cleared with it, so a source change also uses up a waiting mode change. fermeture_ stays set,
// and once fermee_ is true the next call to fermeture succeeds.
TdemandesEntree::Taction TdemandesEntree::blocRendu() {
  Taction a = Taction::continuer;
  if (fermeture_) {
    fermee_ = true;
    a = Taction::ferme;
  } else if (source_) {
    a = Taction::changeSource;
  } else if (mode_) {
    a = Taction::redemarreMode;
  }
  mode_ = source_ = false;
  return a;
}

TreglagesEnregistrement LitReglagesEnregistrement(const TiniMemoire& ini) {
  TreglagesEnregistrement r;
  r.format.frequence = static_cast<int>(ini.ReadIntegerBorne(Section, "freq", 11025, 1000, 384000));
  r.format.bits = ini.ReadInteger(Section, "bits", 16) == 8 ? 8 : 16;
  r.format.stereo = false;
  r.peripherique = ini.ReadString(Section, "IndexAudio", "");
  if (r.peripherique == "0") r.peripherique.clear();  // the first device of older files: the default one
  r.filterIndex = static_cast<int>(ini.ReadIntegerBorne(Section, "filterIndex", 0, 0, 5));
  r.mode = static_cast<int>(ini.ReadInteger(Section, "Mode", 0));
  return r;
}

void EcritReglagesEnregistrement(TiniMemoire& ini, const TreglagesEnregistrement& r) {
  ini.WriteInteger(Section, "freq", r.format.frequence);
  ini.WriteInteger(Section, "bits", r.format.bits);
  // If the identifier cannot be written, an empty one replaces it, so that the next reading
  // selects the default input and not an older device.
  if (!ini.WriteString(Section, "IndexAudio", r.peripherique)) ini.WriteString(Section, "IndexAudio", "");
  ini.WriteInteger(Section, "filterIndex", r.filterIndex);
  ini.WriteInteger(Section, "Mode", r.mode);
}

// The bounds 0 to 11 match the twelve candidates; a device may offer fewer, which ChoixIndexMode
// handles.
int LitIndexMode(const TiniMemoire& ini) { return static_cast<int>(ini.ReadIntegerBorne(Section, "IndexMode", 0, 0, 11)); }

void EcritIndexMode(TiniMemoire& ini, int indexMode) { ini.WriteInteger(Section, "IndexMode", indexMode); }
