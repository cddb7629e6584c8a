#include "shell/relais.h"

#include "numeric/enumerations.h"

TrouteMaj RouteMaj(int code) {
  TrouteMaj r;
  if (code < 0 || code > 31 || code == MajNouveau || code == MajOptionsGraphe) return r;
  if (code == MajFichier) {
    r.affichePage = true;
    r.versDonnees = true;
    return r;
  }
  if (code == MajPointCourant) {
    r.versDonnees = true;
    return r;
  }
  constexpr unsigned codesPage = bitMaj(MajGrandeur) | bitMaj(MajPage) | bitMaj(MajAjoutPage) |
                                 bitMaj(MajSupprPage) | bitMaj(MajSelectPage) | bitMaj(MajCalculPage);
  constexpr unsigned codesSauve = bitMaj(MajAjoutPage) | bitMaj(MajSupprPage) | bitMaj(MajTri);
  // A value typed in the grids, or a new origin (its δ constant): the page
  // bar's constants follow at once.
  constexpr unsigned codesConstantes = bitMaj(MajValeur) | bitMaj(MajValeurConst) | bitMaj(MajOrigine);
  r.affichePage = (codesPage & bitMaj(code)) != 0;
  r.afficheConstantes = (codesConstantes & bitMaj(code)) != 0;
  r.sauveEtat = (codesSauve & bitMaj(code)) != 0;
  // Codes that tell a change of the document's data: the recovery is to
  // give what the windows then show.
  r.sauveApres = (codesMajDonnees & bitMaj(code)) != 0;
  r.majMenus = true;
  r.versDonnees = true;
  r.versAutres = true;
  return r;
}
