/*
 * Finds the Euler window among the MDI children, or builds and places one, then brings it forward
 * if asked. The toolbar button and the document readers' hook go through the same function and
 * differ only in that last step, so a second call reuses the window of the first.
 */
#include "shell/ui/eulerwindow.h"

#include <algorithm>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "analysis/ui/eulerfenetre.h"
#include "docfiles/configfenetres.h"
#include "graph/reglagestrace.h"
#include "shell/ui/fenetresanalyse.h"
#include "shell/reglages.h"
#include "shell/ui/fenetreprincipale.h"
#include "numeric/ui/cadrefenetre.h"

TFgrapheEuler* OuvreFenetreEuler(TFKorvanelMain& principale, bool montre) {
  QMdiArea* mdi = principale.mdi();
  TFgrapheEuler* f = nullptr;
  QMdiSubWindow* cadre = nullptr;
  for (QMdiSubWindow* s : mdi->subWindowList())
    if (auto* e = qobject_cast<TFgrapheEuler*>(s->widget())) {
      f = e;
      cadre = s;
    }
  if (!f) {
    // The document is auto-saved before an analysis window opens.
    SauveAvantAnalyse(principale);
    f = new TFgrapheEuler;
    f->impressionPermise = [] { return ModulePermis(moduleBoutonsImpression); };
    f->setImpressionPermise(f->impressionPermise());
    cadre = principale.AjouteEnfant(f);
    // The size is 960 x 620 capped by the area, itself counted as at least 300 x 200. A 1200 x 700
    // area gives 960 x 620 at (120, 40); an 800 x 500 area is filled from (0, 0).
    const QSize taille(std::min(960, std::max(mdi->width(), 300)), std::min(620, std::max(mdi->height(), 200)));
    const QPoint coin(std::max(0, (mdi->width() - taille.width()) / 2),
                      std::max(0, (mdi->height() - taille.height()) / 2));
    OuvreCadre(cadre, taille, &coin);
  }
  if (montre) {
    if (cadre->isMinimized()) cadre->showNormal();
    cadre->show();
    mdi->setActiveSubWindow(cadre);
  }
  return f;
}

void InstalleFenetreEuler(TFKorvanelMain& principale, QAction* bouton) {
  bouton->setEnabled(true);
  QObject::connect(bouton, &QAction::triggered, &principale, [&principale] { OuvreFenetreEuler(principale, true); });
  fenetresDocument.GrapheEulerOpen = [&principale] { OuvreFenetreEuler(principale, false); };
}
