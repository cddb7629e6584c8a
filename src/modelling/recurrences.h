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

private:
  enum class Tcode : std::uint8_t {
    Charge,       // acc := R[a]
    PlusRR, MoinsRR, FoisRR, DiviseRR, AutreRR,  // acc := R[a] op R[b]
    PlusAR, MoinsAR, FoisAR, DiviseAR, AutreAR,  // acc := acc op R[b]
    PlusRA, MoinsRA, FoisRA, DiviseRA, AutreRA,  // acc := R[a] op acc
    Range,        // R[a] := acc
    Fonction,     // acc := f(acc)
    ChargeY,      // acc := y[acc rounded] (NaN outside)
    ChargeYDecale,  // acc := y[i + a] (NaN outside)
    SautSiFaux,   // to a unless acc > 0
    Saut,         // to a
    Fin,          // acc is model a's value at this step
    Arret,        // the end
  };
  struct Tinstruction {
    Tcode code = Tcode::Charge;
    char16_t op = 0;
    std::int32_t a = 0, b = 0;
    TFonctionMath f = nullptr;
    TVecteur* y = nullptr;
  };
  using Tprogramme = std::vector<Tinstruction>;
  int nm_ = 0;
  std::vector<double> R_;  // 0: i; 1..nm: courant; nm+1..2nm: précédent
  // The models one after the other, each ended by Fin; debut_[m] is where
  // model m starts (debut_[nm + 1] the end).
  Tprogramme programme_;
  std::vector<std::size_t> debut_;
  std::size_t pcLeve_ = 0;  // the instruction that may raise, when it does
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
  // Model of a grandeurEuler element as the walk finds it (below 1: none).
  int modeleDe(const Telement* e) const;
  // Offset k of an index i+k (false for another form).
  bool decalage(const Telement* index, std::int64_t& k) const;
  // Runs the program from pc at step i; returns where it ends (the final
  // Arret), or the Fin of a model that met a value that is not finite.
  std::size_t execute(std::size_t pc, int i);
  double parArbre(int m, int i);
  void synchronise(int i);
};
