// The 95 % confidence and prediction bands of the straight-line models of a
// graph: the model sampled over the graph's model range, and the band of
// the page's least-squares line of the model's points on each side of it.
#include <algorithm>

#include "document/modeles.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "graph/equivalences.h"
#include "graphwindow/graphevariab.h"
#include "modelling/optionsmodele.h"
#include "numeric/statcalc.h"

void TgrapheVariab::GenereBandes(int i) {
  const TsetEtatModele& etat = modelisation.etatModele;
  if (!etat.test(ModeleConstruit) || !etat.test(ModeleLineaire)) return;
  if (!BandeConfiance && !BandePrediction) return;
  TgrapheKor& g = G(i);
  chercheMinMax(g);
  for (std::size_t a = 0; a < g.courbes.size(); ++a) {
    TCourbe& haut = *g.courbes[a];
    if (haut.IndexBande != 1 && haut.IndexBande != 3) continue;
    // Its partner: the next curve of the same page and model with the
    // following band number.
    TCourbe* bas = nullptr;
    for (std::size_t b = a + 1; b < g.courbes.size() && !bas; ++b) {
      TCourbe& c = *g.courbes[b];
      if (c.Page == haut.Page && c.IndexModele == haut.IndexModele && c.IndexBande == haut.IndexBande + 1)
        bas = &c;
    }
    const int k = haut.IndexModele;
    if (!bas || k < 1 || k > NbreModele || !NumeroPageValide(haut.Page)) continue;
    Tmodele* m = modeles[static_cast<std::size_t>(k)];
    Tpage* p = pages[static_cast<std::size_t>(haut.Page)];
    if (!m || !p || m->indexX >= NbreSlots || m->indexY >= NbreSlots) continue;
    p->AffecteConstParam(true);
    p->AffecteVariableP(false);
    int fin = -1;
    TVecteur& x = haut.valX.propre();
    TVecteur& y = haut.valY.propre();
    m->GenereM(x, y, g.miniMod, g.maxiMod, false, fin);
    const int finModele = p->Fin[static_cast<std::size_t>(k)] < 0 ? p->nmes() - 1
                                                                   : p->Fin[static_cast<std::size_t>(k)];
    TStatistiqueDeuxVar stat;
    stat.Init(p->ValeurVar[m->indexX], p->ValeurVar[m->indexY], p->Debut[static_cast<std::size_t>(k)],
              std::min(finModele, p->nmes() - 1));
    // Fewer than three points leave no residual spread: no band.
    if (stat.Nbre() < 3) fin = -1;
    if (fin >= 0) stat.GenereBande(bas->valX.propre(), bas->valY.propre(), x, y, fin, haut.IndexBande == 1);
    haut.DebutC = bas->DebutC = 0;
    haut.finC = bas->finC = fin;
  }
}
