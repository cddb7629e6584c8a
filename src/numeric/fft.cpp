// Fourier transform (FFTW underneath), analysis windows and amplitude spectra.
#include "numeric/fft.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "numeric/entier.h"
#include "numeric/fmath.h"
#include "numeric/mathvect.h"
#include "numeric/modules.h"
#include "numeric/reels.h"
#include "numeric/bouclesfft.h"

// Turns sampled signals into one-sided amplitude spectra with FFTW, and rebuilds signals or
// envelopes from such spectra. A forward spectrum first pads or resamples the samples, then has
// the tables of that size built, then windows, transforms and scales. The inverse path reads what
// the last forward one left behind (window table and its kind, amplitude factor, zero-padding
// flag), so it belongs right after the spectrum it undoes. Plans and their buffers are cached by
// size and, like the tables, shared by the whole module, so two calls must not run at the same
// time.
TVecteurInt tablePermutationFFT;
TVecteur tableCosFFT;
TVecteur tableSinFFT;
TVecteur tableFenetreFFT;
int tailleTablesFFT = 0;
uint8_t fenetreTablesFFT = 0;

double facteurFenetre = 1.0;
double gainComplementZero = 1.0;
bool complementZeroFait = false;
bool complementZeroFFT = false;
uint8_t FenetreFFT = fenRectangle;

namespace {

constexpr int tailleInitialeTables = 2048;

// Below this magnitude a window value is taken as a zero of the window.
constexpr double fenetreNulle = 1e-12;

struct InitTables {
  InitTables() { RazFFT(); }
};

// Grows only, so an output vector reused from a larger transform keeps old values past the new
// size. Callers must go by the count they asked for, not by size().
template <class V>
void allonge(V& v, size_t n) {
  if (v.size() < n) v.resize(n);
}

// Clearing the lowest set bit leaves 0 only for a power of two: 8 & 7 is 0, but 12 & 11 is 8.
bool estPuissanceDeDeux(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Smallest b with 2^b >= n: 2048 gives 11, 2049 gives 12. The shift is done in 64 bits so that an
// n above 2^30 cannot overflow it.
int log2Entier(int n) {
  int b = 0;
  while ((int64_t{1} << b) < n) ++b;
  return b;
}

// Near zero the quotient tends to 1; the threshold also avoids 0/0.
double sinc(double x) { return std::abs(x) <= 1e-6 ? 1.0 : std::sin(x) / x; }

// The rectangle and fenNaturelleCorrigee have w(k) = 1 and factor 1, so multiplying by them is
// skipped. The corrected kind acts later, on the finished spectrum.
bool fenetreAppliquee(uint8_t f) { return f == fenHamming || f == fenToitPlat || f == fenBlackman; }


// Size and sign of the twiddles and permutation held by the tables (they
// are rebuilt only when one of them changes); sens of the last tables asked
// for: -1 forward, +1 inverse.
int tailleTrigo = 0;
// 0 matches neither direction, so the first call after a reset fills the tables.
double signeTrigo = 0;
double sensTransformee = -1;

// Bit reversal and twiddles, with sign = -1 (forward) or +1 (inverse).
void remplitTables(int n, double signe) {
  sensTransformee = signe;
  if (n == tailleTrigo && signe == signeTrigo) return;
  const size_t taille = static_cast<size_t>(std::max(n, tailleInitialeTables));
  allonge(tablePermutationFFT, taille);
  allonge(tableCosFFT, taille);
  allonge(tableSinFFT, taille);
  allonge(tableFenetreFFT, taille);
  const int bits = log2Entier(n);
  for (int k = 0; k < n; ++k) {
    const double phi = signe * 2.0 * PI * k / n;
    tableCosFFT[k] = std::cos(phi);
    tableSinFFT[k] = std::sin(phi);
    int r = 0;
    // Moves the low bits of k into r, highest place first: for n = 8, k = 3 (011) gives r = 1, 3,
    // 6 (110). Reversing twice gives k back, so one table serves both to permute and to restore
    // the order.
    for (int b = 0, v = k; b < bits; ++b, v >>= 1) r = (r << 1) | (v & 1);
    tablePermutationFFT[k] = r;
  }
  tailleTrigo = n;
  signeTrigo = signe;
}

// ---- FFTW plans, one per size and kind, kept with their aligned buffers ----

// Above this size a plan is measured (once per size, within a time limit);
// below, estimated.
constexpr int tailleMesuree = 1 << 13;

// Both plans are bound to the address in donnees: the buffer must live as long as they do, and
// data are copied in and out of it.
struct PlanComplexe {
  fftw_complex* donnees = nullptr;  // in place
  fftw_plan avant = nullptr;
  fftw_plan arriere = nullptr;
};
// The n real inputs are overwritten by the n/2 + 1 complex results, so the buffer needs 2 * (n/2 +
// 1) doubles: 10 for n = 8, 6 for n = 5.
struct PlanReel {
  double* donnees = nullptr;  // in place: n/2 + 1 complex values
  fftw_plan plan = nullptr;
};
// Inserting into a std::map does not move its other entries, so a reference to one plan stays
// valid while plans of other sizes are added, until liberePlans.
std::map<int, PlanComplexe> plansComplexes;
std::map<int, PlanReel> plansReels;

// FFTW_MEASURE overwrites the buffer while planning, which is why the callers get the plan first
// and copy their data in afterwards.
unsigned drapeauxPlan(int n) {
  return n >= tailleMesuree ? FFTW_MEASURE : FFTW_ESTIMATE;
}

PlanComplexe& planComplexe(int n) {
  PlanComplexe& p = plansComplexes[n];
  // A null buffer marks an entry that operator[] has just created; later calls for the same n skip
  // the planning.
  if (!p.donnees) {
    fftw_set_timelimit(0.5);
    p.donnees = fftw_alloc_complex(static_cast<size_t>(n));
    p.avant = fftw_plan_dft_1d(n, p.donnees, p.donnees, FFTW_FORWARD, drapeauxPlan(n));
    p.arriere = fftw_plan_dft_1d(n, p.donnees, p.donnees, FFTW_BACKWARD, drapeauxPlan(n));
  }
  return p;
}

PlanReel& planReel(int n) {
  PlanReel& p = plansReels[n];
  if (!p.donnees) {
    fftw_set_timelimit(0.5);
    const size_t m = static_cast<size_t>(n / 2 + 1);
    p.donnees = fftw_alloc_real(2 * m);
    p.plan = fftw_plan_dft_r2c_1d(n, p.donnees, reinterpret_cast<fftw_complex*>(p.donnees),
                                  drapeauxPlan(n));
  }
  return p;
}

// Each plan is destroyed before its buffer is freed, and fftw_cleanup comes last because it
// invalidates plans still alive. References obtained from planComplexe or planReel are dead after
// this.
void liberePlans() {
  for (auto& [n, p] : plansComplexes) {
    fftw_destroy_plan(p.avant);
    fftw_destroy_plan(p.arriere);
    fftw_free(p.donnees);
  }
  for (auto& [n, p] : plansReels) {
    fftw_destroy_plan(p.plan);
    fftw_free(p.donnees);
  }
  plansComplexes.clear();
  plansReels.clear();
  fftw_cleanup();
}

// Transform of the real signal y[0..n-1] (any n, at least 2) with
// the scaling of FFT(normalise): re, im := the whole spectrum, its upper half
// the mirror of the lower one, bin 0 times 1/n, the others times 2/n.
void transformeeReelle(int n, const double* y, double* re, double* im) {
  PlanReel& p = planReel(n);
  std::copy_n(y, n, p.donnees);
  fftw_execute(p.plan);
  const double* z = p.donnees;
  // A cosine of amplitude 1 on bin k comes out of FFTW as n/2, which 2/n brings back to 1. Bin 0
  // holds n times the mean, so it takes 1/n: four samples of 1 give 4, then 1.
  const double f = 2.0 / n;
  const int moitie = n / 2;
  re[0] = z[0] / n;
  im[0] = z[1] * f;
  for (int k = 1; k <= moitie; ++k) {
    const double a = z[2 * k] * f, b = z[2 * k + 1] * f;
    re[k] = a;
    im[k] = b;
    // For even n the last bin is its own mirror and must not be overwritten with its conjugate.
    // For n = 5, bins 1 and 2 fill 4 and 3.
    if (n - k != k) {
      re[n - k] = a;
      im[n - k] = -b;
    }
  }
}

// The spectrum of SpectreFourier from the resampled or completed signal
// y[0..n-1]: the window of the tables applied to y (facteurFenetre set, as
// FenetreReelle does) while it is copied into the plan's buffer, the
// transform, then in one pass what transformeeReelle, MoitieNyquist, the
// zero-padding gain (complementZeroFait) and the amplitudes make of it:
// bins 0..n/2 of re, im, freq, ampl, and the mirror bins of re, im before
// the gain.
void spectreFenetre(int n, double* y, double periode, double* re, double* im, double* freq, double* ampl) {
  PlanReel& p = planReel(n);
  facteurFenetre = 1.0;
  if (fenetreAppliquee(fenetreTablesFFT)) {
    facteurFenetre = FacteurAmplitudeFenetre(fenetreTablesFFT);
    const double* w = tableFenetreFFT.data();
    if (ProcesseurAvx2()) {
      FenetreCopieAvx2(y, w, facteurFenetre, p.donnees, n);
    } else {
      // The windowed value goes back into y as well, because y is the caller's yFenetre output.
      for (int k = 0; k < n; ++k) p.donnees[k] = y[k] = y[k] * w[k] * facteurFenetre;
    }
  } else {
    std::copy_n(y, n, p.donnees);
  }
  fftw_execute(p.plan);
  const double* z = p.donnees;
  const double f = 2.0 / n;
  const int moitie = n / 2;
  const bool gain = complementZeroFait;
  const double g = gainComplementZero;
  // Writes one bin of all four outputs. The gain is applied to the copies a and b before the
  // amplitude is taken, so ampl always agrees with re and im.
  auto sortie = [&](int k, double a, double b) {
    if (gain) {
      a *= g;
      b *= g;
    }
    re[k] = a;
    im[k] = b;
    freq[k] = k / periode;
    ampl[k] = std::sqrt(a * a + b * b);
  };
  sortie(0, z[0] / n, z[1] * f);
  // The vector routine returns the first bin left to do, and the scalar loop resumes there.
  // Without AVX2 it starts at 1, bin 0 being done already.
  int k = ProcesseurAvx2() ? SortieSpectreAvx2(z, n, moitie, f, gain, g, periode, re, im, freq, ampl) : 1;
  for (; k < moitie; ++k) {
    const double a = z[2 * k] * f, b = z[2 * k + 1] * f;
    re[n - k] = a;
    im[n - k] = -b;
    sortie(k, a, b);
  }
  // Bin n/2 halved: it has no mirror bin.
  sortie(moitie, z[2 * moitie] * f * 0.5, z[2 * moitie + 1] * f * 0.5);
}

// Window-free interval of a periodic signal rebuilt from a spectrum: value at
// time u (from the origin) with sample step e, by linear interpolation.
double interpolePeriodique(const TVecteur& r, int nbre, double u, double e) {
  const double v = u / e;
  const int64_t q = tronqueEntier64(v);
  int64_t k = q % nbre;
  // % keeps the sign of its left operand: with 8 samples, q = -3 gives k = -3, moved to 5. A q of
  // 7 pairs sample 7 with sample 0, closing the period.
  if (k < 0) k += nbre;
  const int64_t k1 = (k + 1) % nbre;
  // The fraction uses q before wrapping, since u has not been wrapped either.
  return r[k] + (r[k1] - r[k]) * (u - static_cast<double>(q) * e) / e;
}

// Inverse transform of copies of re and im (nbreFFT values) into wr, wi.
bool transformeInverse(int nbreFFT, const TVecteur& re, const TVecteur& im, TVecteur& wr,
                       TVecteur& wi) {
  if (!estPuissanceDeDeux(nbreFFT) || re.size() < static_cast<size_t>(nbreFFT) ||
      im.size() < static_cast<size_t>(nbreFFT))
    return false;
  wr.assign(re.begin(), re.begin() + nbreFFT);
  wi.assign(im.begin(), im.begin() + nbreFFT);
  // Must come first: it provides the permutation used by PermuteInverse and sets the direction FFT
  // will take. A constant 3 over 4 samples traces as re[0] = 3, doubled to 6, transformed to 6
  // everywhere, then halved by FFT to 3.
  TablesFFTInverse(nbreFFT);
  PermuteInverse(wr, wi, nbreFFT);
  FFT(nbreFFT, wr, wi, false);
  return true;
}

// Value at a zero of the window, where the signal cannot be divided back:
// mean of the two neighbours, else linear extrapolation from one side.
double remplaceZeroFenetre(const TVecteur& r, int k, int n) {
  // A neighbour counts only if it lies inside the signal and its own window value was large enough
  // to divide by. Indices are not wrapped, so at k = 0 the two samples to the right are used:
  // values 5 and 7 give 2 * 5 - 7 = 3.
  auto valide = [&](int i) {
    return i >= 0 && i < n && std::abs(tableFenetreFFT[i]) > fenetreNulle;
  };
  if (valide(k - 1) && valide(k + 1)) return 0.5 * (r[k - 1] + r[k + 1]);
  if (valide(k + 1) && valide(k + 2)) return 2.0 * r[k + 1] - r[k + 2];
  if (valide(k - 1) && valide(k - 2)) return 2.0 * r[k - 1] - r[k - 2];
  if (valide(k + 1)) return r[k + 1];
  if (valide(k - 1)) return r[k - 1];
  return 0.0;
}

}  // namespace

void RazFFT() {
  liberePlans();
  tailleTrigo = 0;
  signeTrigo = 0;
  sensTransformee = -1;
  tablePermutationFFT.assign(tailleInitialeTables, 0);
  tableCosFFT.assign(tailleInitialeTables, 0.0);
  tableSinFFT.assign(tailleInitialeTables, 0.0);
  // All ones matches window kind 0 below, so the table and its recorded kind agree from the start.
  tableFenetreFFT.assign(tailleInitialeTables, 1.0);
  tailleTablesFFT = 0;
  fenetreTablesFFT = 0;
  facteurFenetre = 1.0;
  gainComplementZero = 1.0;
  complementZeroFait = false;
  complementZeroFFT = false;
  FenetreFFT = fenRectangle;
}

// Defined after the tables and plan maps on purpose: objects of one source file are built in order
// of definition, so RazFFT finds them already constructed.
static InitTables initTablesFFT;

double ValeurFenetreFFT(uint8_t fenetre, int k, int n) {
  // Divides by n, not n - 1, so the window is periodic: w(n) would equal w(0). For Hamming with n
  // = 8, w(0) = 0.08 and w(4) = 1.
  const double theta = 2.0 * PI * k / n;
  switch (fenetre) {
    case fenHamming:
      return 0.54 - 0.46 * std::cos(theta);
    case fenToitPlat:
      return 0.2156 - 0.416 * std::cos(theta) + 0.2781 * std::cos(2 * theta) -
             0.0836 * std::cos(3 * theta) + 0.0069 * std::cos(4 * theta);
    case fenBlackman:
      return 0.42 - 0.5 * std::cos(theta) + 0.08 * std::cos(2 * theta);
    default:
      return 1.0;
  }
}

// Each factor is the rounded reciprocal of the window's constant term in ValeurFenetreFFT, which
// is its mean over a period: 1 / 0.54 = 1.852. Changing a coefficient there means changing the
// factor here.
double FacteurAmplitudeFenetre(uint8_t fenetre) {
  switch (fenetre) {
    case fenHamming: return 1.852;
    case fenToitPlat: return 4.638;
    case fenBlackman: return 2.381;
    default: return 1.0;
  }
}

void TablesFFT(int n) {
  // Changing FenetreFFT has no effect on the tables until this call. With the size unchanged only
  // the window is recomputed; remplitTables keeps the rest.
  if (n == tailleTablesFFT && FenetreFFT == fenetreTablesFFT) return;
  if (n <= 0) return;
  remplitTables(n, -1.0);
  for (int k = 0; k < n; ++k) tableFenetreFFT[k] = ValeurFenetreFFT(FenetreFFT, k, n);
  tailleTablesFFT = n;
  fenetreTablesFFT = FenetreFFT;
}

void TablesFFTInverse(int n) {
  if (n <= 0) return;
  remplitTables(n, +1.0);
  // Forces the next TablesFFT to go through remplitTables, which puts the direction back to
  // forward; its early return would otherwise leave the inverse one in force. The window table and
  // its kind are kept, because InverseFourier divides by them.
  tailleTablesFFT = 0;
}

// Uses neither the tables nor the window option, so it can be called between a spectrum and its
// inverse without disturbing them. The Nyquist bin is left out: n = 8 gives 4 values.
void MagnitudesReelles(int n, const double* y, float* sortie) {
  if (n < 2) return;
  PlanReel& p = planReel(n);
  std::copy_n(y, n, p.donnees);
  fftw_execute(p.plan);
  const double* z = p.donnees;
  for (int k = 0; k < n / 2; ++k)
    sortie[k] = static_cast<float>(0.5 * std::sqrt(z[2 * k] * z[2 * k] + z[2 * k + 1] * z[2 * k + 1]));
}

void FFT(int n, TVecteur& re, TVecteur& im, bool normalise) {
  // Rejected input leaves re and im as they were, with no signal to the caller. The length test
  // does not tell which size the tables were built for: TablesFFT(n) or TablesFFTInverse(n) must
  // have been called with this same n.
  if (!estPuissanceDeDeux(n) || re.size() < static_cast<size_t>(n) ||
      im.size() < static_cast<size_t>(n) || tableCosFFT.size() < static_cast<size_t>(n) ||
      tablePermutationFFT.size() < static_cast<size_t>(n))
    return;
  double* const r = re.data();
  double* const m = im.data();
  // The data come in bit-reversed order: back to natural order into the
  // plan's buffer, transformed in the direction of the tables in use.
  PlanComplexe& p = planComplexe(n);
  fftw_complex* z = p.donnees;
  const int* perm = tablePermutationFFT.data();
  for (int k = 0; k < n; ++k) {
    z[perm[k]][0] = r[k];
    z[perm[k]][1] = m[k];
  }
  fftw_execute(sensTransformee < 0 ? p.avant : p.arriere);
  if (normalise) {
    const double f = 2.0 / n;
    for (int k = 0; k < n; ++k) {
      r[k] = z[k][0] * f;
      m[k] = z[k][1] * f;
    }
    // Bin 0 has no mirror to fold in, so it takes 1/n. Bin n/2 still carries 2/n here;
    // MoitieNyquist corrects it.
    r[0] = z[0][0] / n;
  } else {
    for (int k = 0; k < n; ++k) {
      // Full spectra store both halves at 2/n, so their inverse sum is twice the signal; this half
      // restores it.
      r[k] = z[k][0] * 0.5;
      m[k] = z[k][1] * 0.5;
    }
  }
}

void FenetreEtPermute(TVecteur& y, TVecteur& re, TVecteur& im, int n) {
  // Only the table length is checked. The tables must be those of this n, because the permutation
  // depends on it: entry 3 is 6 for n = 8 but 12 for n = 16.
  if (n <= 0 || tablePermutationFFT.size() < static_cast<size_t>(n)) return;
  allonge(y, n);
  allonge(re, n);
  allonge(im, n);
  for (int k = 0; k < n; ++k) {
    y[k] *= tableFenetreFFT[k];
    // re receives the samples in the bit-reversed order FFT expects, while y stays in time order
    // as the windowed signal.
    re[tablePermutationFFT[k]] = y[k];
    im[k] = 0.0;
  }
  facteurFenetre = 1.0;
  if (fenetreAppliquee(fenetreTablesFFT)) {
    facteurFenetre = FacteurAmplitudeFenetre(fenetreTablesFFT);
    for (int k = 0; k < n; ++k) {
      re[k] *= facteurFenetre;
      y[k] *= facteurFenetre;
    }
  }
}

void FenetreReelle(TVecteur& y, int n) {
  if (n <= 0 || tableFenetreFFT.size() < static_cast<size_t>(n)) return;
  allonge(y, n);
  // Set even when there is no window to apply, so that a factor from an earlier window cannot
  // reach a later inverse.
  facteurFenetre = 1.0;
  if (!fenetreAppliquee(fenetreTablesFFT)) return;
  facteurFenetre = FacteurAmplitudeFenetre(fenetreTablesFFT);
  for (int k = 0; k < n; ++k) y[k] = y[k] * tableFenetreFFT[k] * facteurFenetre;
}

void MoitieNyquist(TVecteur& re, TVecteur& im, int n) {
  if (n < 2) return;
  // Meant for even n. With an odd n, bin n/2 is an ordinary bin that has a mirror, which is why
  // SpectreExact tests N first.
  re[n / 2] *= 0.5;
  im[n / 2] *= 0.5;
}

void PermuteInverse(TVecteur& re, TVecteur& im, int n) {
  if (n <= 0 || re.size() < static_cast<size_t>(n) || im.size() < static_cast<size_t>(n) ||
      tablePermutationFFT.size() < static_cast<size_t>(n))
    return;
  // Bins 0 and n/2 were not doubled by the spectrum.
  re[0] *= 2.0;
  im[0] *= 2.0;
  if (n >= 2) {
    re[n / 2] *= 2.0;
    im[n / 2] *= 2.0;
  }
  for (int k = 1; k < n; ++k) {
    const int j = tablePermutationFFT[k];
    // Swaps each pair once; without the test the second visit would undo the first. Index 0 is its
    // own reversal.
    if (j > k) {
      std::swap(re[k], re[j]);
      std::swap(im[k], im[j]);
    }
  }
}

void ReechantillonneLineaire(const TVecteur& t, const TVecteur& y, int debut, int fin, int N,
                             TVecteur& tOut, TVecteur& yOut) {
  if (N < 2 || debut < 0 || fin <= debut || static_cast<size_t>(fin) >= t.size() ||
      static_cast<size_t>(fin) >= y.size())
    return;
  allonge(tOut, N + 1);
  allonge(yOut, N + 1);
  // Both ends are kept, so N points span N - 1 steps: times 0 to 10 with N = 6 give c = 2.
  const double c = (t[fin] - t[debut]) / (N - 1);
  tOut[0] = t[debut];
  yOut[0] = y[debut];
  tOut[N - 1] = t[fin];
  yOut[N - 1] = y[fin];
  // src only moves forward, so the whole resampling is one pass over the rows. This requires times
  // that do not decrease from debut to fin.
  int src = debut;
  // The source row of time tj: the first from src on whose next time is not
  // below tj.
  auto avance = [&](double tj) {
    while (src < fin - 1 && t[src + 1] < tj) ++src;
  };
  // The value at time tj from the rows src and src + 1.
  auto valeur = [&](int s, double tj) {
    // Two rows with the same time have no slope; the first one's value is taken.
    const double dt = t[s + 1] - t[s];
    return dt != 0.0 ? y[s] + (y[s + 1] - y[s]) * (tj - t[s]) / dt : y[s];
  };
  int j = 1;
  constexpr int bloc = 512;
  int sources[bloc];
  // Point N - 1 is already set exactly, so blocks stop before it. With N = 1024 one block covers 1
  // to 512, and the loop below does 513 to 1022.
  while (j + bloc <= N - 1) {
    // The source rows one after the other, then the values of the block.
    for (int i = 0; i < bloc; ++i) {
      avance(t[debut] + (j + i) * c);
      sources[i] = src;
    }
    if (ProcesseurAvx2()) {
      ReechantillonneAvx2(t.data(), y.data(), sources, t[debut], c, j, j + bloc, tOut.data(), yOut.data());
    } else {
      for (int i = 0; i < bloc; ++i) {
        const double tj = t[debut] + (j + i) * c;
        tOut[j + i] = tj;
        yOut[j + i] = valeur(sources[i], tj);
      }
    }
    j += bloc;
  }
  for (; j <= N - 2; ++j) {
    const double tj = t[debut] + j * c;
    tOut[j] = tj;
    avance(tj);
    yOut[j] = valeur(src, tj);
  }
  // Prolongs the last source segment by one step c.
  tOut[N] = t[fin] + c;
  yOut[N] = y[fin] + c * (y[fin - 1] - y[fin]) / (t[fin - 1] - t[fin]);
}

void CorrigeFenetreNaturelle(TVecteur& freq, TVecteur& ampl, TVecteur& re, TVecteur& im,
                             double& periode, int n) {
  // Transforms of fewer than 10 points are left alone: n = 8 gives L = 2.
  const int L = n / 2 - 2;
  if (L < 3 || freq.size() < static_cast<size_t>(L) || ampl.size() < static_cast<size_t>(L) ||
      re.size() < static_cast<size_t>(L) || im.size() < static_cast<size_t>(L))
    return;
  const double df = freq[1];
  // Skips the slope falling from bin 0, so that the mean of the signal is not taken for a peak.
  int i = 1;
  while (i < L && !(ampl[i] > ampl[i - 1])) ++i;
  double plusGrand = 0.0;
  for (int k = i; k <= L; ++k) plusGrand = std::max(plusGrand, ampl[k]);
  // Peaks under 2% of the largest are not corrected.
  const double seuil = plusGrand / 50.0;
  int kmax = i;
  double amplMax = 0.0;
  auto retiens = [&](int k) {
    if (ampl[k] > amplMax) {
      amplMax = ampl[k];
      kmax = k;
    }
  };
  for (;;) {
    // Next local maximum above the threshold.
    while (i < L && !(ampl[i] > ampl[i + 1] && ampl[i] > seuil)) ++i;
    if (i >= L) break;
    // The true frequency lies between the peak and its larger neighbour.
    const int j = (i > 0 && ampl[i - 1] > ampl[i + 1]) ? i - 1 : i + 1;
    // Equals the neighbour's share of the two amplitudes, that is the distance in bins from i
    // towards j. Amplitudes 3 and 1 give delta = 0.25, sinc(PI / 4) = 0.900 and a corrected
    // amplitude A of 3.33.
    const double delta = 1.0 - ampl[i] / (ampl[j] + ampl[i]);
    const double s = sinc(PI * delta);
    const double A = ampl[i] / s;
    const double phi = re[i] == 0.0 ? (im[i] < 0 ? -PI / 2 : PI / 2) : std::atan2(im[i], re[i]);
    double b, g;
    if (j < i) {
      b = i - delta;
      // The phase of a leaking line turns by PI per bin of distance; g is the phase at the line
      // itself, not at bin i.
      g = phi + PI * delta;
    } else {
      b = i + delta;
      g = phi - PI * delta;
    }
    // The lobe extends on each side as long as the amplitudes keep falling; the next valley
    // belongs to another line.
    int gauche = i;
    while (gauche > 2 && ampl[gauche - 1] < ampl[gauche]) --gauche;
    int droite = i;
    while (droite + 1 < L && ampl[droite + 1] < ampl[droite]) ++droite;
    for (int m = gauche; m <= droite; ++m) {
      if (m == i) continue;
      // Removes from each bin of the lobe what the line at b leaks into it. At m = i the phase h +
      // g would be phi again.
      const double h = PI * (b - m);
      const double a = A * sinc(h);
      re[m] -= a * std::cos(h + g);
      im[m] -= a * std::sin(h + g);
      ampl[m] = std::sqrt(re[m] * re[m] + im[m] * im[m]);
      // The lobe is shifted as a whole, so its bins stay one df apart around the corrected peak.
      freq[m] = (b + m - i) * df;
      retiens(m);
    }
    ampl[i] = A;
    re[i] = A * std::cos(g);
    im[i] = A * std::sin(g);
    freq[i] = b * df;
    retiens(i);
    // Resumes past the lobe, whose bins have just been changed and must not be taken for new
    // peaks.
    i = droite + 1;
  }
  // Makes kmax / periode equal the corrected frequency of the strongest bin kept: bin 10 moved to
  // 10.25 with df = 1 turns a period of 1 into 0.976.
  if (freq[kmax] != 0.0) periode = kmax / freq[kmax];
}

void SpectreFourier(int debut, int fin, int nbreMax, int& nbreFFT, double& periode,
                    const TVecteur& t, const TVecteur& y, TVecteur& freq, TVecteur& tAjuste,
                    TVecteur& yFenetre, TVecteur& re, TVecteur& im, TVecteur& ampl,
                    TcalculFFT calcul) {
  const int N0 = fin - debut + 1;
  if (debut < 0 || N0 < 3 || static_cast<size_t>(fin) >= t.size() ||
      static_cast<size_t>(fin) >= y.size()) {
    nbreFFT = 0;
    return;
  }
  // N0 times the mean step, the last step being left out of the mean. Times 0 to 4 give 5 * (3 -
  // 0) / 3 = 5: the period ends one step after the last sample.
  periode = N0 * (t[fin - 1] - t[debut]) / (fin - debut - 1);
  const bool complete = calcul == c_correlation || (calcul == c_spectre && complementZeroFFT);
  nbreFFT = Puissance2Sup(N0);
  if (complete) {
    // The extra zeros, when nbreMax leaves room for them, keep a circular correlation from
    // wrapping onto itself.
    if (calcul == c_correlation && nbreMax >= 2 * nbreFFT) nbreFFT *= 2;
    const double dt = periode / N0;
    // The period grows with the number of points, so the step is unchanged: 600 samples over 6.0
    // completed to 1024 give 10.24. dt must be taken before this line.
    periode = nbreFFT * periode / N0;
    allonge(tAjuste, nbreFFT + 1);
    allonge(yFenetre, nbreFFT + 1);
    for (int k = 0; k < N0; ++k) {
      yFenetre[k] = y[debut + k];
      tAjuste[k] = t[debut + k];
    }
    for (int k = N0; k < nbreFFT; ++k) {
      yFenetre[k] = 0.0;
      tAjuste[k] = tAjuste[0] + k * dt;
    }
    complementZeroFait = true;
  } else {
    ReechantillonneLineaire(t, y, debut, fin, nbreFFT, tAjuste, yFenetre);
    complementZeroFait = false;
    gainComplementZero = 1.0;
  }
  allonge(re, nbreFFT);
  allonge(im, nbreFFT);
  allonge(freq, nbreFFT / 2 + 1);
  allonge(ampl, nbreFFT / 2 + 1);
  TablesFFT(nbreFFT);
  // Zeros add nothing to the sum but the scaling divides by all nbreFFT points; 1024 points for
  // 600 samples need a gain of 1.707. It must be set before spectreFenetre reads it.
  if (complementZeroFait) gainComplementZero = static_cast<double>(nbreFFT) / N0;
  spectreFenetre(nbreFFT, yFenetre.data(), periode, re.data(), im.data(), freq.data(), ampl.data());
  if (FenetreFFT == fenNaturelleCorrigee)
    CorrigeFenetreNaturelle(freq, ampl, re, im, periode, nbreFFT);
}

bool EchantillonnageRegulier(const TVecteur& t, int debut, int fin) {
  if (debut < 0 || fin <= debut || static_cast<size_t>(fin) >= t.size()) return false;
  const double pas = (t[fin] - t[debut]) / (fin - debut);
  // Rejects a NaN or infinite mean step, and identical end times. Decreasing times can pass, since
  // the tolerance below uses the absolute step.
  bool regulier = std::isfinite(pas) && pas != 0.0;
  for (int k = debut; regulier && k < fin; ++k)
    regulier = std::abs(t[k + 1] - t[k] - pas) <= 1e-3 * std::abs(pas);
  return regulier;
}

int SpectreExact(int debut, int fin, const TVecteur& t, const TVecteur& y, double& periode,
                 TVecteur& freq, TVecteur& ampl, TVecteur& tSignal, TVecteur& ySignal) {
  const int N = fin - debut + 1;
  if (debut < 0 || N < 3 || static_cast<size_t>(fin) >= t.size() ||
      static_cast<size_t>(fin) >= y.size())
    return 0;
  periode = N * (t[fin - 1] - t[debut]) / (fin - debut - 1);
  if (EchantillonnageRegulier(t, debut, fin)) {
    tSignal.assign(t.begin() + debut, t.begin() + fin + 1);
    ySignal.assign(y.begin() + debut, y.begin() + fin + 1);
  } else {
    ReechantillonneLineaire(t, y, debut, fin, N, tSignal, ySignal);
    // The resampler adds an extrapolated point at index N, which must not enter the transform.
    tSignal.resize(static_cast<size_t>(N));
    ySignal.resize(static_cast<size_t>(N));
  }
  if (fenetreAppliquee(FenetreFFT)) {
    const double facteur = FacteurAmplitudeFenetre(FenetreFFT);
    // Computed value by value because tableFenetreFFT may hold another size, and rebuilding it
    // would spoil a pending inverse.
    for (int k = 0; k < N; ++k) ySignal[k] *= ValeurFenetreFFT(FenetreFFT, k, N) * facteur;
  }
  TVecteur re(static_cast<size_t>(N)), im(static_cast<size_t>(N));
  transformeeReelle(N, ySignal.data(), re.data(), im.data());
  // Only an even N has a Nyquist bin: with N = 9, bin 4 is mirrored by bin 5 and keeps its factor
  // 2.
  if (N % 2 == 0) MoitieNyquist(re, im, N);
  const int m = N / 2 + 1;
  allonge(freq, m);
  allonge(ampl, m);
  for (int k = 0; k < m; ++k) {
    freq[k] = k / periode;
    ampl[k] = std::sqrt(re[k] * re[k] + im[k] * im[k]);
  }
  if (FenetreFFT == fenNaturelleCorrigee) {
    // The correction changes its period argument; a copy keeps the caller's periode at N times the
    // step. SpectreFourier, by contrast, hands back the corrected one.
    double p = periode;
    CorrigeFenetreNaturelle(freq, ampl, re, im, p, N);
  }
  return m;
}

void InverseFourier(int n, int nbreFFT, int debut, double periode, const TVecteur& t,
                    TVecteur& y, const TVecteur& re, const TVecteur& im, TcalculFFT calcul) {
  if (n <= 0 || debut < 0 || static_cast<size_t>(n) > t.size() ||
      static_cast<size_t>(debut) >= t.size())
    return;
  TVecteur r, m;
  if (!transformeInverse(nbreFFT, re, im, r, m)) return;
  // The gain undoes the one the forward spectrum applied: only a spectrum
  // that was zero padded carries it, never a resampled one.
  if (calcul == c_correlation)
    complementZeroFait = true;
  else if (calcul == c_enveloppe)
    complementZeroFait = false;
  if (complementZeroFait) {
    // Inverse of the forward gain, n being the number of samples before padding: 600 / 1024.
    gainComplementZero = static_cast<double>(n) / nbreFFT;
    for (int k = 0; k < nbreFFT; ++k) r[k] *= gainComplementZero;
  } else {
    gainComplementZero = 1.0;
  }
  // Tests the kind stored with the tables, not the FenetreFFT option, which may have changed since
  // the spectrum was made.
  if (fenetreAppliquee(fenetreTablesFFT) && tableFenetreFFT.size() >= static_cast<size_t>(nbreFFT)) {
    // Where the window vanishes (Blackman at k = 0) the signal is lost: take
    // it back from its neighbours instead of dividing by zero.
    for (int k = 0; k < nbreFFT; ++k) {
      const double w = tableFenetreFFT[k];
      if (std::abs(w) > fenetreNulle) r[k] /= w * facteurFenetre;
    }
    // A separate pass, because the neighbours must all have been divided by the window before they
    // can stand in for a lost value.
    for (int k = 0; k < nbreFFT; ++k)
      if (!(std::abs(tableFenetreFFT[k]) > fenetreNulle)) r[k] = remplaceZeroFenetre(r, k, nbreFFT);
  }
  allonge(y, n);
  const double e = periode / nbreFFT;
  // Times before t[debut] give a negative offset, which the interpolation wraps to the end of the
  // period.
  for (int i = 0; i < n; ++i) y[i] = interpolePeriodique(r, nbreFFT, t[i] - t[debut], e);
}

void CalculEnveloppe(int n, int nbreFFT, double periode, const TVecteur& t, TVecteur& env,
                     const TVecteur& re, const TVecteur& im) {
  if (n <= 0 || static_cast<size_t>(n) > t.size() || !estPuissanceDeDeux(nbreFFT) ||
      re.size() < static_cast<size_t>(nbreFFT) || im.size() < static_cast<size_t>(nbreFFT))
    return;
  TVecteur wr(re.begin(), re.begin() + nbreFFT), wi(im.begin(), im.begin() + nbreFFT);
  // The mean is taken out before the inverse and added back to the envelope at the end, so that it
  // does not enter the modulus.
  const double D = wr[0];
  const int N = nbreFFT;
  // Only bins 1 to N/16 - 1 are kept: 1 to 63 for N = 1024. With N of 31 or less none remain, and
  // the envelope is the constant D.
  const int coupure = N / 16;
  if (N > 31)
    for (int k = 1; k < coupure; ++k) {
      // Low bins doubled with their mirrors zeroed give a complex signal: r is the filtered signal
      // and m the same in quadrature. A cosine of amplitude a becomes a * exp(i * theta), whose
      // modulus is a.
      wr[k] *= 2.0;
      wi[k] *= 2.0;
    }
  for (int k = coupure; k < N; ++k) wr[k] = wi[k] = 0.0;
  wr[0] = wi[0] = 0.0;
  TVecteur r, m;
  transformeInverse(N, wr, wi, r, m);
  if (complementZeroFait) {
    gainComplementZero = static_cast<double>(n) / nbreFFT;
    for (int k = 0; k < N / 2; ++k) {
      r[k] *= gainComplementZero;
      m[k] *= gainComplementZero;
    }
  } else {
    gainComplementZero = 1.0;
  }
  allonge(env, n);
  const double e = periode / nbreFFT;
  for (int i = 0; i < n; ++i) {
    const double u = interpolePeriodique(r, N, t[i] - t[0], e);
    const double v = interpolePeriodique(m, N, t[i] - t[0], e);
    env[i] = std::sqrt(u * u + v * v) + D;
  }
}

void SpectreComplementZero(int n, int nTotal, double periode, const TVecteur& y, TVecteur& freq,
                           TVecteur& ampl) {
  if (n <= 0 || !estPuissanceDeDeux(nTotal) || n > nTotal || y.size() < static_cast<size_t>(n))
    return;
  TVecteur yc(nTotal + 1, 0.0), re(nTotal, 0.0), im(nTotal, 0.0);
  std::copy(y.begin(), y.begin() + n, yc.begin());
  const uint8_t fenetreSauvee = FenetreFFT;
  // TablesFFT takes the window from this option, so it is forced to the rectangle and restored
  // afterwards. The tables themselves stay rectangular until the next TablesFFT.
  FenetreFFT = fenRectangle;
  TablesFFT(nTotal);
  FenetreReelle(yc, nTotal);
  transformeeReelle(nTotal, yc.data(), re.data(), im.data());
  MoitieNyquist(re, im, nTotal);
  FenetreFFT = fenetreSauvee;
  complementZeroFait = true;
  allonge(freq, nTotal / 2 + 1);
  allonge(ampl, nTotal / 2 + 1);
  const double gain = static_cast<double>(nTotal) / n * gainComplementZero;
  for (int k = 0; k <= nTotal / 2; ++k) {
    // periode is that of the n samples before padding, so the bins get closer together: 600
    // samples over 6.0 in 1024 points give a step of 1 / 10.24.
    freq[k] = static_cast<double>(k) * n / (nTotal * periode);
    ampl[k] = std::sqrt(re[k] * re[k] + im[k] * im[k]) * gain;
  }
}

void PhaseFourier(TVecteur& phase, const TVecteur& re, const TVecteur& im, int n) {
  if (n <= 0) return;
  allonge(phase, n);
  const int fin = std::min<int64_t>({n, static_cast<int64_t>(re.size()),
                                     static_cast<int64_t>(im.size())});
  // Bin 0 is skipped and bins beyond the shorter of re and im are not written; they keep what
  // phase already held.
  for (int k = 1; k < fin; ++k) phase[k] = ArcTangente2(im[k], re[k]);
}

namespace {

double amplitudeA(const TVecteur& a, int k) {
  // Bins outside the spectrum count as 0, so the harmonic tests below may probe past its end
  // without checks of their own.
  return k >= 0 && static_cast<size_t>(k) < a.size() ? a[k] : 0.0;
}

// The largest of the 7 bins around c (c kept on ties); c itself when c <= 3.
int affineIndice(const TVecteur& ampl, int c) {
  if (c <= 3) return c;
  int meilleur = c;
  for (int k = c - 3; k <= c + 3; ++k)
    if (amplitudeA(ampl, k) > amplitudeA(ampl, meilleur)) meilleur = k;
  return meilleur;
}

}  // namespace

int IndiceFondamental(int n, const TVecteur& ampl) {
  int c = 1;
  double d = 0.0;
  // Bins below n/64 are ignored, which keeps the mean and slow drifts out: 16 to 256 for n = 1024.
  // If nothing exceeds 0, c stays 1.
  for (int k = n / 64; k <= n / 4; ++k)
    if (amplitudeA(ampl, k) > d) {
      d = amplitudeA(ampl, k);
      c = k;
    }
  auto a = [&](int k) { return amplitudeA(ampl, k); };
  // The strongest bin may be a harmonic. With a peak of 10 at bin 60, values 3, 2 and 1 at bins
  // 30, 90 and 150 add up to 6 > 5, so the search moves to around 30. d remains the first peak's
  // amplitude, while each later test starts from the c just found.
  if (c > 1 && a(c / 2) + a(3 * c / 2) + a(5 * c / 2) > d / 2) c = affineIndice(ampl, c / 2);
  if (c > 2 && a(c / 3) + a(2 * c / 3) + a(4 * c / 3) > d / 2) c = affineIndice(ampl, c / 3);
  if (c > 3 && a(c / 4) + a(c / 2) + a(3 * c / 4) > d / 2) c = affineIndice(ampl, c / 4);
  return c < n / 4 ? c : 1;
}

double AmplitudeFondamental(int n, const TVecteur& ampl) {
  n = std::min<int64_t>(n, static_cast<int64_t>(ampl.size()));
  if (n < 3) return amplitudeA(ampl, 1);
  int j = 1;
  while (j < n - 1 && !(ampl[j] > ampl[j - 1])) ++j;
  double a = 0.0;
  for (int k = j; k < n; ++k) a = std::max(a, ampl[k]);
  // The maximum a is taken over the whole spectrum, but the fundamental is looked for only in its
  // first third.
  const int limite = n / 3;
  int k = j;
  while (k < limite && !(ampl[k] > a / 2)) ++k;
  // No bin there exceeds half the maximum: bin 1 is returned instead of a peak.
  if (k >= limite) return ampl[1];
  int sommet = k;
  // One step that does not rise is forgiven, so a small dip does not end the climb: 5, 6, 5.5, 7,
  // 6 goes on to 7 and stops at the second drop.
  bool tolere = false;
  while (k + 1 < limite) {
    if (ampl[k + 1] > ampl[k]) {
      ++k;
    } else if (!tolere) {
      tolere = true;
      ++k;
    } else {
      break;
    }
    if (ampl[k] > ampl[sommet]) sommet = k;
  }
  return ampl[sommet];
}

// Part of the core's one reset (numeric/modules.h).
namespace {
// Defined for the call in its initializer, which runs during static initialization; the value
// itself is not read.
[[maybe_unused]] const bool razEnregistreFft = EnregistreRaz(RazFFT);
}  // namespace
