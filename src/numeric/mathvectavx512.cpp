// The block forms of the vector functions for AVX-512: this file alone is
// built for that unit, and holds no routine shared with other files (no
// standard template), so nothing of it runs on a processor without it.
#include <immintrin.h>
#include <sleef.h>

#include "numeric/mathvectunites.h"

namespace {

#define KORVANEL_BLOC(f)                                                  \
  void f##Bloc(const double* x, double* out, int n) {                    \
    int k = 0;                                                            \
    for (; k + 8 <= n; k += 8)                                          \
      _mm512_storeu_pd(out + k, Sleef_##f##d8_u10avx512f(_mm512_loadu_pd(x + k)));     \
    if (k < n) {                                                          \
      alignas(64) double t[8] = {};                                  \
      for (int j = k; j < n; ++j) t[j - k] = x[j];                        \
      _mm512_store_pd(t, Sleef_##f##d8_u10avx512f(_mm512_load_pd(t)));                \
      for (int j = k; j < n; ++j) out[j] = t[j - k];                      \
    }                                                                     \
  }
KORVANEL_FONCTIONS(KORVANEL_BLOC)
#undef KORVANEL_BLOC

}  // namespace

#define KORVANEL_ADRESSE(f) &f##Bloc,
const TblocVect blocsAvx512[12] = {KORVANEL_FONCTIONS(KORVANEL_ADRESSE)};
