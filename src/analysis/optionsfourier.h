// What the Fourier options and manual scale dialogs do, without the
// dialogs: the decibel floor's steps, the per-mille precision, the frequency
// limits typed for a manual scale.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "numeric/fft.h"

// The floor shown in dB for a ratio (Round(20 log10)); 0 for a ratio that
// is not positive.
int MiniDecibelEnDB(double ratio);
// One step of 10 dB down (monte false) or up, refused beyond -200 and 200
// (a value already past the limit does not move further).
int PasMiniDecibel(int dB, bool monte);
// The ratio of a floor in dB: 10^(dB/20).
double RatioMiniDecibel(int dB);

// Per mille shown for PrecisionFFT, and back.
int PrecisionPourMille(double precision);
double PrecisionDePourMille(int pourMille);

// Limits of a manual frequency scale: an unreadable lower text gives 1, an
// unreadable upper text 100 times the lower limit; the pair in order.
void LimitesManuelles(const std::string& texteMin, const std::string& texteMax, double& fmin,
                      double& fmax);

// The settings of the Fourier options dialog kept by lower modules: peaks
// (numeric/pics.h), windowing and zero padding (numeric/fft.h), periodic
// signals (numeric/dossiers.h) and the screen line width (graph). The
// dialog reads them from here and hands them back through
// AppliqueReglagesCommuns, so that the window writes no lower module's
// globals itself.
struct TreglagesFourierCommuns {
  int nbreHarmAff = 0;
  double precisionFFT = 0;
  std::uint8_t fenetreFFT = 0;
  bool complementZeroFFT = false;
  bool periodique = false;
  int widthEcran = 1;
};
TreglagesFourierCommuns ReglagesCommuns();
void AppliqueReglagesCommuns(const TreglagesFourierCommuns& r);

class TgrapheFFT;

// The settings file's choices for the Fourier window (automatic scale, peak
// labels, span controls), taken when the window is made.
void PrendReglagesFourier(bool optimiseNbreHarm, bool harmoniques, bool reglePeriode);

// What the options dialog's OK stores, as its controls show it: the lower
// modules' settings, the Fourier window's program-wide ones (automatic
// scale, peak labels, span controls, offset of the spectra) and the
// window's own. quantites are the names selected in the list, premiere the
// list's first name, taken when none is selected.
struct TchoixOptionsFourier {
  TreglagesFourierCommuns communs;
  bool harmoniquesAff = false;
  bool optimiseNbreHarm = false;
  bool reglePeriode = false;
  int decalageSpectres = 0;
  bool enveloppe = false;
  TordonneeFFT ordonnee = oAmplitude;
  bool analyseur = false;
  bool superposePages = false;
  bool continu = false;
  bool decibel = false;
  double miniDecibel = 1e-3;
  std::vector<std::string> quantites;
  std::string premiere;
};
// The dialog's OK: stores the choice in the program-wide settings and the
// window's, and marks the window's graphs for a new scale (and new curves
// when the list of quantities changed). The sonagram's decades follow the
// window's "en dB" box.
void AppliqueOptionsFourier(TgrapheFFT& f, const TchoixOptionsFourier& c);

// The sonogram's highest frequency typed in the window (FreqSonMax): false,
// and nothing changed, unless it is positive.
bool FixeFreqSonMax(double f);
