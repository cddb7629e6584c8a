/*
 * Steps the animation of a graph, either through time or through the values of experimental
 * constants. InitAnimationTemps or InitAnimation first sets the range and the step; the playing
 * methods then move only the animator's own time, or a slider position with its ValeurA, according
 * to mode. A page changes when MajTempsAnimation or AppliqueAnimation is called: they store the
 * values and recompute it. Ranges and values of the parameters live in the global paramAnimes
 * table, which the document readers fill too, while slider positions and their maxima belong to
 * the animator.
 */
#include "graphwindow/animateur.h"

#include <algorithm>
#include <cmath>

#include "computation/recalcul.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "modelling/modelisation.h"
#include "numeric/entier.h"
#include "numeric/formatnombre.h"
#include "numeric/options.h"

std::function<void()> afficheValeursAnimees;

namespace {

// An entry is created on first use and stays in the global table. The index is not checked, so
// callers keep it within 0..NbreParamAnim-1.
TparamAnimation& param(int i) {
  TparamAnimation*& p = paramAnimes[static_cast<std::size_t>(i)];
  if (!p) p = new TparamAnimation;
  return *p;
}

Tgrandeur* grandeurNommee(const std::string& nom) {
  const int i = IndexNom(nom);
  return IndexGrandeurValide(i) ? grandeurs[i] : nullptr;
}

bool constanteExperimentale(int i) {
  return IndexGrandeurValide(i) && grandeurs[i] && grandeurs[i]->genreG == Constante &&
         grandeurs[i]->fonct.genreC == g_experimentale;
}

}  // namespace

// With DebutA=1 and PasA=10, position 2 gives 100 when geometric and 21 when linear.
double ValeurPosition(const TparamAnimation& p, int k) {
  return p.VariationLog ? p.DebutA * std::pow(p.PasA, k) : p.DebutA + k * p.PasA;
}

// Inverse of ValeurPosition: with DebutA=0 and a linear PasA of 0.05, v=1.02 gives 20.4, hence
// position 20.
int PositionValeur(const TparamAnimation& p, double v, int maxi) {
  double q = p.VariationLog ? std::log10(v / p.DebutA) / std::log10(p.PasA) : (v - p.DebutA) / p.PasA;
  // A zero step, a ratio of 1 or a value of the opposite sign to DebutA makes the quotient
  // infinite or NaN; the slider then goes to its start.
  if (!std::isfinite(q)) return 0;
  // The inner clamp comes before the rounding because a huge quotient would not fit an int.
  return std::clamp(arrondiEntier(std::clamp(q, -1.0, maxi + 1.0)), 0, std::max(maxi, 0));
}

std::string TitreParametre(const TparamAnimation& p, bool pendantAnimation) {
  Tgrandeur* g = grandeurNommee(p.nomA);
  // When nomA no longer names a quantity, the caption falls back to the bare name and value,
  // without a unit.
  std::string s = g ? g->formatNomEtUnite(p.ValeurA, false) : p.nomA + "=" + FormatValeur(p.ValeurA);
  if (pendantAnimation)
    return s + " [" + FormatValeur3(p.DebutA) + ";" + FormatValeur3(p.FinA) + "]";
  return s + " [" + FormatValeur(p.DebutA) + "," + FormatValeur(p.FinA) + "]";
}

std::string TexteBandeau() {
  std::string s;
  const int n = std::min(NbreConstExp, NbreParamAnimes);
  for (int i = 0; i < n; ++i) {
    // Reads the table directly rather than through param, so that an absent entry counts as
    // inactive and is not created. With parameters 0 and 2 active the text is "%C1 ; %C3".
    const TparamAnimation* p = paramAnimes[static_cast<std::size_t>(i)];
    if (!p || !p->Active) continue;
    if (!s.empty()) s += " ; ";
    s += "%C" + std::to_string(i + 1);
  }
  return s;
}

Tanimateur::Tanimateur() { maxCurseur.fill(MaxCurseurDefaut); }

// ---- Time ----------------------------------------------------------------------------------

void Tanimateur::InitAnimationTemps(const Tpage& p) {
  NbreParamAnim = std::min(NbreConstExp, NbreParamAnimes);
  const int t = IndexNom("t");
  // Slot 0 is the first variable, so a constant can only be found from index 1 up and 0 is free to
  // mean that time comes from ValeurVar[0].
  codeTemps = (t >= 1 && constanteExperimentale(t)) ? t : 0;
  const int n = p.nmes();
  if (codeTemps == 0) {
    const TVecteur& v = p.ValeurVar[0];
    // Without samples both ends are 0, which makes pasTemps 0, and pas then refuses to move.
    debutTemps = n > 0 && !v.empty() ? v[0] : 0;
    finTemps = n > 0 && static_cast<int>(v.size()) >= n ? v[static_cast<std::size_t>(n - 1)] : debutTemps;
    // 5 samples still give 16 steps and 1000 give 128; the lower bound also keeps the division
    // below away from zero.
    nbrePasAnim = std::clamp(n, 16, 128);
  } else {
    debutTemps = pages[1] ? pages[1]->ValeurConst[static_cast<std::size_t>(codeTemps)] : 0;
    finTemps = pages[static_cast<std::size_t>(NbrePages)] ? pages[static_cast<std::size_t>(NbrePages)]->ValeurConst[static_cast<std::size_t>(codeTemps)] : debutTemps;
    nbrePasAnim = std::clamp(n, 16, 128);
  }
  // From 0 to 2 with 50 samples the step is 0.04. It is negative when the end comes before the
  // start, a case pas treats like a zero step.
  pasTemps = (finTemps - debutTemps) / nbrePasAnim;
  tempsCourant = debutTemps;
}

int Tanimateur::IndexTemps(const TVecteur& temps, int n, double t) {
  n = std::min<int>(n, static_cast<int>(temps.size()));
  if (n <= 0) return 0;
  int i = 0;
  while (i < n && temps[static_cast<std::size_t>(i)] < t) ++i;
  if (i >= n) return n - 1;
  // The scan supposes times in increasing order. For times 0, 1, 2, 3 and t=1.4 it stops at index
  // 2, and 0.4 against 0.6 brings it back to 1; at t=1.5 the tie keeps 2.
  if (i > 0 && std::fabs(temps[static_cast<std::size_t>(i - 1)] - t) < std::fabs(temps[static_cast<std::size_t>(i)] - t))
    --i;
  return i;
}

double Tanimateur::TempsPosition(const TVecteur& temps, int n, int position) {
  n = std::min<int>(n, static_cast<int>(temps.size()));
  if (n <= 0) return 0;
  return temps[static_cast<std::size_t>(std::clamp(position, 0, n - 1))];
}

void Tanimateur::MajTempsAnimation(Tpage& p) {
  // The two ends may be in decreasing order, and clamp needs its bounds ordered.
  const double lo = std::min(debutTemps, finTemps), hi = std::max(debutTemps, finTemps);
  if (std::isfinite(lo) && std::isfinite(hi)) tempsCourant = std::clamp(tempsCourant, lo, hi);
  if (codeTemps == 0) {
    p.NumeroAnim = IndexTemps(p.ValeurVar[0], p.nmes(), tempsCourant);
    return;
  }
  if (!IndexGrandeurValide(codeTemps)) return;
  // Both the page's copy and the current value of the constant are set before the page is
  // recomputed.
  p.ValeurConst[static_cast<std::size_t>(codeTemps)] = tempsCourant;
  grandeurs[codeTemps]->valeurCourante = tempsCourant;
  RecalculP(p);
}

// ---- Parameters --------------------------------------------------------------------------------

bool Tanimateur::InitAnimation() {
  NbreParamAnim = std::min(NbreConstExp, NbreParamAnimes);
  bool dialogue = false;
  const Tpage* premiere = NbrePages >= 1 ? pages[1] : nullptr;
  const Tpage* derniere = NbrePages >= 1 ? pages[static_cast<std::size_t>(NbrePages)] : nullptr;
  const Tpage* courante = PageCouranteOuRien();
  const double nan = std::nan("");
  bool unActif = false;
  for (int i = 0; i < NbreParamAnim; ++i) {
    TparamAnimation& p = param(i);
    const int code = indexConstExp[static_cast<std::size_t>(i)];
    if (!IndexGrandeurValide(code) || !grandeurs[code]) continue;
    const std::string& nom = grandeurs[code]->nom;
    // A range is rebuilt only when another constant now holds this rank or when Ainitialiser asks
    // for it; otherwise the range already in the table, set by the user or read from a document,
    // is kept.
    if (p.nomA != nom || p.Ainitialiser) {
      p.nomA = nom;
      const double a = premiere ? premiere->ValeurConst[static_cast<std::size_t>(code)] : nan;
      const double b = derniere ? derniere->ValeurConst[static_cast<std::size_t>(code)] : nan;
      // While an end is missing the flag stays set, so the next call tries again; meanwhile the
      // NaN ends are replaced by 1 and DebutA + 1.
      p.Ainitialiser = std::isnan(a) || std::isnan(b);
      p.DebutA = std::isnan(a) ? 1 : a;
      p.FinA = std::isnan(b) ? p.DebutA + 1 : b;
      if (p.FinA < p.DebutA) std::swap(p.DebutA, p.FinA);
      p.VariationLog = false;
      // Ordered and distinct ends make PasA positive. A constant worth 2 on both pages gets the
      // range 2..3, so a step of 0.01 with 100 positions.
      if (p.FinA == p.DebutA) p.FinA = p.DebutA + 1;
      p.PasA = (p.FinA - p.DebutA) / maxCurseur[static_cast<std::size_t>(i)];
      const double v = courante ? courante->ValeurConst[static_cast<std::size_t>(code)] : nan;
      p.ValeurA = std::isfinite(v) ? v : (p.DebutA + p.FinA) / 2;
      if (!p.Ainitialiser) dialogue = true;
      // When ModeAcquisition is 5 the first parameter starts inactive, unless it is the only one.
      p.Active = !p.Ainitialiser && !(ModeAcquisition == 5 && i == 0 && NbreParamAnim > 1);
    }
    p.codeA = code;
    // Done for kept ranges too, since ValeurA may have been changed outside the animator. A value
    // beyond the range puts the slider at an end without altering ValeurA.
    position[static_cast<std::size_t>(i)] = PositionValeur(p, p.ValeurA, maxCurseur[static_cast<std::size_t>(i)]);
    unActif = unActif || p.Active;
  }
  // At least one parameter has to be active for the slider to act on; the last one is taken.
  if (!unActif && NbreParamAnim > 0) param(NbreParamAnim - 1).Active = true;
  if (ParamAnimCourant < 0 || ParamAnimCourant >= NbreParamAnim || !param(ParamAnimCourant).Active) {
    ParamAnimCourant = 0;
    for (int i = 0; i < NbreParamAnim; ++i)
      if (param(i).Active) {
        ParamAnimCourant = i;
        break;
      }
  }
  InitManuelleAfaire = false;
  return dialogue;
}

void Tanimateur::ChoisitParametre(int i) {
  if (i >= 0 && i < NbreParamAnim && param(i).Active) ParamAnimCourant = i;
}

bool Tanimateur::ChangePosition(int k) {
  if (ParamAnimCourant < 0 || ParamAnimCourant >= NbreParamAnim) return false;
  const std::size_t c = static_cast<std::size_t>(ParamAnimCourant);
  k = std::clamp(k, 0, maxCurseur[c]);
  // The position is recorded even when the value turns out unchanged and false is returned.
  position[c] = k;
  TparamAnimation& p = param(ParamAnimCourant);
  const double v = ValeurPosition(p, k);
  if (v == p.ValeurA) return false;
  p.ValeurA = v;
  return true;
}

void Tanimateur::AppliqueAnimation(Tmodelisation* m) {
  if (!PageCouranteOuRien()) return;
  Tpage& page = *pages[static_cast<std::size_t>(pageCourante)];
  for (int i = 0; i < NbreParamAnim; ++i) {
    TparamAnimation& p = param(i);
    if (!p.Active) continue;
    // The index is looked up again by name, because quantities may have moved since InitAnimation;
    // a name that is no longer an experimental constant is skipped.
    p.codeA = IndexNom(p.nomA);
    if (!constanteExperimentale(p.codeA)) continue;
    page.ValeurConst[static_cast<std::size_t>(p.codeA)] = p.ValeurA;
    grandeurs[p.codeA]->valeurCourante = p.ValeurA;
  }
  RecalculP(page);
  // No new fit is asked for while one is under way, so quick ticks do not pile up fits.
  if (m && m->etatModele.test(ModeleDefini) && !m->AjustementEnCours()) m->AjusteGlobal(true);
}

// ---- Playing ---------------------------------------------------------------------------------------

int Tanimateur::maxiCourant() const {
  if (ParamAnimCourant < 0 || ParamAnimCourant >= NbreParamAnimes) return 0;
  return maxCurseur[static_cast<std::size_t>(ParamAnimCourant)];
}

bool Tanimateur::Suivante() { return pas(true); }

bool Tanimateur::Precedente() { return pas(false); }

bool Tanimateur::pas(bool enAvant) {
  if (mode == maTemps) {
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(pasTemps > 0) || !std::isfinite(pasTemps)) {
      timerActif = false;
      return false;
    }
    // The last step lands on the end itself (the last sample is shown).
    if (enAvant ? tempsCourant < finTemps - pasTemps * 1e-6 : tempsCourant > debutTemps + pasTemps * 1e-6) {
      // min and max land exactly on the bound, and the tolerance of a millionth of a step in the
      // test above keeps accumulated rounding from adding a tiny extra step.
      tempsCourant = enAvant ? std::min(tempsCourant + pasTemps, finTemps) : std::max(tempsCourant - pasTemps, debutTemps);
    } else if (boucle) {
      tempsCourant = enAvant ? debutTemps : finTemps;
      effaceImage = true;
    } else {
      timerActif = false;
      return false;
    }
    return true;
  }
  if (mode != maParam || NbreParamAnim < 1) return false;
  int k = position[static_cast<std::size_t>(ParamAnimCourant)];
  if (enAvant ? k < maxiCourant() : k > 0) {
    k += enAvant ? 1 : -1;
  } else if (boucle) {
    k = enAvant ? 0 : maxiCourant();
    effaceImage = true;
  } else {
    timerActif = false;
    return false;
  }
  // The result is ignored: the step counts as made even if the new position gives the same value.
  ChangePosition(k);
  return true;
}

void Tanimateur::Premier() {
  timerActif = false;
  effaceImage = true;
  if (mode == maTemps)
    tempsCourant = debutTemps;
  else if (mode == maParam)
    ChangePosition(0);
}

void Tanimateur::Dernier() {
  timerActif = false;
  effaceImage = true;
  if (mode == maTemps)
    tempsCourant = finTemps;
  else if (mode == maParam)
    ChangePosition(maxiCourant());
}

bool Tanimateur::Tick() {
  if (!timerActif) return false;
  return avance ? Suivante() : Precedente();
}

void Tanimateur::AvanceRapide() {
  // Premier clears timerActif, so the timer has to be switched on after it; RetourRapide follows
  // the same order with Dernier.
  Premier();
  avance = true;
  timerActif = true;
}

void Tanimateur::RetourRapide() {
  Dernier();
  avance = false;
  timerActif = true;
}

void Tanimateur::PlageCourbe(int s, int n, int& debut, int& fin) const {
  // For s=3 and n=10 the range is 3..3 alone, 0..3 with trace forward, 3..9 with trace backward
  // and 0..9 with fixed lines, which override the trace. An empty page gives 0..0.
  const int dernier = std::max(n - 1, 0);
  s = std::clamp(s, 0, dernier);
  debut = fin = s;
  if (trace) {
    if (avance)
      debut = 0;
    else
      fin = dernier;
  }
  if (lignesFigees) {
    debut = 0;
    fin = dernier;
  }
}
