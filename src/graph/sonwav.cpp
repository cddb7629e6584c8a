/*
 * Resamples a stretch of a curve to a standard rate and writes it as 16-bit sound. DonneesSon
 * checks the range, chooses rate and gain, and builds the bytes in memory; GenereSon writes them
 * to disk and only then updates the two globals, so that name and rate describe the same file.
 */
#include "graph/sonwav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "numeric/dossiers.h"
#include "numeric/entier.h"
#include "numeric/hooks.h"
#include "numeric/modules.h"
#include "numeric/son.h"

std::string NomFichierSon;
int FrequenceSon = 0;

void RazSon() {
  NomFichierSon.clear();
  FrequenceSon = 0;
}

namespace {

// Appends the n low bytes of v, lowest first as WAV requires: 0x1234 with n = 2 gives 34 then 12.
void ajouteOctets(std::string& s, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

bool DonneesSon(const TVecteur& x, const TVecteur& y, int debut, int fin, TdonneesSon& son,
                std::string& erreur) {
  son = {};
  const int taille = static_cast<int>(std::min(x.size(), y.size()));
  debut = std::clamp(debut, 0, std::max(taille - 1, 0));
  fin = std::clamp(fin, 0, std::max(taille - 1, 0));
  // The resampling covers N points without fin itself: 0 to 9 gives N = 9.
  const int N = fin - debut;
  if (N < 2) {
    erreur = "Pas assez de points pour un fichier son";
    return false;
  }
  const double duree = x[static_cast<std::size_t>(debut + N - 1)] - x[static_cast<std::size_t>(debut)];
  // Written as a negation so that a NaN duration is refused too.
  if (!(duree > 0) || !std::isfinite(duree)) {
    erreur = "Abscisses non croissantes : pas de fréquence d'échantillonnage pour un fichier son";
    return false;
  }
  // The estimate is rounded to the nearest standard rate: 8300 gives 4 * 2000 = 8000 and 30000
  // gives 3 * 11025 = 33075. At 1000 the ratio 0.5 rounds to 0 and the curve is refused below.
  const double a = std::nearbyint(N / duree);
  double r;
  if (a < 10000)
    r = 2000 * std::nearbyint(a / 2000);
  else if (a < 49000)
    r = 11025 * std::nearbyint(a / 11025);
  else
    r = 44100;
  if (!(r > 0)) {
    erreur = "Fréquence d'échantillonnage trop basse pour un fichier son";
    return false;
  }
  // Keeps the duration while the rate changes: N = 20000 at a = 20000 becomes 22050 samples at
  // 22050 Hz, with e = 0.907 curve points per sample, so some points are repeated.
  int n = arrondiEntier(r * N / a);
  double e = n > 0 ? static_cast<double>(N) / n : 0;
  if (n <= 0 || e < 0.1 || e > 10) {
    n = N;
    e = 1;
  }
  double haut = -INFINITY, bas = INFINITY;
  for (int i = debut; i <= fin; ++i) {
    const double v = y[static_cast<std::size_t>(i)];
    if (std::isnan(v)) continue;
    haut = std::max(haut, v);
    bas = std::min(bas, v);
  }
  const double etendue = haut - bas;
  double g = 1;
  if (!(etendue > 0) || !std::isfinite(etendue))
    g = 0;  // a flat (or empty) curve gives silence
  else if (etendue > 65000 || etendue < 8000)
    g = 58000 / etendue;
  const double c = g == 0 ? 0 : (haut + bas) / 2;

  const auto r32 = static_cast<std::uint32_t>(r);
  const auto n32 = static_cast<std::uint32_t>(n);
  std::string& s = son.octets;
  s = EnteteWav(1, r32, 16, 2 * n32);
  s.reserve(44 + 2 * static_cast<std::size_t>(n));
  for (int m = 0; m < n; ++m) {
    const int i = std::min(debut + tronqueEntier(m * e), fin);
    const double v = g == 0 ? 0 : (y[static_cast<std::size_t>(i)] - c) * g;
    // Samples are held to the 16-bit range, then pass through int16_t and uint16_t to keep the
    // two's complement bits: -1 is stored as FF FF.
    const int ech = std::clamp(arrondiEntier(v), -32768, 32767);
    ajouteOctets(s, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(ech))), 2);
  }
  son.frequence = static_cast<int>(r32);
  son.nbre = n;
  return true;
}

bool GenereSon(const std::string& nomFichier, const TVecteur& x, const TVecteur& y, int debut,
               int fin) {
  TdonneesSon son;
  std::string erreur;
  if (!DonneesSon(x, y, debut, fin, son, erreur)) {
    AfficheErreur(erreur);
    return false;
  }
  if (!EcritFichierAtomique(nomFichier, son.octets)) {
    AfficheErreur("Erreur d'écriture du fichier " + nomFichier);
    return false;
  }
  NomFichierSon = nomFichier;
  FrequenceSon = son.frequence;
  return true;
}

// Part of the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistreSonwav = EnregistreRaz(RazSon);
}  // namespace
