/*
 * Turns the keys and clicks of the graph window into direct actions on the current graph, or into
 * a command returned for the caller to carry out. Touche tries FormShortCut first, and a key left
 * with traitee false goes on to FormKeyDown. There the order is Alt keys, the animation slider,
 * the tool in use, the keys common to the tools, then pointer moves. The deletions by key share
 * supprimeMarques, which keeps the graph's current construction valid while its list is rebuilt.
 * Apart from the keys, a callback set by the constructor runs VerifTriDonnees after a compile and
 * may sort the page and ask for a new fit.
 */
#include "graphwindow/touchesgraphe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "computation/feuille.h"
#include "datawindow/fenetrevaleurs.h"
#include "datawindow/tableauvaleurs.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/annotations.h"
#include "graph/curseurs.h"
#include "graph/equivalences.h"
#include "graph/outilsvue.h"
#include "graphwindow/outilsgraphe.h"
#include "numeric/enumerations.h"
#include "numeric/hooks.h"

namespace {

bool bit(std::uint32_t m, int b) { return ((m >> b) & 1u) != 0; }

// With these tools Suppr may remove a reticle mark near the pointer before it turns to the current
// point.
bool outilMarques(Tcurseur c) {
  return c == curSelect || c == curReticule || c == curReticuleData || c == curReticuleDataNew;
}

// The move of the data cursor's point index by an index key; false for
// any other key.
bool pasIndex(Ttouche t, int& i, int dernier) {
  // The result is not bounded here: pageHaut from 3 gives -7, and the callers clamp it. They also
  // call this on a scratch index just to learn whether the key is an index key.
  switch (t) {
    case Ttouche::pageHaut: i -= 10; break;
    case Ttouche::pageBas: i += 10; break;
    case Ttouche::fin: i = dernier; break;
    case Ttouche::debut: i = 0; break;
    case Ttouche::gauche:
    case Ttouche::bas: --i; break;
    case Ttouche::haut:
    case Ttouche::droite: ++i; break;
    // Enter counts as an index key but leaves the index alone; equivalence uses it to validate a
    // point.
    case Ttouche::entree: break;
    default: return false;
  }
  return true;
}

}  // namespace

TboutonsPermis BoutonsPermis(std::uint32_t menuPermis) {
  TboutonsPermis b;
  // Each button depends on one bit of the mask: 0x28 has bits 5 and 3 set, which allows bornes and
  // modeles only.
  b.animation = bit(menuPermis, 6);
  b.bornes = bit(menuPermis, 5);
  b.modeles = bit(menuPermis, 3);
  b.aideModele = bit(menuPermis, 15);
  return b;
}

TvisibiliteGraphes VisibiliteGraphes(TnbreGraphe n, bool residusItem, bool panneauVisible) {
  TvisibiliteGraphes v;
  v.panelBis = n == DeuxGrVert;
  v.residusNormalisesCB = residusItem && panneauVisible;
  // The third paint box serves both the horizontal two-graph layout and the residuals, so either
  // one shows it. The check box at the line above needs the residuals themselves.
  v.paintBox3 = n == DeuxGrHoriz || (residusItem && panneauVisible);
  return v;
}

TtouchesGraphe::TtouchesGraphe(TgrapheVariab& fenetre) : f(fenetre) {
  // The sort check runs each time a compile has defined the models.
  f.modelisation.rappels.apresCompilation = [this] { VerifTriDonnees(); };
}

// The callback holds this object's address, so it must be removed before the object goes, or the
// next compile would call into a destroyed object. The window f must therefore outlive this one.
TtouchesGraphe::~TtouchesGraphe() { f.modelisation.rappels.apresCompilation = nullptr; }

// ---- Keys -----------------------------------------------------------------------------------

bool TtouchesGraphe::RaccourciAccepte(Ttouche t, const TcontexteTouche& c) const {
  // This test changes nothing, so it can be asked before the key is acted on. FormShortCut uses it
  // for its function keys, Ctrl+Pause and Space, which keeps the two in agreement.
  switch (t) {
    case Ttouche::ctrlPause: return f.Curseur != curSelect;
    case Ttouche::F2: return c.panneauVisible && c.majBtnActif;
    // F3 belongs to the modelling panel even folded: the window keeps it
    // from the main menu's "Ouvrir".
    case Ttouche::F3: return true;
    case Ttouche::F4: return bruitUtilise;
    case Ttouche::F9: return true;
    // Space with the standard tool: the current point counts or not.
    case Ttouche::espace: return f.Curseur == curSelect && f.indexPointCourant >= 0;
    // F10 (saving the cursor positions) has no command in this window: it
    // stays with the main menu.
    default: return false;
  }
}

TeffetTouche TtouchesGraphe::FormShortCut(Ttouche t, const TcontexteTouche& c) {
  TeffetTouche e;
  const int gr = f.indexGrCourant;
  TgrapheKor& g = f.G(gr);
  switch (t) {
    case Ttouche::ctrlPause:
    case Ttouche::F2:
    case Ttouche::F3:
    case Ttouche::F9:
      if (!RaccourciAccepte(t, c)) return e;
      e.traitee = true;
      // Folded, the panel is unfolded (as F9 does) rather than fitting.
      if (t == Ttouche::F3 && !c.panneauVisible) {
        e.commande = TcommandeTouche::basculePanneau;
        return e;
      }
      e.commande = t == Ttouche::ctrlPause ? TcommandeTouche::outilSelect
                   : t == Ttouche::F2      ? TcommandeTouche::majBtn
                   : t == Ttouche::F3      ? TcommandeTouche::ajuste
                                           : TcommandeTouche::basculePanneau;
      // The tool is changed here already; the command outilSelect only reports it to the caller.
      if (t == Ttouche::ctrlPause) {
        f.SetCurseur(curSelect);
        if (f.rappels.redessine) f.rappels.redessine(gr);
      }
      return e;
    case Ttouche::F4:
      if (!RaccourciAccepte(t, c)) return e;
      e.traitee = true;
      e.commande = RandomBtnClick();
      return e;
    case Ttouche::espace:
      if (!RaccourciAccepte(t, c)) return e;
      e.traitee = f.BasculePointCourant();
      return e;
    case Ttouche::suppr:
      // Suppr removes by priority: the selected drawing, then a reticle mark near the pointer,
      // then the current point. Each success returns at once, so one press does not go on to the
      // next kind.
      if (f.Curseur == curSelect && g.DessinCourant) {
        SupprimeDessin(gr, g.DessinCourant);
        e.traitee = true;
        return e;
      }
      if (outilMarques(f.Curseur) && c.dedans() && SupprimeMarqueReticule(gr, c.x, c.y)) {
        e.traitee = true;
        return e;
      }
      // If no point is removed, Touche passes the key to FormKeyDown, which also looks for other
      // marks and drawings near the pointer.
      e.traitee = f.SupprimePointCourant();
      return e;
    default: return e;
  }
}

TeffetTouche TtouchesGraphe::FormKeyDown(Ttouche t, const TcontexteTouche& c) {
  TeffetTouche e;
  // Any other key with Alt stops here unhandled, so Alt with an arrow does not move the pointer.
  if (c.alt) {
    if (t == Ttouche::lettreC) e.commande = TcommandeTouche::coordonnees;
    else if (t == Ttouche::lettreI) e.commande = TcommandeTouche::imprime;
    e.traitee = e.commande != TcommandeTouche::aucune;
    return e;
  }
  // During a parameter animation the current parameter's slider takes the keys.
  if (animateur && animateur->mode == maParam) {
    const TeffetTouche r = curseurAnimation(t, c);
    if (r.traitee) return r;
  }
  // What follows relies on the pointer's position in the graph or moves the pointer.
  if (!c.dedans()) return e;
  const int gr = f.indexGrCourant;
  TgrapheKor& g = f.G(gr);
  switch (f.Curseur) {
    case curTexte:
    case curLigne:
      if (t == Ttouche::echap) {
        // The annotation being drawn is dropped.
        f.outils.LibereDessinNouveau();
        // The graph's references are cleared along with the new drawing, so that the repaint does
        // not start from one that was dropped.
        g.DessinCourant = nullptr;
        g.posDessinCourant = sdNone;
        g.marques.cadreDessin = false;
        if (f.rappels.redessine) f.rappels.redessine(gr);
        e.traitee = true;
        return e;
      }
      break;
    // While an axis limit is being set, the keys below are not handled, not even Escape.
    case curXMini:
    case curXMaxi:
    case curYMini:
    case curYMaxi: return e;
    case curEfface:
    case curReticule:
    case curReticuleDataNew:
      // Escape leaves the tool here; for tools without a case of their own it only reaches the
      // common handling, which puts the pointer back.
      if (t == Ttouche::echap) {
        f.SetCurseur(curSelect);
        e.traitee = true;
        e.commande = TcommandeTouche::outilSelect;
        return e;
      }
      break;
    case curReticuleData: {
      if (t == Ttouche::echap) {
        f.SetCurseur(curSelect);
        e.traitee = true;
        e.commande = TcommandeTouche::outilSelect;
        return e;
      }
      TeffetTouche r = reticuleData(t, c);
      // When no data cursor is picked the key continues below, so an arrow then moves the pointer
      // instead.
      if (r.traitee) return r;
      break;
    }
    case curEquivalence: {
      // The pointer is not passed: the starting point comes from the current construction.
      TeffetTouche r = equivalence(t);
      if (r.traitee) return r;
      break;
    }
    default: break;
  }
  // Keys common to every tool.
  switch (t) {
    case Ttouche::retourArriere:
    case Ttouche::suppr:
    case Ttouche::decimalPave:
      // Only the standard tool looks for marks and drawings near the pointer; the other tools go
      // straight to the current point. Marks come before drawings, and the point is tried last.
      if (f.Curseur == curSelect) {
        if (SupprimeMarquesProches(gr, c.x, c.y)) {
          e.traitee = true;
          return e;
        }
        // SetDessinCourant leaves its choice in g.DessinCourant, which is why that field is tested
        // next.
        SetDessinCourant(g, c.x, c.y);
        if (g.DessinCourant) {
          SupprimeDessin(gr, g.DessinCourant);
          e.traitee = true;
          return e;
        }
      }
      e.traitee = f.SupprimePointCourant();
      return e;
    case Ttouche::echap:
      e.traitee = true;
      e.commande = TcommandeTouche::replacePointeur;
      return e;
    default: break;
  }
  // Arrows and keypad digits are brought to the same view keys, so both give the same step.
  TtoucheVue v;
  switch (t) {
    case Ttouche::pageHaut: v = TtoucheVue::pageHaut; break;
    case Ttouche::pageBas: v = TtoucheVue::pageBas; break;
    case Ttouche::gauche:
    case Ttouche::pave4: v = TtoucheVue::gauche; break;
    case Ttouche::droite:
    case Ttouche::pave6: v = TtoucheVue::droite; break;
    case Ttouche::haut:
    case Ttouche::pave8: v = TtoucheVue::haut; break;
    case Ttouche::bas:
    case Ttouche::pave2: v = TtoucheVue::bas; break;
    default: return e;
  }
  const TPoint pas = PasTouche(v, c.shift);
  // Here dx and dy are a displacement for the caller to apply to the pointer.
  e.dx = pas.x;
  e.dy = pas.y;
  e.traitee = true;
  e.commande = TcommandeTouche::deplacePointeur;
  return e;
}

TeffetTouche TtouchesGraphe::reticuleData(Ttouche t, const TcontexteTouche& c) {
  TeffetTouche e;
  const Tpage* p = PageCouranteOuRien();
  if (!p || p->nmes() <= 0) return e;
  const int dernier = p->nmes() - 1;
  TgrapheKor& g = f.G(f.indexGrCourant);
  int i = 0;
  {
    // Only an index key picks the data cursor.
    int essai = 0;
    if (!pasIndex(t, essai, dernier)) return e;
  }
  GetCurseurProche(g, c.x, c.y, true);
  // The choice made by GetCurseurProche is read from g.cCourant; a number below 4 is not treated
  // as a data cursor, and the key is given back unhandled.
  if (g.cCourant < 4 || g.cCourant > NbreCurseurs) return e;
  const TCurseurOsc& curseur = g.CurseurOsc[static_cast<std::size_t>(g.cCourant)];
  const int depart = curseur.index;
  i = depart;
  pasIndex(t, i, dernier);
  // With 15 points, pageBas from point 10 asks for 20 and gets 14. The loop below then walks back
  // towards 10 while points are not kept, and ends at 10 at the latest.
  i = std::clamp(i, 0, dernier);
  // The keys stop at the last point towards where they go that the painting
  // keeps (inside the range, in a zoomed view): the grid, the reticle drawn
  // and the current point then name one point.
  const int retour = i > depart ? -1 : 1;
  while (i != depart && !PointCurseurDataGarde(g, curseur, i)) i += retour;
  f.SelectPointCourant(i, 0);
  SetSegmentReal(g, i);
  // The grid is filled after the cursor has been moved, so it shows the new point.
  if (f.outils.grilleVisible) f.outils.GrilleReticuleData(g);
  if (f.rappels.redessine) f.rappels.redessine(f.indexGrCourant);
  e.traitee = true;
  return e;
}

TeffetTouche TtouchesGraphe::equivalence(Ttouche t) {
  TeffetTouche e;
  const Tpage* p = PageCouranteOuRien();
  const int gr = f.indexGrCourant;
  TgrapheKor& g = f.G(gr);
  // Without a current construction there is no point to start from, and the key falls through to
  // the common handling.
  if (!p || p->nmes() <= 0 || !g.EquivalenceCourante) return e;
  const int dernier = p->nmes() - 1;
  {
    int essai = 0;
    if (!pasIndex(t, essai, dernier)) return e;
  }
  // The point of the tool curve nearest the construction's point.
  const Tequivalence& courante = *g.EquivalenceCourante;
  int px = 0, py = 0;
  // The construction's real coordinates are converted to pixels first, because the nearest point
  // is searched for on the screen.
  g.WindowRT(courante.ve, courante.phe, 1, px, py);
  int i = ::PointProche(g, px, py, g.indexCourbeEquivalence, true, courante.ligneRappel == lrTangente);
  ToutilsGraphe& o = f.outils;
  if (t == Ttouche::entree) {
    // Enter adds a construction at the nearest point; the other index keys only preview a point
    // through the buffer EquivalenceTampon. Enter needs a point to have been found.
    if (i < 0) return e;
    AjouteEquivalence(g, i, true);
    if (g.indexCourbeEquivalence >= 0) f.SelectPointCourant(i, g.indexCourbeEquivalence);
    o.RazPanneaux();
    if (o.grilleVisible) o.GrilleDepuisStatut(g);
  } else {
    pasIndex(t, i, dernier);
    // The clamp also covers a search that found nothing: -1 moved one step left becomes -2, then
    // 0.
    i = std::clamp(i, 0, dernier);
    // The tangent mark is off while the buffer takes its new values and is set again before the
    // redraw.
    g.marques.tangente = false;
    SetValeurEquivalence(g, i);
    o.RazPanneaux();
    if (o.grilleVisible) {
      const Tequivalence& tampon = g.EquivalenceTampon;
      Tgrandeur* ax = g.monde[0].Axe;
      Tgrandeur* ay = g.monde[1].Axe;
      // The grid reads the buffer, so SetValeurEquivalence must come first. An axis without a
      // quantity gives an empty cell.
      o.grille = {{"", "n°" + std::to_string(i)},
                  {"", ax ? ax->formatNomEtUnite(tampon.ve, false) : std::string()},
                  {"", ay ? ay->formatNomEtUnite(tampon.phe, false) : std::string()},
                  {"", g.UnitePente.FormatValeurPente(tampon.pente)}};
    }
    g.marques.tangente = true;
  }
  if (f.rappels.redessine) f.rappels.redessine(gr);
  e.traitee = true;
  return e;
}

TeffetTouche TtouchesGraphe::Touche(Ttouche t, const TcontexteTouche& c) {
  // The shortcuts are tried first and most do not look at the pointer, so they also work when it
  // is outside the graph.
  TeffetTouche e = FormShortCut(t, c);
  if (e.traitee) return e;
  return FormKeyDown(t, c);
}

// ---- Deletions --------------------------------------------------------------------------------

bool TtouchesGraphe::supprimeMarques(int indexGr, const std::function<bool(const Tequivalence&)>& choisie,
                                     bool premiereSeulement) {
  // The page number is used as an index into the graph's lists, so it is checked before anything
  // is read.
  if (pageCourante < 0 || pageCourante > MaxPages) return false;
  TgrapheKor& g = f.G(indexGr);
  auto& liste = g.Equivalences[static_cast<std::size_t>(pageCourante)];
  // The current construction is followed by its place, which moves when
  // marks before it are removed.
  std::ptrdiff_t courante = -1;
  // The match is made by address. A current construction that is not an element of this list
  // leaves courante at -1 and is not touched afterwards.
  for (std::size_t k = 0; k < liste.size(); ++k)
    if (g.EquivalenceCourante == &liste[k]) courante = static_cast<std::ptrdiff_t>(k);
  std::vector<Tequivalence> gardees;
  gardees.reserve(liste.size());
  bool supprimee = false;
  std::ptrdiff_t nouvelle = -1;
  for (std::size_t k = 0; k < liste.size(); ++k) {
    // With premiereSeulement, the predicate is no longer consulted once a mark has been removed,
    // and the rest are kept.
    if ((!premiereSeulement || !supprimee) && choisie(liste[k])) {
      supprimee = true;
      continue;
    }
    // If the current one is at place 2 and the mark at place 0 goes, one mark has been kept before
    // it, so its new place is 1.
    if (static_cast<std::ptrdiff_t>(k) == courante) nouvelle = static_cast<std::ptrdiff_t>(gardees.size());
    gardees.push_back(liste[k]);
  }
  // When nothing matched, the old list stays as it was, its addresses remain valid and no redraw
  // is asked for.
  if (!supprimee) return false;
  // The list takes over the storage of gardees, so old element addresses are void. The pointer is
  // set again from its new place, or to null when the current construction was itself removed.
  liste = std::move(gardees);
  if (courante >= 0) g.EquivalenceCourante = nouvelle >= 0 ? &liste[static_cast<std::size_t>(nouvelle)] : nullptr;
  if (f.rappels.redessine) f.rappels.redessine(indexGr);
  return true;
}

bool TtouchesGraphe::SupprimeMarqueReticule(int indexGr, int x, int y) {
  const TgrapheKor& g = f.G(indexGr);
  return supprimeMarques(
      indexGr,
      [&](const Tequivalence& e) {
        // Only free reticle marks qualify, and the first match in list order is removed even if
        // another lies closer. The distance is |dx| + |dy| in pixels, measured after conversion
        // through world 1.
        if (e.ligneRappel != lrReticule) return false;
        int xi = 0, yi = 0;
        g.WindowRT(e.ve, e.phe, 1, xi, yi);
        return std::abs(xi - x) + std::abs(yi - y) < distanceMarque;
      },
      true);
}

bool TtouchesGraphe::SupprimeMarquesProches(int indexGr, int x, int y) {
  const TgrapheKor& g = f.G(indexGr);
  return supprimeMarques(
      indexGr,
      [&](const Tequivalence& e) {
        // Unlike SupprimeMarqueReticule, this accepts every kind of mark and tests its three
        // points; all the marks within reach go in one press.
        const double points[3][2] = {{e.x1, e.y1}, {e.x2, e.y2}, {e.ve, e.phe}};
        for (const auto& pt : points) {
          int xi = 0, yi = 0;
          g.WindowRT(pt[0], pt[1], 1, xi, yi);
          if (std::abs(xi - x) + std::abs(yi - y) < distanceMarque) return true;
        }
        return false;
      },
      false);
}

void TtouchesGraphe::SupprimeDessin(int indexGr, Tdessin* d) {
  TgrapheKor& g = f.G(indexGr);
  ::SupprimeDessin(g, d);
  // The selection is cleared after the deletion so that it cannot keep pointing at the removed
  // drawing.
  g.DessinCourant = nullptr;
  g.posDessinCourant = sdNone;
  if (f.rappels.redessine) f.rappels.redessine(indexGr);
}

// ---- Commands -----------------------------------------------------------------------------------

bool TtouchesGraphe::VerifTriDonnees() {
  // Offers to sort the page when a model's range of points does not match an interval of its
  // abscissa. Returns true only when the sort was done; prevenirTri at false, as after a refusal,
  // keeps the question from being asked.
  if (!f.prevenirTri || !f.modelisation.etatModele.test(ModeleDefini)) return false;
  Tpage* p = PageCouranteOuRien();
  if (!p) return false;
  const int n = p->nmes();
  if (n < 2 || n > maxPointsVerifTri) return false;
  // The abscissa column of a model, null when it is not a page column.
  auto colonne = [&](TcodeGrandeur ix) -> const TVecteur* {
    if (ix >= NbreSlots || !grandeurs[static_cast<std::size_t>(ix)]) return nullptr;
    const TVecteur& v = p->ValeurVar[static_cast<std::size_t>(ix)];
    // The column must hold n values, because the loops below index it from 0 to n - 1 without
    // further tests.
    return v.size() >= static_cast<std::size_t>(n) ? &v : nullptr;
  };
  auto bornes = [&](int m, int& debut, int& fin) {
    debut = std::clamp(p->Debut[static_cast<std::size_t>(m)], 0, n - 1);
    fin = p->Fin[static_cast<std::size_t>(m)];
    // A negative end, or one past the data, stands for the last point: with n = 20, -1 becomes 19.
    if (fin < 0 || fin > n - 1) fin = n - 1;
  };
  TcodeGrandeur abscisse = GrandeurInconnue;
  for (int m = 1; m <= std::min(NbreModele, MaxModeles) && abscisse == GrandeurInconnue; ++m) {
    const Tmodele* M = modeles[static_cast<std::size_t>(m)];
    // A model whose abscissa is already the sort variable needs no question.
    if (!M || M->indexX == indexVarTri) continue;
    const TVecteur* x = colonne(M->indexX);
    if (!x) continue;
    const int debutBrut = p->Debut[static_cast<std::size_t>(m)], finBrut = p->Fin[static_cast<std::size_t>(m)];
    // The raw bounds are tested because a range that covers the whole page takes in the same
    // points in any order.
    if (!(debutBrut > 0 || (finBrut >= 0 && finBrut < n - 1))) continue;
    int debut = 0, fin = 0;
    bornes(m, debut, fin);
    double lo = (*x)[static_cast<std::size_t>(debut)], hi = (*x)[static_cast<std::size_t>(fin)];
    if (lo > hi) std::swap(lo, hi);
    bool aTrier = false;
    for (int k = 0; k < n && !aTrier; ++k) {
      const double v = (*x)[static_cast<std::size_t>(k)];
      // For abscissas 1, 2, 3, 2.5 and a range of points 0 to 2, the interval is 1 to 3. Point 3
      // is outside the range but its 2.5 lies inside the interval, so a sort is proposed. Values
      // equal to an end do not count.
      if (k < debut || k > fin) aTrier = lo < v && v < hi;
      else if (k > debut && k < fin) aTrier = v < lo || v > hi;
    }
    if (aTrier) abscisse = M->indexX;
  }
  if (abscisse == GrandeurInconnue) return false;
  const std::string nom = grandeurs[static_cast<std::size_t>(abscisse)]->nom;
  if (!Confirmation(questionTri + nom + " ?")) {
    f.prevenirTri = false;
    return false;
  }
  // The values at the ends of the ranges on that abscissa, found again once
  // the rows have moved.
  struct Tplage {
    int modele;
    double debut, fin;
  };
  std::vector<Tplage> plages;
  // The column exists, since the search above accepted it. It is read only before the sort;
  // afterwards it is fetched again by name.
  const TVecteur& x = *colonne(abscisse);
  for (int m = 1; m <= std::min(NbreModele, MaxModeles); ++m) {
    const Tmodele* M = modeles[static_cast<std::size_t>(m)];
    // Every model on this abscissa is recorded, not only the one that raised the question, because
    // the sort moves the rows for all of them.
    if (!M || M->indexX != abscisse) continue;
    int debut = 0, fin = 0;
    bornes(m, debut, fin);
    plages.push_back({m, x[static_cast<std::size_t>(debut)], x[static_cast<std::size_t>(fin)]});
  }
  TrierVariables(abscisse);
  // Sorting may have made the quantity the first column.
  const TcodeGrandeur apres = IndexNom(nom);
  if (const TVecteur* xt = colonne(apres)) {
    // The scan runs from the end, so among equal values the last row is taken: 2 in 1, 2, 2, 3
    // gives row 2. A value that is not found leaves the old index.
    auto derniere = [&](double v, int defaut) {
      for (int k = n - 1; k >= 0; --k)
        if ((*xt)[static_cast<std::size_t>(k)] == v) return k;
      return defaut;
    };
    for (const Tplage& pl : plages) {
      auto& debut = p->Debut[static_cast<std::size_t>(pl.modele)];
      auto& fin = p->Fin[static_cast<std::size_t>(pl.modele)];
      debut = derniere(pl.debut, debut);
      fin = derniere(pl.fin, fin);
      // On data that was decreasing, the start of the range comes after its end once sorted, hence
      // the swap.
      if (debut > fin) std::swap(debut, fin);
    }
  }
  // The compiled models may name the moved column: the fit that asked
  // stops here and a new one, compiled again, follows the notification.
  f.modelisation.etatModele.reset();
  if (posteMaj) posteMaj(MajGrandeur);
  if (f.rappels.posteCalcul) f.rappels.posteCalcul(TcodeCalcul::ajuste);
  return true;
}

TcommandeTouche TtouchesGraphe::RandomBtnClick() {
  // During an animation, its frame is computed again with new draws.
  if (animateur && animateur->mode != maAucune) return TcommandeTouche::imageAnimation;
  // The draws are renewed before the notification, so that whatever recomputes in response uses
  // the new ones. During an animation neither call is made here, and the returned command leaves
  // the work to the caller.
  NouveauTirage();
  NotifieMaj(MajValeur);
  return TcommandeTouche::tirage;
}

TeffetTouche TtouchesGraphe::curseurAnimation(Ttouche t, const TcontexteTouche& c) const {
  TeffetTouche e;
  // animateur is used without a test: the caller must have checked it, as FormKeyDown does.
  const Tanimateur& a = *animateur;
  if (a.NbreParamAnim < 1 || a.ParamAnimCourant < 0 || a.ParamAnimCourant >= NbreParamAnimes) return e;
  const int maxi = a.maxiCourant();
  int k = a.position[static_cast<std::size_t>(a.ParamAnimCourant)];
  // Shift makes an arrow step as long as a page step, 8 positions; it does not change the page
  // keys.
  const int pas = c.shift ? 8 : 1;
  switch (t) {
    case Ttouche::fin: k = maxi; break;
    case Ttouche::debut: k = 0; break;
    case Ttouche::gauche:
    case Ttouche::bas: k -= pas; break;
    case Ttouche::pageBas: k -= 8; break;
    case Ttouche::haut:
    case Ttouche::droite: k += pas; break;
    case Ttouche::pageHaut: k += 8; break;
    default: return e;
  }
  e.traitee = true;
  e.commande = TcommandeTouche::curseurAnimation;
  // dx carries the position wanted, not a displacement, and the animation itself is not changed
  // here. With a maximum of 100, Shift and right from 97 give 105, returned as 100. A key at the
  // limit is still handled, so it does not move the pointer.
  e.dx = std::clamp(k, 0, maxi);
  return e;
}

bool TtouchesGraphe::PaintBoxClick(int index) {
  if (f.nbreGraphe == UnGr || index < 1 || index > 3 || index == f.indexGrCourant) return false;
  f.indexGrCourant = index;
  // All the visible graphs are redrawn, not just the one clicked, because the framed title leaves
  // one graph for another.
  for (int i = 1; i <= 3; ++i)
    if (f.grapheVisible(i) && f.rappels.redessine) f.rappels.redessine(i);
  return true;
}

bool TtouchesGraphe::TitreEncadre(int i) const { return f.nbreGraphe != UnGr && i == f.indexGrCourant; }

bool ToucheDuReticule(Ttouche t, Tcurseur outil) {
  // Space and F10 are in this list although RaccourciAccepte refuses them under the reticle tools,
  // so a caller has to ask both functions to know whether such a key is wanted.
  if (outil != curReticule && outil != curReticuleData && outil != curReticuleDataNew) return false;
  switch (t) {
    case Ttouche::gauche: case Ttouche::droite: case Ttouche::haut: case Ttouche::bas:
    case Ttouche::pageHaut: case Ttouche::pageBas: case Ttouche::espace: case Ttouche::F10:
      return true;
    default: return false;
  }
}
