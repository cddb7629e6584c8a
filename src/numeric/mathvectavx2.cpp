// The block forms of the vector functions for AVX2 with FMA: this file alone is
// built for that unit, and holds no routine shared with other files (no
// standard template), so nothing of it runs on a processor without it.
#include <immintrin.h>
#include <sleef.h>

#include "numeric/mathvectunites.h"

namespace {

#define KORVANEL_NOM(f) Sleef_##f##d4_u10avx2
#define KORVANEL_BLOC(f) KORVANEL_BLOC_VECT(f, 4, _mm256, KORVANEL_NOM)
KORVANEL_FONCTIONS(KORVANEL_BLOC)
#undef KORVANEL_BLOC

}  // namespace

#define KORVANEL_ADRESSE(f) &f##Bloc,
const TblocVect blocsAvx2[12] = {KORVANEL_FONCTIONS(KORVANEL_ADRESSE)};

#define KORVANEL_LIGNE(f) &Sleef_##f##d1_u10purecfma,
const TligneVect lignesFma[12] = {KORVANEL_FONCTIONS(KORVANEL_LIGNE)};
