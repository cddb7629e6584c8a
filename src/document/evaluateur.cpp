/*
 * Evaluates an expression tree for one bound row. AffecteLigne or AffecteLigneSpectre first sets
 * the row, then CalculElement walks the tree through EvalueElement and turns the listed exceptions
 * into NaN. Leaves read the current values of quantities, while indexed elements go straight to a
 * page's columns, constants or fit parameters. Whole-column functions and Euler models are reached
 * through function pointers, which give NaN or no model until other code installs them.
 * RazEvaluateur puts the flags, the bound row and those pointers back to their starting state.
 */
#include "document/evaluateur.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "document/grandeur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "numeric/entier.h"
#include "numeric/fmath.h"
#include "numeric/uniteker.h"
#include "numeric/modules.h"
#include "numeric/reels.h"

namespace {


inline bool fini(double x) { return std::isfinite(x); }

// Row or page number of an index value: nearest integer, halves to even; NaN
// and values beyond any table give a number no table accepts.
inline std::int64_t numeroIndice(double x) {
  return arrondiEntier64(x, std::numeric_limits<std::int64_t>::min());
}

// With no model installed, -1 makes evalueEuler return NaN before it asks for a Y vector.
int defautModeleEuler(const Tgrandeur*) { return -1; }
const TVecteur* defautValeurYEuler(int) { return nullptr; }

// Number k (1..10) of a parameter object within its kind, 0 when unknown.
int numeroParam(const Tgrandeur* g) {
  const int r = rangParam(g->genreG);
  if (r < 0 || r >= NbreGenresParam) return 0;
  for (int k = 1; k <= MaxParametres; ++k)
    if (parametres[r][k] == g) return k;
  return 0;
}

// Slot of a document quantity, -1 when it is not in the table.
int slotGrandeur(const Tgrandeur* g) {
  for (int i = 0; i < NbreGrandeurs; ++i)
    if (grandeurs[i] == g) return i;
  return -1;
}

// The rounded index means a row for a Variable but a page number for a Constante or a parameter.
// Without an IndexLigne subtree, the number already held in e->Numero is used.
double evalueIndicee(const Telement* e, bool incertitude) {
  if (e->IndexLigne) e->Numero = EvalueElement(e->IndexLigne);
  const Tgrandeur* g = e->Pvariab;
  if (!g) return NaN;
  const std::int64_t page =
      e->indexPage ? numeroIndice(EvalueElement(e->indexPage)) : pageCourante;
  const std::int64_t ligne = numeroIndice(e->Numero);
  double v = NaN;
  switch (g->genreG) {
    case Variable: {
      // The row is tested against the current page's row count first, even when another page is
      // asked for. The option giving 0 acts only here; a bad page or a short column still gives
      // NaN.
      if (ligne < 0 || ligne >= NpointsCourant) {
        v = indiceHorsBorneNul ? 0.0 : NaN;
        break;
      }
      const auto r = static_cast<std::size_t>(ligne);
      if (incertitude) {
        v = r < g->ValIncert.size() ? g->ValIncert[r] : NaN;
      } else if (page == pageCourante) {
        v = r < g->valeur.size() ? g->valeur[r] : NaN;
      } else if (page >= 1 && page <= NbrePages && pages[page]) {
        // Another page keeps its columns by table slot, so the quantity must be found in grandeurs
        // first. That page may have fewer rows than the current one, hence the second row test.
        const Tpage& p = *pages[page];
        const int s = slotGrandeur(g);
        if (s >= 0 && ligne < p.nmes() && r < p.ValeurVar[s].size()) v = p.ValeurVar[s][r];
      }
      break;
    }
    case Constante: {
      const std::int64_t n = ligne;  // the index is a page number
      if (n < 1 || n > NbrePages || !pages[n]) break;
      const int s = slotGrandeur(g);
      if (s < 0) break;
      v = incertitude ? pages[n]->IncertConst[s] : pages[n]->ValeurConst[s];
      break;
    }
    case ParamNormal:
    case ParamDiff1:
    case ParamDiff2: {
      const std::int64_t n = ligne;
      if (n < 1 || n > NbrePages || !pages[n]) break;
      const int k = numeroParam(g);
      // A page whose fit is not computed (rows edited, a failed fit, a
      // page not fitted yet) has no value to give: its old fit is not used.
      if (k == 0 || !PageMontreAjustement(*pages[n])) break;
      v = incertitude ? pages[n]->incertParam[k] : pages[n]->ValeurParam[g->genreG][k];
      break;
    }
    default: break;
  }
  // Only experimental quantities are scaled to SI here.
  if (!std::isnan(v) && UniteSI && g->fonct.genreC == g_experimentale) v *= g->coeffSI;
  return v;
}

double evalueEuler(const Telement* e) {
  Tgrandeur* g = e->PvariabE;
  if (!e->IndexLigneE) return g ? static_cast<double>(g->valeurCourante) : NaN;
  // 0 means not looked up yet. The result is kept in the element, -1 included, so the search is
  // made once per element and a model installed later is not seen by it.
  if (e->indexMod == 0) e->indexMod = modeleEulerDe(g);
  if (e->indexMod < 1) return NaN;
  const std::int64_t ligne = numeroIndice(EvalueElement(e->IndexLigneE));
  const TVecteur* y = valeurYEulerModele(e->indexMod);
  if (!y || ligne < 0 || ligne >= static_cast<std::int64_t>(y->size())) return NaN;
  return (*y)[static_cast<std::size_t>(ligne)];
}

// Until the page computation installs its entry, a whole-column function has
// no value.
double defautFonctionGlb(Telement*) { return NaN; }

}  // namespace

bool indiceHorsBorneNul = false;
int ligneLiee = -1;
std::uint64_t generationLigne = 1;

TEvalueFonctionGlb evalueFonctionGlb = defautFonctionGlb;
TEvalueFonctionGlb evalueFonctionGlbColonne = nullptr;
namespace {
// Kept apart from evalueFonctionGlb so that a temporary replacement of that pointer can be undone
// by RazEvalueFonctionGlb.
TEvalueFonctionGlb evalueFonctionGlbInstallee = defautFonctionGlb;
}

void InstalleEvalueFonctionGlb(TEvalueFonctionGlb f) {
  evalueFonctionGlbInstallee = f ? f : defautFonctionGlb;
  evalueFonctionGlb = evalueFonctionGlbInstallee;
}
TModeleEulerDe modeleEulerDe = defautModeleEuler;
TValeurYEuler valeurYEulerModele = defautValeurYEuler;

void RazEvalueFonctionGlb() { evalueFonctionGlb = evalueFonctionGlbInstallee; }

// generationLigne is left as it is, so its count carries on across a reset.
void RazEvaluateur() {
  indiceHorsBorneNul = false;
  ligneLiee = -1;
  RazEvalueFonctionGlb();
  RazModelesEuler();
}

void RazModelesEuler() {
  modeleEulerDe = defautModeleEuler;
  valeurYEulerModele = defautValeurYEuler;
}

// Takes away the nearest whole number of turns: in degrees, 350 / 360 rounds to 1 and gives -10.
// Exact halves round to the even turn, so 180 stays 180 but 540 becomes -180.
double NormaliseAngle(double x) {
  const double tour = AngleEnDegre ? 360.0 : deuxPi;
  return x - tour * std::nearbyint(x / tour);
}

double PuissanceReelle(double a, double b) {
  // Tested first, so 0^0 is 1.
  if (b == 0) return 1;
  if (a == 0 && b > 0) return 0;
  if (b == std::trunc(b)) {
    constexpr double limite = 9007199254740992.0;  // 2^53: every integer exact
    if (std::fabs(b) > limite) return std::pow(a, b);
    std::uint64_t n = static_cast<std::uint64_t>(tronqueEntier64(std::fabs(b)));
    double resultat = 1, facteur = a;
    // One squaring per bit of the exponent. For b = 5 (binary 101), the first pass takes a, the
    // second only squares, and the third multiplies by a^4, giving a^5.
    while (n) {
      if (n & 1u) resultat *= facteur;
      n >>= 1;
      if (n) facteur *= facteur;
    }
    return b < 0 ? 1 / resultat : resultat;
  }
  if (a < 0) return NaN;
  return std::exp(b * std::log(a));
}

double ValeurOperateur(char16_t op, double a, double b) {
  switch (op) {
    case opPlus: return a + b;
    case opMoins: return a - b;
    case opFois: return a * b;
    case opDivise: return a / b;
    case opPuissance: return PuissanceReelle(a, b);
    // Equality gives -1 when false where the other comparisons give 0. Both count as false in a
    // test, which asks for a value above 0, but they differ inside arithmetic.
    case opEgal: return a == b ? 1.0 : -1.0;
    case opInf: return a < b ? 1.0 : 0.0;
    case opSup: return a > b ? 1.0 : 0.0;
    case opInfEgal: return a <= b ? 1.0 : 0.0;
    case opSupEgal: return a >= b ? 1.0 : 0.0;
    // The logical operators work bit by bit on operands rounded to integers: 6 and 3 give 2 here,
    // and opNonEt of 1 and 1 gives -2.
    case opEt: return static_cast<double>(arrondiEntier(a) & arrondiEntier(b));
    case opOu: return static_cast<double>(arrondiEntier(a) | arrondiEntier(b));
    case opOuExclusif: return static_cast<double>(arrondiEntier(a) ^ arrondiEntier(b));
    case opNonEt: return static_cast<double>(~(arrondiEntier(a) & arrondiEntier(b)));
    case opModulo: {
      const int x = arrondiEntier(a);
      const int y = arrondiEntier(b);
      if (y == 0) throw EDivisionEntiere("Division par zéro");
      if (y == -1) return 0;  // x % -1 is 0, and INT_MIN % -1 would overflow
      // The remainder takes the sign of the dividend: -7 and 3 give -1.
      return static_cast<double>(x % y);
    }
    case opDiffAngle: return NormaliseAngle(a - b);
    case opSommeAngle: return NormaliseAngle(a + b);
    case opAngle: return ArcTangente2(a, b);
    default: return NaN;
  }
}

double EvalueElement(const Telement* e) {
  if (!e) throw EMathError(messageFonctionNonInitialisee);
  switch (e->TypeElement) {
    case TCodeElement::Nombre:
    case TCodeElement::RacineMoinsUn: return e->Valeur;
    case TCodeElement::Grandeur: return e->Pvar->valeurCourante;
    case TCodeElement::Incert: return e->Pvar->IncertCourante;
    case TCodeElement::Operateur: {
      const double a = EvalueElement(e->OperG);
      // An infinite operand also ends in NaN, so 1/0 is infinite by itself but 1/0 + 1 is NaN. The
      // right operand is then not evaluated, and an error it would raise does not occur.
      if (!fini(a)) return NaN;
      const double b = EvalueElement(e->OperD);
      if (!fini(b)) return NaN;
      switch (e->CodeOp) {  // the common cases without the call
        case opPlus: return a + b;
        case opMoins: return a - b;
        case opFois: return a * b;
        case opDivise: return a / b;
        default: return ValeurOperateur(e->CodeOp, a, b);
      }
    }
    case TCodeElement::Fonction: {
      const double x = EvalueElement(e->Operand);
      if (!fini(x)) return NaN;
      return e->AdresseF(x);
    }
    case TCodeElement::IfThenElse:
      // Only the chosen branch is evaluated. A NaN test is not above 0, so it takes negatif.
      return EvalueElement(e->test) > 0 ? EvalueElement(e->positif) : EvalueElement(e->negatif);
    case TCodeElement::PieceWise: {
      const Telement* n = e;
      // The pieces are chained through PWtestElse and followed by a loop, not by recursion. The
      // first test above 0 wins; a piece without a test holds the final value.
      while (n && n->TypeElement == TCodeElement::PieceWise) {
        if (!n->PWtest) return EvalueElement(n->PWtestElse);
        if (EvalueElement(n->PWtest) > 0) return EvalueElement(n->PWthen);
        n = n->PWtestElse;
      }
      return EvalueElement(n);
    }
    // The whole-column entry keeps its value in the element (valeurGlb, a
    // mutable cache); the entry's signature predates the const walk.
    case TCodeElement::FonctionGlb: return evalueFonctionGlb(const_cast<Telement*>(e));
    case TCodeElement::GrandeurIndicee: return evalueIndicee(e, false);
    case TCodeElement::IncertIndicee: return evalueIndicee(e, true);
    case TCodeElement::grandeurEuler: return evalueEuler(e);
    case TCodeElement::BoucleFor:
    case TCodeElement::Texte: return NaN;
  }
  return NaN;
}

double CalculElement(const Telement* e) {
  // Tested outside the try, so a null tree reaches the caller as an error and not as NaN.
  if (!e) throw EMathError(messageFonctionNonInitialisee);
  try {
    return EvalueElement(e);
  } catch (const EKorvanel&) {
    return NaN;
  } catch (const std::domain_error&) {
    return NaN;
  } catch (const std::range_error&) {
    return NaN;
  } catch (const std::overflow_error&) {
    return NaN;
  } catch (const std::underflow_error&) {
    return NaN;
  }
}

double AffecteLigne(int i) {
  ligneLiee = i;
  // Must come before the row number is written below: a value written after the binding takes
  // precedence over the column.
  ++generationLigne;
  if (Tgrandeur* n = grandeurs[IndexNumeroLigne]) {
    n->valeurCourante = i;
    n->IncertCourante = 0;
  }
  return i;
}

// Writes a value into each variable and leaves ligneLiee and generationLigne alone, so the last
// row bound by AffecteLigne stays recorded.
double AffecteLigneSpectre(int i) {
  const auto r = static_cast<std::size_t>(i);
  for (int k = 0; k < NbreVariab; ++k) {
    Tgrandeur* g = grandeurs[indexVariab[k]];
    if (!g) continue;
    double v = NaN;
    // valeurA is preferred; valeur serves when the row lies beyond it, and NaN when both are too
    // short.
    if (r < g->valeurA.size())
      v = g->valeurA[r];
    else if (r < g->valeur.size())
      v = g->valeur[r];
    g->valeurCourante = v * facteurLigne(*g);
  }
  if (Tgrandeur* n = grandeurs[IndexNumeroLigne]) {
    n->valeurCourante = i;
    n->IncertCourante = 0;
  }
  if (Tgrandeur* f = grandeurs[IndexFrequence])
    f->valeurCourante = r < f->valeur.size() ? f->valeur[r] : NaN;
  return i;
}

// Part of the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistreEvaluateur = EnregistreRaz(RazEvaluateur);
}  // namespace
