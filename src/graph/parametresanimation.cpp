/*
 * Fills the grid rows from the animated parameters, toggles two of their flags and writes the
 * typed cells back before making each range usable. FormActivate must come first, since Bascule
 * and OKBtnClick work on the rows it builds. A toggle goes straight to the parameter, whereas the
 * text cells wait for OKBtnClick.
 */
#include "graph/parametresanimation.h"

#include <algorithm>
#include <cmath>

#include "document/tables.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/strliste.h"
#include "numeric/vecteur.h"

namespace {

constexpr double pasMaxi = 8192;

// The cell as a number; false (field left) when it is not one.
bool lit(const std::string& texte, double& x) {
  try {
    const double v = GetFloat(texte);
    // GetFloat may throw, and x is assigned only once it has returned, so a bad cell keeps the old
    // value.
    x = v;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

TparamAnimation& TanimParam::param(int i) {
  if (params) return *params[i];
  if (!paramAnimes[i]) paramAnimes[i] = new TparamAnimation;
  return *paramAnimes[i];
}

void TanimParam::FormActivate() {
  NbreParamAnim = std::clamp(NbreParamAnim, 0, NbreParamAnimes);
  lignes.clear();
  for (int i = 0; i < NbreParamAnim; ++i) {
    const TparamAnimation& a = param(i);
    lignes.push_back({a.nomA, FormatValeur(a.DebutA), FormatValeur(a.FinA), FormatValeur(a.PasA), a.Active,
                      a.VariationLog});
  }
}

void TanimParam::Bascule(int r, int colonne) {
  if (r < 0 || r >= static_cast<int>(lignes.size()) || r >= NbreParamAnim) return;
  TparamAnimation& a = param(r);
  Tligne& l = lignes[static_cast<std::size_t>(r)];
  if (colonne == 4) l.actif = a.Active = !a.Active;
  else if (colonne == 5) l.exp = a.VariationLog = !a.VariationLog;
}

void TanimParam::OKBtnClick() {
  const int n = std::min<int>(NbreParamAnim, static_cast<int>(lignes.size()));
  for (int i = 0; i < n; ++i) {
    TparamAnimation& a = param(i);
    const Tligne& l = lignes[static_cast<std::size_t>(i)];
    lit(l.debut, a.DebutA);
    lit(l.fin, a.FinA);
    lit(l.pas, a.PasA);
    a.PasA = std::fabs(a.PasA);
  }
  // With no rows, param(n - 1) below would be asked for index -1.
  if (n == 0) return;
  bool unActif = false;
  for (int i = 0; i < n; ++i) unActif = unActif || param(i).Active;
  if (!unActif) param(n - 1).Active = true;
  for (int i = 0; i < n; ++i) {
    TparamAnimation& a = param(i);
    a.codeA = i < NbreConstExp ? indexConstExp[static_cast<std::size_t>(i)] : a.codeA;
    if (a.VariationLog) {
      a.DebutA = std::fabs(a.DebutA);
      a.FinA = std::fabs(a.FinA);
      OrdonneReels(a.DebutA, a.FinA);
      // A ratio of 1 or less cannot climb from start to end, and exactly 1 would make the divisor
      // below zero.
      if (a.PasA <= 1) a.PasA = 1.05;
      const double rapport = std::log10(a.FinA / a.DebutA);
      double pas = rapport / std::log10(a.PasA);
      if (!std::isfinite(rapport)) {
        // With the start at a hundredth of the end, this ratio gives 2 * 4096 = 8192 steps,
        // exactly pasMaxi.
        a.PasA = std::pow(10.0, 1.0 / 4096);
        a.DebutA = a.FinA / 100;
        AfficheErreur(messageExponentielNegatif);
      } else {
        if (pas > pasMaxi) a.PasA = std::pow(10.0, rapport / pasMaxi);
        pas = rapport / std::log10(a.PasA);
        // From 1 to 100 with ratio 10 there are only 2 steps, so the ratio becomes 10^(2/4), about
        // 3.16.
        if (pas < 4) a.PasA = std::pow(10.0, rapport / 4);
      }
    } else {
      OrdonneReels(a.DebutA, a.FinA);
      const double pas = (a.FinA - a.DebutA) / a.PasA;
      // A zero step over a real range gives an infinite count and is caught here: 0 to 10 gets
      // 10/8192.
      if (pas > pasMaxi) a.PasA = (a.FinA - a.DebutA) / pasMaxi;
      if (pas < 2) a.PasA = (a.FinA - a.DebutA) / 5;
    }
    if (a.ValeurA < a.DebutA) a.ValeurA = a.DebutA;
    if (a.ValeurA > a.FinA) a.ValeurA = a.FinA;
  }
}
