// The recurrence models of the Euler window compiled into a short program
// per model, run at each step over an array of values instead of walking
// the trees.
//
// The array holds the step i, each model's value at the step before and
// the one before that (what x and x[i-1] read), the parts of the trees that
// do not change from step to step (numbers, parameters, Δt and what is made
// of them only), computed once, and the intermediate values. An index of
// the form i, i-k or i+k (k an integer) is resolved once: y[i-1] reads the
// array, y[i-k] the model's vector at a fixed distance. The program
// computes every operand of a node, where the tree walk stops at the first
// operand that is not finite: the two agree whenever every value met is
// finite, which the program checks; a step of a model that meets a value
// that is not finite, or raises, is taken again by the tree walk. The
// values are those of the walk, bit for bit.
#pragma once
#include <cstdint>
#include <vector>

#include "document/arbre.h"
#include "numeric/fmath.h"
#include "numeric/vecteur.h"

class TrecurrencesEuler {
public:
  // Compiles models 1..nm (modeles[]) once their vectors valeurYEuler hold
  // the initial values and the quantities are bound. False when a tree holds
  // what the program does not run (whole-column functions, indexed data,
  // random draws, a value that raises or is not finite where it does not
  // depend on the step...) or when two models define one quantity: the
  // caller then walks the trees.
  bool construit(int nm);
  // Steps 1..nbre: valeurYEuler of each model, the current values of the
  // models' quantities and of the step number as the walk leaves them.
  // Returns at the first value that is not finite with its step and model
  // in pasEchec and modeleEchec (-1 and 0 when none), the steps after it not
  // written.
  void itere(int nbre, int& pasEchec, int& modeleEchec);
  // A formula may read a step of a model before the step is computed (an
  // index not resolved once, y[i+k] with k >= 0 for this model or one
  // after it): the steps to come must then hold NaN when the run starts.
  bool litAvantCalcul() const;

private:
  enum class Tcode : std::uint8_t {
    Charge,       // acc := R[a]
    PlusRR, MoinsRR, FoisRR, DiviseRR, AutreRR,  // acc := R[a] op R[b]
    PlusAR, MoinsAR, FoisAR, DiviseAR, AutreAR,  // acc := acc op R[b]
    PlusRA, MoinsRA, FoisRA, DiviseRA, AutreRA,  // acc := R[a] op acc
    Range,        // R[c] := acc
    Fonction,     // acc := f(acc)
    ChargeY,      // acc := y[acc rounded] (NaN outside)
    ChargeYDecale,  // acc := y[i + a] (NaN outside)
    SautSiFaux,   // to a unless acc > 0
    Saut,         // to a
    Fin,          // acc is model c's value at this step (d: its register of the step before)
    Arret,        // the end
    // The four operations of each form followed by a Range or by a Fin, in
    // one instruction.
    PlusRRRange, MoinsRRRange, FoisRRRange, DiviseRRRange,
    PlusARRange, MoinsARRange, FoisARRange, DiviseARRange,
    PlusRARange, MoinsRARange, FoisRARange, DiviseRARange,
    PlusRRFin, MoinsRRFin, FoisRRFin, DiviseRRFin,
    PlusARFin, MoinsARFin, FoisARFin, DiviseARFin,
    PlusRAFin, MoinsRAFin, FoisRAFin, DiviseRAFin,
    Nombre
  };
  struct Tinstruction {
    Tcode code = Tcode::Charge;
    char16_t op = 0;
    std::int32_t a = 0, b = 0, c = 0, d = 0;
    TFonctionMath f = nullptr;
    TVecteur* y = nullptr;
    // Bound at the start of a run (lie_): where the instruction's code is,
    // and y's values and their number, which do not move during a run.
    const void* cible = nullptr;
    double* valeurs = nullptr;
    std::int64_t taille = 0;
  };
  using Tprogramme = std::vector<Tinstruction>;
  int nm_ = 0;
  std::vector<double> R_;  // 0: i; 1..nm: courant; nm+1..2nm: précédent
  // The models one after the other, each ended by Fin; debut_[m] is where
  // model m starts (debut_[nm + 1] the end).
  Tprogramme programme_;
  std::vector<std::size_t> debut_;
  std::size_t pcLeve_ = 0;  // the instruction that may raise, when it does
  std::size_t cible_ = 0;   // the last place a jump goes to
  int pas_ = 0;             // the step being run, when an instruction raises
  bool lie_ = false;        // the instructions are bound (cible, valeurs)
  std::vector<const Telement*> arbres_;
  std::vector<Tgrandeur*> quantites_;

  int courant(int q) const { return q; }
  int precedent(int q) const { return nm_ + q; }
  int constante(double v);
  int temporaire();
  // 1: the tree does not depend on the step; 0: it does; -1: not compiled.
  int invariant(const Telement* e) const;
  // Register holding e's value without code (-1: none); ok false on an
  // element that is not compiled.
  int feuille(const Telement* e, int m, bool& ok);
  bool compile(const Telement* e, int m);
  // Emits a Range (c its register) or a Fin (c the model, d its register
  // of the step before, y its vector), joined to the operation just
  // emitted when nothing jumps to where it would stand.
  void termine(Tcode code, int c, int d, TVecteur* y);
  // Model of a grandeurEuler element as the walk finds it (below 1: none).
  int modeleDe(const Telement* e) const;
  // Offset k of an index i+k (false for another form).
  bool decalage(const Telement* index, std::int64_t& k) const;
  // Runs the program from pc at step i, then the steps after it up to
  // nbre, in one go; returns the final Arret after step nbre, or the Fin of
  // a model that met a value that is not finite, i then its step.
  std::size_t execute(std::size_t pc, int& i, int nbre);
  double parArbre(int m, int i);
  void synchronise(int i);
};
