/*
 * Turns the formulas of coupled Euler recurrences into one instruction sequence and runs it over
 * an array of registers, with the expression trees as fallback. construit sets up the registers,
 * then compile emits code tree by tree, asking feuille which operands already sit in a register
 * and termine to close each model. itere alternates between execute, which runs until a model
 * meets a value it cannot keep, and parArbre, which takes that model again before the program
 * resumes at the next one. R_, programme_ and debut_ are shared by these methods, so construit
 * must have returned true before itere is called.
 */
#include "modelling/recurrences.h"

#include <cmath>
#include <iterator>
#include <limits>

#include "document/evaluateur.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/tables.h"
#include "numeric/entier.h"
#include "numeric/reels.h"

namespace {

using E = TCodeElement;

// Offsets beyond this are left to the general index.
constexpr std::int64_t DecalageMax = 1 << 30;

}  // namespace

// New registers go after the step and the two values per model: with nm = 2 those fill R[0] to
// R[4] and the first constant is R[5]. Growing R_ may move it, so registers are added while
// compiling, before execute takes its raw pointer.
int TrecurrencesEuler::constante(double v) {
  R_.push_back(v);
  return static_cast<int>(R_.size() - 1);
}

// The NaN is a placeholder: the Range emitted for this register writes it before the operation
// that reads it. Each call takes a fresh register, so nested operations cannot overwrite one
// another's left operand.
int TrecurrencesEuler::temporaire() { return constante(NaN); }

// A nonzero index stored in the element wins; zero falls back on a lookup by the quantity it
// names.
int TrecurrencesEuler::modeleDe(const Telement* e) const {
  return e->indexMod != 0 ? e->indexMod : modeleEulerDe(e->PvariabE);
}

// Classifies a tree bottom up. A null subtree gives -1, so an incomplete formula is refused as a
// whole rather than compiled in part.
int TrecurrencesEuler::invariant(const Telement* e) const {
  if (!e) return -1;
  // Refusal wins over everything, then dependence on the step: 1 with 1 gives 1, 1 with 0 gives 0,
  // and -1 with anything gives -1.
  auto et = [](int a, int b) { return a < 0 || b < 0 ? -1 : (a && b ? 1 : 0); };
  switch (e->TypeElement) {
    case E::Nombre:
    case E::RacineMoinsUn:
    case E::Incert: return e->TypeElement == E::Incert && !e->Pvar ? -1 : 1;
    case E::Grandeur: {
      if (!e->Pvar) return -1;
      if (e->Pvar == grandeurs[IndexNumeroLigne]) return 0;
      // quantites_[0] is null, as is the entry of a model without a quantity; Pvar is known to be
      // non-null here, so these entries cannot match. construit fills the table for all models
      // before compiling, so a formula naming a later model is also seen as depending on the step.
      for (const Tgrandeur* g : quantites_)
        if (g == e->Pvar) return 0;
      return 1;
    }
    case E::Operateur: return et(invariant(e->OperG), invariant(e->OperD));
    // A random function must not be folded into a constant, nor called again when a model is
    // retaken: either would change the draws.
    case E::Fonction:
      if (!e->AdresseF || e->CodeF == TCodeFonction::aleatoire || e->CodeF == TCodeFonction::CodeBruit)
        return -1;
      return invariant(e->Operand);
    case E::IfThenElse:
      return et(et(invariant(e->test), invariant(e->positif)), invariant(e->negatif));
    case E::grandeurEuler: {
      if (!e->IndexLigneE) {
        for (const Tgrandeur* g : quantites_)
          if (g == e->PvariabE) return 0;
        return 1;
      }
      // The index has to be compilable, but whether it varies is not used: y[3] with a fixed index
      // still counts as depending on the step, because y's vector is being written during the run.
      if (invariant(e->IndexLigneE) < 0) return -1;
      // Without a model the value is NaN; a model's vector fills as the
      // steps go.
      const int q = modeleDe(e);
      return q < 1 ? 1 : q <= nm_ ? 0 : -1;
    }
    default: return -1;
  }
}

// Accepts i, i+c, c+i and i-c with c independent of the step; i-2 and i+(-2) both give k = -2. c-i
// is refused, since its distance to the step changes as i grows.
bool TrecurrencesEuler::decalage(const Telement* index, std::int64_t& k) const {
  const Tgrandeur* i = grandeurs[IndexNumeroLigne];
  auto estI = [i](const Telement* e) { return e->TypeElement == E::Grandeur && e->Pvar == i; };
  if (estI(index)) {
    k = 0;
    return true;
  }
  if (index->TypeElement != E::Operateur || (index->CodeOp != opPlus && index->CodeOp != opMoins)) return false;
  const Telement* c = nullptr;
  if (estI(index->OperG))
    c = index->OperD;
  else if (index->CodeOp == opPlus && estI(index->OperD))
    c = index->OperG;
  if (!c || invariant(c) != 1) return false;
  double v;
  try {
    v = EvalueElement(c);
  } catch (...) {
    return false;
  }
  // i ± k is then an exact integer, its own rounding.
  if (!(std::fabs(v) <= static_cast<double>(DecalageMax)) || v != std::trunc(v)) return false;
  // v is now a whole number of at most 2^30 in size, so the cast is exact; NaN has failed the
  // negated comparison above. The limit also lets the offset fit the 32-bit field a of an
  // instruction.
  k = static_cast<std::int64_t>(v);
  if (index->CodeOp == opMoins) k = -k;
  return true;
}

// Three outcomes: a register, -1 with ok still true when code must be emitted, or ok false when
// the formula is given up. ok has to be tested first, since a constant that is not finite clears
// it and still returns a register.
int TrecurrencesEuler::feuille(const Telement* e, int m, bool& ok) {
  const int inv = invariant(e);
  if (inv < 0) {
    ok = false;
    return -1;
  }
  // A subtree independent of the step is evaluated here once, whatever its size, and costs one
  // register read per use afterwards.
  if (inv == 1) {
    double v;
    try {
      v = EvalueElement(e);
    } catch (...) {
      ok = false;
      return -1;
    }
    // Refused at compile time because execute does not test constants when it loads them.
    if (!std::isfinite(v)) ok = false;
    return constante(v);
  }
  if (e->TypeElement == E::Grandeur && e->Pvar == grandeurs[IndexNumeroLigne]) return 0;
  const Tgrandeur* g = e->TypeElement == E::Grandeur ? e->Pvar
                       : e->TypeElement == E::grandeurEuler && !e->IndexLigneE ? e->PvariabE
                                                                                : nullptr;
  if (g) {
    // A bare name reads the latest value: that of this step if model q comes before m, since its
    // Fin has already run, and that of the step before otherwise.
    for (int q = 1; q <= nm_; ++q)
      if (quantites_[static_cast<std::size_t>(q)] == g) return courant(q);
    return -1;
  }
  std::int64_t k = 0;
  if (e->TypeElement == E::grandeurEuler && decalage(e->IndexLigneE, k)) {
    // Models before m have their value of this step, the others of the
    // step before.
    const int q = modeleDe(e);
    // Compiling model 2, at step 7: y1[i] is courant(1), y1[i-1] is precedent(1) and y2[i-1] is
    // courant(2), which still holds step 6. y2[i-2] goes to the vector and not to precedent(2): at
    // step 1 it is row -1 and must give NaN, while that register holds the initial value.
    if (q < m && k == 0) return courant(q);
    if (q < m && k == -1) return precedent(q);
    if (q >= m && k == -1) return courant(q);
  }
  return -1;
}

// Emits code that leaves the value of e in acc, whatever acc held before. On false the program is
// left half written and construit gives up.
bool TrecurrencesEuler::compile(const Telement* e, int m) {
  Tprogramme& p = programme_;
  bool ok = true;
  // Hands back an index and not a reference, because a later push_back may move the instructions;
  // jumps are filled in through it once their target is known.
  auto emet = [&p](Tcode c, int a = 0, int b = 0) {
    Tinstruction x;
    x.code = c;
    x.a = a;
    x.b = b;
    p.push_back(x);
    return p.size() - 1;
  };
  const int r = feuille(e, m, ok);
  if (!ok) return false;
  if (r >= 0) {
    emet(Tcode::Charge, r);
    return true;
  }
  switch (e->TypeElement) {
    case E::Operateur: {
      int forme = 0;  // RR, AR, RA
      const int a = feuille(e->OperG, m, ok);
      const int b = feuille(e->OperD, m, ok);
      if (!ok) return false;
      int ra = a, rb = b;
      if (a >= 0 && b >= 0) {
        forme = 0;
      } else if (b >= 0) {
        if (!compile(e->OperG, m)) return false;
        forme = 1;
      } else if (a >= 0) {
        if (!compile(e->OperD, m)) return false;
        forme = 2;
      } else {
        // Compiling the right operand overwrites acc, so the left result is parked first. For
        // (x+1)*(x+2), PlusRRRange stores x+1 in the temporary, PlusRR leaves x+2 in acc, and
        // FoisRA multiplies the two in their original order.
        if (!compile(e->OperG, m)) return false;
        ra = temporaire();
        termine(Tcode::Range, ra, 0, nullptr);
        if (!compile(e->OperD, m)) return false;
        forme = 2;
      }
      int rang;
      switch (e->CodeOp) {
        case opPlus: rang = 0; break;
        case opMoins: rang = 1; break;
        case opFois: rang = 2; break;
        case opDivise: rang = 3; break;
        default: rang = 4; break;
      }
      // Relies on the order of Tcode: five operations per form, RR then AR then RA. Form 1 with
      // rang 3 gives PlusRR + 8, which is DiviseAR. Reordering the enum breaks this silently.
      const auto c = static_cast<Tcode>(static_cast<int>(Tcode::PlusRR) + 5 * forme + rang);
      p[emet(c, ra, rb)].op = e->CodeOp;
      return true;
    }
    case E::Fonction:
      if (!compile(e->Operand, m)) return false;
      p[emet(Tcode::Fonction)].f = e->AdresseF;
      return true;
    case E::IfThenElse: {
      if (!compile(e->test, m)) return false;
      // The target is not known until the positive branch has been emitted; a is patched below.
      const std::size_t saut = emet(Tcode::SautSiFaux);
      if (!compile(e->positif, m)) return false;
      const std::size_t fin = emet(Tcode::Saut);
      cible_ = p.size();
      p[saut].a = static_cast<std::int32_t>(cible_);
      if (!compile(e->negatif, m)) return false;
      // Marks the place where both branches meet. Without it, termine could join the last
      // operation of the negative branch with the store that follows, and the positive branch
      // would jump past that store.
      cible_ = p.size();
      p[fin].a = static_cast<std::int32_t>(cible_);
      return true;
    }
    // feuille has already taken the elements without an index and those without a model, so here
    // the index exists and q lies in 1..nm_.
    case E::grandeurEuler: {
      const int q = modeleDe(e);
      TVecteur* y = &modeles[q]->valeurYEuler;
      std::int64_t k = 0;
      if (decalage(e->IndexLigneE, k)) {
        p[emet(Tcode::ChargeYDecale, static_cast<int>(k))].y = y;
        return true;
      }
      if (!compile(e->IndexLigneE, m)) return false;
      p[emet(Tcode::ChargeY)].y = y;
      return true;
    }
    default: return false;
  }
}

void TrecurrencesEuler::termine(Tcode code, int c, int d, TVecteur* y) {
  Tprogramme& p = programme_;
  constexpr int formes = 3, operations = 4, parForme = 5;
  // The operation just emitted, as its place among PlusRR..AutreRA (-1:
  // none, or a jump lands here).
  const int k = p.empty() || cible_ == p.size()
                    ? -1
                    : static_cast<int>(p.back().code) - static_cast<int>(Tcode::PlusRR);
  // The fifth operation of each form, the Autre one, has no joined variant and gets a separate
  // instruction.
  if (k >= 0 && k < formes * parForme && k % parForme < operations) {
    const Tcode premier = code == Tcode::Fin ? Tcode::PlusRRFin : Tcode::PlusRRRange;
    // Joined codes come four per form instead of five. MoinsAR has k = 6, so form 1 and operation
    // 1: PlusRRRange + 4 + 1 is MoinsARRange.
    p.back().code = static_cast<Tcode>(static_cast<int>(premier) + operations * (k / parForme) + k % parForme);
  } else {
    p.emplace_back().code = code;
  }
  // A plain operation uses a and b but not c, d or y, so a joined instruction can carry both sets.
  p.back().c = c;
  p.back().d = d;
  p.back().y = y;
}

// Two passes: the first registers all quantities, trees and initial values, the second compiles.
// They cannot be merged, because a formula may name a model that comes after it.
bool TrecurrencesEuler::construit(int nm) {
  nm_ = nm;
  R_.assign(static_cast<std::size_t>(2 * nm + 1), NaN);
  programme_.clear();
  cible_ = 0;
  lie_ = false;
  debut_.assign(static_cast<std::size_t>(nm + 2), 0);
  arbres_.assign(static_cast<std::size_t>(nm + 1), nullptr);
  quantites_.assign(static_cast<std::size_t>(nm + 1), nullptr);
  const Tgrandeur* indice = grandeurs[IndexNumeroLigne];
  for (int q = 1; q <= nm; ++q) {
    const Tmodele& M = *modeles[q];
    Tgrandeur* g = M.addrY;
    // Two models of one quantity: which one a name reads depends on the
    // walk's order; so does a model of the step number.
    if (g == indice && g) return false;
    for (int r = 1; r < q; ++r)
      if (g && quantites_[static_cast<std::size_t>(r)] == g) return false;
    quantites_[static_cast<std::size_t>(q)] = g;
    arbres_[static_cast<std::size_t>(q)] = M.calcul;
    // The program writes straight into M.valeurYEuler, so valeurYEulerModele has to give that same
    // vector, and row 0 must exist to start from.
    if (!M.calcul || M.valeurYEuler.empty() || valeurYEulerModele(q) != &M.valeurYEuler) return false;
    R_[static_cast<std::size_t>(courant(q))] = M.valeurYEuler[0];
    R_[static_cast<std::size_t>(precedent(q))] = M.valeurYEuler[0];
  }
  for (int m = 1; m <= nm; ++m) {
    debut_[static_cast<std::size_t>(m)] = programme_.size();
    if (!compile(arbres_[static_cast<std::size_t>(m)], m)) return false;
    termine(Tcode::Fin, courant(m), precedent(m), &modeles[m]->valeurYEuler);
  }
  // The entry after the last model points at Arret, which lets itere look up where to resume after
  // model nm without a special case.
  debut_[static_cast<std::size_t>(nm + 1)] = programme_.size();
  Tinstruction arret;
  arret.code = Tcode::Arret;
  programme_.push_back(arret);
  return true;
}

// A computed index is known only at run time, so the presence of a ChargeY is enough to answer
// true.
bool TrecurrencesEuler::litAvantCalcul() const {
  for (const Tinstruction& x : programme_)
    if (x.code == Tcode::ChargeY || (x.code == Tcode::ChargeYDecale && x.a >= 0)) return true;
  return false;
}

// A value that is not finite goes on being so through +, - and *: it is
// looked for only where it could be lost (the operands of a division, of
// the other operators and of the functions, a test, an index) and in each
// model's value. The leaves are finite (numbers checked once, the values of
// the steps before), save a temporary and a value read at a distance.
//
// Each instruction jumps to the next one's code, whose address it holds
// (labels as values, a GCC and Clang extension): one indirect jump per
// instruction, each from its own place, which the processor predicts far
// better than one shared switch. The steps follow one another without
// leaving the routine, and the models' values are written where they are.
std::size_t TrecurrencesEuler::execute(std::size_t pc, int& pas, int nbre) {
  // The order must be that of Tcode, entry for entry; the assertion below checks the number of
  // entries, not their order.
  static const void* const cibles[] = {
      &&Charge,        &&PlusRR,        &&MoinsRR,       &&FoisRR,        &&DiviseRR,      &&AutreRR,
      &&PlusAR,        &&MoinsAR,       &&FoisAR,        &&DiviseAR,      &&AutreAR,       &&PlusRA,
      &&MoinsRA,       &&FoisRA,        &&DiviseRA,      &&AutreRA,       &&Range,         &&Fonction,
      &&ChargeY,       &&ChargeYDecale, &&SautSiFaux,    &&Saut,          &&Fin,           &&Arret,
      &&PlusRRRange,   &&MoinsRRRange,  &&FoisRRRange,   &&DiviseRRRange, &&PlusARRange,   &&MoinsARRange,
      &&FoisARRange,   &&DiviseARRange, &&PlusRARange,   &&MoinsRARange,  &&FoisRARange,   &&DiviseRARange,
      &&PlusRRFin,     &&MoinsRRFin,    &&FoisRRFin,     &&DiviseRRFin,   &&PlusARFin,     &&MoinsARFin,
      &&FoisARFin,     &&DiviseARFin,   &&PlusRAFin,     &&MoinsRAFin,    &&FoisRAFin,     &&DiviseRAFin};
  static_assert(std::size(cibles) == static_cast<std::size_t>(Tcode::Nombre));
  // Label addresses exist only inside this function, so the binding is done here on the first call
  // of a run. Later calls of the same run reuse it.
  if (!lie_) {
    for (Tinstruction& x : programme_) {
      x.cible = cibles[static_cast<std::size_t>(x.code)];
      if (!x.y) continue;
      x.valeurs = x.y->data();
      x.taille = static_cast<std::int64_t>(x.y->size());
    }
    lie_ = true;
  }
  double* __restrict R = R_.data();
  const Tinstruction* const code = programme_.data();
  const Tinstruction* x = code + pc;
  int i = pas;
  // Execution enters at a model's first instruction, which sets acc without reading it, so this
  // starting value has no effect.
  double acc = 0;
  bool ok = true;
  // Kept in a member because the local i is lost when a called function raises; itere reads it in
  // its handler.
  pas_ = i;
  R[0] = i;
#define KORVANEL_VA() goto* x->cible
#define KORVANEL_SUIVANT() \
  do {                     \
    ++x;                   \
    KORVANEL_VA();         \
  } while (false)
  KORVANEL_VA();
// The test comes before any write, so on failure the vector and both registers are still as they
// were before this model and the walk can start from them. The old value must move to R[d] before
// R[c] receives the new one.
#define KORVANEL_FIN()                          \
  do {                                           \
    if (!ok || !std::isfinite(acc)) {            \
      pas = i;                                   \
      return static_cast<std::size_t>(x - code); \
    }                                            \
    x->valeurs[i] = acc;                         \
    R[x->d] = R[x->c];                           \
    R[x->c] = acc;                               \
    KORVANEL_SUIVANT();                          \
  } while (false)
// An operation alone, then followed by a Range, then by a Fin.
#define KORVANEL_OPERATION(nom, ...) \
  nom:                               \
  __VA_ARGS__;                       \
  KORVANEL_SUIVANT();                \
  nom##Range:                        \
  __VA_ARGS__;                       \
  R[x->c] = acc;                     \
  KORVANEL_SUIVANT();                \
  nom##Fin:                          \
  __VA_ARGS__;                       \
  KORVANEL_FIN()
Charge:
  acc = R[x->a];
  KORVANEL_SUIVANT();
  KORVANEL_OPERATION(PlusRR, acc = R[x->a] + R[x->b]);
  KORVANEL_OPERATION(MoinsRR, acc = R[x->a] - R[x->b]);
  KORVANEL_OPERATION(FoisRR, acc = R[x->a] * R[x->b]);
  KORVANEL_OPERATION(DiviseRR, acc = R[x->a] / R[x->b]);
  KORVANEL_OPERATION(PlusAR, acc = acc + R[x->b]);
  KORVANEL_OPERATION(MoinsAR, acc = acc - R[x->b]);
  KORVANEL_OPERATION(FoisAR, acc = acc * R[x->b]);
  KORVANEL_OPERATION(DiviseAR, ok &= std::isfinite(acc); acc = acc / R[x->b]);
  KORVANEL_OPERATION(PlusRA, acc = R[x->a] + acc);
  KORVANEL_OPERATION(MoinsRA, acc = R[x->a] - acc);
  KORVANEL_OPERATION(FoisRA, acc = R[x->a] * acc);
  // An infinite divisor would give 0, a finite result that Fin would accept, hence the test. R[a]
  // may be a temporary here, stored untested; in the RR form both operands come from feuille, so
  // no test is made.
  KORVANEL_OPERATION(DiviseRA, ok &= std::isfinite(acc) && std::isfinite(R[x->a]); acc = R[x->a] / acc);
AutreRR:
  // Recorded before the call, since x is lost if it raises; itere finds the model from it.
  pcLeve_ = static_cast<std::size_t>(x - code);
  acc = ValeurOperateur(x->op, R[x->a], R[x->b]);
  KORVANEL_SUIVANT();
AutreAR:
  ok &= std::isfinite(acc);
  pcLeve_ = static_cast<std::size_t>(x - code);
  acc = ValeurOperateur(x->op, acc, R[x->b]);
  KORVANEL_SUIVANT();
AutreRA:
  ok &= std::isfinite(acc) && std::isfinite(R[x->a]);
  pcLeve_ = static_cast<std::size_t>(x - code);
  acc = ValeurOperateur(x->op, R[x->a], acc);
  KORVANEL_SUIVANT();
Fonction:
  ok &= std::isfinite(acc);
  pcLeve_ = static_cast<std::size_t>(x - code);
  acc = x->f(acc);
  KORVANEL_SUIVANT();
Range:
  R[x->c] = acc;
  KORVANEL_SUIVANT();
ChargeY: {
  // Must be noted now: acc is about to be replaced by an element of the vector, which may well be
  // finite.
  ok &= std::isfinite(acc);
  const std::int64_t ligne = arrondiEntier64(acc, std::numeric_limits<std::int64_t>::min());
  acc = ligne >= 0 && ligne < x->taille ? x->valeurs[ligne] : NaN;
  KORVANEL_SUIVANT();
}
ChargeYDecale: {
  // Added in 64 bits so that a large step plus a large offset cannot overflow. At i = 1 with a =
  // -3 the row is -2, outside the vector, and acc becomes NaN.
  const std::int64_t ligne = static_cast<std::int64_t>(i) + x->a;
  acc = ligne >= 0 && ligne < x->taille ? x->valeurs[ligne] : NaN;
  KORVANEL_SUIVANT();
}
SautSiFaux:
  ok &= std::isfinite(acc);
  // Zero and negative values take the negative branch. So does NaN, but ok is then false and the
  // model is taken again by the walk.
  if (!(acc > 0)) {
    x = code + x->a;
    KORVANEL_VA();
  }
  KORVANEL_SUIVANT();
Saut:
  x = code + x->a;
  KORVANEL_VA();
Fin:
  KORVANEL_FIN();
Arret:
  if (i >= nbre) {
    pas = i;
    return static_cast<std::size_t>(x - code);
  }
  // i, pas_ and R[0] must move together: the vectors are indexed by the first, the handler in
  // itere reads the second and the formulas the third.
  ++i;
  pas_ = i;
  R[0] = i;
  x = code;
  KORVANEL_VA();
#undef KORVANEL_OPERATION
#undef KORVANEL_FIN
#undef KORVANEL_SUIVANT
#undef KORVANEL_VA
}

// execute works on registers alone; the tree walk reads the quantities, so they are brought up to
// date before a walk and when the run ends.
void TrecurrencesEuler::synchronise(int i) {
  if (Tgrandeur* indice = grandeurs[IndexNumeroLigne]) indice->valeurCourante = i;
  for (int q = 1; q <= nm_; ++q)
    if (Tgrandeur* g = quantites_[static_cast<std::size_t>(q)])
      g->valeurCourante = R_[static_cast<std::size_t>(courant(q))];
}

double TrecurrencesEuler::parArbre(int m, int i) {
  synchronise(i);
  return CalculElement(arbres_[static_cast<std::size_t>(m)]);
}

void TrecurrencesEuler::itere(int nbre, int& pasEchec, int& modeleEchec) {
  pasEchec = -1;
  modeleEchec = 0;
  // Forces execute to bind again, as the vectors may have been resized or moved since the last
  // run.
  lie_ = false;
  // Model m taken by the walk at step i; false when its value is not finite.
  auto parcourt = [&](int m, int i) {
    const double v = parArbre(m, i);
    if (!std::isfinite(v)) {
      pasEchec = i;
      modeleEchec = m;
      synchronise(i);
      return false;
    }
    modeles[m]->valeurYEuler[static_cast<std::size_t>(i)] = v;
    // Same shift as in Fin: the old value moves before the new one replaces it.
    R_[static_cast<std::size_t>(precedent(m))] = R_[static_cast<std::size_t>(courant(m))];
    R_[static_cast<std::size_t>(courant(m))] = v;
    return true;
  };
  // An initial value that is not finite is read without a check: the first
  // step is then walked.
  bool departsFinis = true;
  for (int q = 1; q <= nm_; ++q) departsFinis = departsFinis && std::isfinite(R_[static_cast<std::size_t>(q)]);
  int i = 1;
  if (!departsFinis) {
    for (int m = 1; m <= nm_; ++m)
      if (!parcourt(m, 1)) return;
    i = 2;
  }
  const std::size_t n = programme_.size() - 1;  // the final Arret
  std::size_t pc = 0;
  while (i <= nbre) {
    int m = 0;
    try {
      pc = execute(pc, i, nbre);
      if (pc == n) break;
      m = programme_[pc].c;
    } catch (...) {
      // The local step was not updated when execute raised, hence pas_.
      i = pas_;
      // Finds the first model whose successor starts after the raising instruction: with starts 0,
      // 4 and the end at 9, instruction 5 belongs to model 2.
      for (m = 1; debut_[static_cast<std::size_t>(m + 1)] <= pcLeve_; ++m) {
      }
    }
    // Model m is taken again by the walk, then the program goes on.
    if (!parcourt(m, i)) return;
    // Resumes after model m, not at the start of the step: running the earlier models twice would
    // shift their registers a second time. When m was the last one, Arret is skipped, so the step
    // is advanced here.
    pc = debut_[static_cast<std::size_t>(m + 1)];
    if (pc == n) {
      pc = 0;
      ++i;
    }
  }
  synchronise(nbre);
}
