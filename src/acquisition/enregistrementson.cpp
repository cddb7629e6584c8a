/*
 * Writes a recording to disk block by block, and prepares sounds for playback and saving. ouvre
 * puts down a header with a data size of zero, ajoute appends samples, and termine goes back to
 * write the real size; a recording that ends any other way is deleted. A write error is kept in
 * erreur_, so later calls to ajoute fail at once and termine removes the file. The free functions
 * keep no state between calls.
 */
#include "acquisition/enregistrementson.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "numeric/dossiers.h"
#include "numeric/entier.h"
#include "numeric/formatnombre.h"
#include "numeric/options.h"
#include "numeric/son.h"

namespace fs = std::filesystem;

namespace {

void ecrit16(std::string& s, std::size_t i, std::uint16_t v) {
  s[i] = static_cast<char>(v & 0xFF);
  s[i + 1] = static_cast<char>(v >> 8);
}

}  // namespace

TfichierEnregistrement::~TfichierEnregistrement() {
  if (fichier_) abandonne();
}

bool TfichierEnregistrement::ouvre(const std::string& nom, const TformatEnregistrement& f) {
  // A file still open from an earlier recording is closed and deleted, not finished.
  if (fichier_) abandonne();
  nom_ = nom;
  format_ = f;
  octets_ = 0;
  erreur_ = false;
  fichier_ = std::fopen(nom.c_str(), "wb");
  if (!fichier_) return false;
  const std::string h = EnteteWav(f.stereo ? 2 : 1, static_cast<std::uint32_t>(f.frequence), f.bits, 0);
  // When the header fails the file stays open with erreur_ set: ajoute refuses data, and termine,
  // abandonne or the destructor deletes it.
  if (std::fwrite(h.data(), 1, h.size(), fichier_) != h.size()) erreur_ = true;
  return !erreur_;
}

bool TfichierEnregistrement::ajoute(const void* octets, std::size_t taille) {
  if (!fichier_ || erreur_) return false;
  // A WAV file holds at most 4 GB of data.
  if (octets_ + taille > 0xFFFFFFFFull - 36) {
    erreur_ = true;
    return false;
  }
  if (std::fwrite(octets, 1, taille, fichier_) != taille) erreur_ = true;
  octets_ += taille;
  return !erreur_;
}

bool TfichierEnregistrement::termine() {
  if (!fichier_) return false;
  // Only whole sample frames count.
  const std::uint64_t bloc = static_cast<std::uint64_t>((format_.stereo ? 2 : 1) * (format_.bits / 8));
  // In 16-bit stereo bloc is 4, so 4003 bytes received give a data size of 4000; the 3 left over
  // are cut off below.
  const auto donnees = static_cast<std::uint32_t>(octets_ - octets_ % bloc);
  const std::string h = EnteteWav(format_.stereo ? 2 : 1, static_cast<std::uint32_t>(format_.frequence), format_.bits, donnees);
  bool ok = !erreur_ && std::fflush(fichier_) == 0 && std::fseek(fichier_, 0, SEEK_SET) == 0 &&
            std::fwrite(h.data(), 1, h.size(), fichier_) == h.size();
  // fclose stands first so that it runs even when ok is already false.
  ok = std::fclose(fichier_) == 0 && ok;
  fichier_ = nullptr;
  if (ok && donnees != octets_) {
    std::error_code e;
    fs::resize_file(nom_, 44 + donnees, e);
    ok = !e;
  }
  if (!ok) std::remove(nom_.c_str());
  return ok;
}

void TfichierEnregistrement::abandonne() {
  if (fichier_) std::fclose(fichier_);
  fichier_ = nullptr;
  if (!nom_.empty()) std::remove(nom_.c_str());
}

void TarretDiffere::demarre() {
  enCours_ = true;
  compteur_ = 0;
}

bool TarretDiffere::tic() {
  if (!enCours_) return false;
  ++compteur_;
  // compteurMax_ is (500 + 109) / 110 = 5: ticks 1 to 5 answer false and the sixth ends the
  // recording.
  if (compteur_ <= compteurMax_) return false;
  enCours_ = false;
  return true;
}

std::string ExtraitPcm16(const TvecteurSon& son, int debut, int fin) {
  debut = std::max(debut, 0);
  fin = std::min(fin, son.NbrePoints() - 1);
  if (fin < debut) return {};
  // Stereo needs a second channel as long as the first; otherwise only valeur is written, as mono.
  const bool deux = son.stereo && son.valeurBis.size() == son.valeur.size();
  const std::size_t canaux = deux ? 2 : 1;
  std::string r(static_cast<std::size_t>(fin - debut + 1) * canaux * 2, '\0');
  std::size_t k = 0;
  auto met = [&](float x) {
    // 1.0 gives 32768, one too many for 16 bits, and is held at 32767; -1.0 gives -32768, which
    // fits.
    const int v = std::clamp(arrondiEntier(static_cast<double>(x) * 32768.0, 0), -32768, 32767);
    ecrit16(r, k, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    k += 2;
  };
  for (int i = debut; i <= fin; ++i) {
    met(son.valeur[static_cast<std::size_t>(i)]);
    if (deux) met(son.valeurBis[static_cast<std::size_t>(i)]);
  }
  return r;
}

int EchantillonLecture(int debut, int fin, int frequence, std::int64_t microsecondes) {
  if (frequence <= 0 || microsecondes <= 0) return debut;
  // The product is 64-bit, as microsecondes is: 500000 µs at 44100 Hz make 22050 samples, so debut
  // 1000 gives 23050 unless fin is lower.
  const std::int64_t n = microsecondes * frequence / 1000000;
  return static_cast<int>(std::min<std::int64_t>(debut + n, fin));
}

std::string LibellePosition(double secondes) { return FormatFixe(secondes, 15, 1, separateurDecimal) + " s"; }

std::string NomLibre(const std::string& dossier, const std::string& base, const std::string& extension) {
  std::error_code e;
  std::string nom = JoinChemin(dossier, base + extension);
  // exists follows links and answers false for one whose target is gone, so is_symlink is asked
  // too.
  for (int k = 1; fs::exists(nom, e) || fs::is_symlink(nom, e); ++k)
    nom = JoinChemin(dossier, base + "-" + std::to_string(k) + extension);
  return nom;
}

bool CopieSon(const std::string& source, const std::string& cible, bool remplace, std::string& erreur) {
  erreur.clear();
  std::error_code e;
  if (!remplace && (fs::exists(cible, e) || fs::is_symlink(cible, e))) {
    erreur = "Le fichier " + cible + " existe déjà : il n'est pas remplacé";
    return false;
  }
  std::ifstream f(source, std::ios::binary);
  if (!f) {
    erreur = "Impossible de lire le fichier " + source;
    return false;
  }
  const std::string octets{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  if (f.bad() || !EcritFichierAtomique(cible, octets)) {
    erreur = "Impossible d'écrire le fichier " + cible;
    return false;
  }
  return true;
}
