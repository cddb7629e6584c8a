// The statistics and parameters graph parts of the printout and of the
// LaTeX export, offered while their window exists, built from the document
// whether the window was painted or not: the statistics graph and its two
// tables; the parameters graph, its model and results.
#include "shell/ui/partiesanalyse.h"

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

// The graph that graphe() gives (null once its window is gone) appended to
// the LaTeX document (side files with the suffix) and printed below y on
// the job.
void partieGraphe(TpartieFenetre& partie, const std::function<TgrapheKor*()>& graphe, char suffixe,
                  QPrinter* imprimante, TimpressionQt* peripherique) {
  partie.grapheLatex = [graphe, suffixe](const std::string& F) {
    const TgrapheKor* g = graphe();
    return !g || VersLatex(*g, F, suffixe);
  };
  if (!imprimante || !peripherique) return;
  partie.imprimeGraphe = [graphe, imprimante, peripherique](int& y) {
    QPainter* p = peripherique->peintre();
    TgrapheKor* g = graphe();
    if (g && g->grapheOK && p && !VersImprimante(*g, *imprimante, *p, 0.43, y, etatImpression.marge, false))
      throw TarretImpression{};
  };
}

bool partieStatistique(TpartieFenetre& partie, QPrinter* imprimante, TimpressionQt* peripherique) {
  TFstatistique* f = FenetreOuverte<TFstatistique>();
  if (!f) return false;
  // Built from the document, whether the window was painted or not.
  f->ConstruitPourExport();
  QPointer<TFstatistique> w(f);
  partie.groupe = "Statistique";
  partieGraphe(
      partie, [w]() -> TgrapheKor* { return w ? &w->coeur().Graphe : nullptr; }, 'S', imprimante, peripherique);
  partie.tableaux = [w] {
    if (!w) return std::vector<TgrilleTexte>{};
    return std::vector<TgrilleTexte>{w->coeur().GrilleResume(), w->coeur().GrilleClasses()};
  };
  return true;
}

bool partieGrapheParam(TpartieFenetre& partie, QPrinter* imprimante, TimpressionQt* peripherique) {
  TfgrapheParam* f = FenetreOuverte<TfgrapheParam>();
  if (!f) return false;
  f->ConstruitPourExport();
  QPointer<TfgrapheParam> w(f);
  partie.groupe = "&Paramètres";
  partieGraphe(
      partie, [w]() -> TgrapheKor* { return w ? &w->coeur().GrapheP : nullptr; }, 'P', imprimante, peripherique);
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
