/*
 * Draws one curve of a graph, layer by layer, on the graph's canvas. TraceCourbe settles the point
 * range, the world and the colour, then runs the layers in a fixed order, some of which end the
 * drawing early. tracePoints chooses marker, pen and thinning before DessineMarqueur draws each
 * point, while traceLigne chooses between a computed join, a clipped polyline and one stroke per
 * pixel column. Pixel conversion answers with sentinel codes for missing or out-of-band values,
 * and the drawing loops test for them. While a tool follows the curve, the line's pixels are also
 * stored in valXe and valYe.
 */
#include "graph/courbesgraphe.h"

#include <algorithm>
#include <cmath>

#include "document/grandeur.h"
#include "document/indicateur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/axesgraphe.h"
#include "graph/couchesgraphe.h"
#include "graph/couleurpoint.h"
#include "graph/curseurs.h"
#include "docfiles/ecritkw3.h"
#include "graph/reglagestrace.h"
#include "numeric/colonnespixels.h"
#include "numeric/entier.h"
#include "numeric/latexcar.h"
#include "numeric/splines.h"
#include "numeric/systeme.h"

namespace {

// A negative row is accepted unless it is one of the three sentinel codes.
bool pixelCourbeValide(int p) { return p >= 0 || (p != pixelInvalide && p != pixelAuDela && p != pixelEnDeca); }


// ---- Polylines ----------------------------------------------------------------------

// The pixels of segment a-b (b itself left for the next segment) appended
// to the curve's pixel path.
void rasteriseChemin(TCourbe& c, TPoint a, TPoint b) {
  const int dx = b.x - a.x, dy = b.y - a.y;
  // One step per pixel of the longer side keeps the path without gaps. From (10,5) to (14,5), n is
  // 4 and columns 10 to 13 are stored; two equal points give n = 0 and store nothing.
  const int n = std::max(std::abs(dx), std::abs(dy));
  for (int k = 0; k < n; ++k) {
    // finE counts the pixels in use and lenvalXe the room, which grows by 256 at a time. The
    // vectors are therefore usually longer than the path, and finE marks its end.
    if (c.finE >= c.lenvalXe) {
      c.lenvalXe += 256;
      c.valXe.resize(static_cast<std::size_t>(c.lenvalXe));
      c.valYe.resize(static_cast<std::size_t>(c.lenvalXe));
    }
    int x, y;
    // The coordinate of the longer side advances by one and the other is derived from it. The
    // divisor cannot be zero, because the loop runs only when the longer side is at least 1.
    if (std::abs(dx) >= std::abs(dy)) {
      x = a.x + (dx > 0 ? k : -k);
      y = a.y + arrondiEntier(static_cast<double>(dy) * (x - a.x) / dx, a.y);
    } else {
      y = a.y + (dy > 0 ? k : -k);
      x = a.x + arrondiEntier(static_cast<double>(dx) * (y - a.y) / dy, a.x);
    }
    c.valXe[static_cast<std::size_t>(c.finE)] = x;
    c.valYe[static_cast<std::size_t>(c.finE)] = y;
    ++c.finE;
  }
}

// Gathers the points of one polyline, reduces each run of points on one
// pixel column to its first, lowest, highest and last points (the one
// column thinning, numeric/colonnespixels.h), and hands the surface pieces
// of at most TaillePieceLigne points. With a pixel path, every drawn
// segment is also rasterised into the curve's valXe, valYe.
class Tpolyligne {
public:
  Tpolyligne(TgrapheKor& g, TCourbe* chemin, bool reduire) : g_(g), chemin_(chemin), reduire_(reduire) {
    pts_.reserve(TaillePieceLigne);
  }
  // A local Tpolyligne draws its last piece as it goes out of scope, so the pen has to stay
  // selected until then.
  ~Tpolyligne() { termine(); }

  void ajoute(int x, int y) {
    if (!reduire_) pousse(x, y);
    else reduction_.ajoute(rang_++, x, y);
  }
  // Ends the polyline: what is gathered is drawn (two points or more).
  void termine() {
    // The reduction is ended first, so that points it still holds reach pts_ before the piece is
    // drawn.
    reduction_.termine();
    trace();
    pts_.clear();
  }

private:
  // Receives the points kept by the reduction. It points back to the enclosing object, which must
  // therefore stay where it was built. Rows went in as integers, so the cast loses nothing.
  struct Tgarde {
    Tpolyligne* p;
    void operator()(int, int x, double y) const { p->pousse(x, static_cast<int>(y)); }
  };
  void pousse(int x, int y) {
    // A point on the same pixel as the one before adds nothing to the line and is dropped.
    if (!pts_.empty() && pts_.back().x == x && pts_.back().y == y) return;
    // A full piece is drawn and the next one starts from its last point; without that point a gap
    // would open between the two pieces.
    if (static_cast<int>(pts_.size()) == TaillePieceLigne) {
      const TPoint d = pts_.back();
      trace();
      pts_.clear();
      pts_.push_back(d);
    }
    pts_.push_back(TPoint{x, y});
  }
  void trace() {
    const int n = static_cast<int>(pts_.size());
    if (n < 2) return;
    if (g_.canvas) g_.canvas->Polyligne(pts_.data(), n);
    if (chemin_)
      for (int i = 1; i < n; ++i) rasterise(pts_[static_cast<std::size_t>(i - 1)], pts_[static_cast<std::size_t>(i)]);
  }
  void rasterise(TPoint a, TPoint b) { rasteriseChemin(*chemin_, a, b); }

  TgrapheKor& g_;
  TCourbe* chemin_;
  bool reduire_;
  std::vector<TPoint> pts_;
  int rang_ = 0;
  TreductionColonnes<Tgarde> reduction_{Tgarde{this}};
};

// Values of a curve that the line drawing walks: the curve's own columns,
// or the points computed by a join.
struct Tvaleurs {
  const double* x;
  const double* y;
  int debut, fin;
};

enum Tclasse { cDedans, cEnDeca, cAuDela, cInvalide };

// The column is tested first: a negative one makes the point invalid whatever its row. The two
// out-of-band codes stay distinct so that ligneCoupee can tell a jump across the whole band from a
// move along one side.
Tclasse classe(int x, int y) {
  if (x < 0 || y == pixelInvalide) return cInvalide;
  if (y == pixelEnDeca) return cEnDeca;
  if (y == pixelAuDela) return cAuDela;
  return cDedans;
}

// Step 4: each point converted; a point without a pixel ends the polyline.
void ligneSimple(TgrapheKor& g, TCourbe& c, const Tvaleurs& v, TCourbe* chemin) {
  // Unlike ligneCoupee, a point beyond the band is treated as a missing one: the line stops and
  // resumes at the next point with a pixel.
  Tpolyligne poly(g, chemin, true);
  for (int k = v.debut; k <= v.fin; ++k) {
    int x, y;
    g.WindowRT(v.x[k], v.y[k], c.iMondeC, x, y);
    if (x < 0 || y < 0) poly.termine();
    else poly.ajoute(x, y);
  }
}

// Step 5: clipped at the world's pixel band; o shifts the pseudo-3D lines.
void ligneCoupee(TgrapheKor& g, TCourbe& c, const Tvaleurs& v, TCourbe* chemin, bool reduire, int o) {
  const Tmonde& w = g.mondeDe(c.iMondeC);
  Tpolyligne poly(g, chemin, reduire);
  Tclasse avant = cInvalide;
  int xAvant = 0;
  for (int k = v.debut; k <= v.fin; ++k) {
    int x, y;
    g.WindowRT(v.x[k], v.y[k], c.iMondeC, x, y);
    const Tclasse cl = classe(x, y);
    // The shift comes after the classification, which needs the sentinel codes untouched.
    x += o;
    y -= o;
    switch (cl) {
      case cInvalide: poly.termine(); break;
      case cDedans:
        if (avant == cEnDeca || avant == cAuDela) poly.termine();
        poly.ajoute(x, y);
        break;
      case cEnDeca:
      case cAuDela:
        // The polyline holds only points inside the band, so leaving it ends the piece. Two
        // successive points on opposite sides still cross the plot, and that crossing is drawn
        // from edge to edge: with miniInt 20, maxiInt 220 and no shift, it runs from row 20 to row
        // 220 or back. Only the rows are shifted here, as x and xAvant already are.
        if (avant == cDedans) {
          poly.termine();
        } else if ((avant == cEnDeca || avant == cAuDela) && avant != cl) {
          const int y1 = (avant == cEnDeca ? w.miniInt : w.maxiInt) - o;
          const int y2 = (cl == cEnDeca ? w.miniInt : w.maxiInt) - o;
          g.Segment(xAvant, y1, x, y2);
        }
        break;
    }
    // An invalid point is remembered too, so no crossing is drawn over a missing value.
    avant = cl;
    xAvant = x;
  }
}

// Step 7: points gathered into pixel columns, one vertical stroke each.
// Successive columns are joined: a column's stroke also reaches the row where
// the line left the column before it, and a segment joins two columns apart
// (points sparser than the columns, as in a model curve refined only where
// it bends), so the line stays whole. A point without a pixel (a missing
// value) breaks the line.
void ligneDecimee(TgrapheKor& g, TCourbe& c, const Tvaleurs& v, int o, TCourbe* chemin = nullptr) {
  const Tmonde& w = g.mondeDe(c.iMondeC);
  // The one column thinning (numeric/colonnespixels.h) on pixel rows.
  TtraitsColonnes traits(
      [&](int cx, double rangHaut, double rangBas) {
        // Rows were given as integers and come back as doubles, so the casts are exact. A column
        // holding a single row gets a segment one pixel wide, since a stroke from a row to itself
        // would have no length. The path receives unshifted pixels, and bas + 1 makes
        // rasteriseChemin include the last row.
        const int haut = static_cast<int>(rangHaut), bas = static_cast<int>(rangBas);
        if (haut == bas) g.Segment(cx + o, haut - o, cx + o + 1, haut - o);
        else g.Segment(cx + o, haut - o, cx + o, bas - o);
        // The column's stroke, ends included, goes to the pixel path.
        if (chemin) rasteriseChemin(*chemin, TPoint{cx, haut}, TPoint{cx, bas + 1});
      },
      [&](int px, double rangA, int x, double rangB) {
        const int py = static_cast<int>(rangA), y = static_cast<int>(rangB);
        g.Segment(px + o, py - o, x + o, y - o);
        if (chemin) rasteriseChemin(*chemin, TPoint{px, py}, TPoint{x, y});
      });
  bool enCours = false;
  int cx = 0;
  for (int k = v.debut; k <= v.fin; ++k) {
    int x, y;
    g.WindowRT(v.x[k], v.y[k], c.iMondeC, x, y);
    if (x < 0 || y == pixelInvalide) {
      traits.rompt();
      enCours = false;
      continue;
    }
    // Points beyond the band are brought to its edge instead of breaking the line, so the strokes
    // of a steep curve reach the edge.
    if (y == pixelEnDeca) y = w.miniInt;
    else if (y == pixelAuDela) y = w.maxiInt;
    // A point back on a column already left stays on the current one.
    if (enCours && x < cx) x = cx;
    // cx is the column in progress. It never decreases within an unbroken run, which keeps the
    // columns handed to the thinning in order; a break lets the next point start on any column.
    enCours = true;
    cx = x;
    traits.ajoute(k, x, y);
  }
  traits.termine();
}

// Range narrowed to the points whose column is not negative.
void resserre(const TgrapheKor& g, const TCourbe& c, const Tvaleurs& v, int& debut, int& fin) {
  // Only the two ends are trimmed; a point without a column in the middle stays in the range.
  // Callers may pass v.debut and v.fin themselves as the outputs, so the work is done on copies
  // and the outputs are written last.
  int a = v.debut, b = v.fin;
  while (a <= b && g.WindowX(v.x[a]) < 0) ++a;
  while (b >= a && g.WindowX(v.x[b]) < 0) --b;
  // No point has a column: the range returned is empty, with fin one below debut, which callers
  // detect or loop over zero times.
  if (a > b) {
    debut = v.debut;
    fin = v.debut - 1;
    return;
  }
  debut = std::min(a, b);
  fin = std::max(a, b);
  (void)c;
}

// Spline or sinc join: the points of the range without NaN, then the
// computed curve; the slopes at the curve's inner points go to the curve's
// own penteJonction.
bool jonction(TgrapheKor& g, TCourbe& c, int N, TVecteur& xs, TVecteur& ys) {
  const int Wd = g.LimiteFenetre.Width();
  const bool trie = AbscisseTriee(c.varX);
  // Both joins need room between the points, and the sinc also needs sorted abscissas. With a
  // window 900 pixels wide, the spline takes up to 449 points and the sinc up to 300, since 900 /
  // 301 is 2 in whole numbers. When neither applies, false sends the caller to the plain line.
  const bool spline = c.OptionLigne == LiSpline && N < Wd / 2;
  const bool sinc = c.OptionLigne == LiSinc && trie && N > 0 && Wd / N >= 3;
  if (!spline && !sinc) return false;
  TVecteur x, y;
  x.reserve(static_cast<std::size_t>(N));
  y.reserve(static_cast<std::size_t>(N));
  for (int i = c.DebutC; i <= c.finC; ++i) {
    const double a = c.valX[static_cast<std::size_t>(i)], b = c.valY[static_cast<std::size_t>(i)];
    if (std::isnan(a) || std::isnan(b)) continue;
    x.push_back(a);
    y.push_back(b);
  }
  int n = static_cast<int>(x.size());
  try {
    if (spline) SplineB(x, y, OrdreLissage, n, xs, ys);
    else InterpoleSinc(x, y, Wd / N, n, xs, ys);
  } catch (...) {
    // When the computation throws, the points themselves stand in for the computed curve, so they
    // are joined by straight segments.
    xs = x;
    ys = y;
    n = static_cast<int>(x.size());
  }
  xs.resize(static_cast<std::size_t>(std::max(n, 0)));
  ys.resize(static_cast<std::size_t>(std::max(n, 0)));
  c.penteJonction.clear();
  // The binary search needs ascending abscissas, and the parabola needs three points.
  if (trie && n >= 3) {
    // Indexed like the curve's own points, hence finC + 1 entries. The two end points, those
    // before DebutC and those without an abscissa keep NaN.
    c.penteJonction.assign(static_cast<std::size_t>(c.finC + 1), std::nan(""));
    for (int i = c.DebutC + 1; i < c.finC; ++i) {
      const double xi = c.valX[static_cast<std::size_t>(i)];
      if (std::isnan(xi)) continue;
      const auto it = std::lower_bound(xs.begin(), xs.end(), xi);
      // The first computed point at or after xi. The clamp that follows keeps a neighbour on each
      // side, at k - 1 and k + 1.
      int k = static_cast<int>(it - xs.begin());
      // The parabola through the three nearest computed points.
      k = std::clamp(k, 1, n - 2);
      c.penteJonction[static_cast<std::size_t>(i)] = PenteParabole3(xs, ys, k, xi);
    }
  }
  return true;
}

void traceLigne(TgrapheKor& g, TCourbe& c) {
  const int Wd = std::max(1, g.LimiteFenetre.Width());
  const bool polaire = g.OptionGraphe.test(OgPolaire);
  // Empties the pixel path but keeps its room; lines drawn with an offset leave it empty.
  c.finE = 0;
  TCourbe* chemin = OutilSuitCourbe(g) ? &c : nullptr;
  const double* px = c.valX.vecteur().data();
  const double* py = c.valY.vecteur().data();
  if (c.decalage != 0) {
    const int o = c.decalage * facteurImpression;
    Tvaleurs v{px, py, c.DebutC, c.finC};
    if (!polaire) resserre(g, c, v, v.debut, v.fin);
    if (v.fin < v.debut) return;
    // Whole division: with a window 800 pixels wide, a difference of 1599 between the end indexes
    // still gives 1 and a full line, while 1600 gives 2 and one stroke per column.
    const int s = std::max(1, (v.fin - v.debut) / Wd);
    if (s == 1) ligneCoupee(g, c, v, nullptr, false, o);
    else ligneDecimee(g, c, v, o);
    return;
  }
  int N = c.finC - c.DebutC + 1;
  TVecteur xs, ys;
  if (c.OptionLigne == LiSpline || c.OptionLigne == LiSinc) {
    if (jonction(g, c, N, xs, ys)) {
      if (xs.empty()) return;
      Tvaleurs v{xs.data(), ys.data(), 0, static_cast<int>(xs.size()) - 1};
      ligneCoupee(g, c, v, chemin, true, 0);
      return;
    }
  }
  Tvaleurs v{px, py, c.DebutC, c.finC};
  int s = 1;
  if (AbscisseTriee(c.varX)) {
    // Thinning starts at four points per pixel: for 800 pixels, 3199 points give 1 and 3200 give
    // 2.
    s = std::max(1, N / (2 * Wd));
    // After a zoom most points may lie outside the window. The range is narrowed and the step
    // computed again, so that a few visible points are drawn as a full line. Polar graphs skip
    // this, because there an abscissa alone does not give a pixel column.
    if (s > 1 && !polaire) {
      resserre(g, c, v, v.debut, v.fin);
      N = v.fin - v.debut + 1;
      s = std::max(1, N / (2 * Wd));
    }
  } else if (N > Wd) {
    ligneSimple(g, c, v, chemin);
    return;
  }
  if (v.fin < v.debut) return;
  if (s == 1) ligneCoupee(g, c, v, chemin, true, 0);
  else ligneDecimee(g, c, v, 0, chemin);
}

// ---- Points ---------------------------------------------------------------------------

bool avecIncertitudes(const TCourbe& c) {
  // Looks for one finite, non-zero uncertainty in the range, stopping at the end of the column,
  // which may be empty or shorter than the curve.
  auto non_nulle = [](const TcolonneCourbe& u, int a, int b) {
    const int n = static_cast<int>(u.size());
    for (int i = std::max(a, 0); i <= b && i < n; ++i)
      if (u[static_cast<std::size_t>(i)] != 0 && std::isfinite(u[static_cast<std::size_t>(i)])) return true;
    return false;
  };
  return non_nulle(c.incertX, c.DebutC, c.finC) || non_nulle(c.incertY, c.DebutC, c.finC);
}

double valeurOuNaN(const TcolonneCourbe& v, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : std::nan("");
}

void petiteMarque(TgrapheKor& g, int x, int y, int w) {
  switch (IncertRect) {
    case 0:
      if (g.canvas) g.canvas->Ellipse(x - w, y - w, x + w + 1, y + w + 1);
      break;
    case 1:
      g.Segment(x - w, y, x + w + 1, y);
      g.Segment(x, y - w, x, y + w + 1);
      break;
    default:
      if (g.canvas) g.canvas->Rectangle(x - w, y - w, x + w, y + w);
      break;
  }
}

void marqueIncertitude(TgrapheKor& g, const TCourbe& c, int j, int x, int y) {
  const int we = std::max(1, WidthEcran);
  // A quantity without uncertainties counts as exact (zero) beside the other.
  if (!c.varX || !c.varY || (c.incertX.empty() && c.incertY.empty())) {
    petiteMarque(g, x, y, 1);
    return;
  }
  const double X = c.valX[static_cast<std::size_t>(j)], Y = c.valY[static_cast<std::size_t>(j)];
  const double k = CoeffEllipseTrace;
  double ux = valeurOuNaN(c.incertX, j), uy = valeurOuNaN(c.incertY, j);
  if (!std::isfinite(ux)) ux = 0;
  if (!std::isfinite(uy)) uy = 0;
  int x1, y1, x2, y2;
  // Opposite corners of the uncertainty box, k uncertainties away on each side. With X = 10, ux =
  // 0.5 and k = 2, the box spans abscissas 9 to 11.
  g.WindowRT(X + k * ux, Y - k * uy, c.iMondeC, x1, y1);
  g.WindowRT(X - k * ux, Y + k * uy, c.iMondeC, x2, y2);
  // A box reduced to one pixel, or with a corner that has no pixel, is replaced by a small mark at
  // the point itself.
  if ((x1 == x2 && y1 == y2) || x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0) {
    petiteMarque(g, x, y, we);
    return;
  }
  // An axis may run either way, so the corners are put in order: from here on (x1, y1) holds the
  // larger pixels.
  if (x1 < x2) std::swap(x1, x2);
  if (y1 < y2) std::swap(y1, y2);
  // The centre ticks reach one eighth of the box to each side, but no less than the pen width: a
  // box 80 pixels wide gives 10.
  const int tx = std::max((x1 - x2) / 8, we), ty = std::max((y1 - y2) / 8, we);
  switch (IncertRect) {
    case 0:
      // An ellipse with no width or no height would be flat, so two plain bars replace it.
      if (x1 == x2 || y1 == y2) {
        g.Segment(x2, y, x1, y);
        g.Segment(x, y2, x, y1);
      } else {
        g.Segment(x - tx, y, x + tx + 1, y);
        g.Segment(x, y - ty, x, y + ty + 1);
        if (g.canvas) g.canvas->Ellipse(x2, y2, x1 + 1, y1 + 1);
      }
      break;
    case 1:
      if (x1 == x2) g.Segment(x - tx, y, x + tx + 1, y);
      else g.Segment(x2, y, x1, y);
      if (y1 == y2) g.Segment(x, y - ty, x, y + ty + 1);
      else g.Segment(x, y2, x, y1);
      break;
    default:
      g.Segment(x - tx, y, x + tx + 1, y);
      g.Segment(x, y - ty, x, y + ty + 1);
      if (g.canvas) g.canvas->Rectangle(x2, y2, x1, y1);
      break;
  }
  // Along a direction whose uncertainty is below one pixel, a short tick keeps the mark visible.
  if (x1 == x2) g.Segment(x - 1, y, x + 1, y);
  if (y1 == y2) g.Segment(x, y - 1, x, y + 1);
}

// Gives the pixel row where bars and stems start: the world's minimum for the bar motifs and for
// any scale that is not linear, the value zero otherwise.
int ligneBase(const TgrapheKor& g, const TCourbe& c, Tmotif motif) {
  const Tmonde& w = g.mondeDe(c.iMondeC);
  const bool basAxe = motif == mHisto || motif == mBarreD || motif == mBarreG;
  const double v = (basAxe || w.Graduation != gLin) ? w.mini : 0.0;
  int r = w.affecteEntier(v);
  // A base that falls outside the band is moved to an edge, so the result can always be used as a
  // row.
  if (r == pixelEnDeca) r = w.miniInt;
  else if (r == pixelAuDela || r == pixelInvalide) r = w.courbeBottom;
  return r;
}

void tracePoints(TgrapheKor& g, TCourbe& c, int index, TCouleur& couleur) {
  const Tmotif motifSauve = c.Motif;
  Tmotif motif = c.Motif;
  const bool parIndicateur = c.trace.test(trIndicateur) && g.indicateur && (ZoneVirage & (1u << 1));
  const bool parSpectre = c.trace.test(trCouleursSpectre);
  int w = 0;
  if (motif == mHisto || motif == mBarreD || motif == mBarreG) {
    // Bars are drawn only when both axes are linear; otherwise crosses replace them and w stays 0.
    if (g.monde[0].Graduation != gLin || g.mondeDe(c.iMondeC).Graduation != gLin) motif = mCroix;
    else w = DemiLargeurBarres(g, c);
    ++g.numeroHisto;
  }
  if (parIndicateur && g.indicateur->AcideBaseIncolore() && motif != mCerclePlein && motif != mCarrePlein)
    motif = mCerclePlein;
  // Colouring by an expression of the page's quantities (couleurPoint).
  TVecteur valeursCouleur;
  const TVecteur* troisieme = nullptr;
  if (!c.couleurPoint.empty() && PageNumero(c.Page) &&
      ValeursCouleurPoint(*pages[static_cast<std::size_t>(c.Page)], c.couleurPoint, c.finC + 1, valeursCouleur))
    troisieme = &valeursCouleur;
  if (parSpectre) motif = mCerclePlein;
  const bool incertitudes = TraceIncertitude && avecIncertitudes(c);
  // Motifs with a stem or bar keep their shape even when uncertainties exist; the others become
  // uncertainty marks.
  if (incertitudes && motif != mEchantillon && motif != mHisto && motif != mSpectre &&
      motif != mBarreD && motif != mBarreG)
    motif = mIncert;
  // An uncertainty motif with nothing to show falls back to a default marker chosen by the curve's
  // index, cycling over six: indexes 0 and 6 both ask for number 1.
  if (!incertitudes && motif == mIncert)
    motif = static_cast<Tmotif>(MotifCourbe((index % 6) + 1));
  int largeur = (motif <= mLosange && c.finC < 32) ? WidthEcran : 1;
  if (motif == mSpectre) {
    // Spacing of the first two drawn points (a single point: width 1).
    largeur = 1;
    // The stems are no wider than the gap between the first two points, nor than WidthEcran: for a
    // width of 3, a gap of 2 pixels gives 2 and a gap of 10 gives 3.
    if (c.finC > c.DebutC) {
      const int x1 = g.WindowX(c.valX[static_cast<std::size_t>(c.DebutC)]);
      const int x2 = g.WindowX(c.valX[static_cast<std::size_t>(c.DebutC + 1)]);
      if (x1 >= 0 && x2 >= 0) largeur = std::clamp(std::abs(x2 - x1), 1, std::max(1, WidthEcran));
    }
  }
  g.CreatePen(parIndicateur ? psClear : psSolid, largeur, couleur);
  if (parSpectre) g.CreatePenFin(psClear, couleur);
  if (g.superposePage && !g.avecAnimTemporelle && c.Page != 0 && ReperePage == 1 && motif <= mCarrePlein)
    motif = motifPage[static_cast<std::size_t>(IndiceStylePage(c.Page))];
  bool modePixel = (TaillePoint == 1 && !TraceIncertitude) || motif == mPixel;
  const int base = ligneBase(g, c, motif);
  const int o = g.OptionGraphe.test(OgAnalyseurLogique) ? 0 : c.decalage * facteurImpression;
  switch (motif) {
    case mCerclePlein:
    case mCarrePlein: g.CreateSolidBrush(couleur); break;
    case mEchantillon:
      g.CreateSolidBrush(couleur);
      modePixel = false;
      break;
    case mIncert: modePixel = false; break;
    case mHisto:
      if (w > 10) {
        w -= 2;
        if (c.IndexModele != 0 && !c.CourbeExp) {
          g.createHatchBrush(bsHorizontal, couleur);
          g.CreatePen(psSolid, 1, couleur);
        } else {
          static constexpr TBrushStyle hachures[3] = {bsFDiagonal, bsHorizontal, bsVertical};
          g.createHatchBrush(hachures[g.indexHisto % 3], couleur);
          g.indexHisto = (g.indexHisto + 1) % 3;
          g.CreatePen(psSolid, 3, couleur);
        }
      } else {
        g.CreateSolidBrush(couleur);
        g.CreatePen(psSolid, 1, couleur);
        if (g.numeroHisto > 1 && g.canvas) g.canvas->setModeFusion(true);
      }
      break;
    case mSpectre: {
      // The base line within the plot: an end beyond it (a pixel sentinel)
      // stops at its edge, a line wholly beyond it is not drawn.
      int xa = g.WindowX(c.valX[static_cast<std::size_t>(c.DebutC)]);
      int xb = g.WindowX(c.valX[static_cast<std::size_t>(c.finC)]);
      if (xa > xb && xa >= 0 && xb >= 0) std::swap(xa, xb);
      if (xa == pixelEnDeca) xa = g.LimiteCourbe.Left;
      if (xb == pixelAuDela) xb = g.LimiteCourbe.Right;
      if (xa >= 0 && xb >= 0) {
        xa = std::max(xa, g.LimiteCourbe.Left);
        xb = std::min(xb, g.LimiteCourbe.Right);
        if (xa <= xb) g.Segment(xa + o, base - o, xb + o, base - o);
      }
      modePixel = false;
      break;
    }
    case mBarreD:
    case mBarreG: g.CreatePen(psSolid, 3, couleur); break;
    default: g.createHatchBrush(bsClear, couleur); break;
  }
  // With a wide pen a pixel point becomes a small disc: a width of 5 gives a radius of 2.
  const int rayonPixel = (modePixel && g.penWidth > 1) ? g.penWidth / 2 : 0;
  if (rayonPixel > 0) g.CreateSolidBrush(couleur);
  // Range and thinning.
  int debut = c.DebutC, fin = c.finC, s = std::max(1, g.PasPoint);
  bool parColonne = false;
  // During a time animation only the current point is drawn, kept within the curve's range.
  if (g.avecAnimTemporelle) debut = fin = std::clamp(c.NumAnim, c.DebutC, c.finC);
  else if (AbscisseTriee(c.varX)) {
    const int Wd = std::max(1, g.LimiteFenetre.Width());
    s = std::max({1, (fin - debut) / (2 * Wd), g.PasPoint});
    // Thinning by column applies only when the user step PasPoint is 1. The density is measured
    // again on the visible points, so zooming in brings every point back.
    if (g.PasPoint == 1 && s > 1 && !g.OptionGraphe.test(OgPolaire)) {
      Tvaleurs v{c.valX.vecteur().data(), c.valY.vecteur().data(), debut, fin};
      resserre(g, c, v, debut, fin);
      s = std::max(1, (fin - debut) / (2 * Wd));
      parColonne = s > 1;
    }
  }
  const Tmonde& wm = g.mondeDe(c.iMondeC);
  const Tpage* page = PageNumero(c.Page);
  const int d = std::max(1, g.dimPoint);
  // Pixel of point j, false when it is not drawn.
  auto pixel = [&](int j, int& x, int& y) {
    // The conversion can return sentinel codes, so x and y are meaningful only when the result is
    // true.
    g.WindowRT(c.valX[static_cast<std::size_t>(j)], c.valY[static_cast<std::size_t>(j)], c.iMondeC, x, y);
    return !(x < 1 || y < wm.miniInt || y > wm.maxiInt || !pixelCourbeValide(y));
  };
  auto dessinePoint = [&](int j) {
    int x, y;
    if (!pixel(j, x, y)) return;
    // A spectrum's bars stay within the plot (not across the axis labels).
    if (motif == mSpectre && (x < g.LimiteCourbe.Left || x > g.LimiteCourbe.Right)) return;
    x += o;
    y -= o;
    if (parIndicateur) {
      couleur = g.indicateur->couleurph(c.valY[static_cast<std::size_t>(j)]);
      g.CreateSolidBrush(couleur);
      if (motif == mCerclePlein || motif == mCarrePlein) g.CreatePenFin(psSolid, clBlack);
      else g.CreatePen(psSolid, 1, couleur);
    } else if (parSpectre) {
      couleur = LambdaVersCouleur(c.valX[static_cast<std::size_t>(j)]);
      g.CreateSolidBrush(couleur);
      g.CreatePen(psSolid, 1, c.Couleur);
    } else if (troisieme) {
      const double z = (*troisieme)[static_cast<std::size_t>(j)];
      couleur = c.codeCouleur == tHue ? CouleurArcEnCiel(z) : CouleurBleuRouge(z);
      g.CreateSolidBrush(couleur);
      g.CreatePen(psSolid, 1, couleur);
    }
    if (modePixel) {
      if (rayonPixel > 0) {
        if (g.canvas) g.canvas->Ellipse(x - rayonPixel, y - rayonPixel, x + rayonPixel + 1, y + rayonPixel + 1);
      } else if (g.canvas) {
        g.canvas->Pixel(x, y, ImpressionMonochrome ? clBlack : couleur);
      }
      return;
    }
    // Points disabled in the page are drawn in silver inside a hollow ring of radius 2 * d.
    const bool inactif = page && !page->getPointActif(j);
    if (inactif) {
      g.CreatePenFin(psSolid, clSilver);
      if (motif == mCerclePlein || motif == mCarrePlein) g.CreateSolidBrush(clSilver);
      // The ring needs an empty brush, so the marker's own brush is saved here and put back after
      // it, except for the filled motifs, which turn silver.
      const TPinceau sauve = g.pinceau;
      g.createHatchBrush(bsClear, clSilver);
      if (g.canvas) g.canvas->Ellipse(x - 2 * d, y - 2 * d, x + 2 * d + 1, y + 2 * d + 1);
      if (motif == mCerclePlein || motif == mCarrePlein) g.CreateSolidBrush(clSilver);
      else g.createHatchBrush(sauve.style, sauve.couleur);
    }
    if (motif == mIncert) marqueIncertitude(g, c, j, x, y);
    else DessineMarqueur(g, x, y, motif, d, w, base, o);
    // Pen and brush return to the curve's colour, as the next active point may not set its own.
    if (inactif) {
      g.CreatePen(psSolid, largeur, couleur);
      if (motif == mCerclePlein || motif == mCarrePlein) g.CreateSolidBrush(couleur);
    }
  };
  if (parColonne) {
    // More points than pixel columns: in every column, the points of
    // smallest and largest ordinate that fall in it (one in s would lose
    // the peaks between).
    int j = debut;
    while (j <= fin) {
      int x, y;
      const int colonne = g.WindowX(c.valX[static_cast<std::size_t>(j)]);
      int haut = -1, bas = -1, yHaut = 0, yBas = 0;
      // Consumes the whole run of points sharing the column, at least one, so the outer loop
      // always advances. It relies on sorted abscissas, which keep a column's points together.
      // Rows 50, 20 and 80 lead to two markers, at 20 and 80; a lone point is drawn once.
      for (; j <= fin && g.WindowX(c.valX[static_cast<std::size_t>(j)]) == colonne; ++j) {
        if (!pixel(j, x, y)) continue;
        if (haut < 0 || y < yHaut) haut = j, yHaut = y;
        if (bas < 0 || y > yBas) bas = j, yBas = y;
      }
      if (haut >= 0) dessinePoint(haut);
      if (bas >= 0 && bas != haut) dessinePoint(bas);
    }
  } else {
    // Multiples of s are counted from index 0, not from debut, so the same points stay chosen when
    // the visible range moves: with s = 3 and a range of 4 to 12, points 6, 9 and 12 are drawn.
    for (int j = debut; j <= fin; ++j)
      if (j % s == 0) dessinePoint(j);
  }
  // The fusion mode set for overlapping histograms must not reach what is drawn next.
  if (g.canvas) g.canvas->setModeFusion(false);
  c.Motif = motifSauve;
  g.createHatchBrush(bsClear, couleur);
}

bool estTexte(const Tgrandeur* q) { return q && q->fonct.genreC == g_texte; }

}  // namespace

// Tells whether a quantity's values can be taken as sorted, by comparing its address with those of
// the sort variable and the frequency; the values themselves are not examined, and a null quantity
// counts as unsorted.
bool AbscisseTriee(const Tgrandeur* x) {
  if (!x) return false;
  if (indexVarTri < NbreSlots && grandeurs[static_cast<std::size_t>(indexVarTri)] == x)
    return true;
  return grandeurs[static_cast<std::size_t>(IndexFrequence)] == x;
}

bool OutilSuitCourbe(const TgrapheKor& g) {
  switch (g.CurseurActif) {
    case curReticule:
    case curReticuleData:
    case curEquivalence:
    case curReticuleModele:
    case curReticuleDataNew: return true;
    default: return false;
  }
}

// Half the width of a bar, in pixels, such that neighbours do not overlap. For points at columns
// 100, 120, 130 and 160, the mean gap gives 10, the narrowest gap lowers it to 5, and the final
// step to 4. Zero means that no width could be found, and DessineMarqueur then draws a simple
// line.
int DemiLargeurBarres(const TgrapheKor& g, const TCourbe& c) {
  const int n = c.finC - c.DebutC;
  if (n <= 0) return 0;
  const int xa = g.WindowX(c.valX[static_cast<std::size_t>(c.DebutC)]);
  const int xb = g.WindowX(c.valX[static_cast<std::size_t>(c.finC)]);
  if (xa < 0 || xb < 0) return 0;
  int w = (std::abs(xb - xa) / n) / 2;
  // From 64 intervals on, only the mean gap counts and the scan is skipped.
  if (n < 64) {
    for (int i = c.DebutC; i < c.finC; ++i) {
      const int x1 = g.WindowX(c.valX[static_cast<std::size_t>(i)]);
      const int x2 = g.WindowX(c.valX[static_cast<std::size_t>(i + 1)]);
      if (x1 < 0 || x2 < 0) continue;
      w = std::min(w, std::abs(x2 - x1) / 2);
    }
  }
  if (w > 1) --w;
  return w;
}

// x and y arrive already shifted by the pseudo-3D offset o, while base does not, which is why the
// stems start at base - o.
void DessineMarqueur(TgrapheKor& g, int x, int y, Tmotif motif, int d, int w, int base, int o) {
  TsurfaceDessin* s = g.canvas;
  if (!s) return;
  switch (motif) {
    case mCroix:
      g.Segment(x - d, y, x + d + 1, y);
      g.Segment(x, y - d, x, y + d + 1);
      break;
    case mCroixDiag:
      g.Segment(x - d, y - d, x + d + 1, y + d + 1);
      g.Segment(x + d, y - d, x - d - 1, y + d + 1);
      break;
    case mCercle:
    case mCerclePlein: s->Ellipse(x - d, y - d, x + d + 1, y + d + 1); break;
    case mCarre:
    case mCarrePlein: s->Rectangle(x - d, y - d, x + d, y + d); break;
    case mLosange: {
      const TPoint p[5] = {{x - d, y}, {x, y - d}, {x + d, y}, {x, y + d}, {x - d, y}};
      s->Polyligne(p, 5);
      break;
    }
    case mEchantillon:
      g.Segment(x, base - o, x, y);
      s->Ellipse(x - d, y - d, x + d + 1, y + d + 1);
      break;
    case mHisto:
      // The bar may hang below the base line as well as rise above it, so its two rows are sorted
      // first.
      if (w > 0) s->Rectangle(x - w, std::min(y, base - o), x + w, std::max(y, base - o) + 1);
      else g.Segment(x, base - o, x, y);
      break;
    case mSpectre: {
      // The foot runs obliquely from the unshifted base to the shifted one, then the stem rises to
      // the point.
      const TPoint p[3] = {{x - o, base}, {x, base - o}, {x, y}};
      s->Polyligne(p, 3);
      break;
    }
    case mReticule: {
      const Tmonde& w0 = g.monde[0];
      const int xMin = w0.affecteEntier(w0.mini);
      if (xMin >= 0 && xMin != x) g.Segment(xMin, y, x, y);
      if (base != y) g.Segment(x, base, x, y);
      s->Ellipse(x - d, y - d, x + d + 1, y + d + 1);
      break;
    }
    case mBarreD: g.Segment(x - 2, base - o, x - 2, y); break;
    case mBarreG: g.Segment(x + 2, base - o, x + 2, y); break;
    case mLigneH: g.Segment(x - d, y, x + d + 1, y); break;
    case mPixel: s->Pixel(x, y, g.plume.couleur); break;
    default: break;
  }
}

void TraceMotif(TgrapheKor& g, int xi, int yi, Tmotif motif) {
  // The later motifs depend on a base line or a bar width, which a lone marker does not have.
  if (motif > mCarrePlein) return;
  const TPlume sauve = g.plume;
  g.CreatePenFin(psSolid, sauve.couleur);
  DessineMarqueur(g, xi, yi, motif, std::max(1, g.dimPoint), 0, yi, 0);
  // Both the graph's record of the pen and the canvas are restored; they would disagree if only
  // one were.
  g.plume = sauve;
  if (g.canvas) g.canvas->setPlume(sauve);
}

// Counts the points that really exist. Columns owned by the curve count in full; shared ones may
// have room beyond the page's rows, so the page's row count limits them.
int PointsDeLaPage(const TCourbe& c) {
  const int n = static_cast<int>(std::min(c.valX.size(), c.valY.size()));
  if (c.valX.estPropre() || c.valY.estPropre() || !NumeroPageValide(c.Page)) return n;
  const Tpage* p = pages[static_cast<std::size_t>(c.Page)];
  return p ? std::min(p->nmes(), n) : n;
}

void TraceCourbe(TgrapheKor& g, int index) {
  if (index < 0 || index >= static_cast<int>(g.courbes.size())) return;
  TCourbe& c = *g.courbes[static_cast<std::size_t>(index)];
  // 1. Range: an open end is the page's last point; the columns may hold
  // room beyond it (zeros that are no points).
  const int n = static_cast<int>(std::min(c.valX.size(), c.valY.size()));
  // The settled range is written back into the curve, since the layers below read DebutC and finC.
  // An open end on a column with room for 200 values and a page of 50 rows becomes 49.
  if (c.DebutC < 0) c.DebutC = 0;
  if (c.finC < 0) c.finC = std::min(PointsDeLaPage(c), n) - 1;
  if (c.finC >= n) c.finC = n - 1;
  c.iMondeC = std::clamp(c.iMondeC, 1, MaxMondes);
  // The first curve drawn on an axis gives it its quantity. This precedes the empty-range exit, so
  // a curve without points still names its axes.
  if (!g.monde[0].Axe) g.monde[0].Axe = c.varX;
  Tmonde& wm = g.monde[static_cast<std::size_t>(c.iMondeC)];
  if (!wm.Axe) wm.Axe = c.varY;
  if (c.finC < c.DebutC) return;
  // 2. Colour.
  TCouleur couleur;
  if (g.superposePage && c.Page != 0 && ReperePage == 2) couleur = GetCouleurPage(c.Page);
  else couleur = ImpressionMonochrome ? clBlack : c.Couleur;
  // 3.
  if (c.trace.test(trStat)) c.trace.reset(trPoint);
  // 4. Bit lanes.
  if (wm.Graduation == gBits && TraceBits(g, c)) return;
  // 5. Intensity.
  if (c.trace.test(trIntensite)) TraceIntensite(g, c, ImpressionEnCours);
  // 6. Indicator.
  if (c.trace.test(trIndicateur)) {
    if (!g.indicateur || (ZoneVirage & 0x7u) == 0 || ZoneVirage == (1u << 2)) c.trace.reset(trIndicateur);
    else TraceIndicateur(g, c);
  }
  // 7. Spectral band.
  if (c.trace.test(trCouleursSpectre) && !ImpressionMonochrome) TraceCouleursSpectre(g, c);
  // 8. Sonagram.
  if (c.trace.test(trSonagramme)) {
    // The sonagram replaces the rest of the drawing: points, line and axis titles are skipped.
    TraceSonagramme(g, c);
    if (FaussesCouleurs) TraceBarreSonagramme(g);
    return;
  }
  // 9. Points.
  if (c.trace.test(trPoint)) {
    g.CreatePen(psSolid, 1, couleur);
    tracePoints(g, c, index, couleur);
    // tracePoints takes the colour by reference and leaves in it that of the last point drawn, so
    // the page's colour is set again before the line.
    if (c.trace.test(trIndicateur) && g.superposePage && ReperePage == 2) couleur = GetCouleurPage(c.Page);
  }
  // 10-11. Line.
  const TPenStyle style = (g.superposePage && c.Page != 0 && ReperePage == 0)
                              ? stylePage[static_cast<std::size_t>(IndiceStylePage(c.Page))]
                              : c.StyleT;
  // Selected after the points, which change the pen as they go.
  g.CreatePen(style, WidthEcran, couleur);
  if (c.trace.test(trLigne)) traceLigne(g, c);
  // 12-14.
  if (c.trace.test(trStat)) TraceStat(g, c, couleur);
  if (c.trace.test(trTexte)) TraceTextes(g, c, couleur);
  if (c.trace.test(trResidus)) TraceResidus(g, c, couleur);
  // 15. Vectors.
  if (!ModuleGraphePermis(moduleVecteurs)) {
    // The flags are cleared in the curve itself, here and when the arrows cannot be drawn, so
    // later readers of the trace no longer see vectors.
    c.trace.reset(trVitesse);
    c.trace.reset(trAcceleration);
  }
  if (c.trace.test(trVitesse) && !TraceVecteurs(g, c, 1, couleur)) c.trace.reset(trVitesse);
  if (c.trace.test(trAcceleration) && !TraceVecteurs(g, c, 2, couleur)) c.trace.reset(trAcceleration);
  // 16. Fit bounds of the measured points of a model, on screen only.
  if (c.CourbeExp && c.Page == pageCourante && g.borneVisible && ModuleGraphePermis(moduleBornes) &&
      !ImpressionEnCours && !ExportImageEnCours) {
    int x, y;
    g.WindowRT(c.valX[static_cast<std::size_t>(c.DebutC)], c.valY[static_cast<std::size_t>(c.DebutC)], c.iMondeC, x, y);
    // A bound is marked only where its point has a pixel; the two ends are tested separately, so
    // one may appear without the other.
    if (x >= 0 && y >= 0) traceBorne(g, x, y, bsDebut, couleur, c.IndexModele);
    g.WindowRT(c.valX[static_cast<std::size_t>(c.finC)], c.valY[static_cast<std::size_t>(c.finC)], c.iMondeC, x, y);
    if (x >= 0 && y >= 0) traceBorne(g, x, y, bsFin, couleur, c.IndexModele);
  }
  // 17. Axis titles.
  if (g.OptionGraphe.test(OgPolaire) || !c.varY || estTexte(c.varY)) return;
  // A name already in the axis's title list is not written again, so curves sharing a quantity
  // produce one title. With stacked pages, only the world mondeDebut carries the ordinate title.
  if ((g.avecAxeY && wm.TitreAxe.IndexOf(c.varY->nom) < 0 && !g.empilePage) ||
      (g.empilePage && c.iMondeC == g.mondeDebut && wm.TitreAxe.IndexOf(c.varY->nom) < 0))
    TraceTitreAxe(g, c.varY, c.iMondeC, index);
  if (g.avecAxeX && c.varX && g.monde[0].TitreAxe.IndexOf(c.varX->nom) < 0)
    TraceTitreAxe(g, c.varX, 0, index);
}
