#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "numeric/mathvect.h"
#include "numeric/mathvectunites.h"

namespace {

using V = TfonctionVect;

struct Cas {
  V f;
  const char* nom;
  long double (*reference)(long double);
  double min, max;  // operands drawn uniformly in [min, max]
};

const Cas cas[] = {
    {V::sinus, "sin", [](long double x) { return sinl(x); }, -40, 40},
    {V::cosinus, "cos", [](long double x) { return cosl(x); }, -40, 40},
    {V::tangente, "tan", [](long double x) { return tanl(x); }, -1.5, 1.5},
    {V::exponentielle, "exp", [](long double x) { return expl(x); }, -700, 700},
    {V::logNeperien, "log", [](long double x) { return logl(x); }, 1e-300, 1e300},
    {V::logDecimal, "log10", [](long double x) { return log10l(x); }, 1e-3, 1e6},
    {V::arcSinus, "asin", [](long double x) { return asinl(x); }, -1, 1},
    {V::arcCosinus, "acos", [](long double x) { return acosl(x); }, -1, 1},
    {V::arcTangente, "atan", [](long double x) { return atanl(x); }, -1e3, 1e3},
    {V::sinusH, "sinh", [](long double x) { return sinhl(x); }, -700, 700},
    {V::cosinusH, "cosh", [](long double x) { return coshl(x); }, -700, 700},
    {V::tangenteH, "tanh", [](long double x) { return tanhl(x); }, -20, 20},
};

// Each function on the vector unit gives, lane for lane, what it gives on
// one row (so the row walk and the block walk of a formula agree to the
// bit), for every block length (the padded last vector included), in place
// too; and each value is within 1 ulp of the exact one (long double libm).
TEST(MathVect, BlocsEgauxAuxLignesAuBitEtAUnUlp) {
  std::mt19937_64 gen(7);
  for (const Cas& c : cas) {
    std::uniform_real_distribution<double> d(c.min, c.max);
    std::vector<double> x(1031);
    for (double& v : x) v = d(gen);
    x[0] = 0.5, x[1] = 1e-9;  // small operands
    for (int n : {1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 1031}) {
      std::vector<double> out(static_cast<std::size_t>(n));
      BlocVect(c.f, x.data(), out.data(), n);
      for (int k = 0; k < n; ++k)
        ASSERT_EQ(out[static_cast<std::size_t>(k)], AppelVect(c.f, x[static_cast<std::size_t>(k)]))
            << c.nom << "(" << x[static_cast<std::size_t>(k)] << ") n=" << n << " unité " << UniteVect();
    }
    std::vector<double> surPlace = x;
    BlocVect(c.f, surPlace.data(), surPlace.data(), static_cast<int>(surPlace.size()));
    for (std::size_t k = 0; k < x.size(); ++k) {
      const double y = AppelVect(c.f, x[k]);
      ASSERT_EQ(surPlace[k], y) << c.nom << " sur place";
      if (!std::isfinite(y)) continue;
      const long double exact = c.reference(x[k]);
      const double ulp = std::nextafter(std::fabs(y), INFINITY) - std::fabs(y);
      EXPECT_LE(std::fabs(static_cast<long double>(y) - exact), static_cast<long double>(ulp))
          << c.nom << "(" << x[k] << ")";
    }
  }
}

// The AVX2 forms too, where the processor has them (the machine's widest
// unit above may be AVX-512): lane for lane the FMA row forms.
TEST(MathVect, FormesAvx2EgalesAuxLignesFma) {
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) GTEST_SKIP() << "pas d'AVX2";
  std::mt19937_64 gen(11);
  for (const Cas& c : cas) {
    std::uniform_real_distribution<double> d(c.min, c.max);
    std::vector<double> x(37), out(37);
    for (double& v : x) v = d(gen);
    const auto k = static_cast<std::size_t>(c.f);
    blocsAvx2[k](x.data(), out.data(), 37);
    for (std::size_t i = 0; i < x.size(); ++i) ASSERT_EQ(out[i], lignesFma[k](x[i])) << c.nom << "(" << x[i] << ")";
  }
}

// Up to its overflow threshold and at its special values, each function
// gives the answer of the long double C library (the reference) within one
// ulp, on one row and inside a block alike: subnormal results and operands,
// the largest operand whose result is finite and the next one, zeros with
// their sign, the ends of the domain.
TEST(MathVect, BordsDuDomaineCommeLaReferenceLongDouble) {
  struct Bord {
    V f;
    long double (*reference)(long double);
    double x;
  };
  const auto expR = [](long double x) { return expl(x); };
  const auto sinhR = [](long double x) { return sinhl(x); };
  const auto coshR = [](long double x) { return coshl(x); };
  const auto tanhR = [](long double x) { return tanhl(x); };
  const auto logR = [](long double x) { return logl(x); };
  const auto log10R = [](long double x) { return log10l(x); };
  const auto asinR = [](long double x) { return asinl(x); };
  const auto acosR = [](long double x) { return acosl(x); };
  const auto atanR = [](long double x) { return atanl(x); };
  const auto sinR = [](long double x) { return sinl(x); };
  const auto cosR = [](long double x) { return cosl(x); };
  const auto tanR = [](long double x) { return tanl(x); };
  const double expMax = 709.78271289338397;      // largest x with exp(x) finite
  const double chMax = 710.47586007394386;       // largest x with cosh(x) finite
  const double dmax = std::numeric_limits<double>::max();
  const double sub = std::numeric_limits<double>::denorm_min();
  const Bord bords[] = {
      {V::exponentielle, expR, expMax}, {V::exponentielle, expR, std::nextafter(expMax, 1e3)},
      {V::exponentielle, expR, 709.5}, {V::exponentielle, expR, -745.13321910194110},
      {V::exponentielle, expR, -746}, {V::exponentielle, expR, -708.5}, {V::exponentielle, expR, 0},
      {V::exponentielle, expR, -0.0},
      {V::sinusH, sinhR, 710}, {V::sinusH, sinhR, -710}, {V::sinusH, sinhR, chMax},
      {V::sinusH, sinhR, -chMax}, {V::sinusH, sinhR, std::nextafter(chMax, 1e3)},
      {V::sinusH, sinhR, 709.9}, {V::sinusH, sinhR, -0.0}, {V::sinusH, sinhR, 1e-300},
      {V::cosinusH, coshR, 710}, {V::cosinusH, coshR, -710}, {V::cosinusH, coshR, chMax},
      {V::cosinusH, coshR, -chMax}, {V::cosinusH, coshR, std::nextafter(chMax, 1e3)},
      {V::cosinusH, coshR, 709.2}, {V::cosinusH, coshR, 0},
      {V::tangenteH, tanhR, 1.2e-16}, {V::tangenteH, tanhR, -1.3240355530771686e-16},
      {V::tangenteH, tanhR, 5e-9}, {V::tangenteH, tanhR, -0.0}, {V::tangenteH, tanhR, 800},
      {V::tangenteH, tanhR, -800}, {V::tangenteH, tanhR, sub},
      {V::logNeperien, logR, sub}, {V::logNeperien, logR, dmax}, {V::logNeperien, logR, 0},
      {V::logNeperien, logR, -0.0}, {V::logNeperien, logR, -1}, {V::logNeperien, logR, 1},
      {V::logDecimal, log10R, sub}, {V::logDecimal, log10R, dmax}, {V::logDecimal, log10R, 0},
      {V::logDecimal, log10R, -2}, {V::logDecimal, log10R, 1000},
      {V::arcSinus, asinR, 1}, {V::arcSinus, asinR, -1}, {V::arcSinus, asinR, std::nextafter(1.0, 2.0)},
      {V::arcSinus, asinR, -0.0}, {V::arcSinus, asinR, sub},
      {V::arcCosinus, acosR, 1}, {V::arcCosinus, acosR, -1}, {V::arcCosinus, acosR, -1.0000000000000002},
      {V::arcTangente, atanR, dmax}, {V::arcTangente, atanR, -dmax}, {V::arcTangente, atanR, -0.0},
      {V::sinus, sinR, -0.0}, {V::sinus, sinR, 1e300}, {V::sinus, sinR, sub},
      {V::cosinus, cosR, 1e300}, {V::cosinus, cosR, 0},
      {V::tangente, tanR, 1e300}, {V::tangente, tanR, -0.0},
  };
  for (const Bord& b : bords) {
    const double ref = static_cast<double>(b.reference(b.x));
    const char* nom = cas[static_cast<std::size_t>(b.f)].nom;
    // On one row, and as the 5th row of a block of 9 in-domain operands.
    std::vector<double> x(9, 0.5), out(9);
    x[4] = b.x;
    BlocVect(b.f, x.data(), out.data(), 9);
    for (const double y : {AppelVect(b.f, b.x), out[4]}) {
      if (std::isnan(ref)) {
        EXPECT_TRUE(std::isnan(y)) << nom << "(" << b.x << ")";
      } else if (std::isinf(ref) || ref == 0) {
        EXPECT_EQ(y, ref) << nom << "(" << b.x << ") = " << y;
        EXPECT_EQ(std::signbit(y), std::signbit(ref)) << nom << "(" << b.x << ")";
      } else {
        const double ulp = std::nextafter(std::fabs(ref), INFINITY) - std::fabs(ref);
        ASSERT_TRUE(std::isfinite(y)) << nom << "(" << b.x << ") = " << y << ", attendu " << ref;
        EXPECT_LE(std::fabs(static_cast<long double>(y) - b.reference(b.x)), static_cast<long double>(ulp))
            << nom << "(" << b.x << ") = " << y << ", attendu " << ref;
      }
    }
    EXPECT_EQ(out[0], AppelVect(b.f, 0.5)) << nom;
  }
  // cosh(710) and sinh(-710): 1.1169973830808555e308 (coshl, sinhl).
  EXPECT_EQ(AppelVect(V::cosinusH, 710), 1.1169973830808555e308);
  EXPECT_EQ(AppelVect(V::sinusH, -710), -1.1169973830808555e308);
}

}  // namespace
