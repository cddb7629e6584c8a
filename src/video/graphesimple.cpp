#include "video/graphesimple.h"

#include <algorithm>
#include <cmath>
#include <limits>

TgrapheOptique::TgrapheOptique()
    : Intensite(nbreMaxi + 1, 0.0f), vert(nbreMaxi + 1, 0.0f), rouge(nbreMaxi + 1, 0.0f),
      bleu(nbreMaxi + 1, 0.0f) {}

void TgrapheOptique::WindowXY(float xr, float yr, int& xi, int& yi) const {
  mondeX.ToScreen(xr, xi);
  mondeY.ToScreen(yr, yi);
}

int TgrapheOptique::getIndice(int xi) const {
  float xr = 0;
  mondeX.ToReal(xi, xr);
  const double v = std::nearbyint(static_cast<double>(xr));
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<int>::max()) return -1;
  return static_cast<int>(v);
}

void TgrapheOptique::DrawG() {
  trace.clear();
  trace.push_back(Grapheu::FondTrace(LimiteCourbe));
  if (nbreG <= 0) return;
  if (nbreG > nbreMaxi) nbreG = nbreMaxi;
  const TrectEntier& r = LimiteCourbe;
  mondeX.mini = 0;
  mondeX.maxi = static_cast<float>(nbreG);
  mondeX.a = static_cast<float>(r.droite - r.gauche) / (mondeX.maxi - mondeX.mini);
  mondeX.b = static_cast<float>(r.gauche) - mondeX.mini * mondeX.a;
  struct Tprofil {
    bool montre;
    std::vector<float>* v;
    TcouleurTrace couleur;
    float reference;
  };
  const Tprofil profils[] = {{wL, &Intensite, TcouleurTrace::noir, miniI},
                             {wR, &rouge, TcouleurTrace::rouge, miniRouge},
                             {wB, &bleu, TcouleurTrace::bleu, miniBleu},
                             {wG, &vert, TcouleurTrace::vert, miniVert}};
  for (const Tprofil& p : profils) {
    if (!p.montre) continue;
    std::vector<float>& v = *p.v;
    if (static_cast<int>(v.size()) <= nbreG) v.resize(static_cast<std::size_t>(nbreG) + 1, 0.0f);
    const auto debut = v.begin(), fin = v.begin() + nbreG + 1;
    float maxi = *std::max_element(debut, fin);
    float mini = traceMini ? p.reference : *std::min_element(debut, fin);
    const float d = (maxi - mini) * 0.05f;
    maxi += d;
    mini -= d;
    if (mini < 0) mini = 0;
    // A flat profile would give an infinite scale: one unit of height.
    if (!(maxi > mini)) maxi = mini + 1;
    mondeY.mini = mini;
    mondeY.maxi = maxi;
    mondeY.a = static_cast<float>(r.haut - r.bas) / (maxi - mini);
    mondeY.b = static_cast<float>(r.bas) - mini * mondeY.a;
    TtraceSimple t;
    t.genre = TtraceSimple::Genre::polyligne;
    t.couleur = p.couleur;
    TpointEntier q;
    WindowXY(0, v[0], q.x, q.y);
    t.points.push_back(q);
    for (int i = 1; i <= nbreG; ++i) {
      WindowXY(static_cast<float>(i), v[static_cast<std::size_t>(i)], q.x, q.y);
      if (q.x > 0 && q.y > 0) t.points.push_back(q);
    }
    trace.push_back(std::move(t));
    if (traceMini) {
      TtraceSimple m;
      m.genre = TtraceSimple::Genre::segments;
      m.couleur = p.couleur;
      m.epaisseur = 2;
      TpointEntier a, b;
      WindowXY(0, p.reference, a.x, a.y);
      WindowXY(static_cast<float>(nbreG), p.reference, b.x, b.y);
      m.points = {a, b};
      trace.push_back(std::move(m));
    }
  }
}

void TgrapheOptique::TraceEcart(int x1, int x2) {
  if (x1 == x2) return;
  TtraceSimple t;
  t.genre = TtraceSimple::Genre::segments;
  t.couleur = TcouleurTrace::surbrillance;
  t.epaisseur = 3;
  const int h = LimiteCourbe.bas / 2;
  t.points = {{x1, h}, {x2, h}};
  trace.push_back(std::move(t));
}

void TgrapheOptique::TraceReticule(int x) {
  TtraceSimple t;
  t.genre = TtraceSimple::Genre::segments;
  t.couleur = TcouleurTrace::noir;
  t.points = {{x, 0}, {x, LimiteCourbe.bas}};
  trace.push_back(std::move(t));
}
