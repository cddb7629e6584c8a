/*
 * Turns mouse and key input on a graph view into zooms, pans, axis rescaling, new annotations,
 * erasing and a crosshair. Most drags follow a Debut, Suit, Fin sequence: the start records the
 * gesture in geste and an anchor point, the following calls act on the graph or its marks, and the
 * end returns geste to gvAucun. Zone, pan, axis and trace drags share that one geste, so starting
 * one replaces another. An annotation being drawn belongs to nouveau_ until FinTrace hands it to
 * the graph's Dessins, while g.DessinCourant merely points to it.
 */
#include "graph/outilsvue.h"

#include <algorithm>
#include <cstdlib>

#include "graph/curseurs.h"
#include "numeric/hooks.h"

// Screen coordinates grow downwards, so haut is negative in y. The page keys move sideways by
// pasPage and ignore shift: with pasPage 50, pageBas gives {50, 0}, while shift with gauche gives
// {-4, 0}.
TPoint PasTouche(TtoucheVue t, bool shift, int pasPage) {
  const int pas = shift ? 4 : 1;
  switch (t) {
    case TtoucheVue::gauche: return {-pas, 0};
    case TtoucheVue::droite: return {pas, 0};
    case TtoucheVue::haut: return {0, -pas};
    case TtoucheVue::bas: return {0, pas};
    case TtoucheVue::pageHaut: return {-pasPage, 0};
    case TtoucheVue::pageBas: return {pasPage, 0};
  }
  return {0, 0};
}

// ---- Zone band ------------------------------------------------------------------------------

void ToutilsVue::DebutZone(int x, int y) {
  geste = gvZone;
  zone = TRect{x, y, x, y};
}

void ToutilsVue::SuitZone(TgrapheKor& g, int x, int y) {
  zone.Right = x;
  zone.Bottom = y;
  g.marques.rectangle = true;
  // zone keeps the starting corner in Left and Top, unsorted, so the drag may go in any direction;
  // only the displayed copy is put in order.
  g.marques.rect = TRect{std::min(zone.Left, x), std::min(zone.Top, y), std::max(zone.Left, x), std::max(zone.Top, y)};
}

bool ToutilsVue::FinZone(TgrapheKor& g, int x, int y, TRect& r) {
  g.marques.rectangle = false;
  if (geste == gvZone) geste = gvAucun;
  zone.Right = x;
  zone.Bottom = y;
  r = TRect{std::min(zone.Left, x), std::min(zone.Top, y), std::max(zone.Left, x), std::max(zone.Top, y)};
  // A band without width or height is refused, though r is filled in either case: from (10, 20) to
  // (60, 20), Top equals Bottom and the result is false.
  return r.Right != r.Left && r.Bottom != r.Top;
}

void ToutilsVue::Zoom(TgrapheKor& g, const TRect& r, bool avecY) {
  g.AffecteZoomAvant(r, avecY);
  g.monde[0].defini = true;
}

// ---- Pan ---------------------------------------------------------------------------------------

void ToutilsVue::DebutDeplace(int x, int y) {
  geste = gvDeplace;
  x0 = x;
  y0 = y;
  zone = TRect{x, y, x, y};
}

bool ToutilsVue::SuitDeplace(int x, int y, const std::function<bool(int dx, int dy)>& deplace) {
  const int dx = x - x0, dy = y - y0;
  // The anchor moves only once deplace has accepted the shift, so small or refused movements add
  // up until a later call. An empty deplace counts as a refusal.
  if (std::abs(dx) + std::abs(dy) < pasGlisse || !deplace || !deplace(dx, dy)) return false;
  x0 = x;
  y0 = y;
  zone = TRect{x, y, x, y};
  return true;
}

// ---- Axis drags -------------------------------------------------------------------------------

bool ToutilsVue::SaisitAxe(const TgrapheKor& g, int x, int y) {
  bool cote = false;
  // The abscissa axis is tested first and wins where both tests would match; cote selects the
  // maximum end over the minimum one.
  if (isAxeX(g, x, y, cote)) DebutAxe(cote ? gvAxeXMaxi : gvAxeXMini, x, y);
  else if (isAxeY(g, x, y, cote)) DebutAxe(cote ? gvAxeYMaxi : gvAxeYMini, x, y);
  else return false;
  return true;
}

void ToutilsVue::DebutAxe(TgesteVue axe, int x, int y) {
  geste = axe;
  x0 = x;
  y0 = y;
}

bool ToutilsVue::SuitAxe(TgrapheKor& g, int x, int y) {
  switch (geste) {
    case gvAxeXMini:
    case gvAxeXMaxi:
      if (std::abs(x - x0) < pasGlisse) return false;
      // Each call passes the new position and the previous anchor, then moves the anchor, so the
      // scale changes by successive steps.
      g.changeEchelleX(x, x0, geste == gvAxeXMaxi);
      x0 = x;
      return true;
    case gvAxeYMini:
    case gvAxeYMaxi:
      if (std::abs(y - y0) < pasGlisse) return false;
      g.changeEchelleY(y, y0, geste == gvAxeYMaxi);
      y0 = y;
      return true;
    default: return false;
  }
}

// Applies what remains since the last anchor without the pasGlisse threshold, so the final few
// pixels of the drag are not lost.
void ToutilsVue::FinAxe(TgrapheKor& g, int x, int y) {
  switch (geste) {
    case gvAxeXMini:
    case gvAxeXMaxi: g.changeEchelleX(x, x0, geste == gvAxeXMaxi); break;
    case gvAxeYMini:
    case gvAxeYMaxi: g.changeEchelleY(y, y0, geste == gvAxeYMaxi); break;
    default: return;
  }
  geste = gvAucun;
}

// ---- New annotations -------------------------------------------------------------------------

Tdessin* ToutilsVue::Prepare(TgrapheKor& g, bool texte, TCouleur couleur) {
  Libere(g);
  nouveau_ = std::make_unique<Tdessin>(&g);
  nouveau_->isTexte = texte;
  nouveau_->pen.couleur = couleur;
  g.DessinCourant = nouveau_.get();
  return nouveau_.get();
}

void ToutilsVue::Libere(TgrapheKor& g) {
  // The graph's pointer must be cleared before reset destroys the annotation, or it would dangle.
  if (nouveau_ && g.DessinCourant == nouveau_.get()) g.DessinCourant = nullptr;
  g.marques.ligne = false;
  nouveau_.reset();
  if (geste == gvTrace) geste = gvAucun;
}

void ToutilsVue::DebutTrace(TgrapheKor& g, int x, int y, bool shift, int iMonde) {
  Tdessin* d = nouveau_.get();
  if (!d) return;
  geste = gvTrace;
  d->Fgraphe = &g;
  d->iMonde = iMonde;
  d->AffectePosition(x, y, sdPoint1, shift);
  // The second point starts on the first, giving a line of zero length until SuitTrace moves its
  // end.
  d->x2 = d->x1;
  d->y2 = d->y1;
  d->x2i = d->x1i;
  d->y2i = d->y1i;
  g.DessinCourant = d;
  g.marques.ligne = true;
  g.marques.ligneRect = TRect{d->x1i, d->y1i, d->x2i, d->y2i};
}

void ToutilsVue::SuitTrace(TgrapheKor& g, int x, int y, bool shift) {
  Tdessin* d = nouveau_.get();
  if (!d || geste != gvTrace) return;
  d->AffectePosition(x, y, sdPoint2, shift);
  g.marques.ligne = true;
  g.marques.ligneRect = TRect{d->x1i, d->y1i, d->x2i, d->y2i};
}

bool ToutilsVue::FinTrace(TgrapheKor& g, int x, int y, bool shift) {
  g.marques.ligne = false;
  // Ownership passes to a local, so every early return below destroys the annotation, and nouveau_
  // is empty whatever the outcome.
  std::unique_ptr<Tdessin> d = std::move(nouveau_);
  if (g.DessinCourant == d.get()) g.DessinCourant = nullptr;
  const bool commence = geste == gvTrace;
  if (geste == gvTrace) geste = gvAucun;
  if (!d || !commence) return false;
  // The length is the sum of the horizontal and vertical distances in pixels; text is exempt, so a
  // plain click can place it.
  if (!d->isTexte && std::abs(x - d->x1i) + std::abs(y - d->y1i) < longueurLigneMini) {
    AfficheErreur(messageLigneParGlisser);
    return false;
  }
  if (d->isTexte && !d->LitOption(&g)) return false;
  d->AffectePosition(x, y, sdPoint2, shift);
  d->Fgraphe = &g;
  g.Dessins.push_back(std::move(d));
  return true;
}

// ---- Annotations ---------------------------------------------------------------------------------

Tdessin* ToutilsVue::DessinSous(TgrapheKor& g, int x, int y) {
  // SetDessinCourant answers by changing the graph's selection, so the previous one is put back
  // afterwards. posDessinCourant keeps its new value when something is found, and is restored
  // otherwise.
  Tdessin* const courant = g.DessinCourant;
  const TselectDessin pos = g.posDessinCourant;
  SetDessinCourant(g, x, y);
  Tdessin* d = g.DessinCourant;
  g.DessinCourant = courant;
  if (!d) g.posDessinCourant = pos;
  return d;
}

bool ToutilsVue::Gomme(TgrapheKor& g, int x, int y) {
  Tdessin* d = DessinSous(g, x, y);
  if (!d) return false;
  // Cleared before the removal so that the graph does not keep pointing to the erased annotation.
  if (g.DessinCourant == d) g.DessinCourant = nullptr;
  SupprimeDessin(g, d);
  return true;
}

// ---- Crosshair -----------------------------------------------------------------------------------

void ToutilsVue::Reticule(TgrapheKor& g, int x, int y) {
  if (!g.marques.curseur[1]) {
    InitReticule(g, x, y);
    return;
  }
  g.marques.curseur[1] = false;
  g.CurseurOsc[1].xi = x;
  g.CurseurOsc[1].yi = y;
  TraceReticule(g, 1);
}

void ToutilsVue::MasqueReticule(TgrapheKor& g) { g.marques.curseur[1] = false; }

// Ends whatever is in progress: a held saisie is abandoned first, then the band is hidden and any
// unfinished annotation destroyed. Annotations already in Dessins are not touched by Libere.
void ToutilsVue::Abandonne(TgrapheKor& g) {
  if (saisie.saisi()) saisie.Abandonne(g);
  g.marques.rectangle = false;
  Libere(g);
  geste = gvAucun;
}
