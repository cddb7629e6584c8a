/*
 * Holds the modelling options as plain globals, each with its start value, together with the
 * generator that TirageRecuit draws from. RazOptionsModele writes the same start values again and
 * reseeds the generator, so a start value changed in one place must be changed in the other.
 */
#include "modelling/optionsmodele.h"
#include "numeric/modules.h"

bool AjustementLevenberg = false;
bool AjustementRecuit = false;
bool UnitParam = true;
bool ModeleManuel = false;
bool VisuAjuste = false;
bool AjustageAutoLin = true;
bool ModelePourCent = false;
bool Pvaleur = false;
int AffIncertParam = 0;
bool AfficheCoeffCorrel = false;
int NchiffresCorrel = 5;
bool BandeConfiance = false, BandePrediction = false;
int NbreMonteCarlo = 100;
double CoeffEllipse = 1;
std::mt19937_64 generateurRecuit;

double TirageRecuit() {
  return std::uniform_real_distribution<double>(0.0, 1.0)(generateurRecuit);
}

void RazOptionsModele(std::uint64_t graine) {
  AjustementLevenberg = false;
  AjustementRecuit = false;
  UnitParam = true;
  ModeleManuel = false;
  VisuAjuste = false;
  AjustageAutoLin = true;
  ModelePourCent = false;
  Pvaleur = false;
  AffIncertParam = 0;
  AfficheCoeffCorrel = false;
  NchiffresCorrel = 5;
  BandeConfiance = BandePrediction = false;
  NbreMonteCarlo = 100;
  CoeffEllipse = 1;
  generateurRecuit.seed(graine);
}

// Part of the core's one reset (numeric/modules.h).
namespace {
// Wrapper without parameters, as the registration takes a plain function; the seed is then the
// default one from the header.
void razOptionsModeleDefaut() { RazOptionsModele(); }
[[maybe_unused]] const bool razEnregistreOptionsmodele = EnregistreRaz(razOptionsModeleDefaut);
}  // namespace
