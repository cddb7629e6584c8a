// The statistics and parameters graph parts of the printout and of the
// LaTeX export, offered while their window exists: the statistics graph
// and its two tables; the parameters graph, its model and results.
#include "shell/ui/partiesanalyse.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <algorithm>

#include "analysis/ui/fenetregrapheparam.h"
#include "analysis/ui/fenetrestatistique.h"
#include "exports/impressiondoc.h"
#include "exports/ui/sourcesqt.h"
#include "graph/latexgraphe.h"
#include "graph/ui/impressiongraphe.h"
#include "numeric/impression.h"
#include "numeric/ui/impressionqt.h"

namespace {

template <class F>
F* fenetre() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* f = qobject_cast<F*>(w)) return f;
    if (auto* f = w->findChild<F*>()) return f;
  }
  return nullptr;
}

// The graph g printed below y on the job.
std::function<void(int&)> impressionGraphe(std::function<TgrapheKor*()> g, QPrinter* imprimante,
                                           TimpressionQt* peripherique) {
  if (!imprimante || !peripherique) return {};
  return [g, imprimante, peripherique](int& y) {
    QPainter* p = peripherique->peintre();
    TgrapheKor* graphe = g();
    if (graphe && graphe->grapheOK && p &&
        !VersImprimante(*graphe, *imprimante, *p, 0.43, y, etatImpression.marge, false))
      throw TarretImpression{};
  };
}

TgrilleTexte grille(const std::vector<std::vector<std::string>>& t) {
  int colonnes = 0;
  for (const auto& l : t) colonnes = std::max(colonnes, static_cast<int>(l.size()));
  return TgrilleTexte(colonnes, static_cast<int>(t.size()), [&t](int c, int r) {
    const auto& l = t[static_cast<std::size_t>(r)];
    return c < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(c)] : std::string();
  });
}

bool partieStatistique(TpartieFenetre& partie, QPrinter* imprimante, TimpressionQt* peripherique) {
  TFstatistique* f = fenetre<TFstatistique>();
  if (!f) return false;
  QPointer<TFstatistique> w(f);
  partie.groupe = "Statistique";
  partie.grapheLatex = [w](const std::string& F) { return !w || VersLatex(w->coeur().Graphe, F, 'S'); };
  partie.imprimeGraphe = impressionGraphe([w] { return w ? &w->coeur().Graphe : nullptr; }, imprimante, peripherique);
  partie.tableaux = [w] {
    if (!w) return std::vector<TgrilleTexte>{};
    return std::vector<TgrilleTexte>{grille(w->coeur().tableResume), grille(w->coeur().tableClasses)};
  };
  return true;
}

bool partieGrapheParam(TpartieFenetre& partie, QPrinter* imprimante, TimpressionQt* peripherique) {
  TFgrapheParam* f = fenetre<TFgrapheParam>();
  if (!f) return false;
  QPointer<TFgrapheParam> w(f);
  partie.groupe = "&Paramètres";
  partie.grapheLatex = [w](const std::string& F) { return !w || VersLatex(w->coeur().GrapheP, F, 'P'); };
  partie.imprimeGraphe = impressionGraphe([w] { return w ? &w->coeur().GrapheP : nullptr; }, imprimante, peripherique);
  // "Modélisation" is offered while the modelling panel shows.
  if (f->PanelModele && f->PanelModele->isVisible())
    partie.modele = [w] {
      std::vector<std::string> l;
      if (!w) return l;
      for (const QString& t : w->MemoModele->toPlainText().split('\n')) l.push_back(t.toStdString());
      for (int i = 0; i < w->memoResultat->count(); ++i) l.push_back(w->memoResultat->item(i)->text().toStdString());
      return l;
    };
  partie.graphe = false;
  return true;
}

}  // namespace

void InstallePartiesAnalyse() {
  static const bool installe = [] {
    FournisseursParties().push_back(partieStatistique);
    FournisseursParties().push_back(partieGrapheParam);
    return true;
  }();
  (void)installe;
}
