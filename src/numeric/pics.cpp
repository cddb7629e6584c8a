/*
 * Turns a spectrum into a short list of peaks, and a sampled signal into a sonogram. CherchePicEnv
 * gathers local maxima in frequency order, merges close ones, then sorts by height, so that the
 * CSV export finds the tallest at the head of the list. CalculSonagramme cuts the signal into
 * windowed frames one hop apart and stores their magnitudes as columns of a shared matrix.
 * Settings and sonogram results are globals, which RazPics restores.
 */
#include "numeric/pics.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "numeric/dossiers.h"  // Periodique
#include "numeric/entier.h"
#include "numeric/fft.h"
#include "numeric/fichiertexte.h"
#include "numeric/formatnombre.h"
#include "numeric/modules.h"

double PrecisionFFT = 0.05;
int NbreHarmAff = 0;
double PasSonAff = 0.03;
int PasSonCalcul = 1;
double FreqSonMax = 11000;

std::vector<float> matriceSonagramme;
int decalageSonagramme = 0;
int nbreColonnesSonagramme = 0;
int recouvrementSonagramme = 1;
double pasFreqSonagramme = 100;

void RazPics() {
  PrecisionFFT = 0.05;
  NbreHarmAff = 0;
  PasSonAff = 0.03;
  PasSonCalcul = 1;
  FreqSonMax = 11000;
  // Swapping with an empty vector releases the matrix's memory; clear() would keep its capacity.
  std::vector<float>().swap(matriceSonagramme);
  decalageSonagramme = 0;
  nbreColonnesSonagramme = 0;
  recouvrementSonagramme = 1;
  pasFreqSonagramme = 100;
}

// ---- Peak list -------------------------------------------------------------

int TlistePic::nbreAff() const { return std::clamp(NbreHarmAff, 0, nbre()); }

void TlistePic::Add(double valF, double valH) {
  picsF.push_back(valF);
  picsH.push_back(valH);
}

void TlistePic::Clear() {
  picsF.clear();
  picsH.clear();
}

// Peaks are appended to those already held, so the list must be empty on entry and AF ascending.
// The strict comparisons mean that a flat top of equal values gives no peak.
void TlistePic::CherchePicEnv(const TVecteur& AA, const TVecteur& AF, double FreqMax) {
  // The whole spectrum is scanned.
  const int n = static_cast<int>(std::min(AA.size(), AF.size()));
  if (n >= 3) {
    const int f0 = IndiceFondamental(n, AA);
    const double seuil = AA[f0] * PrecisionFFT;
    // The lowest bins are skipped: f0 = 80 gives s = 10 and a scan from index 11.
    const int s = std::max(f0 / 8, 1);
    for (int i = s + 1; i <= n - 2; ++i)
      if (AA[i] > seuil && AA[i] > AA[i - 1] && AA[i] > AA[i + 1]) Add(AF[i], AA[i]);
  }
  // Must come before the sort by height, because Nettoie compares neighbours in rising frequency.
  Nettoie(FreqMax);
  TriValeurDecroissante();
}

void TlistePic::Nettoie(double fMax) {
  const int n = nbre();
  if (n == 0) return;
  double a = Periodique ? fMax / 100 : fMax / 512;
  int iMax = 0;
  for (int i = 1; i < n; ++i)
    if (picsH[i] > picsH[iMax]) iMax = i;
  const double f1 = picsF[iMax];
  // The gap also shrinks with the highest peak's frequency: when Periodique, fMax = 5000 and f1 =
  // 100 give min(50, 25) = 25.
  a = std::min(a, Periodique ? f1 / 4 : f1 / 32);
  // Walk along the list keeping the last peak retained; a peak too close to
  // it replaces it when higher, else is dropped.
  int k = 0;
  for (int e = 1; e < n; ++e) {
    if (picsF[e] - picsF[k] < a) {
      if (picsH[e] > picsH[k]) {
        picsF[k] = picsF[e];
        picsH[k] = picsH[e];
      }
    } else {
      ++k;
      picsF[k] = picsF[e];
      picsH[k] = picsH[e];
    }
  }
  picsF.resize(k + 1);
  picsH.resize(k + 1);
}

// Shell sort of the first compte peaks, moving both vectors together. Gaps follow 1, 4, 13, 40:
// for compte = 20 it starts at 13, then integer division by 3 gives 4 and 1.
void TlistePic::tri(int compte, bool parHauteurDecroissante) {
  int h = 1;
  while (h < compte / 3) h = 3 * h + 1;
  for (; h >= 1; h /= 3) {
    for (int i = h; i < compte; ++i) {
      const double vf = picsF[i];
      const double vh = picsH[i];
      int j = i;
      while (j >= h && (parHauteurDecroissante ? vh > picsH[j - h] : vf < picsF[j - h])) {
        picsF[j] = picsF[j - h];
        picsH[j] = picsH[j - h];
        j -= h;
      }
      picsF[j] = vf;
      picsH[j] = vh;
    }
  }
}

void TlistePic::TriValeurDecroissante() {
  tri(nbre(), true);
  // Cutting after the sort drops the lowest peaks.
  if (nbre() > 128) {
    picsF.resize(128);
    picsH.resize(128);
  }
}

void TlistePic::TriFrequenceCroissante() { tri(nbre(), false); }

// Index of the peak nearest to x, or -1 when none lies within 2 % of xmax (100 for xmax = 5000).
// On a tie the first in the list wins.
int TlistePic::proche(double x, double /*y*/, double xmax) const {
  int meilleur = -1;
  double ecartMin = 0.02;
  for (int i = 0; i < nbre(); ++i) {
    const double ecart = std::fabs(x - picsF[i]) / xmax;
    if (ecart < ecartMin) {
      ecartMin = ecart;
      meilleur = i;
    }
  }
  return meilleur;
}

void TlistePic::ecritCSV(const std::string& nomFichier) {
  const int nAff = nbreAff();
  // Only the head is reordered, so the same peaks stay in it; they are the tallest if the list was
  // in decreasing height.
  tri(nAff, false);
  if (!fichierTexte.ouvreEcriture(nomFichier))
    throw EEntreeSortie("Erreur d'écriture du fichier " + nomFichier);
  try {
    EcritLigne("f,a");
    EcritLigne("Hz,");
    for (int i = 0; i < nAff; ++i)
      EcritLigne(FloatToStrPoint(picsF[i]) + "," + FloatToStrPoint(picsH[i]));
    fichierTexte.ferme();
  } catch (...) {
    fichierTexte.abandonne();
    throw;
  }
}

// ---- Sonogram ------------------------------------------------------------------

void CalculSonagramme(int n, const TVecteur& y, double freqEch) {
  try {
    // Columns from nbreColonnesSonagramme on keep what an earlier call left, since the matrix is
    // refilled only when its size is wrong.
    if (matriceSonagramme.size() != static_cast<std::size_t>(tailleSonagramme) * tailleSonagramme)
      matriceSonagramme.assign(static_cast<std::size_t>(tailleSonagramme) * tailleSonagramme, 0.0f);
    constexpr int N = 1024;
    // Half the sampling rate is the highest frequency the samples can represent. The global itself
    // is lowered and stays so after the call.
    if (FreqSonMax > freqEch / 2) FreqSonMax = freqEch / 2;
    decalageSonagramme = std::max(arrondiEntier(PasSonAff * freqEch, 32), 32);
    const int hop = decalageSonagramme;
    recouvrementSonagramme = std::clamp(N / hop, 1, 8);
    const int pasCalcul = std::clamp(PasSonCalcul, 1, 3);
    const long long L = static_cast<long long>(pasCalcul) * hop;
    // q is the decimation that makes a frame of L samples fit in N points. A hop of 1312 with
    // pasCalcul = 1 gives q = 2 and a = 656; a always stays below N.
    const int q = static_cast<int>(L / N + 1);
    const int a = static_cast<int>(L / q);
    TVecteur poids(a);
    for (int k = 0; k < a; ++k) poids[k] = 0.54 - 0.46 * std::cos(2 * std::numbers::pi * k / a);
    n = std::clamp(n, 0, static_cast<int>(std::min<std::size_t>(y.size(), 1u << 30)));
    nbreColonnesSonagramme = n > 0 ? std::min((n - 1) / hop, N) : 0;
    TVecteur trame(N);
    double plusGrand = 0;
    for (int c = 0; c < nbreColonnesSonagramme; ++c) {
      const long long s = static_cast<long long>(c) * hop;
      // Frames near the end are shortened to stay inside y. This happens only with pasCalcul 2 or
      // 3, as at 1 a frame never reaches past its own hop.
      int m = a;
      if (s + static_cast<long long>(a - 1) * q >= n) m = static_cast<int>((n - s) / q);
      for (int k = 0; k < m; ++k) trame[k] = y[s + static_cast<long long>(k) * q] * poids[k];
      // trame is reused from column to column, so the tail must be zeroed each time.
      std::fill(trame.begin() + m, trame.end(), 0.0);
      // A real frame through a kept real-input plan: no permutation, no
      // imaginary half.
      float* colonne = matriceSonagramme.data() + static_cast<std::size_t>(c) * tailleSonagramme;
      MagnitudesReelles(N, trame.data(), colonne);
      // Bin 0 is left out here and in the scaling below, so a constant offset in the signal does
      // not set the scale.
      for (int k = 1; k <= 511; ++k) plusGrand = std::max(plusGrand, static_cast<double>(colonne[k]));
    }
    pasFreqSonagramme = hop / (N * PasSonAff * q);
    // A silent signal has nothing to normalise (0/0 would fill it with NaN).
    if (plusGrand > 0 && std::isfinite(plusGrand)) {
      for (int c = 0; c < nbreColonnesSonagramme; ++c) {
        float* colonne = matriceSonagramme.data() + static_cast<std::size_t>(c) * tailleSonagramme;
        for (int k = 1; k <= 511; ++k) colonne[k] = static_cast<float>(colonne[k] / plusGrand);
      }
    }
  } catch (...) {
    // The sonogram stays partly computed.
  }
  tailleTablesFFT = 0;
}

// Part of the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistrePics = EnregistreRaz(RazPics);
}  // namespace
