/*
 * Computes the characteristics of one curve and applies the settings that affect it. MaJ resolves
 * the slot's two quantities, passes the current page's samples to CalculeCaracteristiques and
 * formats the result with units. FormActivate only decides which setting groups concern the curve.
 * The handlers write settings held outside the class, within fixed limits, and then trigger
 * whatever refresh the setting needs.
 */
#include "graphwindow/propcourbe.h"

#include <cmath>
#include <limits>

#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "numeric/filtres.h"
#include "numeric/hooks.h"
#include "numeric/systeme.h"
#include "numeric/reels.h"

namespace {

constexpr int pointsMiniCourbe = 16;
constexpr int NbreDeriveeMaxi = 15;

bool estDerivee(const Tgrandeur* g) {
  return g && (g->fonct.genreC == g_derivee || g->fonct.genreC == g_enveloppe);
}

// A derivative or envelope quantity, or one whose definition reads one.
bool dependDerivee(const Tgrandeur* g) {
  // Looks one level down: it tests the quantities flagged in g's own depend set and does not
  // follow theirs.
  if (!g) return false;
  if (estDerivee(g)) return true;
  for (int i = 0; i < NbreGrandeurs; ++i)
    if (g->fonct.depend.test(static_cast<std::size_t>(i)) && estDerivee(grandeurs[static_cast<std::size_t>(i)]))
      return true;
  return false;
}

}  // namespace

// NaN marks a result that could not be found. The early returns therefore leave the extremes and
// middle level usable while period and RMS remain NaN.
TcaracteristiquesCourbe CalculeCaracteristiques(const double* X, const double* Y, int n) {
  TcaracteristiquesCourbe r;
  r.valeurEff = r.periode = NaN;
  r.valeurMin = r.valeurMax = r.valeurMoy = NaN;
  const int N = n - 1;
  if (N < 0) return r;
  int s = 0;
  while (s < N && std::isnan(Y[s])) ++s;
  for (int i = s; i <= N; ++i) {
    if (std::isnan(Y[i])) continue;
    // The extremes start as NaN, so the first number sets both.
    if (std::isnan(r.valeurMin) || Y[i] < r.valeurMin) r.valeurMin = Y[i];
    if (std::isnan(r.valeurMax) || Y[i] > r.valeurMax) r.valeurMax = Y[i];
  }
  r.valeurMoy = (r.valeurMin + r.valeurMax) / 2;
  if (N - s + 1 < pointsMiniCourbe) return r;

  // Crossings are counted around the middle of the range, not the mean, which is only known once a
  // period has been found.
  const double c = r.valeurMoy;
  auto d = [&](int i) { return Y[i] - c; };
  // A first point exactly on the middle level counts as below it, because a zero here would make
  // every product zero and hide the crossing.
  const double a = d(s) == 0 ? -1 : d(s);
  int i0 = s;
  while (i0 < N / 2 && d(i0) * a >= 0) ++i0;
  const double b = d(i0) == 0 ? -1 : d(i0);
  // Leaves the side of i0, then waits for the return to it. The jumps of 8 and 7 points keep noise
  // near a crossing from ending the period early. With signs changing at samples 10, 20 and 30, i0
  // is 10, the first loop goes from 18 to 20, the jump gives 27 and the second loop stops at 30.
  int i2 = i0 + 8;
  while (i2 < N - 8 && d(i2) * b >= 0) ++i2;
  i2 += 7;
  while (i2 < N && d(i2) * b <= 0) ++i2;
  if (i2 >= N) return r;

  r.periode = X[i2] - X[i0];
  // Interpolation needs a neighbour: the previous point, or the next one when i0 is the first
  // number.
  const int j = i0 == s ? i0 + 1 : i0 - 1;
  // If X goes from 4 to 5 while the deviation goes from 1 to -3, the crossing is 5 - 1 * (-3) /
  // (-4) = 4.25.
  const double t1 = X[i0] - (X[i0] - X[j]) * d(i0) / (Y[i0] - Y[j]);
  const double t2 = X[i2] - (X[i2] - X[i2 - 1]) * d(i2) / (Y[i2] - Y[i2 - 1]);
  // Two equal neighbours would divide by zero; the distance between samples is then kept.
  if (std::isfinite(t1) && std::isfinite(t2)) r.periode = t2 - t1;

  // One period: from the crossing at i0 up to the point before the next one
  // in the same direction (i2 starts the next period).
  double somme = 0, somme2 = 0;
  for (int i = i0; i < i2; ++i) {
    somme += Y[i];
    somme2 += Y[i] * Y[i];
  }
  const double k = i2 - i0;
  r.valeurEff = std::sqrt(somme2 / k);
  r.valeurMoy = somme / k;
  return r;
}

// ---- The window's core ------------------------------------------------------------------

void TpropCourbe::MaJ() {
  Tgrandeur* gx = GrandeurDuSlot(Acourbe.codeX);
  Tgrandeur* gy = GrandeurDuSlot(Acourbe.codeY);
  titre = "Caractéristiques de " + Acourbe.nomX + "(" + Acourbe.nomY + ")";
  // Starts from NaN so that a missing page or quantity does not show zeros as measurements.
  car = TcaracteristiquesCourbe{NaN, NaN, NaN, NaN, NaN};
  const Tpage* p = PageCouranteOuRien();
  if (p && gx && gy) {
    const TVecteur& X = p->ValeurVar[static_cast<std::size_t>(Acourbe.codeX)];
    const TVecteur& Y = p->ValeurVar[static_cast<std::size_t>(Acourbe.codeY)];
    // The shortest of the three lengths bounds every read of X and Y.
    const int n = std::min({p->nmes(), static_cast<int>(X.size()), static_cast<int>(Y.size())});
    car = CalculeCaracteristiques(X.data(), Y.data(), n);
  }
  valeurs.fill("");
  if (!gx || !gy) return;
  if (std::isnan(car.periode)) {
    // Without a period the RMS cell stays empty, while peak to peak and mean are still filled
    // below.
    valeurs[0] = valeurs[1] = "?";
  } else {
    // The unit is inverted on a copy, leaving the X quantity untouched. A period of 0.02 gives a
    // frequency of 50 in the inverse unit.
    Tunite varF = *gx;
    varF.UniteDonnee = false;
    varF.UniteImposee = false;
    varF.InverseUnite();
    valeurs[0] = gx->formatValeurEtUnite(car.periode);
    valeurs[1] = varF.formatValeurEtUnite(1 / car.periode);
    valeurs[3] = gy->formatValeurEtUnite(car.valeurEff);
  }
  valeurs[2] = gy->formatValeurEtUnite(car.valeurMax - car.valeurMin);
  valeurs[4] = gy->formatValeurEtUnite(car.valeurMoy);
}

void TpropCourbe::FormActivate() {
  const Tgrandeur* gx = GrandeurDuSlot(Acourbe.codeX);
  const Tgrandeur* gy = GrandeurDuSlot(Acourbe.codeY);
  splineVisible = Acourbe.Trace.test(trLigne) && Acourbe.Ligne == LiSpline;
  // Smoothed quantities show the group only if their calculation has no OperandDebut.
  lissageVisible = gy && (gy->fonct.genreC == g_lissageCentre || gy->fonct.genreC == g_lissageGlissant) &&
                   !(gy->fonct.calcul && gy->fonct.calcul->OperandDebut);
  texteVisible = (gy && gy->fonct.genreC == g_texte) || Acourbe.Trace.test(trTexte);
  deriveVisible = dependDerivee(gx) || dependDerivee(gy) || Acourbe.Trace.test(trVitesse) ||
                  Acourbe.Trace.test(trAcceleration) || tangenteEnCours;
}

// The values are recomputed before the notifications, so listeners read the new ones. Handlers
// must store their setting before calling this.
void TpropCourbe::recalcule() {
  RecalculGeneral();
  NotifieMaj(MajValeur);
  NotifieMaj(MajLissage);
}

void TpropCourbe::OrdreLissageChange(int ordre) {
  OrdreFiltrage = std::clamp(ordre, 1, 32);
  recalcule();
}

// Steps of two keep the parity of the point count: 13 becomes 15, where the test stops it. The
// recalculation runs even if the count did not change.
void TpropCourbe::NbreHaut() {
  if (NbreDerivee < NbreDeriveeMaxi) NbreDerivee += 2;
  recalcule();
}

void TpropCourbe::NbreBas() {
  if (NbreDerivee > PointsMiniDerivee(DegreDerivee)) NbreDerivee -= 2;
  recalcule();
}

// The list item counts from 0 and the degree from 1. A higher degree may need more points, so the
// count is raised to its minimum but never lowered.
void TpropCourbe::DegreChange(int item) {
  DegreDerivee = std::clamp(item + 1, 1, 3);
  NbreDerivee = std::max(NbreDerivee, PointsMiniDerivee(DegreDerivee));
  recalcule();
}

void TpropCourbe::ExtrapoleChange(bool extrapole) {
  ExtrapoleDerivee = extrapole;
  recalcule();
}

// Sends no notification and recomputes nothing; repainting is left to the caller.
void TpropCourbe::OrdreSplineChange(int ordre) { OrdreLissage = std::clamp(ordre, 3, 7); }

// Text settings change no computed value, so a notification is enough.
void TpropCourbe::HauteurTexteChange(int hauteur) {
  TailleTexteGraphe = std::clamp(hauteur, 1, 8);
  NotifieMaj(MajValeur);
}

void TpropCourbe::NbreTexteChange(int nombre) {
  NbreTexte = std::clamp(nombre, 8, 128);
  NotifieMaj(MajValeur);
}
