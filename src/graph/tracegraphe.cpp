#include "graph/tracegraphe.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

bool pixelValide(int p) { return p != pixelInvalide && p != pixelAuDela && p != pixelEnDeca; }

// Arrowhead at (x, y) pointing along (dx, dy) (one of the four directions).
void fleche(TgrapheKor& g, int x, int y, int dx, int dy) {
  const int L = 3 * g.Marge, l = g.Marge;
  g.Segment(x - dx * L - dy * l, y - dy * L - dx * l, x, y);
  g.Segment(x - dx * L + dy * l, y - dy * L + dx * l, x, y);
}

// Ticks, grid and labels of the linear world m (0: abscissa) at axe (a row
// for the abscissa, a column for an ordinate world), labels on side cote.
void graduationLineaire(TgrapheKor& g, TindiceMonde m, int axe, int cote, bool grille) {
  const Tmonde& w = g.monde[static_cast<std::size_t>(m)];
  if (!(w.deltaAxe > 0) || !std::isfinite(w.deltaAxe)) return;
  const bool abscisse = m == 0;
  const double fin = w.Orthonorme ? w.maxiOrtho : w.maxi;
  const TRect& C = g.LimiteCourbe;
  const int M = g.Marge, T = std::max(1, TailleTick);
  int compteur = w.TickDebut;
  double v = w.pointDebut;
  for (int garde = 0; v < fin && garde < 10000; ++garde) {
    const int p = w.affecteEntier(v);
    const bool majeur = w.Nticks <= 0 || compteur % w.Nticks == 0;
    const bool dedans = abscisse ? (pixelValide(p) && p >= C.Left && p <= C.Right)
                                 : (pixelValide(p) && p > C.Top + 3 * M && p <= C.Bottom);
    if (dedans) {
      if (grille) {
        if (majeur)
          g.CreatePen(psSolid, 1, couleurAxe);
        else
          g.CreatePenFin(psDot, CouleurClaire(couleurAxe));
        if (abscisse)
          g.Segment(p, C.Top, p, C.Bottom);
        else
          g.Segment(C.Left, p, C.Right, p);
      } else {
        g.CreatePen(psSolid, 1, clBlack);
        const int L = majeur ? M * T : (M * T) / 2;
        if (abscisse)
          g.Segment(p, axe, p, axe + L);
        else
          g.Segment(axe, p, axe + cote * L, p);
      }
      if (majeur) {
        const double val = std::fabs(v) < w.deltaAxe / 2 ? 0.0 : v;
        const std::string texte = w.FormatMonde(val);
        g.CreatePenFin(psSolid, clBlack);
        if (abscisse) {
          g.SetTextAlign(taCentre | taHaut);
          g.MyTextOut(p, axe + M, texte);
        } else {
          g.SetTextAlign(cote < 0 ? (taDroite | taBas) : taBas);
          g.MyTextOut(axe + cote * M, p + g.HautCarac / 2, texte);
        }
      }
    }
    const double suivant = v + w.deltaAxe;
    if (!(suivant > v)) break;  // step below the values' resolution
    v = suivant;
    ++compteur;
  }
  g.SetTextAlign(0);
}

}  // namespace

void DessineAxes(TgrapheKor& g) {
  const TRect& C = g.LimiteCourbe;
  const TRect& F = g.LimiteFenetre;
  const bool grille = g.OptionGraphe.test(OgQuadrillage);
  const int yAxe = C.Bottom;
  if (g.monde[0].defini && g.monde[0].Graduation == gLin) {
    if (g.avecAxeX) graduationLineaire(g, 0, yAxe, 1, grille);
    g.CreatePen(psSolid, 1, clBlack);
    g.Segment(F.Left, yAxe, F.Right, yAxe);
    fleche(g, F.Right - 1, yAxe, 1, 0);
  }
  bool grilleFaite = false;
  for (TindiceMonde m = 1; m <= 2; ++m) {
    const Tmonde& w = g.monde[static_cast<std::size_t>(m)];
    if (!w.defini || w.Graduation != gLin) continue;
    const int xAxe = m == 1 ? C.Left : C.Right;
    const int cote = m == 1 ? -1 : 1;
    if (g.avecAxeY) graduationLineaire(g, m, xAxe, cote, grille && !grilleFaite);
    grilleFaite = true;
    g.CreatePen(psSolid, 1, clBlack);
    g.Segment(xAxe, w.courbeBottom, xAxe, w.courbeTop);
    if (g.avecAxeY) fleche(g, xAxe, w.courbeTop, 0, -1);
  }
}

void DessineCourbe(TgrapheKor& g, int i) {
  if (i < 0 || i >= static_cast<int>(g.courbes.size())) return;
  TCourbe& c = *g.courbes[static_cast<std::size_t>(i)];
  const int n = static_cast<int>(std::min(c.valX.size(), c.valY.size()));
  const int debut = std::max(c.DebutC, 0);
  const int fin = std::min(c.finC, n - 1);
  const TindiceMonde m = c.iMondeC;
  if (c.trace.test(trLigne)) {
    g.CreatePen(c.StyleT, 1, c.Couleur);
    // One column at a time: the first and last rows of the column and its
    // lowest and highest rows; a column joins the previous one by a line.
    bool colonne = false, precedent = false;
    int cx = 0, yPremier = 0, yDernier = 0, yMin = 0, yMax = 0, px = 0, py = 0;
    auto fermeColonne = [&] {
      if (!colonne) return;
      if (precedent) g.Segment(px, py, cx, yPremier);
      if (yMin != yMax) g.Segment(cx, yMin, cx, yMax);
      else if (!precedent) g.Segment(cx, yMin, cx + 1, yMin);
      px = cx;
      py = yDernier;
      precedent = true;
      colonne = false;
    };
    for (int k = debut; k <= fin; ++k) {
      int xi, yi;
      g.WindowRT(c.valX[static_cast<std::size_t>(k)], c.valY[static_cast<std::size_t>(k)], m, xi, yi);
      if (!pixelValide(xi) || !pixelValide(yi)) {
        fermeColonne();
        precedent = false;
        continue;
      }
      if (colonne && xi == cx) {
        yDernier = yi;
        yMin = std::min(yMin, yi);
        yMax = std::max(yMax, yi);
        continue;
      }
      fermeColonne();
      colonne = true;
      cx = xi;
      yPremier = yDernier = yMin = yMax = yi;
    }
    fermeColonne();
  }
  if (c.trace.test(trPoint)) {
    g.CreatePen(psSolid, 1, c.Couleur);
    const int d = std::max(2, g.dimPoint);
    for (int k = debut; k <= fin; ++k) {
      int xi, yi;
      g.WindowRT(c.valX[static_cast<std::size_t>(k)], c.valY[static_cast<std::size_t>(k)], m, xi, yi);
      if (!pixelValide(xi) || !pixelValide(yi)) continue;
      switch (c.Motif) {
        case mCroixDiag:
          g.Segment(xi - d, yi - d, xi + d + 1, yi + d + 1);
          g.Segment(xi - d, yi + d, xi + d + 1, yi - d - 1);
          break;
        case mCarre:
        case mCarrePlein:
          g.Segment(xi - d, yi - d, xi + d, yi - d);
          g.Segment(xi + d, yi - d, xi + d, yi + d);
          g.Segment(xi + d, yi + d, xi - d, yi + d);
          g.Segment(xi - d, yi + d, xi - d, yi - d);
          break;
        case mLosange:
          g.Segment(xi - d, yi, xi, yi - d);
          g.Segment(xi, yi - d, xi + d, yi);
          g.Segment(xi + d, yi, xi, yi + d);
          g.Segment(xi, yi + d, xi - d, yi);
          break;
        default:
          g.Segment(xi - d, yi, xi + d + 1, yi);
          g.Segment(xi, yi - d, xi, yi + d + 1);
          break;
      }
    }
  }
}

void DessineGraphe(TgrapheKor& g) {
  if (!g.canvas || g.LimiteFenetre.Width() < 50) return;
  const TPoint t = g.canvas->TailleTexte("0");
  g.LargCarac = std::max(1, t.x);
  g.HautCarac = std::max(1, t.y);
  g.Marge = std::max(4, g.LargCarac);
  if (g.dimPoint <= 0) g.dimPoint = std::max(2, g.LargCarac / 3);
  // The room for the ordinate labels depends on their digits, which the
  // graduation of the search gives: a second search when they changed.
  const int chiffres1 = g.monde[1].NbreChiffres, chiffres2 = g.monde[2].NbreChiffres;
  g.ChercheMonde();
  if (g.grapheOK && (g.monde[1].NbreChiffres != chiffres1 || g.monde[2].NbreChiffres != chiffres2))
    g.ChercheMonde();
  if (!g.grapheOK) return;
  if (g.courbes.empty() || !g.courbes.front()->trace.test(trIntensite)) DessineAxes(g);
  for (int i = 0; i < static_cast<int>(g.courbes.size()); ++i) DessineCourbe(g, i);
  g.SetTextAlign(0);
}
