/*
 * Works out where the ticks of a graph's axes fall and draws the axes with their ticks, grid,
 * labels, arrowheads and titles. DrawAxis runs the pass: it fixes the axis positions and title
 * anchors first, then draws either the polar grid or the abscissa followed by the ordinate worlds.
 * Tick computation is kept apart from drawing: TicksMonde picks a generator by the world's scale
 * and returns values, pixels and labels, which traceTick and ecritLibelle then put on the canvas.
 * An EtatAxes carries the current axis column, side and grid state from one world to the next.
 * Each world's xTitre serves as a writing cursor that TraceTitreAxe moves along, so the anchors
 * must be set before a title is drawn.
 */
#include "graph/axesgraphe.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "document/grandeur.h"
#include "graph/courbesgraphe.h"
#include "docfiles/ecritkw3.h"
#include "graph/reglagestrace.h"
#include "numeric/entier.h"
#include "numeric/formatnombre.h"
#include "numeric/reels.h"

namespace {

// affecteEntier can return one of three sentinels instead of a pixel. They must be filtered here
// before a result is compared with a limit or used in a drawing call.
bool pixelAxeValide(int p) { return p != pixelInvalide && p != pixelAuDela && p != pixelEnDeca; }


// Accepts null, which counts as not being text. Ordinate worlds holding a text quantity get no
// numeric ticks and no zero line.
bool grandeurTexte(const Tgrandeur* q) { return q && q->fonct.genreC == g_texte; }

// Longest tick loop: beyond it the step is far below the axis' resolution.
constexpr int maxTicks = 100000;

// Arrowhead at (x, y) pointing along (dx, dy), one of the four directions.
void fleche(TgrapheKor& g, int x, int y, int dx, int dy) {
  // The barbs start L behind the tip and l to each side. With Marge 4 and direction (1, 0) they
  // run from (x - 12, y - 4) and (x - 12, y + 4) to the tip. Swapping dx and dy gives the sideways
  // offset, which only works for horizontal and vertical directions.
  const int L = 3 * g.Marge, l = g.Marge;
  g.Segment(x - dx * L - dy * l, y - dy * L - dx * l, x, y);
  g.Segment(x - dx * L + dy * l, y - dy * L + dx * l, x, y);
}

std::string libelleLineaire(const Tmonde& w, double v) {
  // Ticks are reached by repeated addition, so zero may come out as a tiny residue such as
  // 5.5e-17. A value nearer to zero than one step is therefore printed as 0.
  const double val = std::fabs(v) < w.deltaAxe ? 0.0 : v;
  return w.graduationPiActive ? FormatAnglePi(val) : w.FormatMonde(val);
}

// What the tick generators need to know: the world, the direction, the pixels of both axis lines,
// and the band where a centred abscissa label fits. It holds references, so it must not outlive
// the graph.
struct Contexte {
  const TgrapheKor& g;
  const Tmonde& w;
  bool abscisse;
  int xAxe, yAxe;
  int bandeG, bandeD;
  // A tick lying exactly on the other axis's line is dropped, as that line already marks the
  // place. On an ordinate the top 3 * Marge pixels are also kept free, which is the length of the
  // arrowhead drawn there.
  bool dans(int p) const {
    if (!pixelAxeValide(p)) return false;
    const TRect& C = g.LimiteCourbe;
    if (abscisse) return p >= C.Left && p <= C.Right && p != xAxe;
    return p > w.courbeTop + 3 * g.Marge && p <= w.courbeBottom && p != yAxe;
  }
  bool dansBande(int p) const { return p >= bandeG && p <= bandeD; }
  // An ordinate label ending at row + Marge stays inside the window.
  bool placeLibelleY(int p) const { return p + g.Marge - g.HautCarac >= g.LimiteFenetre.Top; }
};

// The linear ticks of w whose pixel dans(p) keeps, labelled where a
// labelled step's pixel libelle(p) allows.
template <class Dans, class Libelle>
void parcourtLineaire(const Tmonde& w, Dans dans, Libelle libelle, std::vector<TtickAxe>& ticks) {
  // Written as a negated comparison so that a NaN step is refused as well as a zero or negative
  // one.
  if (!(w.deltaAxe > 0) || !std::isfinite(w.deltaAxe) || !std::isfinite(w.pointDebut)) return;
  const double fin = w.Orthonorme ? w.maxiOrtho : w.maxi;
  // The counter follows the position in the step sequence, not the ticks kept, so skipping one
  // outside the area does not shift the major ones. With TickDebut 3 and Nticks 5, the third value
  // visited is the first major tick.
  int compteur = w.TickDebut;
  double v = w.pointDebut;
  for (int n = 0; v < fin && n < maxTicks; ++n) {
    const int p = w.affecteEntier(v);
    if (dans(p)) {
      TtickAxe t;
      t.valeur = v;
      t.pixel = p;
      t.majeur = w.Nticks <= 0 || compteur % w.Nticks == 0;
      if (t.majeur && libelle(p)) {
        t.avecLibelle = true;
        t.libelle = libelleLineaire(w, v);
      }
      ticks.push_back(std::move(t));
    }
    const double suivant = v + w.deltaAxe;
    // When the step is too small to change v in floating point, the loop would go on adding the
    // same tick, so it stops here.
    if (!(suivant > v)) break;  // the step is below the values' resolution
    v = suivant;
    ++compteur;
  }
}

// Ticks must pass the full area test, while labels only need room: sideways for an abscissa,
// upwards for an ordinate.
void ticksLineaires(const Contexte& k, std::vector<TtickAxe>& ticks) {
  parcourtLineaire(
      k.w, [&k](int p) { return k.dans(p); },
      [&k](int p) { return k.abscisse ? k.dansBande(p) : k.placeLibelleY(p); }, ticks);
}

// Labelled multiples of a decade from its width in label spaces.
std::vector<int> multiplesLog(int d, int seuilDeuxCinq) {
  // d is the number of labels the decade has room for. None gives no intermediate label, one or
  // two give only 3, and a few more give 2 and 5.
  if (d == 0) return {};
  if (d == 1 || d == 2) return {3};
  if (d >= 3 && d <= seuilDeuxCinq) return {2, 5};
  return {2, 3, 4, 5, 6, 7, 8, 9};
}

// The bounds of a logarithmic world are exponents, so whole numbers are decades and a multiple i
// of decade dec lies at dec + log10(i). Label texts are made from the plain value.
void ticksLog(const Contexte& k, std::vector<TtickAxe>& ticks) {
  const Tmonde& w = k.w;
  const TgrapheKor& g = k.g;
  const double D = w.maxi - w.mini;
  // D is the number of decades. Bounds that are not finite, reversed or more than 400 decades
  // apart yield no ticks and raise the global LogImpossible, which is not lowered here.
  if (!std::isfinite(w.mini) || !std::isfinite(w.maxi) || !(D > 0) || D > 400) {
    LogImpossible = true;
    return;
  }
  // Floor of the lower bound and ceiling of the upper one, so partly visible decades are included:
  // bounds 0.3 and 2.4 give decades 0 to 3. Ticks outside the area are then removed by dans.
  const int k0 = plancherEntier(w.mini), k1 = -plancherEntier(-w.maxi);
  for (int dec = k0; dec <= k1; ++dec) {
    const int p = w.affecteEntier(dec);
    if (k.dans(p)) {
      TtickAxe t;
      t.valeur = dec;
      t.pixel = p;
      t.majeur = true;
      // An abscissa label has to fit in the band, whereas an ordinate decade is labelled as soon
      // as its tick is kept.
      if (k.abscisse ? k.dansBande(p) : true) {
        t.avecLibelle = true;
        t.libelle = w.FormatMonde(PuissanceDix(dec));
      }
      ticks.push_back(std::move(t));
    }
    std::vector<int> libelles;
    int precedent, limite;
    int espace;
    if (k.abscisse) {
      espace = 5 * g.LargCarac;
      int x0 = p, x1 = w.affecteEntier(dec + 1);
      // A decade running past either side of the window: its ends are
      // taken beyond that side (the next decade's label is not there).
      if (!pixelAxeValide(x0)) x0 = g.LimiteFenetre.Left - espace;
      // Without this replacement a sentinel would enter the width computation below and give a
      // meaningless label count.
      if (!pixelAxeValide(x1)) x1 = g.LimiteFenetre.Right + espace;
      // Counts one label per one and a half label widths. With espace 40 and a decade 240 pixels
      // wide, 480 / 120 gives 4, so 2 and 5 are candidates.
      libelles = multiplesLog(arrondiEntier(2.0 * (x1 - x0) / (3.0 * espace), 0), 5);
      precedent = x0;
      limite = x1;
    } else {
      espace = 2 * g.HautCarac;
      int y0 = p, y1 = w.affecteEntier(dec + 1);
      if (!pixelAxeValide(y0)) y0 = g.LimiteFenetre.Bottom + espace;
      if (!pixelAxeValide(y1)) y1 = -espace;
      libelles = multiplesLog(arrondiEntier(static_cast<double>(y1 - y0) / espace, 0), 6);
      precedent = y0;
      limite = y1;
    }
    // Limits on the number of decades shown: below the first, all multiples get a grid line, and
    // below the second only 2 and 5 do. An abscissa over 7 decades thus keeps 2 and 5, one over 10
    // keeps none.
    const double seuilTous = k.abscisse ? 6 : 4.0000001, seuilDeuxCinq = k.abscisse ? 9 : 6.0000001;
    for (int i = 2; i <= 9; ++i) {
      const double v = dec + std::log10(static_cast<double>(i));
      const int q = w.affecteEntier(v);
      if (!k.dans(q)) continue;
      TtickAxe t;
      t.valeur = v;
      t.pixel = q;
      const bool avecGrille = D < seuilTous || (D < seuilDeuxCinq && (i == 2 || i == 5));
      t.grille = avecGrille;
      if (avecGrille && std::find(libelles.begin(), libelles.end(), i) != libelles.end()) {
        // A label needs more than one label space on both sides, from the last label written and
        // from the next decade. Ordinate pixels decrease as values grow, hence the reversed
        // comparisons.
        const bool place = k.abscisse
                               ? (q > precedent + espace && q < limite - espace && k.dansBande(q))
                               : (q < precedent - espace && q > limite + espace &&
                                  q - g.HautCarac > w.courbeTop);
        if (place) {
          t.avecLibelle = true;
          t.libelle = w.FormatMonde(i * PuissanceDix(dec));
          // Moves only when a label is written, so a refused one does not take room from the
          // following multiples.
          precedent = q;
        }
      }
      ticks.push_back(std::move(t));
    }
  }
}

// The world holds the reciprocal of the quantity: ticks carry the plain value, and their pixel is
// found from 1 / value. For world bounds 0.5 and 20, the decades visited are the plain values 10,
// 1, 0.1 and 0.01.
void ticksInverses(const Contexte& k, std::vector<TtickAxe>& ticks) {
  const Tmonde& w = k.w;
  const TgrapheKor& g = k.g;
  // A range touching or crossing zero has no finite reciprocal there, so bounds of opposite signs
  // or a zero bound give no ticks.
  if (!std::isfinite(w.mini) || !std::isfinite(w.maxi) || !(w.mini * w.maxi > 0)) return;
  const bool negatif = w.maxi < 0;
  // Negative ranges are mirrored so that the logarithms apply: -20 to -0.5 becomes 0.5 to 20, and
  // signe restores the sign in the values.
  const double lo = negatif ? -w.maxi : w.mini, hi = negatif ? -w.mini : w.maxi;
  const int a = plancherEntier(std::log10(lo)), b = -plancherEntier(-std::log10(hi));
  if (b - a > 400) return;
  const double signe = negatif ? -1 : 1;
  // Intermediate multiples get grid lines and labels only when the bounds span at most two
  // decades; otherwise they remain bare ticks.
  const bool intermediaires = hi / lo <= 100;
  const int ecart = k.abscisse ? g.LargCarac * std::max(1, w.NbreChiffres) : 2 * g.HautCarac;
  auto pixel = [&](double plain) { return w.affecteEntier(1 / plain); };
  for (int dec = a; dec <= b; ++dec) {
    const double v = signe * PuissanceDix(-dec);
    const int p = pixel(v);
    // If the decade itself has no pixel, the previous label is placed one gap outside the window
    // so that it does not block the first multiples.
    int precedent = pixelAxeValide(p) ? p : (k.abscisse ? -ecart : g.LimiteFenetre.Bottom + ecart);
    if (k.dans(p)) {
      TtickAxe t;
      t.valeur = v;
      t.pixel = p;
      t.majeur = true;
      if (k.abscisse ? k.dansBande(p) : k.placeLibelleY(p)) {
        t.avecLibelle = true;
        t.libelle = w.FormatMonde(v);
      }
      ticks.push_back(std::move(t));
    }
    const int suivante = pixel(signe * PuissanceDix(-dec - 1));
    // Counting down from 9 to 2 moves from this decade towards the next smaller plain value. From
    // 1 it gives 0.9, 0.8 and so on to 0.2, so precedent is the neighbour to measure from.
    for (int j = 9; j >= 2; --j) {
      const double vj = signe * j * PuissanceDix(-dec) / 10;
      const int q = pixel(vj);
      if (!k.dans(q)) continue;
      TtickAxe t;
      t.valeur = vj;
      t.pixel = q;
      t.grille = intermediaires;
      if (intermediaires) {
        const bool place =
            k.abscisse ? (std::abs(q - precedent) >= ecart &&
                          (!pixelAxeValide(suivante) || std::abs(suivante - q) >= ecart) &&
                          k.dansBande(q))
                       : (std::abs(q - precedent) >= ecart && k.placeLibelleY(q));
        if (place) {
          t.avecLibelle = true;
          t.libelle = w.FormatMonde(vj);
          precedent = q;
        }
      }
      ticks.push_back(std::move(t));
    }
  }
}

// One labelled tick per bit, at the middle of the bit's band, with no area test. With courbeBottom
// 300, ecartBit -20 and valeurBit -16, bit 2 sits at 300 - 40 - 8 = 252.
void ticksBits(const Contexte& k, std::vector<TtickAxe>& ticks) {
  const Tmonde& w = k.w;
  for (int b = 0; b < w.nombreBits; ++b) {
    TtickAxe t;
    t.valeur = b;
    t.pixel = w.courbeBottom + b * w.ecartBit + w.valeurBit / 2;
    t.majeur = true;
    t.grille = false;
    t.avecLibelle = true;
    t.libelle = "bit " + std::to_string(b);
    ticks.push_back(std::move(t));
  }
}

// ---- Drawing -------------------------------------------------------------------------

struct EtatAxes {
  int xAxe = 0, yAxe = 0;
  int cote = -1;        // -1 left axis, +1 right axis
  bool grille = false;  // the call allows the grid
  bool grilleOrdonneeFaite = false;
};

// Returns the first curve in list order, which lends its quantity and colour to the axis, or -1
// when the world has no curve.
int premiereCourbe(const TgrapheKor& g, TindiceMonde m) {
  for (std::size_t i = 0; i < g.courbes.size(); ++i)
    if (g.courbes[i]->iMondeC == m) return static_cast<int>(i);
  return -1;
}

void traceTick(TgrapheKor& g, const TtickAxe& t, bool abscisse, const EtatAxes& e, bool grille,
               TCouleur couleur) {
  const TRect& C = g.LimiteCourbe;
  // The size is held to at least 1, so a zero or negative TailleTick still leaves visible ticks.
  const int M = g.Marge, T = std::max(1, TailleTick);
  // A grid line replaces the tick mark: it crosses the whole curve area, solid for a major tick
  // and dotted in a lighter colour for a minor one.
  if (grille && t.grille) {
    if (t.majeur) g.CreatePen(psSolid, 1, couleurAxe);
    else g.CreatePenFin(psDot, CouleurClaire(couleurAxe));
    if (abscisse) g.Segment(t.pixel, C.Top, t.pixel, C.Bottom);
    else g.Segment(C.Left, t.pixel, C.Right, t.pixel);
    return;
  }
  // Minor ticks are half as long. Abscissa ticks point downwards from the axis, and ordinate ticks
  // point to the side given by cote.
  const int L = t.majeur ? M * T : (M * T) / 2;
  if (abscisse) {
    g.CreatePen(psSolid, 1, clBlack);
    g.Segment(t.pixel, e.yAxe, t.pixel, e.yAxe + L);
  } else {
    g.CreatePen(psSolid, 1, couleur);
    g.Segment(e.xAxe, t.pixel, e.xAxe + e.cote * L, t.pixel);
  }
}

// An axis's text at (x, y) for the alignment set, its box noted.
void ecritTexteAxe(TgrapheKor& g, int x, int y, std::string_view s, bool opaque) {
  if (g.canvas) {
    const int orientation = g.canvas->OrientationFonte();
    TPoint t = g.canvas->TailleTexte(s);
    const TPoint a = g.AncrageTexte(x, y, t, orientation);
    // At orientation 900 the text runs upwards, so its length becomes the height of the box. A 40
    // by 12 text anchored at (100, 200) occupies (100, 160) to (112, 200).
    if (orientation == 900) {
      g.TextesAxes.push_back(TRect{a.x, a.y - t.x, a.x + t.y, a.y});
    } else {
      g.TextesAxes.push_back(TRect{a.x, a.y, a.x + t.x, a.y + t.y});
    }
  }
  if (opaque) g.MyTextOutFond(x, y, s, clWindow);
  else g.MyTextOut(x, y, s);
}

void ecritLibelle(TgrapheKor& g, int x, int y, const std::string& s, bool opaque) {
  g.CreatePenFin(psSolid, clBlack);
  ecritTexteAxe(g, x, y, s, opaque);
}

void graduationAbscisse(TgrapheKor& g, const EtatAxes& e) {
  const Tmonde& w = g.monde[0];
  const std::vector<TtickAxe> ticks = TicksMonde(g, 0, e.xAxe, e.yAxe);
  const TgenreAxe genre = GenreAxe(w);
  const bool opaque = (genre == axeLineaire && g.GraduationZeroX) ||
                      (genre == axeInverse && g.GraduationZeroY);
  // Marks and grid are all drawn before the first label, so no grid line can cross a text already
  // written.
  for (const TtickAxe& t : ticks) traceTick(g, t, true, e, e.grille, clBlack);
  g.SetTextAlign(taCentre | taHaut);
  for (const TtickAxe& t : ticks)
    if (t.avecLibelle) ecritLibelle(g, t.pixel, e.yAxe + g.Marge, t.libelle, opaque);
  // DrawAxis has already drawn this line, but the grid has since been drawn over it, so it is laid
  // down again on top.
  g.CreatePen(psSolid, 1, clBlack);
  g.Segment(g.LimiteFenetre.Left, e.yAxe, g.LimiteFenetre.Right, e.yAxe);
}

void ligneZero(TgrapheKor& g, TindiceMonde m, const EtatAxes& e, TCouleur couleur, bool avecFleche) {
  const Tmonde& w = g.mondeDe(m);
  // Only a plain linear scale has a zero line; dB scales are left out even though GenreAxe treats
  // them as linear.
  if (w.Graduation != gLin || grandeurTexte(w.Axe)) return;
  const int r = w.affecteEntier(0);
  // The zero must lie strictly inside the world's own lane and must not coincide with the abscissa
  // axis, which would be drawn twice.
  if (!pixelAxeValide(r) || r <= w.courbeTop || r >= w.courbeBottom || r == e.yAxe) return;
  g.CreatePen(psSolid, 1, couleur);
  g.Segment(g.LimiteCourbe.Left, r, g.LimiteCourbe.Right, r);
  if (avecFleche) fleche(g, g.LimiteCourbe.Right, r, 1, 0);
}

// Preparation, graduation and zero line of ordinate world m.
void axeOrdonnee(TgrapheKor& g, TindiceMonde m, EtatAxes& e) {
  Tmonde& w = g.mondeDe(m);
  const int ic = premiereCourbe(g, m);
  // A world without curves loses its defini flag here and gets no axis at all.
  if (ic < 0) {
    w.defini = false;
    return;
  }
  const TCourbe& c = *g.courbes[static_cast<std::size_t>(ic)];
  w.Axe = g.grandeurAxe(m);
  const TCouleur couleur = CouleurAxeMonde(g, m);
  const bool pile = g.OptionGraphe.test(OgAnalyseurLogique);
  if (!g.empilePage && c.varY && !g.OptionGraphe.test(OgPolaire)) TraceTitreAxe(g, c.varY, m, ic);
  // A text quantity stops before the ticks and the axis line.
  if (grandeurTexte(w.Axe)) return;
  const TgenreAxe genre = GenreAxe(w);
  // Outside a stack only the first ordinate world handled may draw a grid, so two scales never
  // overlay theirs. The flag is set even when that world draws none. Stacked lanes each have their
  // own area and each get a grid.
  const bool grille = e.grille && (pile || !e.grilleOrdonneeFaite) &&
                      (genre == axeLineaire || m == 1 || pile);
  e.grilleOrdonneeFaite = true;
  if (g.avecAxeY) {
    const std::vector<TtickAxe> ticks = TicksMonde(g, m, e.xAxe, e.yAxe);
    if (genre == axeBits) {
      g.CreatePen(psSolid, 1, clSilver);
      // Two lines per bit mark the edges of its band and take the place of ticks; the labels are
      // still written below.
      for (int b = 0; b < w.nombreBits; ++b) {
        const int y = w.courbeBottom + b * w.ecartBit;
        g.Segment(e.xAxe, y, g.LimiteCourbe.Right, y);
        g.Segment(e.xAxe, y + w.valeurBit, g.LimiteCourbe.Right, y + w.valeurBit);
      }
    } else {
      for (const TtickAxe& t : ticks) traceTick(g, t, false, e, grille, couleur);
    }
    const bool opaque = g.GraduationZeroY && genre != axeLog;
    // On the left side the labels are right-aligned so that they end at the axis; on the right
    // side they start from it.
    g.SetTextAlign(pile || e.cote < 0 ? (taDroite | taBas) : taBas);
    if (genre == axeBits) g.SetTextAlign(e.cote < 0 ? taDroite | taBas : taBas);
    for (const TtickAxe& t : ticks)
      if (t.avecLibelle) ecritLibelle(g, e.xAxe + e.cote * g.Marge, t.pixel + g.Marge, t.libelle, opaque);
    g.SetTextAlign(0);
  }
  g.CreatePen(psSolid, 1, couleur);
  g.Segment(e.xAxe, w.courbeBottom, e.xAxe, w.courbeTop);
  if (g.avecAxeY) fleche(g, e.xAxe, w.courbeTop, 0, -1);
  if (pile && g.avecAxeY && m > 2) {
    g.CreatePen(psSolid, 1, couleur);
    g.Segment(g.LimiteCourbe.Left, w.courbeBottom, g.LimiteCourbe.Right, w.courbeBottom);
  }
  // When the ordinate axis carries no graduation, the zero line receives an arrowhead instead.
  ligneZero(g, m, e, m == 1 ? clBlack : couleur, !g.avecAxeY);
}

void grillePolaire(TgrapheKor& g, const EtatAxes& e) {
  Tmonde& w0 = g.monde[0];
  Tmonde& w1 = g.monde[1];
  const TRect& F = g.LimiteFenetre;
  // The pixel bounds of both worlds are widened for the time of the drawing, so that circles
  // reaching outside the window still convert to pixels. They are restored at the end, so no path
  // may leave the function in between.
  const int sauve[4] = {w0.miniInt, w0.maxiInt, w1.miniInt, w1.maxiInt};
  const int large = 3 * std::max({std::abs(w0.miniInt), std::abs(w0.maxiInt), std::abs(w1.miniInt),
                                  std::abs(w1.maxiInt)});
  w0.miniInt = w1.miniInt = -large;
  w0.maxiInt = w1.maxiInt = large;
  const Tmonde& r = w0.maxi > w1.maxi ? w0 : w1;
  double xr, yr;
  g.MondeXY(F.Right, F.Top, 1, xr, yr);
  // One and a half times the larger coordinate exceeds the corner's distance from the origin,
  // since a diagonal is at most 1.42 times it. For a corner at (3, 4), R is 6 against a distance
  // of 5.
  const double R = std::max(std::fabs(xr), std::fabs(yr)) * 1.5;
  const int x0 = w0.affecteEntier(0), y0 = w1.affecteEntier(0);
  if (pixelAxeValide(x0) && pixelAxeValide(y0) && r.deltaAxe > 0 && std::isfinite(r.deltaAxe)) {
    int compteur = r.TickDebut;
    double v = r.pointDebut;
    for (int n = 0; v <= R && n < 2000; ++n) {
      const bool majeur = r.Nticks <= 0 || compteur % r.Nticks == 0;
      const int px = w0.affecteEntier(v), py = w1.affecteEntier(v);
      // The origin is skipped, as it would be a circle of radius zero.
      if (pixelAxeValide(px) && pixelAxeValide(py) && v > 0) {
        // The radius is measured separately on each axis, so worlds with different scales give
        // ellipses.
        const int dx = px - x0, dy = y0 - py;
        if (e.grille) {
          if (majeur) g.CreatePen(psSolid, 1, couleurAxe);
          else g.CreatePenFin(psDot, CouleurClaire(couleurAxe));
          // The hollow brush keeps each larger circle from painting over the smaller ones already
          // drawn.
          g.createHatchBrush(bsClear, clWindow);
          if (g.canvas) g.canvas->Ellipse(x0 - dx, y0 - dy, x0 + dx + 1, y0 + dy + 1);
        }
        g.CreatePen(psSolid, 1, clBlack);
        g.Segment(px, y0 - g.Marge, px, y0 + g.Marge);
        g.Segment(x0 - dx, y0 - g.Marge, x0 - dx, y0 + g.Marge);
        g.Segment(x0 - g.Marge, py, x0 + g.Marge, py);
        g.Segment(x0 - g.Marge, y0 + dy, x0 + g.Marge, y0 + dy);
        // A label too near the right edge is omitted. With NbreChiffres 3 and LargCarac 8, the
        // last 56 pixels stay without labels.
        if (majeur && px < F.Right - (r.NbreChiffres + 4) * g.LargCarac) {
          g.SetTextAlign(e.grille ? taGauche : taCentre);
          g.CreatePenFin(psSolid, clBlack);
          // Radii are measured from zeroPolaire: with zeroPolaire -40, the circle at v = 10 is
          // labelled -30.
          ecritTexteAxe(g, px, y0 + g.Marge, r.FormatMonde(v + g.zeroPolaire), true);
        }
      }
      const double suivant = v + r.deltaAxe;
      if (!(suivant > v)) break;
      v = suivant;
      ++compteur;
    }
    g.CreatePen(psDashDot, 1, clBlack);
    g.Segment(F.Left, y0, F.Right, y0);
    g.Segment(x0, F.Top, x0, F.Bottom);
    if (e.grille) {
      // Radial lines every 15 degrees, clipped to the window.
      g.CreatePenFin(psDashDot, CouleurClaire(couleurAxe));
      // The window's diagonal is long enough for a ray from an origin inside the window to reach
      // the edge in any direction.
      const double L = std::hypot(F.Width(), F.Height());
      for (int i = 1; i <= 11; ++i) {
        // The sixth line would be the vertical axis, already drawn above.
        if (i == 6) continue;
        const double t = i * PI / 12;
        const int dx = arrondiEntier(L * std::cos(t)), dy = arrondiEntier(L * std::sin(t) *
                                                                         (w1.a < 0 ? 1 : -1) *
                                                                         (w0.a > 0 ? 1 : -1));
        auto borne = [&](int x, int y, int& bx, int& by) {
          // Point of the segment from the origin to (x, y) on the window's edge.
          double f = 1;
          // Each side crossed shortens the segment and the smallest factor wins. With x0 100, x
          // 500 and the right side at 300, f becomes 200 / 400 = 0.5.
          if (x > F.Right) f = std::min(f, double(F.Right - x0) / (x - x0));
          if (x < F.Left) f = std::min(f, double(F.Left - x0) / (x - x0));
          if (y > F.Bottom) f = std::min(f, double(F.Bottom - y0) / (y - y0));
          if (y < F.Top) f = std::min(f, double(F.Top - y0) / (y - y0));
          bx = x0 + arrondiEntier((x - x0) * f);
          by = y0 + arrondiEntier((y - y0) * f);
        };
        int ax, ay, bx, by;
        borne(x0 + dx, y0 - dy, ax, ay);
        borne(x0 - dx, y0 + dy, bx, by);
        g.Segment(bx, by, ax, ay);
      }
    }
  }
  w0.miniInt = sauve[0];
  w0.maxiInt = sauve[1];
  w1.miniInt = sauve[2];
  w1.maxiInt = sauve[3];
  g.SetTextAlign(0);
}

}  // namespace

TgenreAxe GenreAxe(const Tmonde& w) {
  switch (w.Graduation) {
    case gLog: return axeLog;
    case gInv: return axeInverse;
    case gBits: return axeBits;
    default: return axeLineaire;
  }
}

int LigneAxeAbscisse(const TgrapheKor& g) {
  // The axis passes through world 1's zero when that is asked for and the zero has a pixel;
  // otherwise it stays at the bottom of the curve area.
  if (g.GraduationZeroY) {
    const int r = g.monde[1].affecteEntier(0);
    if (pixelAxeValide(r)) return r;
  }
  return g.LimiteCourbe.Bottom;
}

int ColonneAxe(const TgrapheKor& g, TindiceMonde m) {
  // Outside a stack, world 2 keeps to the right side even when axes are to pass through zero.
  if (m == 2 && !g.OptionGraphe.test(OgAnalyseurLogique)) return g.LimiteCourbe.Right;
  if (g.GraduationZeroX) {
    const int c = g.monde[0].affecteEntier(0);
    if (pixelAxeValide(c)) return c;
  }
  return g.LimiteCourbe.Left;
}

TCouleur CouleurAxeMonde(const TgrapheKor& g, TindiceMonde m) {
  if (g.OptionGraphe.test(OgAnalyseurLogique) || m <= 0) return clBlack;
  // When all curves share world 1, colour would not tell axes apart, so black is used. Otherwise
  // an axis takes the colour of its world's first curve, except in monochrome printing.
  bool tousMonde1 = true;
  for (const auto& c : g.courbes)
    if (c->iMondeC != 1) tousMonde1 = false;
  if (tousMonde1) return clBlack;
  const int i = premiereCourbe(g, m);
  if (i < 0) return clBlack;
  return ImpressionMonochrome ? clBlack : g.courbes[static_cast<std::size_t>(i)]->Couleur;
}

std::vector<TtickAxe> TicksLineaires(const Tmonde& w, int debut, int fin) {
  std::vector<TtickAxe> ticks;
  // The two ends may come in either order, as ordinate pixels fall while values rise. Major ticks
  // are labelled without any test for room.
  const int a = std::min(debut, fin), b = std::max(debut, fin);
  parcourtLineaire(
      w, [a, b](int p) { return pixelAxeValide(p) && p >= a && p <= b; }, [](int) { return true; }, ticks);
  return ticks;
}

std::vector<TtickAxe> TicksMonde(const TgrapheKor& g, TindiceMonde m, int xAxe, int yAxe) {
  std::vector<TtickAxe> ticks;
  if (m < 0 || m > MaxMondes) return ticks;
  const Tmonde& w = g.mondeDe(m);
  if (m > 0 && grandeurTexte(w.Axe)) return ticks;
  // Half the width of a typical label, taken off both window sides so that a centred abscissa
  // label is not cut.
  const int demi = g.LargCarac * w.NbreChiffres / 2;
  // xAxe and yAxe have to be the positions the axes are drawn at, because ticks falling on those
  // lines are left out.
  const Contexte k{g, w, m == 0, xAxe, yAxe, g.LimiteFenetre.Left + demi, g.LimiteFenetre.Right - demi};
  switch (GenreAxe(w)) {
    case axeLog: ticksLog(k, ticks); break;
    case axeInverse: ticksInverses(k, ticks); break;
    case axeBits:
      if (m > 0) ticksBits(k, ticks);
      else ticksLineaires(k, ticks);
      break;
    default: ticksLineaires(k, ticks); break;
  }
  return ticks;
}

TtitreAxe TexteTitreAxe(TgrapheKor& g, Tgrandeur* q, TindiceMonde m) {
  TtitreAxe t;
  if (!q) return t;
  const Tmonde& w = g.mondeDe(m);
  t.nom = q->AffSignif && !q->fonct.expression.empty() ? q->fonct.expression : q->nom;
  if (w.Graduation == gdB) {
    t.unite = "/dB";
  } else if (q->UniteGrapheImposee && !q->UniteGraphe.empty() && (!w.Axe || w.Axe == q)) {
    // The unit imposed by the quantity that sets the axis's scale. Another
    // quantity drawn on that axis is read on that scale: its title names
    // the scale's unit below, whatever unit it would impose alone.
    t.unite = "/" + q->UniteGraphe;
  } else {
    try {
      // A failure while building the unit only costs the unit: the title is still written with its
      // name.
      t.unite = q->UniteAxe(w.Fexposant, w.ArrondiAxe);
    } catch (...) {
      t.unite.clear();
    }
  }
  if (m == 1 && !g.courbes.empty()) {
    TsetTrace residus;
    residus.set(trResidus);
    if (g.courbes.front()->trace == residus) {
      const std::string n = t.nom;
      switch (g.typeResidu) {
        case Rsimple: t.nom = "\u0394(" + n + ")"; break;
        case RNormalise:
          t.nom = "\u0394(" + n + ")/u(" + n + ")";
          t.unite.clear();
          break;
        case rStandardise:
          t.nom = "\u0394(" + n + ") standardis\u00E9";
          t.unite.clear();
          break;
      }
    }
  }
  return t;
}

void TraceTitreAxe(TgrapheKor& g, Tgrandeur* q, TindiceMonde m, int indexCourbe) {
  if (!q || grandeurTexte(q) || !g.canvas || m < 0 || m > MaxMondes) return;
  const bool pile = g.OptionGraphe.test(OgAnalyseurLogique);
  const bool polaire = g.OptionGraphe.test(OgPolaire);
  // Worlds above 2 outside a stack share world 3's anchor.
  const TindiceMonde mAncre = (!pile && m > 3) ? 3 : m;
  Tmonde& w = g.mondeDe(mAncre);
  const TCourbe* c = indexCourbe >= 0 && indexCourbe < static_cast<int>(g.courbes.size())
                         ? g.courbes[static_cast<std::size_t>(indexCourbe)].get()
                         : nullptr;
  TCouleur couleur = clBlack;
  if (m == 0) {
    if (!g.UnAxeX && !g.superposePage && c) couleur = c->Couleur;
  } else if (!g.superposePage && c && g.courbes.size() > 1) {
    couleur = c->Couleur;
  }
  if (ImpressionMonochrome) couleur = clBlack;
  // Writing leftwards (right-aligned) or rightwards.
  const bool versGauche = m == 0 || (m == 1 && polaire) || (m == 2 && !pile);
  const TtitreAxe t = TexteTitreAxe(g, q, m);
  std::vector<std::pair<std::string, bool>> morceaux;  // text, italic
  // The name is italic and the unit upright, so they are written separately. When writing
  // leftwards the unit goes first, which leaves the name on its left.
  if (Italique && !t.unite.empty()) {
    if (versGauche) {
      morceaux.push_back({t.unite, false});
      morceaux.push_back({t.nom, true});
    } else {
      morceaux.push_back({t.nom, true});
      morceaux.push_back({t.unite, false});
    }
  } else {
    morceaux.push_back({t.nom + (t.unite.empty() ? "" : " " + t.unite), Italique});
  }
  // The title doubles as a legend, with the curve's point mark, only when several curves are drawn
  // and this one shows plain points rather than uncertainties.
  const bool legende = (m == 1 || m == 2) && g.courbes.size() > 1 && !g.superposePage && c &&
                       c->trace.test(trPoint) &&
                       !(TraceIncertitude && (!c->incertY.empty() || !c->incertX.empty()));
  // The whole title stays inside the window: an axis at its edge (axes
  // through zero over values of one sign) moves it back in.
  {
    // Measures the pieces with their own fonts, plus one character between them and two more for a
    // mark, before anything is written.
    int largeurTitre = (static_cast<int>(morceaux.size()) - 1) * g.LargCarac;
    for (const auto& [texte, italique] : morceaux) {
      g.canvas->setItalique(italique);
      largeurTitre += g.canvas->TailleTexte(texte).x;
    }
    g.canvas->setItalique(false);
    if (legende) largeurTitre += 2 * g.LargCarac;
    const TRect& F = g.LimiteFenetre;
    const int gauche = F.Left + g.Marge, droite = F.Right - g.Marge;
    // With a left limit of 4, a cursor at 50 and a width of 80, the title would start at -30, so
    // the cursor moves to 84.
    if (versGauche && w.xTitre - largeurTitre < gauche) w.xTitre = std::min(droite, gauche + largeurTitre);
    if (!versGauche && w.xTitre + largeurTitre > droite) w.xTitre = std::max(gauche, droite - largeurTitre);
  }
  const int xDebut = w.xTitre;
  g.createHatchBrush(bsClear, clWindow);
  g.CreatePenFin(psSolid, couleur);
  g.SetTextAlign(versGauche ? taDroite : taGauche);
  const bool opaque = g.GraduationZeroX || g.GraduationZeroY;
  bool premier = true;
  for (const auto& [texte, italique] : morceaux) {
    if (!premier) w.xTitre += (versGauche ? -1 : 1) * g.LargCarac;
    premier = false;
    g.canvas->setItalique(italique);
    const int largeur = g.canvas->TailleTexte(texte).x;
    // Comparing addresses singles out the first piece, so the mark is drawn once even when name
    // and unit are separate.
    if (legende && &morceaux.front().first == &texte) {
      g.CreatePen(psSolid, 1, couleur);
      if (m == 1) {
        TraceMotif(g, w.xTitre + g.LargCarac / 2, w.yTitre + g.HautCarac / 2, c->Motif);
        w.xTitre += g.LargCarac + g.LargCarac / 2;
      } else {
        TraceMotif(g, w.xTitre - largeur - g.LargCarac, w.yTitre + g.HautCarac / 2, c->Motif);
      }
      g.CreatePenFin(psSolid, couleur);
    }
    ecritTexteAxe(g, w.xTitre, w.yTitre, texte, opaque);
    w.xTitre += (versGauche ? -1 : 1) * largeur;
  }
  g.canvas->setItalique(false);
  // Leaves a one-character gap, so the next title on the same anchor follows this one.
  w.xTitre += (versGauche ? -1 : 1) * g.LargCarac;
  if (m > 0) {
    for (int i = 1; i <= MaxOrdonnees; ++i) {
      TCoordonnee& slot = g.coordonnee[static_cast<std::size_t>(i)];
      if (slot.nomY != q->nom) continue;
      // The cursor may have moved either way, hence the min and max. The box and the curve index
      // are stored in the coordinate slots whose nomY matches this quantity.
      slot.regionTitre = TRect{std::min(xDebut, w.xTitre), w.yTitre, std::max(xDebut, w.xTitre),
                               w.yTitre + g.HautCarac};
      slot.iCourbe = indexCourbe;
    }
  }
  // The name is noted in the world itself, even when the title was placed with world 3's anchor.
  g.mondeDe(m).TitreAxe.Add(q->nom);
  g.SetTextAlign(0);
  g.CreatePenFin(psSolid, clBlack);
}

void DrawAxis(TgrapheKor& g, bool initialisation) {
  // The first curve is read below without further checks, so an empty graph has to leave here.
  if (g.courbes.empty()) return;
  const TRect& C = g.LimiteCourbe;
  const TRect& F = g.LimiteFenetre;
  const int M = g.Marge;
  const bool pile = g.OptionGraphe.test(OgAnalyseurLogique);
  // 1. Quantities of the worlds.
  for (int m = 0; m <= MaxMondes; ++m)
    if (Tgrandeur* q = g.grandeurAxe(m)) g.mondeDe(m).Axe = q;
  // 2. Axis positions.
  EtatAxes e;
  // The grid needs both the graph's option and a call made with initialisation.
  e.grille = g.OptionGraphe.test(OgQuadrillage) && initialisation;
  e.xAxe = ColonneAxe(g, 1);
  e.yAxe = LigneAxeAbscisse(g);
  // TraceTitreAxe adds names to these lists, so they are emptied before any title is drawn.
  for (auto& w : g.monde) w.TitreAxe.Clear();
  // 3. Title anchors.
  g.monde[0].xTitre = F.Right - M;
  g.monde[0].yTitre = e.yAxe + g.HautCarac + M;
  for (int m = 1; m <= MaxMondes; ++m) {
    Tmonde& w = g.mondeDe(m);
    if (pile) {
      w.xTitre = F.Left + M;
      w.yTitre = g.superposePage ? F.Top : w.courbeTop - g.HautCarac;
    } else if (m <= 6) {
      w.yTitre = F.Top;
      // World 1's title starts left of its axis by the width of the labels, but not beyond the
      // window's margin.
      if (m == 1) w.xTitre = std::max(F.Left + M, e.xAxe - g.monde[1].NbreChiffres * g.LargCarac);
      else if (m == 2) w.xTitre = F.Right - M;
      else w.xTitre = (F.Left + F.Right) / 2;
    }
  }
  // 4. Polar graph.
  if (g.OptionGraphe.test(OgPolaire)) {
    const int y0 = g.monde[1].affecteEntier(0);
    g.monde[1].xTitre = C.Right - M;
    g.monde[1].yTitre = (pixelAxeValide(y0) ? y0 : C.Bottom) + M;
    if (g.avecAxeX) {
      grillePolaire(g, e);
    } else {
      const int x0 = g.monde[0].affecteEntier(0);
      g.CreatePen(psSolid, 1, clBlack);
      if (pixelAxeValide(y0)) g.Segment(F.Left, y0, F.Right, y0);
      if (pixelAxeValide(x0)) g.Segment(x0, F.Top, x0, F.Bottom);
    }
    const int ic = premiereCourbe(g, 1);
    if (ic >= 0 && g.courbes[static_cast<std::size_t>(ic)]->varY)
      TraceTitreAxe(g, g.courbes[static_cast<std::size_t>(ic)]->varY, 1, ic);
    g.SetTextAlign(0);
    // A polar graph is complete here; the straight axes below do not apply to it.
    return;
  }
  // 5. Abscissa.
  const Tmonde& w0 = g.monde[0];
  g.CreatePen(psSolid, 1, clBlack);
  if (w0.Graduation == gLin && !g.GraduationZeroY) {
    const int x0 = w0.affecteEntier(0);
    if (pixelAxeValide(x0) && x0 > C.Left && x0 < C.Right && x0 != e.xAxe) g.Segment(x0, C.Top, x0, C.Bottom);
  }
  if (g.courbes.front()->varX) TraceTitreAxe(g, g.courbes.front()->varX, 0, 0);
  g.CreatePen(psSolid, 1, clBlack);
  g.Segment(F.Left, e.yAxe, F.Right, e.yAxe);
  fleche(g, F.Right - 1, e.yAxe, 1, 0);
  if (g.avecAxeX) graduationAbscisse(g, e);
  // 6. World 1.
  e.cote = -1;
  // World 1 comes before world 2 so that it has first claim on the horizontal grid.
  if (g.monde[1].defini) axeOrdonnee(g, 1, e);
  // 7. Depth axis.
  if (g.OptionGraphe.test(OgPseudo3D)) {
    const int x0 = std::max(C.Left, e.xAxe), y0 = e.yAxe;
    // The depth axis rises to the right at 45 degrees by one offset per curve after the first: 5
    // curves with DecalageSpectres 10 give 40 pixels each way.
    const int d = DecalageSpectres * std::max(0, static_cast<int>(g.courbes.size()) - 1);
    g.CreatePen(psSolid, 1, clBlack);
    g.Segment(x0, y0, x0 + d, y0 - d);
  }
  // 8. World 2.
  if (g.monde[2].defini) {
    if (!pile) {
      // World 2 has its axis on the right with ticks and labels outwards; in a stack it keeps the
      // left column of the other lanes.
      e.xAxe = C.Right;
      e.cote = 1;
    }
    axeOrdonnee(g, 2, e);
  }
  // 9. Lanes of a stack.
  if (pile) {
    e.xAxe = ColonneAxe(g, 1);
    e.cote = -1;
    for (int m = 3; m <= MaxMondes; ++m)
      if (g.mondeDe(m).defini) axeOrdonnee(g, m, e);
  }
  // 10.
  g.SetTextAlign(0);
}
