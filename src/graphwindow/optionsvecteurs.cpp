/*
 * Loads the fields of two dialogs from the global graph settings and the chosen quantities, then
 * writes them back on OK. FormActivate must run first: OKBtnClick stores whatever the fields hold,
 * and the component choices are positions in the list that FormActivate builds. For vectors, OK
 * also changes the mechanical role recorded in the quantities themselves.
 */
#include "graphwindow/optionsvecteurs.h"

#include <algorithm>
#include <cmath>

#include "document/grandeur.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "numeric/caracteres.h"
#include "numeric/formatnombre.h"

namespace {

// Gives -1, the value for no selection, for an unknown code, an empty slot or a name absent from
// the list.
int positionVecteur(const std::vector<std::string>& l, TcodeGrandeur q) {
  if (q == GrandeurInconnue || q >= NbreSlots || !grandeurs[q]) return -1;
  const auto it = std::find(l.begin(), l.end(), grandeurs[q]->nom);
  return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

}  // namespace

void ToptionsVitesse::FormActivate() {
  // EchelleVecteur is a fraction: 0.06 shows as 6, and rounding rather than truncating absorbs a
  // product just under 6.
  echelle = std::clamp(static_cast<int>(std::lround(EchelleVecteur * 100)), 1, 100);
  nbre = std::clamp(NvecteurMax, 8, 128);
  useSelect = UseSelect;
  memeCouleur = !VitesseImposee;
  projete = ProjeteVecteur;
  prolonge = ProlongeVect;
  couleurVitesse = couleurVecteur[0];
  couleurAcceleration = couleurVecteur[1];
  ListeVar.clear();
  for (int i = 1; i < NbreGrandeurs; ++i)
    if (const Tgrandeur* g = grandeurs[static_cast<std::size_t>(i)]; g && g->genreG == Variable)
      ListeVar.push_back(g->nom);
  const std::string nx = grandeurX ? grandeurX->nom : std::string(), ny = grandeurY ? grandeurY->nom : std::string();
  choix = {positionVecteur(ListeVar, IndexVitesse(nx)), positionVecteur(ListeVar, IndexVitesse(ny)),
           positionVecteur(ListeVar, IndexAcceleration(nx)), positionVecteur(ListeVar, IndexAcceleration(ny))};
}

void ToptionsVitesse::OKBtnClick() {
  EchelleVecteur = std::clamp(echelle, 1, 100) / 100.0;
  NvecteurMax = std::clamp(nbre, 8, 128);
  UseSelect = useSelect;
  VitesseImposee = !memeCouleur;
  ProjeteVecteur = projete;
  ProlongeVect = prolonge;
  couleurVecteur[0] = couleurVitesse;
  couleurVecteur[1] = couleurAcceleration;
  for (int k = 0; k < 4; ++k) {
    const int c = choix[static_cast<std::size_t>(k)];
    if (c < 0 || c >= static_cast<int>(ListeVar.size())) continue;
    const TcodeGrandeur q = IndexNom(ListeVar[static_cast<std::size_t>(c)]);
    Tgrandeur* composante = q < NbreSlots ? grandeurs[q] : nullptr;
    // Even entries follow X and odd ones Y: k = 3 is the acceleration of Y.
    const Tgrandeur* position = k % 2 == 0 ? grandeurX : grandeurY;
    if (!composante || !position) continue;
    const TgenreMecanique genre = k < 2 ? gm_vitesse : gm_acceleration;
    // Another quantity holding this role for the same position quantity loses it first, so that
    // two velocities never compete for one abscissa or ordinate.
    for (int i = 1; i < NbreGrandeurs; ++i) {
      Tgrandeur* g = grandeurs[static_cast<std::size_t>(i)];
      if (g && g != composante && g->GenreMecanique == genre && g->nomVarPosition == position->nom)
        g->GenreMecanique = gm_position;
    }
    composante->GenreMecanique = genre;
    composante->nomVarPosition = position->nom;
  }
}

void TuniteGraphe::FormActivate() {
  imposeeX = varX && varX->UniteGrapheImposee;
  imposeeY = varY && varY->UniteGrapheImposee;
  uniteX = varX ? varX->UniteGraphe : std::string();
  uniteY = varY ? varY->UniteGraphe : std::string();
}

void TuniteGraphe::OKBtnClick() {
  // The text is passed by value, so emptying or converting it leaves the dialog's own field as
  // typed.
  auto range = [](Tgrandeur* g, bool imposee, std::string texte) {
    if (!g) return;
    g->UniteGrapheImposee = imposee;
    if (imposee) ChiffresToExposant(texte);
    else texte.clear();
    g->UniteGraphe = texte;
  };
  range(varX, imposeeX, uniteX);
  range(varY, imposeeY, uniteY);
}

bool TuniteGraphe::ToucheAcceptee(char32_t c) {
  // The dot is dropped: "m.s-2" typed gives "ms-2".
  return c == U'\t' || c == U'\r' || c == 27 || (c != U'.' && isCarUnite(c));
}
