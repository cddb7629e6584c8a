/*
 * Keeps a single Fourier window per main window, reusing the one already in the MDI area, and
 * supplies its graph and peaks table to the printout and LaTeX export. InstalleFourier wires two
 * ways in: the action shows and activates the window, while the document readers' hook only makes
 * sure it exists. The export side keeps no pointer of its own and searches the application's
 * widgets at each request.
 */
#include "shell/ui/fourierwindow.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

#include "analysis/grapheFFT.h"
#include "analysis/optionsfourier.h"
#include "analysis/ui/fenetrefourier.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "shell/ui/fenetresanalyse.h"
#include "exports/impressiondoc.h"
#include "exports/ui/sourcesqt.h"
#include "numeric/impression.h"
#include "numeric/ui/impressionqt.h"
#include "shell/reglages.h"
#include "shell/ui/fenetreprincipale.h"
#include "numeric/ui/cadrefenetre.h"

TFGrapheFFT* OuvreFenetreFourier(TFKorvanelMain& m, bool active) {
  TFGrapheFFT* f = nullptr;
  QMdiSubWindow* s = nullptr;
  for (QMdiSubWindow* w : m.mdi()->subWindowList())
    if (auto* g = qobject_cast<TFGrapheFFT*>(w->widget())) {
      f = g;
      s = w;
    }
  if (!f) {
    SauveAvantAnalyse(m);
    // The settings file's choices for the window.
    PrendReglagesFourier(reglages.OptimiseNbreHarm, reglages.harmoniquesAff, reglages.ReglePeriode);
    f = new TFGrapheFFT;
    s = m.AjouteEnfant(f);
    // Width is held to 300..900 and height to 200..620: a 1200 x 150 area gives 900 x 200.
    OuvreCadre(s, QSize(std::min(900, std::max(m.mdi()->width(), 300)), std::min(620, std::max(m.mdi()->height(), 200))));
    // Opened on a document already complete: drawn at once.
    if (!lectureFichier) {
      f->coeur().FinChargement();
      f->MajAffichage();
    }
  }
  // With active false, an existing window keeps its state and place.
  if (active && s) {
    if (s->isMinimized()) s->showNormal();
    s->show();
    RentreDansZone(s, m.mdi()->viewport()->size());
    m.mdi()->setActiveSubWindow(s);
  }
  return f;
}

namespace {

// An MDI child is not top-level, so the descendants of each top-level widget are searched too.
TFGrapheFFT* fenetreFourier() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* f = qobject_cast<TFGrapheFFT*>(w)) return f;
    if (auto* f = w->findChild<TFGrapheFFT*>()) return f;
  }
  return nullptr;
}

// The "Fourier" part of the printout and of the LaTeX export, offered while
// the window exists: its graphs and its peaks table.
bool partieFourier(TpartieFenetre& partie, QPrinter* imprimante, TimpressionQt* peripherique) {
  TFGrapheFFT* f = fenetreFourier();
  if (!f) return false;
  // Built from the document, whether the window was painted or not.
  f->ConstruitPourExport();
  // Becomes null when the window is destroyed, so the callbacks below may outlive it.
  QPointer<TFGrapheFFT> w(f);
  partie.groupe = "Fourier";
  // A vanished window counts as success, leaving the export to go on.
  partie.grapheLatex = [w](const std::string& F) { return !w || w->VersLatex(F); };
  if (imprimante && peripherique)
    partie.imprimeGraphe = [w, imprimante, peripherique](int& y) {
      QPainter* p = peripherique->peintre();
      // A false return ends the job through the exception; without window or painter the graph is
      // skipped.
      if (w && p && !w->ImprimerGraphe(*imprimante, *p, y, etatImpression.marge)) throw TarretImpression{};
    };
  partie.tableaux = [w] {
    return w ? std::vector<TgrilleTexte>{w->coeur().GrilleRaies()} : std::vector<TgrilleTexte>{};
  };
  partie.graphe = true;
  partie.tableau = false;
  return true;
}

}  // namespace

void InstalleFourier(TFKorvanelMain& m, QAction& item) {
  // The static initialiser runs once, so repeated calls register the part only once.
  static const bool partie = [] {
    FournisseursParties().push_back(partieFourier);
    return true;
  }();
  (void)partie;
  QObject::connect(&item, &QAction::triggered, &m, [&m] { OuvreFenetreFourier(m, true); });
  fenetresDocument.FourierOpen = [&m] { OuvreFenetreFourier(m, false); };
  // The hook holds m by reference and must not outlive it.
  QObject::connect(&m, &QObject::destroyed, [] { fenetresDocument.FourierOpen = nullptr; });
}
