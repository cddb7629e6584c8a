#include "document/evaluationblocs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "document/evaluateur.h"
#include "document/grandeur.h"
#include "document/tables.h"
#include "numeric/fmath.h"
#include "numeric/mathvect.h"
#include "numeric/modules.h"
#include "numeric/reels.h"

namespace {

constexpr int B = TailleBlocLignes;
using E = TCodeElement;

inline bool finiBloc(double x) { return std::isfinite(x); }

// The row loops of a block are built twice on x86-64: for the base
// instruction set and for AVX2 (four rows per instruction instead of two),
// chosen once by what the processor offers. Both do the same IEEE
// operations in the same order (no fused multiply-add: AVX2 alone does not
// allow the compiler to contract), so the values are the same to the bit.
#if defined(__x86_64__) && defined(__GNUC__)
#define KORVANEL_BOUCLES_AVX2 1
bool avx2 = ProcesseurAvx2();
#define KORVANEL_CIBLE_AVX2 [[gnu::target("avx2")]]
#endif

// Scratch blocks of the evaluation, one per level of the walk; grown on
// demand and kept (no allocation per block once the deepest tree was seen).
class PileBlocs {
public:
  double* niveau(std::size_t k) {
    while (niveaux_.size() <= k) niveaux_.push_back(std::make_unique<double[]>(B));
    return niveaux_[k].get();
  }

private:
  std::vector<std::unique_ptr<double[]>> niveaux_;
};

PileBlocs& pile() {
  static PileBlocs p;
  return p;
}

// First scratch level free for an evaluation started from inside another
// one (a whole-column function computes its column by blocks while the
// blocks of the tree holding it are pending below that level).
std::size_t niveauLibre = 0;

class ReserveNiveaux {
public:
  explicit ReserveNiveaux(std::size_t depuis) : ancien_(niveauLibre) { niveauLibre = depuis; }
  ~ReserveNiveaux() { niveauLibre = ancien_; }
  ReserveNiveaux(const ReserveNiveaux&) = delete;
  ReserveNiveaux& operator=(const ReserveNiveaux&) = delete;

private:
  std::size_t ancien_;
};

// Whole-column functions whose value at every row is the one computed for
// the column at row 0.
bool glbUneValeur(TCodeFonctionGlb c) {
  using G = TCodeFonctionGlb;
  switch (c) {
    case G::Minimum: case G::Maximum: case G::Position: case G::Moyenne: case G::MoyenneAll:
    case G::MoyenneFFT: case G::Somme: case G::SommeFFT: case G::Efficace: case G::EfficaceAll:
    case G::Initial: case G::Frequence: case G::cPhase: case G::EcartType: case G::cPente:
    case G::cOrigine: case G::cSurface:
      return true;
    default: return false;
  }
}

bool evaluable(const Telement* e) {
  if (!e) return false;
  switch (e->TypeElement) {
    case E::Nombre:
    case E::RacineMoinsUn: return true;
    case E::Grandeur:
    case E::Incert: return e->Pvar != nullptr;
    case E::Operateur: return evaluable(e->OperG) && evaluable(e->OperD);
    case E::Fonction:
      // Random draws are taken in the order of the row walk.
      if (e->CodeF == TCodeFonction::aleatoire || e->CodeF == TCodeFonction::CodeBruit)
        return false;
      return e->AdresseF && evaluable(e->Operand);
    case E::IfThenElse:
      return evaluable(e->test) && evaluable(e->positif) && evaluable(e->negatif);
    case E::PieceWise:
      return (!e->PWtest || (evaluable(e->PWtest) && evaluable(e->PWthen))) &&
             evaluable(e->PWtestElse);
    case E::FonctionGlb: return glbUneValeur(e->CodeFglb);
    default: return false;
  }
}

// Value of quantity g (or its uncertainty) at rows debut..debut+n-1, as the
// bound row gives it (Tgrandeur::valeurCourante).
void feuille(const Tgrandeur& g, bool incertitude, int debut, int n, double* __restrict out) {
  if (&g == grandeurs[IndexNumeroLigne]) {
    // AffecteLigne writes the row number into its current value.
    for (int k = 0; k < n; ++k) out[k] = incertitude ? 0.0 : static_cast<double>(debut + k);
    return;
  }
  if (g.lieeLigne) {
    const TVecteur* col = incertitude ? g.ValIncert.ptr() : g.valeur.ptr();
    const std::size_t taille = col ? col->size() : 0;
    const double f = facteurLigne(g);
    const auto d = static_cast<std::size_t>(debut);
    const auto m = static_cast<std::size_t>(n);
    const std::size_t lus = taille > d ? std::min(m, taille - d) : 0;
    const double* src = lus ? col->data() + d : nullptr;
    for (std::size_t k = 0; k < lus; ++k) out[k] = src[k] * f;
    for (std::size_t k = lus; k < m; ++k) out[k] = NaN;
    return;
  }
  const double v = incertitude ? static_cast<double>(g.IncertCourante)
                               : static_cast<double>(g.valeurCourante);
  std::fill_n(out, n, v);
}

// The values of a subtree over a block: one number for the whole block, or
// n values (read in place from a column where possible).
using Vue = TvaleursBloc;

void bloc(const Telement* e, int debut, int n, double* out, std::size_t niv);

// Sub-trees met more than once in the tree being evaluated (the partial
// derivatives of an uncertainty tree share the operands of the expression):
// each is computed once per block, into a block of its own.
struct Partage {
  const Telement* e = nullptr;
  double* valeurs = nullptr;
  int debut = -1;  // the block they hold, -1 for none
};

// Blocks of the shared sub-trees, used as a stack by nested evaluations.
std::vector<std::unique_ptr<double[]>> blocsPartages;
std::size_t blocsPartagesPris = 0;

// Shared sub-trees of the evaluation in progress (empty for most trees).
std::vector<Partage>* partagesCourants = nullptr;

bool composite(const Telement* e) {
  switch (e->TypeElement) {
    case E::Operateur:
    case E::Fonction:
    case E::IfThenElse:
    case E::PieceWise: return true;
    default: return false;
  }
}

// Counts the shared composite sub-trees of e (each counted once per place it
// is met, its inside walked only the first time).
void compteurPartages(const Telement* e, std::vector<std::pair<const Telement*, int>>& vus) {
  if (!e || !composite(e)) return;
  if (SousArbrePartage(e)) {
    for (auto& [x, n] : vus)
      if (x == e) {
        ++n;
        return;
      }
    vus.emplace_back(e, 1);
  }
  switch (e->TypeElement) {
    case E::Operateur:
      compteurPartages(e->OperG, vus);
      compteurPartages(e->OperD, vus);
      return;
    case E::Fonction: compteurPartages(e->Operand, vus); return;
    case E::IfThenElse:
      compteurPartages(e->test, vus);
      compteurPartages(e->positif, vus);
      compteurPartages(e->negatif, vus);
      return;
    case E::PieceWise:
      compteurPartages(e->PWtest, vus);
      compteurPartages(e->PWthen, vus);
      compteurPartages(e->PWtestElse, vus);
      return;
    default: return;
  }
}

// The shared sub-trees of one evaluation, with their blocks taken from the
// stack for its lifetime; installed as the current ones.
class PartagesEvaluation {
public:
  explicit PartagesEvaluation(const Telement* e)
      : ancien_(partagesCourants), base_(blocsPartagesPris) {
    partagesCourants = nullptr;
    std::vector<std::pair<const Telement*, int>> vus;
    compteurPartages(e, vus);
    for (const auto& [x, n] : vus) {
      if (n < 2 || x == e) continue;
      if (blocsPartagesPris == blocsPartages.size())
        blocsPartages.push_back(std::make_unique<double[]>(TailleBlocLignes));
      liste_.push_back({x, blocsPartages[blocsPartagesPris++].get(), -1});
    }
    partagesCourants = liste_.empty() ? nullptr : &liste_;
  }
  ~PartagesEvaluation() {
    partagesCourants = ancien_;
    blocsPartagesPris = base_;
  }
  PartagesEvaluation(const PartagesEvaluation&) = delete;
  PartagesEvaluation& operator=(const PartagesEvaluation&) = delete;

private:
  std::vector<Partage>* ancien_;
  std::size_t base_;
  std::vector<Partage> liste_;
};

// Values of e; tampon receives them when they cannot be read in place.
// The evaluation of e uses the scratch levels from niv up, never tampon's.
Vue source(const Telement* e, int debut, int n, double* tampon, std::size_t niv) {
  if (e) {
    switch (e->TypeElement) {
      case E::Nombre:
      case E::RacineMoinsUn: return {nullptr, e->Valeur, true};
      case E::Grandeur:
      case E::Incert: {
        const Tgrandeur& g = *e->Pvar;
        const bool incertitude = e->TypeElement == E::Incert;
        if (&g == grandeurs[IndexNumeroLigne]) break;
        if (!g.lieeLigne)
          return {nullptr,
                  incertitude ? static_cast<double>(g.IncertCourante)
                              : static_cast<double>(g.valeurCourante),
                  true};
        const TVecteur* col = incertitude ? g.ValIncert.ptr() : g.valeur.ptr();
        if (facteurLigne(g) == 1.0 && col &&
            static_cast<std::size_t>(debut) + static_cast<std::size_t>(n) <= col->size())
          return {col->data() + debut, 0, false};
        break;
      }
      case E::FonctionGlb:
        // Past the first row, the page computation's entry gives the value
        // computed at row 0 (see bloc).
        if (debut > 0 && glbUneValeur(e->CodeFglb) &&
            evalueFonctionGlb == evalueFonctionGlbColonne && grandeurs[IndexNumeroLigne])
          return {nullptr, e->valeurGlb, true};
        break;
      default:
        if (partagesCourants)
          for (Partage& p : *partagesCourants)
            if (p.e == e) {
              if (p.debut != debut) {
                p.debut = -1;
                bloc(e, debut, n, p.valeurs, niv);
                p.debut = debut;
              }
              return {p.valeurs, 0, false};
            }
        break;
    }
  }
  bloc(e, debut, n, tampon, niv);
  return {tampon, 0, false};
}

// The loops over a block never write a block they read (each operand has a
// scratch level of its own), and compute every row before taking the NaN of
// non-finite operands, so that they vectorise.
template <bool SA, bool SB, class Op>
[[gnu::always_inline]] inline void combineCorps(double* __restrict out, const double* __restrict pa,
                                                double ca, const double* __restrict pb, double cb,
                                                int n, Op op) {
  for (int k = 0; k < n; ++k) {
    const double x = SA ? ca : pa[k];
    const double y = SB ? cb : pb[k];
    const double r = op(x, y);
    // 0 when x and y are finite, NaN otherwise (one compare, no branch); a
    // number operand is known finite here.
    const double t = SA ? (y - y) : SB ? (x - x) : (x - x) + (y - y);
    out[k] = t == 0 ? r : NaN;
  }
}

template <bool SA, bool SB, class Op>
[[gnu::noinline]] void combineBase(double* out, const double* pa, double ca, const double* pb,
                                   double cb, int n, Op op) {
  combineCorps<SA, SB>(out, pa, ca, pb, cb, n, op);
}

#ifdef KORVANEL_BOUCLES_AVX2
template <bool SA, bool SB, class Op>
KORVANEL_CIBLE_AVX2 [[gnu::noinline]] void combineAvx2(double* out, const double* pa, double ca,
                                                       const double* pb, double cb, int n, Op op) {
  combineCorps<SA, SB>(out, pa, ca, pb, cb, n, op);
}
#endif

template <bool SA, bool SB, class Op>
inline void combineT(double* out, const double* pa, double ca, const double* pb, double cb, int n,
                     Op op) {
#ifdef KORVANEL_BOUCLES_AVX2
  if (avx2) return combineAvx2<SA, SB>(out, pa, ca, pb, cb, n, op);
#endif
  combineBase<SA, SB>(out, pa, ca, pb, cb, n, op);
}

// The same for operators that are calls (a finite check before the call).
template <class Op>
inline void combineAppel(double* __restrict out, const Vue& a, const Vue& b, int n, Op op) {
  for (int k = 0; k < n; ++k) {
    const double x = a[k];
    const double y = b[k];
    out[k] = (finiBloc(x) && finiBloc(y)) ? op(x, y) : NaN;
  }
}

template <class Op>
void combine(double* out, const Vue& a, const Vue& b, int n, Op op) {
  if ((a.scalaire && !finiBloc(a.c)) || (b.scalaire && !finiBloc(b.c)))
    std::fill_n(out, n, NaN);
  else if (a.scalaire && b.scalaire)
    std::fill_n(out, n, op(a.c, b.c));
  else if (a.scalaire)
    combineT<true, false>(out, a.p, a.c, b.p, b.c, n, op);
  else if (b.scalaire)
    combineT<false, true>(out, a.p, a.c, b.p, b.c, n, op);
  else
    combineT<false, false>(out, a.p, a.c, b.p, b.c, n, op);
}

// A function without side effect computed on every row of the block, then
// NaN where the operand is not finite (vectorised).
template <class F>
[[gnu::always_inline]] inline void appliqueCorps(double* __restrict out, const double* __restrict p,
                                                 int n, F f) {
  for (int k = 0; k < n; ++k) {
    const double v = p[k];
    const double r = f(v);
    out[k] = (v - v) == 0 ? r : NaN;
  }
}

template <class F>
[[gnu::noinline]] void appliqueBase(double* out, const double* p, int n, F f) {
  appliqueCorps(out, p, n, f);
}

#ifdef KORVANEL_BOUCLES_AVX2
template <class F>
KORVANEL_CIBLE_AVX2 [[gnu::noinline]] void appliqueAvx2(double* out, const double* p, int n, F f) {
  appliqueCorps(out, p, n, f);
}
#endif

template <class F>
inline void appliqueDirect(double* out, const Vue& x, int n, F f) {
  if (x.scalaire) {
    std::fill_n(out, n, finiBloc(x.c) ? f(x.c) : NaN);
    return;
  }
#ifdef KORVANEL_BOUCLES_AVX2
  if (avx2) return appliqueAvx2(out, x.p, n, f);
#endif
  appliqueBase(out, x.p, n, f);
}

// a^2 by binary powering is exactly a*a: the right operand is not needed.
bool carre(const Telement* e) {
  const Telement* d = e->OperD;
  return e->CodeOp == opPuissance && d && d->TypeElement == E::Nombre && d->Valeur == 2;
}

void operateurVues(const Telement* e, const Vue& a, const Vue& b, int n, double* out) {
  if (carre(e)) return appliqueDirect(out, a, n, [](double v) { return v * v; });
  switch (e->CodeOp) {
    case opPlus: combine(out, a, b, n, [](double x, double y) { return x + y; }); return;
    case opMoins: combine(out, a, b, n, [](double x, double y) { return x - y; }); return;
    case opFois: combine(out, a, b, n, [](double x, double y) { return x * y; }); return;
    case opDivise: combine(out, a, b, n, [](double x, double y) { return x / y; }); return;
    case opPuissance: combineAppel(out, a, b, n, PuissanceReelle); return;
    default: {
      const char16_t op = e->CodeOp;
      combineAppel(out, a, b, n, [op](double x, double y) { return ValeurOperateur(op, x, y); });
      return;
    }
  }
}

void operateur(const Telement* e, int debut, int n, double* out, std::size_t niv) {
  const Vue a = source(e->OperG, debut, n, pile().niveau(niv), niv + 1);
  if (carre(e)) return operateurVues(e, a, a, n, out);
  const Vue b = source(e->OperD, debut, n, pile().niveau(niv + 1), niv + 2);
  operateurVues(e, a, b, n, out);
}

// True when every p[k], k in 0..n-1, is finite (four independent sums of
// p[k] - p[k], each 0 while the values are finite).
[[gnu::always_inline]] inline bool tousFinisCorps(const double* p, int n) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    s0 += p[k] - p[k];
    s1 += p[k + 1] - p[k + 1];
    s2 += p[k + 2] - p[k + 2];
    s3 += p[k + 3] - p[k + 3];
  }
  for (; k < n; ++k) s0 += p[k] - p[k];
  return (s0 + s1) + (s2 + s3) == 0;
}

#ifdef KORVANEL_BOUCLES_AVX2
KORVANEL_CIBLE_AVX2 [[gnu::noinline]] bool tousFinisAvx2(const double* p, int n) {
  return tousFinisCorps(p, n);
}
#endif

inline bool tousFinis(const double* p, int n) {
#ifdef KORVANEL_BOUCLES_AVX2
  if (avx2) return tousFinisAvx2(p, n);
#endif
  return tousFinisCorps(p, n);
}

// A function called only where the operand is finite.
template <class F>
inline void applique(double* out, const Vue& x, int n, F f) {
  if (x.scalaire) {
    std::fill_n(out, n, finiBloc(x.c) ? f(x.c) : NaN);
    return;
  }
  if (tousFinis(x.p, n)) {
    for (int k = 0; k < n; ++k) out[k] = f(x.p[k]);
    return;
  }
  for (int k = 0; k < n; ++k) {
    const double v = x.p[k];
    out[k] = finiBloc(v) ? f(v) : NaN;
  }
}

// An elementary function on the vector unit where every operand is finite;
// otherwise row by row (the same function on one lane, the same values).
void appliqueVect(double* out, const Vue& x, int n, TfonctionVect f) {
  if (!x.scalaire && tousFinis(x.p, n)) return BlocVect(f, x.p, out, n);
  applique(out, x, n, [f](double v) { return AppelVect(f, v); });
}

// The same for an angle in degrees: each operand times π/180, as
// VersRadian does row by row, then the vector unit on the product.
void appliqueVectDegres(double* out, const Vue& x, int n, TfonctionVect f, TFonctionMath ligne) {
  if (x.scalaire || !tousFinis(x.p, n)) return applique(out, x, n, ligne);
  for (int k = 0; k < n; ++k) out[k] = x.p[k] * piSur180;
  BlocVect(f, out, out, n);
}

void fonctionVue(const Telement* e, const Vue& x, int n, double* out) {
  const TFonctionMath f = e->AdresseF;
  // The library's own entries called directly (the same arithmetic).
  if (f == fonctionsReelles[e->CodeF]) {
    using V = TfonctionVect;
    switch (e->CodeF) {
      case TCodeFonction::sinus:
        if (AngleEnDegre) return appliqueVectDegres(out, x, n, V::sinus, f);
        return appliqueVect(out, x, n, V::sinus);
      case TCodeFonction::cosinus:
        if (AngleEnDegre) return appliqueVectDegres(out, x, n, V::cosinus, f);
        return appliqueVect(out, x, n, V::cosinus);
      case TCodeFonction::tangente:
        if (AngleEnDegre) return appliqueVectDegres(out, x, n, V::tangente, f);
        return appliqueVect(out, x, n, V::tangente);
      case TCodeFonction::ArcSinus:
        if (!AngleEnDegre) return appliqueVect(out, x, n, V::arcSinus);
        break;
      case TCodeFonction::arcCosinus:
        if (!AngleEnDegre) return appliqueVect(out, x, n, V::arcCosinus);
        break;
      case TCodeFonction::ArcTangente:
        if (!AngleEnDegre) return appliqueVect(out, x, n, V::arcTangente);
        break;
      case TCodeFonction::exponentielle: return appliqueVect(out, x, n, V::exponentielle);
      case TCodeFonction::lognep: return appliqueVect(out, x, n, V::logNeperien);
      case TCodeFonction::logdec: return appliqueVect(out, x, n, V::logDecimal);
      case TCodeFonction::tanHyper: return appliqueVect(out, x, n, V::tangenteH);
      case TCodeFonction::racine: return applique(out, x, n, [](double v) { return std::sqrt(v); });
      case TCodeFonction::Carre: return appliqueDirect(out, x, n, [](double v) { return v * v; });
      case TCodeFonction::oppose: return appliqueDirect(out, x, n, [](double v) { return -v; });
      case TCodeFonction::inverse: return appliqueDirect(out, x, n, [](double v) { return 1 / v; });
      case TCodeFonction::absolue:
        return appliqueDirect(out, x, n, [](double v) { return std::fabs(v); });
      default: break;
    }
  }
  applique(out, x, n, f);
}

void fonction(const Telement* e, int debut, int n, double* out, std::size_t niv) {
  fonctionVue(e, source(e->Operand, debut, n, pile().niveau(niv), niv + 1), n, out);
}

void choix(const Telement* test, const Telement* alors, const Telement* sinon, int debut, int n,
           double* out, std::size_t niv) {
  const Vue t = source(test, debut, n, pile().niveau(niv), niv + 1);
  const Vue a = source(alors, debut, n, pile().niveau(niv + 1), niv + 2);
  const Vue s = source(sinon, debut, n, pile().niveau(niv + 2), niv + 3);
  for (int k = 0; k < n; ++k) out[k] = t[k] > 0 ? a[k] : s[k];
}

// Values of e at rows debut..debut+n-1 into out; uses the scratch levels from
// niv up. Raises as EvalueElement does.
void bloc(const Telement* e, int debut, int n, double* out, std::size_t niv) {
  if (!e) throw EMathError(messageFonctionNonInitialisee);
  switch (e->TypeElement) {
    case E::Nombre:
    case E::RacineMoinsUn: std::fill_n(out, n, e->Valeur); return;
    case E::Grandeur: feuille(*e->Pvar, false, debut, n, out); return;
    case E::Incert: feuille(*e->Pvar, true, debut, n, out); return;
    case E::Operateur: operateur(e, debut, n, out, niv); return;
    case E::Fonction: fonction(e, debut, n, out, niv); return;
    case E::IfThenElse: choix(e->test, e->positif, e->negatif, debut, n, out, niv); return;
    case E::PieceWise:
      if (!e->PWtest)
        bloc(e->PWtestElse, debut, n, out, niv);
      else
        choix(e->PWtest, e->PWthen, e->PWtestElse, debut, n, out, niv);
      return;
    case E::FonctionGlb: {
      // One call per row: the column value is computed at row 0. With the
      // page computation's own entry, the rows after 0 read that value.
      const bool colonne = evalueFonctionGlb == evalueFonctionGlbColonne &&
                           grandeurs[IndexNumeroLigne] != nullptr;
      const ReserveNiveaux reserve(niv);
      for (int k = 0; k < n; ++k) {
        if (colonne && debut + k > 0) {
          std::fill(out + k, out + n, e->valeurGlb);
          return;
        }
        AffecteLigne(debut + k);
        out[k] = EvalueElement(e);
      }
      return;
    }
    default:
      throw std::logic_error("élément non évaluable par blocs");
  }
}

// ---- Trees known to be NaN ---------------------------------------------------

class AnalyseIndefinie {
public:
  explicit AnalyseIndefinie(int n) : n_(n) {}

  bool indefini(const Telement* e) {
    if (!e) return false;
    switch (e->TypeElement) {
      case E::Nombre: return std::isnan(e->Valeur);
      case E::Incert: return e->Pvar && incertitudeIndefinie(*e->Pvar);
      case E::Operateur:
      case E::Fonction:
      case E::IfThenElse:
      case E::PieceWise: break;
      default: return false;
    }
    // Shared sub-trees (the derivatives of an uncertainty tree) looked at
    // once.
    const bool partage = SousArbrePartage(e);
    if (partage)
      for (const auto& [x, r] : vus_)
        if (x == e) return r;
    bool r = false;
    switch (e->TypeElement) {
      // Both walks give NaN for a non-finite operand of an operator or a
      // function, the other operand unread.
      case E::Operateur: r = indefini(e->OperG) || indefini(e->OperD); break;
      case E::Fonction: r = indefini(e->Operand); break;
      // The test chooses a branch: each branch must be.
      case E::IfThenElse: r = indefini(e->positif) && indefini(e->negatif); break;
      case E::PieceWise:
        r = indefini(e->PWtestElse) && (!e->PWtest || indefini(e->PWthen));
        break;
      default: break;
    }
    if (partage) vus_.emplace_back(e, r);
    return r;
  }

private:
  // The uncertainty that a bound row reads for g is NaN at every row.
  bool incertitudeIndefinie(const Tgrandeur& g) {
    if (&g == grandeurs[IndexNumeroLigne]) return false;
    if (!g.lieeLigne) return std::isnan(static_cast<double>(g.IncertCourante));
    for (const auto& [x, r] : colonnes_)
      if (x == &g) return r;
    // Rows beyond the column read NaN; a column of the current page has no
    // value until one of its n rows holds one.
    bool r = true;
    if (const TVecteur* col = g.ValIncert.ptr()) {
      const std::size_t m = std::min(col->size(), static_cast<std::size_t>(n_));
      const double* u = col->data();
      for (std::size_t k = 0; k < m; ++k)
        if (!std::isnan(u[k])) {
          r = false;
          break;
        }
    }
    colonnes_.emplace_back(&g, r);
    return r;
  }

  int n_;
  std::vector<std::pair<const Telement*, bool>> vus_;
  std::vector<std::pair<const Tgrandeur*, bool>> colonnes_;
};

// True when the evaluation of e may read the rows sortie..sortie+n-1 (a
// column read in place, or a whole-column function that reads columns
// row by row).
bool litSortie(const Telement* e, const double* sortie, int n) {
  if (!e) return false;
  switch (e->TypeElement) {
    case E::Grandeur:
    case E::Incert: {
      const Tgrandeur& g = *e->Pvar;
      if (!g.lieeLigne) return false;
      const TVecteur* col = e->TypeElement == E::Incert ? g.ValIncert.ptr() : g.valeur.ptr();
      if (!col || col->empty()) return false;
      const double* debut = col->data();
      const double* fin = debut + col->size();
      return !(fin <= sortie || sortie + n <= debut);
    }
    case E::Operateur: return litSortie(e->OperG, sortie, n) || litSortie(e->OperD, sortie, n);
    case E::Fonction: return litSortie(e->Operand, sortie, n);
    case E::IfThenElse:
      return litSortie(e->test, sortie, n) || litSortie(e->positif, sortie, n) ||
             litSortie(e->negatif, sortie, n);
    case E::PieceWise:
      return litSortie(e->PWtest, sortie, n) || litSortie(e->PWthen, sortie, n) ||
             litSortie(e->PWtestElse, sortie, n);
    // The page computation's entry computes the column's value at the first
    // row, before the block holding it is written; any other reads at every
    // row what it likes.
    case E::FonctionGlb: return evalueFonctionGlb != evalueFonctionGlbColonne;
    default: return false;
  }
}

void ligneParLigne(const Telement* e, int debut, int n, double* sortie) {
  for (int k = 0; k < n; ++k) {
    AffecteLigne(debut + k);
    sortie[k] = CalculElement(e);
  }
}

}  // namespace

bool EvaluableParBlocs(const Telement* e) { return evaluable(e); }

void BouclesDeBase(bool base) {
#ifdef KORVANEL_BOUCLES_AVX2
  avx2 = !base && ProcesseurAvx2();
#else
  (void)base;
#endif
}

bool BouclesLarges() {
#ifdef KORVANEL_BOUCLES_AVX2
  return avx2;
#else
  return false;
#endif
}

void RazEvaluationBlocs() { BouclesDeBase(false); }

void OperateurBloc(const Telement* e, const TvaleursBloc& a, const TvaleursBloc& b, int n,
                   double* out) {
  if (n > 0) operateurVues(e, a, b, n, out);
}

void FonctionBloc(const Telement* e, const TvaleursBloc& x, int n, double* out) {
  if (n > 0) fonctionVue(e, x, n, out);
}

bool TousFinis(const double* p, int n) { return n <= 0 || tousFinis(p, n); }

bool IndefiniSurLaPage(const Telement* e, int n) {
  if (n <= 0 || !evaluable(e)) return false;
  AnalyseIndefinie analyse(n);
  return analyse.indefini(e);
}

void CalculLignes(const Telement* e, int debut, int n, double* sortie) {
  if (!e) throw EMathError(messageFonctionNonInitialisee);
  if (n <= 0) return;
  if (!evaluable(e)) {
    ligneParLigne(e, debut, n, sortie);
    return;
  }
  const PartagesEvaluation partages(e);
  const std::size_t base = niveauLibre;
  // Into a scratch block first when the tree may read the rows written.
  const bool direct = !litSortie(e, sortie, n);
  for (int d = 0; d < n; d += B) {
    const int m = std::min(B, n - d);
    double* t = direct ? sortie + d : pile().niveau(base);
    bool fait = true;
    try {
      bloc(e, debut + d, m, t, direct ? base : base + 1);
    } catch (const EKorvanel&) {
      fait = false;
    } catch (const std::domain_error&) {
      fait = false;
    } catch (const std::range_error&) {
      fait = false;
    } catch (const std::overflow_error&) {
      fait = false;
    } catch (const std::underflow_error&) {
      fait = false;
    }
    // A row raised (integer division by zero...): the rows of this block
    // are taken one by one, where only that row gets NaN.
    if (!fait)
      ligneParLigne(e, debut + d, m, sortie + d);
    else if (!direct)
      std::copy_n(t, m, sortie + d);
  }
  AffecteLigne(debut + n - 1);
}

// Part of the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistreEvaluationblocs = EnregistreRaz(RazEvaluationBlocs);
}  // namespace
