/*
 * Moves the default colours between the dialog object and the global settings. FormActivate loads
 * the clamped globals into the object, and OKBtnClick writes them back and then calls
 * couleursParDefautAppliquees when it is set. The page, model and curve handlers skip that round
 * trip: they write the global tables directly, and the curve ones also update the attached graph's
 * slot.
 */
#include "graph/couleursdefaut.h"

#include <algorithm>

#include "docfiles/configfenetres.h"
#include "document/tables.h"
#include "graph/equivalences.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "numeric/modules.h"

int WidthGrid = 1;
std::function<void()> couleursParDefautAppliquees;

namespace {

void razCouleursDefaut() {
  WidthGrid = 1;
  couleursParDefautAppliquees = nullptr;
}
const bool razEnregistreCouleursdefaut = (EnregistreRaz(razCouleursDefaut), true);

// Page and slot numbers are clamped before indexing, so a number out of range lands on the nearest
// entry: page 20 writes entry 13, slot 0 writes slot 1.
std::size_t entree(int page) { return static_cast<std::size_t>(std::clamp(page, 0, ToptionCouleur::pageMaxi)); }
std::size_t slot(int k) { return static_cast<std::size_t>(std::clamp(k, 1, MaxOrdonnees)); }

}  // namespace

void ToptionCouleur::FormActivate() {
  page = 1;
  courbe = 1;
  reperePage = std::clamp(ReperePage, 0, 2);
  couleurAxe = ::couleurAxe;
  widthEcran = std::clamp(WidthEcran, 1, 5);
  widthGrid = std::clamp(WidthGrid, 1, 3);
  tailleTick = std::clamp(TailleTick, 1, 3);
  couleurTangente = ::couleurTangente;
  styleTangente = ::styleTangente;
  couleurMethTangente = ::couleurMethTangente;
  couleurReticule = ::couleurReticule;
  styleReticule = ::styleReticule;
  // All three start equal; OKBtnClick compares fondEtiquette with fondInitial_ to tell whether the
  // label box was changed.
  fondReticule = fondEtiquette = fondInitial_ = couleurFondReticule;
  Modification = false;
}

void ToptionCouleur::CouleurPage(TCouleur c) { couleurPage[entree(page)] = c; }
void ToptionCouleur::StylePage(TPenStyle s) { stylePage[entree(page)] = s; }
void ToptionCouleur::MotifPage(Tmotif m) { motifPage[entree(page)] = m; }

void ToptionCouleur::ResetBtnClick() {
  for (int n = 0; n <= pageMaxi; ++n) {
    // Entries cycle through the first four slots: entry 0 takes slot 1, entry 3 slot 4, entry 4
    // slot 1 again and entry 13 slot 2. Line styles are left as they are.
    couleurPage[entree(n)] = static_cast<TCouleur>(couleurCourbe[slot(n % 4 + 1)]);
    motifPage[entree(n)] = static_cast<Tmotif>(motifCourbe[slot(n % 4 + 1)]);
  }
}

void ToptionCouleur::CouleurModeleChange(int k, TCouleur c) {
  // Model 0 has no colour; other numbers out of range are ignored rather than clamped.
  if (k != 0 && k >= -MaxModeles && k <= MaxModeles) couleurModele(k) = c;
}

void ToptionCouleur::CouleurCourbeChange(TCouleur c) {
  couleurCourbe[slot(courbe)] = static_cast<int>(c);
  if (DlgGraphique) DlgGraphique->coordonnee[slot(courbe)].couleur = c;
  Modification = true;
}

void ToptionCouleur::MotifCourbeChange(Tmotif m) {
  motifCourbe[slot(courbe)] = m;
  if (DlgGraphique) DlgGraphique->coordonnee[slot(courbe)].Motif = m;
  Modification = true;
}

void ToptionCouleur::OKBtnClick() {
  ReperePage = std::clamp(reperePage, 0, 2);
  ::couleurAxe = couleurAxe;
  WidthEcran = std::clamp(widthEcran, 1, 5);
  WidthGrid = std::clamp(widthGrid, 1, 3);
  TailleTick = std::clamp(tailleTick, 1, 3);
  ::couleurTangente = couleurTangente;
  ::styleTangente = styleTangente;
  ::couleurMethTangente = couleurMethTangente;
  ::couleurReticule = couleurReticule;
  ::styleReticule = styleReticule;
  // Both backgrounds show the one setting: the box changed wins (the label
  // box when both were).
  couleurFondReticule = fondEtiquette != fondInitial_ ? fondEtiquette : fondReticule;
  if (couleursParDefautAppliquees) couleursParDefautAppliquees();
}
