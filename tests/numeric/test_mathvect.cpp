#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
