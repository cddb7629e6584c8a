// The block forms of the vector functions for AVX2 with FMA: this file alone is
// built for that unit, and holds no routine shared with other files (no
// standard template), so nothing of it runs on a processor without it.
#include <immintrin.h>
#include <sleef.h>

#include "numeric/mathvectunites.h"

namespace {

#define KORVANEL_BLOC(f)                                                  \
  void f##Bloc(const double* x, double* out, int n) {                    \
    int k = 0;                                                            \
    for (; k + 4 <= n; k += 4)                                          \
      _mm256_storeu_pd(out + k, Sleef_##f##d4_u10avx2(_mm256_loadu_pd(x + k)));     \
    if (k < n) {                                                          \
      alignas(32) double t[4] = {};                                  \
      for (int j = k; j < n; ++j) t[j - k] = x[j];                        \
      _mm256_store_pd(t, Sleef_##f##d4_u10avx2(_mm256_load_pd(t)));                \
      for (int j = k; j < n; ++j) out[j] = t[j - k];                      \
    }                                                                     \
  }
KORVANEL_FONCTIONS(KORVANEL_BLOC)
#undef KORVANEL_BLOC

}  // namespace

#define KORVANEL_ADRESSE(f) &f##Bloc,
const TblocVect blocsAvx2[12] = {KORVANEL_FONCTIONS(KORVANEL_ADRESSE)};

#define KORVANEL_LIGNE(f) &Sleef_##f##d1_u10purecfma,
const TligneVect lignesFma[12] = {KORVANEL_FONCTIONS(KORVANEL_LIGNE)};
