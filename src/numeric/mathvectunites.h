// The block forms of the vector functions built for AVX2 with FMA and for
// AVX-512, and their row forms with FMA, (each in its own file, built for its unit alone), in the order of
// TfonctionVect. Internal to the vector functions.
#pragma once
#include <sleef.h>

using TblocVect = void (*)(const double*, double*, int);

#define KORVANEL_FONCTIONS(X) \
  X(sin) X(cos) X(tan) X(exp) X(log) X(log10) X(asin) X(acos) X(atan) X(sinh) X(cosh) X(tanh)

// One block routine per function for a unit of `largeur` doubles: full
// vectors, then the last rows through a padded vector. Loads, stores and
// the library's names come from the unit's file (PREFIXE, SUFFIXE).
#define KORVANEL_BLOC_VECT(f, largeur, PREFIXE, SUFFIXE)              \
  void f##Bloc(const double* x, double* out, int n) {                \
    int k = 0;                                                        \
    for (; k + (largeur) <= n; k += (largeur))                        \
      PREFIXE##_storeu_pd(out + k, SUFFIXE(f)(PREFIXE##_loadu_pd(x + k))); \
    if (k < n) {                                                      \
      alignas(8 * (largeur)) double t[largeur] = {};                  \
      for (int j = k; j < n; ++j) t[j - k] = x[j];                    \
      PREFIXE##_store_pd(t, SUFFIXE(f)(PREFIXE##_load_pd(t)));        \
      for (int j = k; j < n; ++j) out[j] = t[j - k];                  \
    }                                                                 \
  }

extern const TblocVect blocsAvx2[12];
// The row forms with FMA (declared by the library for FMA builds only).
using TligneVect = decltype(&Sleef_sind1_u10purec);
extern const TligneVect lignesFma[12];
extern const TblocVect blocsAvx512[12];
