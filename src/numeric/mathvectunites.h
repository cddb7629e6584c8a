// The block forms of the vector functions built for AVX2 with FMA and for
// AVX-512, and their row forms with FMA, (each in its own file, built for its unit alone), in the order of
// TfonctionVect. Internal to the vector functions.
#pragma once
#include <sleef.h>

using TblocVect = void (*)(const double*, double*, int);

#define KORVANEL_FONCTIONS(X) \
  X(sin) X(cos) X(tan) X(exp) X(log) X(log10) X(asin) X(acos) X(atan) X(sinh) X(cosh) X(tanh)

extern const TblocVect blocsAvx2[12];
// The row forms with FMA (declared by the library for FMA builds only).
using TligneVect = decltype(&Sleef_sind1_u10purec);
extern const TligneVect lignesFma[12];
extern const TblocVect blocsAvx512[12];
