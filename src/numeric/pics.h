// Peaks (harmonics) of an amplitude spectrum, and the sonogram of a long
// signal (matrix of normalised short-time spectra drawn by the graph engine).
#pragma once
#include <string>
#include <vector>

#include "numeric/vecteur.h"

// ---- Settings ------------------------------------------------------------
extern double PrecisionFFT;  // peak threshold, fraction of the fundamental (0.05)
extern int NbreHarmAff;      // maximum number of peaks listed (0 at start)
extern double PasSonAff;     // sonogram: seconds between columns (0.03)
extern int PasSonCalcul;     // sonogram: analysed span in time steps, 1..3 (1)
extern double FreqSonMax;    // sonogram: highest frequency shown (11000)

// ---- Sonogram results ------------------------------------------------------
inline constexpr int tailleSonagramme = 1025;
// 1025 x 1025 values allocated on first use and kept for the run; column c
// occupies the cells from c * 1025: cell 0 the DC magnitude, cells 1..511
// the magnitudes of bins 1..511 normalised to 0..1.
extern std::vector<float> matriceSonagramme;
extern int decalageSonagramme;      // hop between columns, in samples
extern int nbreColonnesSonagramme;  // number of columns (at most 1024)
extern int recouvrementSonagramme;  // 1024/hop held within 1..8
extern double pasFreqSonagramme;    // frequency step of the bins (100 at start)

// Back to the start-up values of the settings and results above (the matrix
// is freed).
void RazPics();

// List of the peaks of a spectrum: heights and frequencies move together.
class TlistePic {
public:
  std::vector<double> picsH;  // heights (amplitudes)
  std::vector<double> picsF;  // frequencies
  int index = 0;              // the analysed quantity (set by the Fourier window)

  int nbre() const { return static_cast<int>(picsH.size()); }
  // Number of peaks shown: min(NbreHarmAff, nbre).
  int nbreAff() const;

  void Add(double valF, double valH);
  void Clear();
  // Appends the local maxima of the spectrum AA (frequencies AF) above
  // PrecisionFFT times the fundamental's amplitude, scanning the whole
  // spectrum; then Nettoie(FreqMax) and TriValeurDecroissante.
  void CherchePicEnv(const TVecteur& AA, const TVecteur& AF, double FreqMax);
  // Merges the peaks closer than the distance limit (list in increasing
  // frequency), keeping the higher one.
  void Nettoie(double fMax);
  // Decreasing height; at most 128 peaks are kept.
  void TriValeurDecroissante();
  // Increasing frequency.
  void TriFrequenceCroissante();
  // Index of the peak nearest x (|x - F|/xmax below 0.02), -1 when none.
  int proche(double x, double y, double xmax) const;
  // Writes the shown peaks, in increasing frequency, as a CSV file ("f,a",
  // "Hz,", then one line per peak, '.' as decimal separator). Raises
  // EEntreeSortie when the file cannot be written.
  void ecritCSV(const std::string& nomFichier);

private:
  // Shell sort of the first compte peaks (both lists together).
  void tri(int compte, bool parHauteurDecroissante);
};

// Sonogram of y[0..n-1] sampled at freqEch Hz. Never raises.
void CalculSonagramme(int n, const TVecteur& y, double freqEch);
