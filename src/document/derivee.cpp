// Symbolic derivative and tree analysis.
#include "document/derivee.h"

#include <algorithm>
#include <bitset>
#include <cmath>

#include "document/compilateur.h"
#include "document/grandeur.h"
#include "document/repertoire.h"
#include "numeric/reels.h"

namespace {

using F = TCodeFonction;
using G = TCodeFonctionGlb;

// S and FS go through the simplifying constructors, EF and EO build the node as given. C copies,
// so that a derivative does not share the nodes of its source tree.
Pelement S(char16_t op, Pelement g, Pelement d) { return OperateurSimplifie(op, g, d); }
Pelement FS(F code, Pelement e) { return FonctionSimplifiee(code, e); }
Pelement EF(F code, Pelement e) { return ElementFonction(code, e); }
Pelement EO(char16_t op, Pelement g, Pelement d) { return ElementOperateur(op, g, d); }
Pelement C(const Telement* e) { return CopieElement(e); }
// Number of user angle units in one radian (180/pi in degree mode, else 1).
Pelement facteurAngle() { return EF(F::UtilisateurToRadian, elementUn); }

// True when e is the quantity x itself, not an expression that contains it.
bool estGrandeurSur(const Telement* e, const Tgrandeur* x) {
  return e && e->TypeElement == TCodeElement::Grandeur && e->Pvar == x;
}

// g of the chain rule D(f(u)) = D(u) * g.
Pelement facteurFonction(const Telement* n, const Telement* u) {
  // Cases that assign g and break reach the angle correction at the end; cases that return have a
  // factor that needs no further correction. A new trigonometric case must therefore assign g.
  Pelement g;
  switch (n->CodeF) {
    case F::absolue: return EF(F::signe, C(u));
    // -1/u^2, so -0.25 for u = 2.
    case F::inverse: return FS(F::oppose, FS(F::inverse, FS(F::Carre, C(u))));
    case F::ArcTangente: g = EF(F::inverse, S(opPlus, elementUn, EF(F::Carre, C(u)))); break;
    case F::fractionnaire:
    case F::SexaToDeci:
    // These functions are given slope 1, so the derivative of u passes through unchanged.
    case F::reelle: return elementUn;
    case F::Carre: return EO(opFois, elementDeux, C(u));
    // 1/(2 SQRT(u)): 1/6 for u = 9.
    case F::racine: return FS(F::inverse, EO(opFois, elementDeux, FS(F::racine, C(u))));
    // The exponential is its own factor, so the whole node is copied, not just its operand.
    case F::exponentielle: return C(n);
    case F::lognep: return FS(F::inverse, C(u));
    case F::logdec: return EO(opDivise, ElementNombre(1 / std::log(10.0)), C(u));
    case F::sinus: g = EF(F::cosinus, C(u)); break;
    case F::cosinus: g = EF(F::oppose, EF(F::sinus, C(u))); break;
    case F::tangente: g = S(opPlus, elementUn, EF(F::Carre, EF(F::tangente, C(u)))); break;
    case F::sinusCardinal: g = EF(F::derSinCardinal, C(u)); break;
    case F::derSinCardinal: {
      // d/dt[(t cos t - sin t)/t^2] = -(SINC(t) + 2 SC1(t)/t), t in radians
      Pelement surT = EO(opDivise, EF(F::derSinCardinal, C(u)), C(u));
      // u is in degrees here while the formula divides by t in radians; dividing by u and
      // multiplying by 180/pi gives the division by t.
      if (AngleEnDegre) surT = EO(opFois, surT, facteurAngle());
      g = EF(F::oppose, EO(opPlus, EF(F::sinusCardinal, C(u)), EO(opFois, elementDeux, surT)));
      break;
    }
    case F::BesselCardinal: g = EF(F::derBesselCardinal, C(u)); break;
    case F::derBesselCardinal: {
      // f = J1(t)/t, f' = -J2(t)/t, f'' = -f - 3 f'/t
      Pelement surT = EO(opDivise, EF(F::derBesselCardinal, C(u)), C(u));
      if (AngleEnDegre) surT = EO(opFois, surT, facteurAngle());
      g = EF(F::oppose, EO(opPlus, EF(F::BesselCardinal, C(u)),
                           EO(opFois, ElementNombre(3), surT)));
      break;
    }
    case F::CodeGamma: {
      // Gamma'(x) = Gamma(x) psi(x); no digamma among the built-in
      // functions: a central difference of step 1e-6 (error about 1e-10).
      const double h = 1e-6;
      Pelement haut = EF(F::CodeGamma, EO(opPlus, C(u), ElementNombre(h)));
      Pelement bas = EF(F::CodeGamma, EO(opMoins, C(u), ElementNombre(h)));
      return EO(opDivise, EO(opMoins, haut, bas), ElementNombre(2 * h));
    }
    case F::errorFunction:
      // (2/SQRT(pi)) exp(-u^2), about 1.128 at u = 0.
      return EO(opFois, EF(F::exponentielle, EF(F::oppose, EF(F::Carre, C(u)))),
                ElementNombre(2 / std::sqrt(PI)));
    case F::ArcSinus: g = ElementArcSinus(C(u)); break;
    case F::arcCosinus: g = EF(F::oppose, ElementArcSinus(C(u))); break;
    case F::CosHyper: return EF(F::sinHyper, C(u));
    case F::sinHyper: return EF(F::CosHyper, C(u));
    case F::tanHyper: return EF(F::inverse, EF(F::Carre, EF(F::CosHyper, C(u))));
    case F::ArgTanHyper: return EF(F::inverse, EO(opMoins, elementUn, EF(F::Carre, C(u))));
    case F::ArgCosHyper:
      return EF(F::inverse, EF(F::racine, EO(opMoins, EF(F::Carre, C(u)), elementUn)));
    case F::ArgSinHyper:
      return EF(F::inverse, EF(F::racine, EO(opPlus, elementUn, EF(F::Carre, C(u)))));
    case F::angle:
    case F::UtilisateurToRadian: return facteurAngle();
    // entier and the other steps, the random, date and unknown functions:
    // zero (almost everywhere).
    default: return elementZero;
  }
  // In degree mode, functions taking an angle are divided by 180/pi and those returning one are
  // multiplied by it. The slope of the sine at 60 degrees is 0.5/57.2958, about 0.00873 per
  // degree; that of the arctangent at 1 is 0.5 * 57.2958, about 28.65 degrees.
  if (AngleEnDegre) {
    switch (n->CodeF) {
      case F::sinus: case F::cosinus: case F::tangente: case F::sinusCardinal:
      case F::derSinCardinal: case F::BesselCardinal: case F::derBesselCardinal:
        g = S(opDivise, g, facteurAngle());
        break;
      case F::ArcTangente: case F::ArcSinus: case F::arcCosinus:
        g = S(opFois, g, facteurAngle());
        break;
      default: break;
    }
  }
  return g;
}

void ajouteDependance(const Telement* e, TsetGrandeur& s, bool glbComplet);

// The slot is looked up by name, not by address; a name without a slot is ignored, which also
// keeps the index within the set.
void ajouteNom(const Tgrandeur* g, TsetGrandeur& s) {
  if (!g) return;
  const int k = IndexNom(g->nom);
  if (k < GrandeurInconnue) s.set(k);
}

// Adds to s without clearing it, so the caller resets the set first. glbComplet chooses how a
// global function is read: false follows just its OperandGlb, true also adds varx and vary and
// follows the operands chosen by its code.
void ajouteDependance(const Telement* e, TsetGrandeur& s, bool glbComplet) {
  if (!e) return;
  switch (e->TypeElement) {
    case TCodeElement::Grandeur:
    case TCodeElement::Incert: ajouteNom(e->Pvar, s); break;
    // The indexed quantity is recorded, but its index expression is not searched.
    case TCodeElement::GrandeurIndicee: ajouteNom(e->Pvariab, s); break;
    case TCodeElement::grandeurEuler: ajouteNom(e->PvariabE, s); break;
    case TCodeElement::Operateur:
      ajouteDependance(e->OperG, s, glbComplet);
      ajouteDependance(e->OperD, s, glbComplet);
      break;
    case TCodeElement::Fonction: ajouteDependance(e->Operand, s, glbComplet); break;
    case TCodeElement::IfThenElse:
      ajouteDependance(e->test, s, glbComplet);
      ajouteDependance(e->positif, s, glbComplet);
      ajouteDependance(e->negatif, s, glbComplet);
      break;
    case TCodeElement::PieceWise:
      ajouteDependance(e->PWtest, s, glbComplet);
      ajouteDependance(e->PWthen, s, glbComplet);
      ajouteDependance(e->PWtestElse, s, glbComplet);
      break;
    case TCodeElement::FonctionGlb: {
      if (!glbComplet) {
        ajouteDependance(e->OperandGlb, s, false);
        break;
      }
      ajouteNom(e->varx, s);
      ajouteNom(e->vary, s);
      const G c = e->CodeFglb;
      // A code absent from this list contributes its varx and vary but not what its OperandGlb
      // contains. A new global function whose main operand is an expression has to be added here.
      switch (c) {
        case G::cCnp: case G::cCreneau: case G::cTriangle: case G::cBitAlea: case G::Filtrage:
        case G::Equation: case G::EquaDiff1: case G::EquaDiff2: case G::Integrale:
        case G::IntegraleDefinie: case G::IntegraleMuette: case G::cBessel: case G::cPeigne:
          ajouteDependance(e->OperandGlb, s, true);
          break;
        default: break;
      }
      // The bounds have their own, shorter list: Integrale, for example, has its OperandGlb
      // followed above but not its OperandDebut.
      switch (c) {
        case G::cCnp: case G::cCreneau: case G::cTriangle: case G::cBitAlea: case G::Equation:
        case G::cBessel: case G::cPeigne:
          ajouteDependance(e->OperandDebut, s, true);
          break;
        default: break;
      }
      if (c == G::cCreneau || c == G::cTriangle || c == G::cBitAlea)
        ajouteDependance(e->OperandFin, s, true);
      break;
    }
    default: break;
  }
}

// ---- Kind of a subtree, with the tracking of Euler recurrences ----------------------

struct AnalyseGenre {
  // Receives ContientCalculGlb while the tree is walked.
  Tfonction& f;
  int c;  // slot of the quantity being defined
  // euler is the verdict, vu records that the defined quantity, or one leading back to it, has
  // been met, and possible is cleared for good by an index containing a sum at its root.
  bool euler = false, vu = false, possible = true;

  // Kinds are 0 for a variable, 1 for a constant, 2 for a global constant, and the least constant
  // operand wins: 0 with 2 gives 0, 1 with 2 gives 1. Larger values count as 2. The results are
  // cast to TgenreGrandeur, so these numbers must stay in step with that enumeration.
  static int combine(int a, int b) {
    if (a == 0 || b == 0) return 0;
    if (a == 1 || b == 1) return 1;
    return 2;
  }
  static int genreDe(const Tgrandeur* g) {
    // 2 is neutral in combine, so an absent quantity does not change the kind of the expression.
    if (!g) return 2;
    switch (g->genreG) {
      case Variable: return 0;
      case Constante: return 1;
      case ConstanteGlb: case ParamGlb: return 2;
      case ParamNormal: case ParamDiff1: case ParamDiff2: return 1;
      default: return static_cast<int>(g->genreG);
    }
  }
  static bool estConstanteOuParam(const Tgrandeur* g) {
    return g && (g->genreG == Constante || g->genreG == ParamNormal ||
                 g->genreG == ParamDiff1 || g->genreG == ParamDiff2);
  }

  void suitEuler(const Telement* n) {
    // Called for an indexed variable that has an index. For y defined as x[i] + y[i-1], where x
    // has a lower slot and does not depend on y, x[i] leaves euler false, then the minus in y[i-1]
    // sets it. An index such as i+1 clears euler and possible, so later terms cannot set it again.
    const Telement* r = n->IndexLigne;
    const int j = indexDeGrandeur(n->Pvariab);
    if (possible && !vu && r->TypeElement == TCodeElement::Grandeur &&
        r->Pvar == grandeurs[IndexNumeroLigne]) {
      bool fl;
      // At the plain row number, a variable of the same or a higher slot counts as a recurrence; a
      // lower one does so if its own definition depends on the quantity being defined.
      if (j >= c)
        fl = true;
      else
        fl = (c <= 255 && grandeurs[j] && grandeurs[j]->fonct.depend.test(c)) || vu;
      euler = fl;
      vu = fl;
    }
    if (possible && r->TypeElement == TCodeElement::Operateur && r->CodeOp == opPlus) {
      possible = false;
      euler = false;
    }
    if (!euler && possible && r->TypeElement == TCodeElement::Operateur && r->CodeOp == opMoins)
      euler = true;
    // Once the defined quantity has been met, a later plain index no longer resets euler.
    vu = vu || j == c;
  }

  int K(Telement* n) {
    if (!n) return 2;
    switch (n->TypeElement) {
      case TCodeElement::Operateur: {
        // The left operand gets its own statement because C++ does not fix the order in which
        // arguments are evaluated, and suitEuler depends on the order of the visits. The IF and
        // PIECEWISE cases do the same.
        const int a = K(n->OperG);
        return combine(a, K(n->OperD));
      }
      case TCodeElement::Fonction: return K(n->Operand);
      case TCodeElement::Grandeur:
      case TCodeElement::Incert: return genreDe(n->Pvar);
      case TCodeElement::grandeurEuler: return genreDe(n->PvariabE);
      case TCodeElement::IfThenElse: {
        const int a = K(n->test);
        const int b = K(n->positif);
        return combine(combine(a, b), K(n->negatif));
      }
      case TCodeElement::PieceWise: {
        const int a = K(n->PWtest);
        const int b = K(n->PWthen);
        return combine(combine(a, b), K(n->PWtestElse));
      }
      case TCodeElement::GrandeurIndicee:
        // An indexed quantity that is not a variable has kind 2, and a variable without an index
        // has kind 1; neither takes part in the search for recurrences.
        if (!n->Pvariab || n->Pvariab->genreG != Variable) return 2;
        if (!n->IndexLigne) return 1;
        suitEuler(n);
        return 0;
      case TCodeElement::FonctionGlb: return KGlb(n);
      default: return 2;
    }
  }

  int KGlb(Telement* n) {
    // The ranges tested further down use the numeric order of TCodeFonctionGlb, so inserting or
    // moving an enumerator changes which functions they select.
    const int code = static_cast<int>(n->CodeFglb);
    switch (n->CodeFglb) {
      case G::Minimum: case G::Maximum: case G::Moyenne: case G::MoyenneAll:
      case G::MoyenneFFT: case G::Somme: case G::SommeFFT: case G::EcartType: {
        // The operand's kind is stored in the node, which is why the tree is not const here.
        // Aggregating a variable gives a constant (0 becomes 1); aggregating anything else gives
        // 2.
        const int g = K(n->OperandGlb);
        if (g <= 2) n->typeGlb = static_cast<TgenreGrandeur>(g);
        return g == 0 ? 1 : 2;
      }
      case G::Equation:
        f.ContientCalculGlb = true;
        // The kind follows the unknown being solved for: one result for a constant or parameter,
        // otherwise one per row.
        return estConstanteOuParam(n->vary) ? 1 : 0;
      case G::IntegraleDefinie: return 1;
      case G::IntegraleMuette: {
        const int a = K(n->OperandGlb);
        const int b = K(n->OperandDebut);
        return combine(combine(a, b), K(n->OperandFin));
      }
      case G::PythonVar: return 0;
      case G::PythonConst: return 1;
      default: break;
    }
    if (n->CodeFglb == G::FrequenceInstantanee || (code >= 17 && code <= 25) ||
        (code >= 27 && code <= 30) || (code >= 32 && code <= 37) || (code >= 40 && code <= 47)) {
      f.ContientCalculGlb = true;
      return 0;
    }
    f.ContientCalculGlb = true;
    return estConstanteOuParam(n->varx) ? 2 : 1;
  }
};

// Lowest slot of an experimental variable reached through the dependencies, GrandeurInconnue when
// there is none. If slot 5 is computed from slot 3, itself computed from experimental slot 1, the
// answer is 1. vus is shared by the whole recursion, which bounds its depth.
int chercheDebut(const Tfonction& f, std::bitset<256>& vus) {
  int r = GrandeurInconnue;
  for (int i = 0; i < NbreGrandeurs; ++i) {
    if (!f.depend.test(i) || !grandeurs[i] || grandeurs[i]->genreG != Variable) continue;
    if (grandeurs[i]->fonct.genreC == g_experimentale && i < r) {
      r = i;
    } else if (!vus.test(i)) {
      // A recurrence (y[i-1]) or a cycle of definitions is followed once.
      vus.set(i);
      r = std::min(r, chercheDebut(grandeurs[i]->fonct, vus));
    }
  }
  return r;
}

// Takes the pointer by reference so that the parent's link itself is replaced.
void remplaceGrandeur(Pelement& e, const Tgrandeur* x) {
  if (!e) return;
  switch (e->TypeElement) {
    case TCodeElement::Grandeur:
      if (e->Pvar == x) {
        LibereElement(e);
        // The copy is not searched in turn, so the substitution ends even when the definition of x
        // mentions x. Each occurrence gets its own copy, which the tree then owns.
        e = CopieElement(x->fonct.calcul);
      }
      break;
    case TCodeElement::Operateur:
      remplaceGrandeur(e->OperG, x);
      remplaceGrandeur(e->OperD, x);
      break;
    case TCodeElement::Fonction: remplaceGrandeur(e->Operand, x); break;
    case TCodeElement::IfThenElse:
      remplaceGrandeur(e->test, x);
      remplaceGrandeur(e->positif, x);
      remplaceGrandeur(e->negatif, x);
      break;
    case TCodeElement::PieceWise:
      remplaceGrandeur(e->PWtest, x);
      remplaceGrandeur(e->PWthen, x);
      remplaceGrandeur(e->PWtestElse, x);
      break;
    // Only the main operand is substituted; bounds, varx and vary stay as they are, and so do
    // indexed quantities, which fall to the default.
    case TCodeElement::FonctionGlb: remplaceGrandeur(e->OperandGlb, x); break;
    default: break;
  }
}

}  // namespace

// ---- Derivative ----------------------------------------------------------------------

Pelement DeriveeElement(const Telement* n, const Tgrandeur* x) {
  // The result is a separate tree for the caller, apart from elementZero and elementUn, which are
  // shared nodes recognised by their address.
  if (!n) return elementZero;
  switch (n->TypeElement) {
    case TCodeElement::Grandeur: return n->Pvar == x ? elementUn : elementZero;
    case TCodeElement::GrandeurIndicee:
      // An indexed x counts as x whatever row its index designates.
      return (n->Pvariab == x && n->IndexLigne) ? elementUn : elementZero;
    case TCodeElement::Operateur: {
      const Telement* a = n->OperG;
      const Telement* b = n->OperD;
      // Both derivatives are built before the operator is examined, so each case below must use
      // them or release them, as the default does.
      Pelement da = DeriveeElement(a, x);
      Pelement db = DeriveeElement(b, x);
      switch (n->CodeOp) {
        case opPlus: case opMoins: case opDiffAngle: case opSommeAngle: case opEgal: case opInf:
        case opSup: case opInfEgal: case opSupEgal: case opEt: case opOu: case opOuExclusif:
        case opNonEt: case opModulo:
          return S(n->CodeOp, da, db);
        case opFois: return S(opPlus, S(opFois, C(b), da), S(opFois, C(a), db));
        // (b a' - a b')/b^2. The operands are copied wherever they reappear, since each place
        // needs nodes of its own.
        case opDivise:
          return S(opDivise, S(opMoins, S(opFois, C(b), da), S(opFois, C(a), db)),
                   FS(F::Carre, C(b)));
        case opPuissance:
          // General power: b' ln(a) a^b + a' b a^(b-1). For x^3 at x = 2 this is 0 * ln(2) * 8 + 1
          // * 3 * 4 = 12. The node n is copied to serve as a^b.
          return S(opPlus, S(opFois, db, S(opFois, EF(F::lognep, C(a)), C(n))),
                   S(opFois, S(opFois, da, C(b)), S(opPuissance, C(a), S(opMoins, C(b), elementUn))));
        case opAngle: {
          // Derivative of the angle whose tangent is a/b: (b a' - a b')/(a^2 + b^2). With a = b =
          // 1, a' = 1 and b' = 0 it is 0.5 radian, scaled to degrees when that is the user's unit.
          Pelement q = EF(F::inverse, EO(opPlus, FS(F::Carre, C(a)), FS(F::Carre, C(b))));
          if (AngleEnDegre) q = EO(opFois, ElementNombre(57.295780181884766), q);
          return S(opFois, S(opMoins, S(opFois, C(b), da), S(opFois, C(a), db)), q);
        }
        default:
          LibereElement(da);
          LibereElement(db);
          return elementZero;
      }
    }
    case TCodeElement::Fonction: {
      Pelement du = DeriveeElement(n->Operand, x);
      if (n->CodeF == F::oppose) return FS(F::oppose, du);
      // Comparing addresses detects the shared zero and avoids building the factor for an operand
      // that does not depend on x.
      if (du == elementZero) return elementZero;
      return S(opFois, du, facteurFonction(n, n->Operand));
    }
    case TCodeElement::IfThenElse:
      // The condition is copied as it stands; only the two branches are differentiated, so no term
      // arises from the jump between them.
      return ElementSi(C(n->test), DeriveeElement(n->positif, x), DeriveeElement(n->negatif, x));
    case TCodeElement::PieceWise:
      // A missing PWthen must stay null in the result; calling DeriveeElement on it would turn it
      // into a zero branch.
      return ElementPieceWise(C(n->PWtest), n->PWthen ? DeriveeElement(n->PWthen, x) : nullptr,
                              DeriveeElement(n->PWtestElse, x));
    case TCodeElement::FonctionGlb:
      switch (n->CodeFglb) {
        case G::Equation: case G::EquaDiff1: case G::EquaDiff2:
          return DeriveeElement(n->OperandGlb, x);
        case G::Integrale: return C(n->OperandGlb);
        case G::cPoisson:
          // With mean x and count n, the derivative is P (n/x - 1): for n = 3 and x = 2 the factor
          // is 0.5. It applies when the mean is x itself; a mean computed from x falls through to
          // zero.
          if (estGrandeurSur(n->OperandGlb, x))
            return EO(opFois, C(n),
                      EO(opMoins,
                         EO(opDivise, ElementGrandeur(n->varx),
                            ElementGrandeur(const_cast<Tgrandeur*>(x))),
                         elementUn));
          return elementZero;
        case G::cGauss:
          // The mean and the standard deviation have their own derivative functions, built on
          // copies of the same operands. As above, x must be the operand itself.
          if (estGrandeurSur(n->OperandGlb, x))
            return S(opFois, DeriveeElement(n->OperandGlb, x),
                     ElementGlb(G::dGaussMean, C(n->OperandGlb), C(n->OperandDebut), nullptr,
                                n->varx, nullptr));
          if (estGrandeurSur(n->OperandDebut, x))
            return S(opFois, DeriveeElement(n->OperandDebut, x),
                     ElementGlb(G::dGaussSigma, C(n->OperandGlb), C(n->OperandDebut), nullptr,
                                n->varx, nullptr));
          return elementZero;
        default: return elementZero;
      }
    default: return elementZero;
  }
}

void Tfonction::DeriveeF(Tgrandeur* x, Pelement& resultat, TsetGrandeur& dependance) {
  // The previous tree is released first, so resultat must not come in uninitialised. dependance is
  // emptied even when there is nothing to differentiate.
  LibereElement(resultat);
  dependance.reset();
  if (!calcul) return;
  resultat = DeriveeElement(calcul, x);
  ajouteDependance(resultat, dependance, false);
}

// Searches operators and functions; a j inside an IF, a PIECEWISE or a global function is not
// reported, unlike what ContientJ announces.
bool ContientRacineMoinsUn(const Telement* e) {
  if (!e) return false;
  switch (e->TypeElement) {
    case TCodeElement::RacineMoinsUn: return true;
    case TCodeElement::Operateur: return ContientRacineMoinsUn(e->OperG) || ContientRacineMoinsUn(e->OperD);
    case TCodeElement::Fonction: return ContientRacineMoinsUn(e->Operand);
    default: return false;
  }
}

// ---- Analysis --------------------------------------------------------------------------

void Tfonction::genreFonction(TgenreGrandeur& gf) {
  ContientCalculGlb = false;
  // Without a tree, a forward declaration keeps its genreC and counts as a variable; anything else
  // becomes a global constant of kind g_fonction.
  if (!calcul) {
    if (genreC == g_forward) {
      gf = Variable;
    } else {
      gf = ConstanteGlb;
      genreC = g_fonction;
    }
    return;
  }
  AnalyseGenre analyse{*this, indexDeGrandeur(addrY)};
  if (calcul->TypeElement == TCodeElement::FonctionGlb) {
    // Defaults for a global function at the root. The cases below mostly change genreC alone, and
    // the default case leaves genreC at g_fonction but asks K for gf.
    gf = Variable;
    genreC = g_fonction;
    switch (calcul->CodeFglb) {
      case G::FrequenceInstantanee: genreC = g_FreqInst; break;
      case G::RmsInstantanee: genreC = g_RmsInst; break;
      case G::Filtrage: genreC = g_filtrage; break;
      case G::DefinitionFiltre: genreC = g_definitionFiltre; break;
      case G::Enveloppe: genreC = g_enveloppe; break;
      case G::cHarmonique: genreC = g_harmonique; break;
      case G::cCorrelation: genreC = g_correlation; break;
      case G::Equation: {
        genreC = g_equation;
        TsetGrandeur brouillon;
        // Prepares the derivative of the equation with respect to its unknown and stores it in the
        // node. DeriveeF releases the earlier one, so the analysis can be repeated; the
        // dependencies are not needed here.
        DeriveeF(calcul->vary, calcul->OperandDer, brouillon);
        break;
      }
      case G::EquaDiff1: genreC = g_diff1; break;
      case G::EquaDiff2: genreC = g_diff2; break;
      case G::cDerivee: genreC = g_derivee; break;
      case G::cDeriveeSeconde: genreC = g_deriveeSeconde; break;
      case G::LissageGlissant: genreC = g_lissageGlissant; break;
      case G::LissageCentre: genreC = g_lissageCentre; break;
      case G::FonctionPage: genreC = g_experimentale; break;
      case G::RetardCorr: genreC = g_retardCorr; break;
      case G::PhaseContinue: genreC = g_phaseContinue; break;
      case G::Integrale:
        genreC = g_integrale;
        // With a lower bound the integral is classed as a constant, without one as a variable.
        gf = calcul->OperandDebut ? Constante : Variable;
        break;
      case G::PythonVar: genreC = g_PythonVar; break;
      case G::PythonConst: genreC = g_PythonConst; break;
      default: gf = static_cast<TgenreGrandeur>(analyse.K(calcul)); break;
    }
    // The flag is raised but not lowered here, so a value set earlier survives a new analysis.
    isSysteme = isSysteme || genreC == g_diff1 || genreC == g_diff2;
    return;
  }
  gf = static_cast<TgenreGrandeur>(analyse.K(calcul));
  // Meaningful only after K has walked the whole tree, since a late term can still change euler.
  if (analyse.euler) {
    genreC = g_euler;
    isSysteme = true;
  } else {
    genreC = g_fonction;
  }
}

void Tfonction::SetDependF() {
  // Without a tree the existing dependencies are kept.
  if (!calcul) return;
  depend.reset();
  ajouteDependance(calcul, depend, true);
}

int Tfonction::ChercheDebutDepend() {
  std::bitset<256> vus;
  const int soi = indexDeGrandeur(addrY);
  // Marking the quantity itself stops a recurrence such as y[i-1] from searching its own
  // definition again. The test keeps an unknown slot out of the set.
  if (soi < GrandeurInconnue) vus.set(soi);
  return chercheDebut(*this, vus);
}

void Tfonction::ChangementVariable(Tgrandeur* x) {
  // A quantity without a tree has nothing to substitute. depend is not updated by the replacement;
  // SetDependF recomputes it from the new tree.
  if (!x || x->fonct.calcul == nullptr) return;
  remplaceGrandeur(calcul, x);
}

// ---- Differential-equation models ------------------------------------------------------

void AjouteTermeDiff1(const Telement* e, Pelement& t, TCodeParam i) {
  // The term e times parameter i is placed before t, and the sum becomes the operand of a new root
  // stored in t. e is copied and stays with the caller.
  Pelement somme = S(opPlus, S(opFois, C(e), ElementGrandeur(parametres[rangParam(ParamDiff1)][i])), t);
  t = ElementGlb(G::EquaDiff1, somme, nullptr, nullptr, nullptr, nullptr);
}

void AjouteTermeDiff2(const Telement* e, const Telement* f, Pelement& t, TCodeParam i) {
  // The same index i picks one parameter from each of the two sets: e goes with the first-order
  // one and f with the second-order one.
  Pelement p1 = S(opFois, C(e), ElementGrandeur(parametres[rangParam(ParamDiff1)][i]));
  Pelement p2 = S(opFois, C(f), ElementGrandeur(parametres[rangParam(ParamDiff2)][i]));
  t = ElementGlb(G::EquaDiff2, S(opPlus, S(opPlus, p1, p2), t), nullptr, nullptr, nullptr, nullptr);
}

void OpposeQuotient(const Telement* e, Pelement& t) {
  // t becomes -(t/e): 6 and 2 give -3. The quotient works on copies, so e is left unchanged.
  t = FS(F::oppose, S(opDivise, C(t), C(e)));
}
