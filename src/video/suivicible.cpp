#include "video/suivicible.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "numeric/entier.h"

namespace {

// Columns debut..fin (inclusive) of one row; vide when fin < debut.
struct Tintervalle {
  int debut = 0, fin = -1;
  bool vide() const { return fin < debut; }
};

// The window |x - c.x| < wx, |y - c.y| < wy clipped to the picture.
struct Tfenetre {
  int x0, x1, y0, y1;
  bool vide() const { return x1 < x0 || y1 < y0; }
};
Tfenetre fenetre(TpointEntier c, int wx, int wy, int largeur, int hauteur) {
  return {std::max(c.x - wx + 1, 0), std::min(c.x + wx - 1, largeur - 1), std::max(c.y - wy + 1, 0),
          std::min(c.y + wy - 1, hauteur - 1)};
}

// One accumulator a threshold: the threshold searches are made in one scan,
// each keeping what its own scan would have found.
struct Tmeilleurs {
  std::array<int, seuilsSuivi.size()> meilleur = seuilsSuivi;
  std::array<TpointEntier, seuilsSuivi.size()> p{};
  std::array<bool, seuilsSuivi.size()> trouve{};
  TrechercheCible premier() const {
    for (std::size_t k = 0; k < seuilsSuivi.size(); ++k)
      if (trouve[k]) return {true, p[k], meilleur[k]};
    return {};
  }
};

// Scans the columns of the row in increasing x, each once, over the union
// of the intervals (at most two).
template <class F>
void parcoursLigne(Tintervalle a, Tintervalle b, F&& f) {
  if (a.vide()) std::swap(a, b);
  if (a.vide()) return;
  if (!b.vide()) {
    if (b.debut < a.debut) std::swap(a, b);
    if (b.debut <= a.fin + 1) {
      a.fin = std::max(a.fin, b.fin);
      b = {};
    }
  }
  for (int x = a.debut; x <= a.fin; ++x) f(x);
  if (!b.vide())
    for (int x = b.debut; x <= b.fin; ++x) f(x);
}

}  // namespace

TcouleurCible EchantillonneCouleur(const TimageRGB& image, double x, double y) {
  if (image.largeur < 3 || image.hauteur < 3) return {};
  const int cx = std::clamp(arrondiEntier(x), 1, image.largeur - 2);
  const int cy = std::clamp(arrondiEntier(y), 1, image.hauteur - 2);
  int r = 0, g = 0, b = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const std::uint8_t* p = image.pixel(cx + dx, cy + dy);
      r += p[0];
      g += p[1];
      b += p[2];
    }
  return {r / 9, g / 9, b / 9};
}

void TsuiviCibles::debut(const TimageRGB& image) {
  fond_ = image;
  composite_ = image;
  boites_ = {};
  tailles_ = {};
  departs_ = {};
}

void TsuiviCibles::fin() {
  fond_ = TimageRGB();
}

TrechercheCible TsuiviCibles::rechercheMouvement(const TimageRGB& image, const TcouleurCible& c,
                                                 TpointEntier dernier, TpointEntier prevu, int marge) const {
  const int wx = image.largeur / 10, wy = image.hauteur / 10;
  const Tfenetre fa = fenetre(prevu, wx + marge, wy + marge, image.largeur, image.hauteur);
  const Tfenetre fb = fenetre(dernier, wx, wy, image.largeur, image.hauteur);
  Tmeilleurs m;
  const int y0 = std::min(fa.vide() ? image.hauteur : fa.y0, fb.vide() ? image.hauteur : fb.y0);
  const int y1 = std::max(fa.vide() ? -1 : fa.y1, fb.vide() ? -1 : fb.y1);
  constexpr int plafond = seuilsSuivi.back();
  for (int y = y0; y <= y1; ++y) {
    const Tintervalle ia = !fa.vide() && y >= fa.y0 && y <= fa.y1 ? Tintervalle{fa.x0, fa.x1} : Tintervalle{};
    const Tintervalle ib = !fb.vide() && y >= fb.y0 && y <= fb.y1 ? Tintervalle{fb.x0, fb.x1} : Tintervalle{};
    const std::uint8_t* ligne = image.pixel(0, y);
    const std::uint8_t* ligneFond = fond_.pixel(0, y);
    parcoursLigne(ia, ib, [&](int x) {
      const std::uint8_t* p = ligne + 3 * x;
      const int d = DistanceCouleur(p, c);
      if (d >= plafond) return;
      // Where the first frame was near the target's colour already, the
      // target did not arrive: the noise of a compressed clip's first frame
      // can move such a pixel by more than a threshold.
      if (DistanceCouleur(ligneFond + 3 * x, c) < 2 * toleranceMiniSuivi) return;
      const int mouvement = DistanceCouleur(p, ligneFond + 3 * x);
      for (std::size_t k = 0; k < seuilsSuivi.size(); ++k)
        if (mouvement > seuilsSuivi[k] && d < m.meilleur[k]) {
          m.meilleur[k] = d;
          m.p[k] = {x, y};
          m.trouve[k] = true;
        }
    });
  }
  return m.premier();
}

TrechercheCible TsuiviCibles::rechercheCouleur(const TimageRGB& image, const TcouleurCible& c,
                                               TpointEntier dernier) const {
  const int wx = image.largeur / 10, wy = image.hauteur / 10;
  const Tfenetre f = fenetre(dernier, wx, wy, image.largeur, image.hauteur);
  Tmeilleurs m;
  if (f.vide()) return {};
  for (int y = f.y0; y <= f.y1; ++y) {
    const std::uint8_t* ligne = image.pixel(0, y);
    for (int x = f.x0; x <= f.x1; ++x) {
      const int d = DistanceCouleur(ligne + 3 * x, c);
      for (std::size_t k = 0; k < seuilsSuivi.size(); ++k)
        if (d < m.meilleur[k]) {
          m.meilleur[k] = d;
          m.p[k] = {x, y};
          m.trouve[k] = true;
        }
    }
  }
  return m.premier();
}

TrechercheCible TsuiviCibles::cherche(const TimageRGB& image, const TcouleurCible& c,
                                      TpointEntier dernier, TpointEntier prevu, int marge) const {
  if (image.vide() || image.largeur != fond_.largeur || image.hauteur != fond_.hauteur) return {};
  TrechercheCible r = rechercheMouvement(image, c, dernier, prevu, std::max(marge, 0));
  if (!r.trouve) r = rechercheCouleur(image, c, dernier);
  return r;
}

void TboiteCible::etend(int x, int y) {
  if (vide()) {
    xmin = xmax = x;
    ymin = ymax = y;
    return;
  }
  xmin = std::min(xmin, x);
  xmax = std::max(xmax, x);
  ymin = std::min(ymin, y);
  ymax = std::max(ymax, y);
}

TboiteCible TsuiviCibles::boite(int cible) const {
  return cible >= 1 && cible <= NombreCiblesMax ? boites_[static_cast<std::size_t>(cible)] : TboiteCible{};
}

namespace {

TboiteCible intersection(const TboiteCible& a, const TboiteCible& b) {
  return {std::max(a.xmin, b.xmin), std::min(a.xmax, b.xmax), std::max(a.ymin, b.ymin), std::min(a.ymax, b.ymax)};
}

TpointImage centreBoite(const TboiteCible& b) {
  // The box spans xmin..xmax + 1: its middle, not the pixel before it.
  return {(b.xmin + b.xmax + 1) / 2.0, (b.ymin + b.ymax + 1) / 2.0};
}

}  // namespace

void TsuiviCibles::copieComposite(const TimageRGB& image, const TcouleurCible& c, TpointEntier a, TpointEntier b) {
  // Pixels near the target's colour are copied into the composite over the
  // target's box widened by a 24th of the frame (the x margin from the
  // height and the y margin from the width), its edges with it.
  const int hx = image.hauteur / 24, hy = image.largeur / 24;
  const int x0 = std::max(a.x - hx, 0), x1 = std::min(b.x + hx, image.largeur - 1);
  const int y0 = std::max(a.y - hy, 0), y1 = std::min(b.y + hy, image.hauteur - 1);
  for (int y = y0; y <= y1; ++y) {
    const std::uint8_t* ligne = image.pixel(0, y);
    std::uint8_t* ligneComposite = composite_.pixel(0, y);
    for (int x = x0; x <= x1; ++x) {
      const std::uint8_t* p = ligne + 3 * x;
      if (DistanceCouleur(p, c) < 192) std::memcpy(ligneComposite + 3 * x, p, 3);
    }
  }
}

TsuiviCibles::Taffinage TsuiviCibles::affine(const TimageRGB& image, const TcouleurCible& c,
                                             const TrechercheCible& r, int cible, TpointImage dernier,
                                             TpointImage& position) {
  if (!r.trouve || image.vide() || image.largeur != fond_.largeur || image.hauteur != fond_.hauteur ||
      !image.dedans(r.p.x, r.p.y))
    return Taffinage::perdue;
  TboiteCible aucune;
  TboiteCible& precedente = cible >= 1 && cible <= NombreCiblesMax ? boites_[static_cast<std::size_t>(cible)] : aucune;
  // A pixel is of the target's colour within the tolerance, and surely not
  // of it beyond twice the tolerance: compression and noise move pixels
  // across one threshold, not across both.
  const int tolerance = std::max(r.meilleur + 16, toleranceMiniSuivi);
  const int loin = 2 * tolerance;
  // The region joined to the pixel found, followed within a third of the
  // frame each way, through the pixels of the target's colour and those
  // that the target left since the first frame (of its colour there, far
  // from it now): a large target is taken whole, and so is what it uncovered.
  const int lx = image.largeur / 3, ly = image.hauteur / 3;
  const int gx0 = std::max(r.p.x - lx, 0), gx1 = std::min(r.p.x + lx, image.largeur - 1);
  const int gy0 = std::max(r.p.y - ly, 0), gy1 = std::min(r.p.y + ly, image.hauteur - 1);
  const int largeurZone = gx1 - gx0 + 1;
  std::vector<std::uint8_t> vu(static_cast<std::size_t>(largeurZone) * static_cast<std::size_t>(gy1 - gy0 + 1), 0);
  const auto rang = [&](int x, int y) {
    return static_cast<std::size_t>(y - gy0) * static_cast<std::size_t>(largeurZone) + static_cast<std::size_t>(x - gx0);
  };
  // Of the region: arrivee, the target's colour where the first frame was
  // far from it (the target came there); quittee, the first frame's
  // target colour now far from it (the target left); restee, the target's
  // colour on both (the target still over its start, or a still object).
  TboiteCible arrivee, quittee, region;
  std::vector<TpointEntier> restees;
  std::vector<TpointEntier> pile{r.p};
  vu[rang(r.p.x, r.p.y)] = 1;
  while (!pile.empty()) {
    const TpointEntier q = pile.back();
    pile.pop_back();
    const int maintenant = DistanceCouleur(image.pixel(q.x, q.y), c);
    const int avant = DistanceCouleur(fond_.pixel(q.x, q.y), c);
    if (maintenant < tolerance) {
      region.etend(q.x, q.y);
      if (avant >= loin)
        arrivee.etend(q.x, q.y);
      else
        restees.push_back(q);
    } else {
      quittee.etend(q.x, q.y);
    }
    const TpointEntier voisins[] = {{q.x - 1, q.y}, {q.x + 1, q.y}, {q.x, q.y - 1}, {q.x, q.y + 1}};
    for (const TpointEntier& v : voisins) {
      if (v.x < gx0 || v.x > gx1 || v.y < gy0 || v.y > gy1) continue;
      std::uint8_t& marque = vu[rang(v.x, v.y)];
      if (marque) continue;
      const int d = DistanceCouleur(image.pixel(v.x, v.y), c);
      if (d >= tolerance && !(d >= loin && DistanceCouleur(fond_.pixel(v.x, v.y), c) < tolerance)) continue;
      marque = 1;
      pile.push_back(v);
    }
  }
  // The pixels of its colour where it already was count within its last
  // box (it moves by less than its size between two frames, or has left
  // its start) and within the box of what it covered and uncovered since
  // the first frame (where it still overlaps its start).
  TboiteCible balayee = arrivee;
  if (!quittee.vide()) {
    balayee.etend(quittee.xmin, quittee.ymin);
    balayee.etend(quittee.xmax, quittee.ymax);
  }
  TboiteCible zone = balayee;
  if (!precedente.vide()) zone = balayee.vide() ? precedente : intersection(precedente, balayee);
  TboiteCible cibleTrouvee = arrivee;
  if (!zone.vide())
    for (const TpointEntier& q : restees)
      if (zone.contient(q.x, q.y)) cibleTrouvee.etend(q.x, q.y);
  if (!cibleTrouvee.vide()) {
    precedente = cibleTrouvee;
    copieComposite(image, c, {cibleTrouvee.xmin, cibleTrouvee.ymin}, {cibleTrouvee.xmax, cibleTrouvee.ymax});
    position = centreBoite(boiteEntiere(cibleTrouvee, cible, image));
    return Taffinage::mobile;
  }
  // Nothing of its colour came there. A target once seen moving, or whose
  // start is uncovered, has gone: what is there is a still object of its
  // colour.
  if (!precedente.vide() || !quittee.vide()) return Taffinage::perdue;
  // Nothing moved and no box is known: the target rests where it was
  // clicked. Its colour region is the target when it lies within the
  // search windows round the last position; a larger one holds a still
  // object too, and the last position stays.
  const int wx = image.largeur / 10, wy = image.hauteur / 10;
  const TpointEntier l{arrondiEntier(std::floor(dernier.x)), arrondiEntier(std::floor(dernier.y))};
  copieComposite(image, c, {region.xmin, region.ymin}, {region.xmax, region.ymax});
  if (region.xmin > l.x - wx && region.xmax < l.x + wx && region.ymin > l.y - wy && region.ymax < l.y + wy) {
    position = centreBoite(region);
    return Taffinage::repos;
  }
  position = dernier;
  return Taffinage::attente;
}

TboiteCible TsuiviCibles::boiteEntiere(const TboiteCible& b, int cible, const TimageRGB& image) {
  if (cible < 1 || cible > NombreCiblesMax) return b;
  TpointEntier& taille = tailles_[static_cast<std::size_t>(cible)];
  const bool gauche = b.xmin == 0, droite = b.xmax == image.largeur - 1;
  const bool haut = b.ymin == 0, bas = b.ymax == image.hauteur - 1;
  if (!gauche && !droite && !haut && !bas) {
    taille = {b.xmax - b.xmin + 1, b.ymax - b.ymin + 1};
    return b;
  }
  // On the border: the part of the target still in the frame, its other
  // sides where they are.
  TboiteCible entiere = b;
  if (taille.x > b.xmax - b.xmin + 1 && gauche != droite) {
    if (gauche) entiere.xmin = b.xmax + 1 - taille.x;
    else entiere.xmax = b.xmin + taille.x - 1;
  }
  if (taille.y > b.ymax - b.ymin + 1 && haut != bas) {
    if (haut) entiere.ymin = b.ymax + 1 - taille.y;
    else entiere.ymax = b.ymin + taille.y - 1;
  }
  return entiere;
}

namespace {

// Of the 3×3 pixels round p (brought inside the frame), the mean colour of
// those near the colour of p itself: a click beside the target's edge
// samples the target, not its edge.
TcouleurCible couleurAuClic(const TimageRGB& image, TpointEntier p) {
  if (image.largeur < 3 || image.hauteur < 3) return {};
  const int cx = std::clamp(p.x, 1, image.largeur - 2), cy = std::clamp(p.y, 1, image.hauteur - 2);
  const std::uint8_t* centre = image.pixel(std::clamp(p.x, 0, image.largeur - 1), std::clamp(p.y, 0, image.hauteur - 1));
  int r = 0, g = 0, b = 0, n = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const std::uint8_t* q = image.pixel(cx + dx, cy + dy);
      if (DistanceCouleur(q, centre) >= toleranceMiniSuivi / 2) continue;
      r += q[0];
      g += q[1];
      b += q[2];
      ++n;
    }
  if (n == 0) return {centre[0], centre[1], centre[2]};
  return {r / n, g / n, b / n};
}

TpointEntier pixelDe(TpointImage p) {
  return {arrondiEntier(std::floor(p.x)), arrondiEntier(std::floor(p.y))};
}

}  // namespace

TsuiviCibles::TdepartCible TsuiviCibles::depart(TpointImage clic, int cible) {
  TdepartCible d{{}, clic};
  if (fond_.vide() || cible < 1 || cible > NombreCiblesMax) return d;
  const TpointEntier p{std::clamp(pixelDe(clic).x, 0, fond_.largeur - 1),
                       std::clamp(pixelDe(clic).y, 0, fond_.hauteur - 1)};
  d.couleur = couleurAuClic(fond_, p);
  // On the first frame nothing moved: the target cannot be told from a
  // still object of its colour that touches it. Its start is placed once
  // its box is known.
  departs_[static_cast<std::size_t>(cible)] = {clic, true, false, clic};
  return d;
}

void TsuiviCibles::placeDepart(const TimageRGB& image, int cible) {
  TetatDepart& e = departs_[static_cast<std::size_t>(cible)];
  const TboiteCible& b = boites_[static_cast<std::size_t>(cible)];
  if (!e.aPlacer || b.vide()) return;
  e.aPlacer = false;
  // The box and a margin of 2 (its edges against what surrounds it) laid
  // on the first frame at every shift that keeps the click inside the box;
  // the least sum of colour distances wins, the nearest the click on a tie.
  constexpr int margeBord = 2;
  const int x0 = std::max(b.xmin - margeBord, 0), x1 = std::min(b.xmax + margeBord, image.largeur - 1);
  const int y0 = std::max(b.ymin - margeBord, 0), y1 = std::min(b.ymax + margeBord, image.hauteur - 1);
  const TpointImage centre = centreBoite(b);
  const double demiX = (b.xmax - b.xmin + 1) / 2.0, demiY = (b.ymax - b.ymin + 1) / 2.0;
  const int dx0 = static_cast<int>(std::ceil(e.clic.x - centre.x - demiX)),
            dx1 = static_cast<int>(std::floor(e.clic.x - centre.x + demiX));
  const int dy0 = static_cast<int>(std::ceil(e.clic.y - centre.y - demiY)),
            dy1 = static_cast<int>(std::floor(e.clic.y - centre.y + demiY));
  long long meilleur = -1;
  double proche = 0;
  for (int dy = dy0; dy <= dy1; ++dy)
    for (int dx = dx0; dx <= dx1; ++dx) {
      long long somme = 0;
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          somme += fond_.dedans(x + dx, y + dy) ? DistanceCouleur(image.pixel(x, y), fond_.pixel(x + dx, y + dy)) : 765;
      const double ex = centre.x + dx - e.clic.x, ey = centre.y + dy - e.clic.y;
      const double distance = ex * ex + ey * ey;
      if (meilleur < 0 || somme < meilleur || (somme == meilleur && distance < proche)) {
        meilleur = somme;
        proche = distance;
        e.position = {centre.x + dx, centre.y + dy};
      }
    }
  e.place = meilleur >= 0;
}

bool TsuiviCibles::departRetrouve(int cible, TpointImage& position) {
  if (cible < 1 || cible > NombreCiblesMax) return false;
  TetatDepart& e = departs_[static_cast<std::size_t>(cible)];
  if (!e.place) return false;
  e.place = false;
  position = e.position;
  return true;
}

bool TsuiviCibles::suit(const TimageRGB& image, const TcouleurCible& c, TpointImage dernier,
                        const TpointImage* avantDernier, TpointImage& position, int cible) {
  // The pixels under the last and the predicted positions.
  const TpointEntier l = pixelDe(dernier);
  TpointEntier p = l;
  int marge = 0;
  if (avantDernier) {
    p = pixelDe({2 * dernier.x - avantDernier->x, 2 * dernier.y - avantDernier->y});
    marge = static_cast<int>(std::ceil(std::hypot(dernier.x - avantDernier->x, dernier.y - avantDernier->y)));
  }
  const TrechercheCible r = cherche(image, c, l, p, marge);
  if (!r.trouve) return false;
  TpointImage trouvee;
  const Taffinage a = affine(image, c, r, cible, dernier, trouvee);
  if (a == Taffinage::perdue) return false;
  position = trouvee;
  if (a == Taffinage::mobile && cible >= 1 && cible <= NombreCiblesMax) placeDepart(image, cible);
  return true;
}

bool TsuiviCibles::retrouve(const TimageRGB& image, const TcouleurCible& c, TpointImage dernier,
                            TpointImage& position, int cible) {
  if (image.vide() || image.largeur != fond_.largeur || image.hauteur != fond_.hauteur) return false;
  // Both windows round the middle of the frame, as large as the frame.
  const TpointEntier milieu{image.largeur / 2, image.hauteur / 2};
  const TrechercheCible r = rechercheMouvement(image, c, milieu, milieu, std::max(image.largeur, image.hauteur));
  TpointImage trouvee;
  if (!r.trouve || affine(image, c, r, cible, dernier, trouvee) != Taffinage::mobile) return false;
  position = trouvee;
  if (cible >= 1 && cible <= NombreCiblesMax) placeDepart(image, cible);
  return true;
}
