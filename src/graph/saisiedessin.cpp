/*
 * Turns a press, moves and a release of the mouse into the dragging of one annotation. Saisit
 * stores the offset from the mouse to the handle's reference point, and Deplace and Relache add it
 * to the mouse position they get. The annotation and handle in use stay in the graph
 * (DessinCourant, posDessinCourant), so a successful Saisit must come first; Relache or Abandonne
 * ends the drag.
 */
#include "graph/saisiedessin.h"

#include "graph/annotations.h"
#include "graph/curseurs.h"

TRect ContourDessin(const Tdessin& d, TselectDessin s) {
  switch (s) {
    case sdCadre: return d.cadre;
    case sdHoriz: return TRect{d.LigneMin, d.y1i, d.LigneMax, d.y1i};
    case sdVert: return TRect{d.x1i, d.LigneMin, d.x1i, d.LigneMax};
    default: return TRect{d.x1i, d.y1i, d.x2i, d.y2i};
  }
}

void TsaisieDessin::marque(TgrapheKor& g, const Tdessin& d, TselectDessin s) {
  contour = ContourDessin(d, s);
  g.marques.cadreDessin = s == sdCadre;
  g.marques.cadre = contour;
  g.marques.ligne = s != sdCadre;
  g.marques.ligneRect = contour;
}

bool TsaisieDessin::Saisit(TgrapheKor& g, int x, int y) {
  SetDessinCourant(g, x, y);
  saisi_ = g.DessinCourant != nullptr;
  if (!saisi_) return false;
  const Tdessin& d = *g.DessinCourant;
  const TselectDessin s = g.posDessinCourant;
  // Handles without a case below keep the mouse itself as reference, which leaves dx = dy = 0.
  int rx = x, ry = y;
  switch (s) {
    case sdCadre:
      rx = (d.cadre.Left + d.cadre.Right) / 2;
      ry = (d.cadre.Top + d.cadre.Bottom) / 2;
      break;
    case sdPoint1:
      rx = d.x1i;
      ry = d.y1i;
      break;
    case sdPoint2:
      rx = d.x2i;
      ry = d.y2i;
      break;
    case sdCentre:
      rx = (d.x1i + d.x2i) / 2;
      ry = (d.y1i + d.y2i) / 2;
      break;
    default: break;
  }
  // Keeps the handle from jumping to the mouse: a frame from 100 to 200 pressed at 120 gives dx =
  // 30, and a move to 130 puts its centre at 160.
  dx = rx - x;
  dy = ry - y;
  marque(g, d, s);
  return true;
}

void TsaisieDessin::Deplace(TgrapheKor& g, int x, int y, bool shift) {
  Tdessin* d = g.DessinCourant;
  if (!saisi_ || !d) return;
  const int px = x + dx, py = y + dy;
  if (g.posDessinCourant == sdCadre) {
    // Only the outline moves until the release, kept inside the graph.
    AffecteCentreRect(g, px, py, contour);
    g.marques.cadre = contour;
    g.marques.cadreDessin = true;
  } else {
    d->AffectePosition(px, py, g.posDessinCourant, shift);
    marque(g, *d, g.posDessinCourant);
  }
}

bool TsaisieDessin::Relache(TgrapheKor& g, int x, int y, bool shift) {
  const bool fait = saisi_ && g.DessinCourant;
  g.marques.cadreDessin = false;
  g.marques.ligne = false;
  // A grabbed frame's annotation is itself moved only here; during the drag only contour followed
  // the mouse.
  if (fait) g.DessinCourant->AffectePosition(x + dx, y + dy, g.posDessinCourant, shift);
  g.DessinCourant = nullptr;
  saisi_ = false;
  return fait;
}

void TsaisieDessin::Abandonne(TgrapheKor& g) {
  // Without a grab the marks and DessinCourant stay untouched, whereas Relache clears them in any
  // case.
  if (!saisi_) return;
  g.marques.cadreDessin = false;
  g.marques.ligne = false;
  g.DessinCourant = nullptr;
  saisi_ = false;
}
