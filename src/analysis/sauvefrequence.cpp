/*
 * Saves a frequency and an amplitude as constants of the document, in two steps around a dialog.
 * PrepareSauveFrequence builds the proposal by looking for constants already marked for the role,
 * and AppliqueSauveFrequence finds or makes the constants named and gives them their values. Index
 * 0 or 1 in the arrays is also the number cast to ToptionCurseurF, so the two orders must agree.
 */
#include "analysis/sauvefrequence.h"

#include "document/grandeur.h"
#include "document/lexeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "numeric/hooks.h"

TsauveFrequence PrepareSauveFrequence(double f, double a, Tgrandeur* frequence, Tgrandeur* amplitude) {
  TsauveFrequence s;
  s.valeur = {f, a};
  s.grandeur = {frequence, amplitude};
  bool trouve = false;
  for (int i = 0; i < 2; ++i) {
    for (int k = 0; k < NbreConst; ++k) {
      const int q = indexConst[static_cast<std::size_t>(k)];
      // The bound is tested before the table is read. The first constant that matches the role
      // wins.
      const Tgrandeur* g = q < NbreGrandeurs ? grandeurs[q] : nullptr;
      if (!g || !g->isCurseur || g->optionCurseurF != static_cast<ToptionCurseurF>(i)) continue;
      s.nom[static_cast<std::size_t>(i)] = g->nom;
      s.signif[static_cast<std::size_t>(i)] = g->fonct.expression;
      s.coche[static_cast<std::size_t>(i)] = true;
      trouve = true;
      break;
    }
    // No constant holds this role yet: a quantity named "f" proposes "f0", left unchecked unless
    // the rule below checks the frequency.
    if (s.nom[static_cast<std::size_t>(i)].empty() && s.grandeur[static_cast<std::size_t>(i)])
      s.nom[static_cast<std::size_t>(i)] = s.grandeur[static_cast<std::size_t>(i)]->nom + "0";
  }
  if (!trouve) s.coche[0] = true;
  return s;
}

bool AppliqueSauveFrequence(const TsauveFrequence& s, int& echec) {
  echec = -1;
  bool ok = true;
  // Without a current page the constants are still made and marked, but no value is stored.
  Tpage* p = PageCouranteOuRien();
  for (int i = 0; i < 2; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!s.coche[k]) continue;
    TcodeGrandeur q = IndexNom(s.nom[k]);
    if (q == GrandeurInconnue) {
      q = NomCorrect(s.nom[k], GrandeurInconnue) ? AjouteExperimentale(s.nom[k], Constante) : GrandeurInconnue;
      if (q == GrandeurInconnue || q >= NbreGrandeurs || !grandeurs[q]) {
        AfficheErreur(messageNomVide);
        // echec keeps the first item refused. The loop goes on, so a bad frequency name does not
        // prevent the amplitude from being saved.
        if (echec < 0) echec = i;
        ok = false;
        continue;
      }
      Tgrandeur* g = grandeurs[q];
      g->isCurseur = true;
      g->fonct.expression = s.signif[k];
      if (s.grandeur[k]) {
        // The unit is optional: if it cannot be built or set, the constant stays and still takes
        // its value.
        try {
          g->setNomUnite(s.grandeur[k]->NomAff(0));
        } catch (...) {
        }
      }
    }
    Tgrandeur* g = grandeurs[q];
    // A name already used by a quantity that is not a constant is refused here, before its value
    // or role is touched.
    if (!g || g->genreG != Constante) {
      AfficheErreur(messageNomVide);
      if (echec < 0) echec = i;
      ok = false;
      continue;
    }
    if (p) p->ValeurConst[q] = s.valeur[k];
    g->optionCurseurF = static_cast<ToptionCurseurF>(i);
  }
  return ok;
}
