// Spectra of real signals: the bin at the Nyquist frequency, round trips,
// and the real transform against a direct sum at sizes planned both ways.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>

#include "numeric/fft.h"
#include "numeric/modules.h"

namespace {

constexpr double pi = std::numbers::pi;

class SpectreReel : public ::testing::Test {
protected:
  void SetUp() override { RazCoeur(); }
  void TearDown() override { RazCoeur(); }

  struct Spectre {
    int nbreFFT = 0;
    double periode = 0;
    TVecteur freq, tAjuste, yFenetre, re, im, ampl;
  };
  static Spectre spectre(const TVecteur& t, const TVecteur& y, TcalculFFT calcul) {
    Spectre s;
    SpectreFourier(0, static_cast<int>(t.size()) - 1, 1 << 20, s.nbreFFT, s.periode, t, y,
                   s.freq, s.tAjuste, s.yFenetre, s.re, s.im, s.ampl, calcul);
    return s;
  }
  template <class F>
  static void echantillonne(int n, F f, TVecteur& t, TVecteur& y) {
    t.resize(static_cast<std::size_t>(n));
    y.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      t[static_cast<std::size_t>(k)] = k * 0.25;  // exact steps
      y[static_cast<std::size_t>(k)] = f(k);
    }
  }
};

TEST_F(SpectreReel, CosinusALaFrequenceDeNyquist) {
  // cos(pi k) of amplitude 1 shows 1 at bin n/2, like a cosine of amplitude
  // 1 on any other bin shows 1; the mean shows as itself at bin 0.
  for (int n : {64, 1024}) {
    TVecteur t, y;
    echantillonne(n, [n](int k) {
      return 0.5 + (k % 2 == 0 ? 1.0 : -1.0) + std::cos(2 * pi * 5 * k / n);
    }, t, y);
    Spectre s = spectre(t, y, c_spectre);
    ASSERT_EQ(s.nbreFFT, n);
    EXPECT_NEAR(s.ampl[0], 0.5, 1e-12);
    EXPECT_NEAR(s.ampl[5], 1.0, 1e-12);
    EXPECT_NEAR(s.ampl[static_cast<std::size_t>(n / 2)], 1.0, 1e-12) << n;
    EXPECT_NEAR(s.re[static_cast<std::size_t>(n / 2)], 1.0, 1e-12);
  }
}

TEST_F(SpectreReel, AllerRetourAvecUneRaieDeNyquist) {
  const int n = 256;
  TVecteur t, y;
  echantillonne(n, [](int k) {
    return 0.3 + 0.8 * (k % 2 == 0 ? 1.0 : -1.0) + std::sin(2 * pi * 7 * k / 256.0);
  }, t, y);
  Spectre s = spectre(t, y, c_spectre);
  for (int j = n / 2 + 1; j < n; ++j) {
    s.re[static_cast<std::size_t>(j)] = s.re[static_cast<std::size_t>(n - j)];
    s.im[static_cast<std::size_t>(j)] = -s.im[static_cast<std::size_t>(n - j)];
  }
  TVecteur retour;
  InverseFourier(n, s.nbreFFT, 0, s.periode, t, retour, s.re, s.im, c_spectre);
  for (int k = 0; k < n; ++k)
    EXPECT_NEAR(retour[static_cast<std::size_t>(k)], y[static_cast<std::size_t>(k)], 1e-12) << k;
}

TEST_F(SpectreReel, AccordAvecUneSommeDirecte) {
  // Sizes below and above the size where plans start being measured.
  for (int n : {512, 16384}) {
    std::mt19937_64 gen(static_cast<std::uint64_t>(n));
    std::uniform_real_distribution<double> u(-1, 1);
    TVecteur t, y;
    echantillonne(n, [&](int) { return u(gen); }, t, y);
    Spectre s = spectre(t, y, c_spectre);
    ASSERT_EQ(s.nbreFFT, n);
    // The resampling onto the same grid keeps the values to rounding; the
    // sum below is taken on the resampled signal.
    for (int k = 0; k < n; ++k)
      ASSERT_NEAR(s.yFenetre[static_cast<std::size_t>(k)], y[static_cast<std::size_t>(k)], 1e-14);
    for (int bin : {0, 1, 3, n / 8 + 1, n / 2 - 1, n / 2, n / 2 + 5, n - 1}) {
      std::complex<long double> somme = 0;
      for (int j = 0; j < n; ++j)
        somme += static_cast<long double>(s.yFenetre[static_cast<std::size_t>(j)]) *
                 std::polar(1.0L, -2.0L * std::numbers::pi_v<long double> *
                                      static_cast<long double>((1LL * j * bin) % n) / n);
      // One-sided scaling: bins 0 and n/2 times 1/n, the others 2/n.
      const long double f = (bin == 0 || bin == n / 2) ? 1.0L / n : 2.0L / n;
      EXPECT_NEAR(s.re[static_cast<std::size_t>(bin)], static_cast<double>(somme.real() * f), 1e-13)
          << n << " " << bin;
      EXPECT_NEAR(s.im[static_cast<std::size_t>(bin)], static_cast<double>(somme.imag() * f), 1e-13)
          << n << " " << bin;
    }
  }
}

TEST_F(SpectreReel, TransformeeComplexeDansLesDeuxSens) {
  // An impulse at 3 handed in bit-reversed order: half of exp(-+2 pi i 3k/n)
  // in the direction of the tables built last.
  const int n = 32;
  TablesFFT(n);
  TVecteur re(n, 0.0), im(n, 0.0);
  re[static_cast<std::size_t>(tablePermutationFFT[3])] = 1;  // impulse at 3
  FFT(n, re, im, false);
  for (int k = 0; k < n; ++k) {
    EXPECT_NEAR(re[static_cast<std::size_t>(k)], 0.5 * std::cos(-2 * pi * 3 * k / n), 1e-15);
    EXPECT_NEAR(im[static_cast<std::size_t>(k)], 0.5 * std::sin(-2 * pi * 3 * k / n), 1e-15);
  }
  TablesFFTInverse(n);
  TVecteur r2(n, 0.0), i2(n, 0.0);
  r2[static_cast<std::size_t>(tablePermutationFFT[3])] = 1;
  FFT(n, r2, i2, false);
  for (int k = 0; k < n; ++k)
    EXPECT_NEAR(i2[static_cast<std::size_t>(k)], 0.5 * std::sin(2 * pi * 3 * k / n), 1e-15);
}

}  // namespace
