/*
 * Evaluates an expression tree to a complex number at the currently bound values. ValeurComplexe
 * walks the tree recursively, handing operators and functions to two local helpers and global
 * functions to ValeurComplexeGlb. That last one takes its arguments through the real evaluator
 * CalculElement, so its results have a zero imaginary part. Leaves read the current values held by
 * the quantities, so a caller must set those before asking for a value. What has no complex value
 * here, or a missing operand, generally comes out as NaN rather than as an error.
 */
#include "document/filtrecomplexe.h"

#include <cmath>
#include <limits>

#include "document/compilateur.h"
#include "document/evaluateur.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "numeric/entier.h"
#include "numeric/fmath.h"
#include "numeric/lois.h"
#include "numeric/reels.h"

namespace {


constexpr Tcomplexe complexeUn{1, 0};
constexpr Tcomplexe complexeJ{0, 1};

Tcomplexe reel(double x) { return {x, 0}; }

// Real value of an optional operand (NaN when absent).
double valeurReelle(const Telement* e) { return e ? CalculElement(e) : NaN; }

// Entry k of v, NaN outside it.
double entreeVecteur(const TVecteur& v, double k) {
  // Rounding to an integer is meaningful only for a finite k, so NaN and infinities leave first.
  if (!std::isfinite(k)) return NaN;
  const std::int64_t i = arrondiEntier64(k);
  // The negative test must come before the cast to size_t, where -1 would become a huge index.
  if (i < 0 || i >= static_cast<std::int64_t>(v.size())) return NaN;
  return v[static_cast<std::size_t>(i)];
}

// Both operands are evaluated before the operator is looked at. Sums, products, quotients and
// powers use the full complex values; comparisons and bitwise operators use real parts only.
void valeurOperateur(const Telement* e, Tcomplexe& z) {
  Tcomplexe a, b;
  ValeurComplexe(e->OperG, a);
  ValeurComplexe(e->OperD, b);
  switch (e->CodeOp) {
    case opPlus: ComplexeSomme(a, b, z); return;
    case opMoins:
    // An equality is valued as left minus right, so it is zero when both sides agree: 5 = 3 gives
    // 2.
    case opEgal: ComplexeDifference(a, b, z); return;
    case opFois: ComplexeProduit(a, b, z); return;
    case opDivise: ComplexeQuotient(a, b, z); return;
    case opPuissance: ComplexePuissance(a, b, z); return;
    case opInf:
    case opSup:
    case opInfEgal:
    case opSupEgal: {
      // Every comparison with NaN is false in C++, so without this test an undefined operand would
      // give 0 instead of NaN.
      if (std::isnan(a.re) || std::isnan(b.re)) {
        z = reel(NaN);
        return;
      }
      bool vrai = false;
      switch (e->CodeOp) {
        case opInf: vrai = a.re < b.re; break;
        case opSup: vrai = a.re > b.re; break;
        case opInfEgal: vrai = a.re <= b.re; break;
        default: vrai = a.re >= b.re; break;
      }
      z = reel(vrai ? 1 : 0);
      return;
    }
    case opEt:
    case opOu:
    case opOuExclusif:
    case opNonEt:
    case opModulo:
      // Bitwise on the rounded real parts; MOD by zero raises.
      if (!std::isfinite(a.re) || !std::isfinite(b.re)) {
        z = reel(NaN);
        return;
      }
      // Only the real parts are passed on, so 6+2i counts as 6.
      z = reel(ValeurOperateur(e->CodeOp, a.re, b.re));
      return;
    default:  // angle operators: no complex value
      z = complexeNaN;
      return;
  }
}

// z holds the operand and then receives the result, so the complex routines called here must
// accept an output that is also an input.
void valeurFonction(const Telement* e, Tcomplexe& z) {
  ValeurComplexe(e->Operand, z);
  switch (e->CodeF) {
    case TCodeFonction::absolue: z = reel(ComplexeModule(z)); return;
    case TCodeFonction::oppose: z = {-z.re, -z.im}; return;
    case TCodeFonction::inverse: ComplexeQuotient(complexeUn, z, z); return;
    case TCodeFonction::Carre: ComplexeProduit(z, z, z); return;
    case TCodeFonction::racine: ComplexeRacine(z, z); return;
    case TCodeFonction::exponentielle: ComplexeExp(z, z); return;
    case TCodeFonction::reelle: z.im = 0; return;
    // The imaginary part stays in z.im: 3+4i gives 0+4i, not the real number 4.
    case TCodeFonction::imaginaire: z.re = 0; return;
    case TCodeFonction::argument: z = reel(ComplexeArgument(z)); return;
    default:
      // The real function of the built-in table on the real part (NaN and
      // infinities give NaN, as in the real evaluator).
      z = reel(std::isfinite(z.re) ? fonctionsReelles[e->CodeF](z.re) : NaN);
      return;
  }
}

}  // namespace

void ValeurComplexe(const Telement* e, Tcomplexe& z) {
  if (!e) {
    z = complexeNaN;
    return;
  }
  z.im = 0;
  switch (e->TypeElement) {
    case TCodeElement::Nombre: z = reel(e->Valeur); return;
    case TCodeElement::Grandeur:
      if (!e->Pvar) {
        z = complexeNaN;
        return;
      }
      z = {static_cast<double>(e->Pvar->valeurCourante), e->Pvar->valeurCouranteIm};
      return;
    case TCodeElement::Incert:
      z = e->Pvar ? reel(e->Pvar->IncertCourante) : complexeNaN;
      return;
    case TCodeElement::RacineMoinsUn: z = complexeJ; return;
    case TCodeElement::IfThenElse: {
      Tcomplexe t;
      ValeurComplexe(e->test, t);
      // Only the chosen branch is evaluated. The test's imaginary part is ignored, and a NaN test
      // is not > 0, so it selects negatif.
      ValeurComplexe(t.re > 0 ? e->positif : e->negatif, z);
      return;
    }
    case TCodeElement::PieceWise: {
      // Without a PWtest, t keeps -1 and control goes to PWtestElse.
      Tcomplexe t = reel(-1);
      if (e->PWtest) ValeurComplexe(e->PWtest, t);
      ValeurComplexe(t.re > 0 ? e->PWthen : e->PWtestElse, z);
      return;
    }
    case TCodeElement::FonctionGlb: z = ValeurComplexeGlb(e); return;
    case TCodeElement::Operateur: valeurOperateur(e, z); return;
    case TCodeElement::Fonction: valeurFonction(e, z); return;
    default:  // indexed quantities, Euler values, loops, texts
      z = complexeNaN;
      return;
  }
}

Tcomplexe ValeurComplexeGlb(const Telement* e) {
  if (!e || e->TypeElement != TCodeElement::FonctionGlb) return complexeNaN;
  switch (e->CodeFglb) {
    case TCodeFonctionGlb::cCnp: {
      const double G = valeurReelle(e->OperandGlb), D = valeurReelle(e->OperandDebut);
      if (!std::isfinite(G) || !std::isfinite(D)) return reel(NaN);
      return reel(Combinaison(arrondiEntier(D), arrondiEntier(G)));
    }
    case TCodeFonctionGlb::cBessel: {
      const double G = valeurReelle(e->OperandGlb), D = valeurReelle(e->OperandDebut);
      // Only G is rounded to an integer, so only G has to be finite; D is passed as it is.
      if (!std::isfinite(G)) return reel(NaN);
      return reel(FonctionBesselJ(D, arrondiEntier(G)));
    }
    case TCodeFonctionGlb::cPeigne:
      return reel(FonctionPeigne(valeurReelle(e->OperandDebut), valeurReelle(e->OperandGlb)));
    case TCodeFonctionGlb::cCreneau:
    case TCodeFonctionGlb::cTriangle: {
      const double G = valeurReelle(e->OperandGlb), D = valeurReelle(e->OperandDebut);
      // r stays at 0.5 when the third operand is absent or evaluates to NaN.
      double r = 0.5;
      if (e->OperandFin) {
        const double F = CalculElement(e->OperandFin);
        if (!std::isnan(F)) r = F;
      }
      return reel(e->CodeFglb == TCodeFonctionGlb::cCreneau ? SignalCreneau(G, D, r)
                                                             : SignalTriangle(G, D, r));
    }
    case TCodeFonctionGlb::cBitAlea: {
      const double G = valeurReelle(e->OperandGlb), D = valeurReelle(e->OperandDebut);
      int b = 1;
      if (e->OperandFin) {
        b = arrondiEntier(CalculElement(e->OperandFin), 1);
        // b is kept within 1..8: 0 becomes 1 and 12 becomes 8.
        if (b < 1) b = 1;
        if (b > 8) b = 8;
      }
      return reel(BitAleatoire(G, D, b));
    }
    case TCodeFonctionGlb::FonctionPage: {
      // Entry n of the page-index vector; n is checked against the vector.
      const Tgrandeur* iPage = grandeurs[IndexIPage];
      const double n = valeurReelle(e->OperandGlb);
      // Written as a negated range so that a NaN n, which fails both comparisons, is rejected too.
      if (!iPage || !(n > -0.5 && n < MaxPages + 0.5)) return reel(NaN);
      return reel(entreeVecteur(iPage->valeur.vecteur(), n));
    }
    case TCodeFonctionGlb::PythonVar:
    case TCodeFonctionGlb::PythonConst:
      return reel(e->varx ? static_cast<double>(e->varx->valeurCourante) : NaN);
    case TCodeFonctionGlb::grandeurPage: {
      // The current value of X on page n; n and X's slot are checked.
      const double n = valeurReelle(e->OperandGlb);
      if (!std::isfinite(n)) return reel(NaN);
      const std::int64_t page = arrondiEntier64(n);
      const int slot = indexDeGrandeur(e->varx);
      // Pages count from 1. The bounds are tested before pages[page] is read, and the slot before
      // it indexes ValeurCourante; the 64-bit page keeps a large n from wrapping into the valid
      // range.
      if (page < 1 || page > NbrePages || !pages[page] || slot >= GrandeurInconnue)
        return reel(NaN);
      return reel(pages[page]->ValeurCourante[slot]);
    }
    // Other global functions give 1 here, not NaN.
    default: return complexeUn;
  }
}
