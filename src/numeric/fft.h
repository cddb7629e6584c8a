// Fourier transform, analysis windows and amplitude spectra.
//
// The transforms are FFTW's (a plan per size, kept with its buffer, so a
// transform of a size already seen allocates nothing); spectra of real
// signals use its real-to-complex transform. The window and the bit-reversal
// permutation of the interface (data handed to FFT in bit-reversed order) live
// in module tables rebuilt only when the size or the window changes.
#pragma once
#include <cstdint>

#include "numeric/vecteur.h"

// What a spectrum is computed for.
enum TcalculFFT { c_spectre, c_correlation, c_enveloppe };

// Ordinate of the spectrum graph (applied by the Fourier window).
enum TordonneeFFT { oAmplitude, oPuissance, oReduite };

// Values of the window option FenetreFFT.
enum TfenetreFFT : uint8_t {
  fenRectangle = 0,
  fenHamming = 1,
  fenToitPlat = 2,
  fenBlackman = 3,
  fenNaturelleCorrigee = 4
};

// ---- Module state -------------------------------------------------------
// Cached tables (at least 2048 entries each, grown on demand, never shrunk).
extern TVecteurInt tablePermutationFFT;  // bit reversal of k
extern TVecteur tableCosFFT;             // cos(-+2 pi k / n)
extern TVecteur tableSinFFT;             // sin(-+2 pi k / n)
extern TVecteur tableFenetreFFT;         // w(k) of the window of the tables
extern int tailleTablesFFT;              // size of the forward tables, 0 = rebuild
extern uint8_t fenetreTablesFFT;         // window kind of tableFenetreFFT

extern double facteurFenetre;       // amplitude factor of the window in use
extern double gainComplementZero;   // zero-padding gain (nbreFFT/n), 1 without
extern bool complementZeroFait;     // the last spectrum was zero padded
extern bool complementZeroFFT;      // option: true = zero padding, false = interpolation
extern uint8_t FenetreFFT;          // window option (TfenetreFFT), 0 by default

// Back to the start-up state (tables of 2048 entries, options by default).
void RazFFT();

// ---- Windows ---------------------------------------------------------------
// w(k) of window `fenetre` for a transform of size n (1 for kinds 0 and 4).
double ValeurFenetreFFT(uint8_t fenetre, int k, int n);
// Amplitude factor of a window (1 for the rectangle and the corrected one).
double FacteurAmplitudeFenetre(uint8_t fenetre);

// ---- Transform -------------------------------------------------------------
void TablesFFT(int n);
void TablesFFTInverse(int n);
// In-place transform of size n (power of two) of data already permuted.
// normalise: one-sided amplitudes (re[0] halved, all times 2/n); else x 0.5.
void FFT(int n, TVecteur& re, TVecteur& im, bool normalise);
// Magnitudes |Y[k]| / 2, k = 0..n/2 - 1, of the real frame y[0..n-1] (any n
// of at least 2), y in natural order: the scale of FFT(normalise = false).
// The plan of size n is kept.
void MagnitudesReelles(int n, const double* y, float* sortie);
void FenetreEtPermute(TVecteur& y, TVecteur& re, TVecteur& im, int n);
// The window of the tables applied to y[0..n-1] in place, with its amplitude
// factor (facteurFenetre), as FenetreEtPermute does without the permutation.
void FenetreReelle(TVecteur& y, int n);
// Bin n/2 of a one-sided spectrum halved: like bin 0, it has no mirror bin
// to fold into it (a cosine of amplitude 1 at the Nyquist frequency shows 1).
void MoitieNyquist(TVecteur& re, TVecteur& im, int n);
// Back to bit-reversed order for an inverse FFT, bins 0 and n/2 doubled (the
// one-sided scaling of the spectrum undone).
void PermuteInverse(TVecteur& re, TVecteur& im, int n);

// ---- Spectra ---------------------------------------------------------------
// Output vectors shorter than needed are lengthened (never shortened).
void SpectreFourier(int debut, int fin, int nbreMax, int& nbreFFT, double& periode,
                    const TVecteur& t, const TVecteur& y, TVecteur& freq,
                    TVecteur& tAjuste, TVecteur& yFenetre, TVecteur& re, TVecteur& im,
                    TVecteur& ampl, TcalculFFT calcul);
// The times t[debut..fin] are evenly spaced: every step within 1e-3 of the
// mean step, the mean a nonzero number.
bool EchantillonnageRegulier(const TVecteur& t, int debut, int fin);
// Amplitude spectrum of the N = fin - debut + 1 samples y[debut..fin] by one
// transform of size N (any N, no resampling to a power of two): bins
// 0..N/2 (N/2 + 1 of them) at freq[k] = k/periode, periode being N times the
// step as SpectreFourier takes it, amplitudes scaled as SpectreFourier's
// (bin 0 and the Nyquist bin of an even N once, the others twice), in the
// window of FenetreFFT. Evenly spaced samples (every step within 1e-3 of
// the mean) are transformed as they are, others after a linear resampling
// onto N evenly spaced times. tSignal, ySignal := the N times and windowed
// values transformed. Leaves the module's tables and factors alone.
// Returns the number of bins, 0 with fewer than 3 samples.
int SpectreExact(int debut, int fin, const TVecteur& t, const TVecteur& y, double& periode,
                 TVecteur& freq, TVecteur& ampl, TVecteur& tSignal, TVecteur& ySignal);
void CorrigeFenetreNaturelle(TVecteur& freq, TVecteur& ampl, TVecteur& re, TVecteur& im,
                             double& periode, int n);
// Time signal at t[0..n-1] rebuilt from a full spectrum (nbreFFT bins).
// The zero-padding gain n/nbreFFT is applied for c_correlation, never for
// c_enveloppe, and for c_spectre only when the last spectrum was zero padded
// (complementZeroFait as the spectrum left it), never to a resampled one.
// Where the window of the last forward transform vanishes, the value is
// rebuilt from its neighbours instead of being divided by zero.
void InverseFourier(int n, int nbreFFT, int debut, double periode, const TVecteur& t,
                    TVecteur& y, const TVecteur& re, const TVecteur& im, TcalculFFT calcul);
void CalculEnveloppe(int n, int nbreFFT, double periode, const TVecteur& t, TVecteur& env,
                     const TVecteur& re, const TVecteur& im);
void SpectreComplementZero(int n, int nTotal, double periode, const TVecteur& y,
                           TVecteur& freq, TVecteur& ampl);
void PhaseFourier(TVecteur& phase, const TVecteur& re, const TVecteur& im, int n);
int IndiceFondamental(int n, const TVecteur& ampl);
double AmplitudeFondamental(int n, const TVecteur& ampl);
// Linear resampling of y[debut..fin] on N evenly spaced abscissas, plus one
// extrapolated point at index N (tOut and yOut get at least N + 1 entries).
void ReechantillonneLineaire(const TVecteur& t, const TVecteur& y, int debut, int fin, int N,
                             TVecteur& tOut, TVecteur& yOut);
