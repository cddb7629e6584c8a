/*
 * Samples model curves over an axis range and adds points where the sampled curve bends. GenereM
 * and EchantillonAdaptatif make a coarse pass, compare points with their two neighbours, append
 * finer points at the end of the arrays, then drop the NaN points and restore the order with
 * TriShellPoints. GenereMGlb and GenereEquation take a fixed number of points and leave NaN values
 * in place. A tree is evaluated by writing valeurCourante of the shared quantities before
 * CalculElement, so these keep the last sampled values afterwards.
 */
#include "document/courbemodele.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "document/compilateur.h"
#include "document/evaluateur.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "numeric/entier.h"
#include "numeric/uniteker.h"
#include "numeric/reels.h"

namespace {


// Points of the coarse passes.
constexpr int PointsGrossiers = 193;
constexpr int PointsGlb = 257;
constexpr int PointsEquation = 341;
constexpr int PointsParametriques = 201;
// Holds the worst case exactly: 201 coarse points plus 18 for each of the 100 possible refinements
// (j = 1, 3, ..., 199).
constexpr int TailleParametrique = 2001;
constexpr int AjoutParametrique = 18;

// Removes the points 0..fin whose y (or x, when testX) is NaN, the later
// points moving down; returns the index of the last point kept.
int retireNaN(TVecteur& X, TVecteur& Y, int fin, bool testX, TVecteur* T = nullptr) {
  // k never passes j, so compacting in place is possible. Y = 1, NaN, 3 with fin = 2 becomes 1, 3
  // and returns 1; when no point is kept the result is -1.
  int k = 0;
  for (int j = 0; j <= fin; ++j) {
    if (std::isnan(Y[j]) || (testX && std::isnan(X[j]))) continue;
    X[k] = X[j];
    Y[k] = Y[j];
    if (T) (*T)[k] = (*T)[j];
    ++k;
  }
  return k - 1;
}

// The column (first n values) is monotonic: increasing when its third value
// exceeds its first, else decreasing.
bool monotone(const TVecteur& v, int n) {
  if (n < 2) return true;
  const bool croissant = n >= 3 ? v[2] > v[0] : v[1] > v[0];
  for (int i = 1; i < n; ++i) {
    // The negated comparisons make a NaN count as not monotonic. A constant column is taken as
    // decreasing and passes.
    if (croissant ? !(v[i] >= v[i - 1]) : !(v[i] <= v[i - 1])) return false;
  }
  return true;
}

// Row whose value is nearest to x (NaN values skipped); 0 when none.
int ligneLaPlusProche(const TVecteur& v, int n, double x) {
  int meilleure = 0;
  double ecart = std::numeric_limits<double>::infinity();
  for (int i = 0; i < n; ++i) {
    const double d = std::fabs(v[i] - x);
    // The strict comparison keeps the first row among equally near ones.
    if (d < ecart) {
      ecart = d;
      meilleure = i;
    }
  }
  return meilleure;
}

double valeurArbre(const Tgrandeur& g) {
  return g.fonct.calcul ? CalculElement(g.fonct.calcul) : NaN;
}

}  // namespace

void TriShellPoints(TVecteur& cle, TVecteur* a, TVecteur* b, int fin) {
  const int n = fin + 1;
  if (n < 2) return;
  int h = 1;
  while (h < n / 3) h = 3 * h + 1;
  // Integer division walks back through the same gaps: for n = 30 the start is 13, then 4, 1, and
  // 0 ends the loop.
  for (; h >= 1; h /= 3) {
    for (int i = h; i < n; ++i) {
      const double c = cle[i];
      const double va = a ? (*a)[i] : 0;
      const double vb = b ? (*b)[i] : 0;
      int j = i;
      while (j >= h && cle[j - h] > c) {
        cle[j] = cle[j - h];
        if (a) (*a)[j] = (*a)[j - h];
        if (b) (*b)[j] = (*b)[j - h];
        j -= h;
      }
      cle[j] = c;
      if (a) (*a)[j] = va;
      if (b) (*b)[j] = vb;
    }
  }
}

// ---- y = f(x) of the variables graph ------------------------------------------------------

void Tmodele::GenereM(TVecteur& X, TVecteur& Y, double miniX, double maxiX, bool logX,
                      int& PointFinal) {
  // Stays -1, an empty curve, on the early returns below. A logarithmic axis needs both bounds
  // positive.
  PointFinal = -1;
  if (X.size() < PointsGrossiers + 1) X.resize(PointsGrossiers + 1);
  if (Y.size() < X.size()) Y.resize(X.size());
  if (!calcul || indexX >= NbreSlots || !grandeurs[indexX]) return;
  if (logX && !(miniX > 0 && maxiX > 0)) return;
  Tgrandeur& gx = *grandeurs[indexX];
  // 1.
  const double c = UniteSI ? gx.coeffSI : 1.0;
  const int L = static_cast<int>(X.size());
  // b is the number of points added per refinement and the fine step is 1/m of the range. At most
  // 96 refinements occur (j = 1, 3, ..., 191), so 193 + 96b fits in L. With L = 1153, b = 10 and m
  // = 1152: two coarse steps make 12 fine ones, 10 of which become points. Below L = 289, b is 0
  // and nothing is refined.
  const int b = (L - PointsGrossiers) / 96;
  const int m = 96 * b + 192;

  // 2. Lookup of the other variables by row when the X column allows it.
  Tpage* P = PageCouranteOuRien();
  bool indexe = false;
  const TVecteur* colX = nullptr;
  int n = 0;
  double x0 = 0, k = 0;
  std::vector<int> D;
  if (P && IndexGrandeurValide(indexX) && gx.genreG == Variable) {
    colX = &P->ValeurVar[indexX];
    n = std::min(P->nmes(), static_cast<int>(colX->size()));
    if (n > 0 && (indexX == 0 || monotone(*colX, n))) {
      indexe = true;
      x0 = (*colX)[0];
      // Rows per axis unit, exact for evenly spaced values: for 0, 2, 4, 6 k is 0.5 and x = 4
      // gives row 2. One row or equal ends give a non-finite k, which leads to the nearest-row
      // search below.
      k = (n - 1) / ((*colX)[n - 1] - x0);
      AffecteLigne(0);
      for (int i = 0; i < NbreGrandeurs; ++i)
        if (depend.test(i) && i != indexX && grandeurs[i] && grandeurs[i]->genreG == Variable)
          D.push_back(i);
    }
  }
  // 3. Setting an abscissa (xAxe in the axis unit).
  auto fixeAbscisse = [&](double xAxe) {
    if (indexe) {
      const double t = k * (xAxe - x0);
      int r;
      // The bound keeps the rounded value within the range of int.
      if (std::isfinite(t) && std::fabs(t) < 1e9)
        r = arrondiEntier(t);
      else
        r = ligneLaPlusProche(*colX, n, xAxe);
      const bool dansPage = r >= 0 && r < n;
      // The row is loaded before the abscissa is set, so that the model reads the sampled x and
      // not the x of the row.
      if (dansPage) AffecteLigne(r);
      gx.valeurCourante = xAxe * c;
      // D is in rising slot order, so a computed variable is evaluated after the lower slots it
      // may use. Outside the page, the variables that are not computed keep their last value.
      for (int i : D) {
        Tgrandeur& g = *grandeurs[i];
        if (g.fonct.genreC == g_fonction)
          g.valeurCourante = valeurArbre(g);
        else if (dansPage && static_cast<std::size_t>(r) < P->ValeurVar[i].size())
          g.valeurCourante = P->ValeurVar[i][r] * facteurLigne(g);
      }
    } else {
      gx.valeurCourante = xAxe * c;
    }
  };

  // 4. Coarse pass.
  const double s = logX ? std::pow(10.0, std::log10(maxiX / miniX) / (PointsGrossiers - 1))
                        : (maxiX - miniX) / (PointsGrossiers - 1);
  X[0] = miniX;
  for (int j = 0; j < PointsGrossiers; ++j) {
    if (j > 0) X[j] = logX ? X[j - 1] * s : X[j - 1] + s;
    fixeAbscisse(X[j]);
    Y[j] = CalculElement(calcul);
  }
  // 5.
  const int e = retireNaN(X, Y, PointsGrossiers - 1, false);
  // 6.
  double ymin = std::numeric_limits<double>::infinity(), ymax = -ymin;
  for (int j = 0; j <= e; ++j) {
    ymin = std::min(ymin, Y[j]);
    ymax = std::max(ymax, Y[j]);
  }
  // A point is refined when its second difference exceeds 1/128 of the curve's height. For a
  // height of 128 the threshold is 1, and ordinates 10, 12, 17 give |10 + 17 - 24| = 3, hence a
  // refinement.
  const double seuil = (ymax - ymin) / 128;
  PointFinal = e + 1;
  // 7.
  const double sf = logX ? std::pow(10.0, std::log10(maxiX / miniX) / m) : (maxiX - miniX) / m;
  // 8. Refinement where the curve bends.
  int j = 1;
  while (j < e) {
    if (std::fabs(Y[j + 1] + Y[j - 1] - 2 * Y[j]) > seuil) {
      if (PointFinal + b <= L) {
        // New points go after the coarse ones, which the loop still reads through j; the final
        // sort puts them in place.
        double x = X[j - 1];
        for (int q = 0; q < b; ++q) {
          x = logX ? x * sf : x + sf;
          X[PointFinal] = x;
          fixeAbscisse(x);
          Y[PointFinal] = CalculElement(calcul);
          ++PointFinal;
        }
      }
      // The added points cover both intervals around j, so the next centre is j + 2; a step of 1
      // would fill the interval j to j + 1 twice.
      j += 2;
    } else {
      j += 1;
    }
  }
  // 9.
  PointFinal -= 1;
  PointFinal = retireNaN(X, Y, PointFinal, false);
  TriShellPoints(X, &Y, nullptr, PointFinal);
  // 10.
  if (CoeffSI != 1)
    for (int q = 0; q <= PointFinal; ++q) Y[q] /= CoeffSI;
}

// ---- Model of the parameters graph ------------------------------------------------------------

void Tmodele::GenereMGlb(TVecteur& X, TVecteur& Y, double miniX, double maxiX, bool logX,
                         int& PointFinal) {
  if (X.size() < PointsGlb) X.resize(PointsGlb);
  if (Y.size() < PointsGlb) Y.resize(PointsGlb);
  PointFinal = PointsGlb - 1;
  Tgrandeur* gx = GrandeurDuSlot(indexX);
  const double s = logX ? std::pow(10.0, std::log10(maxiX / miniX) / (PointsGlb - 1))
                        : (maxiX - miniX) / (PointsGlb - 1);
  // X stays in the axis unit while the model receives the scaled value: with puissance = -3, an
  // abscissa of 5 is evaluated at 0.005.
  const double c = (UniteSI && gx && gx->fonct.genreC == g_experimentale)
                       ? std::pow(10.0, gx->puissance)
                       : 1.0;
  X[0] = miniX;
  for (int j = 0; j < PointsGlb; ++j) {
    if (j > 0) X[j] = logX ? X[j - 1] * s : X[j - 1] + s;
    if (gx) gx->valeurCourante = X[j] * c;
    Y[j] = (gx && calcul) ? CalculElement(calcul) : NaN;
    if (CoeffSI != 1) Y[j] /= CoeffSI;
  }
}

// ---- Sweep of the first experimental variable ------------------------------------------------------

void Tmodele::GenereEquation(TVecteur& X, TVecteur& Y, Tgrandeur& axeX, Tgrandeur& axeY,
                             TCodePage page, int& PointFinal) {
  if (X.size() < PointsEquation) X.resize(PointsEquation);
  if (Y.size() < PointsEquation) Y.resize(PointsEquation);
  // 1.
  AffecteLigne(0);
  PointFinal = PointsEquation - 1;
  const int h = std::max(indexDeGrandeur(&axeX), indexDeGrandeur(&axeY));
  Tpage* P = NumeroPageValide(page) ? pages[page] : PageCouranteOuRien();
  const bool valide = calcul && IndexGrandeurValide(indexX) && grandeurs[indexX] &&
                      IndexGrandeurValide(indexY) && grandeurs[indexY] && P;
  if (!valide) {
    for (int j = 0; j < PointsEquation; ++j) X[j] = Y[j] = NaN;
    return;
  }
  // 2.
  int v = indexX;
  Tgrandeur& gx = *grandeurs[indexX];
  // When the model's abscissa is itself computed, the sweep moves the experimental variable of
  // lowest slot found behind it, and the abscissa follows by recalculation.
  if (gx.fonct.genreC != g_experimentale) {
    const int d = gx.fonct.ChercheDebutDepend();
    if (IndexGrandeurValide(d) && grandeurs[d]) v = d;
  }
  Tgrandeur& gv = *grandeurs[v];
  // 3.
  double vmin = std::numeric_limits<double>::infinity(), vmax = -vmin;
  const TVecteur& col = P->ValeurVar[v];
  const int n = std::min(P->nmes(), static_cast<int>(col.size()));
  for (int i = 0; i < n; ++i) {
    if (std::isnan(col[i])) continue;
    vmin = std::min(vmin, col[i]);
    vmax = std::max(vmax, col[i]);
  }
  // A column without a number leaves the infinities crossed; NaN then spreads through the sweep.
  if (vmin > vmax) vmin = vmax = NaN;
  const double pas = (vmax - vmin) / PointsEquation;
  Tgrandeur& gy = *grandeurs[indexY];
  // Clears the value from row 0, so a tree that reads y before its first evaluation gets NaN.
  gy.valeurCourante = NaN;
  auto recalculable = [](const Tgrandeur* g) {
    return g && g->genreG == Variable &&
           (g->fonct.genreC == g_fonction || g->fonct.genreC == g_equation);
  };
  // 4.
  for (int j = 0; j < PointsEquation; ++j) {
    gv.valeurCourante = vmin + j * pas;
    // The order follows the dependencies: computed slots from the swept variable up to the
    // abscissa, then the model, then the higher slots that use its result, as far as the axes
    // need.
    for (int i = v + 1; i <= indexX && i < NbreGrandeurs; ++i)
      if (recalculable(grandeurs[i])) grandeurs[i]->valeurCourante = valeurArbre(*grandeurs[i]);
    gy.valeurCourante = CalculElement(calcul);
    for (int i = indexY + 1; i <= h && i < NbreGrandeurs; ++i)
      if (recalculable(grandeurs[i]) && grandeurs[i]->fonct.depend.test(indexY))
        grandeurs[i]->valeurCourante = valeurArbre(*grandeurs[i]);
    X[j] = axeX.valeurCourante;
    Y[j] = axeY.valeurCourante;
  }
}

// ---- Parametric curve of the first two models ------------------------------------------------------------

void EchantillonAdaptatif(TVecteur& x, TVecteur& y, double t1, double t2, int& n) {
  n = -1;
  if (x.size() < TailleParametrique) x.resize(TailleParametrique);
  if (y.size() < TailleParametrique) y.resize(TailleParametrique);
  Tmodele* mx = modeles[1];
  Tmodele* my = modeles[2];
  Tgrandeur* t = grandeurs[0];
  if (!mx || !my || !mx->calcul || !my->calcul || !t) return;
  // 1.
  TVecteur T(2048, 0.0);
  AffecteLigne(0);
  double h = (t2 - t1) / 200;
  auto point = [&](int j) {
    t->valeurCourante = T[j];
    x[j] = CalculElement(mx->calcul);
    y[j] = CalculElement(my->calcul);
    // Both coordinates become NaN together, so testing x alone is enough in the extent loop below.
    if (std::isnan(x[j]) || std::isnan(y[j])) x[j] = y[j] = NaN;
  };
  // 2.
  T[0] = t1 - h;
  for (int j = 0; j < PointsParametriques; ++j) {
    if (j > 0) T[j] = T[0] + j * h;
    point(j);
  }
  // 3.
  double xmin = std::numeric_limits<double>::infinity(), xmax = -xmin;
  double ymin = xmin, ymax = -xmin;
  for (int j = 0; j < PointsParametriques; ++j) {
    if (std::isnan(x[j])) continue;
    xmin = std::min(xmin, x[j]);
    xmax = std::max(xmax, x[j]);
    ymin = std::min(ymin, y[j]);
    ymax = std::max(ymax, y[j]);
  }
  const double sx = (xmax - xmin) / 128, sy = (ymax - ymin) / 128;
  n = PointsParametriques;
  // A coarse step is 10 fine ones, so the 18 added points lie within the 20 fine steps between j -
  // 1 and j + 1.
  h = (t2 - t1) / 2000;
  // 4.
  int j = 1;
  while (j < PointsParametriques - 1) {
    // A NaN neighbour makes the second difference NaN and the comparison false, so no refinement
    // starts beside a gap.
    const bool courbe = !std::isnan(x[j]) && !std::isnan(y[j]) &&
                        (std::fabs(y[j + 1] + y[j - 1] - 2 * y[j]) > sy ||
                         std::fabs(x[j + 1] + x[j - 1] - 2 * x[j]) > sx);
    if (courbe) {
      if (n + AjoutParametrique <= TailleParametrique) {
        for (int q = 0; q < AjoutParametrique; ++q) {
          T[n] = T[j - 1] + (q + 1) * h;
          point(n);
          ++n;
        }
      }
      j += 2;
    } else {
      j += 1;
    }
  }
  // 5.
  n -= 1;
  // NaN points are removed only now, since the refinement relies on evenly spaced neighbours in T.
  // The sort key is T, because a parametric curve may turn back in x.
  n = retireNaN(x, y, n, true, &T);
  TriShellPoints(T, &x, &y, n);
}
