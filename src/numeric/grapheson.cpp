/*
 * Turns the samples debutS to finS of a sound into a display list of shapes, one per channel over
 * a white ground. DrawG first derives both scales from LimiteCourbe, then chooses between a
 * polyline through the samples and one stroke per pixel column. WindowXY, MondeXY and Xecran
 * convert with the scales DrawG stored, so they follow the last drawing.
 */
#include "numeric/grapheson.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "numeric/colonnespixels.h"
#include "numeric/son.h"

namespace Grapheu {

void Tmonde::ToScreen(float xr, int& xi) const {
  const double v = std::nearbyint(static_cast<double>(a) * xr + b);
  // The range is tested before the cast, since converting a NaN or an out-of-range double to int
  // is undefined.
  if (!std::isfinite(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    xi = -1;
    return;
  }
  xi = static_cast<int>(v);
}

void Tmonde::ToReal(int xi, float& xr) const {
  xr = static_cast<float>((static_cast<double>(xi) - b) / a);
}

TtraceSimple FondTrace(const TrectEntier& r) {
  TtraceSimple t;
  t.genre = TtraceSimple::Genre::rectanglePlein;
  t.couleur = TcouleurTrace::blanc;
  t.points = {{r.gauche, r.haut}, {r.droite, r.bas}};
  return t;
}

}  // namespace Grapheu

void TgrapheSon::MondeXY(int xi, int yi, float& xr, float& yr) const {
  mondeX.ToReal(xi, xr);
  mondeY.ToReal(yi, yr);
}

void TgrapheSon::WindowXY(float xr, float yr, int& xi, int& yi) const {
  mondeX.ToScreen(xr, xi);
  mondeY.ToScreen(yr, yi);
}

int TgrapheSon::Xecran(float xr) const {
  const double v = std::nearbyint(static_cast<double>(mondeX.a) * (xr - debutS) + mondeX.b);
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<int>::max()) return -1;
  return static_cast<int>(v);
}

void TgrapheSon::DrawG() {
  trace.clear();
  trace.push_back(Grapheu::FondTrace(LimiteCourbe));
  // Leaving here keeps only the ground in trace and the scales of the drawing before; equal bounds
  // leave too, which keeps a zero divisor out of the division below.
  if (debutS >= finS || !vecteurSon) return;
  const TrectEntier& r = LimiteCourbe;
  mondeX.a = static_cast<float>(r.droite - r.gauche) / static_cast<float>(finS - debutS);
  mondeX.b = static_cast<float>(r.gauche);
  // With haut = 0 and bas = 200, a is -100 and b is 100: the value 1 falls on row 0, 0 on row 100
  // and -1 on row 200.
  mondeY.a = static_cast<float>(r.haut - r.bas) / 2.0f;
  mondeY.b = static_cast<float>(r.bas) + mondeY.a;
  Enveloppe = mondeX.a < 0.2;
  auto dessine = [&](const std::vector<float>& v, TcouleurTrace couleur) {
    // Samples outside the vector are not drawn.
    const int fin = std::min(finS, static_cast<int>(v.size()) - 1);
    if (debutS < 0 || fin < debutS) return;
    TtraceSimple t;
    t.couleur = couleur;
    if (!Enveloppe) {
      t.genre = TtraceSimple::Genre::polyligne;
      t.points.reserve(static_cast<std::size_t>(fin - debutS + 1));
      // WindowXY wants an index counted from debutS, whereas Xecran in the other branch subtracts
      // debutS itself.
      for (int i = debutS; i <= fin; ++i) {
        TpointEntier p;
        WindowXY(static_cast<float>(i - debutS), v[static_cast<std::size_t>(i)], p.x, p.y);
        t.points.push_back(p);
      }
    } else {
      // Each pixel column's stroke: from the lowest to the highest sample
      // that falls on it, reaching the last sample of the column before
      // (the line through every sample covers those rows, no other).
      t.genre = TtraceSimple::Genre::segments;
      TtraitsColonnes traits(
          [&](int x, double bas, double haut) {
            int y1 = 0, y2 = 0;
            mondeY.ToScreen(static_cast<float>(bas), y1);
            mondeY.ToScreen(static_cast<float>(haut), y2);
            t.points.push_back({x, y1});
            t.points.push_back({x, y2});
          },
          [](int, double, int, double) {});  // the columns follow each other
      for (int i = debutS; i <= fin; ++i) {
        const float e = v[static_cast<std::size_t>(i)];
        const int x = Xecran(static_cast<float>(i));
        if (x < 0 || !std::isfinite(e)) traits.rompt();
        else traits.ajoute(i, x, e);
      }
      // Must come before t is moved into trace: the callback writes into t.points, and a stroke
      // handed over later would be lost.
      traits.termine();
    }
    trace.push_back(std::move(t));
  };
  dessine(vecteurSon->valeur, TcouleurTrace::bleu);
  if (vecteurSon->stereo) dessine(vecteurSon->valeurBis, TcouleurTrace::rouge);
}
