/*
 * Holds the drawing settings as globals whose start values are all assigned in RazReglagesTrace,
 * which also runs once during static initialisation.
 */
#include "graph/reglagestrace.h"

#include "graph/stylesgraphe.h"
#include "numeric/modules.h"

int WidthEcran;
double CoeffEllipseTrace;
int IncertRect;
bool Italique;
std::string NomFonteGraphe;
std::uint32_t MenuPermisGraphe;
int NbreTexte;
std::uint8_t ZoneVirage;
bool VitesseImposee;
bool ProlongeVect;
bool ProjeteVecteur;
bool UseSelect;
double ExposantGris;
bool FaussesCouleurs;
int DecadedB;
std::string noteResidus;

void RazReglagesTrace() {
  WidthEcran = 1;
  CoeffEllipseTrace = 1;
  IncertRect = 0;
  Italique = false;
  NomFonteGraphe = "DejaVu Sans";
  MenuPermisGraphe = 0x7FFFFFFF;
  NbreTexte = 32;
  ZoneVirage = 1u << 1;
  VitesseImposee = true;
  ProlongeVect = false;
  ProjeteVecteur = false;
  UseSelect = false;
  ExposantGris = 1;
  FaussesCouleurs = true;
  DecadedB = 2;
  noteResidus.clear();
}

namespace {
// The strings above are defined earlier in this same source, so they are already constructed when
// this assigns them. The function is then handed to EnregistreRaz.
[[maybe_unused]] const bool razEnregistreReglagestrace = (RazReglagesTrace(), EnregistreRaz(RazReglagesTrace));
}  // namespace

void FixeWidthEcran(int largeur) { WidthEcran = largeur; }
void FixeFaussesCouleurs(bool oui) { FaussesCouleurs = oui; }
