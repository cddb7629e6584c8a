/*
 * Builds the names that can label superposed pages and turns the user's ticks into label settings.
 * The names and their ticks sit in two parallel vectors that InitParam refills together. Applique
 * then passes the ticked names on as text, while Identification walks the constants and parameters
 * again to give one flag for each.
 */
#include "graphwindow/identpages.h"

#include <algorithm>

#include "document/grandeur.h"
#include "document/tables.h"
#include "graph/tracegraphe.h"

void TchoixIdentPages::InitParam() {
  // Ticks are carried over by name, since a constant added or removed shifts the positions.
  std::vector<std::string> cochees;
  for (std::size_t i = 0; i < items.size() && i < coches.size(); ++i)
    if (coches[i]) cochees.push_back(items[i]);
  items.clear();
  for (int k = 0; k < NbreConst; ++k) {
    const TcodeGrandeur q = indexConst[static_cast<std::size_t>(k)];
    if (q < NbreSlots && grandeurs[q]) items.push_back(grandeurs[q]->nom);
  }
  for (int k = 1; k <= NbreParametres[ParamNormal] && k <= MaxParametres; ++k)
    if (const Tgrandeur* p = parametres[static_cast<std::size_t>(rangParam(ParamNormal))][static_cast<std::size_t>(k)])
      items.push_back(p->nom);
  coches.assign(items.size(), false);
  for (std::size_t i = 0; i < items.size(); ++i)
    coches[i] = std::find(cochees.begin(), cochees.end(), items[i]) != cochees.end();
}

void TchoixIdentPages::Applique() const {
  IdentCommentaire = commentaire;
  IdentValeurs.clear();
  for (std::size_t i = 0; i < items.size() && i < coches.size(); ++i)
    if (coches[i]) IdentValeurs.push_back(items[i]);
}

TidentificationPages TchoixIdentPages::Identification() const {
  auto coche = [this](const std::string& nom) {
    for (std::size_t i = 0; i < items.size() && i < coches.size(); ++i)
      if (coches[i] && items[i] == nom) return true;
    return false;
  };
  TidentificationPages r;
  r.commentaire = commentaire;
  r.panneau = panneau;
  for (int k = 0; k < NbreConst; ++k) {
    const TcodeGrandeur q = indexConst[static_cast<std::size_t>(k)];
    // An empty slot still pushes false, so flag k stays aligned with constant k, although
    // InitParam skips that slot: slots A, empty, B give items A, B but flags for A, false, B.
    r.constantes.push_back(q < NbreSlots && grandeurs[q] && coche(grandeurs[q]->nom));
  }
  for (int k = 1; k <= NbreParametres[ParamNormal] && k <= MaxParametres; ++k) {
    const Tgrandeur* p = parametres[static_cast<std::size_t>(rangParam(ParamNormal))][static_cast<std::size_t>(k)];
    r.parametres.push_back(p && coche(p->nom));
  }
  return r;
}
