// A function model, its derivatives with respect to the parameters and its
// derivative with respect to x, evaluated together over the rows of a fit by
// blocks of rows, as the page computation evaluates a column
// (document/evaluationblocs.h).
//
// The trees are merged into one list of distinct nodes: the derivatives
// share most of the model's sub-trees (the same sine, exponential,
// quotients...), each is computed once. A node that does not change from
// row to row (numbers, parameters, constants and what is made of them only)
// is computed once per evaluation; every other node runs as one loop over a
// block of rows. The values are those of the row by row evaluation
// (AffecteLigne then CalculElement of each tree), bit for bit, NaN and
// infinities included; whether a tree is finite over the block is known
// with one test per block.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "document/arbre.h"
#include "document/evaluationblocs.h"

class TevaluationAjustement {
public:
  // Merges the trees (a nil entry gives NaN at every row). False when a
  // tree holds an element that cannot be evaluated by blocks (indexed
  // rows, Euler models, random draws...): the caller then evaluates the
  // rows one by one.
  bool construit(const std::vector<const Telement*>& arbres);
  bool construit() const { return construit_; }
  // Forgets the trees (construit() false).
  void oublie();

  // Computes the nodes that do not change from row to row: call it once per
  // evaluation, after the parameters and constants are bound
  // (AffecteConstParam, AffecteVariableP), before the blocks.
  void prepare();

  // Values of the trees whose bit is set in arbres (bit t for tree t of
  // construit) at the rows debut..debut+n-1 of the current page, n at most
  // TailleBlocLignes. Raises when a row raises (MOD by zero...): the
  // caller then takes the rows of this block one by one.
  void calcule(int debut, int n, std::uint32_t arbres);
  // The n values of tree t computed by the last calcule (NaN for a tree
  // not asked).
  const double* valeurs(int t) const;
  // Every value of tree t over the last block is finite.
  bool finis(int t) const;

  // Fits evaluate their function models by blocks (true, at start) or row
  // by row (false: the reference of the tests).
  static void ParBlocs(bool parBlocs);
  static bool ParBlocs();

private:
  enum class Tgenre : std::uint8_t { Nombre, Colonne, Operateur, Fonction, Bloc };
  struct Tnoeud {
    Tgenre genre = Tgenre::Nombre;
    const Telement* e = nullptr;  // the element (first met for merged nodes)
    int a = -1, b = -1;           // operand nodes
    // The later node of a sine and a cosine of the same operand, set on
    // the earlier one (sinus: the earlier one is the sine).
    int jumeau = -1;
    bool sinus = false;
    std::uint32_t arbres = 0;     // trees that read this node
    // Set by prepare: the node has one value for every row (valeur).
    bool scalaire = false;
    double valeur = 0;
  };
  std::vector<Tnoeud> noeuds_;
  std::vector<int> racines_;  // -1 for a nil tree
  std::vector<TvaleursBloc> vues_;
  std::vector<const double*> sorties_;  // values of each tree over the block
  std::vector<std::unique_ptr<double[]>> blocs_;
  std::unique_ptr<double[]> nan_;
  int n_ = 0;
  bool construit_ = false;
  std::uint32_t leve_ = 0;  // trees holding a row-invariant value that raised

  int ajoute(const Telement* e, std::uint32_t arbre, bool& ok);
  void calculeNoeud(std::size_t i, int debut, int n);
};
