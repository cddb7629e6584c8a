// Complex sub-expressions rewritten as real trees.
#include "document/complexearbre.h"

#include "document/compilateur.h"

#include <cmath>

#include "numeric/vecteur.h"

namespace {

using F = TCodeFonction;

Pelement S(char16_t op, Pelement g, Pelement d) { return OperateurSimplifie(op, g, d); }
Pelement FS(F code, Pelement e) { return FonctionSimplifiee(code, e); }
Pelement Copie(const Telement* e) { return CopieElement(e); }

[[noreturn]] void operateurInterdit() { throw ECompile("Operateur interdit dans les complexes"); }
[[noreturn]] void exposantInterdit() {
  throw ECompile("Exposant uniquement entier à l'intérieur des complexes");
}
[[noreturn]] void fonctionInterdite() { throw ECompile("Fonction interdite dans les complexes"); }

// An angle in radians (the imaginary part of an exponent) in the user's
// angle unit, so that SIN and COS, which read the user's unit, see the right
// angle in degree mode too.
Pelement VersAngle(Pelement radians) {
  // The shared zero goes back unwrapped, so that FS still meets a plain constant when it builds
  // the sine or cosine around it.
  if (radians == elementZero) return radians;
  return ElementFonction(F::angle, radians);
}

bool estJ(const Telement* e) { return e && e->TypeElement == TCodeElement::RacineMoinsUn; }

// An operator or function element that the rewriting must look inside.
bool estComplexe(const Telement* e) {
  // A lone j gives false here, since it is neither an operator nor a function. That is why the
  // rewriting functions test estJ before they call this.
  return (e->TypeElement == TCodeElement::Operateur || e->TypeElement == TCodeElement::Fonction) &&
         ContientJ(e);
}

// Accepts the four arithmetic operators, and ^ when the exponent is a literal number. Only the
// kind of the exponent element is tested: z^2 passes, while z^n with a quantity n, or 2^j, is
// refused. The part, modulus and argument functions rely on this to treat their default operator
// case as a power.
void verifieOperateur(const Telement* z) {
  switch (z->CodeOp) {
    case opPlus: case opMoins: case opFois: case opDivise: return;
    case opPuissance:
      if (z->OperD->TypeElement != TCodeElement::Nombre) exposantInterdit();
      return;
    default: operateurInterdit();
  }
}

// Checks a complex tree before anything is built, so that a refused form
// raises before any element is allocated.
void verifieComplexe(const Telement* z) {
  // A subtree without j ends the descent, so what it contains is not restricted: sin(x) + j is
  // accepted, whereas sin(j*x) is refused by the function switch below.
  if (!z || !estComplexe(z)) return;
  if (z->TypeElement == TCodeElement::Operateur) {
    verifieOperateur(z);
    verifieComplexe(z->OperG);
    verifieComplexe(z->OperD);
    return;
  }
  switch (z->CodeF) {
    case F::oppose: case F::inverse: case F::Carre: case F::racine: case F::exponentielle:
      verifieComplexe(z->Operand);
      return;
    default: fonctionInterdite();
  }
}

}  // namespace

// Walks the tree and stops at the first j found. A nil element holds none, so optional operands
// can be passed without a test.
bool ContientJ(const Telement* e) {
  if (!e) return false;
  switch (e->TypeElement) {
    case TCodeElement::RacineMoinsUn: return true;
    case TCodeElement::Operateur: return ContientJ(e->OperG) || ContientJ(e->OperD);
    case TCodeElement::Fonction: return ContientJ(e->Operand);
    case TCodeElement::FonctionGlb: return ContientJ(e->OperandGlb);
    case TCodeElement::IfThenElse:
      return ContientJ(e->test) || ContientJ(e->positif) || ContientJ(e->negatif);
    case TCodeElement::PieceWise:
      return ContientJ(e->PWtest) || ContientJ(e->PWthen) || ContientJ(e->PWtestElse);
    default: return false;
  }
}

// Builds (a op2 b) op1 (c op2 d). With opMoins and opFois this is a*b - c*d, the shape of the real
// part of a product.
Pelement CombineProduits(char16_t op1, char16_t op2, Pelement a, Pelement b, Pelement c,
                         Pelement d) {
  return S(op1, S(op2, a, b), S(op2, c, d));
}

Pelement SommeCarres(Pelement p, Pelement q) { return S(opPlus, FS(F::Carre, p), FS(F::Carre, q)); }

// ---- Real and imaginary parts ----------------------------------------------------

namespace {

// |a|^b times trig(b arg a): the real part (cosinus) or the imaginary part
// (sinus) of a^b for a number b.
Pelement PartiePuissance(const Telement* a, const Telement* b, F trig) {
  // Polar form: a^b has modulus |a|^b and argument b*arg(a). For a = 1 + j and b = 2 the modulus
  // is 2 and the angle a quarter turn, so the real part is 0 and the imaginary part 2.
  // ArgumentComplexe already answers in the user's angle unit, so VersAngle must not be applied
  // again.
  Pelement puissance = ElementOperateur(opPuissance, ModuleComplexe(a), Copie(b));
  Pelement angle = ElementOperateur(opFois, ArgumentComplexe(a), Copie(b));
  return S(opFois, puissance, FS(trig, angle));
}

}  // namespace

// Builds a new tree for Re(z) and only reads z. It calls itself and PartieImaginaireArbre on the
// operands, because a product, a quotient or a square mixes both parts. Forms the switches do not
// know raise ECompile, possibly after some elements exist, which is why ArbreReel runs
// verifieComplexe first.
Pelement PartieReelleArbre(const Telement* z) {
  if (estJ(z)) return elementZero;
  // A subtree without j is its own real part.
  if (!estComplexe(z)) return Copie(z);
  if (z->TypeElement == TCodeElement::Operateur) {
    verifieOperateur(z);
    const Telement* a = z->OperG;
    const Telement* b = z->OperD;
    switch (z->CodeOp) {
      case opPlus:
      case opMoins: return S(z->CodeOp, PartieReelleArbre(a), PartieReelleArbre(b));
      case opFois:
        // Re(ab) = Re a * Re b - Im a * Im b. For (1 + 2j)(3 + 4j) this is 3 - 8 = -5.
        return CombineProduits(opMoins, opFois, PartieReelleArbre(a), PartieReelleArbre(b),
                               PartieImaginaireArbre(a), PartieImaginaireArbre(b));
      case opDivise: {
        Pelement rb = PartieReelleArbre(b);
        Pelement ib = PartieImaginaireArbre(b);
        // Dividing by a pure imaginary j*ib swaps the parts: the real part is Im(a)/ib. The test
        // compares pointers, so it recognises the shared elementZero and not an expression that
        // merely evaluates to zero; that one takes the general formula below.
        if (rb == elementZero) return S(opDivise, PartieImaginaireArbre(a), ib);
        if (ib == elementZero) return S(opDivise, PartieReelleArbre(a), rb);
        // General case, multiplying by the conjugate of b. For (1 + 2j)/(3 + 4j) it gives (1*3 +
        // 2*4)/(9 + 16) = 11/25. The numerator takes copies of rb and ib because the originals go
        // into the denominator, and one element must not hang in two places of the tree.
        Pelement num = CombineProduits(opPlus, opFois, PartieReelleArbre(a), Copie(rb),
                                       PartieImaginaireArbre(a), Copie(ib));
        return S(opDivise, num, SommeCarres(rb, ib));
      }
      default: return PartiePuissance(a, b, F::cosinus);  // ^ with a number exponent
    }
  }
  const Telement* u = z->Operand;
  switch (z->CodeF) {
    case F::oppose: return FS(F::oppose, PartieReelleArbre(u));
    case F::inverse:
      // 1/u is the conjugate of u over |u|². For u = 3 + 4j the real part is 3/25 and the
      // imaginary part, built in PartieImaginaireArbre, is -4/25.
      return S(opDivise, PartieReelleArbre(u), FS(F::Carre, ModuleComplexe(u)));
    case F::Carre:
      return S(opMoins, FS(F::Carre, PartieReelleArbre(u)), FS(F::Carre, PartieImaginaireArbre(u)));
    case F::racine:
      // The root has modulus √|u| and half the argument of u. For u = 2j that is √2 * cos(45°) =
      // 1, and the sine in the imaginary part gives 1 as well, so √(2j) = 1 + j.
      return S(opFois, FS(F::racine, ModuleComplexe(u)),
               FS(F::cosinus, S(opFois, ArgumentComplexe(u), ElementNombre(0.5))));
    case F::exponentielle:
      // exp(r + j*i) = exp(r) * (cos i + j sin i). Here i is a plain number of radians, unlike the
      // results of ArgumentComplexe, so it needs VersAngle before the cosine.
      return S(opFois, FS(F::cosinus, VersAngle(PartieImaginaireArbre(u))),
               FS(F::exponentielle, PartieReelleArbre(u)));
    default: fonctionInterdite();
  }
}

// Counterpart of PartieReelleArbre, with the same order of tests and the same accepted forms. A
// subtree without j yields the shared elementZero itself, and the zero tests of the quotient and
// of the modulus depend on getting that very pointer.
Pelement PartieImaginaireArbre(const Telement* z) {
  if (estJ(z)) return elementUn;
  if (!estComplexe(z)) return elementZero;
  if (z->TypeElement == TCodeElement::Operateur) {
    verifieOperateur(z);
    const Telement* a = z->OperG;
    const Telement* b = z->OperD;
    switch (z->CodeOp) {
      case opPlus:
      case opMoins: return S(z->CodeOp, PartieImaginaireArbre(a), PartieImaginaireArbre(b));
      case opFois:
        // Im(ab) = Im a * Re b + Im b * Re a. For (1 + 2j)(3 + 4j) this is 6 + 4 = 10.
        return CombineProduits(opPlus, opFois, PartieImaginaireArbre(a), PartieReelleArbre(b),
                               PartieImaginaireArbre(b), PartieReelleArbre(a));
      case opDivise: {
        Pelement rb = PartieReelleArbre(b);
        Pelement ib = PartieImaginaireArbre(b);
        if (ib == elementZero) return S(opDivise, PartieImaginaireArbre(a), rb);
        // With b = j*ib, Im(a/b) is -Re(a)/ib: 1/(2j) is -0.5j.
        if (rb == elementZero) return FS(F::oppose, S(opDivise, PartieReelleArbre(a), ib));
        // The order of the subtraction sets the sign: Re b * Im a - Re a * Im b. For (1 + 2j)/(3 +
        // 4j) this is 6 - 4 = 2, over 25.
        Pelement num = CombineProduits(opMoins, opFois, Copie(rb), PartieImaginaireArbre(a),
                                       PartieReelleArbre(a), Copie(ib));
        return S(opDivise, num, SommeCarres(rb, ib));
      }
      default: return PartiePuissance(a, b, F::sinus);
    }
  }
  const Telement* u = z->Operand;
  switch (z->CodeF) {
    case F::oppose: return FS(F::oppose, PartieImaginaireArbre(u));
    case F::inverse:
      return S(opDivise, FS(F::oppose, PartieImaginaireArbre(u)), FS(F::Carre, ModuleComplexe(u)));
    case F::Carre:
      return S(opFois, elementDeux, S(opFois, PartieReelleArbre(u), PartieImaginaireArbre(u)));
    case F::racine:
      return S(opFois, FS(F::racine, ModuleComplexe(u)),
               FS(F::sinus, S(opFois, ArgumentComplexe(u), ElementNombre(0.5))));
    case F::exponentielle:
      return S(opFois, FS(F::exponentielle, PartieReelleArbre(u)),
               FS(F::sinus, VersAngle(PartieImaginaireArbre(u))));
    default: fonctionInterdite();
  }
}

// ---- Modulus and argument -----------------------------------------------------------

Pelement ModuleComplexe(const Telement* z) {
  if (estJ(z)) return elementUn;
  if (z->TypeElement == TCodeElement::Nombre) return ElementNombre(std::fabs(z->Valeur));
  // The sign of a real subexpression is known only when it is evaluated, so an absolute value
  // stays in the tree.
  if (!estComplexe(z)) return FS(F::absolue, Copie(z));
  if (z->TypeElement == TCodeElement::Operateur) {
    verifieOperateur(z);
    const Telement* a = z->OperG;
    const Telement* b = z->OperD;
    switch (z->CodeOp) {
      case opFois:
      // The modulus of a product or quotient follows from the moduli of its operands. The parts of
      // a and b are not multiplied out, which keeps the tree small.
      case opDivise: return S(z->CodeOp, ModuleComplexe(a), ModuleComplexe(b));
      case opPlus:
      case opMoins: {
        Pelement p = S(z->CodeOp, PartieReelleArbre(a), PartieReelleArbre(b));
        Pelement q = S(z->CodeOp, PartieImaginaireArbre(a), PartieImaginaireArbre(b));
        // When one part is the shared zero, the modulus is the absolute value of the other,
        // without squares and a root. For 3 + j both parts remain and the result is √(9 + 1).
        if (q == elementZero) return FS(F::absolue, p);
        if (p == elementZero) return FS(F::absolue, q);
        return FS(F::racine, SommeCarres(p, q));
      }
      default: return S(opPuissance, ModuleComplexe(a), Copie(b));
    }
  }
  const Telement* u = z->Operand;
  switch (z->CodeF) {
    case F::oppose: return ModuleComplexe(u);
    case F::inverse: return FS(F::inverse, ModuleComplexe(u));
    // |u²| = Re² + Im², so no root is needed: 25 for u = 3 + 4j. The root case below takes two
    // roots of the same sum, giving √5.
    case F::Carre: return SommeCarres(PartieReelleArbre(u), PartieImaginaireArbre(u));
    case F::racine:
      return FS(F::racine, FS(F::racine, SommeCarres(PartieReelleArbre(u), PartieImaginaireArbre(u))));
    // The imaginary part of the exponent only turns the result and leaves its modulus alone.
    case F::exponentielle: return FS(F::exponentielle, PartieReelleArbre(u));
    default: fonctionInterdite();
  }
}

Pelement ArgumentComplexe(const Telement* z) {
  // The argument of j is a quarter turn, given in radians and converted to the user's unit.
  if (estJ(z)) return ElementFonction(F::angle, ElementNombre(1.5707963267948966));
  if (z->TypeElement == TCodeElement::Nombre)
    return z->Valeur < 0 ? ElementFonction(F::angle, elementPi) : elementZero;
  if (!estComplexe(z)) return ElementFonction(F::argument, Copie(z));
  if (z->TypeElement == TCodeElement::Operateur) {
    verifieOperateur(z);
    const Telement* a = z->OperG;
    const Telement* b = z->OperD;
    switch (z->CodeOp) {
      // Arguments combine with the angle operators rather than + and -, since a plain sum of two
      // arguments can leave the one-turn range.
      case opFois: return S(opSommeAngle, ArgumentComplexe(a), ArgumentComplexe(b));
      case opDivise: return S(opDiffAngle, ArgumentComplexe(a), ArgumentComplexe(b));
      case opPlus:
      case opMoins:
        // opAngle takes the imaginary part first, then the real part. Both are passed rather than
        // their ratio, which would be 1 for 1 + j and for -1 - j alike and lose the quadrant.
        return S(opAngle, S(z->CodeOp, PartieImaginaireArbre(a), PartieImaginaireArbre(b)),
                 S(z->CodeOp, PartieReelleArbre(a), PartieReelleArbre(b)));
      default: return S(opFois, Copie(b), ArgumentComplexe(a));
    }
  }
  const Telement* u = z->Operand;
  switch (z->CodeF) {
    case F::oppose:
      // Negating both parts turns the angle by half a turn and keeps the quadrant right. Negating
      // the angle would give the conjugate's argument instead.
      return S(opAngle, FS(F::oppose, PartieImaginaireArbre(u)),
               FS(F::oppose, PartieReelleArbre(u)));
    case F::inverse: return FS(F::oppose, ArgumentComplexe(u));
    case F::Carre: return S(opFois, elementDeux, ArgumentComplexe(u));
    case F::racine:
      return S(opFois, ElementNombre(0.5),
               S(opAngle, PartieImaginaireArbre(u), PartieReelleArbre(u)));
    case F::exponentielle: {
      // arg(exp(u)) is Im(u), in the user's unit and brought back into one
      // turn like every other argument.
      Pelement i = PartieImaginaireArbre(u);
      if (i == elementZero) return i;
      // Adding zero through opSommeAngle is what brings the angle back into one turn.
      // ElementOperateur builds it directly, because a simplification that dropped the zero term
      // would drop this reduction too.
      return ElementOperateur(opSommeAngle, VersAngle(i), elementZero);
    }
    default: fonctionInterdite();
  }
}

// ---- Size of the rewriting ------------------------------------------------------------

namespace {

// Elements the rewriting of z makes, at most, for its real part, imaginary
// part, modulus and argument. A part is built from both parts of each
// operand, so that a product of n complex factors grows like 2^n: the count
// is known before anything is built, and a rewriting too large is refused.
struct TtaillesComplexe {
  // Held as double because the counts can double at each factor: a long product would overflow an
  // integer, while a double only grows towards infinity and still fails the limit test.
  double r, i, m, a;
};

double nbreElements(const Telement* e) {
  if (!e) return 0;
  switch (e->TypeElement) {
    case TCodeElement::Operateur: return 1 + nbreElements(e->OperG) + nbreElements(e->OperD);
    case TCodeElement::Fonction: return 1 + nbreElements(e->Operand);
    case TCodeElement::FonctionGlb:
      return 1 + nbreElements(e->OperandGlb) + nbreElements(e->OperandDebut) +
             nbreElements(e->OperandFin);
    case TCodeElement::IfThenElse:
      return 1 + nbreElements(e->test) + nbreElements(e->positif) + nbreElements(e->negatif);
    case TCodeElement::PieceWise:
      return 1 + nbreElements(e->PWtest) + nbreElements(e->PWthen) + nbreElements(e->PWtestElse);
    case TCodeElement::GrandeurIndicee:
      return 1 + nbreElements(e->IndexLigne) + nbreElements(e->indexPage);
    default: return 1;
  }
}

// Follows the cases of the four rewriting functions, adding the elements each one creates to the
// sizes of its operands. It must be kept in step with them. It raises nothing, and its default
// cases assume that verifieComplexe has already refused other operators and functions.
TtaillesComplexe taillesComplexe(const Telement* z) {
  if (estJ(z) || z->TypeElement == TCodeElement::Nombre) return {1, 1, 1, 2};
  if (!estComplexe(z)) {
    const double n = nbreElements(z);
    // Without j, the real part is a copy of n elements, the imaginary part a single zero, and the
    // modulus and argument each a function around a copy.
    return {n, 1, n + 1, n + 1};
  }
  if (z->TypeElement == TCodeElement::Operateur) {
    const TtaillesComplexe A = taillesComplexe(z->OperG);
    switch (z->CodeOp) {
      case opPlus:
      case opMoins: {
        const TtaillesComplexe B = taillesComplexe(z->OperD);
        const double t = A.r + B.r + A.i + B.i;
        return {A.r + B.r + 1, A.i + B.i + 1, t + 6, t + 3};
      }
      case opFois: {
        const TtaillesComplexe B = taillesComplexe(z->OperD);
        // Four operand parts, two products and one sum or difference. j*j counts 1+1+1+1+3 = 7 for
        // each part, and j*j*j counts 7+7+1+1+3 = 19.
        const double t = A.r + B.r + A.i + B.i + 3;
        return {t, t, A.m + B.m + 1, A.a + B.a + 1};
      }
      case opDivise: {
        const TtaillesComplexe B = taillesComplexe(z->OperD);
        // The parts of the divisor count twice, once in the numerator and once in the sum of
        // squares below it.
        const double t = A.r + A.i + 2 * (B.r + B.i) + 8;
        return {t, t, A.m + B.m + 1, A.a + B.a + 1};
      }
      default: {  // ^ with a number exponent
        const double nb = nbreElements(z->OperD);
        const double t = A.m + A.a + 2 * nb + 5;
        return {t, t, A.m + nb + 1, A.a + nb + 1};
      }
    }
  }
  const TtaillesComplexe U = taillesComplexe(z->Operand);
  switch (z->CodeF) {
    case F::oppose: return {U.r + 1, U.i + 1, U.m, U.r + U.i + 3};
    case F::inverse: return {U.r + U.m + 2, U.i + U.m + 3, U.m + 1, U.a + 1};
    case F::Carre: return {U.r + U.i + 3, U.r + U.i + 2, U.r + U.i + 3, U.a + 2};
    case F::racine: return {U.m + U.a + 4, U.m + U.a + 4, U.r + U.i + 5, U.r + U.i + 3};
    default: return {U.r + U.i + 4, U.r + U.i + 4, U.r + 1, U.i + 3};  // exp
  }
}

}  // namespace

void VerifieTailleComplexe(const Telement* z, TCodeFonction partie) {
  if (!z) return;
  const TtaillesComplexe t = taillesComplexe(z);
  double n = t.m;
  switch (partie) {
    case F::reelle: n = t.r; break;
    case F::imaginaire: n = t.i; break;
    case F::argument: n = t.a; break;
    default: break;
  }
  // Written as a negated <= so that a NaN count would be refused as well as one that is too large.
  if (!(n <= NbreMaxElementsComplexe)) throw ECompile("Expression trop compliquée");
}

// ---- Whole expression ----------------------------------------------------------------

Pelement ArbreReel(const Telement* e) {
  if (!e) return nullptr;
  switch (e->TypeElement) {
    case TCodeElement::Operateur: {
      Pelement g = ArbreReel(e->OperG);
      Pelement d;
      try {
        d = ArbreReel(e->OperD);
      } catch (...) {
        // The left operand is already built when the right one raises. Nothing else holds it yet,
        // so it is freed before the error goes on.
        LibereElement(g);
        throw;
      }
      return ElementOperateur(e->CodeOp, g, d);
    }
    case TCodeElement::Fonction:
      switch (e->CodeF) {
        case F::absolue: case F::reelle: case F::imaginaire: case F::argument:
          // The form is checked before the size, since taillesComplexe counts an unknown operator
          // as a power. Both run before the rewriting allocates anything.
          verifieComplexe(e->Operand);
          VerifieTailleComplexe(e->Operand, e->CodeF);
          break;
        default: break;
      }
      switch (e->CodeF) {
        case F::absolue: return ModuleComplexe(e->Operand);
        case F::reelle: return PartieReelleArbre(e->Operand);
        case F::imaginaire: return PartieImaginaireArbre(e->Operand);
        case F::argument: return ArgumentComplexe(e->Operand);
        // Other functions stay in place around their rewritten operand. A j directly inside one,
        // as in sin(j), therefore reaches the default case below and is refused.
        default: return ElementFonction(e->CodeF, ArbreReel(e->Operand));
      }
    case TCodeElement::Nombre:
    case TCodeElement::Grandeur:
    case TCodeElement::IfThenElse:
    case TCodeElement::PieceWise:
    // Plain readings of a quantity hold no j either.
    case TCodeElement::GrandeurIndicee:
    case TCodeElement::Incert:
    case TCodeElement::grandeurEuler: return Copie(e);
    // A j met here was not enclosed in Re, Im, Arg or Abs, so the whole expression would not have
    // a real value.
    default: throw ECompile("Le résultat doit être réel (Re;Im;Arg;Abs)");
  }
}
