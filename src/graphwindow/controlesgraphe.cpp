// What a paint of the variables graph window sets on its controls (the
// uncertainty and vectors buttons, "Identifier les courbes", the place of
// the abscissa list, the new data reticle's cursor), and the commands of
// the quantity buttons and of the abscissa list.
#include <algorithm>
#include <bitset>

#include "docfiles/ecritkw3.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "graph/reglagestrace.h"
#include "graph/echellemanuelle.h"
#include "graphwindow/graphevariab.h"

namespace {

}  // namespace

// While uncertainties are not drawn, a curve still carrying the mIncert marker gets an ordinary
// one from its position in the list: the curve at index 2 takes marker value 2, and later ones
// stop at mLigneEuler.
void TgrapheVariab::MarqueursIncertitude(int i) {
  if (TraceIncertitude) return;
  TgrapheKor& g = G(i);
  for (std::size_t k = 0; k < g.courbes.size(); ++k) {
    TCourbe& c = *g.courbes[k];
    if (c.Motif == mIncert)
      c.Motif = static_cast<Tmotif>(std::min(k, static_cast<std::size_t>(mLigneEuler)));
  }
}

void TgrapheVariab::EtatControles(int i) {
  TgrapheKor& g = G(i);
  effets.incertPresse = TraceIncertitude;
  const TCourbe* premiere = g.courbes.empty() ? nullptr : g.courbes.front().get();
  // The vectors' module switch first (the user's settings).
  effets.vecteursVisible = ModuleGraphePermis(moduleVecteurs) && g.grapheOK && premiere && premiere->varX && premiere->varY &&
                           CodeGrandeur(premiere->varX) != 0 && CodeGrandeur(premiere->varY) != 0;
  // This test reads the current graph, whereas the vectors button and the abscissa place come from
  // graph i, the one being painted.
  const TgrapheKor& courant = G(indexGrCourant);
  effets.identPermis = (courant.superposePage && NbrePages >= 2) || courant.NbreOrdonnee > 1;
  if (i == 1) {
    effets.titreAbscisse = g.grapheOK;
    effets.xTitreAbscisse = g.monde[0].xTitre;
    effets.yTitreAbscisse = g.monde[0].yTitre;
  }
  if (g.grapheOK && g.CurseurActif == curReticuleDataNew) {
    // Cursor 4 takes the first curve of the current page drawn as a line; when none qualifies it
    // keeps the curve it had.
    for (std::size_t k = 0; k < g.courbes.size(); ++k) {
      const TCourbe& c = *g.courbes[k];
      if (c.Page != pageCourante || !c.trace.test(trLigne)) continue;
      TCurseurOsc& curseur = g.CurseurOsc[4];
      curseur.indexCourbe = static_cast<int>(k);
      curseur.monde = c.iMondeC;
      curseur.grandeur = c.varY;
      break;
    }
  }
}

void TgrapheVariab::ClicGrandeur(int q, bool droit) {
  Tgrandeur* gq = GrandeurDuSlot(q);
  if (!gq) return;
  TgrapheKor& g = G(indexGrCourant);
  // LibereEchelle needs the slots as they were before the click, so this copy must precede every
  // change to them.
  const TListeY avant = g.coordonnee;
  const int n = std::clamp(g.NbreOrdonnee, 0, MaxOrdonnees);
  int present = 0;
  for (int s = 1; s <= n; ++s)
    if (g.coordonnee[static_cast<std::size_t>(s)].nomY == gq->nom) present = s;
  if (present > 0) {
    // Shown: it leaves the graph at the next build.
    g.coordonnee[static_cast<std::size_t>(present)].nomX.clear();
    g.coordonnee[static_cast<std::size_t>(present)].nomY.clear();
  } else {
    int s = 0;
    std::bitset<MaxOrdonnees + 1> autres;  // slots whose colour is taken
    // With no slot left, slot 1 is replaced; its own colour is left out of the taken ones and can
    // be chosen again.
    if (n >= MaxOrdonnees) {
      s = 1;
      for (int k = 2; k <= MaxOrdonnees; ++k) autres.set(static_cast<std::size_t>(k));
    } else {
      s = n + 1;
      for (int k = 1; k <= n; ++k) autres.set(static_cast<std::size_t>(k));
      g.NbreOrdonnee = s;
    }
    TCoordonnee& c1 = g.coordonnee[1];
    // On a graph without ordinates, c1 and c below are the same slot, so the abscissa must be
    // settled before it is copied.
    if (c1.nomX.empty() && NbreVariab > 0 && GrandeurDuSlot(indexVariab[0])) {
      c1.nomX = GrandeurDuSlot(indexVariab[0])->nom;
      c1.codeX = indexVariab[0];
    }
    TCoordonnee& c = g.coordonnee[static_cast<std::size_t>(s)];
    c.codeY = q;
    c.nomY = gq->nom;
    c.codeX = c1.codeX;
    c.nomX = c1.nomX;
    c.iMondeC = droit ? 2 : 1;
    if (s != 1) {
      c.Trace = c1.Trace;
      c.Ligne = c1.Ligne;
    }
    // The first table colour not held by another counted slot wins, and its marker comes with it:
    // if slots 1 and 2 hold the first and third of six different colours, slot 3 takes the second.
    // Slots emptied by an earlier click still count.
    for (int k = 1; k <= MaxOrdonnees; ++k) {
      const auto couleur = static_cast<TCouleur>(couleurCourbe[static_cast<std::size_t>(k)]);
      bool prise = false;
      for (int j = 1; j <= MaxOrdonnees; ++j)
        if (autres.test(static_cast<std::size_t>(j)) && g.coordonnee[static_cast<std::size_t>(j)].couleur == couleur)
          prise = true;
      if (prise) continue;
      c.couleur = couleur;
      c.Motif = static_cast<Tmotif>(motifCourbe[static_cast<std::size_t>(k)]);
      break;
    }
  }
  LibereEchelle(indexGrCourant, avant);
  g.modif.set(gmXY);
  if (rappels.redessine) rappels.redessine(indexGrCourant);
}

void TgrapheVariab::ChoixAbscisse(const std::string& nom) {
  const int code = IndexNom(nom);
  if (!GrandeurDuSlot(code)) return;
  TgrapheKor& g = G(1);
  // Choosing the abscissa already shown must neither free the scale nor cause a redraw.
  if (code == g.coordonnee[1].codeX && g.coordonnee[1].nomX == nom) return;
  const TListeY avant = g.coordonnee;
  // Unused slots change too, so that every slot of the graph names the same abscissa.
  for (int s = 1; s <= MaxOrdonnees; ++s) {
    TCoordonnee& c = g.coordonnee[static_cast<std::size_t>(s)];
    c.codeX = code;
    c.nomX = nom;
  }
  LibereEchelle(1, avant);
  g.modif.set(gmXY);
  if (rappels.redessine) rappels.redessine(1);
}
