/*
 * Drives sliders that sweep experimental constants and has the current page computed again.
 * InitAnimation binds the parameters to the constants listed in indexConstExp and takes their
 * bounds from the pages; the cursor functions convert between slider positions and values;
 * AppliqueAnimation writes the active values into the page. The document's global tables are
 * shared state here, so constants are found again by name before they are written.
 */
#include "analysis/animationfourier.h"

#include <algorithm>
#include <cmath>

#include "computation/recalcul.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/entier.h"
#include "numeric/formatnombre.h"
#include "numeric/strliste.h"

// The limit is worked out on a temporary TparamAnimation, whose corrected bounds and step are
// copied back into p. The result is at least 1, so the slider's range is not empty.
int MaxCurseurAnim(TparamAnimFourier& p) {
  TparamAnimation a;
  a.DebutA = p.debut;
  a.FinA = p.fin;
  a.PasA = p.pas;
  a.VariationLog = p.log;
  const int n = a.sliderMaxValue();
  p.debut = a.DebutA;
  p.fin = a.FinA;
  p.pas = a.PasA;
  return std::max(n, 1);
}

// In logarithmic mode pas is a ratio, otherwise an increment: with debut 10, pas 2 and s 3 the
// value is 80 or 16.
double ValeurCurseurAnim(const TparamAnimFourier& p, int s) {
  return p.log ? p.debut * std::pow(p.pas, s) : p.debut + s * p.pas;
}

// Inverse of ValeurCurseurAnim: debut 10, ratio 2 and valeur 80 give log 8 / log 2 = 3. A zero
// step or a ratio of 1 divides by zero, and the non-finite quotient becomes position 0.
int PositionCurseurAnim(const TparamAnimFourier& p) {
  const double q = p.log ? std::log10(p.valeur / p.debut) / std::log10(p.pas) : (p.valeur - p.debut) / p.pas;
  return std::isfinite(q) ? arrondiEntier(q) : 0;
}

namespace {

// NaN stands for a missing page, so callers need a single isfinite test for both a missing page
// and a missing value.
double valeurPageFourier(int page, int q) {
  if (!PageNumero(page)) return std::nan("");
  return pages[page]->ValeurConst[q];
}

}  // namespace

bool InitAnimation(std::vector<TparamAnimFourier>& params) {
  const int n = std::min(MaxParamAnimFFT, NbreConstExp);
  params.resize(static_cast<std::size_t>(std::max(n, 0)));
  bool valide = false;
  for (int k = 0; k < n; ++k) {
    TparamAnimFourier& p = params[static_cast<std::size_t>(k)];
    const int q = indexConstExp[static_cast<std::size_t>(k)];
    const Tgrandeur* g = q < NbreGrandeurs ? grandeurs[q] : nullptr;
    if (!g) continue;
    const bool aInitialiser = !(std::isfinite(p.debut) && std::isfinite(p.fin) && std::isfinite(p.pas));
    // A parameter still bound to the same constant keeps the bounds and value already set for it;
    // only a new name or a non-finite bound or step goes further.
    if (p.nom == g->nom && !aInitialiser) continue;
    p.nom = g->nom;
    const double b = valeurPageFourier(1, q), c = valeurPageFourier(NbrePages, q);
    const bool manque = !std::isfinite(b) || !std::isfinite(c);
    p.debut = std::isfinite(b) ? b : 1;
    p.fin = std::isfinite(c) ? c : p.debut + 1;
    // Pages holding 5 and 2 give the bounds 2 and 5, with a step of 0.03. Equal bounds are then
    // moved 1 apart, which keeps the step from being zero.
    if (p.fin < p.debut) std::swap(p.debut, p.fin);
    p.log = false;
    if (p.fin == p.debut) p.fin = p.debut + 1;
    p.pas = (p.fin - p.debut) / CurseurAnimDefaut;
    const double v = valeurPageFourier(pageCourante, q);
    p.valeur = std::isfinite(v) ? v : (p.debut + p.fin) / 2;
    p.active = !manque;
    valide = !manque;
  }
  // Runs after the loop, once each active flag is settled. n > 0 guarantees that params.back()
  // exists.
  if (n > 0 && std::none_of(params.begin(), params.end(), [](const TparamAnimFourier& p) { return p.active; }))
    params.back().active = true;
  return valide;
}

void AppliqueAnimation(const std::vector<TparamAnimFourier>& params) {
  Tpage* page = PageCouranteOuRien();
  if (!page) return;
  for (const auto& p : params) {
    if (!p.active) continue;
    const TcodeGrandeur q = IndexNom(p.nom);
    if (q == GrandeurInconnue || q >= NbreGrandeurs || !grandeurs[q]) continue;
    // The page's stored constant and the quantity's current value are set together. The single
    // RecalculP comes after the loop, so it sees all the new values at once.
    page->ValeurConst[q] = p.valeur;
    grandeurs[q]->valeurCourante = p.valeur;
  }
  RecalculP(*page);
}

std::string TitreParamAnim(const TparamAnimFourier& p, char sep) {
  const TcodeGrandeur q = IndexNom(p.nom);
  Tgrandeur* g = (q != GrandeurInconnue && q < NbreGrandeurs) ? grandeurs[q] : nullptr;
  // When the constant no longer exists, the caption falls back to the bare name, without value or
  // unit.
  const std::string tete = g ? g->formatNomEtUnite(p.valeur, false) : p.nom;
  auto borne = [sep](double x) { return sep == ';' ? FormatValeur3(x) : FormatValeur(x); };
  return tete + " [" + borne(p.debut) + std::string(1, sep) + borne(p.fin) + "]";
}

std::vector<TparamAnimation> VersParamAnimation(const std::vector<TparamAnimFourier>& params) {
  std::vector<TparamAnimation> a(params.size());
  for (std::size_t k = 0; k < params.size(); ++k) {
    const TparamAnimFourier& p = params[k];
    a[k].nomA = p.nom;
    a[k].codeA = k < indexConstExp.size() ? indexConstExp[k] : a[k].codeA;
    a[k].DebutA = p.debut;
    a[k].FinA = p.fin;
    a[k].PasA = p.pas;
    a[k].ValeurA = p.valeur;
    a[k].Active = p.active;
    a[k].VariationLog = p.log;
  }
  return a;
}

// Entries are matched by position up to the shorter list, so both lists must keep the order
// VersParamAnimation gave them.
void DeParamAnimation(const std::vector<TparamAnimation>& a, std::vector<TparamAnimFourier>& params) {
  for (std::size_t k = 0; k < params.size() && k < a.size(); ++k) {
    TparamAnimFourier& p = params[k];
    p.debut = a[k].DebutA;
    p.fin = a[k].FinA;
    p.pas = a[k].PasA;
    p.valeur = a[k].ValeurA;
    p.active = a[k].Active;
    p.log = a[k].VariationLog;
  }
}

// An index out of range is first brought back to 0; an empty list also returns 0, so the result is
// not proof that an entry exists.
int ParamCourantValide(const std::vector<TparamAnimFourier>& params, int courant) {
  const int n = static_cast<int>(params.size());
  if (courant < 0 || courant >= n) courant = 0;
  if (n == 0 || params[static_cast<std::size_t>(courant)].active) return courant;
  for (int k = 0; k < n; ++k)
    if (params[static_cast<std::size_t>(k)].active) return k;
  return 0;
}

// Speed 18 gives 55 ms and speed 1 gives 990 ms; other values are first brought into that range.
int IntervalleAnimation(int vitesse) { return (18 - std::clamp(vitesse, 1, 18) + 1) * 55; }

TcurseurAnimation CurseurAnimation(TparamAnimFourier& p) {
  TcurseurAnimation c;
  // Must come before the position, because it may correct the bounds and step from which the
  // position is computed. The added 1 keeps both increments above zero: a maxi of 100 gives pas 13
  // and page 4.
  c.maxi = MaxCurseurAnim(p);
  c.pas = c.maxi / 8 + 1;
  c.page = c.maxi / 32 + 1;
  c.position = PositionCurseurAnim(p);
  c.visible = p.active;
  c.hauteur = p.active ? 48 : 24;
  return c;
}

bool ParamSelectionnable(const std::vector<TparamAnimFourier>& params, int k) {
  return k >= 0 && k < static_cast<int>(params.size()) && params[static_cast<std::size_t>(k)].active;
}

// With maxi 100, going forward from 100 gives 0 when looping and -1 otherwise; going back from 0
// gives 100 or -1.
int PasAnimation(int s, int maxi, bool avance, bool boucle) {
  const int suivant = avance ? s + 1 : s - 1;
  if (suivant >= 0 && suivant <= maxi) return suivant;
  if (!boucle) return -1;
  return avance ? 0 : maxi;
}
