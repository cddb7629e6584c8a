// The main window's printing and export commands (print, printer set-up,
// "Exporter Python", "Exporter Latex"), the about box and the ephemerides
// window, and the data window's formula and Python tabs and universal
// constants.
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>

#include "datawindow/ui/fvaleurs.h"
#include "docfiles/formats.h"
#include "exports/constantes.h"
#include "exports/exportpython.h"
#include "exports/ui/aproposdlg.h"
#include "exports/ui/constantesdlg.h"
#include "exports/ui/latexdlg.h"
#include "exports/ui/ongletpython.h"
#include "exports/ui/printdlg.h"
#include "exports/ui/sourcesqt.h"
#include "graph/ui/actionsgraphe.h"
#include "exports/ui/vueformules.h"
#include "numeric/dossiers.h"
#include "numeric/hooks.h"
#include "numeric/ui/impressionqt.h"
#include "shell/reglages.h"
#include "shell/ui/fenetreprincipale.h"

namespace {

// Empties the list before filling it, so it can be called again after the constants were edited.
// Rows keep the order of constantesUniv, which matters because the click handler passes on nothing
// but the row number.
void remplitConstantes(QListWidget* l) {
  l->clear();
  for (const TconstanteUniv& c : constantesUniv) {
    // Giving the list as parent appends the item and hands its ownership to the list, whose
    // clear() deletes it.
    auto* it = new QListWidgetItem(QString::fromStdString(c.titre), l);
    it->setToolTip(QString::fromStdString(c.hint));
  }
}

}  // namespace

void OuvreConstantesUniv(QWidget* parent) {
  TConstanteUnivDlg d(parent);
  d.exec();
  // The dialog is modal, so the edits are over here. The list is refreshed however the dialog was
  // left; without a data window there is nothing to refresh.
  if (FValeurs)
    if (QListWidget* l = FValeurs->listeConstantes()) remplitConstantes(l);
}

void TFKorvanelMain::creeExports() {
  ChargeConstantes();
  tableauVariabPermis = [] { return ModulePermis(8); };
  const Tactions& a = actions_;
  for (QAction* c : {a.imprimer, a.parametresImprimante, a.exporterPython, a.exporterLatex, a.apropos, a.ephemerides}) {
    // These actions are not in commandesPresentes, so creeMenus left them disabled. They must
    // enter presentes_ first, as fixe refuses to enable an action missing from it.
    presentes_.insert(c);
    fixe(c, true);
  }
  connect(a.imprimer, &QAction::triggered, this, [this] {
    // Read at each print rather than once at creation, so a changed setting counts from the next
    // print on.
    FixeMaxCopies(reglages.MaxCopies);
    PrintDlg(this).exec();
  });
  connect(a.parametresImprimante, &QAction::triggered, this, [this] { ParametreImprimante(this); });
  connect(a.exporterLatex, &QAction::triggered, this, [this] { LatexDlg(this).exec(); });
  connect(a.exporterPython, &QAction::triggered, this, [this] {
    const std::string nom = ChoixFichierPython(this, "Exporter Python", QString::fromStdString(NomExportPropose(".py")));
    // An empty name means that no file was chosen: the command ends without writing or reporting
    // anything.
    if (nom.empty()) return;
    std::string erreur;
    if (!ExportePython(nom, erreur)) AfficheErreur(erreur);
  });
  connect(a.apropos, &QAction::triggered, this, [this] {
    TAboutBox(QString::fromStdString(reglages.adresseSite), QString::fromStdString(reglages.adresseListe), this).exec();
  });
  connect(a.ephemerides, &QAction::triggered, this, [this] { TEphemerForm(this).exec(); });
}

void MontreOngletMathPlayer(TFValeurs* f) {
  if (!f) return;
  QTabWidget* t = f->feuillets();
  if (auto* formules = t->findChild<TvueFormules*>()) {
    const int i = t->indexOf(formules);
    if (i < 0) return;
    // The expressions tab is activated before the current one is hidden; otherwise Qt would choose
    // the next current tab by itself.
    if (!reglages.UseMathPlayer && t->currentIndex() == i) f->ActiveOnglet(Tonglet::expressions);
    t->setTabVisible(i, reglages.UseMathPlayer);
  }
}

void AjouteOngletsExports(TFValeurs* f) {
  QTabWidget* t = f->feuillets();
  auto* formules = new TvueFormules;
  auto* python = new TongletPython;
  t->addTab(formules, texteOnglets[static_cast<int>(Tonglet::mathplayer)]);
  t->addTab(python, texteOnglets[static_cast<int>(Tonglet::python)]);
  // Called once the tab is added, because the page is looked up by type among the children of the
  // tab widget; before that it would find nothing and leave the tab visible.
  MontreOngletMathPlayer(f);
  // "Désactiver MathPlayer": the expressions instead, the tab hidden until
  // the window is activated again or the menus are brought up to date.
  QObject::connect(formules, &TvueFormules::desactive, f, [f, t, formules] {
    f->ActiveOnglet(Tonglet::expressions);
    t->setTabVisible(t->indexOf(formules), false);
  });
  QObject::connect(f, &TFValeurs::ongletsARevoir, f, [f] { MontreOngletMathPlayer(f); });
  // Both pages are brought up to date when they become the current tab, not at each change of the
  // document, so a hidden page may lag behind.
  QObject::connect(t, &QTabWidget::currentChanged, f, [t, formules, python](int) {
    if (t->currentWidget() == formules) formules->AfficheMathML();
    else if (t->currentWidget() == python) python->Affiche();
  });
  if (QListWidget* l = f->listeConstantes()) {
    remplitConstantes(l);
    // The comment and the definition go above the sheet's first line, whatever
    // the caret, and the sheet is compiled.
    QObject::connect(l, &QListWidget::itemClicked, f, [f, l](QListWidgetItem* it) {
      const std::string texte = InsertionConstante(l->row(it));
      if (texte.empty()) return;
      QTextCursor debut(f->memo()->document());
      debut.movePosition(QTextCursor::Start);
      debut.insertText(QString::fromStdString(texte));
      f->MajBtnClick();
    });
    l->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(l, &QWidget::customContextMenuRequested, f, [f, l](const QPoint& p) {
      QMenu m;
      QAction* g = m.addAction("Gestion des constantes universelles");
      // A menu closed without a choice returns null, which differs from g, so nothing opens.
      if (m.exec(l->viewport()->mapToGlobal(p)) == g) OuvreConstantesUniv(f);
    });
  }
}
