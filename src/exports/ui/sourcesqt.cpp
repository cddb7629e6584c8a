/*
 * Collects what the LaTeX export and the printout read from the open windows. SourcesFenetres
 * points at the live windows' cores and adds callbacks that redraw or print the variables graph.
 * Registered providers then add their own parts. The pointers are borrowed, so the windows must
 * outlive the result.
 */
#include "exports/ui/sourcesqt.h"

#include <QApplication>
#include <QPrinter>

#include "datawindow/ui/fvaleurs.h"
#include "exports/impressiondoc.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "graphwindow/ui/vuegraphe.h"
#include "numeric/impression.h"
#include "numeric/ui/impressionqt.h"

std::function<bool()> tableauVariabPermis;

TFgrapheVariab* FenetreGrapheVariab() { return FenetreOuverte<TFgrapheVariab>(); }

// The local static is built at the first call, so a provider may register even during static
// initialisation.
std::vector<std::function<bool(TpartieFenetre&, QPrinter*, TimpressionQt*)>>& FournisseursParties() {
  static std::vector<std::function<bool(TpartieFenetre&, QPrinter*, TimpressionQt*)>> f;
  return f;
}

TsourcesExport SourcesFenetres(QPrinter* imprimante, TimpressionQt* peripherique) {
  TsourcesExport s;
  if (FValeurs) s.valeurs = &FValeurs->coeur();
  TFgrapheVariab* g = FenetreGrapheVariab();
  if (g) {
    s.graphe = &g->coeur();
    // A page loop prints or exports each page's graphs at once: they are
    // rebuilt for the page now, not at the next paint.
    s.repeint = [g] {
      for (int i = 1; i <= 3; ++i) {
        TvueGraphe& v = g->vue(i);
        if (!v.isVisible()) continue;
        g->coeur().G(i).modif.set(gmPage);
        v.invalide();
        v.repaint();
      }
    };
    if (imprimante && peripherique)
      s.imprimeGraphe = [g, imprimante, peripherique](int& y) {
        // Without a painter nothing is printed; a refusal by ImprimerGraphe is thrown to leave the
        // page loop.
        if (QPainter* p = peripherique->peintre())
          if (!g->ImprimerGraphe(*imprimante, *p, y, etatImpression.marge, false))
            throw TarretImpression{};
      };
  }
  // With no function set, the table is permitted.
  s.tableauVariabPermis = !tableauVariabPermis || tableauVariabPermis();
  for (const auto& f : FournisseursParties()) {
    TpartieFenetre p;
    if (f(p, imprimante, peripherique)) s.autres.push_back(std::move(p));
  }
  return s;
}
