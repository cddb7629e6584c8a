/*
 * Finds the strongest jumps of a derivative and places constructions just ahead of them.
 * ApresDialogueTangente checks the scales and the left axis, clears the page's constructions if
 * asked, and looks up the derivative; only the by-hand mode then goes on to PlaceEquivalencesAuto.
 * That method gets up to three indexes from ChercheSautsDerivee on the page's values, steps each
 * one back along the abscissa, and adds a construction there. When the tool curve has a different
 * number of points, the indexes are first converted to that curve.
 */
#include "graphwindow/tangenteauto.h"

#include <algorithm>
#include <cmath>

#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/equivalences.h"
#include "graph/graphker.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"

namespace {

double absolu(const TVecteur& s, int i) {
  const double v = std::fabs(s[static_cast<std::size_t>(i)]);
  // Non-finite values become -1, below the thresholds used here, so they are not picked.
  return std::isfinite(v) ? v : -1;
}

// Index of the largest |s| in debut..fin above seuil, -1 when none.
int plusGrand(const TVecteur& s, int debut, int fin, double seuil) {
  // The strict comparison keeps the first of several equal maxima, and an empty range (debut >
  // fin) gives -1.
  int meilleur = -1;
  for (int i = debut; i <= fin; ++i)
    if (absolu(s, i) > seuil && (meilleur < 0 || absolu(s, i) > absolu(s, meilleur))) meilleur = i;
  return meilleur;
}

// Steps back from i while the abscissa lies beyond 90 % of the jump's.
int recule(const TVecteur& x, int i, int borne, double cible) {
  while (i > borne && cible < x[static_cast<std::size_t>(i)]) --i;
  // With a jump at 10 the target is 9: over abscissas 8, 8.8, 9.5, 10 the index goes from 3 to 1.
  // It stops at borne at the latest.
  return i;
}

}  // namespace

TsautsDerivee ChercheSautsDerivee(const TVecteur& s, int n) {
  TsautsDerivee r;
  n = std::min(n, static_cast<int>(s.size()));
  if (n < 1) return r;
  // The threshold -0.5 admits zeros but not the -1 of non-finite values; the next test then
  // rejects a derivative that is zero throughout.
  r.principal = plusGrand(s, 0, n - 1, -0.5);
  if (r.principal < 0 || absolu(s, r.principal) <= 0) {
    r.principal = -1;
    return r;
  }
  const double m = absolu(s, r.principal);
  // With n = 50 and a peak of 12 at index 30, the left search covers 0 to 20 above 6 and the right
  // one 40 to 49 above 4.
  const int cinquieme = n / 5;
  if (r.principal - cinquieme >= 0) {
    const int j = plusGrand(s, 0, r.principal - cinquieme, m / 2);
    if (j > 0) r.gauche = j;
  }
  const int c = r.principal + cinquieme;
  if (c <= n - 1) {
    const int k = plusGrand(s, c, n - 1, m / 3);
    if (k > 0) r.droite = k;
  }
  return r;
}

int PlaceEquivalencesAuto(TgrapheKor& g, int d) {
  if (!PageCouranteOuRien()) return 0;
  const Tpage& p = *pages[static_cast<std::size_t>(pageCourante)];
  const Tgrandeur* ax = g.monde[0].Axe;
  const TcodeGrandeur ix = ax ? IndexNom(ax->nom) : GrandeurInconnue;
  if (!IndexGrandeurValide(ix) || !IndexGrandeurValide(d)) return 0;
  const TVecteur& X = p.ValeurVar[static_cast<std::size_t>(ix)];
  const TVecteur& s = p.ValeurVar[static_cast<std::size_t>(d)];
  const int n = std::min({p.nmes(), static_cast<int>(X.size()), static_cast<int>(s.size())});
  const TsautsDerivee sauts = ChercheSautsDerivee(s, n);
  // The page's list is emptied before the jumps are tested, so earlier constructions go even when
  // none is found.
  g.Equivalences[static_cast<std::size_t>(pageCourante)].clear();
  if (sauts.principal < 0) return 0;
  // The tool curve may have points of its own (a model or smoothed curve):
  // a page index is carried over in proportion, then stepped back on the
  // curve's abscissas.
  TVecteur xc, yc, dc;
  int Nc = 0;
  if (!DonneesOutil(g, xc, yc, dc, Nc) || Nc < 1) return 0;
  // An equal count is taken to mean that the curve uses the page's own points, and indexes then
  // pass unchanged.
  const bool propre = Nc != n;
  auto place = [&](int i, double cible) {
    if (propre) {
      // Index 20 of 50 page points becomes 20 * 200 / 50 = 80 on a curve of 201 points.
      i = static_cast<int>(std::nearbyint(static_cast<double>(i) * (Nc - 1) / n));
      i = recule(xc, std::clamp(i, 0, Nc - 1), 0, cible);
    }
    // The growth of the list tells whether a construction was really added.
    const std::size_t avant = g.Equivalences[static_cast<std::size_t>(pageCourante)].size();
    AjouteEquivalence(g, i, false);
    return g.Equivalences[static_cast<std::size_t>(pageCourante)].size() > avant ? 1 : 0;
  };
  int places = 0;
  const int i0 = sauts.principal;
  const double cible0 = 0.9 * X[static_cast<std::size_t>(i0)];
  // For a curve with its own points the step back is left to place, which works on that curve's
  // abscissas.
  places += place(propre ? i0 : recule(X, i0, 0, cible0), cible0);
  if (sauts.gauche > 0) {
    const double cible = 0.9 * X[static_cast<std::size_t>(sauts.gauche)];
    const int j = recule(X, sauts.gauche, 0, cible);
    // A left jump whose step back reaches the first point is dropped.
    if (j > 0) places += place(j, cible);
  }
  if (sauts.droite > 0) {
    // This is the limit where the right-hand search began; a step back that reaches it drops the
    // jump.
    const int c = i0 + n / 5;
    const double cible = 0.9 * X[static_cast<std::size_t>(sauts.droite)];
    const int k = recule(X, sauts.droite, c, cible);
    if (k > c) places += place(k, cible);
  }
  return places;
}

TsuiteTangente ApresDialogueTangente(TgrapheKor& g, bool suppression) {
  // A tangent is a straight line of the plotted values: on a logarithmic
  // (or inverse, dB...) scale it would be a curve.
  if (g.monde[0].Graduation != gLin || g.monde[1].Graduation != gLin) {
    AfficheErreur(messageGraduationsNonLineaires);
    return TsuiteTangente::standard;
  }
  if (!g.monde[1].Axe) {
    AfficheErreur(messageAxeAGauche);
    return TsuiteTangente::standard;
  }
  if (suppression && pageCourante >= 0 && pageCourante <= MaxPages)
    g.Equivalences[static_cast<std::size_t>(pageCourante)].clear();
  setCourbeDerivee(g);
  Tgrandeur* y = g.monde[1].Axe;
  Tgrandeur* x = g.monde[0].Axe;
  if (!x || !y) return TsuiteTangente::standard;
  const int d = IndexDerivee(y, x, false, false);
  if (d == GrandeurInconnue) return TsuiteTangente::standard;
  if (LigneRappelCourante != lrEquivalenceManuelle) return TsuiteTangente::outil;
  PlaceEquivalencesAuto(g, d);
  // The count is not used: placees is returned even when no jump was found.
  return TsuiteTangente::placees;
}
