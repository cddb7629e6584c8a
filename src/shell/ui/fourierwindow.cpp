#include "shell/ui/fourierwindow.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

#include "analysis/grapheFFT.h"
#include "analysis/ui/fenetrefourier.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "shell/reglages.h"
#include "shell/ui/fenetreprincipale.h"

TFgrapheFFT* OuvreFenetreFourier(TFKorvanelMain& m, bool active) {
  TFgrapheFFT* f = nullptr;
  QMdiSubWindow* s = nullptr;
  for (QMdiSubWindow* w : m.mdi()->subWindowList())
    if (auto* g = qobject_cast<TFgrapheFFT*>(w->widget())) {
      f = g;
      s = w;
    }
  if (!f) {
    // The settings file's choices for the window.
    OptimiseNbreHarm = reglages.OptimiseNbreHarm;
    harmoniquesAff = reglages.harmoniquesAff;
    ReglePeriode = reglages.ReglePeriode;
    f = new TFgrapheFFT;
    s = m.AjouteEnfant(f);
    s->resize(std::min(900, std::max(m.mdi()->width(), 300)), std::min(620, std::max(m.mdi()->height(), 200)));
    // Opened on a document already complete: drawn at once.
    if (!lectureFichier) {
      f->coeur().FinChargement();
      f->MajAffichage();
    }
  }
  if (active && s) {
    if (s->isMinimized()) s->showNormal();
    s->show();
    m.mdi()->setActiveSubWindow(s);
  }
  return f;
}

void InstalleFourier(TFKorvanelMain& m) {
  if (QAction* a = m.action(QStringLiteral("FourierItem")))
    QObject::connect(a, &QAction::triggered, &m, [&m] { OuvreFenetreFourier(m, true); });
  fenetresDocument.FourierOpen = [&m] { OuvreFenetreFourier(m, false); };
  QObject::connect(&m, &QObject::destroyed, [] { fenetresDocument.FourierOpen = nullptr; });
}
