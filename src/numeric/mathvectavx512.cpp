// The block forms of the vector functions for AVX-512: this file alone is
// built for that unit, and holds no routine shared with other files (no
// standard template), so nothing of it runs on a processor without it.
#include <immintrin.h>
#include <sleef.h>

#include "numeric/mathvectunites.h"

namespace {

#define KORVANEL_NOM(f) Sleef_##f##d8_u10avx512f
#define KORVANEL_BLOC(f) KORVANEL_BLOC_VECT(f, 8, _mm512, KORVANEL_NOM)
KORVANEL_FONCTIONS(KORVANEL_BLOC)
#undef KORVANEL_BLOC

}  // namespace

#define KORVANEL_ADRESSE(f) &f##Bloc,
const TblocVect blocsAvx512[12] = {KORVANEL_FONCTIONS(KORVANEL_ADRESSE)};
