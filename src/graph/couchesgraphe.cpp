/*
 * Draws the special layers of a graph over its worlds: bit traces, intensity and colour bands,
 * sonagram, texts, residuals, histograms, vectors and the links between curves. The drawing of a
 * curve runs over its points DebutC to finC, with world 0 scaling X and the curve's own world
 * scaling Y, and leaves out points that have no usable pixel. The intensity routines share one
 * chain: points are placed in columns, a value is interpolated for each column, then turned into a
 * grey level. Pen, brush, font and text alignment belong to the graph or its canvas, so what one
 * layer sets stays in force until another changes it.
 */
#include "graph/couchesgraphe.h"

#include <algorithm>
#include <cmath>

#include "document/grandeur.h"
#include "document/indicateur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "docfiles/ecritkw3.h"
#include "graph/reglagestrace.h"
#include "numeric/entier.h"
#include "numeric/fmath.h"
#include "numeric/pics.h"

namespace {

// Ordinary negative pixels are accepted as positions; only the three marker values are refused.
bool pixelValide(int p) { return p >= 0 || (p != pixelInvalide && p != pixelAuDela && p != pixelEnDeca); }
const Tmonde& W(const TgrapheKor& g, TindiceMonde m) { return g.monde[static_cast<std::size_t>(m)]; }
// Red sits in the low byte, so (255, 0, 0) gives 0x0000FF. Nothing is masked: each part must
// already lie in 0..255.
TCouleur rgb(int r, int v, int b) {
  return static_cast<TCouleur>(r) | (static_cast<TCouleur>(v) << 8) | (static_cast<TCouleur>(b) << 16);
}

// Polylines in pieces of at most 1024 points.
void polyligne(TgrapheKor& g, const std::vector<TPoint>& p) {
  if (!g.canvas || p.size() < 2) return;
  const int n = static_cast<int>(p.size());
  // Pieces share their end point so that the line has no gap: 2000 points give 0..1023, then
  // 1023..1999. The loop stops before a last piece of one point.
  for (int debut = 0; debut < n - 1; debut += 1023) {
    const int compte = std::min(1024, n - debut);
    g.canvas->Polyligne(p.data() + debut, compte);
  }
}

// Columns and ordinates of the points of a curve for the intensity band.
struct TpointsIntensite {
  // col and y run in parallel: entry k of both belongs to the same point.
  std::vector<int> col;
  std::vector<double> y;
};

// Level of column x from the nearest points on each side (distances below
// dMax; equally near points: the first keeps its place); -1 when a side has
// no point, -2 when not computable.
double valeurIntensite(const TpointsIntensite& p, int x, int dMax) {
  int iG = -1, iD = -1, dG = dMax, dD = dMax;
  for (std::size_t i = 0; i < p.col.size(); ++i) {
    const int c = p.col[i];
    // The strict comparison keeps the first of equally near points and refuses a point lying
    // exactly dMax away.
    if (c <= x && x - c < dG) {
      dG = x - c;
      iG = static_cast<int>(i);
    }
    if (c >= x && c - x < dD) {
      dD = c - x;
      iD = static_cast<int>(i);
    }
  }
  if (iG < 0 || iD < 0) return -1;
  const double yG = p.y[static_cast<std::size_t>(iG)], yD = p.y[static_cast<std::size_t>(iD)];
  // A point on column x itself is the nearest on both sides. Returning here also keeps the
  // division below from meeting dG + dD = 0.
  if (iG == iD) return std::fabs(yG);
  // Each value is weighted by the distance of the other point: 2 at one column to the left and 5
  // at two to the right give (5*1 + 2*2) / 3 = 3.
  return std::fabs(yD * dG + yG * dD) / (dG + dD);
}

int niveauGris(double v, double M, int bas) {
  // -1 can only mean a column without neighbours, since computed values are absolute ones.
  if (v == -1) return -1;
  // M is the world's maximum already raised to ExposantGris, so a value equal to that maximum
  // gives 255. A zero M makes the result infinite or NaN, which is caught next.
  const double l = std::pow(v, ExposantGris) / M * 255;
  if (!std::isfinite(l)) return bas == 0 ? -2 : bas;
  return std::clamp(arrondiEntier(l), bas, 255);
}

TpointsIntensite pointsEcran(const TgrapheKor& g, const TCourbe& c) {
  TpointsIntensite p;
  for (int i = c.DebutC; i <= c.finC; ++i) {
    int x, y;
    // Only the column is used from this conversion; the ordinate is stored as the curve's raw
    // value, which is what the grey level compares with the maximum.
    g.WindowRT(c.valX[static_cast<std::size_t>(i)], c.valY[static_cast<std::size_t>(i)], 1, x, y);
    if (x < 0 && x != 0) continue;
    p.col.push_back(x);
    p.y.push_back(c.valY[static_cast<std::size_t>(i)]);
  }
  return p;
}

double maxiIntensite(const TgrapheKor& g, const TCourbe& c) {
  return std::pow(std::fabs(W(g, c.iMondeC).maxi), ExposantGris);
}

}  // namespace

TCouleur LambdaVersCouleur(double lambda) {
  // Values below 1 are brought to the scale of the bands that follow: 0.55 becomes 550.
  if (lambda < 1) lambda *= 1000;
  const double v = lambda;
  if (!std::isfinite(v)) return 0;
  const int L = arrondiEntier(v);
  double r = 0, gr = 0, b = 0;
  if (L < 380 || L > 800) return 0;
  if (L <= 440) {
    r = (440 - v) / 60;
    b = 1;
  } else if (L <= 490) {
    gr = (v - 440) / 50;
    b = 1;
  } else if (L <= 510) {
    gr = 1;
    b = (510 - v) / 20;
  } else if (L <= 580) {
    // At 545 the red part is 35 / 70 = 0.5 with green at 1; the exponent 0.8 then makes the red
    // 146 out of 255.
    r = (v - 510) / 70;
    gr = 1;
  } else if (L <= 645) {
    r = 1;
    gr = (645 - v) / 65;
  } else {
    r = 1;
  }
  double F = 1;
  // Both ends of the spectrum fade: 720 gives 0.3 + 0.7 * 60 / 80 = 0.825 and 400 gives 0.65. At
  // 800 the factor is still 0.125, so the power never gets a negative base.
  if (v > 700) F = 0.3 + 0.7 * (780 - L) / 80;
  else if (v < 420) F = 0.3 + 0.7 * (L - 380) / 40;
  auto canal = [F](double x) {
    // The band is chosen by the rounded L but the ramp uses v, so 440.4 gives a slightly negative
    // red that has to be cut here.
    x = std::clamp(x, 0.0, 1.0);
    return std::clamp(arrondiEntier(std::pow(F * x, 0.8) * 255), 0, 255);
  };
  return rgb(canal(r), canal(gr), canal(b));
}

bool TraceBits(TgrapheKor& g, TCourbe& c) {
  // The whole curve is tested before anything is drawn, so false leaves the canvas untouched. The
  // first point is not tested; it is clamped to 0..255 when drawn.
  for (int i = c.DebutC + 1; i <= c.finC; ++i) {
    const double y = c.valY[static_cast<std::size_t>(i)];
    if (y < 0 || y >= 256) return false;
  }
  const Tmonde& w = W(g, c.iMondeC);
  const Tmonde& w0 = g.monde[0];
  std::vector<TPoint> p;
  for (int b = 0; b < w.nombreBits; ++b) {
    const int bas = w.courbeBottom + b * w.ecartBit, haut = bas + w.valeurBit;
    p.clear();
    int niveau = -1;
    for (int i = c.DebutC; i <= c.finC; ++i) {
      const int x = w0.affecteEntier(c.valX[static_cast<std::size_t>(i)]);
      // A point without a column ends the current line; resetting niveau makes the next one start
      // afresh instead of being joined across the gap.
      if (x < 0) {
        polyligne(g, p);
        p.clear();
        niveau = -1;
        continue;
      }
      const int v = i == c.DebutC ? std::clamp(arrondiEntier(c.valY[static_cast<std::size_t>(i)]), 0, 255)
                                  : std::clamp(arrondiEntier(c.valY[static_cast<std::size_t>(i)]), 0, 1023);
      const int y = (v >> b) & 1 ? haut : bas;
      // Repeating the previous level at the new column gives a vertical edge. When the value goes
      // from 5 to 4, bit 0 holds its high level up to the new x and drops there, while bit 2 stays
      // high.
      if (niveau >= 0) p.push_back(TPoint{x, niveau});
      p.push_back(TPoint{x, y});
      niveau = y;
    }
    polyligne(g, p);
  }
  return true;
}

int NiveauIntensite(const TgrapheKor& g, const TCourbe& c, int x) {
  // The points are gathered again at each call; TraceIntensite gathers them once for all its
  // columns instead.
  const TpointsIntensite p = pointsEcran(g, c);
  const double v = valeurIntensite(p, x, g.LimiteCourbe.Width());
  return niveauGris(v, maxiIntensite(g, c), 0);
}

std::vector<TCouleur> ImageIntensite(const TgrapheKor& g, const TCourbe& c) {
  const Tmonde& w0 = g.monde[0];
  TpointsIntensite p;
  const double etendue = w0.maxi - w0.mini;
  for (int i = c.DebutC; i <= c.finC; ++i) {
    double X = c.valX[static_cast<std::size_t>(i)], Y = 0;
    g.RTversXY(X, Y, 1);
    // Columns come from the X range of world 0, not from screen pixels, so the image does not
    // depend on the size of the window.
    const double r = (X - w0.mini) / etendue * LargeurImageIntensite;
    // Points far off the range are dropped before rounding to int, and so are those of an empty X
    // range. Points just outside stay, as neighbours for the columns at the edges.
    if (!std::isfinite(r) || std::fabs(r) > 1e6) continue;
    p.col.push_back(arrondiEntier(r));
    p.y.push_back(c.valY[static_cast<std::size_t>(i)]);
  }
  const double M = maxiIntensite(g, c);
  std::vector<TCouleur> image(LargeurImageIntensite * HauteurImageIntensite, clWhite);
  for (int x = 0; x < LargeurImageIntensite; ++x) {
    // With a floor of 16, a value that cannot be computed also becomes 16, so only columns without
    // neighbours stay white.
    const int n = niveauGris(valeurIntensite(p, x, LargeurImageIntensite), M, 16);
    if (n < 0) continue;
    for (int r = 0; r < HauteurImageIntensite; ++r)
      image[static_cast<std::size_t>(r * LargeurImageIntensite + x)] = rgb(n, n, n);
  }
  return image;
}

void TraceIntensite(TgrapheKor& g, TCourbe& c, bool imprime) {
  const Tmonde& w = W(g, c.iMondeC);
  if (imprime) {
    if (g.canvas)
      g.canvas->ImageEtiree(ImageIntensite(g, c), LargeurImageIntensite, HauteurImageIntensite,
                            TRect{g.LimiteCourbe.Left, w.courbeTop, g.LimiteCourbe.Right, w.courbeBottom});
    return;
  }
  int L = g.LimiteCourbe.Left;
  int Wp = g.LimiteCourbe.Right - g.Marge - L;
  int q = 1;
  if (Wp > 1023) {
    // A wide band is drawn with thick columns. Their width is made odd so that the pen is centred
    // on x: 3000 pixels with penWidth 1 give q = 3, 1000 steps and a start shifted by 1.
    q = Wp / 1024 / std::max(1, g.penWidth) + 1;
    if (q % 2 == 0) ++q;
    Wp /= q;
    L += q / 2;
  }
  const TpointsIntensite p = pointsEcran(g, c);
  const double M = maxiIntensite(g, c);
  for (int i = 0; i <= Wp; ++i) {
    const int x = L + i * q;
    const int n = niveauGris(valeurIntensite(p, x, g.LimiteCourbe.Width()), M, 0);
    if (n == -1) continue;
    // A value that cannot be computed is painted at level 0, whereas a column without neighbours
    // was skipped and keeps the background.
    const int niveau = n < 0 ? 0 : n;
    g.CreatePen(psSolid, 1, rgb(niveau, niveau, 0));
    if (q > 1) {
      // The width is changed in the graph's pen after CreatePen, so the pen has to be handed to
      // the canvas again.
      g.plume.largeur = q;
      if (g.canvas) g.canvas->setPlume(g.plume);
    }
    g.Segment(x, w.courbeBottom, x, w.courbeTop);
  }
}

void TraceIndicateur(TgrapheKor& g, TCourbe& c) {
  Tindicateur* ind = g.indicateur;
  if (!ind || !g.canvas) return;
  const Tmonde& w = W(g, c.iMondeC);
  const Tmonde& w0 = g.monde[0];
  if (ZoneVirage & (1u << 1)) {
    const int H = w.courbeBottom - w.courbeTop;
    if (H > 0) {
      // The step keeps the number of bands near 256 at most: a height of 600 gives q = 3 and n =
      // 200.
      const int q = H / 256 + 1, n = H / q;
      const int x = g.LimiteFenetre.Left;
      for (int i = 0; i <= n; ++i) {
        const int y = w.courbeTop + q * i;
        double xr, ph;
        // Converting the pixel row back through the curve's world gives the ordinate whose colour
        // is shown there, so the scale follows the axis.
        g.MondeXY(x, y, c.iMondeC, xr, ph);
        const TCouleur col = ind->couleurph(ph);
        if (H >= 256) {
          g.CreatePenFin(psClear, col);
          g.CreateSolidBrush(col);
          g.canvas->Rectangle(x, y - q, x + g.LargCarac, y + q);
        } else {
          g.CreatePenFin(psSolid, col);
          g.Segment(x, y, x + g.LargCarac, y);
        }
      }
    }
  }
  const TCouleur cpKa = ind->couleurph(ind->pKa);
  int x1, y1, x2, y2;
  if (ZoneVirage & 1u) {
    g.WindowXY(w0.mini, 0, c.iMondeC, x1, y1);
    // The zone spans pKa - dpka to pKa + dpka, for example 6 to 8 for a pKa of 7 and a dpka of 1.
    // Its ends are sorted when drawn because an inverted axis swaps them.
    g.WindowRT(0, ind->pKa + ind->dpka, c.iMondeC, x2, y1);
    g.WindowRT(0, ind->pKa - ind->dpka, c.iMondeC, x2, y2);
    const int xa = w0.affecteEntier(w0.mini), xb = w0.affecteEntier(w0.maxi);
    if (pixelValide(xa) && pixelValide(xb) && pixelValide(y1) && pixelValide(y2)) {
      g.CreatePenFin(psClear, cpKa);
      g.createHatchBrush(bsBDiagonal, cpKa);
      g.canvas->Rectangle(xa + 2, std::min(y1, y2), xb, std::max(y1, y2));
    }
  }
  if (ZoneVirage & (1u << 2)) {
    const int xa = w0.affecteEntier(w0.mini);
    int xp, yp;
    g.WindowRT(0, ind->pKa, c.iMondeC, xp, yp);
    if (pixelValide(xa) && pixelValide(yp)) {
      g.CreatePenFin(psSolid, cpKa);
      g.MyTextOutFond(xa + g.LargCarac, yp, " " + ind->nom + " ", clWindow);
    }
  }
  g.createHatchBrush(bsClear, clWindow);
}

void TraceCouleursSpectre(TgrapheKor& g, TCourbe& c) {
  if (!g.canvas) return;
  const int P = g.LimiteCourbe.Width();
  if (P <= 0) return;
  const int q = P / 256 + 1, n = P / q;
  const int haut = g.LimiteFenetre.Bottom - g.LargCarac, bas = g.LimiteFenetre.Bottom;
  for (int i = 0; i <= n; ++i) {
    const int x = g.LimiteCourbe.Left + q * i;
    double lambda, y;
    g.MondeXY(x, 0, c.iMondeC, lambda, y);
    // MondeXY answers in axis coordinates, so the graduation is undone first: 2.74 on a log axis
    // is about 550, and 0.002 on an inverse axis is 500.
    if (g.monde[0].Graduation == gLog) lambda = std::pow(10.0, lambda);
    else if (g.monde[0].Graduation == gInv) lambda = 1 / lambda;
    const TCouleur col = LambdaVersCouleur(lambda);
    if (P >= 256) {
      g.CreatePenFin(psClear, col);
      g.CreateSolidBrush(col);
      g.canvas->Rectangle(x - q, haut, x + q, bas);
    } else {
      g.CreatePenFin(psSolid, col);
      g.Segment(x, haut, x, bas);
    }
  }
  g.createHatchBrush(bsClear, clWindow);
}

void TraceSonagramme(TgrapheKor& g, TCourbe& c) {
  if (!g.canvas) return;
  const std::size_t nx = c.valX.size(), ny = c.valY.size();
  if (nx < 2 || ny < 2) return;
  const Tmonde& w0 = g.monde[0];
  const Tmonde& w = W(g, c.iMondeC);
  // Half a step centres each cell on its ordinate when they are evenly spaced from 0: with 0, 10,
  // 20, cell 1 covers 5 to 15.
  const double h = c.valY[1] / 2;
  int kMax = 0;
  // The first zero after index 0 is taken as the end of the ordinates, and at most 511 cells are
  // drawn per column.
  while (kMax + 1 < static_cast<int>(ny) && kMax + 1 <= 511 && c.valY[static_cast<std::size_t>(kMax + 1)] != 0)
    ++kMax;
  // The matrix holds 1025 cells per column; columns and bins are read only
  // within it and within the curve's points.
  const std::size_t cellules = matriceSonagramme.size();
  int gauche = w0.affecteEntier(c.valX[0]);
  if (gauche < 0) return;
  gauche += 4;
  g.CreatePenFin(psClear, clBlack);
  const int colonnes = std::clamp(nbreColonnesSonagramme, 0, tailleSonagramme);
  for (int j = 0; j < colonnes; ++j) {
    // idx is the point at the right edge of column j; with a shift of 256, column 0 ends at point
    // 256 and column 1 at 512.
    const std::size_t idx = static_cast<std::size_t>(j + 1) * static_cast<std::size_t>(std::max(decalageSonagramme, 1));
    if (idx >= nx) break;
    const int droite = w0.affecteEntier(c.valX[idx]);
    if (droite < 0) break;
    for (int k = 1; k <= kMax; ++k) {
      const std::size_t cell = static_cast<std::size_t>(j) * tailleSonagramme + static_cast<std::size_t>(k);
      if (cell >= cellules) break;
      const int bas = w.affecteEntier(c.valY[static_cast<std::size_t>(k - 1)] + h);
      const int haut = w.affecteEntier(c.valY[static_cast<std::size_t>(k)] + h);
      if (bas < 0 || haut < 0) continue;
      double v = matriceSonagramme[cell];
      if (DecadedB > 0) {
        // DecadedB decades are spread over 0..1: with 3, a value of 0.01 gives 1 - 2/3 = 0.33 and
        // anything under 0.001 falls to 0.
        v = std::log10(v) / DecadedB + 1;
        // The negated test also catches NaN, which a plain v < 0 would let through.
        if (!(v >= 0)) v = 0;
      }
      TCouleur col;
      if (FaussesCouleurs) {
        col = CouleurDegrade(v);
      } else {
        // Grey is reversed: 1 is drawn black and 0 white.
        const int n = 255 - std::clamp(arrondiEntier(255 * v), 0, 255);
        col = rgb(n, n, n);
      }
      g.CreateSolidBrush(col);
      g.canvas->Rectangle(gauche, std::min(haut, bas), droite + 1, std::max(haut, bas) + 1);
    }
    gauche = droite;
  }
  g.createHatchBrush(bsClear, clWindow);
}

void TraceBarreSonagramme(TgrapheKor& g) {
  const Tmonde& w = g.monde[1];
  const int H = std::abs(w.courbeBottom - w.courbeTop);
  const int q = H / 256 / std::max(1, g.penWidth) + 1, n = H / q;
  // This also protects the division by n in the loop, which runs the colours from 0 at
  // courbeBottom to 1 at the other end.
  if (n <= 0) return;
  const int x = g.LimiteFenetre.Left;
  for (int i = 0; i <= n; ++i) {
    g.CreatePenFin(psSolid, CouleurDegrade(static_cast<double>(i) / n));
    g.plume.largeur = q;
    if (g.canvas) g.canvas->setPlume(g.plume);
    const int y = w.courbeBottom - q * i;
    g.Segment(x, y, x + g.LargCarac, y);
  }
}

void TraceTextes(TgrapheKor& g, TCourbe& c, TCouleur couleur) {
  if (!g.canvas || c.texteC.empty()) return;
  const Tmonde& w = W(g, c.iMondeC);
  // TailleTexteGraphe is a percentage of the window height: 3 on 600 pixels gives 18. The former
  // height is kept in ancienne and put back at the end.
  const int hauteur = arrondiEntier(g.LimiteFenetre.Height() * TailleTexteGraphe / 100.0);
  const int ancienne = g.canvas->setHauteurFonte(std::max(1, hauteur));
  g.createHatchBrush(bsClear, clWindow);
  g.SetTextAlign(taCentre | taLigneBase);
  // Labels are thinned to about NbreTexte: a range of 320 with 32 texts gives a step of 11, unless
  // PasPoint is larger.
  const int s = std::max((c.finC - c.DebutC) / std::max(1, NbreTexte) + 1, g.PasPoint);
  const Tpage* page = PageNumero(c.Page);
  for (int i = c.DebutC; i <= c.finC; ++i) {
    if (i % s != 0 || static_cast<std::size_t>(i) >= c.texteC.size()) continue;
    int x, y;
    g.WindowRT(c.valX[static_cast<std::size_t>(i)], c.valY[static_cast<std::size_t>(i)], c.iMondeC, x, y);
    if (x <= 0 || y <= w.courbeTop || y >= w.courbeBottom || x <= g.LimiteCourbe.Left ||
        x >= g.LimiteCourbe.Right)
      continue;
    // Points switched off on their page keep their label, but in silver.
    g.CreatePenFin(psSolid, page && !page->getPointActif(i) ? clSilver : couleur);
    g.MyTextOut(x, y, c.texteC[static_cast<std::size_t>(i)]);
  }
  g.SetTextAlign(0);
  if (ancienne > 0) g.canvas->setHauteurFonte(ancienne);
}

void TraceResidus(TgrapheKor& g, TCourbe& c, TCouleur couleur) {
  if (!g.canvas) return;
  const Tmonde& w = W(g, c.iMondeC);
  int x0, zero;
  g.WindowRT(c.valX[static_cast<std::size_t>(c.DebutC)], 0, c.iMondeC, x0, zero);
  // Zero may have no pixel, as on a log scale; the sticks then start from the bottom of the curve
  // area.
  if (!pixelValide(zero)) zero = w.courbeBottom;
  const Tpage* page = PageNumero(c.Page);
  const int we = std::max(1, WidthEcran);
  const int d = std::max(1, g.dimPoint);
  g.CreatePen(psSolid, 1, couleur);
  g.createHatchBrush(bsClear, couleur);
  for (int i = c.DebutC; i <= c.finC; ++i) {
    if (page && !page->getPointActif(i)) continue;
    int x, y;
    g.WindowRT(c.valX[static_cast<std::size_t>(i)], c.valY[static_cast<std::size_t>(i)], c.iMondeC, x, y);
    if (x < 0 || y < 0) continue;
    // Half-size in pixels of the uncertainty, 0 when it is switched off, has no quantity or has no
    // entry for this point. With a coefficient of 1, an uncertainty of 0.5 at 40 pixels per unit
    // gives 20.
    auto demi = [&](const TcolonneCourbe& u, const Tgrandeur* q, double a) {
      if (!TraceIncertitude || !q || static_cast<std::size_t>(i) >= u.size()) return 0;
      return std::abs(arrondiEntier(CoeffEllipseTrace * u[static_cast<std::size_t>(i)] * a));
    };
    const int dX = demi(c.incertX, c.varX, g.monde[0].a), dY = demi(c.incertY, c.varY, w.a);
    if (dX + dY == 0) {
      g.Segment(x, zero, x, y);
      g.canvas->Rectangle(x - d, y - d, x + d, y + d);
      continue;
    }
    // The arms of the central cross are a quarter of the half-size, but never shorter than the
    // screen line width.
    const int tx = std::max(dX / 4, we), ty = std::max(dY / 4, we);
    if (IncertRect == 1) {
      g.Segment(x - dX, y, x + dX + 1, y);
    } else {
      g.canvas->Pixel(x, y, couleur);
      if (dX != 0 && dY != 0) {
        g.Segment(x - tx, y, x + tx + 1, y);
        g.Segment(x, y - ty, x, y + ty + 1);
        if (IncertRect == 0) g.canvas->Ellipse(x - dX, y - dY, x + dX + 1, y + dY + 1);
        else g.canvas->Rectangle(x - dX, y - dY, x + dX, y + dY);
      } else if (dX != 0) {
        g.Segment(x - dX, y, x + dX + 1, y);
      }
    }
    // This vertical bar completes the cross of IncertRect 1, and stands for the whole uncertainty
    // when X has none.
    if (dX == 0 || IncertRect == 1) g.Segment(x, y - dY, x, y + dY + 1);
  }
  if (!noteResidus.empty()) {
    g.CreatePenFin(psSolid, clBlack);
    g.MyTextOut(g.paintBox.Width() / 32, g.paintBox.Height() - g.HautCarac - 2, noteResidus);
  }
}

void TraceStat(TgrapheKor& g, TCourbe& c, TCouleur couleur) {
  if (!g.canvas) return;
  static constexpr TBrushStyle hachures[3] = {bsBDiagonal, bsHorizontal, bsVertical};
  g.createHatchBrush(hachures[g.indexHisto % 3], couleur);
  // The hatching index is kept in the graph, so successive histograms take different patterns and
  // the fourth returns to the first.
  g.indexHisto = (g.indexHisto + 1) % 3;
  int x0, bas;
  g.WindowRT(c.valX[static_cast<std::size_t>(c.DebutC)], 0, c.iMondeC, x0, bas);
  if (!pixelValide(bas)) bas = W(g, c.iMondeC).courbeBottom;
  const int d = g.penWidth / 2;
  int gauche = x0;
  // The first point only gives the left edge; each later point is the right edge of a bar whose
  // height is its own ordinate.
  for (int i = c.DebutC + 1; i <= c.finC; ++i) {
    int x, y;
    g.WindowRT(c.valX[static_cast<std::size_t>(i)], c.valY[static_cast<std::size_t>(i)], c.iMondeC, x, y);
    if (x <= 0) continue;
    if (c.valY[static_cast<std::size_t>(i)] > 0 && y >= 0 && gauche >= 0)
      g.canvas->Rectangle(gauche, y, x - d - 1, bas);
    // The edge moves on even when no bar was drawn, so an empty class leaves a gap. With d = 1 and
    // x = 100, one bar ends at 98 and the next starts at 102.
    gauche = x + d + 1;
  }
  g.createHatchBrush(bsClear, clWindow);
}

std::vector<int> PointsVecteurs(const TgrapheKor& g, const TCourbe& c, int genre) {
  std::vector<int> points;
  const TcolonneCourbe& vx = genre == 1 ? c.valXder : c.valXder2;
  const TcolonneCourbe& vy = genre == 1 ? c.valYder : c.valYder2;
  if (vx.empty() || vy.empty()) return points;
  // The step limits the arrows to about NvecteurMax: a range of 99 with a maximum of 20 gives 5.
  // It does not apply to points picked through UseSelect.
  const int s = (c.finC - c.DebutC) / std::max(1, NvecteurMax) + 1;
  int debut = c.DebutC, fin = c.finC;
  // During an animation only the current point carries a vector, whatever the step or the
  // selection.
  if (g.avecAnimTemporelle) debut = fin = c.NumAnim;
  for (int i = std::max(debut, 0); i <= fin; ++i) {
    if (static_cast<std::size_t>(i) >= vx.size() || static_cast<std::size_t>(i) >= vy.size()) break;
    if (std::isnan(vx[static_cast<std::size_t>(i)]) || std::isnan(vy[static_cast<std::size_t>(i)])) continue;
    if (!g.avecAnimTemporelle) {
      if (!UseSelect && i % s != 0) continue;
      if (UseSelect && (i > 255 || !c.PointSelect.test(static_cast<std::size_t>(i)))) continue;
    }
    points.push_back(i);
  }
  return points;
}

bool TraceVecteurs(TgrapheKor& g, TCourbe& c, int genre, TCouleur couleur) {
  const TcolonneCourbe& vx = genre == 1 ? c.valXder : c.valXder2;
  const TcolonneCourbe& vy = genre == 1 ? c.valYder : c.valYder2;
  if (vx.empty() || vy.empty()) return true;
  const bool polaire = g.OptionGraphe.test(OgPolaire);
  // The polar conversion takes first and second derivatives together, so all four columns are
  // needed even for genre 1. False is returned only when there were points to draw.
  if (polaire && (c.valXder.empty() || c.valYder.empty() || c.valXder2.empty() || c.valYder2.empty()))
    return !PointsVecteurs(g, c, genre).empty() ? false : true;
  const TmondeVecteur& mv = g.mondeVecteur[static_cast<std::size_t>(genre)];
  TCouleur col;
  if (VitesseImposee) {
    // e refers to the shared colour table, so replacing a colour that would vanish on the
    // background lasts beyond this call.
    TCouleur& e = couleurVecteur[static_cast<std::size_t>(genre - 1)];
    if (e == clWindow || e == clWhite) e = genre == 1 ? clBlue : clRed;
    col = e;
    const auto pos = std::find_if(g.courbes.begin(), g.courbes.end(), [&](const auto& p) { return p.get() == &c; });
    // Curves from the third on take a lighter shade, to tell them from the first two under the
    // common colour.
    if (pos - g.courbes.begin() >= 2) col = CouleurClaire(col);
  } else {
    col = genre == 1 ? couleur : CouleurClaire(couleur);
  }
  g.CreateSolidBrush(col);
  g.CreatePen(psSolid, 1, col);
  const int a = std::max(6, g.LimiteFenetre.Width() / 100);
  for (int i : PointsVecteurs(g, c, genre)) {
    int x, y;
    g.WindowRT(c.valX[static_cast<std::size_t>(i)], c.valY[static_cast<std::size_t>(i)], c.iMondeC, x, y);
    if (x <= 0 || y <= 0) continue;
    double cx = vx[static_cast<std::size_t>(i)], cy = vy[static_cast<std::size_t>(i)];
    if (polaire) {
      double teta = c.valX[static_cast<std::size_t>(i)], tp = c.valXder[static_cast<std::size_t>(i)],
             ts = c.valXder2[static_cast<std::size_t>(i)];
      VersRadian(teta);
      VersRadian(tp);
      VersRadian(ts);
      mv.GetPolaire(c.valY[static_cast<std::size_t>(i)] - g.zeroPolaire, teta,
                    c.valYder[static_cast<std::size_t>(i)], tp, c.valYder2[static_cast<std::size_t>(i)], ts, cx, cy);
    }
    int dx, dy;
    mv.GetEntier(cx, cy, dx, dy);
    if (dx == pixelInvalide || dy == pixelInvalide) continue;
    g.Segment(x, y, x + dx, y + dy);
    const int L = arrondiEntier(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    // The head is drawn only if the arrow is at least as long as it. For dx = 30, dy = 40 and a =
    // 10, L is 50, the base lies (6, 8) behind the tip and its corners are (-2, 1) and (2, -1)
    // from there.
    if (L >= a && L > 0) {
      const int ux = arrondiEntier(static_cast<double>(a) * dx / L), uy = arrondiEntier(static_cast<double>(a) * dy / L);
      const TPoint pointe{x + dx, y + dy};
      const TPoint base{pointe.x - ux, pointe.y - uy};
      const TPoint tri[3] = {pointe, {base.x - uy / 4, base.y + ux / 4}, {base.x + uy / 4, base.y - ux / 4}};
      if (g.canvas) g.canvas->Polygone(tri, 3);
    }
    if (genre == 2 && ProlongeVect) {
      const double m = std::max(std::fabs(cx), std::fabs(cy));
      // Shorter vectors are lengthened more: with maxi 10, a largest component of 2 and
      // EchelleVecteur 1, the dashed line is 5 times the arrow. The cap of 100 also covers a zero
      // vector.
      const double r = std::min(std::fabs(mv.maxi / m), 100.0) / EchelleVecteur;
      if (std::isfinite(r)) {
        g.CreatePenFin(psDash, col);
        g.Segment(x, y, x + arrondiEntier(dx * r), y + arrondiEntier(dy * r));
        g.CreatePen(psSolid, 1, col);
      }
    }
    if (genre == 1 && ProjeteVecteur) {
      g.CreatePenFin(psSolid, col);
      g.Segment(x, y, x, y + dy);
      g.Segment(x, y, x + dx, y);
      g.CreatePen(psSolid, 1, col);
    }
  }
  TmondeVecteur& mvm = g.mondeVecteur[static_cast<std::size_t>(genre)];
  // The scale arrow is drawn once per vector world: echelleTrace is set below and makes later
  // curves skip it.
  if (!mvm.echelleTrace && mvm.echelle > 0) {
    const int x = g.LimiteFenetre.Width() * genre / 3, y = g.HautCarac * 5 / 2 + g.LimiteFenetre.Top;
    const double ax = mvm.ax;
    // ax is lowered only for the conversion that follows and restored right after it, since the
    // vectors of later curves use the same world.
    if (!g.OptionGraphe.test(OgOrthonorme) && mvm.ay <= mvm.ax) mvm.ax = std::fabs(mvm.ay);
    int dx, dy;
    mvm.GetEntier(mvm.echelle, 0, dx, dy);
    mvm.ax = ax;
    if (dx != pixelInvalide) {
      g.Segment(x, y, x + dx, y);
      const TPoint tri[3] = {{x + dx, y}, {x + dx - a, y - a / 4}, {x + dx - a, y + a / 4}};
      if (g.canvas) g.canvas->Polygone(tri, 3);
      Tgrandeur* q = c.varDer[static_cast<std::size_t>(genre)];
      if (q) {
        g.createHatchBrush(bsClear, col);
        g.CreatePenFin(psSolid, col);
        g.MyTextOut(x, y - g.HautCarac * 3 / 2, q->formatValeurEtUnite(mvm.echelle));
      }
    }
    mvm.echelleTrace = true;
  }
  g.createHatchBrush(bsClear, clWindow);
  return true;
}

void TraceFilDeFer(TgrapheKor& g) {
  std::vector<TCourbe*> pris;
  for (std::size_t i = 0; i < g.courbes.size() && i <= 255; ++i) {
    TCourbe* c = g.courbes[i].get();
    // Model curves are left out unless marked CourbeExp, and so is a curve drawn with neither line
    // nor points.
    if ((c->trace.test(trLigne) || c->trace.test(trPoint)) && (c->IndexModele == 0 || c->CourbeExp))
      pris.push_back(c);
  }
  if (pris.empty()) return;
  bool memeX = true;
  for (const TCourbe* c : pris)
    if (c->varX != pris.front()->varX) memeX = false;
  if (memeX) {
    // When all the curves kept share one X quantity, the option is switched off in the graph
    // itself, not just skipped for this drawing.
    g.FilDeFer = false;
    return;
  }
  // The first curve kept sets the index range, the pen colour and the vertical limits for all the
  // links.
  const TCourbe& p = *pris.front();
  int debut = p.DebutC, fin = p.finC;
  if (g.avecAnimTemporelle) debut = fin = p.NumAnim;
  if (fin < debut) return;
  const Tmonde& w = W(g, p.iMondeC);
  g.CreatePen(psSolid, 1, p.Couleur);
  std::vector<TPoint> pts;
  for (int i = debut; i <= fin; ++i) {
    if (i % std::max(1, g.PasPoint) != 0) continue;
    pts.clear();
    for (const TCourbe* c : pris) {
      // The other curves may hold fewer points than the first, so each index is checked against
      // their own columns.
      if (i < 0 || static_cast<std::size_t>(i) >= std::min(c->valX.size(), c->valY.size())) continue;
      int x, y;
      g.WindowRT(c->valX[static_cast<std::size_t>(i)], c->valY[static_cast<std::size_t>(i)], c->iMondeC, x, y);
      if (x > 0 && y >= w.miniInt && y <= w.maxiInt) pts.push_back(TPoint{x, y});
    }
    // Nothing is drawn for an index at which fewer than two curves have a visible point.
    polyligne(g, pts);
  }
}
