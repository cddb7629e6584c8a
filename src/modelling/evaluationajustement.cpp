#include "modelling/evaluationajustement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "document/evaluateur.h"
#include "document/grandeur.h"
#include "document/tables.h"
#include "numeric/fmath.h"
#include "numeric/mathvect.h"
#include "numeric/modules.h"
#include "numeric/reels.h"

namespace {

using E = TCodeElement;

bool parBlocs = true;

void razEvaluationAjustement() { parBlocs = true; }

std::uint64_t bits(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

bool fini(double x) { return std::isfinite(x); }

// The library's own sine or cosine.
bool sinusOuCosinus(const Telement* e, TCodeFonction code) {
  return e->CodeF == code && e->AdresseF == fonctionsReelles[code];
}

// Sine and cosine of the same block on the vector unit; NaN for a value
// that is not finite, as the row walk gives.
void sinusCosinus(const double* __restrict x, int n, double* __restrict s, double* __restrict c) {
  BlocVect(TfonctionVect::sinus, x, s, n);
  BlocVect(TfonctionVect::cosinus, x, c, n);
  for (int k = 0; k < n; ++k)
    if (!fini(x[k])) s[k] = c[k] = NaN;
}

// Raised by calcule for trees holding a row-invariant value that raised.
constexpr const char* messageHorsBlocs = "Valeur à calculer ligne par ligne";

}  // namespace

void TevaluationAjustement::ParBlocs(bool b) { parBlocs = b; }
bool TevaluationAjustement::ParBlocs() { return parBlocs; }

void TevaluationAjustement::oublie() {
  noeuds_.clear();
  racines_.clear();
  vues_.clear();
  sorties_.clear();
  construit_ = false;
  leve_ = 0;
  n_ = 0;
}

int TevaluationAjustement::ajoute(const Telement* e, std::uint32_t arbre, bool& ok) {
  if (!e || !ok) {
    ok = false;
    return -1;
  }
  Tnoeud n;
  n.e = e;
  switch (e->TypeElement) {
    case E::Nombre:
    case E::RacineMoinsUn: n.genre = Tgenre::Nombre; break;
    case E::Grandeur:
      if (!e->Pvar) {
        ok = false;
        return -1;
      }
      n.genre = Tgenre::Colonne;
      break;
    case E::Operateur:
      n.genre = Tgenre::Operateur;
      n.a = ajoute(e->OperG, arbre, ok);
      n.b = ajoute(e->OperD, arbre, ok);
      break;
    case E::Fonction:
      // Random draws are taken in the order of the row walk.
      if (!e->AdresseF || e->CodeF == TCodeFonction::aleatoire ||
          e->CodeF == TCodeFonction::CodeBruit) {
        ok = false;
        return -1;
      }
      n.genre = Tgenre::Fonction;
      n.a = ajoute(e->Operand, arbre, ok);
      break;
    default:
      // Conditions, uncertainties, whole-column values: evaluated by the
      // page computation's blocks as they stand.
      if (!EvaluableParBlocs(e)) {
        ok = false;
        return -1;
      }
      n.genre = Tgenre::Bloc;
      break;
  }
  if (!ok) return -1;
  // Equal nodes over equal operands are one node.
  for (std::size_t i = 0; i < noeuds_.size(); ++i) {
    Tnoeud& m = noeuds_[i];
    if (m.genre != n.genre || m.a != n.a || m.b != n.b) continue;
    const Telement* f = m.e;
    bool egal = false;
    switch (n.genre) {
      case Tgenre::Nombre: egal = bits(f->Valeur) == bits(e->Valeur); break;
      case Tgenre::Colonne: egal = f->Pvar == e->Pvar; break;
      case Tgenre::Operateur: egal = f->CodeOp == e->CodeOp; break;
      case Tgenre::Fonction: egal = f->AdresseF == e->AdresseF && f->CodeF == e->CodeF; break;
      case Tgenre::Bloc: egal = f == e; break;
    }
    if (egal) {
      m.arbres |= arbre;
      return static_cast<int>(i);
    }
  }
  n.arbres = arbre;
  noeuds_.push_back(n);
  return static_cast<int>(noeuds_.size() - 1);
}

bool TevaluationAjustement::construit(const std::vector<const Telement*>& arbres) {
  oublie();
  bool ok = arbres.size() <= 32;
  for (std::size_t t = 0; t < arbres.size() && ok; ++t)
    racines_.push_back(arbres[t] ? ajoute(arbres[t], std::uint32_t{1} << t, ok) : -1);
  if (!ok) {
    oublie();
    return false;
  }
  // The operands of a node read by a tree are read by it too.
  for (std::size_t i = noeuds_.size(); i-- > 0;) {
    const Tnoeud& n = noeuds_[i];
    if (n.a >= 0) noeuds_[static_cast<std::size_t>(n.a)].arbres |= n.arbres;
    if (n.b >= 0) noeuds_[static_cast<std::size_t>(n.b)].arbres |= n.arbres;
  }
  // A sine and a cosine of the same operand (a model and its derivatives)
  // are computed together.
  for (std::size_t i = 0; i < noeuds_.size(); ++i) {
    const Tnoeud& n = noeuds_[i];
    if (n.genre != Tgenre::Fonction || !sinusOuCosinus(n.e, TCodeFonction::sinus)) continue;
    for (std::size_t k = 0; k < noeuds_.size(); ++k) {
      const Tnoeud& c = noeuds_[k];
      if (c.genre == Tgenre::Fonction && c.a == n.a && sinusOuCosinus(c.e, TCodeFonction::cosinus)) {
        Tnoeud& premier = noeuds_[std::min(i, k)];
        premier.jumeau = static_cast<int>(std::max(i, k));
        premier.sinus = i < k;
        break;
      }
    }
  }
  vues_.assign(noeuds_.size(), {});
  sorties_.assign(racines_.size(), nullptr);
  while (blocs_.size() < noeuds_.size()) blocs_.push_back(std::make_unique<double[]>(TailleBlocLignes));
  if (!nan_) {
    nan_ = std::make_unique<double[]>(TailleBlocLignes);
    std::fill_n(nan_.get(), TailleBlocLignes, NaN);
  }
  construit_ = true;
  return true;
}

void TevaluationAjustement::prepare() {
  leve_ = 0;
  for (std::size_t i = 0; i < noeuds_.size(); ++i) {
    try {
      Tnoeud& n = noeuds_[i];
      const Telement* e = n.e;
      const Tnoeud* a = n.a >= 0 ? &noeuds_[static_cast<std::size_t>(n.a)] : nullptr;
      const Tnoeud* b = n.b >= 0 ? &noeuds_[static_cast<std::size_t>(n.b)] : nullptr;
      switch (n.genre) {
        case Tgenre::Nombre:
          n.scalaire = true;
          n.valeur = e->Valeur;
          break;
        case Tgenre::Colonne: {
          // A variable reads its column at the bound row, the row number is
          // the row; anything else keeps its current value over the rows.
          const Tgrandeur& g = *e->Pvar;
          n.scalaire = !g.lieeLigne && &g != grandeurs[IndexNumeroLigne];
          if (n.scalaire) n.valeur = g.valeurCourante;
          break;
        }
        case Tgenre::Operateur:
          n.scalaire = a->scalaire && b->scalaire;
          if (n.scalaire) {
            // As the row walk: NaN for a non-finite operand.
            const double x = a->valeur, y = b->valeur;
            n.valeur = !fini(x) || !fini(y) ? NaN : ValeurOperateur(e->CodeOp, x, y);
          }
          break;
        case Tgenre::Fonction:
          n.scalaire = a->scalaire;
          if (n.scalaire) n.valeur = fini(a->valeur) ? e->AdresseF(a->valeur) : NaN;
          break;
        case Tgenre::Bloc: n.scalaire = false; break;
      }
    } catch (...) {
      // The value raised (MOD by zero...): the trees that read it take
      // their rows one by one, as the evaluator gives them.
      Tnoeud& n = noeuds_[i];
      n.scalaire = true;
      n.valeur = NaN;
      leve_ |= n.arbres;
    }
    const Tnoeud& n = noeuds_[i];
    vues_[i] = n.scalaire ? TvaleursBloc{nullptr, n.valeur, true} : TvaleursBloc{};
  }
}

void TevaluationAjustement::calculeNoeud(std::size_t i, int debut, int n) {
  const Tnoeud& nd = noeuds_[i];
  double* out = blocs_[i].get();
  TvaleursBloc& v = vues_[i];
  v = {out, 0, false};
  switch (nd.genre) {
    case Tgenre::Nombre: return;  // scalar, never here
    case Tgenre::Colonne: {
      const Tgrandeur& g = *nd.e->Pvar;
      const TVecteur* col = g.valeur.ptr();
      // Read in place where the bound row would read the column as it is.
      if (&g != grandeurs[IndexNumeroLigne] && facteurLigne(g) == 1.0 && col &&
          static_cast<std::size_t>(debut) + static_cast<std::size_t>(n) <= col->size()) {
        v.p = col->data() + debut;
        return;
      }
      CalculLignes(nd.e, debut, n, out);
      return;
    }
    case Tgenre::Operateur:
      OperateurBloc(nd.e, vues_[static_cast<std::size_t>(nd.a)], vues_[static_cast<std::size_t>(nd.b)],
                    n, out);
      return;
    case Tgenre::Fonction: FonctionBloc(nd.e, vues_[static_cast<std::size_t>(nd.a)], n, out); return;
    case Tgenre::Bloc: CalculLignes(nd.e, debut, n, out); return;
  }
}

void TevaluationAjustement::calcule(int debut, int n, std::uint32_t arbres) {
  if (!construit_) throw EMathError(messageFonctionNonInitialisee);
  if (leve_ & arbres) throw EDivisionEntiere(messageHorsBlocs);
  n_ = std::clamp(n, 0, TailleBlocLignes);
  // Nodes computed with their twin earlier in the list.
  std::uint64_t faits = 0;
  for (std::size_t i = 0; i < noeuds_.size(); ++i) {
    const Tnoeud& nd = noeuds_[i];
    if (!(nd.arbres & arbres) || nd.scalaire) continue;
    if (i < 64 && (faits >> i) & 1u) continue;
    if (nd.jumeau >= 0 && !AngleEnDegre) {
      const auto j = static_cast<std::size_t>(nd.jumeau);
      const TvaleursBloc& x = vues_[static_cast<std::size_t>(nd.a)];
      if ((noeuds_[j].arbres & arbres) && j < 64 && !x.scalaire) {
        // The operand comes before both: it is computed.
        const std::size_t s = nd.sinus ? i : j, c = nd.sinus ? j : i;
        sinusCosinus(x.p, n_, blocs_[s].get(), blocs_[c].get());
        vues_[i] = {blocs_[i].get(), 0, false};
        vues_[j] = {blocs_[j].get(), 0, false};
        faits |= std::uint64_t{1} << j;
        continue;
      }
    }
    calculeNoeud(i, debut, n_);
  }
  for (std::size_t t = 0; t < racines_.size(); ++t) {
    const int r = racines_[t];
    if (r < 0 || !(arbres & (std::uint32_t{1} << t))) {
      sorties_[t] = nan_.get();
      continue;
    }
    const auto i = static_cast<std::size_t>(r);
    if (noeuds_[i].scalaire) {
      // A tree that is one value over the rows: that value in each row.
      std::fill_n(blocs_[i].get(), n_, noeuds_[i].valeur);
      sorties_[t] = blocs_[i].get();
    } else {
      sorties_[t] = vues_[i].p;
    }
  }
}

const double* TevaluationAjustement::valeurs(int t) const { return sorties_[static_cast<std::size_t>(t)]; }

bool TevaluationAjustement::finis(int t) const { return TousFinis(valeurs(t), n_); }

// Part of the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistreEvaluationajustement =
    EnregistreRaz(razEvaluationAjustement);
}  // namespace
