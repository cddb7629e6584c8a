// Radix-2 transform, windows and spectra.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>

#include "numeric/fft.h"
#include "numeric/fmath.h"
#include "numeric/modules.h"

namespace {

constexpr double pi = std::numbers::pi;

class Fourier : public ::testing::Test {
protected:
  void SetUp() override {
    RazCoeur();
  }
  void TearDown() override {
    RazCoeur();
  }
};

struct Spectre {
  int nbreFFT = 0;
  double periode = 0;
  TVecteur freq, tAjuste, yFenetre, re, im, ampl;
};

Spectre spectre(const TVecteur& t, const TVecteur& y, TcalculFFT calcul, int nbreMax = 1 << 20) {
  Spectre s;
  SpectreFourier(0, static_cast<int>(t.size()) - 1, nbreMax, s.nbreFFT, s.periode, t, y, s.freq,
                 s.tAjuste, s.yFenetre, s.re, s.im, s.ampl, calcul);
  return s;
}

// n samples of f(k) at t = k * pas.
template <class F>
void echantillonne(int n, double pas, F f, TVecteur& t, TVecteur& y) {
  t.resize(n);
  y.resize(n);
  for (int k = 0; k < n; ++k) {
    t[k] = k * pas;
    y[k] = f(k);
  }
}

// Completes a one-sided spectrum with the conjugates of its mirror bins, as
// the filters do before an inverse transform.
void miroir(Spectre& s) {
  const int n = s.nbreFFT;
  for (int j = n / 2 + 1; j < n; ++j) {
    s.re[j] = s.re[n - j];
    s.im[j] = -s.im[n - j];
  }
}

TEST_F(Fourier, AccordAvecTransformeeDirecte) {
  // Direct DFT in long double as the independent reference.
  const int n = 1024;
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  TVecteur x(n), xi(n);
  for (int k = 0; k < n; ++k) {
    x[k] = u(gen);
    xi[k] = u(gen);
  }
  for (bool normalise : {false, true}) {
    TablesFFT(n);
    TVecteur re(n), im(n);
    for (int k = 0; k < n; ++k) {
      re[tablePermutationFFT[k]] = x[k];
      im[tablePermutationFFT[k]] = xi[k];
    }
    FFT(n, re, im, normalise);
    double pic = 0.0, ecart = 0.0;
    for (int k = 0; k < n; ++k) {
      std::complex<long double> s = 0;
      for (int j = 0; j < n; ++j)
        s += std::complex<long double>(x[j], xi[j]) *
             std::polar(1.0L, -2.0L * std::numbers::pi_v<long double> * ((1LL * j * k) % n) / n);
      // Normalised: re[0] halved, then everything times 2/n; else times 0.5.
      const long double fr = normalise ? (k == 0 ? 1.0L / n : 2.0L / n) : 0.5L;
      const long double fi = normalise ? 2.0L / n : 0.5L;
      const std::complex<long double> attendu(s.real() * fr, s.imag() * fi);
      pic = std::max<double>(pic, std::abs(attendu));
      ecart = std::max<double>(ecart, std::abs(std::complex<long double>(re[k], im[k]) - attendu));
    }
    EXPECT_LT(ecart, 1e-12 * pic) << normalise;
  }
}

TEST_F(Fourier, SinusurUneRaieAvecChaqueFenetre) {
  TVecteur t, y;
  echantillonne(64, 0.01, [](int k) { return 0.7 + 2.0 * std::sin(2 * pi * 8 * k / 64); }, t, y);
  struct Cas {
    uint8_t fenetre;
    double pic;
  };
  // Amplitude factor x a0 of each window.
  for (const Cas& c : {Cas{fenRectangle, 2.0}, Cas{fenHamming, 2 * 1.852 * 0.54},
                       Cas{fenToitPlat, 2 * 4.638 * 0.2156}, Cas{fenBlackman, 2 * 2.381 * 0.42},
                       Cas{fenNaturelleCorrigee, 2.0}}) {
    FenetreFFT = c.fenetre;
    Spectre s = spectre(t, y, c_spectre);
    ASSERT_EQ(s.nbreFFT, 64);
    EXPECT_NEAR(s.periode, 0.64, 1e-14);
    EXPECT_NEAR(s.ampl[8], c.pic, 1e-12) << int(c.fenetre);
    EXPECT_NEAR(s.freq[8], 12.5, 1e-9);
    if (c.fenetre == fenRectangle) {
      EXPECT_NEAR(s.ampl[0], 0.7, 1e-14);
      EXPECT_NEAR(s.ampl[7], 0.0, 1e-13);
    }
    EXPECT_DOUBLE_EQ(facteurFenetre, FacteurAmplitudeFenetre(c.fenetre));
    // The windowed signal is scaled by the same factor.
    EXPECT_NEAR(s.yFenetre[16],
                y[16] * ValeurFenetreFFT(c.fenetre, 16, 64) * FacteurAmplitudeFenetre(c.fenetre),
                1e-13);
  }
}

TEST_F(Fourier, FenetreNaturelleCorrigeeEntreDeuxRaies) {
  // A sine between two bins: plain rectangle gives sinc(0.3 pi) = 0.86 of
  // the amplitude; the correction restores amplitude and frequency.
  TVecteur t, y;
  const double raie = 40.3;
  echantillonne(1024, 0.001, [&](int k) { return 2.0 * std::sin(2 * pi * raie * k / 1024 + 0.4); },
                t, y);
  Spectre brut = spectre(t, y, c_spectre);
  EXPECT_LT(*std::max_element(brut.ampl.begin(), brut.ampl.end()), 1.8);
  FenetreFFT = fenNaturelleCorrigee;
  Spectre s = spectre(t, y, c_spectre);
  const auto it = std::max_element(s.ampl.begin(), s.ampl.end());
  const int kmax = static_cast<int>(it - s.ampl.begin());
  EXPECT_EQ(kmax, 40);
  EXPECT_NEAR(*it, 2.0, 0.01);
  const double fVraie = raie / 1.024;
  EXPECT_NEAR(s.freq[kmax], fVraie, 1e-3 * fVraie);
  // The period is adjusted so that the corrected peak falls on its bin.
  EXPECT_NEAR(s.periode, kmax / s.freq[kmax], 1e-12);
}

TEST_F(Fourier, ComplementZeroEtCorrelation) {
  TVecteur t, y;
  echantillonne(100, 0.02, [](int k) { return 1.5 + std::cos(2 * pi * 10 * k / 100); }, t, y);
  complementZeroFFT = true;
  Spectre s = spectre(t, y, c_spectre);
  EXPECT_EQ(s.nbreFFT, 128);
  EXPECT_NEAR(s.periode, 128 * 0.02, 1e-12);  // 128/100 of 100 steps
  EXPECT_TRUE(complementZeroFait);
  EXPECT_DOUBLE_EQ(gainComplementZero, 1.28);
  EXPECT_NEAR(s.ampl[0], 1.5, 1e-13);  // the gain restores the mean
  EXPECT_EQ(s.yFenetre[99], y[99]);
  EXPECT_EQ(s.yFenetre[100], 0.0);
  EXPECT_NEAR(s.tAjuste[127], 127 * 0.02, 1e-12);

  EXPECT_EQ(spectre(t, y, c_correlation, 300).nbreFFT, 256);
  EXPECT_EQ(spectre(t, y, c_correlation, 200).nbreFFT, 128);

  // Interpolation: resampled, no gain.
  complementZeroFFT = false;
  Spectre r = spectre(t, y, c_spectre);
  EXPECT_EQ(r.nbreFFT, 128);
  EXPECT_FALSE(complementZeroFait);
  EXPECT_EQ(gainComplementZero, 1.0);
  EXPECT_NEAR(r.tAjuste[127], t[99], 1e-14);
  EXPECT_NEAR(r.tAjuste[128], t[99] + 1.98 / 127, 1e-14);  // extrapolated point
}

TEST_F(Fourier, TablesReconstruitesAuChangementDeFenetre) {
  EXPECT_NEAR(ValeurFenetreFFT(fenToitPlat, 0, 64), 0.001, 1e-15);
  FenetreFFT = fenHamming;
  TablesFFT(64);
  EXPECT_NEAR(tableFenetreFFT[0], 0.08, 1e-15);
  EXPECT_EQ(tailleTablesFFT, 64);
  FenetreFFT = fenBlackman;
  TablesFFT(64);
  EXPECT_NEAR(tableFenetreFFT[0], 0.0, 1e-15);
  EXPECT_NEAR(tableFenetreFFT[16], 0.42 + 0.08 * std::cos(pi), 1e-15);
  EXPECT_EQ(fenetreTablesFFT, fenBlackman);
  // The inverse tables leave the window alone and force a rebuild.
  TablesFFTInverse(64);
  EXPECT_EQ(tailleTablesFFT, 0);
  EXPECT_NEAR(tableFenetreFFT[16], 0.34, 1e-15);
  EXPECT_NEAR(tableSinFFT[16], 1.0, 1e-15);
  EXPECT_GE(tableCosFFT.size(), 2048u);
}

// Spectrum then inverse transform gives the signal back.
void allerRetour(int n, bool complement, uint8_t fenetre, double tolerance,
                 double toleranceDebut = -1) {
  RazFFT();
  FenetreFFT = fenetre;
  complementZeroFFT = complement;
  TVecteur t, y;
  echantillonne(n, 0.01, [&](int k) {
    const double u = static_cast<double>(k) / n;
    return 1.5 + std::sin(2 * pi * 1.5 * u) + 0.3 * std::cos(2 * pi * 3 * u);
  }, t, y);
  Spectre s = spectre(t, y, c_spectre);
  miroir(s);
  TVecteur retour;
  InverseFourier(n, s.nbreFFT, 0, s.periode, t, retour, s.re, s.im, c_spectre);
  ASSERT_EQ(retour.size(), static_cast<size_t>(n));
  double ecart = 0.0;
  for (int i = toleranceDebut < 0 ? 0 : 1; i < n; ++i)
    ecart = std::max(ecart, std::abs(retour[i] - y[i]));
  if (toleranceDebut >= 0) {
    EXPECT_NEAR(retour[0], y[0], toleranceDebut);
  }
  EXPECT_LT(ecart, tolerance) << n << " " << complement << " " << int(fenetre);
}

TEST_F(Fourier, InverseRendLeSignal) {
  allerRetour(128, false, fenRectangle, 1e-12);
  allerRetour(100, true, fenRectangle, 1e-12);  // zero padded: gain undone
  allerRetour(100, true, fenHamming, 1e-12);    // window divided back
  allerRetour(128, false, fenToitPlat, 1e-11);
  // A resampled spectrum carries no padding gain: the inverse must not
  // apply one (it would scale the signal by 100/128).
  allerRetour(100, false, fenRectangle, 0.03);
  // Blackman vanishes at k = 0: the value there is extrapolated from the
  // next two (second difference of this signal: about 0.012), never infinite.
  allerRetour(128, false, fenBlackman, 1e-9, 0.02);
}

TEST_F(Fourier, Enveloppe) {
  // Amplitude modulation: carrier on bin 40, modulation on bin 2 (both
  // below N/16 = 64).
  const int n = 1024;
  TVecteur t, y;
  echantillonne(n, 0.001, [&](int k) {
    return (2.0 + std::cos(2 * pi * 2 * k / n)) * std::cos(2 * pi * 40 * k / n);
  }, t, y);
  Spectre s = spectre(t, y, c_enveloppe);
  TVecteur env;
  CalculEnveloppe(n, s.nbreFFT, s.periode, t, env, s.re, s.im);
  for (int k = 0; k < n; k += 37) EXPECT_NEAR(env[k], 2.0 + std::cos(2 * pi * 2 * k / n), 1e-9);
}

TEST_F(Fourier, SpectreFinParComplementZero) {
  TVecteur t, y;
  echantillonne(64, 0.01, [](int k) { return 2.0 * std::sin(2 * pi * 8 * k / 64); }, t, y);
  FenetreFFT = fenHamming;
  Spectre s = spectre(t, y, c_spectre);  // resampled: gain 1
  TVecteur freq, ampl;
  SpectreComplementZero(64, 1024, s.periode, y, freq, ampl);
  EXPECT_EQ(FenetreFFT, fenHamming);  // restored
  ASSERT_EQ(ampl.size(), 513u);
  const int kmax = static_cast<int>(std::max_element(ampl.begin(), ampl.end()) - ampl.begin());
  EXPECT_EQ(kmax, 128);
  EXPECT_NEAR(ampl[128], 2.0, 1e-12);
  EXPECT_NEAR(freq[128], 8 / s.periode, 1e-12);
}

TEST_F(Fourier, Phase) {
  TVecteur t, y;
  echantillonne(64, 0.01, [](int k) { return std::cos(2 * pi * 8 * k / 64 + 0.3); }, t, y);
  Spectre s = spectre(t, y, c_spectre);
  TVecteur phase{42.0};
  PhaseFourier(phase, s.re, s.im, 33);
  ASSERT_EQ(phase.size(), 33u);
  EXPECT_EQ(phase[0], 42.0);
  EXPECT_NEAR(phase[8], 0.3, 1e-12);
  AngleEnDegre = true;
  PhaseFourier(phase, s.re, s.im, 33);
  EXPECT_NEAR(phase[8], 0.3 * 180 / pi, 1e-10);
}

TEST_F(Fourier, Fondamental) {
  TVecteur a(513, 0.0);
  EXPECT_EQ(IndiceFondamental(512, a), 1);
  // Strongest line on the second harmonic; the fundamental and odd
  // multiples carry more than half of it.
  a[20] = 1.0;
  a[40] = 3.0;
  a[60] = 1.0;
  a[100] = 0.5;
  EXPECT_EQ(IndiceFondamental(512, a), 20);
  a[20] = 0.2;
  a[60] = 0.2;
  a[100] = 0.0;
  EXPECT_EQ(IndiceFondamental(512, a), 40);
  // Refinement within 3 bins of the half.
  a.assign(513, 0.0);
  a[40] = 3.0;
  a[21] = 1.2;
  a[20] = 0.6;
  a[60] = 1.0;
  EXPECT_EQ(IndiceFondamental(512, a), 21);

  TVecteur b(60, 0.0);
  const double debut[] = {5, 3, 1, 0.5, 2, 4, 3.9, 4.5, 1};
  std::copy(std::begin(debut), std::end(debut), b.begin());
  b[30] = 6.0;
  // One dip is tolerated on the climb, the second stops it.
  EXPECT_DOUBLE_EQ(AmplitudeFondamental(60, b), 4.5);
  TVecteur c(60, 0.0);
  c[0] = 5;
  c[1] = 0.7;
  c[2] = 0.2;
  c[3] = 0.1;
  c[40] = 6;  // beyond n/3: not found, ampl[1]
  EXPECT_DOUBLE_EQ(AmplitudeFondamental(60, c), 0.7);
}

TEST_F(Fourier, EntreesHorsLimites) {
  TVecteur t{0, 1}, y{1, 2};
  Spectre s = spectre(t, y, c_spectre);
  EXPECT_EQ(s.nbreFFT, 0);
  // Refused sizes leave both vectors exactly as they were.
  const TVecteur re0{1, -2, 3.5, 0, 7, -1, 2, 9}, im0{0, 1, 0, -4, 2, 0, 0.5, 3};
  for (const int n : {6, 16, 0, -8}) {
    SCOPED_TRACE(n);
    TVecteur re = re0, im = im0;
    FFT(n, re, im, true);  // 6: not a power of two; 16: vectors too short
    EXPECT_EQ(re, re0);
    EXPECT_EQ(im, im0);
  }
}

}  // namespace

namespace {

// The values SpectreFourier gives, by the plain formulas, to the bit: the
// resampling of ReechantillonneLineaire, the window times its factor, then
// from the transform (re, im of bins 0..n/2, taken from the spectrum) the
// amplitudes, the frequencies and the mirror bins.
void verifieAuBit(const TVecteur& t, const TVecteur& y, const Spectre& s, uint8_t fenetre) {
  const int n = s.nbreFFT;
  const int fin = static_cast<int>(t.size()) - 1;
  const double c = (t[fin] - t[0]) / (n - 1);
  int src = 0;
  for (int j = 1; j <= n - 2; ++j) {
    const double tj = t[0] + j * c;
    while (src < fin - 1 && t[src + 1] < tj) ++src;
    const double dt = t[src + 1] - t[src];
    double v = dt != 0.0 ? y[src] + (y[src + 1] - y[src]) * (tj - t[src]) / dt : y[src];
    if (fenetre != fenRectangle && fenetre != fenNaturelleCorrigee)
      v = v * ValeurFenetreFFT(fenetre, j, n) * FacteurAmplitudeFenetre(fenetre);
    ASSERT_EQ(s.tAjuste[j], tj) << j;
    ASSERT_EQ(s.yFenetre[j], v) << j;
  }
  for (int k = 0; k <= n / 2; ++k) {
    ASSERT_EQ(s.freq[k], k / s.periode) << k;
    ASSERT_EQ(s.ampl[k], std::sqrt(s.re[k] * s.re[k] + s.im[k] * s.im[k])) << k;
    if (k > 0 && k < n / 2) {
      ASSERT_EQ(s.re[n - k], s.re[k]) << k;
      ASSERT_EQ(s.im[n - k], -s.im[k]) << k;
    }
  }
}

}  // namespace

TEST_F(Fourier, SpectreRechantillonneAuBitPresDesBouclesSimples) {
  // Sizes that leave rows after the blocks of the vector loops, uneven
  // times, two equal times.
  for (int n : {5, 1000, 4099, 70001}) {
    for (uint8_t fenetre : {fenRectangle, fenHamming, fenBlackman}) {
      RazFFT();
      FenetreFFT = fenetre;
      TVecteur t(n), y(n);
      for (int k = 0; k < n; ++k) {
        t[k] = 1e-5 * k + (k % 7 == 3 ? 3e-7 : 0.0);
        y[k] = std::sin(0.001 * k) + 0.1 * std::cos(0.37 * k);
      }
      if (n > 20) t[15] = t[14];
      const Spectre s = spectre(t, y, c_spectre);
      ASSERT_GT(s.nbreFFT, 0);
      verifieAuBit(t, y, s, fenetre);
    }
  }
}
