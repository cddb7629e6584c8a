#include "numeric/mathvect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#include <sleef.h>

#include "numeric/mathvectunites.h"
#else
#error "The vector functions are written for x86-64 (SLEEF's SSE2, AVX2 and AVX-512 forms)"
#endif

namespace {

constexpr int nbre = static_cast<int>(TfonctionVect::nombre);
using Scalaire = TligneVect;
using Bloc = TblocVect;

// The unit is chosen once. SLEEF's AVX2 and AVX-512 forms use fused
// multiply-adds, its SSE2 form none: the row form that matches is
// purecfma with the former, purec with the latter.
enum class Tunite { sse2, avx2, avx512 };

Tunite choisitUnite() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return Tunite::avx512;
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return Tunite::avx2;
  return Tunite::sse2;
}

Tunite unite() {
  static const Tunite u = choisitUnite();
  return u;
}


// One block routine per function: full vectors, then the last row through a
// padded vector (the AVX2 and AVX-512 forms are built apart, for their
// units).
#define KORVANEL_BLOC_SSE2(f)                                             \
  void f##Sse2(const double* x, double* out, int n) {                   \
    int k = 0;                                                           \
    for (; k + 2 <= n; k += 2)                                           \
      _mm_storeu_pd(out + k, Sleef_##f##d2_u10sse2(_mm_loadu_pd(x + k))); \
    if (k < n) {                                                         \
      alignas(16) double t[2] = {x[k], 0};                               \
      _mm_store_pd(t, Sleef_##f##d2_u10sse2(_mm_load_pd(t)));           \
      out[k] = t[0];                                                     \
    }                                                                    \
  }
KORVANEL_FONCTIONS(KORVANEL_BLOC_SSE2)

struct Table {
  std::array<Scalaire, nbre> ligne;
  std::array<Bloc, nbre> bloc;
};

Table construitTable() {
  Table t{};
  int i = 0;
  const bool fma = unite() != Tunite::sse2;
#define KORVANEL_ENTREE(f)                                                     \
  t.ligne[static_cast<std::size_t>(i)] = fma ? lignesFma[i] : &Sleef_##f##d1_u10purec; \
  t.bloc[static_cast<std::size_t>(i)] = &f##Sse2;                              \
  ++i;
  KORVANEL_FONCTIONS(KORVANEL_ENTREE)
#undef KORVANEL_ENTREE
  for (std::size_t k = 0; k < t.bloc.size(); ++k) {
    if (unite() == Tunite::avx512) t.bloc[k] = blocsAvx512[k];
    if (unite() == Tunite::avx2) t.bloc[k] = blocsAvx2[k];
  }
  return t;
}

// Built at the first call: formulas may be computed by other files' start-up
// code.
const Table& table() {
  static const Table t = construitTable();
  return t;
}

// Where the vector library is narrower than the C library: exp overflows
// one operand early (at the largest x whose exponential is finite), sinh and
// cosh from |x| = 709.78 where the true value is finite up to 710.4758, and
// tanh misses the last bit below 1e-8 where tanh(x) is x. There the C
// library's long double function answers, rounded once to double, on one
// lane and in blocks alike.
bool horsDomaine(TfonctionVect f, double x) {
  switch (f) {
    case TfonctionVect::exponentielle: return x > 709.0;
    case TfonctionVect::sinusH:
    case TfonctionVect::cosinusH: return std::fabs(x) > 709.0;
    case TfonctionVect::tangenteH: return std::fabs(x) < 1e-8;
    default: return false;
  }
}

double fonctionC(TfonctionVect f, double x) {
  switch (f) {
    case TfonctionVect::exponentielle: return static_cast<double>(std::exp(static_cast<long double>(x)));
    case TfonctionVect::sinusH: return static_cast<double>(std::sinh(static_cast<long double>(x)));
    case TfonctionVect::cosinusH: return static_cast<double>(std::cosh(static_cast<long double>(x)));
    default: return static_cast<double>(std::tanh(static_cast<long double>(x)));
  }
}

}  // namespace

// The one lane and the vector forms may give NaNs of either sign for the
// same operand: both give the one quiet NaN.
double AppelVect(TfonctionVect f, double x) {
  const double r = horsDomaine(f, x) ? fonctionC(f, x) : table().ligne[static_cast<std::size_t>(f)](x);
  return r == r ? r : std::numeric_limits<double>::quiet_NaN();
}

void BlocVect(TfonctionVect f, const double* x, double* out, int n) {
  // A block holding an operand outside the library's domain goes row by row
  // (out may be x: the operands must be read before anything is written).
  for (int k = 0; k < n; ++k)
    if (horsDomaine(f, x[k])) {
      for (int j = 0; j < n; ++j) out[j] = AppelVect(f, x[j]);
      return;
    }
  table().bloc[static_cast<std::size_t>(f)](x, out, n);
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  for (int k = 0; k < n; ++k) out[k] = out[k] == out[k] ? out[k] : nan;
}

bool ProcesseurAvx2() {
  static const bool oui = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return oui;
}

const char* UniteVect() {
  switch (unite()) {
    case Tunite::avx512: return "avx512f";
    case Tunite::avx2: return "avx2";
    case Tunite::sse2: break;
  }
  return "sse2";
}
