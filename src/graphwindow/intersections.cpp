// Marks that the window keeps in the equivalence lists of its graphs: the
// intersections of successive models, and the model cursor table's reading
// of the drawn data curve.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/page.h"
#include "document/pagecourante.h"
#include "graph/equivalences.h"
#include "graphwindow/graphevariab.h"
#include "numeric/dossiers.h"
#include "numeric/vecteur.h"

namespace {

// Line style and model number together identify a mark, so marks of other styles in the same list
// are left alone.
bool intersection(const Tequivalence& e, int k) { return e.ligneRappel == lrReticule && e.indexModele == k; }

// Both bounds are inclusive, and a range with deK above aK removes nothing.
void retireIntersections(std::vector<Tequivalence>& liste, int deK, int aK) {
  std::erase_if(liste, [&](const Tequivalence& e) {
    return e.ligneRappel == lrReticule && e.indexModele >= deK && e.indexModele <= aK;
  });
}

}  // namespace

// Brings the current page's marks into line with the computed intersections: existing ones are
// moved, new ones added and outdated ones removed. Numbering starts at 2 because a single model
// has nothing to cross.
void TgrapheVariab::EquivalencesIntersection(int i) {
  if (!NumeroPageValide(pageCourante) || pageCourante > MaxPages) return;
  TgrapheKor& g = G(i);
  Tpage* page = pages[static_cast<std::size_t>(pageCourante)];
  auto& liste = g.Equivalences[static_cast<std::size_t>(pageCourante)];
  if (!page || !modelisation.IntersectionVisible || !intersectionCochee || NbreModele < 2) {
    retireIntersections(liste, 2, MaxModeles);
    return;
  }
  for (int k = 2; k <= NbreModele && k <= MaxModeles; ++k) {
    const double x = page->X_inter[static_cast<std::size_t>(k)];
    const double y = page->Y_inter[static_cast<std::size_t>(k)];
    // Only mark k goes when its intersection has no valid coordinates; otherwise it would stay at
    // its old place.
    if (!NombreValide(x) || !NombreValide(y)) {
      retireIntersections(liste, k, k);
      continue;
    }
    auto it = std::find_if(liste.begin(), liste.end(), [k](const Tequivalence& e) { return intersection(e, k); });
    // Moving the existing mark keeps its other fields and prevents a duplicate for k on repeated
    // calls.
    if (it != liste.end()) {
      it->ve = x;
      it->phe = y;
      continue;
    }
    Tequivalence e = EquivalenceVide();
    e.ve = x;
    e.phe = y;
    e.mondepH = 1;
    e.varY = g.monde[1].Axe;
    e.indexModele = k;
    e.ligneRappel = lrReticule;
    liste.push_back(e);
    LigneRappelCourante = lrReticule;
  }
  // Clears marks left from a larger model count: with 2 models, those numbered 3 and above go. At
  // MaxModeles the range is empty.
  retireIntersections(liste, NbreModele + 1, MaxModeles);
}

void TgrapheVariab::IntersectionItemClick() {
  // Tested before the flag flips, so a true value means the item is being unchecked. Checking it
  // again adds no mark here; that is left to EquivalencesIntersection.
  if (intersectionCochee && pageCourante >= 1 && pageCourante <= MaxPages)
    retireIntersections(G(1).Equivalences[static_cast<std::size_t>(pageCourante)], 2, MaxModeles);
  intersectionCochee = !intersectionCochee;
  if (rappels.redessine) rappels.redessine(1);
}

// Converts the typed value to a pixel, finds the nearest drawn point along that axis, then
// converts back to a value. resultat and monde are written only on success.
bool TgrapheVariab::ChercheCourbeDonnees(bool parOrdonnee, double valeur, double& resultat,
                                         int& monde) const {
  const TgrapheKor& g = *Graphes[1];
  const TCourbe* c = nullptr;
  if (Curseur == curReticuleDataNew) {
    // A negative index becomes a huge unsigned number, so the bound test below rejects it too.
    const auto k = static_cast<std::size_t>(g.CurseurOsc[4].indexCourbe);
    if (k < g.courbes.size()) c = g.courbes[k].get();
  } else {
    for (const auto& courbe : g.courbes)
      if (courbe->Page == pageCourante && courbe->trace.test(trLigne)) {
        c = courbe.get();
        break;
      }
  }
  if (!c || !std::isfinite(valeur)) return false;
  // The smallest of the three counts keeps the loop inside both pixel arrays.
  const int n = std::min({c->finE, static_cast<int>(c->valXe.size()), static_cast<int>(c->valYe.size())});
  if (n <= 0) return false;
  int px = 0, py = 0;
  if (parOrdonnee)
    g.WindowRT(1, valeur, c->iMondeC, px, py);
  else
    g.WindowRT(valeur, 1, c->iMondeC, px, py);
  const int cible = parOrdonnee ? py : px;
  // These special values mark a coordinate without a usable pixel, so a distance to them would
  // mean nothing.
  if (cible == pixelInvalide || cible == pixelAuDela || cible == pixelEnDeca) return false;
  // The drawn point strictly nearest along the typed coordinate, within
  // 16 pixels; none that close: no reading (the partner value would be
  // the placeholder 1).
  int meilleur = 16, trouve = -1;
  for (int k = 0; k < n; ++k) {
    const int d = parOrdonnee ? std::abs(c->valYe[static_cast<std::size_t>(k)] - py)
                              : std::abs(c->valXe[static_cast<std::size_t>(k)] - px);
    // The strict test refuses a distance of 16 and keeps the first of two equal points. For a
    // target of 200, points at 190 and 205 give 10 then 5, so the second wins.
    if (d < meilleur) {
      meilleur = d;
      trouve = k;
    }
  }
  if (trouve < 0) return false;
  if (parOrdonnee)
    px = c->valXe[static_cast<std::size_t>(trouve)];
  else
    py = c->valYe[static_cast<std::size_t>(trouve)];
  double x = 0, y = 0;
  // The typed axis keeps its own pixel and only the other comes from the point found, so the
  // reading is no finer than the pixel grid.
  g.MondeRT(px, py, c->iMondeC, x, y);
  resultat = parOrdonnee ? x : y;
  monde = c->iMondeC;
  return true;
}

void TgrapheVariab::PrepareTableauEquivalence() {
  if (PageCouranteOuRien())
    pages[static_cast<std::size_t>(pageCourante)]->AffecteConstParam(true);
  // Set even without a current page; only the binding of constants and parameters needs one.
  LigneRappelCourante = lrXdeY;
}
