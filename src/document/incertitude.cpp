#include "document/incertitude.h"

#include <cmath>
#include <limits>
#include <utility>

#include "document/lexeur.h"
#include "numeric/reels.h"

namespace {


// Operands are shared with the expression, not copied: the size of the tree
// then grows like the expression's (times the number of inputs), not like
// its square.
Pelement copie(const Telement* e) { return PartageSousArbre(e); }

// Elements the tree under construction may reach (from NbreElementsVivants),
// and whether it went beyond.
long plafondElements = 0;
bool plafondDepasse = false;

// True (and the terms freed) once the tree under construction is too large.
bool tropGrand(TlisteDeriveeIncert& l) {
  if (plafondElements > 0 && NbreElementsVivants() > plafondElements) plafondDepasse = true;
  if (!plafondDepasse) return false;
  LibereTermes(l);
  return true;
}

Pelement op(char16_t code, Pelement g, Pelement d) { return OperateurSimplifie(code, g, d); }
Pelement fn(TCodeFonction code, Pelement e) { return FonctionSimplifiee(code, e); }

// A term whose uncertainty cannot be propagated: NaN times 1.
TderiveeIncert termeIndefini() { return {ElementNombre(NaN), elementUn}; }

// The terms of a part whose uncertainty is not propagated: undefined when it
// reads a quantity, none when it is a constant.
TlisteDeriveeIncert termesNonPropages(const Telement* e) {
  TlisteDeriveeIncert l;
  if (LitGrandeur(e)) l.push_back(termeIndefini());
  return l;
}

bool estIncert(const Telement* e) { return e && e->TypeElement == TCodeElement::Incert; }

bool memeIncert(const Telement* a, const Telement* b) {
  return estIncert(a) && estIncert(b) && a->Pvar == b->Pvar;
}

bool operateurPropage(char16_t c) {
  return c == opPlus || c == opMoins || c == opFois || c == opDivise || c == opPuissance ||
         c == opDiffAngle || c == opSommeAngle || c == opAngle;
}

// Factor that turns a derivative per radian into one per unit of the user's
// angle: UtilisateurToRadian(1) is 180/pi in degree mode, 1 otherwise.
Pelement facteurAngle() { return ElementFonction(TCodeFonction::UtilisateurToRadian, elementUn); }

TlisteDeriveeIncert termesOperateur(const Telement* e) {
  const char16_t code = e->CodeOp;
  const Telement* a = e->OperG;
  const Telement* b = e->OperD;
  if (!operateurPropage(code)) return termesNonPropages(e);

  TlisteDeriveeIncert L = TermesIncertitude(a);
  TlisteDeriveeIncert R = TermesIncertitude(b);
  if (tropGrand(L) || tropGrand(R)) {
    LibereTermes(L);
    LibereTermes(R);
    return L;
  }

  // Align R on L. A placeholder of R (incertX nil) borrows L's uncertainty.
  const std::size_t nL = L.size();
  for (std::size_t i = 0; i < nL; ++i) {
    std::size_t j = i;
    while (j < R.size() && !memeIncert(R[j].incertX, L[i].incertX)) ++j;
    if (j < R.size()) {
      if (j != i) {
        TderiveeIncert t = R[j];
        R.erase(R.begin() + static_cast<std::ptrdiff_t>(j));
        R.insert(R.begin() + static_cast<std::ptrdiff_t>(i), t);
      }
      LibereElement(R[i].incertX);  // L keeps its own
    } else {
      R.insert(R.begin() + static_cast<std::ptrdiff_t>(i), TderiveeIncert{elementZero, nullptr});
    }
  }
  for (std::size_t j = nL; j < R.size(); ++j) {
    L.push_back({elementZero, R[j].incertX});
    R[j].incertX = nullptr;
  }

  for (std::size_t i = 0; i < L.size(); ++i) {
    Pelement dL = L[i].deriveX;
    Pelement dR = R[i].deriveX;
    Pelement d = nullptr;
    switch (code) {
      case opPlus:
      case opSommeAngle:  // the normalisation of an angle does not change its derivative
        d = op(opPlus, dL, dR);
        break;
      case opMoins:
      case opDiffAngle:
        d = op(opMoins, dL, dR);
        break;
      case opFois:
        d = op(opPlus, op(opFois, copie(b), dL), op(opFois, copie(a), dR));
        break;
      case opDivise:
        d = op(opDivise, op(opMoins, op(opFois, copie(b), dL), op(opFois, copie(a), dR)),
               fn(TCodeFonction::Carre, copie(b)));
        break;
      case opPuissance: {
        Pelement t1 =
            op(opFois, dR, op(opFois, fn(TCodeFonction::lognep, copie(a)), copie(e)));
        Pelement t2 = op(opFois, op(opFois, dL, copie(b)),
                         op(opPuissance, copie(a), op(opMoins, copie(b), elementUn)));
        d = op(opPlus, t1, t2);
        break;
      }
      case opAngle: {
        // ANGLE(a, b) = atan2(a, b): (b.da - a.db) / (a^2 + b^2), in the user's unit.
        Pelement num = op(opMoins, op(opFois, copie(b), dL), op(opFois, copie(a), dR));
        Pelement den =
            op(opPlus, fn(TCodeFonction::Carre, copie(a)), fn(TCodeFonction::Carre, copie(b)));
        d = op(opFois, op(opDivise, num, den), facteurAngle());
        break;
      }
      default:
        d = op(opPlus, dL, dR);
        break;
    }
    L[i].deriveX = d;
  }
  tropGrand(L);
  return L;
}

enum class Derivabilite { connue, nulle, inchangee, indefinie };

// d := f'(u) for the function element e (u its operand), or how the
// function treats the derivative of its operand.
Derivabilite deriveeFonction(const Telement* e, Pelement& d) {
  const Telement* u = e->Operand;
  d = nullptr;
  using F = TCodeFonction;
  switch (e->CodeF) {
    case F::absolue: d = fn(F::signe, copie(u)); break;
    case F::inverse:
      d = fn(F::oppose, fn(F::inverse, fn(F::Carre, copie(u))));
      break;
    case F::ArcTangente:
      d = fn(F::inverse, op(opPlus, elementUn, fn(F::Carre, copie(u))));
      if (AngleEnDegre) d = op(opFois, d, facteurAngle());
      break;
    case F::Carre: d = op(opFois, elementDeux, copie(u)); break;
    case F::racine:
      d = fn(F::inverse, op(opFois, elementDeux, fn(F::racine, copie(u))));
      break;
    case F::exponentielle: d = copie(e); break;
    case F::lognep: d = fn(F::inverse, copie(u)); break;
    case F::logdec: d = op(opDivise, ElementNombre(1 / std::log(10.0)), copie(u)); break;
    case F::sinus: d = fn(F::cosinus, copie(u)); break;
    case F::cosinus: d = fn(F::oppose, fn(F::sinus, copie(u))); break;
    case F::tangente:
      d = op(opPlus, elementUn, fn(F::Carre, fn(F::tangente, copie(u))));
      break;
    case F::sinusCardinal: d = fn(F::derSinCardinal, copie(u)); break;
    case F::CosHyper: d = fn(F::sinHyper, copie(u)); break;
    case F::sinHyper: d = fn(F::CosHyper, copie(u)); break;
    case F::tanHyper: d = fn(F::inverse, fn(F::Carre, fn(F::CosHyper, copie(u)))); break;
    // Derivatives the propagation would otherwise take as 0.
    case F::ArcSinus:
      d = ElementArcSinus(copie(u));
      if (AngleEnDegre) d = op(opFois, d, facteurAngle());
      break;
    case F::arcCosinus:
      d = fn(F::oppose, ElementArcSinus(copie(u)));
      if (AngleEnDegre) d = op(opFois, d, facteurAngle());
      break;
    case F::ArgSinHyper:
      d = fn(F::inverse, fn(F::racine, op(opPlus, elementUn, fn(F::Carre, copie(u)))));
      break;
    case F::ArgCosHyper:
      d = fn(F::inverse, fn(F::racine, op(opMoins, fn(F::Carre, copie(u)), elementUn)));
      break;
    case F::ArgTanHyper:
      d = fn(F::inverse, op(opMoins, elementUn, fn(F::Carre, copie(u))));
      break;
    case F::errorFunction:
      d = op(opFois, ElementNombre(2 / std::sqrt(PI)),
             fn(F::exponentielle, fn(F::oppose, fn(F::Carre, copie(u)))));
      break;
    case F::DateTime: d = ElementNombre(1.0 / 86400.0); break;
    case F::angle:
    case F::UtilisateurToRadian: d = facteurAngle(); break;
    // Steps: the derivative is 0 wherever it exists.
    case F::signe:
    case F::echelon:
    case F::entierSup:
    case F::entierInf:
    case F::arrondi:
    case F::NotFunction:
    case F::mois:
    case F::jour:
    case F::annee:
    case F::argument: return Derivabilite::nulle;
    // The derivative of the operand passes unchanged.
    case F::entier:
    case F::fractionnaire:
    case F::SexaToDeci:
    case F::reelle:
    case F::heure: return Derivabilite::inchangee;
    default: return Derivabilite::indefinie;
  }
  // Trigonometric functions of an angle in degrees.
  if (AngleEnDegre && (e->CodeF == F::sinus || e->CodeF == F::cosinus ||
                       e->CodeF == F::tangente || e->CodeF == F::sinusCardinal))
    d = op(opDivise, d, facteurAngle());
  return Derivabilite::connue;
}

TlisteDeriveeIncert termesFonction(const Telement* e) {
  const Telement* u = e->Operand;
  if (e->CodeF == TCodeFonction::CodeBruit) {
    // The argument of NOISE is the uncertainty it adds.
    TlisteDeriveeIncert l;
    l.push_back({elementUn, copie(u)});
    return l;
  }
  TlisteDeriveeIncert l = TermesIncertitude(u);
  if (e->CodeF == TCodeFonction::oppose) {
    for (auto& t : l) t.deriveX = fn(TCodeFonction::oppose, t.deriveX);
    return l;
  }
  Pelement d = nullptr;
  const Derivabilite genre = deriveeFonction(e, d);
  for (auto& t : l) {
    switch (genre) {
      case Derivabilite::inchangee: break;
      case Derivabilite::nulle: LibereElement(t.deriveX); t.deriveX = elementZero; break;
      case Derivabilite::indefinie:
        if (t.deriveX != elementZero) {
          LibereElement(t.deriveX);
          t.deriveX = ElementNombre(NaN);
        }
        break;
      case Derivabilite::connue:
        if (d == elementZero) {
          LibereElement(t.deriveX);
          t.deriveX = elementZero;
        } else {
          t.deriveX = op(opFois, t.deriveX, copie(d));
        }
        break;
    }
  }
  LibereElement(d);
  tropGrand(l);
  return l;
}

TlisteDeriveeIncert termesGlb(const Telement* e) {
  TlisteDeriveeIncert l;
  switch (e->CodeFglb) {
    case TCodeFonctionGlb::Moyenne:
    case TCodeFonctionGlb::MoyenneAll:
    case TCodeFonctionGlb::Somme: return TermesIncertitude(e->OperandGlb);
    case TCodeFonctionGlb::cDerivee:
      l.push_back({elementUn, ElementGlb(TCodeFonctionGlb::cIncertDiff, nullptr, nullptr,
                                         nullptr, e->varx, e->vary)});
      return l;
    default: return termesNonPropages(e);
  }
}

}  // namespace

bool LitGrandeur(const Telement* e) {
  if (!e) return false;
  switch (e->TypeElement) {
    case TCodeElement::Grandeur:
    case TCodeElement::GrandeurIndicee:
    case TCodeElement::grandeurEuler: return true;
    case TCodeElement::Operateur: return LitGrandeur(e->OperG) || LitGrandeur(e->OperD);
    case TCodeElement::Fonction: return LitGrandeur(e->Operand);
    case TCodeElement::IfThenElse:
      return LitGrandeur(e->test) || LitGrandeur(e->positif) || LitGrandeur(e->negatif);
    case TCodeElement::PieceWise:
      return LitGrandeur(e->PWtest) || LitGrandeur(e->PWthen) || LitGrandeur(e->PWtestElse);
    case TCodeElement::FonctionGlb:
      return e->varx || e->vary || LitGrandeur(e->OperandGlb) || LitGrandeur(e->OperandDebut) ||
             LitGrandeur(e->OperandFin);
    default: return false;
  }
}

TlisteDeriveeIncert TermesIncertitude(const Telement* e) {
  TlisteDeriveeIncert l;
  if (!e || plafondDepasse) return l;
  switch (e->TypeElement) {
    case TCodeElement::Grandeur: l.push_back({elementUn, ElementIncert(e->Pvar)}); return l;
    case TCodeElement::GrandeurIndicee: l.push_back({elementUn, ElementIncertIndice(e)}); return l;
    case TCodeElement::FonctionGlb: return termesGlb(e);
    case TCodeElement::Operateur: return termesOperateur(e);
    case TCodeElement::Fonction: return termesFonction(e);
    case TCodeElement::IfThenElse:
    case TCodeElement::PieceWise: return termesNonPropages(e);
    default: return l;  // numbers, j, uncertainties...
  }
}

void LibereTermes(TlisteDeriveeIncert& liste) {
  for (auto& t : liste) {
    LibereElement(t.deriveX);
    LibereElement(t.incertX);
  }
  liste.clear();
}

bool ArbreIncertitude(const Tfonction& f, Pelement& arbre) {
  LibereElement(arbre);
  if (!f.calcul || f.depend.none()) return true;
  // The tree shares the parts of its own copy of the expression, so that it
  // never depends on the expression's tree, which may be compiled again.
  Pelement source = CopieElement(f.calcul);
  plafondElements = NbreElementsVivants() + NbreMaxElementsIncertitude;
  plafondDepasse = false;
  TlisteDeriveeIncert l = TermesIncertitude(source);
  const bool refuse = plafondDepasse;
  plafondElements = 0;
  plafondDepasse = false;
  LibereElement(source);
  if (refuse) {
    LibereTermes(l);
    messageErreurCompile = "Expression trop compliquée";
    return false;
  }
  Pelement somme = elementZero;
  for (auto& t : l) {
    Pelement produit = op(opFois, t.incertX, t.deriveX);
    t.incertX = nullptr;
    t.deriveX = nullptr;
    somme = op(opPlus, somme, fn(TCodeFonction::Carre, produit));
  }
  arbre = fn(TCodeFonction::racine, somme);
  return true;
}
