/*
 * Turns up to four intensity profiles into a list of drawing primitives, trace, with optional
 * graduated axes. DrawG empties the list and rebuilds it: background, curves, then axes.
 * TraceEcart and TraceReticule only append to it, so they must follow DrawG and be called again
 * after each redraw. The horizontal scale mondeX remains set afterwards, and getIndice uses it to
 * turn a pixel back into a sample index.
 */
#include "video/graphesimple.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "graph/axesgraphe.h"
#include "numeric/utf8.h"

// One entry more than nbreMaxi, because the curves run over indices 0 to nbreG inclusive.
TgrapheOptique::TgrapheOptique()
    : Intensite(nbreMaxi + 1, 0.0f), vert(nbreMaxi + 1, 0.0f), rouge(nbreMaxi + 1, 0.0f),
      bleu(nbreMaxi + 1, 0.0f) {}

// The vertical result depends on the profile being drawn, since DrawG resets mondeY for each one.
void TgrapheOptique::WindowXY(float xr, float yr, int& xi, int& yi) const {
  mondeX.ToScreen(xr, xi);
  mondeY.ToScreen(yr, yi);
}

int TgrapheOptique::getIndice(int xi) const {
  float xr = 0;
  mondeX.ToReal(xi, xr);
  const double v = std::nearbyint(static_cast<double>(xr));
  // A value that is not finite or does not fit an int gives -1, as converting it would be
  // undefined. Other results are not held to 0..nbreG, so the caller must check the index against
  // its data.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<int>::max()) return -1;
  return static_cast<int>(v);
}

int TgrapheOptique::largeur(const std::string& s) const {
  if (largeurTexte) return largeurTexte(s);
  // Without a measuring function the width is estimated at 7 pixels a character, so "x/px" counts
  // as 28.
  return 7 * static_cast<int>(utf8::longueur(s));
}

void TgrapheOptique::DrawG() {
  trace.clear();
  libelles.clear();
  trace.push_back(Grapheu::FondTrace(LimiteCourbe));
  // With no samples, the list holds the background alone.
  if (nbreG <= 0) return;
  if (nbreG > nbreMaxi) nbreG = nbreMaxi;
  // With axes, the curves leave a line of labels under them and one above
  // them for the ordinate's title.
  const bool axes = longueurX > 0 && std::isfinite(longueurX);
  TrectEntier r = LimiteCourbe;
  if (axes) {
    r.haut += hauteurTexte + 2;
    r.bas -= hauteurTexte + 4;
    // If 8 pixels or fewer of height would remain, the curves take the whole area back; the axes
    // are still drawn.
    if (r.bas <= r.haut + 8) r = LimiteCourbe;
  }
  Grapheu::Tmonde mondeY0;
  TcouleurTrace couleurY = TcouleurTrace::noir;
  bool premier = true;
  mondeX.mini = 0;
  mondeX.maxi = static_cast<float>(nbreG);
  // With the area from pixel 40 to 240 and nbreG at 100, a is 2 and b is 40, so sample 50 falls at
  // pixel 140.
  mondeX.a = static_cast<float>(r.droite - r.gauche) / (mondeX.maxi - mondeX.mini);
  mondeX.b = static_cast<float>(r.gauche) - mondeX.mini * mondeX.a;
  struct Tprofil {
    bool montre;
    std::vector<float>* v;
    TcouleurTrace couleur;
    float reference;
  };
  // The order matters: the first profile shown gives the ordinate its scale and colour.
  const Tprofil profils[] = {{wL, &Intensite, TcouleurTrace::noir, miniI},
                             {wR, &rouge, TcouleurTrace::rouge, miniRouge},
                             {wB, &bleu, TcouleurTrace::bleu, miniBleu},
                             {wG, &vert, TcouleurTrace::vert, miniVert}};
  for (const Tprofil& p : profils) {
    if (!p.montre) continue;
    std::vector<float>& v = *p.v;
    // A vector that is too short is extended with zeros, so that index nbreG exists for the
    // searches and the curve below.
    if (static_cast<int>(v.size()) <= nbreG) v.resize(static_cast<std::size_t>(nbreG) + 1, 0.0f);
    const auto debut = v.begin(), fin = v.begin() + nbreG + 1;
    float maxi = *std::max_element(debut, fin);
    float mini = traceMini ? p.reference : *std::min_element(debut, fin);
    // A margin of 5 % on each side: values from 100 to 200 are drawn on a scale from 95 to 205.
    // The lower end is then held at 0 or above.
    const float d = (maxi - mini) * 0.05f;
    maxi += d;
    mini -= d;
    if (mini < 0) mini = 0;
    // A flat profile would give an infinite scale: one unit of height.
    if (!(maxi > mini)) maxi = mini + 1;
    mondeY.mini = mini;
    mondeY.maxi = maxi;
    // Pixel rows grow downwards, so this slope is negative: mini lands on the bottom edge and maxi
    // on the top edge.
    mondeY.a = static_cast<float>(r.haut - r.bas) / (maxi - mini);
    mondeY.b = static_cast<float>(r.bas) - mini * mondeY.a;
    // Each profile has its own scale and mondeY is overwritten at the next turn, so the first
    // scale is copied for the axis. The graduations thus apply to that profile only.
    if (premier) {
      mondeY0 = mondeY;
      couleurY = p.couleur;
      premier = false;
    }
    TtraceSimple t;
    t.genre = TtraceSimple::Genre::polyligne;
    t.couleur = p.couleur;
    TpointEntier q;
    WindowXY(0, v[0], q.x, q.y);
    t.points.push_back(q);
    for (int i = 1; i <= nbreG; ++i) {
      WindowXY(static_cast<float>(i), v[static_cast<std::size_t>(i)], q.x, q.y);
      // After the first point, those at pixel 0 or below in either direction are left out, and the
      // line joins the neighbours that remain.
      if (q.x > 0 && q.y > 0) t.points.push_back(q);
    }
    trace.push_back(std::move(t));
    // The reference level is drawn inside the loop, while mondeY is still the scale of its
    // profile.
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
  // No profile drawn: the abscissa alone.
  if (premier) mondeY0.mini = mondeY0.maxi = 0;
  // Equal ends in mondeY0 tell traceAxes that there is no ordinate to draw.
  if (axes) traceAxes(r, mondeY0, couleurY);
}

void TgrapheOptique::traceAxes(const TrectEntier& courbe, const Grapheu::Tmonde& mondeY0, TcouleurTrace couleurY) {
  auto segment = [this](TpointEntier a, TpointEntier b, TcouleurTrace c) {
    TtraceSimple t;
    t.genre = TtraceSimple::Genre::segments;
    t.couleur = c;
    t.points = {a, b};
    trace.push_back(std::move(t));
  };
  auto texte = [this](TpointEntier p, const std::string& s, TcouleurTrace c, TtraceSimple::Ancrage a) {
    TtraceSimple t;
    t.genre = TtraceSimple::Genre::texte;
    t.couleur = c;
    t.points = {p};
    t.texte = s;
    t.ancrage = a;
    trace.push_back(std::move(t));
  };
  // A world of the graphs over pixels p0..p1 for values v0..v1, graduated
  // as they graduate a quantity's axis.
  auto monde = [](double v0, double v1, int p0, int p1) {
    Tmonde w;
    w.mini = v0;
    w.maxi = v1;
    // v0 and v1 must differ. The abscissa has a positive length, and the ordinate is built only
    // after its range is checked. For the ordinate p0 is the bottom pixel, which makes the slope
    // negative.
    w.a = (p1 - p0) / (v1 - v0);
    w.b = p0 - v0 * w.a;
    w.miniInt = std::numeric_limits<int>::min() / 2;
    w.maxiInt = std::numeric_limits<int>::max() / 2;
    w.setDelta(true);
    return w;
  };
  // At least 2, so that the minor ticks, half as long, keep one pixel.
  const int tick = std::max(2, hauteurTexte / 3);

  // Abscissa: the position along the segment, 0 at its start.
  segment({courbe.gauche, courbe.bas}, {courbe.droite, courbe.bas}, TcouleurTrace::noir);
  const std::string titreX = "x/" + (uniteX.empty() ? std::string("px") : uniteX);
  // The title's place is worked out first, so that labels that would run into it can be dropped.
  const int debutTitre = courbe.droite - largeur(titreX) - 2;
  texte({courbe.droite - 2, courbe.bas + 2}, titreX, TcouleurTrace::noir, TtraceSimple::Ancrage::hautDroite);
  const Tmonde wx = monde(0, longueurX, courbe.gauche, courbe.droite);
  int finLibelle = std::numeric_limits<int>::min();
  for (const TtickAxe& t : TicksLineaires(wx, courbe.gauche, courbe.droite)) {
    segment({t.pixel, courbe.bas}, {t.pixel, courbe.bas - (t.majeur ? tick : tick / 2)}, TcouleurTrace::noir);
    if (!t.avecLibelle) continue;
    // The label is centred on its tick but never starts left of the plot. If the last one ended at
    // 100, a label 30 wide at pixel 118 would start at 103, within the 4-pixel gap, and is
    // skipped; its tick stays.
    const int l = largeur(t.libelle), g = std::max(t.pixel - l / 2, courbe.gauche);
    if (g <= finLibelle + 4 || g + l >= debutTitre) continue;
    texte({g, courbe.bas + 2}, t.libelle, TcouleurTrace::noir, TtraceSimple::Ancrage::hautGauche);
    libelles.push_back({true, t.valeur, t.libelle});
    finLibelle = g + l;
  }

  // Ordinate: the first profile's intensity, beside the plot when there
  // is room on its left, else inside it.
  if (!(mondeY0.maxi > mondeY0.mini)) return;
  const Tmonde wy = monde(mondeY0.mini, mondeY0.maxi, courbe.bas, courbe.haut);
  const std::vector<TtickAxe> ticks = TicksLineaires(wy, courbe.haut, courbe.bas);
  int large = 0;
  for (const TtickAxe& t : ticks)
    if (t.avecLibelle) large = std::max(large, largeur(t.libelle));
  // With labels up to 28 wide and ticks of 4, the plot must start at pixel 36 or further right for
  // the labels to fit outside.
  const bool dehors = courbe.gauche >= large + tick + 4;
  segment({courbe.gauche, courbe.bas}, {courbe.gauche, courbe.haut}, couleurY);
  int hautLibelle = std::numeric_limits<int>::max();
  for (const TtickAxe& t : ticks) {
    segment({courbe.gauche, t.pixel}, {courbe.gauche + (t.majeur ? tick : tick / 2), t.pixel}, couleurY);
    // A label is kept only if its bottom lies above the top of the last one kept. With text 12
    // high and a label at pixel 80, whose top is 74, a tick at 70 gets none and a tick at 60 does.
    if (!t.avecLibelle || t.pixel + hauteurTexte / 2 >= hautLibelle) continue;
    const int y = t.pixel - hauteurTexte / 2;
    if (dehors)
      texte({courbe.gauche - tick, y}, t.libelle, couleurY, TtraceSimple::Ancrage::hautDroite);
    else
      texte({courbe.gauche + tick + 2, y}, t.libelle, couleurY, TtraceSimple::Ancrage::hautGauche);
    libelles.push_back({false, t.valeur, t.libelle});
    hautLibelle = y;
  }
  // The title uses the line left free above the curves, and moves right past the labels when they
  // are inside the plot.
  texte({courbe.gauche + (dehors ? tick + 2 : tick + large + 8), LimiteCourbe.haut}, "Intensité relative", couleurY,
        TtraceSimple::Ancrage::hautGauche);
}

// Marks the span between two pixel columns with a thick line at half the height of the area's
// bottom edge; equal columns add nothing.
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

// Adds a vertical line at pixel column x, from row 0 down to the bottom of the area.
void TgrapheOptique::TraceReticule(int x) {
  TtraceSimple t;
  t.genre = TtraceSimple::Genre::segments;
  t.couleur = TcouleurTrace::noir;
  t.points = {{x, 0}, {x, LimiteCourbe.bas}};
  trace.push_back(std::move(t));
}
