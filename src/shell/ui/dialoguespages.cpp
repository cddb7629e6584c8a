// The main window's commands that open the page dialogs ("&Recopier page",
// "&Calculer page", "&Distribuer", "&Trier", "Rééchantillonner") and the
// keyboard document ("&Clavier").
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolBar>

#include "datawindow/ui/fvaleurs.h"
#include "datawindow/ui/newclavierdlg.h"
#include "datawindow/ui/pagecalcdlg.h"
#include "datawindow/ui/pagecopydlg.h"
#include "datawindow/ui/pagedistribdlg.h"
#include "datawindow/ui/pageechantillondlg.h"
#include "datawindow/ui/selparamdlg.h"
#include "datawindow/ui/suppressiondlg.h"
#include "docfiles/configfenetres.h"
#include "docfiles/etatfichier.h"
#include "document/grandeur.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "shell/reglages.h"
#include "shell/ui/fenetreprincipale.h"

namespace {

TFgrapheVariab* grapheVariab(QMdiArea* mdi) {
  for (QMdiSubWindow* s : mdi->subWindowList())
    if (auto* g = qobject_cast<TFgrapheVariab*>(s->widget())) return g;
  return nullptr;
}

// A click on the status bar's parameters opens the choice of those shown.
class TclicParametres : public QObject {
public:
  TclicParametres(TFKorvanelMain* f, QObject* parent) : QObject(parent), f_(f) {}
  bool eventFilter(QObject* objet, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonPress) return QObject::eventFilter(objet, e);
    TselParamDlg d(f_);
    if (d.exec() == QDialog::Accepted) f_->AffValeurParametre();
    return true;
  }

private:
  TFKorvanelMain* f_;
};

}  // namespace

void TFKorvanelMain::brancheDialoguesPages() {
  constantes_->installEventFilter(new TclicParametres(this, constantes_));
  auto branche = [this](const char* nom, auto action) {
    QAction* a = parNom_.value(nom, nullptr);
    if (!a) return;
    presentes_.insert(a);
    fixe(a, true);
    // Each of these changes the document: refused under a computation
    // before its dialog opens.
    connect(a, &QAction::triggered, this, [action] {
      if (DocumentLibre()) action();
    });
  };
  branche("PageCopyItem", [this] {
    TPageCopyDlg d(this);
    if (d.exec() == QDialog::Accepted) AffichePage();
  });
  branche("PageCalculerItem", [this] {
    TPageCalcDlg d(this);
    if (d.exec() == QDialog::Accepted) AffichePage();
  });
  branche("DistribuerItem", [this] {
    TPageDistribDlg d(this);
    if (d.exec() == QDialog::Accepted) AffichePage();
  });
  branche("EchantillonnerItem", [this] {
    TPageEchantillonDlg d(this);
    if (d.exec() == QDialog::Accepted) AffichePage();
  });
  branche("PageTrierItem", [this] {
    if (NbreConst < 1 || indexConst[0] >= MaxGrandeurs) return;
    TSuppressionDlg& d = SuppressionDlg(this);
    d.lireMemo = {};
    d.ecrireMemo = {};
    if (!d.Execute(Toperation::oTriPage, grandeurs[indexConst[0]]->nom)) return;
    EnvoieMaj(MajPage);
    if (FValeurs && FValeurs->coeur().onglet == Tonglet::parametres) FValeurs->TraceGridParam();
  });
  branche("NewClavierItem", [this] {
    static QPointer<TNewClavierDlg> clavier;
    if (!clavier) clavier = new TNewClavierDlg(this);
    clavier->verifSauve = [this] { return commandes_.VerifSauve(); };
    clavier->graphe = [this]() -> TgrapheKor* {
      creeFenetresDocument();
      TFgrapheVariab* g = grapheVariab(mdi_);
      if (!g) return nullptr;
      // The graph emptied before the dialog sets it up for the new
      // quantities (names, worlds, the typed bounds), not after.
      envoieGraphe(MajNouveau);
      return &g->coeur().G(1);
    };
    if (clavier->exec() != QDialog::Accepted || !clavier->document.PremierePage()) return;
    // A new document starts from the user's options, not the last document's.
    ResetConfig();
    if (TFgrapheVariab* g = grapheVariab(mdi_)) {
      g->coeur().setConfigCharge(true);
      // The typed bounds hold both axes: the abscissa's as the ordinate's,
      // each freed when another quantity runs along it.
      TgrapheKor& g1 = g->coeur().G(1);
      g1.useDefaut = g1.useDefautX = clavier->document.grapheMinMax;
      envoieGraphe(MajFichier);
    }
    FixeDispositionFenetres(reglages.ClavierAvecGraphe ? 2 : 0);
    panelStatut_->setVisible(true);
    RelaisMaj(MajFichier);
    GrandeursOpen(true);
    if (FValeurs) {
      FValeurs->ActiveOnglet(Tonglet::tableau);
      FValeurs->TraceGrid();
    }
    if (reglages.ClavierAvecGraphe) GrapheOpen();
    GrandeursOpen(true);
    arrangeGardantActive();
    AffichePage();
    UpdateMenuItems();
  });
}
