// The main window's "&Edition" menu: cut, copy, paste, delete and undo on
// the focused edit control or grid, the graph copied as a picture, and the
// undo of deletions and groupings.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

#include <algorithm>

#include "editing/moteur.h"
#include "datawindow/ui/fvaleurs.h"
#include "datawindow/ui/modelesgrilles.h"
#include "datawindow/tableauvaleurs.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/etatfichier.h"
#include "document/tables.h"
#include "editing/operationspages.h"
#include "graph/ui/actionsgraphe.h"
#include "graphwindow/ui/fenetregraphevariab.h"
#include "numeric/enumerations.h"
#include "numeric/hooks.h"
#include "shell/edition.h"
#include "shell/ui/fenetreprincipale.h"

namespace {

// The graph commands of an analysis window (its main graph's).
TactionsGraphe* actionsGrapheDe(const QMdiSubWindow* s) {
  return s ? TactionsGraphe::Principal(s->widget()) : nullptr;
}

bool estEdition(QWidget* w) {
  return qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
}

// The selected block of a grid: left, top, right, bottom (-1 when nothing).
struct Tbloc {
  int gauche = -1, haut = -1, droite = -1, bas = -1;
};

Tbloc blocSelectionne(QAbstractItemView* g) {
  Tbloc b;
  const QModelIndexList l = g->selectionModel() ? g->selectionModel()->selectedIndexes() : QModelIndexList{};
  if (l.isEmpty()) {
    const QModelIndex c = g->currentIndex();
    if (c.isValid()) b = {c.column(), c.row(), c.column(), c.row()};
    return b;
  }
  b = {l.first().column(), l.first().row(), l.first().column(), l.first().row()};
  for (const QModelIndex& i : l) {
    b.gauche = std::min(b.gauche, i.column());
    b.droite = std::max(b.droite, i.column());
    b.haut = std::min(b.haut, i.row());
    b.bas = std::max(b.bas, i.row());
  }
  return b;
}

// A block of the value table: each value to its last digit, never the
// entry row; the whole table as the table's own "Copier" gives it.
bool copieValeurs(QAbstractItemView* g, const Tbloc& b) {
  const auto* m = qobject_cast<const TmodeleGrille*>(g->model());
  if (!m || b.gauche < 0 || b.haut < 0) return false;
  const TgrilleTexte t = TableauValeurs(
      {.delta = FValeurs->coeur().tableau.delta, .saisie = false, .tousChiffres = true});
  const int derniere = t.RowCount() - 1;  // the last point's row
  const QModelIndex hautGauche = m->index(b.haut, b.gauche), basDroit = m->index(b.bas, b.droite);
  const int c0 = m->colonneGrille(hautGauche), c1 = m->colonneGrille(basDroit);
  const int r0 = m->ligneGrille(hautGauche), r1 = std::min(m->ligneGrille(basDroit), derniere);
  if (r1 < r0) return false;
  if (b.gauche == 0 && b.droite >= m->columnCount() - 1 && r0 <= 2 && r1 >= derniere) {
    FValeurs->CopyGridBtnClick();
    return true;
  }
  const std::string texte = TexteBloc([&t](int c, int r) { return t.Cells(c, r); }, c0, r0, c1, r1);
  if (texte.empty()) return false;
  QApplication::clipboard()->setText(QString::fromStdString(texte));
  return true;
}

bool copieGrille(QAbstractItemView* g) {
  const Tbloc b = blocSelectionne(g);
  if (FValeurs && g == FValeurs->grilleVariab()) return copieValeurs(g, b);
  QAbstractItemModel* m = g->model();
  if (!m) return false;
  const std::string t = TexteBloc(
      [m](int c, int r) { return m->data(m->index(r, c), Qt::DisplayRole).toString().toStdString(); }, b.gauche,
      b.haut, b.droite, b.bas);
  if (t.empty()) return false;
  QApplication::clipboard()->setText(QString::fromStdString(t));
  return true;
}

}  // namespace

void TFKorvanelMain::majAnnulerSuppression(const TetatMenuEdition& etat) {
  QAction* a = actions_.restaurer;
  a->setVisible(etat.annulerSuppressionVisible);
  a->setText(QString::fromStdString(etat.annulerSuppression));
  a->setToolTip(a->text().remove('&'));
  fixe(a, true);
}

void TFKorvanelMain::MenuEditionClick() {
  const TetatMenuEdition etat = [this] {
    EditCtl = nullptr;
    ActiveGrid = nullptr;
    QWidget* f = QApplication::focusWidget();
    TfocusEdition focus = TfocusEdition::aucun;
    if (estEdition(f)) {
      EditCtl = f;
      focus = TfocusEdition::edition;
    } else if (auto* g = qobject_cast<QAbstractItemView*>(f)) {
      ActiveGrid = g;
      focus = TfocusEdition::grille;
    }
    const QMdiSubWindow* active = mdi_->activeSubWindow();
    const bool graphe = active && (qobject_cast<TFgrapheVariab*>(active->widget()) || actionsGrapheDe(active));
    const bool texte = !QApplication::clipboard()->text().isEmpty();
    return EtatMenuEdition(focus, texte, graphe, actions_.restaurer->text().toStdString());
  }();
  const Tactions& a = actions_;
  a.enTete->setVisible(etat.enteteVisible);
  fixe(a.collerPage, etat.collerPage);
  fixe(a.reinitialisation, etat.reinitialisation);
  majAnnulerSuppression(etat);
  fixe(a.couper, etat.couper);
  fixe(a.copier, etat.copier);
  fixe(a.coller, etat.coller);
  fixe(a.supprimer, etat.supprimer);
  fixe(a.annuler, true);
}

void TFKorvanelMain::prendFocusEdition() {
  QWidget* f = QApplication::focusWidget();
  if (estEdition(f)) {
    EditCtl = f;
    ActiveGrid = nullptr;
  } else if (auto* g = qobject_cast<QAbstractItemView*>(f)) {
    ActiveGrid = g;
    EditCtl = nullptr;
  }
}

void TFKorvanelMain::CutItemClick() {
  prendFocusEdition();
  if (auto* l = qobject_cast<QLineEdit*>(EditCtl.data())) return l->cut();
  if (auto* t = qobject_cast<QTextEdit*>(EditCtl.data())) return t->cut();
  if (auto* p = qobject_cast<QPlainTextEdit*>(EditCtl.data())) return p->cut();
  if (!ActiveGrid || !copieGrille(ActiveGrid)) return;
  const Tbloc b = blocSelectionne(ActiveGrid);
  QAbstractItemModel* m = ActiveGrid->model();
  for (int r = b.haut; r <= b.bas; ++r)
    for (int c = b.gauche; c <= b.droite; ++c) {
      const QModelIndex i = m->index(r, c);
      if (m->flags(i) & Qt::ItemIsEditable) m->setData(i, QString());
    }
}

void TFKorvanelMain::CopyItemClick() {
  prendFocusEdition();
  if (auto* l = qobject_cast<QLineEdit*>(EditCtl.data())) return l->copy();
  if (auto* t = qobject_cast<QTextEdit*>(EditCtl.data())) return t->copy();
  if (auto* p = qobject_cast<QPlainTextEdit*>(EditCtl.data())) return p->copy();
  if (ActiveGrid) {
    copieGrille(ActiveGrid);
    return;
  }
  QMdiSubWindow* s = mdi_->activeSubWindow();
  if (!s) return;
  if (auto* g = qobject_cast<TFgrapheVariab*>(s->widget())) return g->CopierItemClick();
  // An analysis window: its graph's copy command.
  if (TactionsGraphe* a = actionsGrapheDe(s)) a->copier->trigger();
}

void TFKorvanelMain::PasteItemClick() {
  prendFocusEdition();
  if (auto* l = qobject_cast<QLineEdit*>(EditCtl.data())) return l->paste();
  if (auto* t = qobject_cast<QTextEdit*>(EditCtl.data())) return t->paste();
  if (auto* p = qobject_cast<QPlainTextEdit*>(EditCtl.data())) return p->paste();
  // Grids: the data window's value table and its two grids of constants.
  if (!DocumentLibre()) return;
  if (!ActiveGrid || !FValeurs) return;
  const bool tableau = ActiveGrid.data() == FValeurs->grilleVariab();
  const bool constantes = ActiveGrid.data() == FValeurs->grilleParam();
  if (!tableau && !constantes && ActiveGrid.data() != FValeurs->grilleParamGlb()) return;
  const QString texte = QApplication::clipboard()->text();
  const QModelIndex courante = ActiveGrid->currentIndex();
  if (texte.isEmpty() || !courante.isValid()) return;
  // The model leaves out the headers and the row titles: the grid's own
  // cell of the current index.
  const auto* modele = qobject_cast<const TmodeleGrille*>(ActiveGrid->model());
  if (!modele) return;
  const int c = modele->colonneGrille(courante), r = modele->ligneGrille(courante);
  TresultatCollage resultat;
  if (tableau) {
    TtableauVariab& t = FValeurs->coeur().tableau;
    resultat = ColleDansTableau(t, texte.toStdString(), c, r);
    if (resultat.stockees > 0) {
      FixeModifFichier(true);
      EnvoieMaj(MajValeur);
    }
    t.MajGridVariab = true;
    FValeurs->TraceGridVariab();
  } else {
    resultat = constantes ? ColleDansParametres(FValeurs->coeur(), texte.toStdString(), c, r)
                          : ColleDansParametresGlb(FValeurs->coeur(), texte.toStdString(), c, r);
    FValeurs->TraceGridParam();
  }
  // Once for the paste, whatever the number of cells refused.
  if (!resultat.message.empty()) AfficheErreur(resultat.message);
}

void TFKorvanelMain::DeleteItemClick() {
  prendFocusEdition();
  if (auto* l = qobject_cast<QLineEdit*>(EditCtl.data())) return l->del();
  if (auto* t = qobject_cast<QTextEdit*>(EditCtl.data())) return t->textCursor().removeSelectedText();
  if (auto* p = qobject_cast<QPlainTextEdit*>(EditCtl.data())) return p->textCursor().removeSelectedText();
}

void TFKorvanelMain::AnnulerItemClick() {
  QWidget* f = QApplication::focusWidget();
  if (estEdition(f))
    EditCtl = f;
  else if (auto* g = qobject_cast<QAbstractItemView*>(f))
    ActiveGrid = g;
  if (auto* l = qobject_cast<QLineEdit*>(EditCtl.data())) return l->undo();
  if (auto* t = qobject_cast<QTextEdit*>(EditCtl.data())) return t->undo();
  if (auto* p = qobject_cast<QPlainTextEdit*>(EditCtl.data())) return p->undo();
}

void TFKorvanelMain::RestaurerItemClick() {
  if (!actions_.restaurer->isVisible() || pileSauvegarde.empty() || !pileSauvegarde.back()) {
    AnnulerItemClick();
    return;
  }
  if (!DocumentLibre()) return;
  const bool grouper = pileSauvegarde.back()->undo == Ugrouper;
  const std::vector<std::pair<int, std::string>> lignes = pileSauvegarde.back()->LignesFeuille;
  // The grouping's undo reads back the copy written before it: the
  // document keeps its own name, and is modified.
  const std::string nom = nomFichierDocument;
  const bool ok = AnnuleDerniereOperation();
  // The sheet's lines deleted with a quantity come back at their places and
  // are compiled; the rows given back are shown at once.
  if (ok && FValeurs) {
    if (!lignes.empty()) {
      std::vector<std::string> memo = FValeurs->Memo();
      for (const auto& [i, texte] : lignes)
        memo.insert(memo.begin() + std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(memo.size())), texte);
      FValeurs->setMemo(memo);
      FValeurs->MajBtnClick();
    }
    FValeurs->coeur().tableau.MajGridVariab = true;
    FValeurs->TraceGrid();
  }
  if (grouper) {
    FixeNomFichierDocument(nom);
    if (ok) FixeModifFichier(true);
    titre(commandes_.Caption());
  }
  AffichePage();
  UpdateMenuItems();
}
