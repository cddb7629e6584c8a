/*
 * Turns a pointing session into a list of strokes, triangles and texts in TdessinVideo, without
 * painting anything itself. TraceReperes chooses what to show from the session and the display
 * choices, and the other functions append the shapes or compute their lengths and angles.
 * Positions stay real numbers until they are appended, where they are rounded to whole pixels.
 */
#include "video/reperesvideo.h"

#include <algorithm>
#include <cmath>

#include "numeric/entier.h"
#include "numeric/hooks.h"
#include "numeric/reels.h"
#include "video/pointage.h"

namespace {


int r(double v) { return arrondiEntier(v); }
TpointEntier arrondi(TpointImage p) { return {r(p.x), r(p.y)}; }

void trait(TdessinVideo& d, double x1, double y1, double x2, double y2, TCouleur c) {
  d.traits.push_back({{r(x1), r(y1)}, {r(x2), r(y2)}, c});
}

}  // namespace

// Measures from o to the horizontal and the vertical border the arrow heads for, and keeps the
// shorter. A border missed or parallel to the arrow counts as min(largeur, hauteur). From the
// centre of 640 x 480 with a = 0, lh falls back to 480 and lv is 320, so 320.
int LongueurFleche(TpointImage o, double a, int largeur, int hauteur) {
  const int defaut = std::min(largeur, hauteur);
  const double ta = std::tan(a);
  int lh = defaut;
  {
    const double bord = a <= 0 ? 0.0 : hauteur;
    const double x = o.x + (bord - o.y) / ta;
    if (std::isfinite(x) && x >= 0 && x <= largeur) lh = r(std::hypot(x - o.x, bord - o.y));
  }
  int lv = defaut;
  {
    const double bord = std::fabs(a) >= PI / 2 ? 0.0 : largeur;
    const double y = o.y + (bord - o.x) * ta;
    if (std::isfinite(y) && y >= 0 && y <= hauteur) lv = r(std::hypot(bord - o.x, y - o.y));
  }
  return std::min(lh, lv);
}

void Fleche(TpointImage o, double a, int largeur, int hauteur, TCouleur couleur, TdessinVideo& d) {
  const int l = LongueurFleche(o, a, largeur, hauteur);
  const TpointEntier debut = arrondi(o);
  const TpointEntier t{debut.x + r(0.95 * l * std::cos(a)), debut.y + r(0.95 * l * std::sin(a))};
  d.traits.push_back({debut, t, couleur});
  const int n = hauteur / 16;
  // (e, f) runs along the arrow and (-f, e) across it. With a = 0 and hauteur 480 the head is 30
  // pixels long and reaches 10 to each side.
  const int e = r(n * std::cos(a)), f = r(n * std::sin(a));
  const TpointEntier b{t.x - e, t.y - f};
  d.triangles.push_back({{t, TpointEntier{b.x - f / 3, b.y + e / 3}, TpointEntier{b.x + f / 3, b.y - e / 3}},
                         couleur});
}

int AngleEtiquetteEchelle(TpointImage s1, TpointImage s2) {
  // The result is brought within -90..90 so that the text is not upside down: s1 (0, 0) and s2
  // (100, 100) give 135, then -45.
  int c = r(std::atan2(s2.y - s1.y, s1.x - s2.x) * 180 / PI);
  if (c > 90) c -= 180;
  return c < -90 ? c + 180 : c;
}

void Croix(TpointImage p, int t, TCouleur couleur, TdessinVideo& d) {
  trait(d, p.x - t + 1, p.y, p.x + t, p.y, couleur);
  trait(d, p.x, p.y - t + 1, p.x, p.y + t, couleur);
}

void MarqueOrigine(TpointImage p, int t, double s, TCouleur c, TdessinVideo& d) {
  trait(d, p.x - 4 * t, p.y, p.x + 4 * t, p.y, c);
  trait(d, p.x + 4 * t, p.y, p.x + 2 * t, p.y - t, c);
  trait(d, p.x + 4 * t, p.y, p.x + 2 * t, p.y + t, c);
  trait(d, p.x, p.y - 4 * t, p.x, p.y + 4 * t, c);
  // The sign of s picks the end of the vertical stroke that carries the arrowhead; the horizontal
  // one always points toward +x.
  trait(d, p.x, p.y + 4 * t * s, p.x - t, p.y + 2 * t * s, c);
  trait(d, p.x, p.y + 4 * t * s, p.x + t, p.y + 2 * t * s, c);
}

TdessinVideo TraceReperes(const TsessionPointage& s, const TchoixReperes& choix) {
  TdessinVideo d;
  if (!s.ouverte()) return d;
  const int t = s.tailleRepere;
  const auto& pr = s.PointRepere;
  const TmesuresVideo& m = s.mesures();
  const TCouleur axe = s.Couleur[0];
  if (choix.traceEchelle) {
    // A moving origin has one mark per completed image, plus one for the current image once its
    // point 0 is placed. A fixed origin gets the two axes, hidden while it is being dragged.
    if (s.origineMobile()) {
      for (int k = 0; k < s.Nmes; ++k) MarqueOrigine(m.point(0, k), t, s.signeY(), axe, d);
      if (s.PointCourant > 0) MarqueOrigine(m.point(0, s.Nmes), t, s.signeY(), axe, d);
    } else if (s.BorneSelect != bsOrigine) {
      const TpointImage o = pr[bsOrigine];
      const double a = std::atan2(pr[bsAxeX].y - o.y, pr[bsAxeX].x - o.x);
      Fleche(o, a, s.largeur(), s.hauteur(), axe, d);
      if (s.BorneSelect != bsAxeX && choix.etiquette)
        d.textes.push_back({{r(pr[bsAxeX].x + t), r(pr[bsAxeX].y)}, "X", 12, 0, axe});
      Fleche(o, a + s.signeY() * PI / 2, s.largeur(), s.hauteur(), axe, d);
      if (s.BorneSelect != bsAxeY && choix.etiquette)
        d.textes.push_back({{r(pr[bsAxeY].x + t), r(pr[bsAxeY].y)}, "Y", 12, 0, axe});
    }
    const TpointImage s1 = pr[bsEchelle1], s2 = pr[bsEchelle2];
    // The dragged end loses its cross and the line stops at nine tenths: with s1.x = 0 dragged and
    // s2.x = 100, it starts at 10.
    const TpointImage debut = s.BorneSelect == bsEchelle1
                                  ? TpointImage{s2.x + 0.9 * (s1.x - s2.x), s2.y + 0.9 * (s1.y - s2.y)}
                                  : s1;
    const TpointImage fin = s.BorneSelect == bsEchelle2
                                ? TpointImage{s1.x + 0.9 * (s2.x - s1.x), s1.y + 0.9 * (s2.y - s1.y)}
                                : s2;
    trait(d, debut.x, debut.y, fin.x, fin.y, axe);
    if (s.BorneSelect != bsEchelle1) Croix(s1, t, axe, d);
    if (s.BorneSelect != bsEchelle2) Croix(s2, t, axe, d);
    d.textes.push_back({{r((s1.x + s2.x) / 2), r((s1.y + s2.y) / 2)},
                        s.echelleTexte + " m",
                        12,
                        static_cast<double>(AngleEtiquetteEchelle(s1, s2)),
                        axe});
  }
  if (choix.tracePoints) {
    const int n = s.nbrePoints();
    const auto etiquette = [&](int j, int k) {
      return n == 1 ? hooks_detail::enTexte(k + 1)
                    : hooks_detail::enTexte(j) + "-" + hooks_detail::enTexte(k + 1);
    };
    const auto marque = [&](int j, int k) {
      const TCouleur c = s.Couleur[static_cast<std::size_t>(j)];
      const TpointImage p = m.point(j, k);
      Croix(p, t, c, d);
      if (choix.etiquette) d.textes.push_back({{r(p.x) + 2, r(p.y) + 2}, etiquette(j, k), 8, 0, c});
    };
    for (int j = 1; j <= n; ++j)
      for (int k = 0; k < s.Nmes; ++k) marque(j, k);
    // In the current image only points before PointCourant exist: at PointCourant = 3, points 1
    // and 2 are marked.
    for (int j = 1; j < s.PointCourant && j <= n; ++j) marque(j, s.Nmes);
  }
  return d;
}
