/*
 * Moves the tangent settings between the program's global options and the dialog's own fields.
 * FormActivate has to run first to load the fields, and OKBtnClick writes them back. Leaving
 * without OKBtnClick drops the changes, except the derivative's number of points, which NbreHaut
 * and NbreBas change directly in the global.
 */
#include "graphwindow/choixtangente.h"

#include <algorithm>
#include <cmath>

#include "document/page.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "graph/equivalences.h"
#include "graph/stylesgraphe.h"
#include "numeric/dossiers.h"
#include "numeric/systeme.h"

TligneRappel TchoixTangente::MethodeItem(int item) {
  return item == 1 ? lrEquivalenceManuelle : item == 2 ? lrTangente : lrEquivalence;
}

int TchoixTangente::ItemMethode(TligneRappel l) {
  return l == lrEquivalenceManuelle ? 1 : l == lrTangente ? 2 : 0;
}

void TchoixTangente::FormActivate() {
  methode = ItemMethode(LigneRappelDefaut);
  optionsVisibles = StoechBuretteGlb > 1 || StoechBecherGlb > 1;
  // Inverse of the formula in OKBtnClick: a width of 0.25 gives 4 - 1, item 3.
  extension = std::clamp(static_cast<int>(std::lround(1 / largeurTangente)) - 1, 0, 4);
  tableau = avecTableau && *avecTableau;
  couleur = couleurTangente;
  style = styleTangente <= psDashDotDot ? styleTangente : psSolid;
}

void TchoixTangente::NbreHaut() {
  // Steps of two keep the parity of NbreDerivee: 13 goes to 15 and stops there.
  if (NbreDerivee < 15) NbreDerivee += 2;
}

void TchoixTangente::NbreBas() {
  if (NbreDerivee > PointsMiniDerivee(DegreDerivee)) NbreDerivee -= 2;
}

void TchoixTangente::OKBtnClick() {
  LigneRappelDefaut = MethodeItem(methode);
  LigneRappelCourante = LigneRappelDefaut;
  if (avecTableau) *avecTableau = tableau;
  styleTangente = style;
  if (stoechiometrieVisible()) {
    StoechBuretteGlb = std::clamp(burette, 1, 6);
    StoechBecherGlb = std::clamp(becher, 1, 6);
    if (Tpage* p = PageCouranteOuRien()) {
      p->StoechBurette = StoechBuretteGlb;
      p->StoechBecher = StoechBecherGlb;
    }
  } else {
    // A simple tangent has no stoichiometry, so both globals return to 1 while the spins keep
    // their values.
    StoechBuretteGlb = StoechBecherGlb = 1;
  }
  largeurTangente = 1.0 / (std::clamp(extension, 0, 4) + 1);
  couleurTangente = couleur;
}
