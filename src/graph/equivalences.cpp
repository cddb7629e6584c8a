// Equivalence constructions of titration curves.
#include "graph/equivalences.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "computation/feuille.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"
#include "document/grandeur.h"
#include "document/lexeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "graph/curseurs.h"
#include "graph/latexgraphe.h"
#include "graph/titrage.h"
#include "numeric/formatnombre.h"
#include "numeric/litnombre.h"
#include "numeric/modules.h"
#include "numeric/dossiers.h"
#include "numeric/systeme.h"
#include "numeric/xmlnoeud.h"

// Fraction of a world's range drawn on each side of a tangent's anchor point, in both directions.
// At 0.33 an axis running from 0 to 20 gives 6.6 units left and right, before clipping to the axis
// limits.
double largeurTangente = 0.33;
TCouleur couleurMethTangente = clActiveCaption;
// Multiplies the slope of a newly added equivalence when UniteSI is on. resetCourbeDerivee
// recomputes it for the tool curve, so it holds for the curve chosen last.
double coeffPente = 1.0;

namespace {

// Must restore the same values as the initialisers above, otherwise a reset and a fresh start
// would behave differently.
void razEquivalences() {
  largeurTangente = 0.33;
  couleurMethTangente = clActiveCaption;
  coeffPente = 1.0;
}
// The constant exists for its side effect: its initialisation registers the reset function at
// program start, and the comma operator supplies the value.
const bool razEnregistreEquivalences = (EnregistreRaz(razEquivalences), true);

// Reading outside the vector gives NaN instead of failing. Ordered comparisons with NaN are false,
// so the tests below are written so that a missing value leads to refusal or is passed over.
double at(const TVecteur& v, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : std::nan("");
}

// Accepts the bounds in either order, ends included, so descending abscissas or ordinates work as
// well. A NaN among the values gives false.
bool entre(double v, double a, double b) { return (a <= v && v <= b) || (b <= v && v <= a); }

// Crossing of the line through (xM, yM) of slope pente with segment j, j+1.
bool croiseSegment(const TVecteur& x, const TVecteur& y, int j, double xM, double yM, double pente,
                   double& ve, double& phe) {
  // Solves yM + pente * (ve - xM) = ya + c * (ve - xa) for ve. With the segment (0,0)-(2,2) and a
  // line of slope -1 through (0,2), c is 1, ve = -2 / -2 = 1 and phe = 1. Both results are written
  // even when the crossing lies outside the segment, and ChercheVpH relies on that to choose its
  // next segment. Parallel lines give an infinity or NaN, which entre refuses.
  const double xa = at(x, j), xb = at(x, j + 1), ya = at(y, j), yb = at(y, j + 1);
  const double c = (yb - ya) / (xb - xa);
  ve = (ya - c * xa - yM + pente * xM) / (pente - c);
  phe = ya + c * (ve - xa);
  return entre(ve, xa, xb) && entre(phe, ya, yb);
}

// The same weights serve both coordinates, so the result stays on the line joining the two points.
// Equal coefficients give the plain middle; with sB = 1, sb = 2, x1 = 9 and x2 = 12, xm is 33 / 3
// = 11. The sum of the coefficients must not be zero.
void milieuPondere(double x1, double y1, double x2, double y2, double& xm, double& ym) {
  const double sB = StoechBecherGlb, sb = StoechBuretteGlb;
  xm = (sB * x1 + sb * x2) / (sB + sb);
  ym = (sB * y1 + sb * y2) / (sB + sb);
}

// First sample of P whose value is nearest p.
int echantillonProche(const TVecteur& P, double p) {
  // Local curves are handled as 41 samples, 0 to 40, with 20 as the centre. The strict comparison
  // below keeps the first of equal candidates. A result of 0 or 40 means the best match sits on
  // the edge of the window, which ConstructionAutomatique takes as a reason to move it.
  int b = 0;
  double meilleur = std::abs(at(P, 0) - p);
  for (int k = 1; k <= 40; ++k) {
    const double d = std::abs(at(P, k) - p);
    if (d < meilleur) {
      meilleur = d;
      b = k;
    }
  }
  return b;
}

// Finds the quantity by address, not by name, and gives its index in grandeurs, which is also its
// column index in a page's ValeurVar.
int codeDe(const Tgrandeur* g) {
  if (!g) return GrandeurInconnue;
  for (int i = 0; i < NbreGrandeurs; ++i)
    if (grandeurs[static_cast<std::size_t>(i)] == g) return i;
  return GrandeurInconnue;
}

// The pointer leads into the page itself, so it is valid only as long as that column is.
// donneesPage copies the values at once.
const TVecteur* colonnePage(const Tpage* p, const Tgrandeur* g) {
  const int k = codeDe(g);
  if (!p || k == GrandeurInconnue) return nullptr;
  return &p->ValeurVar[static_cast<std::size_t>(k)];
}

}  // namespace

// Gives placeholder coordinates and a slope of 1, so the fields set here hold definite values
// before a real point is chosen.
Tequivalence EquivalenceVide() {
  Tequivalence e;
  e.ve = e.phe = 10;
  e.pente = 1;
  e.x1 = e.y1 = e.x2 = e.y2 = 1;
  e.mondepH = 1;
  e.couleur = clBlack;
  return e;
}

// ---- Search ----------------------------------------------------------------------------------------

bool ChercheVpH(const TVecteur& x, const TVecteur& y, const TVecteur& d, int N, int i, double mini,
                double maxi, Tequivalence& e) {
  // The three series may differ in length; cutting N to the shortest lets the direct d[...]
  // accesses below stay within bounds.
  N = std::min({N, static_cast<int>(x.size()), static_cast<int>(y.size()), static_cast<int>(d.size())});
  if (i < 0 || i >= N || N < 3) return false;
  const double penteTg = d[static_cast<std::size_t>(i)];
  const double a = std::abs(penteTg);
  if (!std::isfinite(a)) return false;
  // Tells whether abscissas grow with the index, looking two points each way and stopping at the
  // ends. The segment walk below needs it to turn a position on the axis into an index direction.
  const bool montant = at(x, std::min(i + 2, N - 1)) > at(x, std::max(i - 2, 0));
  auto D = [&](int j) { return std::abs(d[static_cast<std::size_t>(j)]); };
  // Looks for the other side of the jump: first a point steeper than the chosen one, then the
  // first point that is less steep again. The negated comparisons also step over NaN slopes. With
  // slopes 1, 3, 5, 2, 0.5 and i = 0, the first loop stops at 3 and the second at 0.5, so i2 is 4.
  int j = i + 1;
  while (j < N && !(D(j) > a)) ++j;
  int i2;
  if (j < N) {
    while (j < N && !(D(j) < a)) ++j;
    if (j >= N) return false;
    i2 = j;
  } else {
    // Nothing steeper lies to the right, so the chosen point is already past the peak. The same
    // search runs leftwards and the roles are exchanged, which keeps i below i2 for the rest of
    // the method.
    j = i - 1;
    while (j >= 0 && !(D(j) > a)) --j;
    if (j < 0) return false;
    while (j >= 0 && !(D(j) < a)) --j;
    if (j < 0) return false;
    i2 = i;
    i = j;
  }
  const double x1 = at(x, i), y1 = at(y, i);
  // Interpolates between i2 - 1 and i2 to the place where the derivative equals that of the chosen
  // point, so both tangents are parallel. With a slope of 1 wanted, slopes 1.5 and 0.5 at x = 10.0
  // and 10.1 give 10.1 + 0.5 * 0.1 / -1 = 10.05. After a leftward search i2 is the chosen point
  // itself and the correction is zero.
  const double x2 = at(x, i2) + (penteTg - at(d, i2)) * (at(x, i2) - at(x, i2 - 1)) / (at(d, i2) - at(d, i2 - 1));
  const double y2 = at(y, i2) + (x2 - at(x, i2)) * (at(y, i2) - at(y, i2 - 1)) / (at(x, i2) - at(x, i2 - 1));
  double xM, yM;
  milieuPondere(x1, y1, x2, y2, xM, yM);
  double ve = 0, phe = 0;
  // The walk starts at the middle segment and follows the crossing towards the segment that
  // contains it. The number of tries is bounded because the direction may alternate between two
  // neighbours. For i = 10 and i2 = 20 it starts at 15 and makes at most 6 tries.
  int k = (i + i2) / 2;
  bool accepte = false;
  const int essais = std::min(std::abs(k - i2), 16) + 1;
  for (int n = 0; n < essais && k >= i && k <= i2 && k + 1 < N; ++n) {
    if (croiseSegment(x, y, k, xM, yM, penteTg, ve, phe)) {
      accepte = true;
      break;
    }
    // ve comes from the extended straight line of segment k. If it lies further along the axis the
    // index moves that way, which means upwards or downwards depending on the order of the
    // abscissas.
    const bool monte = (ve > at(x, k) && montant) || (ve <= at(x, k) && !montant);
    k += monte ? 1 : -1;
  }
  // No segment contained the crossing, so the middle segment's extended line serves as an
  // estimate. The range and distance tests that follow decide whether it is kept; with xM = 20, ve
  // may be at most 1.6 away. Their negated form also refuses NaN.
  if (!accepte) croiseSegment(x, y, std::min((i + i2) / 2, N - 2), xM, yM, penteTg, ve, phe);
  // Within 8 % of the middle point, whatever the sign of its abscissa.
  if (!(mini < ve && ve < maxi) || !(std::abs(ve - xM) <= 0.08 * std::abs(xM))) return false;
  // The result is written only after every test has passed, so on failure the caller's equivalence
  // is unchanged. index1 is the lower index whichever side was chosen.
  e.x1 = x1;
  e.y1 = y1;
  e.x2 = x2;
  e.y2 = y2;
  e.ve = ve;
  e.phe = phe;
  e.pente = penteTg;
  e.index1 = i;
  e.index2 = i2;
  return true;
}

// ---- Automatic construction --------------------------------------------------------------------------

namespace {

// Copies at most 41 points, so the curve survives a later refit of the model it came from. marque
// is the index of the sample to highlight when drawing.
TcourbeLocale courbe(const TVecteur& X, const TVecteur& Y, int marque) {
  TcourbeLocale c;
  c.X.assign(X.begin(), X.begin() + std::min<std::ptrdiff_t>(41, static_cast<std::ptrdiff_t>(X.size())));
  c.Y.assign(Y.begin(), Y.begin() + std::min<std::ptrdiff_t>(41, static_cast<std::ptrdiff_t>(Y.size())));
  c.marque = marque;
  return c;
}

// Sets up and fits a log model of n points centred on c.
bool ajusteModele(tModeleEquivalence& m, const TVecteur& x, const TVecteur& y, int N, int c, int n,
                  double pente) {
  // The window is symmetric, so n must be odd to hold exactly n points: n = 5 and c = 10 give 8 to
  // 12. For pAvant the neighbour is the point just after the window, here 13, otherwise the one
  // just before, 7. The neighbour must exist too, because its abscissa is handed to the model as a
  // parameter.
  m.debut = c - n / 2;
  m.fin = c + n / 2;
  const int voisin = m.positionEquivalence == pAvant ? m.fin + 1 : m.debut - 1;
  if (m.debut < 0 || m.fin >= N || voisin < 0 || voisin >= N) return false;
  // These values must be set before EffectueModeleNum runs. The models are shared objects, so
  // whatever a previous fit left there has to be replaced.
  m.signe = pente < 0 ? -1 : 1;
  m.valeurParamE[2] = at(x, voisin);
  m.valeurParamE[1] = at(y, c);
  m.valeurParamE[3] = 1;
  return m.EffectueModeleNum(x, y);
}

}  // namespace

TconstructionAuto ConstructionAutomatique(const TVecteur& x, const TVecteur& y, int N, int finC,
                                          int index1, int index2, bool logpH) {
  TconstructionAuto r;
  // Indices are checked before any fitting, and each early return hands back r without correcte
  // set here, which DrawEquivalence treats as nothing to draw.
  N = std::min({N, static_cast<int>(x.size()), static_cast<int>(y.size())});
  finC = std::min(finC, N - 1);
  if (!(0 <= index1 && index1 < index2 && index2 < N)) return r;
  // The window covers about two thirds of the gap, made odd so that it has a central point, and
  // kept between 3 and 7. A gap of 6 gives 4, then 5; a gap of 12 gives 8, then 9, then 7; a gap
  // of 1 gives 3.
  int n = (2 * (index2 - index1)) / 3;
  if (n % 2 == 0) ++n;
  n = std::clamp(n, 3, 7);
  const int h = n / 2;
  // Both windows must lie entirely on existing points, the second one also within the last fitted
  // point finC.
  if (index1 - h < 0 || index2 + h > finC) return r;
  TVecteur X1, Y1, P1, X2, Y2, P2;
  // Sample 20, the centre of the local parabola, supplies the first tangent point and the slope
  // that the second side has to match.
  ParaboleLocale(x, y, n, index1, X1, Y1, P1);
  double pente = at(P1, 20);
  r.x1 = at(X1, 20);
  r.y1 = at(Y1, 20);
  int b = 0;
  bool pauvre = true;
  // Refits the second side around another centre and updates X2, Y2, P2, b and pauvre together, so
  // they describe the same fit. A match is poor when its slope differs by more than 10 %: for a
  // slope of 2, a nearest value of 1.7 gives 0.15.
  auto parabole2 = [&](int centre) {
    ParaboleLocale(x, y, n, centre, X2, Y2, P2);
    b = echantillonProche(P2, pente);
    pauvre = std::abs(at(P2, b) - pente) / std::abs(pente) > 0.1;
  };
  parabole2(index2);
  // A match on the first sample suggests that the equal slope lies earlier, so the window moves
  // back one point, provided the centre was beyond the rounded middle of the gap. For indices 10
  // and 13 the limit is 12 and the move is allowed; for 10 and 11 the limit is 11 and it is not.
  if (b == 0 && index2 > (index1 + index2 + 1) / 2) parabole2(index2 - 1);
  // The retry beyond index2 only when its points exist.
  if (b == 40 && index2 + 1 + h <= finC) parabole2(index2 + 1);
  // A match on the edge is still accepted when its slope is within 10 %; only an edge match that
  // is also poor ends the construction.
  if ((b == 0 || b == 40) && pauvre) return r;
  r.x2 = at(X2, b);
  r.y2 = at(Y2, b);
  milieuPondere(r.x1, r.y1, r.x2, r.y2, r.ve, r.phe);
  // Moves the weighted point onto the measured curve, along the line parallel to the tangents. The
  // first segment crossed wins; if none is crossed the weighted point stays as it is.
  for (int j = index1; j < index2; ++j) {
    double ve, phe;
    if (croiseSegment(x, y, j, r.ve, r.phe, pente, ve, phe)) {
      r.ve = ve;
      r.phe = phe;
      break;
    }
  }
  bool modeles = false;
  if (logpH) {
    // References to shared models, not copies: each fit overwrites the samples of the one before.
    // Everything wanted from a fit must be taken out before the next call.
    tModeleEquivalence& avant = ModeleEqAvant();
    tModeleEquivalence& apres = ModeleEqApres();
    // If either fit fails, or the slopes cannot be matched within 10 % of the parabola's slope,
    // the parabola results in r remain in force.
    if (ajusteModele(avant, x, y, N, index1, n, pente) && ajusteModele(apres, x, y, N, index2, n, pente)) {
      const double s = avant.Yder[20];
      int k = echantillonProche(apres.Yder, s);
      if (std::abs(apres.Yder[static_cast<std::size_t>(k)] - s) < 0.1 * std::abs(pente)) {
        modeles = true;
        r.x1 = avant.Xl[20];
        r.y1 = avant.Yl[20];
        r.x2 = apres.Xl[static_cast<std::size_t>(k)];
        r.y2 = apres.Yl[static_cast<std::size_t>(k)];
        // From here the slope is the one from the first model, and the tolerance of the refit
        // below is measured against it.
        pente = s;
        milieuPondere(r.x1, r.y1, r.x2, r.y2, r.ve, r.phe);
        // A refit one point earlier, when its points exist.
        const TcourbeLocale premier = courbe(avant.Xl, avant.Yl, 20);
        // Both curves are copied before the refit, which overwrites apres. If the refit fails or
        // matches badly, second and r.x2, r.y2 still belong to the first fit.
        TcourbeLocale second = courbe(apres.Xl, apres.Yl, k);
        // The lower limit of 1 leaves a point in front of the window for ajusteModele. The window
        // must also start beyond the current equivalence, so that points from before the jump do
        // not enter the second model.
        if (index2 - 1 - h >= 1 && at(x, index2 - 1 - h) > r.ve &&
            ajusteModele(apres, x, y, N, index2 - 1, n, pente)) {
          const int k2 = echantillonProche(apres.Yder, s);
          if (std::abs(apres.Yder[static_cast<std::size_t>(k2)] - s) < 0.1 * std::abs(pente)) {
            r.x2 = apres.Xl[static_cast<std::size_t>(k2)];
            r.y2 = apres.Yl[static_cast<std::size_t>(k2)];
            milieuPondere(r.x1, r.y1, r.x2, r.y2, r.ve, r.phe);
            second = courbe(apres.Xl, apres.Yl, k2);
          }
        }
        r.courbes.push_back(premier);
        r.courbes.push_back(second);
      }
    }
  }
  // The parabolas are shown when the models were not used, so the drawn curves match the points
  // from which the result was built.
  if (!modeles) {
    r.courbes.push_back(courbe(X1, Y1, 20));
    r.courbes.push_back(courbe(X2, Y2, b));
  }
  // Final point: the cubic on the point nearest ve, else the segment crossing.
  int proche = index1;
  for (int j = index1 + 1; j <= index2; ++j)
    if (std::abs(at(x, j) - r.ve) < std::abs(at(x, proche) - r.ve)) proche = j;
  TVecteur Yl, Xl;
  // The cubic works on copies, so a failed call leaves r.ve and r.phe available to the fallback
  // below.
  double ve = r.ve, phe = r.phe;
  // Ordinates are passed first and abscissas second, for the inputs and for the output curves, the
  // reverse of ParaboleLocale. Keep this order when changing the call.
  if (EquivalenceCubique(y, x, proche, Yl, Xl, ve, phe, pente)) {
    r.ve = ve;
    r.phe = phe;
    r.courbes.push_back(courbe(Xl, Yl, echantillonProche(Yl, phe)));
  } else {
    for (int j = index1; j < index2; ++j) {
      if (croiseSegment(x, y, j, r.ve, r.phe, pente, ve, phe)) {
        r.ve = ve;
        r.phe = phe;
        // Records that the final point comes from a segment crossing and not from the cubic. If no
        // segment is crossed either, the earlier point is kept and the flag is not set.
        r.pointRouge = true;
        break;
      }
    }
  }
  r.pente = pente;
  r.correcte = true;
  return r;
}

// ---- Tool curve --------------------------------------------------------------------------------------

void setCourbeDerivee(TgrapheKor& g) {
  // For these two tools the current equivalence is the graph's own buffer, which
  // SetValeurEquivalence then moves from point to point without touching the stored lists.
  if (LigneRappelCourante == lrEquivalence || LigneRappelCourante == lrTangente) {
    g.EquivalenceCourante = &g.EquivalenceTampon;
    g.EquivalenceTampon.ligneRappel = lrTangente;
  } else {
    g.EquivalenceCourante = nullptr;
  }
  // Starts from the first curve of the current page on world 1. With none found the index stays
  // -1, resetCourbeDerivee returns at once and CreeDeriveeOutil works from the axis of world 1.
  g.indexCourbeEquivalence = -1;
  g.mondeDerivee = 1;
  for (std::size_t k = 0; k < g.courbes.size(); ++k)
    if (g.courbes[k]->Page == pageCourante && g.courbes[k]->iMondeC == 1) {
      g.indexCourbeEquivalence = static_cast<int>(k);
      break;
    }
  // The order matters: this call may move the tool to another curve, and CreeDeriveeOutil takes
  // the quantity to differentiate from that curve.
  resetCourbeDerivee(g);
  CreeDeriveeOutil(g);
}

// Returns the index of the derivative quantity, or GrandeurInconnue. An existing derivative is
// looked for first, so repeated calls do not add further lines once it is found. ajoute reports
// whether a line was written to the memo.
int CreeDeriveeOutil(TgrapheKor& g, bool* ajoute) {
  if (ajoute) *ajoute = false;
  const int md = std::clamp(g.mondeDerivee, 1, MaxMondes);
  Tgrandeur* uy = g.monde[static_cast<std::size_t>(md)].Axe;
  if (g.indexCourbeEquivalence >= 0 && g.indexCourbeEquivalence < static_cast<int>(g.courbes.size()) &&
      g.courbes[static_cast<std::size_t>(g.indexCourbeEquivalence)]->varY)
    uy = g.courbes[static_cast<std::size_t>(g.indexCourbeEquivalence)]->varY;
  Tgrandeur* X = g.monde[0].Axe;
  if (!uy || !X) return GrandeurInconnue;
  int k = IndexDerivee(uy, X, false, false);
  if (k != GrandeurInconnue) return k;
  if (!fenetresDocument.valeurs) return IndexDerivee(uy, X, true, true);
  const std::string nom = NomDerivee(uy->nom);
  if (nom.empty()) return GrandeurInconnue;
  // The selected curve is remembered across the memo change and the compilation, and put back
  // afterwards, so that neither can shift the tool to another curve.
  const int outil = g.indexCourbeEquivalence;
  std::vector<std::string> lignes = fenetresDocument.valeurs->Memo();
  // For uy named pH and X named V the added line reads derpH=d(pH)/d(V), provided NomDerivee could
  // use the plain name.
  lignes.push_back(nom + "=d(" + uy->nom + ")/d(" + X->nom + ")");
  fenetresDocument.valeurs->setMemo(lignes);
  if (ajoute) *ajoute = true;
  const TresultatFeuille r = CompileFeuille(lignes);
  // The compilation may rewrite the lines it is given, in which case the memo has to show the
  // corrected text.
  if (r.lignesModifiees) fenetresDocument.valeurs->setMemo(lignes);
  g.indexCourbeEquivalence = outil;
  k = IndexDerivee(uy, X, false, false);
  // Falls back on the name just written, in case the new quantity is not recognised as the
  // derivative of this pair.
  if (k == GrandeurInconnue) k = IndexNom(nom);
  return k;
}

void resetCourbeDerivee(TgrapheKor& g) {
  if (g.indexCourbeEquivalence < 0 || g.indexCourbeEquivalence >= static_cast<int>(g.courbes.size()))
    return;
  const TCourbe* outil = g.courbes[static_cast<std::size_t>(g.indexCourbeEquivalence)].get();
  g.mondeDerivee = outil->iMondeC;
  // Experimental points are replaced, when possible, by a curve of the same quantity and page that
  // carries its own derivative: the line of model 1, a spline or a sinc. The first match is taken;
  // otherwise the tool stays on the points.
  if (outil->CourbeExp) {
    for (std::size_t k = 0; k < g.courbes.size(); ++k) {
      const TCourbe& c = *g.courbes[k];
      if (c.Page == pageCourante && !c.valYder.empty() && c.varY == outil->varY &&
          ((c.IndexModele == 1 && !c.CourbeExp) || c.OptionLigne == LiSpline || c.OptionLigne == LiSinc)) {
        g.indexCourbeEquivalence = static_cast<int>(k);
        outil = &c;
        break;
      }
    }
  }
  // The axis quantity is the default; the curve's own quantity takes precedence, because several
  // quantities may share one world.
  Tgrandeur* uy = g.monde[static_cast<std::size_t>(g.mondeDerivee)].Axe;
  if (outil->varY) {
    uy = outil->varY;
    g.EquivalenceTampon.varY = uy;
  }
  Tgrandeur* X = g.monde[0].Axe;
  if (uy && X) {
    g.UnitePente.UniteDerivee(*X, *uy, g.monde[0].Graduation,
                              g.monde[static_cast<std::size_t>(g.mondeDerivee)].Graduation);
    coeffPente = UniteSI ? std::pow(10.0, X->puissance - uy->puissance) : 1.0;
  }
}

// Tries the plain name, then numbered ones: derpH, derpH0, derpH1 and so on. Usability is tested
// with the suffix 0, so if derpH0 is refused the numbering drops the name and goes der0, der1. An
// empty result means every attempt was refused, and CreeDeriveeOutil then gives up.
std::string NomDerivee(const std::string& nom) {
  std::string d = "der" + nom;
  if (NomCorrect(d, GrandeurInconnue)) return d;
  const bool nomUtilisable = !nom.empty() && NomCorrect("der" + nom + "0", GrandeurInconnue);
  for (int k = 0; k < 10000; ++k) {
    d = "der" + (nomUtilisable ? nom : std::string()) + std::to_string(k);
    if (NomCorrect(d, GrandeurInconnue)) return d;
  }
  return {};
}

namespace {

// The curve shows a column of its page (not values of its own).
bool courbeSurColonnes(const TCourbe& c, const Tpage& p) {
  // Compares addresses, not contents: a curve that owns a copy of the same values does not count
  // as drawn on the columns.
  for (const TVecteur& v : p.ValeurVar)
    if (c.valY.ptr() == &v) return true;
  return false;
}

}  // namespace

// Delivers the tool curve's points and a derivative from the first source that has one: the curve
// itself, the derivative column of the current page, or a fresh computation. x and y may be longer
// than N, so callers must limit themselves to N.
bool DonneesOutil(const TgrapheKor& g, TVecteur& x, TVecteur& y, TVecteur& d, int& N) {
  if (g.indexCourbeEquivalence < 0 || g.indexCourbeEquivalence >= static_cast<int>(g.courbes.size()))
    return false;
  const TCourbe& c = *g.courbes[static_cast<std::size_t>(g.indexCourbeEquivalence)];
  x = c.valX.vecteur();
  y = c.valY.vecteur();
  N = static_cast<int>(std::min(x.size(), y.size()));
  // The page's columns hold more values than points: only the points count,
  // for the model's data curve and for a curve drawn on the columns.
  const Tpage* pc = PageNumero(c.Page);
  if (pc && (c.CourbeExp || courbeSurColonnes(c, *pc))) N = std::min(N, pc->nmes());
  if (!c.CourbeExp || c.OptionLigne == LiSpline || c.OptionLigne == LiSinc) {
    // The derivative must cover all N points; a shorter one is passed over and the next source is
    // tried.
    if (c.valYder.size() >= static_cast<std::size_t>(N) && N > 0) {
      d = c.valYder.vecteur();
      return true;
    }
  }
  const Tpage* p = PageCouranteOuRien();
  const int k = IndexDerivee(c.varY, g.monde[0].Axe, false, false);
  if (p && k != GrandeurInconnue && p->ValeurVar[static_cast<std::size_t>(k)].size() >= static_cast<std::size_t>(N)) {
    d = p->ValeurVar[static_cast<std::size_t>(k)];
    return true;
  }
  // Local copies, so ReglesFenetreDerivee can adapt the window and degree to N while the user's
  // settings stay unchanged. False means that no derivative can be computed for this series.
  int nbre = NbreDerivee, degre = DegreDerivee;
  if (!ReglesFenetreDerivee(N, nbre, degre)) return false;
  DeriveeSerie(x, y, N, d, degre, nbre);
  return true;
}

// ---- Adding ------------------------------------------------------------------------------------------

void AjouteEquivalence(TgrapheKor& g, int i, bool effaceDouble) {
  if (pageCourante < 1 || pageCourante > MaxPages) return;
  Tgrandeur* uy = g.monde[static_cast<std::size_t>(g.mondeDerivee)].Axe;
  Tgrandeur* X = g.monde[0].Axe;
  // The command makes the derivative quantity when missing (never a paint).
  const int k = CreeDeriveeOutil(g);
  if (k == GrandeurInconnue) return;
  TVecteur x, y, d;
  int N = 0;
  if (!DonneesOutil(g, x, y, d, N) || i < 0 || i >= N) return;
  Tequivalence e;
  switch (LigneRappelCourante) {
    case lrEquivalence:
    case lrEquivalenceManuelle: {
      const Tmonde& w0 = g.monde[0];
      double mini = w0.mini, maxi = w0.maxi;
      // On a logarithmic axis the limits are exponents, so 0 and 2 stand for 1 and 100. On an
      // inverse axis the limits change places: 0.1 and 0.5 become 2 and 10. ChercheVpH compares
      // them with real abscissas.
      if (w0.Graduation == gLog) {
        mini = std::pow(10.0, mini);
        maxi = std::pow(10.0, maxi);
      } else if (w0.Graduation == gInv) {
        mini = 1 / w0.maxi;
        maxi = 1 / w0.mini;
      }
      if (!ChercheVpH(x, y, d, N, i, mini, maxi, e)) return;
      break;
    }
    default:
      // A single tangent at the point; the other kinds mark the point itself.
      e.x1 = e.x2 = e.ve = x[static_cast<std::size_t>(i)];
      e.y1 = e.y2 = e.phe = y[static_cast<std::size_t>(i)];
      e.pente = LigneRappelCourante == lrTangente ? at(d, i) : 0;
      e.index1 = i;
      e.index2 = 0;
      break;
  }
  // The status line below formats the slope in the derivative quantity's own unit, so the value is
  // kept before the coefficient is applied.
  const double penteBrute = e.pente;
  if (UniteSI) e.pente *= coeffPente;
  auto& liste = g.Equivalences[static_cast<std::size_t>(pageCourante)];
  // A quarter of the distance between the two neighbours, which is half a step for even spacing:
  // points 0.5 apart give 0.25. At the ends of the series the span is one step, so the tolerance
  // is halved.
  const double tolerance = std::abs(at(x, std::min(i + 1, N - 1)) - at(x, std::max(i - 1, 0))) / 4;
  for (auto it = liste.begin(); it != liste.end(); ++it) {
    if (std::abs(it->x1 - x[static_cast<std::size_t>(i)]) < tolerance) {
      // With effaceDouble, choosing the same point again removes the existing mark, so the command
      // acts as a switch. Without it the call does nothing; in both cases no new mark is added.
      if (effaceDouble) {
        // Cleared before the erase, since the pointer would otherwise still refer to the removed
        // element.
        if (g.EquivalenceCourante == &*it) g.EquivalenceCourante = nullptr;
        liste.erase(it);
      }
      return;
    }
  }
  e.mondepH = g.mondeDerivee;
  e.ligneRappel = LigneRappelCourante;
  e.couleur = (e.ligneRappel == lrXdeY || e.ligneRappel == lrReticule || e.ligneRappel == lrX ||
               e.ligneRappel == lrY)
                  ? couleurReticule
                  : couleurTangente;
  // For lrEquivalence index1 comes from ChercheVpH and bounds the jump that is rebuilt at each
  // paint. The other kinds remember the chosen point itself.
  if (e.ligneRappel != lrEquivalence) e.index1 = i;
  liste.push_back(e);
  auto& noms = g.StatusSegment[1];
  auto& valeurs = g.StatusSegment[2];
  noms.clear();
  valeurs.clear();
  Tgrandeur* der = grandeurs[static_cast<std::size_t>(k)];
  // Names and values are parallel lists. A null quantity is skipped in both, so entries with the
  // same index still belong together.
  for (auto [q, v] : {std::pair{X, e.ve}, std::pair{uy, e.phe}, std::pair{der, penteBrute}}) {
    if (!q) continue;
    noms.push_back(q->nom);
    valeurs.push_back(q->formatNomEtUnite(v, false));
  }
  // Points to the stored element, not to the local e, so that later changes through it reach the
  // list.
  if (LigneRappelCourante == lrEquivalenceManuelle) g.EquivalenceCourante = &liste.back();
}

void SetValeurEquivalence(TgrapheKor& g, int i) {
  // An index that no longer fits falls back to the first curve; the test for an empty list after
  // it is what makes index 0 usable.
  if (g.indexCourbeEquivalence < 0 || g.indexCourbeEquivalence >= static_cast<int>(g.courbes.size()))
    g.indexCourbeEquivalence = 0;
  if (g.courbes.empty()) return;
  TVecteur x, y, d;
  int N = 0;
  Tequivalence& e = g.EquivalenceTampon;
  if (!DonneesOutil(g, x, y, d, N) || i < 0 || i >= N) return;
  e.ve = x[static_cast<std::size_t>(i)];
  e.phe = y[static_cast<std::size_t>(i)];
  e.pente = at(d, i);
  // A missing slope becomes 0, which draws a horizontal line instead of passing NaN on to the
  // drawing code.
  if (std::isnan(e.pente)) e.pente = 0;
}

// ---- Hit test and dragging -------------------------------------------------------------------------

void GetEquivalence(TgrapheKor& g, int x, int y, Tequivalence*& AEquivalence, TselectEquivalence& selectEq) {
  AEquivalence = nullptr;
  selectEq = seNone;
  if (LigneRappelCourante != lrEquivalenceManuelle || pageCourante < 0 || pageCourante > MaxPages) return;
  // The first equivalence in the list with a hit wins. Within one equivalence later tests override
  // earlier ones, so the central point beats the two ends, and a hit on a line beats a hit on a
  // point.
  for (Tequivalence& e : g.Equivalences[static_cast<std::size_t>(pageCourante)]) {
    TselectEquivalence s = seNone;
    if (std::abs(x - e.x1i) + std::abs(y - e.y1i) < 10) s = sePoint1;
    if (std::abs(x - e.x2i) + std::abs(y - e.y2i) < 10) s = sePoint2;
    if (std::abs(x - e.vei) + std::abs(y - e.phei) < 10) s = sePointEq;
    const double a0 = g.monde[0].a;
    const double am = g.monde[static_cast<std::size_t>(std::clamp(e.mondepH, 1, MaxMondes))].a;
    auto surLigne = [&](int px, int py) {
      // Too close to the anchor horizontally, the slope would be unreliable or divide by zero.
      // Beyond that the pixel slope is converted to world units: dx = 20, dy = -30, a0 = 20 and am
      // = -30 give 1. A hit needs agreement within 10 %, so a zero slope cannot be grabbed.
      if (std::abs(x - px) <= 10) return false;
      const double p = double(y - py) / double(x - px) * a0 / am;
      return std::abs(p - e.pente) < 0.1 * std::abs(e.pente);
    };
    if (surLigne(e.x2i, e.y2i)) s = sePente2;
    if (surLigne(e.x1i, e.y1i)) s = sePente1;
    if (surLigne(e.vei, e.phei)) s = sePenteEq;
    if (s != seNone) {
      AEquivalence = &e;
      selectEq = s;
      return;
    }
  }
}

// Applies a drag to a manual equivalence. Every refusal happens before the first assignment, so
// false means that e is unchanged.
bool Modif(TgrapheKor& g, Tequivalence& e, int x, int y, TselectEquivalence selectEq) {
  const int m = std::clamp(e.mondepH, 1, MaxMondes);
  switch (selectEq) {
    case sePoint1:
    case sePoint2:
    case sePointEq: {
      if (selectEq == sePoint1) {
        // The two ends must stay more than 64 pixels apart, counted as horizontal plus vertical
        // distance.
        if (std::abs(x - e.x2i) + std::abs(y - e.y2i) <= 64) return false;
        e.x1i = x;
        e.y1i = y;
      } else if (selectEq == sePoint2) {
        if (std::abs(x - e.x1i) + std::abs(y - e.y1i) <= 64) return false;
        e.x2i = x;
        e.y2i = y;
      } else {
        // Dragging the central point shifts both ends by the same amount. The centre is then
        // recomputed from them like any other, instead of being set directly.
        const int dx = x - e.vei, dy = y - e.phei;
        e.x1i += dx;
        e.y1i += dy;
        e.x2i += dx;
        e.y2i += dy;
      }
      // Pixels are the source here: ends go to world values, the weighted point is derived from
      // those, and its pixels are refreshed last so that the next hit test and drag start from the
      // right place.
      g.MondeRT(e.x1i, e.y1i, m, e.x1, e.y1);
      g.MondeRT(e.x2i, e.y2i, m, e.x2, e.y2);
      milieuPondere(e.x1, e.y1, e.x2, e.y2, e.ve, e.phe);
      g.WindowXY(e.ve, e.phe, m, e.vei, e.phei);
      return true;
    }
    case sePente1:
    case sePente2:
    case sePenteEq: {
      double X = e.x1, Y = e.y1;
      int px = e.x1i, py = e.y1i;
      if (selectEq == sePente2) {
        X = e.x2;
        Y = e.y2;
        px = e.x2i;
        py = e.y2i;
      } else if (selectEq == sePenteEq) {
        X = e.ve;
        Y = e.phe;
        px = e.vei;
        py = e.phei;
      }
      // Requires more than 16 pixels in both directions, which keeps the slope away from zero and
      // from a vertical line. Only the slope changes: with an anchor at (10, 7) and a pointer at
      // (12, 11) it becomes 2.
      if (!(std::abs(x - px) > 16 && std::abs(y - py) > 16)) return false;
      double xr, yr;
      g.MondeRT(x, y, m, xr, yr);
      e.pente = (yr - Y) / (xr - X);
      return true;
    }
    default: return false;
  }
}

// ---- Drawing -------------------------------------------------------------------------------------------

void TraceDroite(TgrapheKor& g, double x, double y, double pente, double xMin, double yMin, double xMax,
                 double yMax, TindiceMonde mondePH) {
  const Tmonde& w0 = g.monde[0];
  const Tmonde& wm = g.monde[static_cast<std::size_t>(std::clamp(mondePH, 0, MaxMondes))];
  // The requested box is first reduced to the visible range of both axes, so callers may pass
  // limits that reach beyond the plot.
  xMin = std::max(xMin, w0.mini);
  xMax = std::min(xMax, w0.maxi);
  yMin = std::max(yMin, wm.mini);
  yMax = std::min(yMax, wm.maxi);
  // Finds where the line meets the bottom and top of the box, then clamps to its sides. Through
  // (10, 7) with slope 2, in the box 8 to 12 by 5 to 9, the ends are (9, 5) and (11, 9). A
  // negative slope yields u1 > u2, which is the same segment drawn backwards. A horizontal line
  // takes the full width.
  double u1 = xMin, u2 = xMax;
  if (pente != 0) {
    u1 = std::clamp(x + (yMin - y) / pente, xMin, xMax);
    u2 = std::clamp(x + (yMax - y) / pente, xMin, xMax);
  }
  int x1, y1, x2, y2;
  g.WindowXY(u1, y + pente * (u1 - x), mondePH, x1, y1);
  g.WindowXY(u2, y + pente * (u2 - x), mondePH, x2, y2);
  // A negative pixel coordinate at either end drops the whole line.
  if (x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0) return;
  g.Segment(x1, y1, x2, y2);
}

namespace {

void point(TgrapheKor& g, int x, int y, int r) {
  // Fills a square with horizontal strokes; r = 3 gives 7 rows.
  for (int j = y - r; j <= y + r; ++j) g.Segment(x - r, j, x + r, j);
}

void TraceCourbeEquivalence(TgrapheKor& g, const TcourbeLocale& c) {
  g.CreatePenFin(psSolid, couleurMethTangente);
  const int n = static_cast<int>(std::min(c.X.size(), c.Y.size()));
  int xp = -1, yp = -1;
  for (int k = 0; k < n; ++k) {
    int xi, yi;
    g.WindowXY(c.X[static_cast<std::size_t>(k)], c.Y[static_cast<std::size_t>(k)], 1, xi, yi);
    // Samples outside the plot are skipped while xp and yp keep the last visible one, so the next
    // visible sample is joined straight to it.
    if (xi < 1 || yi < 1) continue;
    if (xp >= 0) g.Segment(xp, yp, xi, yi);
    xp = xi;
    yp = yi;
  }
  if (c.marque >= 0 && c.marque < n) {
    int xi, yi;
    g.WindowXY(c.X[static_cast<std::size_t>(c.marque)], c.Y[static_cast<std::size_t>(c.marque)], 1, xi, yi);
    if (xi >= 0 && yi >= 0) {
      g.CreatePenFin(psSolid, clRed);
      point(g, xi, yi, 3);
    }
  }
}

// The tool data of the page for the automatic construction: world 0's and
// world m's quantities, and the last fitted point of the tool curve.
bool donneesPage(const TgrapheKor& g, int m, TVecteur& x, TVecteur& y, int& N, int& finC) {
  const Tpage* p = PageCouranteOuRien();
  const TVecteur* vx = colonnePage(p, g.monde[0].Axe);
  const TVecteur* vy = colonnePage(p, g.monde[static_cast<std::size_t>(m)].Axe);
  if (!vx || !vy) return false;
  x = *vx;
  y = *vy;
  // The columns may hold more values than the page has points, so N is cut to the real count; finC
  // is cut further by the tool curve's fitted range.
  N = std::min({p->nmes(), static_cast<int>(x.size()), static_cast<int>(y.size())});
  finC = N - 1;
  if (g.indexCourbeEquivalence >= 0 && g.indexCourbeEquivalence < static_cast<int>(g.courbes.size()))
    finC = std::min(finC, g.courbes[static_cast<std::size_t>(g.indexCourbeEquivalence)]->finC);
  return true;
}

}  // namespace

void VerifieIndexEquivalence(Tequivalence& e, int N) {
  // The indices must be distinct and in order. Equal indices, such as the pair 0, 0 given to
  // blocks saved without them, count as not drawable.
  e.dessinable = 0 <= e.index1 && e.index1 < e.index2 && e.index2 < N;
}

void DrawEquivalence(TgrapheKor& g, Tequivalence& e) {
  // Stays false on every early return and becomes true only at the end, so the flag tells whether
  // this paint was completed.
  e.correcte = false;
  if (g.indexCourbeEquivalence >= static_cast<int>(g.courbes.size())) g.indexCourbeEquivalence = 0;
  const int m = std::clamp(e.mondepH, 1, MaxMondes);
  const Tmonde& w0 = g.monde[0];
  const Tmonde& wm = g.monde[static_cast<std::size_t>(m)];
  const bool rappel = e.ligneRappel == lrXdeY || e.ligneRappel == lrReticule || e.ligneRappel == lrX ||
                      e.ligneRappel == lrY;
  g.CreatePen(styleTangente, 1, rappel ? couleurReticule : couleurTangente);
  const TRect& L = g.LimiteCourbe;
  switch (e.ligneRappel) {
    case lrTangente: {
      g.WindowRT(e.ve, e.phe, m, e.vei, e.phei);
      const double d = (w0.maxi - w0.mini) * largeurTangente, h = (wm.maxi - wm.mini) * largeurTangente;
      TraceDroite(g, e.ve, e.phe, e.pente, std::max(e.ve - d, w0.mini), std::max(e.phe - h, wm.mini),
                  std::min(e.ve + d, w0.maxi), std::min(e.phe + h, wm.maxi), m);
      break;
    }
    case lrXdeY:
    case lrReticule:
      g.WindowRT(e.ve, e.phe, m, e.vei, e.phei);
      if (e.vei < 0 || e.phei < 0) return;
      g.Segment(e.vei, e.phei, e.vei, L.Bottom);
      // The horizontal line runs to the axis that carries the scale: left for world 1, right for
      // world 2. Other worlds get only the vertical line.
      if (m == 1) g.Segment(L.Left, e.phei, e.vei, e.phei);
      else if (m == 2) g.Segment(L.Right, e.phei, e.vei, e.phei);
      break;
    case lrEquivalence:
    case lrEquivalenceManuelle: {
      if (e.ligneRappel == lrEquivalence) {
        TVecteur x, y;
        int N = 0, finC = 0;
        // The automatic kind is rebuilt from its two indices at each paint, overwriting the stored
        // coordinates and slope, so it follows changes in the data. The manual kind skips this and
        // keeps what the user placed.
        if (!donneesPage(g, m, x, y, N, finC)) return;
        VerifieIndexEquivalence(e, N);
        if (!e.dessinable) return;
        const Tgrandeur* axe1 = g.monde[1].Axe;
        const TconstructionAuto r =
            ConstructionAutomatique(x, y, N, finC, e.index1, e.index2, axe1 && axe1->nom == "pH");
        if (!r.correcte) return;
        e.x1 = r.x1;
        e.y1 = r.y1;
        e.x2 = r.x2;
        e.y2 = r.y2;
        e.ve = r.ve;
        e.phe = r.phe;
        e.pente = r.pente;
        for (const TcourbeLocale& c : r.courbes) TraceCourbeEquivalence(g, c);
        // TraceCourbeEquivalence changes the pen, so the tangent pen has to be set again before
        // the lines below.
        g.CreatePen(styleTangente, 1, couleurTangente);
      }
      // The box extends the two tangent points by half their gap on each side: x1 = 9 and x2 = 11
      // give 8 to 12. Vertically it reaches one full gap from the middle: 4 and 10 give 1 to 13.
      // Both are cut to the axes.
      const double h = std::abs(e.x2 - e.x1) / 2;
      const double xa = std::max(std::min(e.x1, e.x2) - h, w0.mini), xb = std::min(std::max(e.x1, e.x2) + h, w0.maxi);
      const double mm = (e.y1 + e.y2) / 2, gg = std::abs(e.y2 - e.y1);
      const double ya = std::max(mm - gg, wm.mini), yb = std::min(mm + gg, wm.maxi);
      g.WindowRT(e.ve, e.phe, m, e.vei, e.phei);
      if (e.vei >= 0 && e.phei >= 0) {
        g.Segment(e.vei, L.Bottom, e.vei, e.phei);
        g.Segment(L.Left, e.phei, e.vei, e.phei);
      }
      // The perpendicular must look square on screen, so the axis scales enter its slope: w0.a =
      // 20, wm.a = -40 and a slope of 5 give -400 / 8000 = -0.05. A zero slope is left out because
      // its perpendicular is vertical and has no finite slope.
      if (e.pente != 0)
        TraceDroite(g, e.ve, e.phe, -(w0.a * w0.a) / (e.pente * wm.a * wm.a), xa, ya, xb, yb, m);
      TraceDroite(g, e.x2, e.y2, e.pente, xa, ya, xb, yb, m);
      TraceDroite(g, e.x1, e.y1, e.pente, xa, ya, xb, yb, m);
      TraceDroite(g, e.ve, e.phe, e.pente, xa, ya, xb, yb, m);
      if (e.ligneRappel == lrEquivalenceManuelle) {
        // GetEquivalence and Modif work on these pixel positions, so they must be refreshed at
        // each paint to match the current scales.
        g.WindowRT(e.x1, e.y1, m, e.x1i, e.y1i);
        g.WindowRT(e.x2, e.y2, m, e.x2i, e.y2i);
        g.CreatePenFin(psSolid, e.couleur);
        point(g, e.x1i, e.y1i, 3);
        point(g, e.x2i, e.y2i, 3);
        point(g, e.vei, e.phei, 3);
      }
      break;
    }
    case lrX: {
      g.WindowRT(e.x1, e.y1, m, e.x1i, e.y1i);
      g.WindowRT(e.x2, e.y2, m, e.x2i, e.y2i);
      g.CreatePen(psSolid, 1, clActiveCaption);
      // The double arrow sits half a character below the top edge. s reverses the barbs when the
      // second point is to the left of the first, so that both tips still point outwards.
      const int yf = L.Top + g.HautCarac / 2, M = g.Marge, s = e.x2i > e.x1i ? 1 : -1;
      g.Segment(e.x1i, yf, e.x2i, yf);
      for (int k : {-1, 1}) {
        g.Segment(e.x1i + s * 3 * M, yf + k * M, e.x1i, yf);
        g.Segment(e.x2i - s * 3 * M, yf + k * M, e.x2i, yf);
      }
      g.CreatePenFin(psDash, clActiveCaption);
      g.Segment(e.x1i, L.Bottom, e.x1i, yf);
      g.Segment(e.x2i, L.Bottom, e.x2i, yf);
      break;
    }
    case lrY: {
      g.WindowRT(e.x1, e.y1, m, e.x1i, e.y1i);
      g.WindowRT(e.x2, e.y2, m, e.x2i, e.y2i);
      g.CreatePen(psSolid, 1, clActiveCaption);
      // Same construction as for lrX turned by a quarter: the arrow stands four characters in from
      // the right edge, and dashed lines join it to the left axis.
      const int xf = L.Right - 4 * g.LargCarac, M = g.Marge, s = e.y2i > e.y1i ? 1 : -1;
      g.Segment(xf, e.y1i, xf, e.y2i);
      for (int k : {-1, 1}) {
        g.Segment(xf + k * M, e.y1i + s * 3 * M, xf, e.y1i);
        g.Segment(xf + k * M, e.y2i - s * 3 * M, xf, e.y2i);
      }
      g.CreatePenFin(psDash, clActiveCaption);
      g.Segment(L.Left, e.y1i, xf, e.y1i);
      g.Segment(L.Left, e.y2i, xf, e.y2i);
      break;
    }
    case lrPente: break;
  }
  e.correcte = true;
}

// Draws a tangent without writing to the equivalence, not even its pixel position. The limits may
// pass the axes because TraceDroite cuts them.
void DrawFugitif(TgrapheKor& g, const Tequivalence& e) {
  const int m = std::clamp(e.mondepH, 1, MaxMondes);
  const Tmonde& w0 = g.monde[0];
  const Tmonde& wm = g.monde[static_cast<std::size_t>(m)];
  const double d = (w0.maxi - w0.mini) * largeurTangente, h = (wm.maxi - wm.mini) * largeurTangente;
  g.CreatePenFin(styleTangente, couleurTangente);
  TraceDroite(g, e.ve, e.phe, e.pente, e.ve - d, e.phe - h, e.ve + d, e.phe + h, m);
}

void TriEquivalence(std::vector<Tequivalence>& liste) {
  // Equivalences with equal abscissas keep their order. Sorting moves elements within the vector,
  // so a pointer into the list may refer to a different equivalence afterwards.
  std::stable_sort(liste.begin(), liste.end(),
                   [](const Tequivalence& a, const Tequivalence& b) { return a.ve < b.ve; });
}

void chercheMinMax(TgrapheKor& g) {
  // A polar graph covers a full turn, whatever the limits of the axis; other graphs translate the
  // axis limits into real abscissas.
  if (g.OptionGraphe.test(OgPolaire)) {
    g.miniMod = 0;
    g.maxiMod = AngleEnDegre ? 360 : 6.283185307179586;
    return;
  }
  const Tmonde& w = g.monde[0];
  switch (w.Graduation) {
    case gLog:
      g.miniMod = std::pow(10.0, w.mini);
      g.maxiMod = std::pow(10.0, w.maxi);
      break;
    case gInv:
      g.miniMod = 1 / w.maxi;
      g.maxiMod = 1 / w.mini;
      break;
    default:
      g.miniMod = w.mini;
      g.maxiMod = w.maxi;
      break;
  }
}

// ---- TikZ ----------------------------------------------------------------------------------------------

namespace {

// Each text begins with a comma because it is appended after the colour in the drawing options. A
// solid line needs no option.
std::string styleLatex(TPenStyle s) {
  switch (s) {
    case psDash: return ",dashed";
    case psDot: return ",dotted";
    case psDashDot: return ",dash dot";
    case psDashDotDot: return ",dash dot dot";
    default: return "";
  }
}

std::string libelle(Tgrandeur* q, double v) {
  return (q ? q->formatNombre(v) : FormatValeur(v)) + " ";
}

}  // namespace

std::vector<std::string> LignesTikzEquivalence(const TgrapheKor& g, const Tequivalence& e) {
  std::vector<std::string> l;
  const int m = std::clamp(e.mondepH, 1, MaxMondes);
  const Tmonde& w0 = g.monde[0];
  const Tmonde& wm = g.monde[static_cast<std::size_t>(m)];
  const double ex = w0.Fexposant, ey = wm.Fexposant;
  const int nx = ChiffresAxeLatex(w0, ex), ny = ChiffresAxeLatex(wm, ey);
  // Coordinates are written in the axis's displayed scale: with ex = 0.001 the value 0.012 is
  // written as 12. The labels divide by the same exponent, so text and position agree.
  auto X = [&](double v) { return FloatToStrLatex(v / ex, nx); };
  auto Y = [&](double v) { return FloatToStrLatex(v / ey, ny); };
  auto segment = [&](double x0, double y0, double p, double xa, double xb, double ya, double yb) {
    double u1 = xa, u2 = xb;
    // Cuts the line at the lower and upper ordinates, then at the sides. With a negative slope the
    // lower ordinate is met on the right, so the ends are exchanged before clipping. A horizontal
    // line keeps the full width.
    if (p != 0) {
      u1 = x0 + (ya - y0) / p;
      u2 = x0 + (yb - y0) / p;
      if (p < 0) std::swap(u1, u2);
      u1 = std::max(u1, xa);
      u2 = std::min(u2, xb);
    }
    l.push_back("\\draw[" + CouleurLatex(e.couleur) + styleLatex(styleTangente) + ",thick] (axis cs:" + X(u1) +
                "," + Y(y0 + p * (u1 - x0)) + ") -- (axis cs:" + X(u2) + "," + Y(y0 + p * (u2 - x0)) + ");");
  };
  // The guide line starts from the axis carrying the ordinate's scale: the right edge for world 2,
  // otherwise the left.
  const double E = m == 2 ? w0.maxi : w0.mini, Y0 = wm.mini;
  auto rappel = [&](const std::string& style) {
    l.push_back("\\draw[" + style + ",thick] (axis cs:" + X(E) + "," + Y(e.phe) + ") node[above right] {" +
                StrToLatexTexte(libelle(wm.Axe, e.phe / ey)) + "} -- (axis cs:" + X(e.ve) + "," + Y(e.phe) +
                ") -- (axis cs:" + X(e.ve) + "," + Y(Y0) + ") node[above right] {" +
                StrToLatexTexte(libelle(w0.Axe, e.ve / ex)) + "} ;");
  };
  switch (e.ligneRappel) {
    case lrEquivalence:
    case lrEquivalenceManuelle: {
      rappel("dotted");
      // The extension is signed, so x1 may be greater than x2; the call below puts the two limits
      // in order.
      const double xa = e.x1 - (e.x2 - e.x1) / 2, xb = e.x2 + (e.x2 - e.x1) / 2;
      const double mm = (e.y1 + e.y2) / 2, gg = std::abs(e.y2 - e.y1);
      for (auto [px, py] : {std::pair{e.x1, e.y1}, std::pair{e.x2, e.y2}, std::pair{e.ve, e.phe}})
        segment(px, py, e.pente, std::min(xa, xb), std::max(xa, xb), mm - gg, mm + gg);
      break;
    }
    case lrTangente: {
      const double d = (w0.maxi - w0.mini) * largeurTangente, h = (wm.maxi - wm.mini) * largeurTangente;
      segment(e.ve, e.phe, e.pente, std::max(e.ve - d, w0.mini), std::min(e.ve + d, w0.maxi),
              std::max(e.phe - h, wm.mini), std::min(e.phe + h, wm.maxi));
      // A copy, because the graph is const here. The unit is recomputed for this equivalence's own
      // world, which may differ from that of the tool curve.
      Tunite unite = g.UnitePente;
      if (w0.Axe && wm.Axe) unite.UniteDerivee(*w0.Axe, *wm.Axe, w0.Graduation, wm.Graduation);
      unite.CoeffAff = w0.Fexposant / wm.Fexposant;
      l.push_back("\\draw (axis cs:" + X(e.ve) + "," + Y(e.phe) + ") node[above right] {" +
                  StrToLatexTexte(unite.FormatNomPenteUnite(e.pente)) + "} ;");
      break;
    }
    case lrXdeY:
    case lrReticule: rappel("dash dot"); break;
    default: break;
  }
  return l;
}

// ---- Table ------------------------------------------------------------------------------------------------

std::vector<std::array<std::string, 3>> TableauEquivalences(TgrapheKor& g) {
  std::vector<std::array<std::string, 3>> t;
  const int md = std::clamp(g.mondeDerivee, 1, MaxMondes);
  Tgrandeur* X = g.monde[0].Axe;
  Tgrandeur* Y = g.monde[static_cast<std::size_t>(md)].Axe;
  const bool avecPente = LigneRappelCourante == lrEquivalence || LigneRappelCourante == lrTangente ||
                         LigneRappelCourante == lrEquivalenceManuelle;
  int k = GrandeurInconnue;
  if (avecPente) {
    k = CreeDeriveeOutil(g);
    if (k == GrandeurInconnue) return t;
  }
  const bool commentaire = LigneRappelCourante == lrXdeY || LigneRappelCourante == lrReticule ||
                           LigneRappelCourante == lrX || LigneRappelCourante == lrY;
  Tgrandeur* der = nullptr;
  if (LigneRappelCourante == lrPente) der = NbreGrandeurs > 0 ? grandeurs[0] : nullptr;
  else if (k != GrandeurInconnue) der = grandeurs[static_cast<std::size_t>(k)];
  t.push_back({X ? X->nom : "", Y ? Y->nom : "", commentaire ? "Commentaire" : (der ? der->nom : "")});
  t.push_back({X ? X->nomUnite() : "", Y ? Y->nomUnite() : "", commentaire ? "" : (der ? der->nomUnite() : "")});
  if (pageCourante >= 0 && pageCourante <= MaxPages)
    for (const Tequivalence& e : g.Equivalences[static_cast<std::size_t>(pageCourante)]) {
      // The third column depends on the kind of each row, while its heading depends on the current
      // tool. Rows without a slope show their comment.
      const bool pente = e.ligneRappel == lrEquivalence || e.ligneRappel == lrTangente ||
                         e.ligneRappel == lrEquivalenceManuelle || e.ligneRappel == lrPente;
      t.push_back({FormatValeur(e.ve), FormatValeur(e.phe), pente ? FormatValeur(e.pente) : e.commentaire});
    }
  t.push_back({"", "", ""});
  return t;
}

// ---- Storage -----------------------------------------------------------------------------------------------

void StoreEquivalence(TecrivainKw3& f, const Tequivalence& e) {
  // Writes twelve entries in a fixed order that LoadEquivalence reads back one by one. The
  // coordinates of the two tangent points are not among them; for the automatic kind a paint
  // rebuilds them from index1 and index2.
  f.ecritReel(e.pente);
  f.ecritReel(e.ve);
  f.ecritReel(e.phe);
  f.ecritEntier(e.vei);
  f.ecritEntier(e.phei);
  f.ecritEntier(e.mondepH);
  f.ecritEntier(e.ligneRappel);
  // Fills the place that LoadEquivalence reads as a boolean and discards; removing it would shift
  // every later entry.
  f.ecritEntier(0);
  f.ecritTexte(e.commentaire);
  f.ecritEntier(e.couleur);
  f.ecritEntier(e.index1);
  f.ecritEntier(e.index2);
}

void LoadEquivalence(TlecteurKw3& f, int n, Tequivalence& e) {
  // n is the number of entries in the block. The first ten are required, so a shorter block is
  // refused before anything is read.
  if (n < 10) throw ELectureKw3(messageDonneesIncorrectes);
  e.pente = f.LitReel();
  e.ve = f.LitReel();
  e.phe = f.LitReel();
  e.vei = f.LitEntier();
  e.phei = f.LitEntier();
  // World and kind are checked before being stored, since one serves as an array index and the
  // other is cast to an enumeration. By then e already holds the slope and coordinates, so after
  // an exception it is only partly filled.
  const int monde = f.LitEntier();
  const int genre = f.LitEntier();
  if (monde < 1 || monde > MaxMondes || genre < lrEquivalence || genre > lrPente)
    throw ELectureKw3(messageDonneesIncorrectes);
  e.mondepH = monde;
  e.ligneRappel = static_cast<TligneRappel>(genre);
  f.LitBooleen();
  e.commentaire = f.LitDonneeTexte();
  // The colour is parsed by hand so that bad text gives black instead of rejecting the block.
  // Leading spaces and a minus sign are accepted, and a space ends the number: " 255 " gives 255,
  // while "12x" gives black.
  const std::string couleur = f.LitDonnee();
  long long c = 0;
  std::size_t i = 0;
  while (i < couleur.size() && couleur[i] == ' ') ++i;
  const bool negatif = i < couleur.size() && couleur[i] == '-';
  if (negatif) ++i;
  bool chiffres = i < couleur.size();
  for (; i < couleur.size() && chiffres; ++i) {
    if (couleur[i] == ' ') break;
    chiffres = couleur[i] >= '0' && couleur[i] <= '9';
    // Capping at each digit keeps a very long number from overflowing.
    c = std::min(c * 10 + (couleur[i] - '0'), 0xFFFFFFFFLL);
  }
  e.couleur = chiffres ? static_cast<TCouleur>(negatif ? -c : c) : clBlack;
  int lus = 10;
  // Both sides of the jump, when the block has them; older blocks rebuild
  // nothing (the next paint of an automatic construction finds it not drawable).
  if (n >= 12) {
    e.index1 = f.LitEntier();
    e.index2 = f.LitEntier();
    lus = 12;
  } else {
    e.index1 = e.index2 = 0;
  }
  // Skips any further entries, so the reader stands at the end of the block even when it holds
  // more than is understood here. lus must match the number of entries read.
  f.PasseLignes(n - lus);
}

void StoreXMLEquivalence(pugi::xml_node ANode, const Tequivalence& e) {
  EcritNoeudFloat(ANode, "Pente", e.pente);
  EcritNoeudFloat(ANode, "Ve", e.ve);
  EcritNoeudFloat(ANode, "Phe", e.phe);
  EcritNoeudInt(ANode, "Index1", e.index1);
  EcritNoeudInt(ANode, "Index2", e.index2);
  EcritNoeudInt(ANode, "MONDE", e.mondepH);
  EcritNoeudInt(ANode, "isRappel", e.ligneRappel);
  EcritNoeudStr(ANode, "Comment", TexteXmlValide(e.commentaire));
  EcritNoeudInt(ANode, "Couleur", e.couleur);
  // The segment's ends, as the text document's page groups keep them
  // (older readers pass over these elements).
  EcritNoeudFloat(ANode, "X1", e.x1);
  EcritNoeudFloat(ANode, "Y1", e.y1);
  EcritNoeudFloat(ANode, "X2", e.x2);
  EcritNoeudFloat(ANode, "Y2", e.y2);
  EcritNoeudStr(ANode, "Pixels", std::to_string(e.x1i) + ' ' + std::to_string(e.y1i) + ' ' + std::to_string(e.x2i) +
                                     ' ' + std::to_string(e.y2i));
}

void LoadXMLEquivalence(pugi::xml_node ANode, Tequivalence& e) {
  // Elements may come in any order. Unknown ones are ignored, and a missing one leaves the value
  // that e already had.
  for (pugi::xml_node n : ANode.children()) {
    const std::string_view nom = n.name();
    if (nom == "Pente") e.pente = LitNoeudFloat(n);
    else if (nom == "Ve") e.ve = LitNoeudFloat(n);
    else if (nom == "Phe") e.phe = LitNoeudFloat(n);
    else if (nom == "Index1") e.index1 = LitNoeudInt(n);
    else if (nom == "Index2") e.index2 = LitNoeudInt(n);
    else if (nom == "MONDE") {
      const int m = LitNoeudInt(n);
      // Unlike LoadEquivalence, an invalid world or kind does not raise an error here: the world
      // becomes 1 and the kind lrEquivalence.
      e.mondepH = m >= 1 && m <= MaxMondes ? m : 1;
    } else if (nom == "isRappel") {
      const int k = LitNoeudInt(n);
      e.ligneRappel = k >= lrEquivalence && k <= lrPente ? static_cast<TligneRappel>(k) : lrEquivalence;
    } else if (nom == "isModele") LitNoeudBool(n);
    else if (nom == "Comment") e.commentaire = LitNoeudStr(n);
    else if (nom == "X1") e.x1 = LitNoeudFloat(n);
    else if (nom == "Y1") e.y1 = LitNoeudFloat(n);
    else if (nom == "X2") e.x2 = LitNoeudFloat(n);
    else if (nom == "Y2") e.y2 = LitNoeudFloat(n);
    else if (nom == "Pixels") {
      // Four integers, or none read.
      int v[4] = {};
      std::string_view t = n.text().get();
      bool ok = true;
      // Takes one space-separated word per turn; without a further space the word runs to the end
      // of the text. After a failure ok stays false, and the four pixel fields are assigned
      // together or not at all.
      for (int& x : v) {
        while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
        const std::size_t fin = std::min(t.find(' '), t.size());
        ok = ok && TexteEntier(t.substr(0, fin), x);
        t.remove_prefix(fin);
      }
      if (ok) {
        e.x1i = v[0];
        e.y1i = v[1];
        e.x2i = v[2];
        e.y2i = v[3];
      }
    }
    else if (nom == "Couleur") {
      // An unreadable colour falls back to black, so the rest of the equivalence is still loaded.
      try {
        e.couleur = LitNoeudCouleur(n);
      } catch (const std::exception&) {
        e.couleur = clBlack;
      }
    }
  }
}
