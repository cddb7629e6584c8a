/*
 * Paints a whole graph in layers, each drawn over the ones before. DessineGraphe first measures
 * font and margins, because the scaling and every label position depend on the character size,
 * then scales the worlds, and after that draws axes, curves, annotations, equivalence
 * constructions, cursor readouts and page labels. The helpers share the TgrapheKor they receive:
 * they read its worlds and curves, and they also write back cursor positions, cursor values and
 * some options. World 0 is the abscissa, higher worlds are ordinates, and a cursor whose monde is
 * 0 counts as not placed. TexteIdentPage and TraceIdentPages work as a pair, the text leaving
 * blanks that the drawing fills with a legend.
 */
#include "graph/tracegraphe.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/annotations.h"
#include "graph/axesgraphe.h"
#include "graph/couchesgraphe.h"
#include "graph/courbesgraphe.h"
#include "graph/curseurs.h"
#include "graph/equivalences.h"
#include "graph/reglagestrace.h"
#include "numeric/formatnombre.h"
#include "numeric/modules.h"

// Both are global choices, put back to their defaults by RazIdentPages, which runs once at
// start-up and is also registered with EnregistreRaz.
bool IdentCommentaire;
std::vector<std::string> IdentValeurs;

namespace {

void RazIdentPages() {
  IdentCommentaire = true;
  IdentValeurs.clear();
}
[[maybe_unused]] const bool razEnregistreTracegraphe = (RazIdentPages(), EnregistreRaz(RazIdentPages));

// Screen resolution that the sizes of the graph are given for.
constexpr int pixelsParPouceEcran = 96;

}  // namespace

int HauteurFonteGraphe(int largeur, int hauteur, int dpi, bool impressionOuImage) {
  int h = impressionOuImage ? hauteur / 20 : largeur / 50;
  // A device that reports no resolution is treated as a screen. At 96 dpi the limits are 13 and 24
  // pixels in integer arithmetic, so a width of 1000 gives 20, while a width of 500 gives 10,
  // raised to 13.
  if (dpi <= 0) dpi = pixelsParPouceEcran;
  const int mini = dpi * 10 / 72, maxi = dpi * 18 / 72;
  if (h < mini) h = mini;
  if (h > maxi) h = maxi;
  return h;
}

namespace {

// Colours of the cursors' readouts (1..5).
constexpr TCouleur couleurCurseur[6] = {0, clRed, clRed, clRed, clBlue, clBlue};

// The three sentinels stand for positions that cannot be drawn; a pixel must pass this test before
// a label or segment is placed on it.
bool pixelOk(int p) { return p != pixelInvalide && p != pixelAuDela && p != pixelEnDeca; }

// Annotations: texts that no longer identify anything and plain ones of
// pages that no longer exist are taken out, then every one draws itself.
void traceAnnotations(TgrapheKor& g) {
  // Condemned drawings are collected first and removed afterwards, so that the list is not changed
  // while it is being walked.
  std::vector<Tdessin*> aOter;
  for (const auto& d : g.Dessins) {
    if (!d->isTexte || d->Identification == identDroite) continue;
    if (d->Identification == identCoord) {
      // A text bound to a coordinate stays only while a curve of the graph still plots that
      // quantity as its ordinate. The range test on NumCoord comes first because it then indexes
      // grandeurs.
      const bool present = d->NumCoord >= 0 && d->NumCoord < NbreSlots &&
                           std::any_of(g.courbes.begin(), g.courbes.end(), [&](const auto& c) {
                             return c->varY && c->varY == grandeurs[static_cast<std::size_t>(d->NumCoord)];
                           });
      if (!present) aOter.push_back(d.get());
    } else if (d->MotifTexte == mtNone &&
               std::all_of(d->Texte.begin(), d->Texte.end(), [](const std::string& l) { return l.empty(); })) {
      aOter.push_back(d.get());
    }
  }
  for (Tdessin* d : aOter) SupprimeDessin(g, d);
  // These pointers refer to drawings just removed, so they must be forgotten before the second
  // collection reuses the vector.
  aOter.clear();
  for (auto it = g.Dessins.rbegin(); it != g.Dessins.rend(); ++it)
    if ((*it)->Identification == identNone && (*it)->NumPage > NbrePages) aOter.push_back(it->get());
  for (Tdessin* d : aOter) SupprimeDessin(g, d);
  // The frames of this drawing only: a label the program placed keeps clear
  // of those drawn before it.
  for (const auto& d : g.Dessins)
    if (d->isTexte) d->cadre = TRect{};
  // The walk is by index and rereads the size at each turn, so it holds no iterator that a change
  // of the list during Draw could invalidate.
  for (std::size_t i = 0; i < g.Dessins.size(); ++i) g.Dessins[i]->Draw();
}

std::string texteValeur(const TgrapheKor& g, TindiceMonde m, double v) {
  const Tmonde& w = g.monde[static_cast<std::size_t>(m)];
  // Graph values are divided by the world's scale factor before formatting; a factor of 0 counts
  // as 1, which avoids a division by zero. A world without an axis quantity falls back on the
  // plain number format.
  const double x = v / (w.Fexposant != 0 ? w.Fexposant : 1);
  return w.Axe ? w.Axe->formatNombre(x) : FormatValeur(x);
}

// Equivalence constructions of page p; labels on the current page for the
// correct ones, at most 16 of each kind, each far enough from the last.
void traceEquivalences(TgrapheKor& g, int p) {
  if (p < 0 || p > MaxPages) return;
  auto& liste = g.Equivalences[static_cast<std::size_t>(p)];
  for (Tequivalence& e : liste) DrawEquivalence(g, e);
  // With superposed pages the constructions of each page are drawn, but only the current page gets
  // labels, which keeps the figures readable.
  if (p != pageCourante || !g.canvas) return;
  constexpr std::size_t maxLibelles = 16;
  // Minimum spacing between neighbouring labels: six digits across for abscissas, one line plus 4
  // pixels down for ordinates. It is measured with the font in force, hence bold when called from
  // DessineGraphe.
  const int wx = g.canvas->TailleTexte("000000").x, hy = g.canvas->TailleTexte("0").y + 4;
  std::vector<const Tequivalence*> abscisses, ordonnees;
  // Distances are taken from the last label accepted, not the last one examined. With wx = 40,
  // positions 100, 130 and 145 keep 100 and 145: 130 is too close to 100 and leaves the reference
  // there.
  int dernierX = 0, dernierY = 0;
  for (const Tequivalence& e : liste) {
    if (!e.correcte) continue;
    int px = e.vei, py = e.phei;
    bool avecX = true, avecY = true;
    // The kind of construction decides which labels it competes for: lrX only an abscissa, lrY
    // only an ordinate, lrPente neither, the others both. The two difference kinds also use their
    // own end point instead of the equivalence point for the spacing test.
    switch (e.ligneRappel) {
      case lrX:
        px = e.x2i;
        avecY = false;
        break;
      case lrY:
        py = e.y1i;
        avecX = false;
        break;
      case lrPente: avecX = avecY = false; break;
      default: break;
    }
    if (avecX && abscisses.size() < maxLibelles && (abscisses.empty() || std::abs(px - dernierX) > wx)) {
      abscisses.push_back(&e);
      dernierX = px;
    }
    if (avecY && ordonnees.size() < maxLibelles && (ordonnees.empty() || std::abs(py - dernierY) > hy)) {
      ordonnees.push_back(&e);
      dernierY = py;
    }
  }
  // Constructions that did not draw are kept: a later edit of the data may
  // make them drawable again.
  g.modif.reset(gmEquivalence);
  const TRect& C = g.LimiteCourbe;
  for (const Tequivalence* e : ordonnees) {
    // World 0 is the abscissa and cannot carry an ordinate, so the index is forced into
    // 1..MaxMondes before it is used on the monde array.
    const int m = std::clamp(e->mondepH, 1, MaxMondes);
    g.CreatePenFin(psSolid, e->couleur);
    std::string texte;
    int x = e->vei, y = e->phei + g.margeCaracY;
    // What is printed depends on the kind: a tangent shows its slope beside the point, lrY shows
    // the difference y2 - y1 halfway between its ends at the right edge, and the others show the
    // ordinate, next to the axis of their world when that is 1 or 2.
    switch (e->ligneRappel) {
      case lrTangente:
        SetUnitePente(g, m);
        texte = g.UnitePente.FormatNomPenteUnite(e->pente);
        y = e->phei;
        break;
      case lrY:
        texte = texteValeur(g, m, e->y2 - e->y1) + " ";
        x = C.Right - g.Marge;
        y = (e->y1i + e->y2i) / 2;
        break;
      default:
        texte = texteValeur(g, m, e->phe);
        if (m == 1) x = C.Left + g.Marge;
        else if (m == 2) x = C.Right - g.Marge;
        break;
    }
    // Text starting beyond half of the right edge is right-aligned so that it extends back into
    // the graph. With C.Right = 800, a label at x = 500 extends leftwards and one at x = 300
    // rightwards.
    g.SetTextAlign(x > C.Right / 2 ? taDroite : taGauche);
    g.MyTextOutFond(x, y, texte, couleurFondReticule);
    if (!e->commentaire.empty() && e->ligneRappel != lrTangente && e->ligneRappel != lrY)
      g.MyTextOutFond(x + g.LargCarac, y - g.HautCarac, e->commentaire, couleurFondReticule);
  }
  g.SetTextAlign(taCentre);
  for (const Tequivalence* e : abscisses) {
    if (e->ligneRappel == lrTangente || e->ligneRappel == lrY || e->ligneRappel == lrPente) continue;
    g.CreatePenFin(psSolid, e->couleur);
    // A difference of abscissas goes at the top, centred between its two ends; a single abscissa
    // goes at the bottom under its point.
    if (e->ligneRappel == lrX)
      g.MyTextOutFond((e->x1i + e->x2i) / 2, C.Top, texteValeur(g, 0, e->x2 - e->x1), couleurFondReticule);
    else
      g.MyTextOutFond(e->vei + g.Marge, C.Bottom + g.margeCaracY, texteValeur(g, 0, e->ve), couleurFondReticule);
  }
  // The alignment is state of the graph that later drawing inherits, so it is put back to 0 once
  // the labels are done.
  g.SetTextAlign(0);
}

// The parameters graph: the constructions of page 0 (intersections of
// models) with their values.
void traceEquivalencesParam(TgrapheKor& g) {
  const TRect& C = g.LimiteCourbe;
  for (Tequivalence& e : g.Equivalences[0]) {
    DrawEquivalence(g, e);
    const int m = std::clamp(e.mondepH, 1, MaxMondes);
    g.CreatePenFin(psSolid, e.couleur);
    int x, y;
    // The pixel position is worked out here from the real values, and WindowRT may give sentinels;
    // the labels below are therefore written only when both coordinates pass pixelOk.
    g.WindowRT(e.ve, e.phe, m, x, y);
    g.SetTextAlign(x > 2 * C.Right / 3 ? taDroite : taGauche);
    if (e.ligneRappel == lrReticule && pixelOk(x) && pixelOk(y)) {
      // For world 2 the label starts one character more than its digits before the right edge:
      // with 4 digits of 8 pixels it starts 40 pixels inside. Any other world is labelled at the
      // left edge.
      const int xt = m == 2 ? C.Right - (g.monde[2].NbreChiffres + 1) * g.LargCarac : C.Left + g.Marge;
      g.MyTextOutFond(xt, y + g.margeCaracY, texteValeur(g, m, e.phe) + " ", couleurFondReticule);
      g.MyTextOutFond(x + g.Marge, C.Bottom + g.margeCaracY, texteValeur(g, 0, e.ve), couleurFondReticule);
    }
    g.SetTextAlign(0);
  }
}

// Readouts of a data or model cursor: its ordinate at the left, its
// abscissa under its column.
void lectureCurseur(TgrapheKor& g, const TCurseurOsc& c) {
  const Tmonde& wm = g.monde[static_cast<std::size_t>(std::clamp(c.monde, 1, MaxMondes))];
  if (g.optionCurseur.test(coY)) {
    std::string t;
    // On a decibel axis only the text is converted: a value of 10 reads 20 dB, while
    // valeurCurseur[2] below keeps the raw 10.
    if (wm.Graduation == gdB && wm.Axe) t = wm.Axe->nom + "=" + FormatChiffres(20 * std::log10(c.yr), 3) + " dB";
    else t = wm.Axe ? wm.Axe->formatValeurEtUnite(c.yr) : FormatValeur(c.yr);
    g.SetTextAlign(taGauche);
    g.MyTextOutFond(g.LimiteCourbe.Left + g.Marge, c.yi + g.margeCaracY / 2, t, couleurFondReticule);
    // Both data cursors pass through here in the order 4 then 5, so entries 1 and 2 of
    // valeurCurseur end up holding the last cursor that was read out.
    g.valeurCurseur[2] = c.yr;
  }
  if (g.optionCurseur.test(coX)) {
    Tgrandeur* X = g.monde[0].Axe;
    g.SetTextAlign(taCentre);
    g.MyTextOutFond(c.xi, g.LimiteCourbe.Bottom + g.margeCaracY, X ? X->formatValeurEtUnite(c.xr) : FormatValeur(c.xr),
                    couleurFondReticule);
    g.valeurCurseur[1] = c.xr;
  }
  g.SetTextAlign(0);
}

// Finds the data point and the pixels of cursor a (4 or 5) on the curve already chosen for it.
// False means that the curve index or its point range is unusable, and the caller must then drop
// the cursor.
bool placeCurseur(TgrapheKor& g, TCurseurOsc& cur, int a) {
  if (cur.indexCourbe < 0 || cur.indexCourbe >= static_cast<int>(g.courbes.size())) return false;
  const TCourbe& c = *g.courbes[static_cast<std::size_t>(cur.indexCourbe)];
  const int n = static_cast<int>(std::min(c.valX.size(), c.valY.size()));
  if (c.finC >= n || c.DebutC > c.finC) return false;
  const int tiers = (c.DebutC + c.finC) / 3;
  // An index that still lies in the curve is kept, so the cursor stays put between drawings.
  // Otherwise cursor 4 starts at one third and cursor 5 at two thirds: 30 and 60 for points 0..90.
  // The clamp matters when the range starts late: for 60..90 the thirds give 50 and 100, brought
  // back to 60 and 90.
  if (!IndexDansCourbe(c, cur.index)) cur.index = std::clamp(tiers * (a - 3), c.DebutC, c.finC);
  cur.xr = c.valX[static_cast<std::size_t>(cur.index)];
  cur.yr = c.valY[static_cast<std::size_t>(cur.index)];
  const Tmonde& w0 = g.monde[0];
  double xw = cur.xr, yw = cur.yr;
  // The copies are converted to axis units because mini and maxi are kept in those units,
  // logarithms for a logarithmic axis; comparing the raw abscissa with them would be meaningless
  // there.
  g.RTversXY(xw, yw, cur.monde);
  if (!g.OptionGraphe.test(OgPolaire) && (xw < w0.mini || xw > w0.maxi)) {
    // A cursor outside the visible abscissas is brought back to one or two thirds of the window,
    // then converted to a real value. On a logarithmic axis from 0 to 3, cursor 4 gets x = 1, that
    // is 10, and cursor 5 gets 100.
    double x = w0.mini + (w0.maxi - w0.mini) * (a - 3) / 3.0;
    if (w0.Graduation == gLog) x = std::pow(10.0, x);
    else if (w0.Graduation == gInv) x = 1 / x;
    const int i = PointProcheReal(g, x, 0, c, 0);
    // A negative result means that no point was found; the earlier index and ordinate then stay.
    if (i >= 0) {
      cur.index = i;
      cur.yr = c.valY[static_cast<std::size_t>(i)];
    }
    cur.xr = x;
  }
  g.WindowRT(cur.xr, cur.yr, cur.monde, cur.xi, cur.yi);
  return true;
}

// " name*ratio": a ratio between the cursors on a logarithmic axis.
std::string produit(const Tgrandeur* axe, double rapport) {
  std::string t(1, ' ');
  if (axe) t.append(axe->nom);
  t.push_back('*');
  t.append(FormatValeur(rapport));
  return t;
}

// Works in passes whose order matters: attach each cursor to a curve, place it, draw the
// differences, then draw the cursors with their readouts. A cursor that fails one pass has its
// monde at 0 and is skipped by the following ones.
void traceCurseursData(TgrapheKor& g) {
  if (!g.monde[0].defini || (!g.monde[1].defini && !g.monde[2].defini)) return;
  TCurseurOsc& c4 = g.CurseurOsc[4];
  TCurseurOsc& c5 = g.CurseurOsc[5];
  for (TCurseurOsc* c : {&c4, &c5}) {
    c->monde = 0;
    c->indexCourbe = -1;
  }
  for (std::size_t i = 0; i < g.courbes.size(); ++i) {
    const TCourbe& c = *g.courbes[i];
    if (c.Page != pageCourante && c.Page != 0) continue;
    // The test on indexCourbe makes the first matching curve win. One curve may serve both cursors
    // when they follow the same quantity, which is the case where a slope makes sense.
    for (TCurseurOsc* cur : {&c4, &c5})
      if (cur->grandeur && cur->grandeur == c.varY && cur->indexCourbe < 0) {
        cur->indexCourbe = static_cast<int>(i);
        cur->monde = c.iMondeC;
      }
  }
  for (int a = 4; a <= 5; ++a) {
    TCurseurOsc& cur = g.CurseurOsc[static_cast<std::size_t>(a)];
    if (cur.monde == 0) continue;
    // Two cursors on the same point would give null differences, so cursor 5 moves to the third on
    // the other side of the middle. For points 0..99, a cursor 4 at 33 sends it to 66, and a
    // cursor 4 at 66 sends it to 33.
    if (a == 5 && c4.monde != 0 && cur.index == c4.index && cur.indexCourbe == c4.indexCourbe) {
      const TCourbe& c = *g.courbes[static_cast<std::size_t>(cur.indexCourbe)];
      const int tiers = (c.DebutC + c.finC) / 3;
      cur.index = (c.DebutC + c.finC) / 2 < c4.index ? tiers : 2 * tiers;
    }
    if (placeCurseur(g, cur, a)) g.cCourant = a;
    else cur.monde = 0;
  }
  // A slope needs both ordinates on one scale. The option itself is cleared, so it stays off for
  // later drawings until something sets it again; this also happens when only one of the two
  // cursors could be placed.
  if (c4.monde != c5.monde) g.optionCurseur.reset(coPente);
  if (g.optionCurseur.test(coPente) && c4.monde > 0) SetUnitePente(g, c4.monde);
  TCouleur couleur = couleurReticule;
  if (g.cCourant >= 1 && g.cCourant <= 5) couleur = couleurCurseur[g.cCourant];
  else if (c4.indexCourbe >= 0) couleur = g.courbes[static_cast<std::size_t>(c4.indexCourbe)]->Couleur;
  // Differences between the two cursors (any failure stops them quietly).
  if (c4.monde > 0 && c5.monde > 0 &&
      (g.optionCurseur.test(coPente) || g.optionCurseur.test(coDeltaX) || g.optionCurseur.test(coDeltaY))) {
    try {
      TracePente(g);
      g.CreatePen(psSolid, 1, couleur);
      const int mx = (c4.xi + c5.xi) / 2, my = (c4.yi + c5.yi) / 2;
      // Not-a-number marks a difference that was not computed; the isfinite test before the slope
      // relies on it for dx.
      double dy = std::nan(""), dx = std::nan("");
      if (c4.monde == c5.monde && (g.optionCurseur.test(coDeltaY) || g.optionCurseur.test(coPente))) {
        const Tmonde& w = g.monde[static_cast<std::size_t>(c4.monde)];
        std::string t;
        // The difference follows the graduation: a ratio on a logarithmic axis (100 and 10 give
        // 10), a difference of inverses on an inverse one, decibels on a dB one (10 and 1 give 20
        // dB). For gBits the text stays empty, which suppresses the label.
        switch (w.Graduation) {
          case gLog:
            dy = std::fabs(c4.yr / c5.yr);
            t = produit(w.Axe, dy);
            break;
          case gInv:
            dy = std::fabs(1 / c4.yr - 1 / c5.yr);
            t = " d(" + (w.Axe ? w.Axe->nom : std::string()) + ")=" + FormatValeur(dy);
            break;
          case gdB:
            dy = 20 * std::fabs(std::log10(c4.yr / c5.yr));
            t = FormatChiffres(dy, 3) + " dB";
            break;
          case gBits: dy = 1; break;
          default:
            dy = std::fabs(c4.yr - c5.yr);
            t = w.Axe ? w.Axe->formatValeurEtUnite(dy) : FormatValeur(dy);
            break;
        }
        if (g.optionCurseur.test(coDeltaY) && !t.empty() && pixelOk(c4.yi) && pixelOk(c5.yi)) {
          // Half the text's width, estimated from its length with the integer division done first:
          // 7 characters of 8 pixels give 24. The segment stands that far from the right edge and
          // the text starts twice as far, so it straddles the segment.
          const int l = static_cast<int>(t.size()) / 2 * g.LargCarac;
          const int x = g.LimiteCourbe.Right - l;
          g.Segment(x, c4.yi, x, c5.yi);
          g.SetTextAlign(taGauche);
          g.MyTextOutFond(g.LimiteCourbe.Right - 2 * l, my, t, couleurFondReticule);
          g.valeurCurseur[5] = dy;
        }
      }
      if (g.optionCurseur.test(coDeltaX) || g.optionCurseur.test(coPente)) {
        const Tmonde& w0 = g.monde[0];
        std::string t;
        switch (w0.Graduation) {
          case gLog:
            dx = std::fabs(c5.xr / c4.xr);
            t = produit(w0.Axe, dx);
            break;
          case gInv:
            dx = std::fabs(1 / c4.xr - 1 / c5.xr);
            t = FormatValeur(dx);
            break;
          default:
            dx = std::fabs(c4.xr - c5.xr);
            t = w0.Axe ? w0.Axe->formatValeurEtUnite(dx) : FormatValeur(dx);
            break;
        }
        if (g.optionCurseur.test(coDeltaX)) {
          const int r = g.LimiteCourbe.Top + g.HautCarac / 2;
          g.Segment(c4.xi, r, c5.xi, r);
          g.SetTextAlign(taCentre);
          g.MyTextOutFond(mx, g.LimiteCourbe.Top, t, couleurFondReticule);
          g.valeurCurseur[4] = dx;
        }
      }
      if (g.optionCurseur.test(coPente) && !g.OptionGraphe.test(OgPolaire) && c4.xi != c5.xi &&
          std::isfinite(dx) && dx != 0) {
        // The slope uses signed differences of the raw values, not the absolute ones shown as
        // labels, so swapping the cursors does not change it: (1, 2) and (3, 8) give 3 either way.
        const double pente = (c5.yr - c4.yr) / (c5.xr - c4.xr);
        g.SetTextAlign(taGauche);
        g.MyTextOutFond(mx, my, g.UnitePente.FormatNomPente(pente), couleurFondReticule);
        g.valeurCurseur[3] = pente;
      }
    } catch (...) {
    }
    g.SetTextAlign(0);
  }
  // The cursors come after the differences and outside the try block, so they are still drawn when
  // computing a difference threw.
  for (int a = 4; a <= 5; ++a) {
    TCurseurOsc& cur = g.CurseurOsc[static_cast<std::size_t>(a)];
    if (cur.monde == 0) continue;
    TraceCurseur(g, a);
    g.CreatePenFin(psSolid, couleur);
    lectureCurseur(g, cur);
  }
}

void traceCurseurModele(TgrapheKor& g) {
  if (!g.monde[0].defini || !g.grapheOK) return;
  TCurseurOsc& c1 = g.CurseurOsc[1];
  c1.indexCourbe = -1;
  for (std::size_t i = 0; i < g.courbes.size(); ++i) {
    const TCourbe& c = *g.courbes[i];
    // Cursor 1 follows the first curve of model 1 that is computed rather than experimental, and
    // that belongs to the current page or to page 0.
    if (c.IndexModele == 1 && !c.CourbeExp && (c.Page == pageCourante || c.Page == 0)) {
      c1.indexCourbe = static_cast<int>(i);
      c1.monde = c.iMondeC;
      c1.grandeur = c.varY;
      break;
    }
  }
  if (c1.indexCourbe < 0) return;
  const TCourbe& c = *g.courbes[static_cast<std::size_t>(c1.indexCourbe)];
  if (c.finC < c.DebutC || static_cast<std::size_t>(c.finC) >= std::min(c.valX.size(), c.valY.size())) return;
  // A lost index restarts at the middle of the curve. Unlike placeCurseur, nothing here moves a
  // cursor that lies outside the visible abscissas.
  if (!IndexDansCourbe(c, c1.index)) c1.index = (c.DebutC + c.finC) / 2;
  c1.xr = c.valX[static_cast<std::size_t>(c1.index)];
  c1.yr = c.valY[static_cast<std::size_t>(c1.index)];
  g.WindowRT(c1.xr, c1.yr, c1.monde, c1.xi, c1.yi);
  g.CreatePenFin(psSolid, couleurReticule);
  TraceCurseur(g, 1);
  g.CreatePenFin(psSolid, couleurReticule);
  lectureCurseur(g, c1);
}

}  // namespace

void DessineGraphe(TgrapheKor& g) {
  if (!g.canvas) return;
  // 1-3. Sizes given in screen pixels; on paper, in the printer's own
  // (a marker of three printer dots is a speck).
  const int ppp = ImpressionEnCours ? std::max(pixelsParPouceEcran, g.canvas->PixelsParPouceY()) : pixelsParPouceEcran;
  // Lengths are given for 96 dots per inch and scaled up: 4 pixels on screen become 25 at 600 dpi.
  // The maxima further down keep small sizes from reaching 0.
  g.MargeBorne = ppp * 4 / 96;
  g.dimBorne = 2 * g.MargeBorne;
  const int W = g.LimiteFenetre.Width(), H = g.LimiteFenetre.Height();
  if (W < 50) return;
  g.dimPoint = std::max(1, ppp * TaillePoint / 96);
  // 4. Band beyond which pixels become sentinels.
  const int m = W / 16;
  g.BorneFenetre = TRect{g.LimiteFenetre.Left - m, g.LimiteFenetre.Top - H, g.LimiteFenetre.Right + m,
                         g.LimiteFenetre.Bottom + H};
  // 5-7. Font, pens, sizes of a character.
  g.canvas->setHauteurFonte(HauteurFonteGraphe(W, H, g.canvas->PixelsParPouceY(),
                                               ImpressionEnCours || ExportImageEnCours));
  g.penWidth = std::max(1, ppp / 96);
  g.CreatePenFin(psDot, clBlack);
  g.createHatchBrush(bsClear, clWindow);
  // The character is measured only after the font height is set; the margins derived from it, and
  // the room ChercheMonde leaves for labels, would otherwise belong to the previous font.
  const TPoint t = g.canvas->TailleTexte("A");
  g.LargCarac = std::max(1, t.x);
  g.HautCarac = std::max(1, t.y);
  g.Marge = std::max(1, g.LargCarac / 2);
  g.margeHautBas = g.HautCarac / 2;
  g.margeCaracY = -g.HautCarac - g.Marge;
  // 8-9.
  g.empilePage = g.OptionGraphe.test(OgAnalyseurLogique) && g.superposePage;
  // Equal scales on both axes mean something only when both quantities share a unit; otherwise the
  // option is switched off in the graph itself, not just for this drawing.
  if (g.OptionGraphe.test(OgOrthonorme) && !g.OptionGraphe.test(OgPolaire) && g.monde[0].Axe &&
      g.monde[1].Axe && g.monde[0].Axe->nomUnite() != g.monde[1].Axe->nomUnite())
    g.OptionGraphe.reset(OgOrthonorme);
  // 10. Scaling; the room for the ordinate labels depends on their digits,
  // which the graduation gives: a second search when they changed.
  const int chiffres1 = g.monde[1].NbreChiffres, chiffres2 = g.monde[2].NbreChiffres;
  g.ChercheMonde();
  // The search runs at most twice, so digit counts that keep alternating cannot loop. A failed
  // first search is not retried.
  if (g.grapheOK && (g.monde[1].NbreChiffres != chiffres1 || g.monde[2].NbreChiffres != chiffres2))
    g.ChercheMonde();
  if (!g.grapheOK || g.courbes.empty()) return;
  // 11.
  SetRepere(g);
  // 12.
  g.UnAxeX = true;
  // Compared by name with the first curve's abscissa; a curve without an abscissa quantity does
  // not count as different.
  const Tgrandeur* x0 = g.courbes.front()->varX;
  for (const auto& c : g.courbes)
    if (c->varX && x0 && c->varX->nom != x0->nom) g.UnAxeX = false;
  // 13.
  g.TextesAxes.clear();
  if (!g.courbes.front()->trace.test(trIntensite)) DrawAxis(g, true);
  // 14-16.
  g.indexHisto = 0;
  if (g.withDebutFin) traceBorneFFT(g);
  // Histogram counters are set before the first TraceCourbe, so each drawing starts from the same
  // state whatever the previous one left.
  g.nbreHisto = static_cast<int>(std::count_if(g.courbes.begin(), g.courbes.end(),
                                               [](const auto& c) { return c->Motif == mHisto; }));
  g.numeroHisto = 0;
  for (int i = 0; i < static_cast<int>(g.courbes.size()); ++i) TraceCourbe(g, i);
  // 17. Annotations.
  traceAnnotations(g);
  // 18.
  if ((g.GraduationZeroX || g.GraduationZeroY) && !g.courbes.front()->trace.test(trIntensite))
    DrawAxis(g, false);
  // 19. Equivalence constructions.
  g.canvas->setGras(true);
  // The three cases exclude each other: a parameters graph uses only the constructions of page 0,
  // superposed pages use those of each page from 1 up, and otherwise the current page is used if
  // its number is valid.
  if (g.grapheParam) {
    traceEquivalencesParam(g);
  } else if (g.superposePage) {
    for (int p = 1; p <= NbrePages; ++p) traceEquivalences(g, p);
  } else if (NumeroPageValide(pageCourante)) {
    traceEquivalences(g, pageCourante);
  }
  g.canvas->setGras(false);
  // 20. Readouts of the current tool.
  if (g.CurseurActif == curReticuleData) traceCurseursData(g);
  else if (g.CurseurActif == curReticuleModele) traceCurseurModele(g);
  // 21.
  if (g.FilDeFer) TraceFilDeFer(g);
  // 22-23.
  g.canvas->setTexteOpaque(false);
  g.SetTextAlign(0);
  if (g.identificationPages && g.superposePage) TraceIdentPages(g);
}

std::string TexteIdentPage(int p) {
  if (!PageNumero(p)) return {};
  const Tpage& page = *pages[static_cast<std::size_t>(p)];
  std::string texte;
  if (IdentCommentaire && !page.CommentaireP.empty()) texte = page.CommentaireP + "\n";
  bool premier = true;
  for (const std::string& nom : IdentValeurs) {
    const TcodeGrandeur i = IndexNom(nom);
    // A name that no longer designates an existing quantity is passed over before the separator is
    // added, so no stray " ; " appears in the label.
    if (i >= NbreSlots || !grandeurs[static_cast<std::size_t>(i)]) continue;
    Tgrandeur& q = *grandeurs[static_cast<std::size_t>(i)];
    if (!premier) texte += " ; ";
    premier = false;
    texte += q.formatNomEtUnite(q.valeurPage[static_cast<std::size_t>(p)], false);
  }
  // With comments switched off and no value to show, the comment is used all the same rather than
  // leaving the page unnamed.
  if (texte.empty()) texte = page.CommentaireP;
  // The blanks reserve room for the legend that TraceIdentPages draws over the start of the text:
  // a line sample three characters long for 0, a point marker for 1. Other values need none, since
  // colour can tell the pages apart.
  if (ReperePage == 0) texte = std::string(9, ' ') + texte;
  else if (ReperePage == 1) texte = std::string(6, ' ') + texte;
  return texte;
}

void TraceIdentPages(TgrapheKor& g) {
  if (NbrePages <= 0 || !g.canvas || g.courbes.empty()) return;
  // The early return above also protects this division when there are no pages. The row of a page
  // depends on its number alone, so an inactive page leaves its row empty: with 4 pages on 400
  // pixels, page 3 starts 200 pixels below page 1.
  const int h = g.LimiteCourbe.Height() / NbrePages;
  const TCourbe& premiere = *g.courbes.front();
  for (int p = 1; p <= NbrePages; ++p) {
    const Tpage* page = pages[static_cast<std::size_t>(p)];
    if (!page || !page->Active) continue;
    const int e = IndiceStylePage(p);
    // Monochrome printing takes precedence over everything. The page's own colour serves only when
    // colour tells pages apart (ReperePage 2); otherwise the first curve's colour is used.
    const TCouleur couleur =
        ImpressionMonochrome ? clBlack
                             : (ReperePage == 2 ? couleurPage[static_cast<std::size_t>(e)] : premiere.Couleur);
    const Tmotif motif = ReperePage == 1 ? motifPage[static_cast<std::size_t>(e)] : premiere.Motif;
    const int y = g.LimiteFenetre.Top + (p - 1) * h + g.HautCarac;
    // Past the labels of a right-hand ordinate axis.
    int x = g.LimiteCourbe.Right + g.Marge;
    if (g.monde[2].defini && !g.OptionGraphe.test(OgAnalyseurLogique))
      x += (g.monde[2].NbreChiffres + 1) * g.LargCarac;
    g.CreatePenFin(psSolid, couleur);
    g.Segment(x, y, g.LimiteFenetre.Right, y);
    // The text is confined to its own row, one pixel inside the separating line, so a long comment
    // does not run into the next page's row.
    g.canvas->TexteRect(TRect{x + 1, y + 1, g.LimiteFenetre.Right - 1, y + h - 1}, TexteIdentPage(p));
    if (ReperePage == 0) {
      g.CreatePenFin(stylePage[static_cast<std::size_t>(e)], couleur);
      g.Segment(x, y + g.HautCarac / 2, x + 3 * g.LargCarac, y + g.HautCarac / 2);
      g.CreatePenFin(psSolid, couleur);
    } else if (ReperePage == 1) {
      TraceMotif(g, x + g.LargCarac, y + 2 * g.HautCarac / 3, motif);
    }
  }
}
