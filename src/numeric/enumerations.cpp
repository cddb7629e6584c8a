#include "numeric/enumerations.h"

TCoefUnite coefUniteDeLettre(std::string_view lettre) {
  if (lettre.empty() || lettre == " ") return nulle;
  // Searched from yocto upward, as the parsers do.
  for (int i = yocto; i <= yotta; ++i)
    if (i != nulle && lettrePrefixe[i] == lettre) return static_cast<TCoefUnite>(i);
  return nulle;
}
