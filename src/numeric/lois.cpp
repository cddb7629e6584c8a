// Statistical laws, Student quantile tables, runs test and signal generators.
#include "numeric/lois.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "numeric/entier.h"
#include "numeric/fmath.h"
#include "numeric/fonctionsgamma.h"
#include "numeric/modules.h"

double tolerancePeigne = 1.0;

namespace {

// State of BitAleatoire: the value drawn for the current step and its key.
int bitValeur = 1;
uint64_t bitCle = 0;

constexpr std::array<double, 20> tableT95 = {
    12.71, 4.3,   3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
    2.201, 2.179, 2.16,  2.145, 2.131, 2.12,  2.11,  2.101, 2.093, 2.086};
constexpr std::array<double, 20> tableT99 = {
    63.65, 9.925, 5.841, 4.604, 4.032, 3.707, 3.499, 3.355, 3.25,  3.169,
    3.106, 3.055, 3.012, 2.977, 2.947, 2.921, 2.898, 2.878, 2.861, 2.845};

// Phase of t in a wave of frequency f, in [0, 1).
double phaseSignal(double t, double f) {
  const double p = t * f;
  return p - std::floor(p);
}

// Binomial coefficient of the runs test: 0 when b > a or b < 0.
double coefficientSuites(int a, int b) {
  if (b < 0 || b > a) return 0.0;
  return Combinaison(a, b);
}

// Probability of r runs among nPlus and nMoins signs under randomness.
double probaNombreSuites(int r, int nPlus, int nMoins, double total) {
  if (r % 2 == 0) {
    const int k = r / 2;
    return 2.0 * coefficientSuites(nPlus - 1, k - 1) * coefficientSuites(nMoins - 1, k - 1) /
           total;
  }
  const int k = (r - 1) / 2;
  return (coefficientSuites(nPlus - 1, k - 1) * coefficientSuites(nMoins - 1, k) +
          coefficientSuites(nPlus - 1, k) * coefficientSuites(nMoins - 1, k - 1)) /
         total;
}

// Beyond this count the Poisson product goes through the log-Gamma form,
// which gives the same value without a loop of n rounds.
constexpr int poissonProduitMax = 100000;

}  // namespace

void RazLois() {
  tolerancePeigne = 1.0;
  bitValeur = 1;
  bitCle = 0;
}

// ---- Signal generators ----------------------------------------------------

double SignalCreneau(double t, double f, double rapport) {
  const double phi = phaseSignal(t, f);
  if (std::isnan(phi) || std::isnan(rapport)) return NAN;
  return phi < rapport ? 1.0 : -1.0;
}

double SignalTriangle(double t, double f, double rapport) {
  const double phi = phaseSignal(t, f);
  if (phi < rapport) return 2.0 * phi / rapport - 1.0;
  return 1.0 - 2.0 * (phi - rapport) / (1.0 - rapport);
}

double BitAleatoire(double t, double periode, int nbBits) {
  nbBits = std::clamp(nbBits, 1, 8);
  // 64-bit product; unsigned so that a huge step number wraps instead of
  // overflowing.
  const uint64_t cle = static_cast<uint64_t>(arrondiEntier64(t / periode)) << nbBits;
  if (cle != bitCle) {
    bitValeur = tronqueEntier(TirageUniforme() * static_cast<double>(1 << nbBits));
    bitCle = cle;
  }
  return bitValeur;
}

double FonctionPeigne(double periode, double t) {
  const double k = std::nearbyint(t / periode);
  return std::abs(t - k * periode) < tolerancePeigne ? 1.0 : 0.0;
}

double ModuloIntervalle(double x, double mini, double maxi) {
  // Floor in floating point: no wrap beyond 2^31, and an empty interval
  // gives NaN.
  const double largeur = maxi - mini;
  return x - largeur * std::floor((x - mini) / largeur);
}

double FonctionBesselJ(double x, int n) {
  VersRadian(x);
  if (std::isnan(x)) return NAN;
  const long m = std::labs(static_cast<long>(n));
  // J_n(x) tends to 0 at infinity.
  if (std::isinf(x)) return 0.0;
  double j;
  try {
    j = std::cyl_bessel_j(static_cast<double>(m), std::abs(x));
  } catch (const std::exception&) {
    return NAN;
  }
  // J_m(-x) = (-1)^m J_m(x) and J_-m(x) = (-1)^m J_m(x).
  const bool impair = (m % 2) != 0;
  if (impair && x < 0) j = -j;
  if (impair && n < 0) j = -j;
  return j;
}

// ---- Laws -----------------------------------------------------------------

double DensiteGauss(double x, double moyenne, double sigma) {
  const double u = (x - moyenne) / sigma;
  return 0.3989422804 / sigma * std::exp(-u * u / 2.0);
}

double DeriveeGaussMoyenne(double x, double moyenne, double sigma) {
  return DensiteGauss(x, moyenne, sigma) * (x - moyenne) / (sigma * sigma);
}

double DeriveeGaussSigma(double x, double moyenne, double sigma) {
  const double u = (x - moyenne) / sigma;
  return DensiteGauss(x, moyenne, sigma) * (u * u - 1.0) / sigma;
}

double Combinaison(int n, int k) {
  if (n < k) std::swap(n, k);
  double c = 1.0;
  for (int i = 1; i <= k; ++i) c *= static_cast<double>(n - i + 1) / i;
  return c;
}

double ProbaPoisson(double k, double lambda) {
  if (std::isnan(k) || std::isnan(lambda)) return NAN;
  int n = arrondiEntier(k);
  if (n < 0) n = 0;
  if (n == 0) return std::exp(-lambda);
  if (n > poissonProduitMax) return std::exp(n * std::log(lambda) - lambda - std::lgamma(n + 1.0));
  const double r = lambda * std::exp(-lambda / n);
  double p = r;
  for (int i = 2; i <= n; ++i) {
    p *= r / i;
    if (p == 0.0) break;
  }
  return p;
}

double ProbaBinomiale(double moyenne, int n, int k) {
  // No way to draw more successes than trials, nor fewer than none.
  if (k > n || k < 0) return 0.0;
  const double p = moyenne / n;
  if (k == 0) return Puissance(1.0 - p, n);
  return Combinaison(n, k) * Puissance(p, k) * Puissance(1.0 - p, n - k);
}

// ---- Student quantiles and runs test ---------------------------------------

double StudentT95(int nu) {
  if (nu < 1) return 0.0;
  if (nu <= 20) return tableT95[nu - 1];
  const double v = nu;
  return 1.96 + 2.4033 / v + 2.309 / (v * v) + 4.5082 / (v * v * v);
}

double StudentT99(int nu) {
  if (nu < 1) return 0.0;
  if (nu <= 20) return tableT99[nu - 1];
  const double v = nu;
  return 2.576 + 5.1992 / v + 4.0933 / (v * v) + 29.769 / (v * v * v);
}

double ProbaTestSuites(int nSuites, int nPlus, int nMoins) {
  const double total = static_cast<double>(nPlus) + nMoins;
  const double mu = 2.0 * nPlus * static_cast<double>(nMoins) / total + 1.0;
  if (total > 20) {
    const double sigma = std::sqrt((mu - 1.0) * (mu - 2.0) / (total - 1.0));
    return ProbaNormale((nSuites - mu) / sigma);
  }
  if (std::isnan(mu)) return NAN;
  // Runs at least as far from the mean as the observed count, on both
  // sides; the observed side is taken as the count itself so that no
  // rounding of |nSuites - mu| can shift it.
  int bas, haut;
  if (nSuites <= mu) {
    bas = nSuites;
    haut = plancherEntier(std::ceil(2.0 * mu - nSuites));
  } else {
    haut = nSuites;
    bas = plancherEntier(2.0 * mu - nSuites);
  }
  const double combinaisons = Combinaison(nPlus + nMoins, nPlus);
  const int rMax = 2 * std::min(nPlus, nMoins) + 1;
  double somme = 0.0;
  for (int r = 2; r <= bas; ++r) somme += probaNombreSuites(r, nPlus, nMoins, combinaisons);
  // The two tails never share a count: when the observed count is the mean
  // every count is as far from it, and the probability is 1.
  for (int r = std::max({haut, bas + 1, 2}); r <= rMax; ++r)
    somme += probaNombreSuites(r, nPlus, nMoins, combinaisons);
  return somme;
}

// Part of the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistreLois = EnregistreRaz(RazLois);
}  // namespace
