// Several expression trees evaluated together at each point: a model and
// its derivatives share most of their subtrees (the same sine, exponential,
// quotients...). The trees are merged into one list of distinct nodes,
// evaluated once each per point in order, with the evaluator's rules
// (CalculElement): a NaN or infinite operand gives NaN, and any exception
// gives NaN for the tree that raised it.
#pragma once
#include <cstdint>
#include <vector>

#include "document/arbre.h"

class TarbresCommuns {
public:
  // Merges the trees (nil entries give NaN). False when a tree holds an
  // element other than numbers, quantities, operators and functions: the
  // caller then evaluates the trees one by one.
  bool construit(const std::vector<const Telement*>& arbres);
  bool construit() const { return construit_; }
  // Computes the nodes that do not change from row to row (numbers,
  // parameters, constants and what is made of them only): call it once
  // after the parameters and constants are bound, before the rows.
  void prepare();
  // Values of the trees with the current values of the quantities, in the
  // order of construit; resultats holds one value per tree.
  void evalue(double* resultats);

private:
  struct Tnoeud {
    TCodeElement genre;
    char16_t op = 0;
    TFonctionMath f = nullptr;
    double valeur = 0;
    const Tgrandeur* g = nullptr;
    int a = -1, b = -1;
    bool varie = false;  // depends on the bound row
  };
  std::vector<Tnoeud> noeuds_;
  std::vector<double> v_;
  std::vector<int> racines_;
  std::vector<const Telement*> arbres_;
  std::vector<int> varies_;  // nodes computed at each row, in order
  bool construit_ = false;
  bool prepareEchoue_ = false;

  double calculeNoeud(const Tnoeud& n) const;
  void arbresUnParUn(double* resultats) const;

  int ajoute(const Telement* e, bool& ok);
};
