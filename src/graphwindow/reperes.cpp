/*
 * Manages the markers placed on a graph, page by page, and the change of origin of a measured
 * quantity. MarquePosition turns a click into markers and table rows, or removes the markers
 * already near it; the Vider functions clear one family of markers over the pages. These share the
 * graph's Equivalences lists. ChangeOrigine works on the document instead: it either shifts the
 * page's values or defines a new quantity through a constant and a line of the calculation sheet.
 */
#include "graphwindow/reperes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "computation/feuille.h"
#include "computation/recalcul.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/curseurs.h"
#include "graphwindow/outilsgraphe.h"
#include "numeric/hooks.h"

// Shares no kind with EstTangente, so clearing one family leaves the other in place.
bool EstRepere(TligneRappel l) {
  return l == lrXdeY || l == lrReticule || l == lrX || l == lrY || l == lrPente;
}
bool EstTangente(TligneRappel l) {
  return l == lrEquivalence || l == lrTangente || l == lrEquivalenceManuelle;
}

namespace {

// Returns the graph's own list, not a copy, so callers change it directly. Page 0 is accepted; an
// index out of range gives null.
std::vector<Tequivalence>* listePage(TgrapheKor& g, int p) {
  if (p < 0 || p > MaxPages) return nullptr;
  return &g.Equivalences[static_cast<std::size_t>(p)];
}

// Compares in pixels, adding the horizontal and vertical distances: 3 across and 4 down count as
// 7. Values that are not finite are rejected before being converted to integer coordinates.
bool procheDe(const TgrapheKor& g, double xr, double yr, TindiceMonde m, int x, int y) {
  if (!std::isfinite(xr) || !std::isfinite(yr)) return false;
  int xi = 0, yi = 0;
  g.WindowRT(xr, yr, m, xi, yi);
  return std::abs(xi - x) + std::abs(yi - y) < DistanceRepere;
}

Tequivalence repere(TligneRappel genre, double x1, double y1, double x2, double y2, TindiceMonde m) {
  Tequivalence e;
  e.ligneRappel = genre;
  e.x1 = x1;
  e.y1 = y1;
  e.x2 = x2;
  e.y2 = y2;
  e.ve = x1;
  e.phe = y1;
  // A vertical pair, or a single point given twice, gets slope 0 instead of a division by zero.
  // Points (1, 2) and (3, 8) give 3.
  e.pente = (x2 != x1) ? (y2 - y1) / (x2 - x1) : 0;
  e.mondepH = m < 1 ? 1 : m;
  return e;
}

}  // namespace

// Removes every marker with one of its three anchor points near the click, not just the closest.
// Tangents and equivalences stay. Both points are converted with the axis m given by the caller,
// whatever axis the marker was stored with.
bool RetireReperesProches(TgrapheKor& g, int p, int x, int y, TindiceMonde m) {
  std::vector<Tequivalence>* l = listePage(g, p);
  if (!l) return false;
  bool retire = false;
  for (auto it = l->begin(); it != l->end();) {
    const TligneRappel k = it->ligneRappel;
    const bool reticule = k == lrReticule || k == lrX || k == lrY || k == lrPente || k == lrXdeY;
    if (reticule && (procheDe(g, it->x1, it->y1, m, x, y) || procheDe(g, it->x2, it->y2, m, x, y) ||
                     procheDe(g, it->ve, it->phe, m, x, y))) {
      // Erasing moves the following elements, so the loop goes on from the iterator returned and
      // advances only when nothing was erased.
      it = l->erase(it);
      retire = true;
    } else {
      ++it;
    }
  }
  return retire;
}

// A click acts as a toggle: near an existing marker it removes it, sets retire and returns no
// rows; elsewhere it adds markers, with one row for each. The rows are for the caller to display.
std::vector<TligneTableau> MarquePosition(TgrapheKor& g, Tcurseur outil, int x, int y, bool dedans,
                                          bool& retire) {
  std::vector<TligneTableau> lignes;
  retire = false;
  std::vector<Tequivalence>* l = listePage(g, pageCourante);
  if (!l) return lignes;
  auto ajoute = [&](const Tequivalence& e, double tx, double ty) {
    l->push_back(e);
    lignes.emplace_back(tx, ty);
  };
  switch (outil) {
    case curReticule: {
      if (!dedans) return lignes;
      const int c = CourbeProche(g, x, y);
      // The axis of the nearest curve serves both to search for markers and to convert the click;
      // axis 1 is used if no curve is near.
      TindiceMonde b = 1;
      if (c >= 0 && c < static_cast<int>(g.courbes.size())) b = g.courbes[static_cast<std::size_t>(c)]->iMondeC;
      if (RetireReperesProches(g, pageCourante, x, y, b)) {
        retire = true;
        return lignes;
      }
      // Here the click only triggers the marking: the X gap, Y gap and slope markers all join the
      // positions of cursors 1 and 2.
      if (g.cCourant == 3) {
        const TCurseurOsc& c1 = g.CurseurOsc[1];
        const TCurseurOsc& c2 = g.CurseurOsc[2];
        for (TligneRappel k : {lrX, lrY, lrPente})
          ajoute(repere(k, c1.xr, c1.yr, c2.xr, c2.yr, c1.monde), c1.xr, c1.yr);
      } else {
        double xr = 0, yr = 0;
        g.MondeRT(x, y, b, xr, yr);
        ajoute(repere(lrReticule, xr, yr, xr, yr, b), xr, yr);
      }
      break;
    }
    case curReticuleData: {
      const TCurseurOsc& c4 = g.CurseurOsc[4];
      const TCurseurOsc& c5 = g.CurseurOsc[5];
      // A cursor not yet placed has axis 0, so axis 1 is used for the search.
      if (RetireReperesProches(g, pageCourante, x, y, c4.monde < 1 ? 1 : c4.monde)) {
        retire = true;
        return lignes;
      }
      for (const TCurseurOsc* c : {&c4, &c5})
        if (c->monde != 0) ajoute(repere(lrReticule, c->xr, c->yr, c->xr, c->yr, c->monde), c->xr, c->yr);
      // A gap or slope only makes sense between points read on the same axis. With both cursors
      // placed there and the three options set, one click adds five markers.
      if (c4.monde != 0 && c4.monde == c5.monde) {
        const std::pair<ToptionCurseur, TligneRappel> options[] = {
            {coDeltaX, lrX}, {coDeltaY, lrY}, {coPente, lrPente}};
        for (const auto& [o, k] : options)
          if (g.optionCurseur.test(o)) ajoute(repere(k, c4.xr, c4.yr, c5.xr, c5.yr, c4.monde), c4.xr, c4.yr);
      }
      break;
    }
    case curReticuleDataNew: {
      const TCurseurOsc& c4 = g.CurseurOsc[4];
      if (RetireReperesProches(g, pageCourante, x, y, c4.monde < 1 ? 1 : c4.monde)) {
        retire = true;
        return lignes;
      }
      // A cursor never laid on a curve marks nothing.
      if (c4.monde != 0 && c4.indexCourbe >= 0 && c4.indexCourbe < static_cast<int>(g.courbes.size()) &&
          std::isfinite(c4.xr) && std::isfinite(c4.yr))
        ajoute(repere(lrXdeY, c4.xr, c4.yr, c4.xr, c4.yr, c4.monde), c4.xr, c4.yr);
      break;
    }
    default:
      break;
  }
  return lignes;
}

namespace {
template <class F>
void vide(TgrapheKor& g, F genre) {
  // Starts at page 1, so the list of page 0 is left alone.
  for (int p = 1; p <= MaxPages; ++p) {
    std::vector<Tequivalence>& l = g.Equivalences[static_cast<std::size_t>(p)];
    std::erase_if(l, [&](const Tequivalence& e) { return genre(e.ligneRappel); });
  }
  // Erasing from a vector invalidates pointers to its elements, so the current one is dropped,
  // even when nothing was removed.
  g.EquivalenceCourante = nullptr;
}
}  // namespace

void ViderTangentes(TgrapheKor& g) { vide(g, EstTangente); }
void ViderReperes(TgrapheKor& g) { vide(g, EstRepere); }

std::string LigneOrigine(const std::string& nom) { return nom + "0=" + nom + "-δ" + nom; }

// The result's fait stays false on every early return. The checks come before any change, so a
// refused quantity, an origin that is not finite or a busy document leaves everything as it was.
TresultatOrigine ChangeOrigine(int indexX, double origine, TchoixOrigine choix) {
  TresultatOrigine r;
  if (choix == coAnnule) return r;
  Tpage* page = PageCouranteOuRien();
  Tgrandeur* x = IndexGrandeurValide(indexX) ? grandeurs[indexX] : nullptr;
  if (!page || !x || x->genreG != Variable || x->fonct.genreC != g_experimentale) {
    AfficheErreur(messageOrigineExperimentale);
    return r;
  }
  // Subtracting a NaN or an infinity would destroy the whole column.
  if (!std::isfinite(origine)) return r;
  if (DocumentOccupe()) return r;
  if (choix == coDecale) {
    // Shifts the current page only: with an origin of 2, a value of 5 becomes 3. The values are
    // overwritten, so quantities computed from them on this page are recalculated afterwards.
    TVecteur& v = page->ValeurVar[static_cast<std::size_t>(indexX)];
    for (int i = 0; i < page->nmes() && static_cast<std::size_t>(i) < v.size(); ++i)
      v[static_cast<std::size_t>(i)] -= origine;
    FixeModifFichier(true);
    RecalculP(*page);
    r.fait = true;
    return r;
  }
  const std::string nom = x->nom;
  const std::string nomDelta = "δ" + nom;
  int d = IndexNom(nomDelta);
  // An existing constant of that name is reused, which lets the origin be changed again. If the
  // name belongs to another kind of quantity, the change stops before anything is created.
  if (d != GrandeurInconnue && (!grandeurs[d] || grandeurs[d]->genreG != Constante)) {
    AfficheErreur(nomDelta + " existe déjà");
    return r;
  }
  const std::string unite = x->nomUnite();
  if (d == GrandeurInconnue) {
    d = AjouteExperimentale(nomDelta, Constante);
    if (d == GrandeurInconnue) return r;
    // The constant is subtracted from x, so it must have the same unit.
    grandeurs[d]->setNomUnite(unite);
    r.grandeurCreee = true;
    FixeModifFichier(true);
  }
  // Page constants of the other pages stay undefined until given.
  page->ValeurConst[static_cast<std::size_t>(d)] = origine;
  grandeurs[d]->valeurCourante = origine;
  // If the shifted quantity already exists, its definition reads the constant just set and
  // recalculating the page is enough. Otherwise its line is added to the sheet, which is compiled
  // as a whole.
  const int v = IndexNom(nom + "0");
  if (v == GrandeurInconnue) {
    r.ligne = LigneOrigine(nom);
    std::vector<std::string> lignes;
    if (fenetresDocument.valeurs) lignes = fenetresDocument.valeurs->Memo();
    lignes.push_back(r.ligne);
    const TresultatFeuille f = CompileFeuille(lignes);
    // The sheet receives the new text even if compilation failed, so the added line stays visible
    // there.
    if (fenetresDocument.valeurs) fenetresDocument.valeurs->setMemo(lignes);
    // Success requires the quantity to exist as well as a clean compilation. On failure fait
    // remains false, but the constant created above is kept.
    if (!f.succes || IndexNom(nom + "0") == GrandeurInconnue) {
      if (!f.message.empty()) AfficheErreur(f.message);
      return r;
    }
    r.grandeurCreee = true;
    FixeModifFichier(true);
  } else {
    RecalculP(*page);
  }
  r.fait = true;
  return r;
}

