#include "exports/ui/sourcesqt.h"

#include <QApplication>
#include <QPrinter>

#include "datawindow/ui/fvaleurs.h"
#include "exports/impressiondoc.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "numeric/impression.h"
#include "numeric/ui/impressionqt.h"

std::function<bool()> tableauVariabPermis;

TFgrapheVariab* FenetreGrapheVariab() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* g = qobject_cast<TFgrapheVariab*>(w)) return g;
    if (auto* g = w->findChild<TFgrapheVariab*>()) return g;
  }
  return nullptr;
}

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
    s.repeint = [g] { g->update(); };
    if (imprimante && peripherique)
      s.imprimeGraphe = [g, imprimante, peripherique](int& y) {
        if (QPainter* p = peripherique->peintre())
          if (!g->ImprimerGraphe(*imprimante, *p, y, etatImpression.marge, false))
            throw TarretImpression{};
      };
  }
  s.tableauVariabPermis = !tableauVariabPermis || tableauVariabPermis();
  for (const auto& f : FournisseursParties()) {
    TpartieFenetre p;
    if (f(p, imprimante, peripherique)) s.autres.push_back(std::move(p));
  }
  return s;
}
