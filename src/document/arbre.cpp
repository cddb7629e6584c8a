/*
 * Builds, simplifies, copies and frees the nodes of expression trees, and keeps the registry of
 * compiled expressions that hold them. The constructors take over the operands passed in, and
 * LibereElement lets a whole tree go again, stepping around nodes that several trees may refer to.
 * Two file-level tables support this: elementsMoteur holds the IncertIndicee nodes until
 * LibereElementsPartages, and proprietairesEnPlus counts the additional owners given by
 * PartageSousArbre. The simplifying constructors recognise 0 and 1 by address, so
 * CreeElementsPartages has to run before trees are built. OublieGrandeurDansArbres walks the
 * registry to drop trees that read a given quantity.
 */
#include "document/arbre.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "document/evaluateur.h"
#include "numeric/entier.h"
#include "numeric/reels.h"

namespace {

// Stays exact because nodes are created only in nouvelElement and deleted only in detruitNoeud; a
// direct new or delete elsewhere would upset the count.
long elementsVivants = 0;

// Elements of kind IncertIndicee are shared between trees and belong to the
// engine: they are freed together at engine stop.
std::vector<Pelement> elementsMoteur;

// Owners beyond the first of each shared sub-tree (see PartageSousArbre).
std::unordered_map<const Telement*, int> proprietairesEnPlus;

Pelement nouvelElement(TCodeElement genre) {
  ++elementsVivants;
  return new Telement(genre);
}

// Deletes this one node and leaves its operands alone: the caller has already freed them or has
// taken them over.
void detruitNoeud(Pelement e) {
  --elementsVivants;
  delete e;
}

bool estNombre(const Telement* e) { return e && e->TypeElement == TCodeElement::Nombre; }

}  // namespace

Pelement elementZero = nullptr;
Pelement elementUn = nullptr;
Pelement elementDeux = nullptr;
Pelement elementPi = nullptr;
Pelement elementJ = nullptr;

// Compares addresses, not values: a separate Nombre node holding 1 is not shared and must be freed
// like any other.
bool EstElementPartage(const Telement* e) {
  return e != nullptr && (e == elementZero || e == elementUn || e == elementDeux ||
                          e == elementPi || e == elementJ);
}

void CreeElementsPartages() {
  // elementZero alone tells whether the set exists, since the five elements are created and
  // released together.
  if (elementZero) return;
  elementJ = nouvelElement(TCodeElement::RacineMoinsUn);
  elementJ->Valeur = 0;
  auto nombre = [](double v) {
    Pelement e = nouvelElement(TCodeElement::Nombre);
    e->Valeur = v;
    return e;
  };
  elementZero = nombre(0);
  elementUn = nombre(1);
  elementDeux = nombre(2);
  elementPi = nombre(PI);
}

void LibereElementsPartages() {
  // The engine-owned elements first: their row trees are ordinary trees.
  for (Pelement e : elementsMoteur) {
    // Row and page trees may contain elementZero or another shared number, which LibereElement
    // recognises by comparing with the globals. Deleting the shared elements first would break
    // that test, hence the order of the two loops.
    LibereElement(e->IndexLigne);
    LibereElement(e->indexPage);
    detruitNoeud(e);
  }
  elementsMoteur.clear();
  // The nodes are deleted outright, whoever still points to them, so trees that use them must be
  // gone by now. Setting the pointers to nil lets CreeElementsPartages build a new set later.
  for (Pelement* p : {&elementZero, &elementUn, &elementDeux, &elementPi, &elementJ}) {
    if (*p) detruitNoeud(*p);
    *p = nullptr;
  }
}

long NbreElementsVivants() { return elementsVivants; }

// ---- Constructors ------------------------------------------------------------

Pelement ElementNombre(double x) {
  // The values 0, 1 and 2 come back as the shared nodes, which is what makes the address tests in
  // OperateurSimplifie and FonctionSimplifiee work. -0.0 equals 0 and so also gives elementZero;
  // NaN equals nothing and gets its own node.
  if (x == 0 && elementZero) return elementZero;
  if (x == 1 && elementUn) return elementUn;
  if (x == 2 && elementDeux) return elementDeux;
  Pelement e = nouvelElement(TCodeElement::Nombre);
  e->Valeur = x;
  return e;
}

Pelement ElementFonction(TCodeFonction code, Pelement operande) {
  Pelement e = nouvelElement(TCodeElement::Fonction);
  e->CodeF = code;
  // AdresseF is looked up from CodeF here and must follow it: code that changes CodeF in place has
  // to reset AdresseF too, as FonctionSimplifiee does.
  e->AdresseF = fonctionsReelles[code];
  e->Operand = operande;
  return e;
}

Pelement ElementGrandeur(Tgrandeur* g) {
  Pelement e = nouvelElement(TCodeElement::Grandeur);
  e->Pvar = g;
  return e;
}

Pelement ElementIncert(Tgrandeur* g) {
  Pelement e = nouvelElement(TCodeElement::Incert);
  e->Pvar = g;
  return e;
}

Pelement ElementIndice(Tgrandeur* g, Pelement ligne, Pelement page, double numero) {
  Pelement e = nouvelElement(TCodeElement::GrandeurIndicee);
  e->Pvariab = g;
  e->IndexLigne = ligne;
  e->indexPage = page;
  e->Numero = numero;
  return e;
}

// With a nil source the node is left with nil fields and is still registered. Callers never free
// the result, because LibereElement returns at once on this kind.
Pelement ElementIncertIndice(const Telement* source) {
  Pelement e = nouvelElement(TCodeElement::IncertIndicee);
  if (source) {
    e->Pvariab = source->Pvariab;
    e->IndexLigne = CopieElement(source->IndexLigne);
    e->Numero = source->Numero;
  }
  elementsMoteur.push_back(e);
  return e;
}

Pelement ElementEuler(Tgrandeur* g, Pelement ligne) {
  Pelement e = nouvelElement(TCodeElement::grandeurEuler);
  e->PvariabE = g;
  e->IndexLigneE = ligne;
  // Zero means that the model number has not been looked up yet.
  e->indexMod = 0;
  return e;
}

Pelement ElementGlbComplet(TCodeFonctionGlb code, Pelement operandGlb, Pelement debut,
                           Pelement fin, Tgrandeur* varx, Tgrandeur* vary, double valeurGlb,
                           double valeurInitDer) {
  Pelement e = nouvelElement(TCodeElement::FonctionGlb);
  e->CodeFglb = code;
  e->OperandGlb = operandGlb;
  e->OperandDer = nullptr;
  e->OperandDebut = debut;
  e->OperandFin = fin;
  e->varx = varx;
  e->vary = vary;
  e->typeGlb = Variable;
  e->valeurGlb = valeurGlb;
  e->valeurInitDer = valeurInitDer;
  e->modeGlb = 0;
  // For these two codes the mode arrives through valeurGlb, which evaluation may overwrite, so its
  // rounded value is kept separately in modeGlb.
  if (code == TCodeFonctionGlb::Position || code == TCodeFonctionGlb::Enveloppe)
    e->modeGlb = arrondiEntier(valeurGlb);
  return e;
}

Pelement ElementGlb(TCodeFonctionGlb code, Pelement operandGlb, Pelement debut, Pelement fin,
                    Tgrandeur* varx, Tgrandeur* vary) {
  return ElementGlbComplet(code, operandGlb, debut, fin, varx, vary, 0, 0);
}

Pelement ElementSi(Pelement test, Pelement positif, Pelement negatif) {
  Pelement e = nouvelElement(TCodeElement::IfThenElse);
  e->test = test;
  e->positif = positif;
  e->negatif = negatif;
  return e;
}

Pelement ElementPieceWise(Pelement test, Pelement alors, Pelement sinon) {
  Pelement e = nouvelElement(TCodeElement::PieceWise);
  e->PWtest = test;
  e->PWthen = alors;
  e->PWtestElse = sinon;
  return e;
}

Pelement ElementBoucle(Tgrandeur* g, Pelement debut, Pelement fin) {
  Pelement e = nouvelElement(TCodeElement::BoucleFor);
  e->PvariabI = g;
  e->Istart = debut;
  e->Iend = fin;
  // GrandeurInconnue marks both bounds as not tied to a quantity, since a zeroed code could be
  // taken for slot 0.
  e->VarStart = GrandeurInconnue;
  e->VarEnd = GrandeurInconnue;
  return e;
}

Pelement ElementOperateur(char16_t op, Pelement g, Pelement d) {
  // Folds only the right operand, and only when it is a single arithmetic operator on two numbers:
  // x*(2+3) becomes x*5, while (2+3)*x is left as it is. Comparison and logical operators are not
  // folded.
  if (d && d->TypeElement == TCodeElement::Operateur && estNombre(d->OperG) &&
      estNombre(d->OperD)) {
    const char16_t c = d->CodeOp;
    if (c == opPlus || c == opMoins || c == opFois || c == opDivise || c == opPuissance) {
      const double a = d->OperG->Valeur;
      const double b = d->OperD->Valeur;
      double v;
      switch (c) {
        case opPlus: v = a + b; break;
        case opMoins: v = a - b; break;
        case opFois: v = a * b; break;
        case opDivise: v = a / b; break;
        default: v = PuissanceReelle(a, b); break;
      }
      // a and b were read out beforehand because this may delete the nodes that hold them. If d is
      // shared it only loses one owner and the other trees keep it.
      LibereElement(d);
      // x^(1/2) folds to 0.5 and becomes a square root, so a caller cannot count on getting an
      // Operateur node back.
      if (v == 0.5 && op == opPuissance) return ElementFonction(TCodeFonction::racine, g);
      d = ElementNombre(v);
    }
  }
  Pelement e = nouvelElement(TCodeElement::Operateur);
  e->CodeOp = op;
  e->OperG = g;
  e->OperD = d;
  return e;
}

// Takes over g and d: an operand that the result does not use is freed here, the other is returned
// or built in. The tests are on addresses, so a neutral 0 or 1 must be the shared element.
Pelement OperateurSimplifie(char16_t op, Pelement g, Pelement d) {
  switch (op) {
    case opMoins:
    case opDiffAngle:
      if (g == elementZero && d == elementZero) return elementZero;
      // 0 - d becomes the opposite of d; the case 0 - 0 is caught just before, so it gives
      // elementZero rather than a function node.
      if (g == elementZero) return ElementFonction(TCodeFonction::oppose, d);
      if (d == elementZero) return g;
      break;
    case opPlus:
    case opSommeAngle:
      if (g == elementZero) return d;
      if (d == elementZero) return g;
      break;
    case opFois:
      if (g == elementZero) {
        LibereElement(d);
        return elementZero;
      }
      if (g == elementUn) return d;
      if (d == elementZero) {
        LibereElement(g);
        return elementZero;
      }
      if (d == elementUn) return g;
      break;
    case opDivise:
      if (d == elementUn) return g;
      if (g == elementZero) {
        LibereElement(d);
        return elementZero;
      }
      break;
    case opPuissance:
      // The zero exponent is tested before the zero base, so 0^0 gives elementUn.
      if (d == elementZero) {
        LibereElement(g);
        return elementUn;
      }
      if (d == elementUn) return g;
      if (g == elementZero) {
        LibereElement(d);
        return elementZero;
      }
      if (g == elementUn) {
        LibereElement(d);
        return elementUn;
      }
      break;
    default:
      break;
  }
  return ElementOperateur(op, g, d);
}

Pelement FonctionSimplifiee(TCodeFonction code, Pelement e) {
  // Both rewrites below delete or alter the node e itself, so they are skipped when another tree
  // also owns it; a new function node is then put on top instead.
  if (e && e->TypeElement == TCodeElement::Fonction && !SousArbrePartage(e)) {
    if (code == TCodeFonction::Carre && e->CodeF == TCodeFonction::racine) {
      Pelement r = e->Operand;
      // Only the root node goes, because its operand r is the result: Carre(racine(x)) gives back
      // x.
      detruitNoeud(e);
      return r;
    }
    if (code == TCodeFonction::racine && e->CodeF == TCodeFonction::Carre) {
      // The square root of a square is the absolute value, not x itself: for x = -3, the root of 9
      // is 3. The existing node is reused.
      e->CodeF = TCodeFonction::absolue;
      e->AdresseF = fonctionsReelles[TCodeFonction::absolue];
      return e;
    }
  }
  // No operand needs freeing in these constant cases, since e is a shared element. A function not
  // listed, such as inverse of 0, gets an ordinary node.
  if (e != nullptr && e == elementZero) {
    switch (code) {
      case TCodeFonction::absolue:
      case TCodeFonction::oppose:
      case TCodeFonction::Carre:
      case TCodeFonction::racine:
      case TCodeFonction::sinus: return elementZero;
      case TCodeFonction::exponentielle:
      case TCodeFonction::cosinus: return elementUn;
      default: break;
    }
  }
  if (e != nullptr && e == elementUn) {
    switch (code) {
      case TCodeFonction::absolue:
      case TCodeFonction::inverse:
      case TCodeFonction::Carre:
      case TCodeFonction::racine: return elementUn;
      default: break;
    }
  }
  return ElementFonction(code, e);
}

Pelement CopieElement(const Telement* e) {
  if (!e) return nullptr;
  switch (e->TypeElement) {
    case TCodeElement::Operateur:
      // Copying goes through the ordinary constructors, so a right operand made of two numbers is
      // folded in the copy as well.
      return ElementOperateur(e->CodeOp, CopieElement(e->OperG), CopieElement(e->OperD));
    case TCodeElement::Fonction: return ElementFonction(e->CodeF, CopieElement(e->Operand));
    case TCodeElement::Nombre:
      if (EstElementPartage(e)) return const_cast<Pelement>(e);
      return ElementNombre(e->Valeur);
    case TCodeElement::Grandeur: return ElementGrandeur(e->Pvar);
    case TCodeElement::Incert: return ElementIncert(e->Pvar);
    case TCodeElement::IfThenElse:
      return ElementSi(CopieElement(e->test), CopieElement(e->positif), CopieElement(e->negatif));
    case TCodeElement::PieceWise:
      return ElementPieceWise(CopieElement(e->PWtest), CopieElement(e->PWthen),
                              CopieElement(e->PWtestElse));
    case TCodeElement::FonctionGlb: {
      Pelement c = ElementGlbComplet(e->CodeFglb, CopieElement(e->OperandGlb),
                                     CopieElement(e->OperandDebut), CopieElement(e->OperandFin),
                                     e->varx, e->vary, e->valeurGlb, e->valeurInitDer);
      // ElementGlbComplet sets typeGlb to Variable and derives modeGlb from valeurGlb, which may
      // by now hold a computed result; both are therefore taken from the source afterwards.
      c->typeGlb = e->typeGlb;
      c->modeGlb = e->modeGlb;
      return c;
    }
    case TCodeElement::GrandeurIndicee:
      return ElementIndice(e->Pvariab, CopieElement(e->IndexLigne), CopieElement(e->indexPage),
                           e->Numero);
    case TCodeElement::grandeurEuler:
      return ElementEuler(e->PvariabE, CopieElement(e->IndexLigneE));
    case TCodeElement::RacineMoinsUn:
    case TCodeElement::IncertIndicee:
    case TCodeElement::BoucleFor:
    case TCodeElement::Texte: return const_cast<Pelement>(e);
  }
  return nullptr;
}

// Clears the caller's pointer before anything else, so freeing the same variable twice does
// nothing the second time. The recursion clears the operand fields in the same way.
void LibereElement(Pelement& e) {
  Pelement x = e;
  e = nullptr;
  if (!x) return;
  // After one call to PartageSousArbre the count is 1: the first release removes the entry and
  // returns, and the second finds none and frees the nodes. The operands are left untouched until
  // that last release.
  if (!proprietairesEnPlus.empty()) {
    const auto p = proprietairesEnPlus.find(x);
    if (p != proprietairesEnPlus.end()) {
      if (--p->second == 0) proprietairesEnPlus.erase(p);
      return;
    }
  }
  switch (x->TypeElement) {
    case TCodeElement::Operateur:
      LibereElement(x->OperG);
      LibereElement(x->OperD);
      break;
    case TCodeElement::Fonction: LibereElement(x->Operand); break;
    case TCodeElement::Nombre:
      // The shared numbers stay alive here; only LibereElementsPartages deletes them.
      if (EstElementPartage(x)) return;
      break;
    case TCodeElement::Grandeur:
    case TCodeElement::Incert: break;
    case TCodeElement::IfThenElse:
      LibereElement(x->test);
      LibereElement(x->positif);
      LibereElement(x->negatif);
      break;
    case TCodeElement::PieceWise:
      LibereElement(x->PWtest);
      LibereElement(x->PWthen);
      LibereElement(x->PWtestElse);
      break;
    case TCodeElement::FonctionGlb:
      LibereElement(x->OperandGlb);
      LibereElement(x->OperandDer);
      LibereElement(x->OperandDebut);
      LibereElement(x->OperandFin);
      break;
    case TCodeElement::GrandeurIndicee:
      LibereElement(x->IndexLigne);
      LibereElement(x->indexPage);
      break;
    case TCodeElement::grandeurEuler: LibereElement(x->IndexLigneE); break;
    case TCodeElement::BoucleFor:
      LibereElement(x->Istart);
      LibereElement(x->Iend);
      break;
    case TCodeElement::RacineMoinsUn:
    case TCodeElement::IncertIndicee:
    case TCodeElement::Texte: return;  // engine-owned, shared between trees
  }
  detruitNoeud(x);
}

Pelement PartageSousArbre(const Telement* e) {
  auto* x = const_cast<Pelement>(e);
  // Shared elements and engine-owned kinds are returned uncounted: LibereElement never deletes
  // them, so a count would serve no purpose.
  if (!x || EstElementPartage(x)) return x;
  switch (x->TypeElement) {
    case TCodeElement::RacineMoinsUn:
    case TCodeElement::IncertIndicee:
    case TCodeElement::Texte: return x;  // engine-owned already
    default: break;
  }
  ++proprietairesEnPlus[x];
  return x;
}

bool SousArbrePartage(const Telement* e) {
  // Being in the map is enough to be shared, because LibereElement erases an entry as soon as its
  // count reaches 0. Only the root e is looked up, not the nodes below it.
  return !proprietairesEnPlus.empty() && proprietairesEnPlus.count(e) != 0;
}

// Takes over e, which ends up inside the result or is simplified away. For e = elementZero each
// step reduces: the square is 0, 1 - 0 is 1, its root is 1 and the inverse is elementUn.
Pelement ElementArcSinus(Pelement e) {
  Pelement carre = FonctionSimplifiee(TCodeFonction::Carre, e);
  Pelement difference = OperateurSimplifie(opMoins, elementUn, carre);
  Pelement racine = FonctionSimplifiee(TCodeFonction::racine, difference);
  return FonctionSimplifiee(TCodeFonction::inverse, racine);
}

bool ArbreUtiliseGrandeur(const Telement* e, const Tgrandeur* g) {
  // A nil g matches nothing; otherwise the nil quantity fields of some nodes would count as uses
  // of it.
  if (!e || !g) return false;
  switch (e->TypeElement) {
    case TCodeElement::Operateur:
      return ArbreUtiliseGrandeur(e->OperG, g) || ArbreUtiliseGrandeur(e->OperD, g);
    case TCodeElement::Fonction: return ArbreUtiliseGrandeur(e->Operand, g);
    case TCodeElement::Grandeur:
    // u(X) counts as a use of X, so freeing X also drops the trees that only read its uncertainty.
    case TCodeElement::Incert: return e->Pvar == g;
    case TCodeElement::IfThenElse:
      return ArbreUtiliseGrandeur(e->test, g) || ArbreUtiliseGrandeur(e->positif, g) ||
             ArbreUtiliseGrandeur(e->negatif, g);
    case TCodeElement::PieceWise:
      return ArbreUtiliseGrandeur(e->PWtest, g) || ArbreUtiliseGrandeur(e->PWthen, g) ||
             ArbreUtiliseGrandeur(e->PWtestElse, g);
    case TCodeElement::FonctionGlb:
      return e->varx == g || e->vary == g || ArbreUtiliseGrandeur(e->OperandGlb, g) ||
             ArbreUtiliseGrandeur(e->OperandDer, g) || ArbreUtiliseGrandeur(e->OperandDebut, g) ||
             ArbreUtiliseGrandeur(e->OperandFin, g);
    case TCodeElement::GrandeurIndicee:
    case TCodeElement::IncertIndicee:
      return e->Pvariab == g || ArbreUtiliseGrandeur(e->IndexLigne, g) ||
             ArbreUtiliseGrandeur(e->indexPage, g);
    case TCodeElement::grandeurEuler:
      return e->PvariabE == g || ArbreUtiliseGrandeur(e->IndexLigneE, g);
    case TCodeElement::BoucleFor:
      return e->PvariabI == g || ArbreUtiliseGrandeur(e->Istart, g) ||
             ArbreUtiliseGrandeur(e->Iend, g);
    case TCodeElement::Nombre:
    case TCodeElement::RacineMoinsUn:
    case TCodeElement::Texte: return false;
  }
  return false;
}

// ---- Tfonction -------------------------------------------------------------------

Tfonction* Tfonction::premier_ = nullptr;

Tfonction::Tfonction() {
  // New objects go in at the head of the list, so PourChaque meets the most recently created one
  // first.
  suivant_ = premier_;
  if (premier_) premier_->precedent_ = this;
  premier_ = this;
}

Tfonction::~Tfonction() {
  LibereElement(calcul);
  // Without a predecessor this object is the head, and premier_ has to move on to the next one.
  if (precedent_)
    precedent_->suivant_ = suivant_;
  else
    premier_ = suivant_;
  if (suivant_) suivant_->precedent_ = precedent_;
}

void OublieGrandeurDansArbres(const Tgrandeur* g) {
  if (!g) return;
  Tfonction::PourChaque([g](Tfonction& f) {
    // Only the tree is released; the Tfonction stays in the registry, so the walk can continue and
    // the expression text remains available for compiling again.
    if (ArbreUtiliseGrandeur(f.calcul, g)) f.LibereCalcul();
    if (f.addrY == g) f.addrY = nullptr;
    if (f.addrYp == g) f.addrYp = nullptr;
    if (f.addrYp2 == g) f.addrYp2 = nullptr;
  });
  for (auto it = listeBoucles.begin(); it != listeBoucles.end();) {
    if (ArbreUtiliseGrandeur(*it, g)) {
      Pelement e = *it;
      // The node is freed through a local copy, then erase removes the list entry that still held
      // its address and returns the next position.
      LibereElement(e);
      it = listeBoucles.erase(it);
    } else {
      ++it;
    }
  }
}
