/*
 * Merges expression trees into a list of distinct nodes, so that a subtree shared by several trees
 * is computed once per point. Building appends operands before the nodes that use them, and both
 * later passes rely on that order. construit fills the list, prepare computes the nodes that stay
 * fixed, and evalue recomputes the varying ones and copies out the roots. Values sit in v_ at the
 * same index as their node; if a node throws, the original trees are evaluated one by one.
 */
#include "modelling/arbrescommuns.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "document/evaluateur.h"
#include "document/grandeur.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Comparing bit patterns lets a NaN constant match itself and keeps 0.0 apart from -0.0, which ==
// would not do.
std::uint64_t bits(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

}  // namespace

int TarbresCommuns::ajoute(const Telement* e, bool& ok) {
  if (!e || !ok) {
    ok = false;
    return -1;
  }
  Tnoeud n{e->TypeElement};
  switch (e->TypeElement) {
    case TCodeElement::Nombre:
    case TCodeElement::RacineMoinsUn: n.valeur = e->Valeur; break;
    case TCodeElement::Grandeur: {
      n.g = e->Pvar;
      const TgenreGrandeur g = n.g ? n.g->genreG : Variable;
      n.varie = !(g == ParamNormal || g == ParamGlb || g == Constante || g == ConstanteGlb);
      break;
    }
    case TCodeElement::Operateur:
      n.op = e->CodeOp;
      n.a = ajoute(e->OperG, ok);
      n.b = ajoute(e->OperD, ok);
      // After a failure an operand index may be -1, so the flags are read only while ok holds.
      if (ok) n.varie = noeuds_[static_cast<std::size_t>(n.a)].varie || noeuds_[static_cast<std::size_t>(n.b)].varie;
      break;
    case TCodeElement::Fonction:
      n.f = e->AdresseF;
      n.a = ajoute(e->Operand, ok);
      if (ok) n.varie = noeuds_[static_cast<std::size_t>(n.a)].varie;
      break;
    default: ok = false; return -1;
  }
  if (!ok) return -1;
  // Equal nodes over equal operands are one node.
  for (std::size_t i = 0; i < noeuds_.size(); ++i) {
    const Tnoeud& m = noeuds_[i];
    if (m.genre == n.genre && m.op == n.op && m.f == n.f && bits(m.valeur) == bits(n.valeur) &&
        m.g == n.g && m.a == n.a && m.b == n.b)
      return static_cast<int>(i);
  }
  noeuds_.push_back(n);
  return static_cast<int>(noeuds_.size() - 1);
}

bool TarbresCommuns::construit(const std::vector<const Telement*>& arbres) {
  noeuds_.clear();
  racines_.clear();
  varies_.clear();
  // Only the pointers are kept, so the trees must outlive this object's use of them.
  arbres_ = arbres;
  bool ok = true;
  for (const Telement* e : arbres) {
    if (!e) {
      racines_.push_back(-1);
      continue;
    }
    racines_.push_back(ajoute(e, ok));
    if (!ok) break;
  }
  construit_ = ok;
  v_.assign(noeuds_.size(), NaN);
  for (std::size_t i = 0; i < noeuds_.size(); ++i)
    if (noeuds_[i].varie) varies_.push_back(static_cast<int>(i));
  prepareEchoue_ = false;
  return ok;
}

double TarbresCommuns::calculeNoeud(const Tnoeud& n) const {
  switch (n.genre) {
    case TCodeElement::Grandeur: return n.g->valeurCourante;
    case TCodeElement::Operateur: {
      const double a = v_[static_cast<std::size_t>(n.a)];
      const double b = v_[static_cast<std::size_t>(n.b)];
      if (!std::isfinite(a) || !std::isfinite(b)) return NaN;
      switch (n.op) {
        case opPlus: return a + b;
        case opMoins: return a - b;
        case opFois: return a * b;
        // 1/0 is stored as infinity; it turns into NaN only when another node takes it as operand.
        case opDivise: return a / b;
        default: return ValeurOperateur(n.op, a, b);
      }
    }
    case TCodeElement::Fonction: {
      const double x = v_[static_cast<std::size_t>(n.a)];
      return std::isfinite(x) ? n.f(x) : NaN;
    }
    default: return n.valeur;
  }
}

void TarbresCommuns::arbresUnParUn(double* resultats) const {
  for (std::size_t k = 0; k < arbres_.size(); ++k)
    resultats[k] = arbres_[k] ? CalculElement(arbres_[k]) : NaN;
}

void TarbresCommuns::prepare() {
  prepareEchoue_ = false;
  try {
    for (std::size_t i = 0; i < noeuds_.size(); ++i)
      if (!noeuds_[i].varie) v_[i] = calculeNoeud(noeuds_[i]);
  } catch (...) {
    // v_ may be only partly filled here, so evalue bypasses it until a later prepare succeeds.
    prepareEchoue_ = true;
  }
}

void TarbresCommuns::evalue(double* resultats) {
  if (prepareEchoue_) {
    arbresUnParUn(resultats);
    return;
  }
  try {
    for (int i : varies_) v_[static_cast<std::size_t>(i)] = calculeNoeud(noeuds_[static_cast<std::size_t>(i)]);
    for (std::size_t k = 0; k < racines_.size(); ++k)
      resultats[k] = racines_[k] < 0 ? NaN : v_[static_cast<std::size_t>(racines_[k])];
  } catch (...) {
    // A node raised: each tree alone, as the evaluator gives it.
    arbresUnParUn(resultats);
  }
}
