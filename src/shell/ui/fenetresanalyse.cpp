// The main window's commands that open the parameters graph, statistics and
// 3D windows, the first two's opening by the document readers, and the
// closing of every analysis window when its document is replaced.
#include <QAction>
#include <algorithm>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "analysis/ui/fenetregrapheparam.h"
#include "analysis/ui/fenetrestatistique.h"
#include "analysis/ui/eulerfenetre.h"
#include "analysis/ui/fenetre3d.h"
#include "analysis/ui/fenetrefourier.h"
#include "docfiles/configfenetres.h"
#include "docfiles/ouverture.h"
#include "shell/ui/fenetresanalyse.h"
#include "shell/ui/fenetreprincipale.h"
#include "numeric/ui/cadrefenetre.h"

namespace {

template <class F>
F* trouve(QMdiArea* mdi) {
  for (QMdiSubWindow* s : mdi->subWindowList())
    if (auto* f = qobject_cast<F*>(s->widget())) return f;
  return nullptr;
}

void montreAnalyse(QMdiArea* mdi, QWidget* f) {
  for (QMdiSubWindow* s : mdi->subWindowList())
    if (s->widget() == f) {
      if (s->isMinimized()) s->showNormal();
      s->show();
      RentreDansZone(s, mdi->viewport()->size());
      mdi->setActiveSubWindow(s);
    }
}

}  // namespace

void SauveAvantAnalyse(TFKorvanelMain& principale) {
  // Written and waited for: the window is not an edit, and should it fail
  // on the document, the file holds what it was opened on.
  principale.commandes().SauveEtatCourant();
}

void TFKorvanelMain::connecteFenetresAnalyse() {
  // The analysis windows show the document they were opened on: another
  // document closes them (the reader opens those the new one holds), so
  // that none reads quantities that are gone or writes its settings into
  // the next file.
  fenetresDocument.FermeAnalyses = [this] {
    for (QMdiSubWindow* s : mdi()->subWindowList()) {
      QWidget* w = s->widget();
      if (qobject_cast<TFGrapheFFT*>(w) || qobject_cast<TfgrapheParam*>(w) || qobject_cast<TFstatistique*>(w) ||
          qobject_cast<TFgrapheEuler*>(w) || qobject_cast<Tfgraphe3D*>(w))
        delete s;
    }
  };
  connect(this, &QObject::destroyed, [] { fenetresDocument.FermeAnalyses = nullptr; });
  // The parameters graph: made on first use, freed when closed.
  auto grapheParam = [this]() -> TfgrapheParam* {
    if (auto* f = trouve<TfgrapheParam>(mdi())) return f;
    SauveAvantAnalyse(*this);
    auto* f = new TfgrapheParam;
    // A headless window that holds settings already read hands them over.
    if (TinterfaceGrapheParam* avant = fenetresDocument.grapheParam) {
      f->coeur().setMemoModele(avant->MemoModele());
      auto& v = fenetresDocument.sansFenetre;
      for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == avant) {
          v.erase(it);
          break;
        }
    }
    fenetresDocument.grapheParam = &f->coeur();
    QMdiSubWindow* s = AjouteEnfant(f);
    OuvreCadre(s, QSize(900, 600));
    return f;
  };
  fenetresDocument.GrapheConstOpen = [grapheParam] { grapheParam(); };
  presentes_.insert(actions_.grapheConst);
  fixe(actions_.grapheConst, true);
  connect(actions_.grapheConst, &QAction::triggered, this, [this, grapheParam] {
    TfgrapheParam* f = grapheParam();
    f->coeur().majFichierEnCours = false;
    f->coeur().configCharge = true;
    f->coeur().GrapheP.modif.set(gmXY);
    f->MajBoutonsGrandeurs();
    montreAnalyse(mdi(), f);
  });

  // The statistics window: made on first use, freed when closed.
  auto statistique = [this]() -> TFstatistique* {
    if (auto* f = trouve<TFstatistique>(mdi())) return f;
    SauveAvantAnalyse(*this);
    auto* f = new TFstatistique;
    if (TconfigFenetre* avant = fenetresDocument.statistique) {
      auto& v = fenetresDocument.sansFenetre;
      for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == avant) {
          v.erase(it);
          break;
        }
    }
    fenetresDocument.statistique = &f->coeur();
    // At the area's corner, as the command first opens it, whether a
    // document or the command makes it: a placement read from the document
    // moves it later; none is left to the area's own choice of a free spot.
    QMdiSubWindow* s = AjouteEnfant(f);
    const QPoint coin(0, 0);
    OuvreCadre(s, QSize(900, 560), &coin);
    return f;
  };
  fenetresDocument.StatistiqueOpen = [statistique] {
    statistique()->coeur().majFichierEnCours = true;
  };
  presentes_.insert(actions_.statistique);
  connect(actions_.statistique, &QAction::triggered, this, [this, statistique] {
    TFstatistique* f = statistique();
    f->coeur().majFichierEnCours = false;
    f->coeur().Graphe.modif.set(gmXY);
    montreAnalyse(mdi(), f);
  });

  // The 3D view: made on first use; closing it only hides it.
  presentes_.insert(actions_.graphe3D);
  fixe(actions_.graphe3D, true);
  connect(actions_.graphe3D, &QAction::triggered, this, [this] {
    Tfgraphe3D* f = trouve<Tfgraphe3D>(mdi());
    if (!f) {
      SauveAvantAnalyse(*this);
      f = new Tfgraphe3D;
      QMdiSubWindow* s = AjouteEnfant(f);
      s->setAttribute(Qt::WA_DeleteOnClose, false);
      // Inside the main window's area.
      const QPoint coin(0, 0);
      OuvreCadre(s, QSize(std::min(700, std::max(mdi()->viewport()->width(), 300)),
                          std::min(560, std::max(mdi()->viewport()->height(), 250))),
                 &coin);
    }
    montreAnalyse(mdi(), f);
    f->coeur().majFichierEnCours = false;
    f->update();
  });
}
