// Cursors, reticles, bounds and hit tests of a graph.
#include "graph/curseurs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "graph/equivalences.h"
#include "numeric/formatnombre.h"
#include "numeric/modules.h"

// Finds what lies under a pixel, moves the cursors and fit bounds, and draws the marks that show
// them. Most hit tests project stored points to pixels with WindowRT and keep the nearest one
// under a threshold that tightens at every closer hit. GetCurseurProche or InitReticule selects
// g.cCourant, which SetSegmentInt and SetSegmentReal then move and SetStatusReticuleData takes as
// the reference for differences. These operations record positions in g.CurseurOsc and switches in
// g.marques, and DessineMarques reads both back when it draws. A cursor needs a valid world and
// curve index before its values can be refreshed.
bool bornesPermises = true;

namespace {

void razCurseurs() {
  bornesPermises = true;
}
// The comma expression calls EnregistreRaz while statics are initialised; the constant itself
// exists only to trigger that call.
const bool razEnregistreCurseurs = (EnregistreRaz(razCurseurs), true);

// The shorter column decides, so an index below this count is valid in both valX and valY.
int nbrePointsCourbe(const TCourbe& c) {
  return static_cast<int>(std::min(c.valX.size(), c.valY.size()));
}

// Points first..last of the curve that exist.
void bornesCourbe(const TCourbe& c, int& premier, int& dernier) {
  // With DebutC = -1, finC = 12 and 10 points the range becomes 0..9. A curve without points gives
  // dernier = -1, so loops over the range simply do not run.
  premier = std::max(c.DebutC, 0);
  dernier = std::min(c.finC, nbrePointsCourbe(c) - 1);
}

int distance(int x, int y, int xi, int yi) { return std::abs(x - xi) + std::abs(y - yi); }

// The range is tested before the array is read, so callers can pass a cursor's world number
// unchecked. World 0 carries the abscissa, the others the ordinates.
bool mondeDefini(const TgrapheKor& g, int m) {
  return m >= 0 && m <= MaxMondes && g.monde[static_cast<std::size_t>(m)].defini;
}

// Does no range check: the index must already be known to be valid.
TCurseurOsc& curseur(TgrapheKor& g, int i) { return g.CurseurOsc[static_cast<std::size_t>(i)]; }

}  // namespace

bool TmarquesGraphe::aucune() const {
  for (bool c : curseur)
    if (c) return false;
  // Every kind of mark has to be tested here, otherwise a graph showing only that kind would be
  // reported as having none.
  return !ecart && !pente && bornes.empty() && !rectangle && !ligne && !cadreDessin &&
         !tangente && !origine;
}

// ---- Point and curve hit tests -------------------------------------------------------------

int PointProche(const TgrapheKor& g, int& x, int& y, int indexCourbe, bool limite, bool Xseul) {
  // SetSegmentInt passes a cursor's curve index as it is, so an index that designates no curve is
  // an ordinary miss and leaves x and y alone.
  if (indexCourbe < 0 || indexCourbe >= static_cast<int>(g.courbes.size())) return -1;
  const TCourbe& c = *g.courbes[static_cast<std::size_t>(indexCourbe)];
  int premier = 0, dernier = nbrePointsCourbe(c) - 1;
  // Without limite, the range ignores DebutC and finC but stops at the page's own number of
  // points, even if the columns are longer. With no current page, the whole columns are searched.
  if (limite) bornesCourbe(c, premier, dernier);
  else if (const Tpage* p = PageCouranteOuRien()) dernier = std::min(dernier, p->nmes() - 1);
  // The nearest pixel is kept in xr, yr because x and y must remain the reference for every
  // distance until the loop ends. Starting at 64 with a strict comparison accepts 63 and refuses
  // 64; among equal distances the lowest index wins.
  int meilleure = 64, resultat = -1, xr = x, yr = y;
  for (int i = premier; i <= dernier; ++i) {
    int xi, yi;
    g.WindowRT(c.valX[static_cast<std::size_t>(i)], c.valY[static_cast<std::size_t>(i)], c.iMondeC,
               xi, yi);
    // Xseul ignores the vertical gap while choosing, yet y is still moved to the chosen point's
    // pixel.
    const int d = Xseul ? std::abs(x - xi) : distance(x, y, xi, yi);
    if (d < meilleure) {
      meilleure = d;
      resultat = i;
      xr = xi;
      yr = yi;
    }
  }
  if (resultat >= 0) {
    x = xr;
    y = yr;
  }
  return resultat;
}

namespace {

// The threshold is passed by value and carried on from one curve to the next, so the result is the
// curve of the nearest point overall, not the first curve within reach. Equal distances keep the
// earlier curve.
int courbeProche(const TgrapheKor& g, int x, int y, int seuil, bool modeles) {
  int resultat = -1;
  for (std::size_t k = 0; k < g.courbes.size(); ++k) {
    const TCourbe& c = *g.courbes[k];
    if (c.Page != pageCourante) continue;
    if (modeles && (c.IndexModele != 1 || c.CourbeExp)) continue;
    int premier, dernier;
    bornesCourbe(c, premier, dernier);
    for (int i = premier; i <= dernier; ++i) {
      int xi, yi;
      g.WindowRT(c.valX[static_cast<std::size_t>(i)], c.valY[static_cast<std::size_t>(i)],
                 c.iMondeC, xi, yi);
      const int d = distance(x, y, xi, yi);
      if (d < seuil) {
        seuil = d;
        resultat = static_cast<int>(k);
      }
    }
  }
  return resultat;
}

}  // namespace

int CourbeProche(const TgrapheKor& g, int x, int y) {
  // Integer division: a plot 400 px high gives a limit of 66, so a point must be at most 65 px
  // away.
  return courbeProche(g, x, y, g.LimiteCourbe.Height() / 6, false);
}

int CourbeProcheLisse(const TgrapheKor& g, int x, int y) { return CourbeProche(g, x, y); }

int CourbeModeleProche(const TgrapheKor& g, int x, int y) {
  return courbeProche(g, x, y, 64, true);
}

int CoordProche(const TgrapheKor& g, int x, int y) {
  const int k = CourbeProche(g, x, y);
  if (k < 0) return 1;
  const TCourbe& c = *g.courbes[static_cast<std::size_t>(k)];
  // Slots are numbered from 1, and the cap at MaxOrdonnees keeps the index inside the array
  // whatever NbreOrdonnee says.
  for (int i = 1; i <= std::min(g.NbreOrdonnee, MaxOrdonnees); ++i) {
    const TCoordonnee& s = g.coordonnee[static_cast<std::size_t>(i)];
    // Both quantities must match, since slots may share an ordinate and differ by their abscissa.
    if (GrandeurDuSlot(s.codeX) == c.varX && GrandeurDuSlot(s.codeY) == c.varY) return i;
  }
  return 1;
}

TindiceMonde MondeProche(const TgrapheKor& g, int, int y) {
  TindiceMonde r = 1;
  for (int m = 1; m <= MaxMondes; ++m) {
    const Tmonde& w = g.monde[static_cast<std::size_t>(m)];
    if (w.defini && w.courbeTop < y && y < w.courbeBottom) r = m;
  }
  return r;
}

int PointProcheReal(const TgrapheKor& g, double x, double y, const TCourbe& Acourbe,
                    TindiceMonde m) {
  if (m < 0 || m > MaxMondes) return -1;
  const Tmonde& w = g.monde[static_cast<std::size_t>(m)];
  // Starts as the widest difference accepted, then serves as the best difference found so far. It
  // is measured in the units of the stored values, not in those of the axis.
  double tolerance;
  switch (w.Graduation) {
    // A linear axis from 0 to 20 accepts differences under 5.
    case gLin: tolerance = (w.maxi - w.mini) / 4; break;
    // On a logarithmic axis maxi is an exponent: maxi = 3 gives 10^2.5, about 316, for values that
    // reach 1000.
    case gLog: tolerance = std::pow(10.0, w.maxi - 0.5); break;
    // Bounds of an inverse axis are reciprocals of the values: 0.1 and 0.5 stand for 10 and 2, so
    // the tolerance is (10 - 2) / 4 = 2.
    case gInv: tolerance = (1 / w.mini - 1 / w.maxi) / 4; break;
    case gdB:
      // An abscissa in decibels has no tolerance of its own: no match.
      if (m == 0) return -1;
      // Bounds are in decibels while the column holds plain amplitudes. From 0 to 40 dB this gives
      // 10^1.5 - 10^-0.5, about 31.3.
      tolerance = std::pow(10.0, w.maxi / 20 - 0.5) - std::pow(10.0, w.mini / 20 - 0.5);
      break;
    default: return -1;
  }
  const TcolonneCourbe& v = m == 0 ? Acourbe.valX : Acourbe.valY;
  const double cible = m == 0 ? x : y;
  int premier, dernier;
  bornesCourbe(Acourbe, premier, dernier);
  int resultat = -1;
  for (int i = premier; i <= dernier; ++i) {
    const double d = std::abs(v[static_cast<std::size_t>(i)] - cible);
    // A NaN in the column fails this comparison, so undefined points are passed over.
    if (d < tolerance) {
      tolerance = d;
      resultat = i;
    }
  }
  return resultat;
}

void PointProcheNew(TgrapheKor& g, int x, int y) {
  TCurseurOsc& c4 = curseur(g, 4);
  const int largeur = g.LimiteCourbe.Width();
  // Tries to put cursor 4 on curve k and returns whether it did. The cursor is written only on
  // success, so a failed try leaves it where it was.
  auto essai = [&](int k) {
    if (k < 0 || k >= static_cast<int>(g.courbes.size())) return false;
    const TCourbe& c = *g.courbes[static_cast<std::size_t>(k)];
    int seuil = largeur / 4, xb = 0, yb = 0;
    // finE is used as a count of drawn pixels and is capped by both pixel columns, so each index
    // below n can be read in either.
    const int n = std::min({c.finE, static_cast<int>(c.valXe.size()), static_cast<int>(c.valYe.size())});
    // The nearest place of the drawn line, between its points too: a
    // straight model line is drawn through a few points only, and the
    // reticle follows the mouse along it, not from one point to the next.
    auto essaiPoint = [&](int xi, int yi) {
      const int d = distance(x, y, xi, yi);
      if (d < seuil) {
        seuil = d;
        xb = xi;
        yb = yi;
      }
    };
    for (int i = 0; i < n; ++i) {
      const int xa = c.valXe[static_cast<std::size_t>(i)], ya = c.valYe[static_cast<std::size_t>(i)];
      essaiPoint(xa, ya);
      if (i + 1 >= n) break;
      const int xs = c.valXe[static_cast<std::size_t>(i + 1)], ys = c.valYe[static_cast<std::size_t>(i + 1)];
      const double dx = xs - xa, dy = ys - ya, l2 = dx * dx + dy * dy;
      // Two successive points on the same pixel have no direction; skipping them avoids dividing
      // by zero below.
      if (l2 <= 0) continue;
      // u is the position of the mouse's perpendicular foot along the segment. From (0,0) to
      // (10,0) with the mouse at (4,3), u = 40 / 100 = 0.4, the foot is (4,0) and the distance 3.
      const double u = ((x - xa) * dx + (y - ya) * dy) / l2;
      // A foot outside the segment adds nothing, because both ends are tried as points themselves.
      if (u <= 0 || u >= 1) continue;
      essaiPoint(static_cast<int>(std::lround(xa + u * dx)), static_cast<int>(std::lround(ya + u * dy)));
    }
    // The search opens at a quarter of the plot width, but a curve is accepted only under an
    // eighth: on an 800 px plot, a best distance of 120 is refused and 99 accepted.
    if (seuil >= largeur / 8) return false;
    c4.xi = xb;
    c4.yi = yb;
    c4.indexCourbe = k;
    c4.monde = c.iMondeC;
    g.MondeRT(xb, yb, c4.monde, c4.xr, c4.yr);
    return true;
  };
  // The cursor's present curve is tried first, so the reticle stays on it while it is within
  // reach, even if another curve is closer. Otherwise the first suitable curve in list order is
  // taken, not the nearest.
  if (!essai(c4.indexCourbe)) {
    for (int k = 0; k < static_cast<int>(g.courbes.size()); ++k) {
      const TCourbe& c = *g.courbes[static_cast<std::size_t>(k)];
      if (k == c4.indexCourbe || c.Page != pageCourante || !c.trace.test(trLigne) || c.finE <= 0)
        continue;
      if (essai(k)) break;
    }
  }
  g.marques.curseur[4] = true;
  // When no curve was within reach the cursor keeps its pixel, and its world values are worked out
  // again here from that pixel.
  if (mondeDefini(g, 0) && mondeDefini(g, c4.monde)) g.MondeRT(c4.xi, c4.yi, c4.monde, c4.xr, c4.yr);
}

void GetCurseurProche(TgrapheKor& g, int x, int y, bool force) {
  g.cCourant = 0;
  for (int i = 4; i <= 5; ++i) {
    const TCurseurOsc& c = curseur(g, i);
    if (c.indexCourbe >= 0 && distance(x, y, c.xi, c.yi) < 5) g.cCourant = i;
  }
  if (force && g.cCourant == 0) {
    const TCurseurOsc& c4 = curseur(g, 4);
    const TCurseurOsc& c5 = curseur(g, 5);
    // Cursor 4 is the default: cursor 5 is taken only if it sits on a curve and is strictly
    // nearer, so a tie goes to 4.
    g.cCourant = c5.indexCourbe >= 0 &&
                         distance(x, y, c5.xi, c5.yi) < distance(x, y, c4.xi, c4.yi)
                     ? 5
                     : 4;
  }
}

bool GetReticuleModeleProche(const TgrapheKor& g, int x, int y) {
  return distance(x, y, g.CurseurOsc[1].xi, g.CurseurOsc[1].yi) < 5;
}

int SupprReticule(TgrapheKor& g, int x, int y) {
  // The page number indexes the equivalence lists, so it is checked before the list is taken.
  if (pageCourante < 0 || pageCourante > MaxPages) return 1;
  auto& liste = g.Equivalences[static_cast<std::size_t>(pageCourante)];
  int meilleure = 16;
  // The choice is only recorded during the scan and the removal comes after it, so the list is not
  // changed while it is being walked. -1 means that none was close enough.
  std::ptrdiff_t choisie = -1;
  for (std::size_t k = 0; k < liste.size(); ++k) {
    int xi, yi;
    g.WindowRT(liste[k].ve, liste[k].phe, 1, xi, yi);
    const int d = distance(x, y, xi, yi);
    if (d < meilleure) {
      meilleure = d;
      choisie = static_cast<std::ptrdiff_t>(k);
    }
  }
  if (choisie >= 0) {
    if (g.EquivalenceCourante == &liste[static_cast<std::size_t>(choisie)]) g.EquivalenceCourante = nullptr;
    liste.erase(liste.begin() + choisie);
  }
  return 1;
}

int isAxe(const TgrapheKor& g, int x, int y) {
  for (int i = 1; i <= std::min(g.NbreOrdonnee, MaxOrdonnees); ++i) {
    const TRect& r = g.coordonnee[static_cast<std::size_t>(i)].regionTitre;
    // Right and bottom edges are excluded, so two titles that touch cannot both claim the pixel.
    // An empty region matches nothing.
    if (!r.vide() && r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom) return i;
  }
  return -1;
}

bool isAxeX(const TgrapheKor& g, int x, int y, bool& adroite) {
  // Written even when the result is false, so it means something only after a true return. The
  // exact middle counts as the left half.
  adroite = x > (g.LimiteCourbe.Left + g.LimiteCourbe.Right) / 2;
  // The band stops eight character widths before the window's right edge: with LargCarac = 7, the
  // last 56 px are left out.
  return g.LimiteCourbe.Bottom < y && y < g.LimiteFenetre.Bottom && g.LimiteCourbe.Left < x &&
         x < g.LimiteFenetre.Right - 8 * g.LargCarac;
}

bool isAxeY(const TgrapheKor& g, int x, int y, bool& enhaut) {
  // Pixel rows grow downwards, so the upper half has the smaller y. As in isAxeX, the flag is set
  // whatever the result.
  enhaut = y < (g.LimiteCourbe.Top + g.LimiteCourbe.Bottom) / 2;
  return g.LimiteFenetre.Left < x && x < g.LimiteCourbe.Left && g.LimiteCourbe.Top < y &&
         y < g.LimiteCourbe.Bottom;
}

// ---- Crosshair cursors --------------------------------------------------------------------------

void InitReticule(TgrapheKor& g, int x, int y) {
  // The abscissa world and at least one of ordinate worlds 1 and 2 are required; without them no
  // cursor is changed.
  if (!mondeDefini(g, 0)) return;
  TindiceMonde m;
  if (mondeDefini(g, 1)) m = 1;
  else if (mondeDefini(g, 2)) m = 2;
  else return;
  for (int i = 1; i <= 3; ++i) {
    TCurseurOsc& c = curseur(g, i);
    c.xi = x;
    c.yi = y;
    c.monde = m;
    c.grandeur = g.monde[static_cast<std::size_t>(m)].Axe;
  }
  g.cCourant = 1;
  // TraceReticule toggles, so the mark of cursor 1 must be off on entry for the cursor to appear.
  TraceReticule(g, 1);
}

void TraceReticule(TgrapheKor& g, TindexCurseur index) {
  if (index < 1 || index > NbreCurseurs) return;
  TCurseurOsc& c = curseur(g, index);
  if (!mondeDefini(g, 0) || !mondeDefini(g, c.monde)) return;
  // The pixel is the source and the world values follow from it, the reverse of the data cursors,
  // whose curve point gives the pixel. They are refreshed when hiding as well as when showing.
  g.MondeRT(c.xi, c.yi, c.monde, c.xr, c.yr);
  g.marques.curseur[static_cast<std::size_t>(index)] = !g.marques.curseur[static_cast<std::size_t>(index)];
}

void TraceEcart(TgrapheKor& g) {
  if (!mondeDefini(g, 0) || !mondeDefini(g, g.CurseurOsc[1].monde)) return;
  g.marques.ecart = !g.marques.ecart;
}

// ---- Data cursors ----------------------------------------------------------------------------------

namespace {

// Refreshes data cursor i from point index of its curve.
void rafraichitCurseur(TgrapheKor& g, int i) {
  TCurseurOsc& c = curseur(g, i);
  // Crosshair cursors 1..3 have no curve point to follow. An index of 0 leaves the cursor's values
  // as they stand.
  if (i < 4 || c.index <= 0 || c.indexCourbe < 0 ||
      c.indexCourbe >= static_cast<int>(g.courbes.size()))
    return;
  const TCourbe& k = *g.courbes[static_cast<std::size_t>(c.indexCourbe)];
  if (c.index >= nbrePointsCourbe(k)) return;
  c.yr = k.valY[static_cast<std::size_t>(c.index)];
  c.xr = k.valX[static_cast<std::size_t>(c.index)];
  // The index outlives a change of view and the pixel does not, so the pixel is projected again
  // from the curve's values.
  g.WindowRT(c.xr, c.yr, c.monde, c.xi, c.yi);
}

bool penteDemandee(const TgrapheKor& g) {
  const TCurseurOsc& c4 = g.CurseurOsc[4];
  const TCurseurOsc& c5 = g.CurseurOsc[5];
  // World 0 is the abscissa and marks a data cursor that has not been placed. Equal curve indexes
  // alone are not enough, as two unplaced cursors could share one.
  if (c4.indexCourbe != c5.indexCourbe || c4.monde == 0 || c5.monde == 0) return false;
  return g.OptionGraphe.test(OgPolaire) ? g.optionCurseur.test(coDeltaY)
                                        : g.optionCurseur.test(coPente);
}

}  // namespace

void TraceCurseur(TgrapheKor& g, TindexCurseur i) {
  // A cursor still on world 0 has no ordinate to show, so its mark is left unchanged.
  if (i < 1 || i > NbreCurseurs || curseur(g, i).monde == 0) return;
  rafraichitCurseur(g, i);
  g.marques.curseur[static_cast<std::size_t>(i)] = true;
}

// Assigned, not toggled: a chord that is no longer wanted goes off at the next move of a cursor.
void TracePente(TgrapheKor& g) { g.marques.pente = penteDemandee(g); }

void SetSegmentInt(TgrapheKor& g, int x, int y) {
  if (g.cCourant < 1 || g.cCourant > NbreCurseurs || !mondeDefini(g, 0) ||
      (!mondeDefini(g, 1) && !mondeDefini(g, 2)))
    return;
  TCurseurOsc& c = curseur(g, g.cCourant);
  // x and y are this function's own copies; a hit moves them onto the point's pixel, which is then
  // stored in the cursor. A miss leaves the mouse pixel for the search by curve below.
  int i = PointProche(g, x, y, c.indexCourbe, true, false);
  if (i < 0) {
    const int k = CourbeProche(g, x, y);
    if (k >= 0) {
      i = PointProche(g, x, y, k, true, false);
      // Finding a curve does not guarantee a point. On a plot 600 px high CourbeProche reaches up
      // to 100 px, PointProche only 64, so a point 80 px away gives a curve and no point, and the
      // cursor keeps its old curve.
      if (i >= 0) {
        const TCourbe& courbe = *g.courbes[static_cast<std::size_t>(k)];
        c.indexCourbe = k;
        c.monde = courbe.iMondeC;
        c.grandeur = courbe.varY;
      }
    }
  }
  if (i >= 0) {
    c.index = i;
    c.xi = x;
    c.yi = y;
    const TCourbe& courbe = *g.courbes[static_cast<std::size_t>(c.indexCourbe)];
    // The cursor follows this curve's quantity: the next paint binds it
    // again by that quantity (a cursor left without one disappears).
    c.monde = courbe.iMondeC;
    c.grandeur = courbe.varY;
    c.xr = courbe.valX[static_cast<std::size_t>(i)];
    c.yr = courbe.valY[static_cast<std::size_t>(i)];
  }
  // Done even if no point was found: the cursor is then shown where it last stood.
  TraceCurseur(g, g.cCourant);
  TracePente(g);
}

void SetSegmentReal(TgrapheKor& g, int i) {
  if (g.cCourant < 1 || g.cCourant > NbreCurseurs || !mondeDefini(g, 0) ||
      (!mondeDefini(g, 1) && !mondeDefini(g, 2)))
    return;
  TCurseurOsc& c = curseur(g, g.cCourant);
  if (c.indexCourbe < 0 || c.indexCourbe >= static_cast<int>(g.courbes.size())) return;
  const TCourbe& courbe = *g.courbes[static_cast<std::size_t>(c.indexCourbe)];
  // Any existing point is accepted, including one outside DebutC..finC.
  if (i < 0 || i >= nbrePointsCourbe(courbe)) return;
  c.index = i;
  c.xr = courbe.valX[static_cast<std::size_t>(i)];
  c.yr = courbe.valY[static_cast<std::size_t>(i)];
  // The pixel is set here because TraceCurseur does not refresh a cursor whose index is 0.
  g.WindowRT(c.xr, c.yr, courbe.iMondeC, c.xi, c.yi);
  TraceCurseur(g, g.cCourant);
  TracePente(g);
}

bool IndexDansCourbe(const TCourbe& c, int i) {
  // DebutC and finC may extend past the columns, so the existence of the point is tested as well
  // as the range.
  return i >= c.DebutC && i <= c.finC && i >= 0 && i < nbrePointsCourbe(c);
}

bool PointCurseurDataGarde(const TgrapheKor& g, const TCurseurOsc& cur, int i) {
  if (cur.indexCourbe < 0 || cur.indexCourbe >= static_cast<int>(g.courbes.size())) return false;
  const TCourbe& c = *g.courbes[static_cast<std::size_t>(cur.indexCourbe)];
  if (!IndexDansCourbe(c, i)) return false;
  if (g.OptionGraphe.test(OgPolaire)) return true;
  double xw = c.valX[static_cast<std::size_t>(i)], yw = c.valY[static_cast<std::size_t>(i)];
  // Converts the local copies in place to the axis coordinates in which mini and maxi are
  // expressed, so the curve's own values stay intact. A NaN abscissa fails the comparison that
  // follows and the point is not kept.
  g.RTversXY(xw, yw, cur.monde);
  return xw >= g.monde[0].mini && xw <= g.monde[0].maxi;
}

namespace {

// Difference of the current cursor's value vc against the other's vo on an
// axis of that graduation: its text and label, and the difference the slope
// uses. Logarithmic axes show the ratio (label ending in "*").
struct Tecart {
  double d = 0;
  std::string valeur, nom;
  // False when the axis gives no usable difference; the slope is then not shown.
  bool pente = true;
};

Tecart ecartCurseurs(Tgraduation grad, double vc, double vo, Tgrandeur* axe, bool ordonnee) {
  const std::string nom = axe ? axe->nom : std::string();
  Tecart e;
  e.nom = "Δ" + nom;
  switch (grad) {
    case gLin:
      e.d = vc - vo;
      e.valeur = axe ? axe->formatValeurEtUnite(e.d) : FormatValeur(e.d);
      return e;
    case gLog:
      // The slope counts decades while the text shows the ratio: 100 against 10 gives d = 1 and
      // the text of 10.
      e.d = std::log10(vc / vo);
      e.valeur = FormatValeur(vc / vo);
      e.nom = nom + "*";
      return e;
    case gInv:
      // Subtracted in this order so that, for positive values, a larger current value gives a
      // positive result: vc = 4 against vo = 2 gives 0.5 - 0.25 = 0.25.
      e.d = 1 / vo - 1 / vc;
      e.valeur = FormatValeur(e.d);
      return e;
    default: break;
  }
  if (ordonnee && grad == gdB) {
    // Amplitudes of 10 against 1 differ by 20 dB.
    e.d = 20 * std::log10(vc / vo);
    e.valeur = FormatChiffres(e.d, 3) + " dB";
  } else if (ordonnee && grad == gBits) {
    // A bits ordinate has no measurable height, so it counts as 1 and the slope becomes 1 / dx.
    // The text stays empty.
    e.d = 1;
    e.nom = nom;
  } else {
    // Reached by any other graduation, including a decibel or bits axis used as abscissa.
    e.pente = false;
  }
  return e;
}

}  // namespace

void SetStatusReticuleData(TgrapheKor& g) {
  auto& noms = g.StatusSegment[1];
  auto& valeurs = g.StatusSegment[2];
  // Emptied before any check, so an early return leaves no readout from an earlier state.
  noms.clear();
  valeurs.clear();
  // Labels and values are paired by position; adding both in one place keeps the two lists the
  // same length.
  auto ajoute = [&](std::string nom, std::string valeur) {
    noms.push_back(std::move(nom));
    valeurs.push_back(std::move(valeur));
  };
  const int autre = g.cCourant == 4 ? 5 : 4;
  if (!mondeDefini(g, 0) || g.cCourant < 0 || g.cCourant > NbreCurseurs ||
      (g.cCourant > 0 && !mondeDefini(g, curseur(g, g.cCourant).monde)))
    return;
  Tgrandeur* axeX = g.monde[0].Axe;
  for (int i = 4; i <= 5; ++i) {
    TCurseurOsc& c = curseur(g, i);
    if (c.monde == 0) continue;
    ajoute("n°", std::to_string(c.index));
    if (g.optionCurseur.test(coY) && c.grandeur) {
      // yr holds the plain amplitude even on a decibel axis, so it is converted for display: 10
      // reads as 20 dB.
      if (g.monde[static_cast<std::size_t>(c.monde)].Graduation == gdB)
        ajoute(c.grandeur->nom, FormatChiffres(20 * std::log10(c.yr), 3) + " dB");
      else ajoute(c.grandeur->nom, c.grandeur->formatValeurEtUnite(c.yr));
    }
    if (g.optionCurseur.test(coX) && axeX) ajoute(axeX->nom, axeX->formatValeurEtUnite(c.xr));
  }
  // With no current cursor there is no direction for the differences, and the speed and
  // acceleration lines are not added either.
  if (g.cCourant == 0) return;
  try {
    const TCurseurOsc& c = curseur(g, g.cCourant);
    const TCurseurOsc& o = curseur(g, autre);
    if (g.optionCurseur.test(coPente) || g.optionCurseur.test(coDeltaX) ||
        g.optionCurseur.test(coDeltaY) || o.monde != 0) {
      const TCurseurOsc& c4 = g.CurseurOsc[4];
      // Cursor 4's world sets the ordinate graduation for both cursors; world 1 stands in when
      // cursor 4 is unplaced.
      const int mY = c4.monde >= 1 && c4.monde <= MaxMondes ? c4.monde : 1;
      const Tmonde& wY = g.monde[static_cast<std::size_t>(mY)];
      const Tecart ey = ecartCurseurs(wY.Graduation, c.yr, o.yr, wY.Axe, true);
      // Ordinates read on different worlds cannot be subtracted, so the gap is shown only when the
      // cursors share one.
      if (g.optionCurseur.test(coDeltaY) && c.monde == o.monde && c4.monde == g.CurseurOsc[5].monde)
        ajoute(ey.nom, ey.valeur);
      const Tecart ex = ecartCurseurs(g.monde[0].Graduation, c.xr, o.xr, axeX, false);
      // Cursors in the same pixel column give no slope, which avoids dividing by a zero or
      // negligible dx.
      const bool penteExiste = c.xi != o.xi && ey.pente && ex.pente;
      const double dy = ey.d, dx = ex.d;
      if (g.optionCurseur.test(coDeltaX)) ajoute(ex.nom, ex.valeur);
      if (g.optionCurseur.test(coPente) && penteExiste) {
        // The unit is state held in g.UnitePente and must be set for this world before the value
        // is formatted. On linear axes dy = 6 and dx = 2 give 3.
        SetUnitePente(g, mY);
        ajoute("", g.UnitePente.FormatNomPente(dy / dx));
      }
    }
  } catch (const std::exception&) {
    // What was gathered stays.
  }
  for (int i = 4; i <= 5; ++i) {
    const TCurseurOsc& c = curseur(g, i);
    if (c.monde == 0 || c.indexCourbe < 0 || c.indexCourbe >= static_cast<int>(g.courbes.size()))
      continue;
    const TCourbe& k = *g.courbes[static_cast<std::size_t>(c.indexCourbe)];
    // A negative index becomes a huge unsigned one, which the size test in norme turns into NaN.
    const auto j = static_cast<std::size_t>(c.index);
    auto norme = [j](const TcolonneCourbe& a, const TcolonneCourbe& b) {
      // Derivative columns may be shorter than the curve; NaN then replaces a read past their end.
      // Components 3 and 4 give 5.
      if (j >= a.size() || j >= b.size()) return std::nan("");
      return std::sqrt(a[j] * a[j] + b[j] * b[j]);
    };
    if (k.trace.test(trVitesse)) ajoute("v", FormatValeur(norme(k.valXder, k.valYder)));
    if (k.trace.test(trAcceleration)) ajoute("a", FormatValeur(norme(k.valXder2, k.valYder2)));
  }
}

// ---- Bounds ------------------------------------------------------------------------------------------

bool GetBorne(const TgrapheKor& g, int x, int y, Tborne& Borne) {
  // Set first so that a miss can be recognised by its style; the other fields are then left as
  // they were.
  Borne.style = bsAucune;
  if (NbreModele <= 0 || !bornesPermises || !g.borneVisible) return false;
  const int marge = g.MargeBorne;
  for (std::size_t k = 0; k < g.courbes.size(); ++k) {
    const TCourbe& c = *g.courbes[k];
    // Besides selecting the curves, this ensures that both end points exist, since essai reads
    // them without checking.
    if (!c.CourbeExp || c.Page != pageCourante || c.DebutC >= c.finC || c.DebutC < 0 ||
        c.finC >= nbrePointsCourbe(c))
      continue;
    auto essai = [&](int i, TstyleBorne point, TstyleBorne vert) {
      int xb, yb;
      g.WindowRT(c.valX[static_cast<std::size_t>(i)], c.valY[static_cast<std::size_t>(i)],
                 c.iMondeC, xb, yb);
      TstyleBorne s = bsAucune;
      // The point itself is tested first because a pixel close to it would also pass the vertical
      // test. With marge = 5, a city-block distance under 10 grabs the point, and elsewhere a
      // column less than 5 px away grabs the vertical bound at any height.
      if (distance(x, y, xb, yb) < 2 * marge) s = point;
      else if (std::abs(xb - x) < marge) s = vert;
      if (s == bsAucune) return false;
      Borne.style = s;
      Borne.IndexCourbe = static_cast<int>(k);
      Borne.Xb = xb;
      Borne.Yb = yb;
      Borne.IndexModele = c.IndexModele;
      return true;
    };
    // Where the two ends overlap on screen the start is grabbed, and the first curve in the list
    // wins over later ones.
    if (essai(c.DebutC, bsDebut, bsDebutVert) || essai(c.finC, bsFin, bsFinVert)) return true;
  }
  return false;
}

void SetBorne(TgrapheKor& g, int x, int y, Tborne& Borne) {
  if (Borne.IndexCourbe < 0 || Borne.IndexCourbe >= static_cast<int>(g.courbes.size())) return;
  TCourbe& c = *g.courbes[static_cast<std::size_t>(Borne.IndexCourbe)];
  int i = -1;
  // A vertical bound follows the abscissa alone, so the mouse height is ignored and the reach is
  // 32 px of |dx| instead of PointProche's 64.
  if (Borne.style == bsDebutVert || Borne.style == bsFinVert) {
    int n = nbrePointsCourbe(c);
    if (const Tpage* p = PageCouranteOuRien()) n = std::min(n, p->nmes());
    int meilleure = 32, xp = x, yp = y;
    for (int j = 0; j < n; ++j) {
      int xi, yi;
      g.WindowRT(c.valX[static_cast<std::size_t>(j)], c.valY[static_cast<std::size_t>(j)], c.iMondeC,
                 xi, yi);
      if (std::abs(xi - x) < meilleure) {
        meilleure = std::abs(xi - x);
        i = j;
        xp = xi;
        yp = yi;
      }
    }
    if (i > 0) {
      x = xp;
      y = yp;
    }
  } else {
    // limite is false because the bound must be able to reach points outside the present range;
    // otherwise a range could only shrink.
    i = PointProche(g, x, y, Borne.IndexCourbe, false, false);
  }
  if (i >= 0) {
    if (Borne.style == bsFin || Borne.style == bsFinVert) c.finC = i;
    else c.DebutC = i;
    Borne.Xb = x;
    Borne.Yb = y;
    // c.Page indexes pages, so the number is checked first.
    if (PageNumero(c.Page)) {
      Tpage& p = *pages[static_cast<std::size_t>(c.Page)];
      // Only reactivates points: those that drop out of the range keep the state they had. The
      // page's count limits the loop because the curve may hold more points.
      for (int j = std::max(c.DebutC, 0); j <= std::min(c.finC, p.nmes() - 1); ++j) p.setPointActif(j, true);
    }
  }
  // Replaces the whole list, so only the bound being moved stays marked. If no point was in reach,
  // the mark stays at the bound's last position.
  g.marques.bornes = {TmarqueBorne{Borne.Xb, Borne.Yb, Borne.style, c.Couleur, Borne.IndexModele}};
}

namespace {

// A triangle filled with the current pen's colour (one line per pixel row).
void triangle(TgrapheKor& g, TPoint a, TPoint b, TPoint c) {
  g.Segment(a.x, a.y, b.x, b.y);
  g.Segment(b.x, b.y, c.x, c.y);
  g.Segment(c.x, c.y, a.x, a.y);
  const int haut = std::min({a.y, b.y, c.y}), bas = std::max({a.y, b.y, c.y});
  for (int y = haut; y <= bas; ++y) {
    // Reversed extremes stand for an empty row: if no edge crosses it, xmin stays above xmax and
    // nothing is drawn.
    double xmin = 1e30, xmax = -1e30;
    for (auto [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
      if ((y < p.y && y < q.y) || (y > p.y && y > q.y)) continue;
      // A level edge contributes both its ends; the interpolation below would divide by zero.
      if (p.y == q.y) {
        xmin = std::min({xmin, double(p.x), double(q.x)});
        xmax = std::max({xmax, double(p.x), double(q.x)});
      } else {
        // Abscissa of the edge on this row: from (0,0) to (10,5), row 2 gives 2 * 10 / 5 = 4.
        const double xi = p.x + double(y - p.y) * (q.x - p.x) / (q.y - p.y);
        xmin = std::min(xmin, xi);
        xmax = std::max(xmax, xi);
      }
    }
    if (xmin <= xmax) g.Segment(static_cast<int>(std::lround(xmin)), y, static_cast<int>(std::lround(xmax)), y);
  }
}

}  // namespace

void TriangleGr(TgrapheKor& g, TPoint a, TPoint b, TPoint c) { triangle(g, a, b, c); }

void traceBorne(TgrapheKor& g, int xi, int yi, TstyleBorne style, TCouleur couleur, int indexM) {
  if (!g.avecBorne || indexM <= 0 || xi < 0 || yi < 0) return;
  if (style == bsDebutVert && xi == g.LimiteCourbe.Left) return;
  g.CreateSolidBrush(couleur);
  g.CreatePenFin(psSolid, couleur);
  // The sign turns the triangle so that both markers point into the range. With dimBorne = 6 at
  // (100,50), a start has its base at x = 94 and its tip at 106, an end the opposite.
  const int d = (style == bsFin || style == bsFinVert) ? -g.dimBorne : g.dimBorne;
  const Tmodele* m = indexM <= MaxModeles ? modeles[static_cast<std::size_t>(indexM)] : nullptr;
  // When the model's variable is the abscissa and also the sort variable, the bound is a limit in
  // x only: it becomes a dashed line over the full height with a triangle at mid-height, drawn in
  // print and image export too. The small marker below is screen only.
  if (m && m->VariableEgalAbscisse && m->indexX == indexVarTri && style != bsAucune) {
    const int ym = (g.LimiteCourbe.Top + g.LimiteCourbe.Bottom) / 2;
    triangle(g, {xi - 2 * d, ym + d}, {xi - 2 * d, ym - d}, {xi, ym});
    g.CreatePen(psDash, 2, couleur);
    g.Segment(xi, g.LimiteCourbe.Top, xi, g.LimiteCourbe.Bottom);
  } else if (!ImpressionEnCours && !ExportImageEnCours) {
    triangle(g, {xi - d, yi + d}, {xi - d, yi - d}, {xi + d, yi});
  }
  // Leaves a thin solid pen behind, since the branch above may have selected a dashed one.
  g.CreatePenFin(psSolid, couleur);
}

void traceBorneFFT(TgrapheKor& g) {
  const Tpage* p = PageCouranteOuRien();
  if (!p) return;
  const int N = p->nmes();
  // A range covering almost the whole page is not marked: with 256 points starting at 0, any end
  // from 249 on counts as complete.
  if (p->debutFFT == 0 && p->finFFT > N - 8) return;
  const TVecteur& v = p->ValeurVar[0];
  auto valeur = [&](int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : std::nan("");
  };
  int xd, xf, y;
  g.WindowXY(valeur(p->debutFFT), 0, 1, xd, y);
  g.WindowXY(valeur(p->finFFT), 0, 1, xf, y);
  xd = std::max(xd, g.LimiteCourbe.Left);
  // An end that falls outside the plot is drawn on its last column.
  if (xf < 0 || xf > g.LimiteCourbe.Right - 1) xf = g.LimiteCourbe.Right - 1;
  // Compared with three quarters of the right edge's position, not of the plot width: with Right =
  // 800, a range under 600 px is filled and framed, and a wider one gets only its two vertical
  // limits.
  if (xf - xd < g.LimiteCourbe.Right * 3 / 4) {
    g.CreateSolidBrush(clCream);
    const int haut = g.LimiteFenetre.Top + g.Marge, bas = g.LimiteCourbe.Bottom - g.Marge;
    // The fill is one line per pixel row; min and max let the rows run even if bas lies above
    // haut.
    for (int yy = std::min(haut, bas); yy <= std::max(haut, bas); ++yy) {
      g.CreatePenFin(psSolid, clCream);
      g.Segment(xd, yy, xf, yy);
    }
    g.CreatePen(psSolid, 3, clGray);
    g.Segment(xd, haut, xf, haut);
    g.Segment(xf, haut, xf, bas);
    g.Segment(xf, bas, xd, bas);
    g.Segment(xd, bas, xd, haut);
  } else {
    g.CreatePen(psSolid, 3, GetCouleurPage(1));
    g.Segment(xd, g.LimiteCourbe.Bottom, xd, g.LimiteCourbe.Top);
    g.Segment(xf, g.LimiteCourbe.Bottom, xf, g.LimiteCourbe.Top);
  }
  g.CreatePen(psSolid, 1, g.plume.couleur);
}

// ---- Small operations ------------------------------------------------------------------------------

void RectangleGr(TgrapheKor& g, const TRect& Arect) {
  g.marques.rectangle = !g.marques.rectangle;
  g.marques.rect = Arect;
}

void LineGr(TgrapheKor& g, const TRect& Arect) {
  // Unlike RectangleGr, a repeated call does not hide the mark but replaces its end points.
  g.marques.ligne = true;
  g.marques.ligneRect = Arect;
}

void AffecteCentreRect(const TgrapheKor& g, int x, int y, TRect& r) {
  const int w = r.Width(), h = r.Height();
  // The right limit is applied first and the left one last, so a rectangle wider than the area
  // starts at its left edge and overruns on the right. With Right = 800, w = 100 and x = 790, left
  // is 800 - 100 = 700.
  int left = std::min(g.LimiteFenetre.Right, x + w / 2) - w;
  if (left < g.LimiteFenetre.Left) left = g.LimiteFenetre.Left;
  int top = std::min(g.LimiteFenetre.Bottom, y + h / 2) - h;
  if (top < g.LimiteFenetre.Top) top = g.LimiteFenetre.Top;
  r = TRect{left, top, left + w, top + h};
}

void EncadreTitre(TgrapheKor& g, bool active) {
  if (!g.canvas) return;
  // An inactive graph gets the line in the window colour, which covers the one drawn while it was
  // active.
  g.CreatePen(psSolid, 3, active ? clActiveCaption : clWindow);
  g.Segment(g.LimiteFenetre.Left, g.LimiteFenetre.Top, g.LimiteFenetre.Right, g.LimiteFenetre.Top);
  g.CreatePen(psSolid, 1, g.plume.couleur);
}

void SetUnitePente(TgrapheKor& g, TindiceMonde iMonde) {
  if (iMonde < 0 || iMonde > MaxMondes) return;
  Tmonde& w0 = g.monde[0];
  Tmonde& wm = g.monde[static_cast<std::size_t>(iMonde)];
  // Both axes need a quantity to derive a unit; otherwise UnitePente keeps the unit it had and
  // only its coefficient changes.
  if (w0.Axe && wm.Axe) g.UnitePente.UniteDerivee(*w0.Axe, *wm.Axe, w0.Graduation, wm.Graduation);
  g.UnitePente.CoeffAff = w0.Fexposant / wm.Fexposant;
}

void affecteIndicateur(TgrapheKor& g, bool AvecIndicateur, const std::string& nom) {
  // Curves of every page are affected, as only the quantity's name is compared.
  for (auto& c : g.courbes)
    if (c->varY && c->varY->nom == nom) c->trace.set(trIndicateur, AvecIndicateur);
}

// ---- Marks -------------------------------------------------------------------------------------------

namespace {

// Approximates the arc by 64 chords, each starting where the last one ended so that rounding
// leaves no gaps. Sines are subtracted because rows grow downwards, which makes angles run
// counterclockwise on screen.
void dessineCercle(TgrapheKor& g, int cx, int cy, double r, double debut = 0, double fin = 2 * std::numbers::pi) {
  const int n = 64;
  int xp = cx + static_cast<int>(std::lround(r * std::cos(debut)));
  int yp = cy - static_cast<int>(std::lround(r * std::sin(debut)));
  for (int k = 1; k <= n; ++k) {
    const double a = debut + (fin - debut) * k / n;
    const int xn = cx + static_cast<int>(std::lround(r * std::cos(a)));
    const int yn = cy - static_cast<int>(std::lround(r * std::sin(a)));
    g.Segment(xp, yp, xn, yn);
    xp = xn;
    yp = yn;
  }
}

void dessinePolaire(TgrapheKor& g, const TCurseurOsc& c) {
  int ox, oy;
  g.WindowXY(0, 0, c.monde, ox, oy);
  if (ox < 0 || oy < 0) return;
  const double r = std::hypot(c.xi - ox, c.yi - oy);
  dessineCercle(g, ox, oy, std::nearbyint(r));
  g.Segment(ox, oy, c.xi, c.yi);
  // The vertical difference is reversed to match: with the origin at (100,100) and the cursor at
  // (150,50), the angle is atan2(50, 50), 45 degrees.
  const double angle = std::atan2(double(oy - c.yi), double(c.xi - ox));
  // Above the origin the angle is positive and the arc starts from 0; below it is negative, so the
  // ends are swapped and the arc still runs counterclockwise.
  if (c.yi < oy) dessineCercle(g, ox, oy, 50, 0, angle);
  else dessineCercle(g, ox, oy, 50, angle, 0);
}

void dessineReticule(TgrapheKor& g, int index) {
  const TCurseurOsc& c = g.CurseurOsc[static_cast<std::size_t>(index)];
  if (!mondeDefini(g, 0) || !mondeDefini(g, c.monde)) return;
  g.CreatePenFin(styleReticule, couleurReticule);
  if (g.OptionGraphe.test(OgPolaire)) {
    dessinePolaire(g, c);
    return;
  }
  g.Segment(g.paintBox.Left, c.yi, g.paintBox.Right, c.yi);
  g.Segment(c.xi, g.paintBox.Top, c.xi, g.paintBox.Bottom);
}

void dessineCurseurData(TgrapheKor& g, int i) {
  const TCurseurOsc& c = g.CurseurOsc[static_cast<std::size_t>(i)];
  if (c.monde == 0) return;
  g.CreatePenFin(styleReticule, couleurReticule);
  if (AvecReticule) {
    if (g.OptionGraphe.test(OgPolaire)) {
      dessinePolaire(g, c);
      return;
    }
    // Starts to the right of the ordinate label's width so that the line does not cross its text.
    g.Segment(g.LimiteCourbe.Left + g.labelYcurseur.Width(), c.yi, g.LimiteFenetre.Right, c.yi);
    const TRect& l = g.labelYcurseur;
    // A cursor column passing under the label is drawn in two pieces. With a label at Top 200, 16
    // px high, and paintBox.Top = 0, they run from 0 to 198 and from 218 down to the plot's
    // bottom.
    if (!l.vide() && c.xi <= l.Width()) {
      g.Segment(c.xi, 0, c.xi, l.Top - g.paintBox.Top - 2);
      g.Segment(c.xi, l.Top - g.paintBox.Top + l.Height() + 2, c.xi, g.LimiteCourbe.Bottom);
    } else {
      g.Segment(c.xi, 0, c.xi, g.LimiteCourbe.Bottom);
    }
    return;
  }
  // Without crosshairs the cursor is a filled square of side 2d + 1, so d = 3 gives 7 rows.
  const int d = g.dimBorne;
  for (int y = c.yi - d; y <= c.yi + d; ++y) g.Segment(c.xi - d, y, c.xi + d, y);
}

void dessinePente(TgrapheKor& g) {
  const TCurseurOsc& c4 = g.CurseurOsc[4];
  const TCurseurOsc& c5 = g.CurseurOsc[5];
  int x4, y4, x5, y5;
  // Projected from the world values rather than taken from the stored pixels, so the chord follows
  // a change of view.
  g.WindowRT(c4.xr, c4.yr, c4.monde, x4, y4);
  g.WindowRT(c5.xr, c5.yr, c5.monde, x5, y5);
  if (x4 < 0 || y4 < 0 || x5 < 0 || y5 < 0) return;
  g.CreatePenFin(styleTangente, couleurTangente);
  g.Segment(x4, y4, x5, y5);
}

void dessineEcart(TgrapheKor& g) {
  const TCurseurOsc& c1 = g.CurseurOsc[1];
  const TCurseurOsc& c2 = g.CurseurOsc[2];
  g.CreatePenFin(styleReticule, clActiveCaption);
  // Each gap is repeated along the window's left or top edge as its projection on that axis; a
  // zero gap draws none.
  if (c2.yi != c1.yi) g.Segment(g.LimiteFenetre.Left + 1, c2.yi, g.LimiteFenetre.Left + 1, c1.yi);
  if (c2.xi != c1.xi) g.Segment(c2.xi, g.LimiteFenetre.Top + 1, c1.xi, g.LimiteFenetre.Top + 1);
  g.Segment(c2.xi, c2.yi, c1.xi, c1.yi);
}

void dessineRect(TgrapheKor& g, const TRect& r, TCouleur couleur) {
  g.CreatePenFin(psSolid, couleur);
  g.Segment(r.Left, r.Top, r.Left, r.Bottom);
  g.Segment(r.Left, r.Bottom, r.Right, r.Bottom);
  g.Segment(r.Right, r.Bottom, r.Right, r.Top);
  g.Segment(r.Right, r.Top, r.Left, r.Top);
}

}  // namespace

void DessineMarques(TgrapheKor& g) {
  if (!g.canvas) return;
  const TmarquesGraphe& m = g.marques;
  for (int i = 1; i <= 3; ++i)
    if (m.curseur[static_cast<std::size_t>(i)]) dessineReticule(g, i);
  // The smoothing reticle's cursor 4 crosses the whole box, as the free
  // reticle's cursors do.
  for (int i = 4; i <= 5; ++i)
    if (m.curseur[static_cast<std::size_t>(i)]) {
      if (i == 4 && g.CurseurActif == curReticuleDataNew) dessineReticule(g, 4);
      else dessineCurseurData(g, i);
    }
  // Tested again because the cursors or options may have changed since the mark was set.
  if (m.pente && penteDemandee(g)) dessinePente(g);
  if (m.ecart && mondeDefini(g, 0)) dessineEcart(g);
  for (const TmarqueBorne& b : m.bornes)
    traceBorne(g, b.xi, b.yi, static_cast<TstyleBorne>(b.style), b.couleur, b.indexModele);
  if (m.rectangle) dessineRect(g, m.rect, clBlack);
  if (m.ligne) {
    g.CreatePenFin(psSolid, clBlack);
    g.Segment(m.ligneRect.Left, m.ligneRect.Top, m.ligneRect.Right, m.ligneRect.Bottom);
  }
  if (m.cadreDessin) dessineRect(g, m.cadre, clRed);
  if (m.tangente) DrawFugitif(g, g.EquivalenceTampon);
  if (m.origine) {
    g.CreatePenFin(psDot, clBlack);
    g.Segment(m.xOrigine, g.LimiteCourbe.Top, m.xOrigine, g.LimiteCourbe.Bottom);
    g.Segment(g.LimiteCourbe.Left, m.yOrigine, g.LimiteCourbe.Right, m.yOrigine);
  }
}
