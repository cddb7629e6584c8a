/*
 * Loads the cursor settings of a graph into plain fields and writes them back when the user
 * accepts. FormActivate must run first: it builds ListeVar, and both choices are positions in that
 * list, turned back into quantities by name on OK. The look of the crosshair is shared by the
 * whole program, while the quantities and read-outs belong to the graph. Without a graph, loading
 * stops early and OK returns false.
 */
#include "graphwindow/curseurdonnees.h"

#include <algorithm>

#include "document/grandeur.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/stylesgraphe.h"
#include "numeric/dossiers.h"

namespace {

int position(const std::vector<std::string>& l, const std::string& nom) {
  const auto it = std::find(l.begin(), l.end(), nom);
  return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

// The quantity named by entry i of the list and the world of the first slot
// showing it; none (world 0) when the entry names no quantity.
void lieCurseur(TgrapheKor& g, TCurseurOsc& c, const std::vector<std::string>& l, int i) {
  c.grandeur = nullptr;
  c.monde = 0;
  if (i < 0 || i >= static_cast<int>(l.size())) return;
  const TcodeGrandeur q = IndexNom(l[static_cast<std::size_t>(i)]);
  // The code is checked before it indexes the table of quantities.
  if (q == GrandeurInconnue || q >= NbreSlots || !grandeurs[q]) return;
  c.grandeur = grandeurs[q];
  c.monde = 1;
  for (std::size_t s = 1; s <= MaxOrdonnees; ++s)
    if (g.coordonnee[s].nomY == l[static_cast<std::size_t>(i)]) {
      c.monde = std::clamp(g.coordonnee[s].iMondeC, 1, MaxMondes);
      break;
    }
}

}  // namespace

void TreticuleData::FormActivate() {
  reticule = AvecReticule;
  couleur = couleurReticule;
  style = styleReticule <= psDashDotDot ? styleReticule : psSolid;
  tableau = avecTableau && *avecTableau;
  ListeVar.clear();
  if (!Agraphe) return;
  TgrapheKor& g = *Agraphe;
  // Empty slots are skipped, so a position is not a slot number: names in slots 1 and 3 become
  // entries 0 and 1.
  for (std::size_t s = 1; s <= MaxOrdonnees; ++s)
    if (!g.coordonnee[s].nomY.empty()) ListeVar.push_back(g.coordonnee[s].nomY);
  const Tgrandeur* q4 = g.CurseurOsc[4].grandeur;
  const Tgrandeur* q5 = g.CurseurOsc[5].grandeur;
  choix1 = q4 ? position(ListeVar, q4->nom) : -1;
  if (choix1 < 0) choix1 = position(ListeVar, g.coordonnee[1].nomY);
  // On an empty list this 0 names nothing, and lieCurseur rejects it.
  if (choix1 < 0) choix1 = 0;
  choix2 = q5 ? position(ListeVar, q5->nom) : -1;
  deuxCurseurs = choix2 >= 0;
  if (choix2 < 0) choix2 = choix1;
  x = g.optionCurseur.test(coX);
  y = g.optionCurseur.test(coY);
  pente = g.optionCurseur.test(coPente);
  deltaX = g.optionCurseur.test(coDeltaX);
  deltaY = g.optionCurseur.test(coDeltaY);
}

bool TreticuleData::OKBtnClick() {
  if (avecTableau) *avecTableau = tableau;
  styleReticule = style;
  if (!Agraphe) return false;
  TgrapheKor& g = *Agraphe;
  TCurseurOsc& c4 = g.CurseurOsc[4];
  TCurseurOsc& c5 = g.CurseurOsc[5];
  lieCurseur(g, c4, ListeVar, choix1);
  lieCurseur(g, c5, ListeVar, deuxCurseurs ? choix2 : -1);
  g.optionCurseur.reset();
  if (x) g.optionCurseur.set(coX);
  if (y) g.optionCurseur.set(coY);
  const bool deux = deuxCurseurs && c4.grandeur && c5.grandeur;
  if (deux && deltaX) g.optionCurseur.set(coDeltaX);
  // Slope and ordinate difference subtract the two quantities, which only makes sense in one unit;
  // the abscissa difference has no such condition.
  if (deux && c4.grandeur->FnomUnite == c5.grandeur->FnomUnite) {
    if (pente) g.optionCurseur.set(coPente);
    if (deltaY) g.optionCurseur.set(coDeltaY);
  }
  couleurReticule = couleur;
  AvecReticule = reticule;
  // A lone quantity is moved to cursor 4, so the result depends on that cursor only.
  if (!c4.grandeur && c5.grandeur) {
    c4.grandeur = c5.grandeur;
    c4.monde = c5.monde;
    c5.grandeur = nullptr;
    c5.monde = 0;
  }
  return c4.grandeur != nullptr;
}
