/*
 * Prepares what two cursor dialogs show and carries out the second one's OK. The origin dialog
 * only builds its captions from the chosen quantity. The saving dialog works in two steps: its
 * caller sets the cursor, graph and variables, activation fills the five items, then OK reads the
 * ticked ones back and stores the graph's readings in constants of the current page. One index, 0
 * to 4, links the labels, the items, the cursor options and the graph's cursor values, so their
 * order must stay the same.
 */
#include "graphwindow/positioncurseur.h"

#include "document/grandeur.h"
#include "document/lexeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/hooks.h"

namespace {

constexpr const char* libelles[5] = {"Valeur ", "Valeur ", "Pente", "Ecart ", "Ecart "};

}  // namespace

// For a quantity T the line reads T0=T-δT. If index names no quantity, N is empty and the captions
// are built without a name.
void TorigineDlg::FormActivate() {
  const Tgrandeur* g = GrandeurDuSlot(index);
  const std::string N = g ? g->nom : std::string();
  LigneCompile = N + "0=" + N + "-" + "δ" + N;
  texteTempsCourant = "Change l'origine de " + N;
  texteNouveauTemps = "Crée " + LigneCompile;
}

void TsauvePosition::FormActivate() {
  const std::string nx = varX ? varX->nom : std::string(), ny = varY ? varY->nom : std::string();
  const std::array<std::string, 5> nomVariable = {nx, ny, "", nx, ny};
  // Last item offered. X and Y are the default, an equivalence adds the slope, and a measured gap
  // offers all five. A data cursor goes up to its highest option: with options 0 and 3 set, items
  // 0 to 3 are shown but 1 and 2 are disabled.
  int dernier = 1;
  if (curseur == curEquivalence) dernier = 2;
  else if (curseur == curReticule && mesureEcart) dernier = 4;
  else if (curseur == curReticuleData && graphe) {
    dernier = 0;
    for (int i = 0; i < 5; ++i)
      if (graphe->optionCurseur.test(static_cast<std::size_t>(i))) dernier = i;
  }
  const std::string suffixe = curseur == curEquivalence ? "eq" : "0";
  const std::array<std::string, 5> proposes = {nx + suffixe, ny + suffixe, "Pente", "ƒ" + nx, "ƒ" + ny};
  bool unCoche = false;
  for (int i = 0; i < 5; ++i) {
    Titem& it = items[static_cast<std::size_t>(i)];
    it = Titem{};
    if (i > dernier) continue;
    it.offert = true;
    it.actif = !(curseur == curReticule && i == 2) &&
               !(curseur == curReticuleData && graphe && !graphe->optionCurseur.test(static_cast<std::size_t>(i)));
    it.texte = std::string(libelles[i]) + (it.actif ? nomVariable[static_cast<std::size_t>(i)] : "");
    const Tgrandeur* existante = nullptr;
    // The first cursor constant already holding this reading lends its name and expression, so
    // that OK updates it instead of creating another.
    for (int k = 0; k < NbreConst && !existante; ++k) {
      const Tgrandeur* g = GrandeurDuSlot(indexConst[static_cast<std::size_t>(k)]);
      if (g && g->isCurseur && g->optionCurseur == static_cast<ToptionCurseur>(i)) existante = g;
    }
    if (existante) {
      it.nom = existante->nom;
      it.signif = existante->fonct.expression;
      it.coche = it.actif;
    } else {
      it.nom = proposes[static_cast<std::size_t>(i)];
    }
    unCoche = unCoche || it.coche;
  }
  // Ticks X and Y when no item matched an existing constant. A tick on an item not offered or
  // disabled has no effect, since OK tests all three flags.
  if (!unCoche) items[0].coche = items[1].coche = true;
}

bool TsauvePosition::OKBtnClick() {
  itemRefuse = -1;
  Tpage* page = PageCouranteOuRien();
  for (int i = 0; i < 5; ++i) {
    const Titem& it = items[static_cast<std::size_t>(i)];
    if (!it.offert || !it.actif || !it.coche) continue;
    TcodeGrandeur q = IndexNom(it.nom);
    Tgrandeur* g = GrandeurDuSlot(q);
    // Expression and unit are set only on a constant created here; an existing one keeps its own
    // and just receives the flag, option and value.
    if (!g || g->genreG != Constante) {
      // A new constant: its name must be one a quantity may take.
      if (!NomCorrect(it.nom, GrandeurInconnue)) {
        AfficheErreur(it.nom.empty() ? std::string(messageNomVide) : messageErreurCompile);
        // Keeps the first refused item even if later ones are refused too.
        if (itemRefuse < 0) itemRefuse = i;
        continue;
      }
      q = AjouteExperimentale(it.nom, Constante);
      g = GrandeurDuSlot(q);
      if (!g) {
        AfficheErreur(messageNomVide);
        if (itemRefuse < 0) itemRefuse = i;
        continue;
      }
      g->fonct.expression = it.signif;
      // A gap has the unit of its axis, so items 0 and 3 use X, 1 and 4 use Y. The pointer may be
      // null, hence the test below.
      const Tunite* u = i == 2 ? &unitePente : (i == 0 || i == 3) ? static_cast<const Tunite*>(varX) : varY;
      if (u && !u->FnomUnite.empty()) g->setNomUnite(u->FnomUnite);
    }
    g->isCurseur = true;
    g->optionCurseur = static_cast<ToptionCurseur>(i);
    if (page && graphe) page->ValeurConst[static_cast<std::size_t>(q)] = graphe->valeurCurseur[static_cast<std::size_t>(i)];
  }
  return itemRefuse < 0;
}
