#include "video/loupe.h"

#include <algorithm>
#include <cmath>

namespace {
int Arrondi(double v) { return static_cast<int>(std::nearbyint(v)); }

// Clips the part shown, display pixels [L, R) x [T, B), to the picture;
// what is cut becomes see-through bands of the W x H magnifier (k times
// enlarged), and what is cut at the top and left the offset of the part
// shown in it.
void Rogne(TgeometrieLoupe& g, int& L, int& T, int& R, int& B, int W, int H, int k, int largeurAff, int hauteurAff,
           int& offX, int& offY) {
  if (T < 0) {
    g.bandeHorizontale = true;
    g.bandeY1 = 0;
    g.bandeY2 = offY = -T * k;
    T = 0;
  }
  if (L < 0) {
    g.bandeVerticale = true;
    g.bandeX1 = 0;
    g.bandeX2 = offX = -L * k;
    L = 0;
  }
  if (B > hauteurAff) {
    g.bandeHorizontale = true;
    g.bandeY1 = H - (B - hauteurAff) * k;
    g.bandeY2 = H;
    B = hauteurAff;
  }
  if (R > largeurAff) {
    g.bandeVerticale = true;
    g.bandeX1 = W - (R - largeurAff) * k;
    g.bandeX2 = W;
    R = largeurAff;
  }
}
}  // namespace

TgeometrieLoupe AfficheLoupe(int X, int Y, double pasZoom, int largeurAff, int hauteurAff, int k, int r,
                             int tailleMaxi) {
  TgeometrieLoupe g;
  if (k <= 1 || r <= 0 || !(pasZoom > 0) || largeurAff <= 0 || hauteurAff <= 0) return g;
  g.visible = true;
  const int W = std::min(2 * r, tailleMaxi), H = W;
  g.largeur = W;
  g.hauteur = H;
  const int w = W / k, h = H / k;
  int L = X - w / 2, R = X + w / 2, T = Y - h / 2, B = Y + h / 2;
  int offX = 0, offY = 0;
  Rogne(g, L, T, R, B, W, H, k, largeurAff, hauteurAff, offX, offY);
  // A pointer far outside the picture leaves nothing to show.
  if (R <= L || B <= T) {
    g.visible = false;
    return g;
  }
  g.sourceAffichee = {L, T, R, B};
  g.sourceImage = {Arrondi(L / pasZoom), Arrondi(T / pasZoom), Arrondi(R / pasZoom), Arrondi(B / pasZoom)};
  g.destination = {offX, offY, offX + (R - L) * k, offY + (B - T) * k};
  g.decalageX = -(W / 2);
  g.decalageY = -(H / 2);
  // Centre of the disc (r itself unless the side was capped).
  const int cx = W / 2, cy = H / 2;
  g.reticule = {TpointEntier{0, cy}, {W / 3, cy}, {(2 * W) / 3, cy}, {W, cy},
                {cx, 0}, {cx, H / 3}, {cx, (2 * H) / 3}, {cx, H},
                {cx, cy - 2}, {cx, cy + 2}, {cx - 2, cy}, {cx + 2, cy}};
  return g;
}

TgeometrieLoupe AfficheLoupeVideo(int X, int Y, double pasZoom, int largeurAff, int hauteurAff, int k,
                                  int hauteurEcran, bool flechesAxes) {
  TgeometrieLoupe g;
  const int h = k >= 1 ? hauteurEcran / 10 / k / 2 : 0;
  if (h <= 0 || !(pasZoom > 0) || largeurAff <= 0 || hauteurAff <= 0) return g;
  const int W = (2 * h + 1) * k;
  int L = X - h, R = X + h + 1, T = Y - h, B = Y + h + 1;
  int offX = 0, offY = 0;
  Rogne(g, L, T, R, B, W, W, k, largeurAff, hauteurAff, offX, offY);
  if (R <= L || B <= T) return g;
  g.visible = true;
  g.carree = true;
  g.largeur = g.hauteur = W;
  g.sourceAffichee = {L, T, R, B};
  g.sourceImage = {Arrondi(L / pasZoom), Arrondi(T / pasZoom), Arrondi(R / pasZoom), Arrondi(B / pasZoom)};
  g.destination = {offX, offY, offX + (R - L) * k, offY + (B - T) * k};
  const int c = h * k, ecart = W / 32;
  g.centre = c;
  g.decalageX = g.decalageY = -c;
  g.rayonCercle = W / 16;
  g.reticule = {TpointEntier{0, c}, {c - ecart, c}, {c + ecart, c}, {W, c},
                {c, 0}, {c, c - ecart}, {c, c + ecart}, {c, W},
                {c, c - 2}, {c, c + 2}, {c - 2, c}, {c + 2, c}};
  g.flechesAxes = flechesAxes;
  g.fleches = {TpointEntier{W - 10, c - 4}, {W - 2, c}, {W - 10, c + 4}, {c - 4, 10}, {c, 2}, {c + 4, 10}};
  return g;
}
