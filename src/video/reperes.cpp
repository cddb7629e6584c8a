/*
 * Sets the mark size to screen width / 256, at least 5, and registers its reset.
 */
#include "video/reperes.h"

#include "numeric/modules.h"

int tailleRepere = 5;

void InitTailleRepere(int largeurEcran) {
  tailleRepere = largeurEcran / 256;
  if (tailleRepere < 5) tailleRepere = 5;
}

namespace {
void RazReperes() { tailleRepere = 5; }
[[maybe_unused]] const bool razEnregistreReperes = EnregistreRaz(RazReperes);
}  // namespace
