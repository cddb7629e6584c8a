#include "video/graphesimple.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/son.h"

namespace Grapheu {

void Tmonde::ToScreen(float xr, int& xi) const {
  const double v = std::nearbyint(static_cast<double>(a) * xr + b);
  if (!std::isfinite(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    xi = -1;
    return;
  }
  xi = static_cast<int>(v);
}

void Tmonde::ToReal(int xi, float& xr) const {
  xr = static_cast<float>((static_cast<double>(xi) - b) / a);
}

}  // namespace Grapheu

namespace {

TtraceSimple Fond(const TrectEntier& r) {
  TtraceSimple t;
  t.genre = TtraceSimple::Genre::rectanglePlein;
  t.couleur = TcouleurTrace::blanc;
  t.points = {{r.gauche, r.haut}, {r.droite, r.bas}};
  return t;
}

}  // namespace

// ---- Sound ------------------------------------------------------------------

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
  trace.push_back(Fond(LimiteCourbe));
  if (debutS >= finS || !vecteurSon) return;
  const TrectEntier& r = LimiteCourbe;
  mondeX.a = static_cast<float>(r.droite - r.gauche) / static_cast<float>(finS - debutS);
  mondeX.b = static_cast<float>(r.gauche);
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
      for (int i = debutS; i <= fin; ++i) {
        TpointEntier p;
        WindowXY(static_cast<float>(i - debutS), v[static_cast<std::size_t>(i)], p.x, p.y);
        t.points.push_back(p);
      }
    } else {
      t.genre = TtraceSimple::Genre::segments;
      const int largeur = std::max(1, r.droite - r.gauche);
      const int c = std::max(1, (finS - debutS) / largeur);
      for (int x = r.gauche; x <= r.droite - 2; ++x) {
        const long long k = static_cast<long long>(c) * (x - r.gauche) + debutS;
        if (k + c - 1 > fin) break;
        float mini = v[static_cast<std::size_t>(k)], maxi = mini;
        for (long long i = k + 1; i < k + c; ++i) {
          mini = std::min(mini, v[static_cast<std::size_t>(i)]);
          maxi = std::max(maxi, v[static_cast<std::size_t>(i)]);
        }
        int y1 = 0, y2 = 0;
        mondeY.ToScreen(mini, y1);
        mondeY.ToScreen(maxi, y2);
        t.points.push_back({x, y1});
        t.points.push_back({x, y2});
      }
    }
    trace.push_back(std::move(t));
  };
  dessine(vecteurSon->valeur, TcouleurTrace::bleu);
  if (vecteurSon->stereo) dessine(vecteurSon->valeurBis, TcouleurTrace::rouge);
}

// ---- Optics -----------------------------------------------------------------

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
  trace.push_back(Fond(LimiteCourbe));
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
