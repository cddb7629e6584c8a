/*
 * Evaluates expression trees against shared state: constants, variables and the row are bound into
 * the global table grandeurs first, then CalculElement computes from those current values. Binding
 * must therefore precede evaluation, and work on another page has to bind the current one again
 * afterwards. Root search and row computation follow this pattern; the magnitude search scans
 * stored values instead, and the smoothing parameters evaluate their trees with whatever is bound
 * at the call.
 */
#include "computation/servicesmoteur.h"

#include <cmath>
#include <limits>

#include "document/evaluateur.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/textemodele.h"
#include "numeric/entier.h"
#include "numeric/systeme.h"
#include "numeric/uniteker.h"
#include "numeric/reels.h"

namespace {


}  // namespace

bool ChercheZero(TCodePage page, TcodeGrandeur index, const Telement* f, const Telement* g,
                 double x1, double x2, double& y, double& x) {
  y = NaN;
  x = NaN;
  Tgrandeur* abscisse = index < NbreSlots ? grandeurs[index] : nullptr;
  if (!abscisse) return false;
  if (Tpage* p = PageNumero(page)) p->AffecteConstParam(false);
  try {
    auto F = [&](double t) {
      abscisse->valeurCourante = t;
      return CalculElement(f) - CalculElement(g);
    };
    double Fa = F(x1);
    double Fb = F(x2);
    // Ends are tested before the sign test, whose strict product would reject a zero at either
    // end.
    if (Fa == 0) {
      x = x1;  // an end that is a crossing is a root
    } else if (Fb == 0) {
      x = x2;
    } else {
      if (!(Fa * Fb < 0)) return false;  // no crossing (or NaN)
      // Each pass halves the bracket and keeps the half where the sign changes: from [0, 1], 15
      // passes leave x within 1/32768 of the crossing.
      for (int compteur = 1; compteur < 16 && Fa * Fb < 0; ++compteur) {
        const double m = (x1 + x2) / 2;
        x = m;
        const double Fm = F(m);
        if (Fm * Fb < 0) {
          Fa = Fm;
          x1 = m;
        } else {
          // A midpoint exactly on the crossing also lands here: Fb becomes 0, the product is no
          // longer negative and the loop stops with x = m.
          Fb = Fm;
          x2 = m;
        }
      }
    }
    // The last evaluation may have left another abscissa bound (x2 when the root is x1), so x is
    // set again before y is computed.
    abscisse->valeurCourante = x;
    y = CalculElement(f);
  } catch (...) {
    x = NaN;
    y = NaN;
  }
  return !std::isnan(x);
}

double OrdreDeGrandeur(const Tgrandeur& g) {
  double resultat = NaN;
  const Tpage* courante = PageNumero(pageCourante);
  for (int i = 0; i < NbreGrandeurs && std::isnan(resultat); ++i) {
    const Tgrandeur* q = grandeurs[i];
    if (!q || !q->UniteEgale(g)) continue;
    // Mean of the valid absolute values (a missing value is no magnitude).
    double somme = 0;
    int n = 0;
    auto ajoute = [&](double v) {
      if (std::isfinite(v)) {
        somme += std::fabs(v);
        ++n;
      }
    };
    switch (q->genreG) {
      case Variable:
        if (courante) {
          const TVecteur& col = courante->ValeurVar[i];
          const int nmes = courante->nmes();
          for (int k = 0; k < nmes && static_cast<std::size_t>(k) < col.size(); ++k) ajoute(col[k]);
        }
        break;
      case Constante:
        for (int p = 1; p <= NbrePages; ++p)
          if (pages[p]) ajoute(pages[p]->ValeurConst[i]);
        break;
      case ConstanteGlb: ajoute(q->valeurCourante); break;
      default: break;
    }
    // Values -2, NaN and 4 give (2 + 4) / 2 = 3. Without a finite value resultat stays NaN and the
    // search goes on to the next quantity of that unit.
    if (n > 0) resultat = somme / n;
  }
  return std::isnan(resultat) ? 1.0 : resultat;
}

void calculLigne(Tpage& p, int r) {
  if (r < 0 || r >= p.nmes()) return;
  Tpage* courante = PageNumero(pageCourante);
  p.AffecteVariableP(false);
  p.AffecteConstParam(false);
  AffecteLigne(r);
  const auto ligne = static_cast<std::size_t>(r);
  // Follows the order of indexVariab; each result becomes a current value, so later formulas of
  // the same row can use it.
  for (int k = 0; k < NbreVariab; ++k) {
    const int c = indexVariab[static_cast<std::size_t>(k)];
    Tgrandeur* g = grandeurs[c];
    if (!g) continue;
    TVecteur& valeurs = p.ValeurVar[c];
    switch (g->fonct.genreC) {
      case g_experimentale: {
        // Without an uncertainty expression the row keeps its uncertainty.
        double u = p.incertPoint(c, r);
        CalculIncertitudeExp(*g, u);
        p.setIncertPoint(c, r, u);
        break;
      }
      case g_fonction:
      case g_equation: {
        double v;
        try {
          v = CalculElement(g->fonct.calcul);
        } catch (...) {
          v = NaN;
        }
        g->valeurCourante = v;
        // The column holds the imposed unit while valeurCourante stays in SI: v = 0.005 with
        // coeffSI 0.001 is stored as 5.
        if (ligne < valeurs.size())
          valeurs[ligne] = (UniteSI && g->UniteImposee) ? v / g->coeffSI : v;
        double u = NaN;
        try {
          CalculIncertitudeFonct(*g, u);
        } catch (...) {
          u = NaN;
        }
        p.setIncertPoint(c, r, u);
        g->IncertCourante = u;
        break;
      }
      // Other kinds keep their value in the column; only their uncertainty is cleared.
      default:
        p.setIncertPoint(c, r, NaN);
        break;
    }
  }
  p.ModifiedP = true;
  if (courante && courante != &p) {
    courante->AffecteVariableP(false);
    courante->AffecteConstParam(false);
  }
}

void ParametresLissage(const Telement* eDegre, const Telement* eNombre, int& degre, int& nombre) {
  degre = DegreDerivee;
  if (eDegre) {
    const double d = CalculElement(eDegre);
    const int n = arrondiEntier(d, 0);
    if (std::isfinite(d) && n >= 1 && n <= 3) degre = n;
  }
  nombre = NbreDerivee;
  if (eNombre) {
    const double v = CalculElement(eNombre);
    if (std::isfinite(v)) {
      nombre = arrondiEntier(v);
      // Parity comes before the cap: 14 becomes 15 and is kept, 16 becomes 17 and falls back to
      // NbreDerivee.
      if (nombre % 2 == 0) ++nombre;
      if (nombre > 15) nombre = NbreDerivee;
    }
  }
  // Applied last, so the default and negative requests are raised too.
  const int minimum = PointsMiniDerivee(degre);
  if (nombre < minimum) nombre = minimum;
}

TcodeGrandeur IndexVarInit(const Tgrandeur& g) {
  const TcodeGrandeur i = IndexNom(g.nom + "[0]");
  if (i != GrandeurInconnue) return i;
  return IndexNom(g.nom + "0");
}
