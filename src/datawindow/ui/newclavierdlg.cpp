/*
 * Takes a new document typed at the keyboard: the constructor builds the two grids, and accept
 * copies them with the comment into document, whose Verifie and OK decide whether it is taken.
 * showEvent records the texts of the grids and reject puts them back, so the two work as a pair
 * around each showing. While a grid has the focus, eventFilter steers Enter from cell to cell and
 * screens what is typed in the first column.
 */
#include "datawindow/ui/newclavierdlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "datawindow/tableauvaleurs.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "numeric/ui/boutonsdialogue.h"

namespace {
// entetes must hold at least colonnes strings. The vertical scroll bar is off and the height
// policy fixed, so the caller has to give the table its height with montreToutesLesLignes.
QTableWidget* grille(QWidget* parent, const char* nom, int colonnes, int lignes, const char* const* entetes) {
  auto* g = new QTableWidget(lignes, colonnes, parent);
  g->setObjectName(nom);
  QStringList e;
  for (int c = 0; c < colonnes; ++c) e << entetes[c];
  g->setHorizontalHeaderLabels(e);
  g->verticalHeader()->setVisible(false);
  g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  g->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return g;
}

// Every row in sight: a row out of sight would still hold a name that OK
// takes.
void montreToutesLesLignes(QTableWidget* g) {
  // Header, both frame edges, each row, then the horizontal scroll bar if it shows. With a header
  // of 25, a frame of 1 and four rows of 30 this gives 25 + 2 + 120 = 147.
  int h = g->horizontalHeader()->sizeHint().height() + 2 * g->frameWidth();
  for (int r = 0; r < g->rowCount(); ++r) h += g->rowHeight(r);
  if (g->horizontalScrollBar()->isVisible()) h += g->horizontalScrollBar()->sizeHint().height();
  g->setFixedHeight(h);
}

// Flattens the grid row by row, with an empty string for a cell that has no item. In a grid of
// five columns, cell (1, 2) lands at index 1 * 5 + 2 = 7; remetTextes relies on the same order.
QStringList textes(const QTableWidget* g) {
  QStringList l;
  for (int r = 0; r < g->rowCount(); ++r)
    for (int c = 0; c < g->columnCount(); ++c) l << (g->item(r, c) ? g->item(r, c)->text() : QString());
  return l;
}

void remetTextes(QTableWidget* g, const QStringList& l) {
  for (int r = 0; r < g->rowCount(); ++r)
    for (int c = 0; c < g->columnCount(); ++c) {
      // value() yields an empty string beyond the end of the list, so a short or empty list clears
      // the remaining cells instead of failing.
      const QString t = l.value(r * g->columnCount() + c);
      // An existing item is overwritten even with an empty text, to erase what was typed; a new
      // item is made only when there is text to hold.
      if (QTableWidgetItem* i = g->item(r, c)) i->setText(t);
      else if (!t.isEmpty()) g->setItem(r, c, new QTableWidgetItem(t));
    }
}

// A cell that was never filled has no item at all and counts as empty text.
std::string cellule(QTableWidget* g, int r, int c) {
  const QTableWidgetItem* i = g->item(r, c);
  return i ? i->text().toStdString() : std::string();
}
}  // namespace

TNewClavierDlg::TNewClavierDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("NewClavierDlg");
  setWindowTitle("Entrée de données au clavier");
  auto* l = new QVBoxLayout(this);
  auto* gv = new QGroupBox("Variables expérimentales", this);
  auto* lv = new QVBoxLayout(gv);
  GridVariab = grille(gv, "GridVariab", 5, 4, entetesVariabClavier);
  // Set once at construction, not at each showing: the zeros are part of the first snapshot, and
  // later showings keep whatever the grid then holds.
  for (int r = 0; r < 4; ++r) GridVariab->setItem(r, 3, new QTableWidgetItem("0"));
  lv->addWidget(GridVariab);
  lv->addWidget(new QLabel("La première variable est la variable de tri et par défaut l'abscisse du graphe", gv));
  lv->addWidget(new QLabel("Chacune des autres variables définit par défaut une ordonnée", gv));
  lv->addWidget(new QLabel("Essayez de travailler en S.I. sans préfixe m k ... (sauf kg !)", gv));
  l->addWidget(gv);
  auto* gc = new QGroupBox("Paramètres expérimentaux", this);
  auto* lc = new QVBoxLayout(gc);
  GridConst = grille(gc, "GridConst", 3, 2, entetesConstClavier);
  lc->addWidget(GridConst);
  l->addWidget(gc);
  auto* gm = new QGroupBox("Commentaire", this);
  auto* lm = new QVBoxLayout(gm);
  MemoClavier = new QTextEdit(gm);
  MemoClavier->setObjectName("MemoClavier");
  MemoClavier->setAcceptRichText(false);
  MemoClavier->setMaximumHeight(70);
  lm->addWidget(MemoClavier);
  l->addWidget(gm);
  IncrementAutoCB = new QCheckBox("Incrémentation automatique", this);
  IncrementAutoCB->setObjectName("IncrementAutoCB");
  TriCB = new QCheckBox("Tri automatique selon la première variable", this);
  TriCB->setObjectName("TriCB");
  l->addWidget(IncrementAutoCB);
  l->addWidget(TriCB);
  // Written to the option as soon as the box is toggled, without waiting for OK; showEvent reads
  // it back from there.
  connect(IncrementAutoCB, &QCheckBox::toggled, this, [](bool b) { IncrementAuto = b; });
  for (QTableWidget* g : {GridVariab, GridConst}) g->installEventFilter(this);
  auto* boutons = BoutonsDialogue(this, {.aide = 29});
  l->addWidget(boutons);
  for (QTableWidget* g : {GridVariab, GridConst}) montreToutesLesLignes(g);
  resize(560, 520);
}

void TNewClavierDlg::showEvent(QShowEvent* e) {
  // What the grids hold as the dialog comes up: an Abandon gives it back.
  montres_ = {textes(GridVariab), textes(GridConst)};
  // Measured again here because nothing is visible yet during construction, so the horizontal
  // scroll bar could not be counted then.
  for (QTableWidget* g : {GridVariab, GridConst}) montreToutesLesLignes(g);
  // Comes before TriCB is read, so the box shows the document's state after activation.
  document.Active();
  TriCB->setChecked(document.TriCB);
  IncrementAutoCB->setChecked(IncrementAuto);
  // Unlike the grids, the comment starts empty at each showing, and reject has nothing to restore
  // for it.
  MemoClavier->clear();
  GridVariab->setCurrentCell(0, 0);
  GridConst->setCurrentCell(0, 0);
  GridVariab->setFocus();
  QDialog::showEvent(e);
  // Keys typed at once go to the first cell: the dialog asks for the
  // keyboard itself once it is up (without a window manager, or under one
  // that does not hand it to new windows, it would wait for a click).
  QTimer::singleShot(0, this, [this] {
    activateWindow();
    GridVariab->setFocus(Qt::ActiveWindowFocusReason);
  });
}

// Returning true swallows the key before the table handles it; everything else goes on to the base
// class.
bool TNewClavierDlg::eventFilter(QObject* objet, QEvent* e) {
  auto* g = qobject_cast<QTableWidget*>(objet);
  if (g && e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      // Enter moves right, then to the start of the next row. In the 2 by 3 parameter grid, (0, 2)
      // leads to (1, 0); from (1, 2) there is no further row, so it returns to (1, 0).
      int r = g->currentRow(), c = g->currentColumn() + 1;
      if (c >= g->columnCount()) {
        c = 0;
        if (r + 1 < g->rowCount()) ++r;
      }
      g->setCurrentCell(r, c);
      return true;
    }
    const QString t = k->text();
    // Only the first column is screened. Keys without text, such as the arrows, and control
    // characters below 32, such as Backspace, pass through. toUcs4 lets a character made of two
    // UTF-16 units be judged as one.
    if (g->currentColumn() == 0 && !t.isEmpty() && t.at(0).unicode() >= 32 &&
        !ToucheSymboleClavier(t.toUcs4().value(0)))
      return true;
  }
  return QDialog::eventFilter(objet, e);
}

void TNewClavierDlg::reject() {
  // A try given up leaves nothing behind: the grids hold again what they
  // held when the dialog came up (the entries of the last OK).
  remetTextes(GridVariab, montres_.first);
  remetTextes(GridConst, montres_.second);
  QDialog::reject();
}

// Runs in a fixed order: copy the entries, check them, ask about the open document, then create
// the new one. The loop bounds 4 and 2 match the row counts given to grille in the constructor.
void TNewClavierDlg::accept() {
  for (int r = 0; r < 4; ++r)
    document.variables[static_cast<std::size_t>(r)] = {cellule(GridVariab, r, 0), cellule(GridVariab, r, 1),
                                                      cellule(GridVariab, r, 2), cellule(GridVariab, r, 3),
                                                      cellule(GridVariab, r, 4)};
  // Parameters have three columns but fill the same five-part record as variables, hence the two
  // empty strings.
  for (int r = 0; r < 2; ++r)
    document.parametres[static_cast<std::size_t>(r)] = {cellule(GridConst, r, 0), cellule(GridConst, r, 1),
                                                       cellule(GridConst, r, 2), "", ""};
  document.TriCB = TriCB->isChecked();
  document.commentaire.clear();
  // Blank lines are kept, and an empty comment still gives one empty line.
  for (const QString& ligne : MemoClavier->toPlainText().split('\n')) document.commentaire.push_back(ligne.toStdString());
  const auto montreRefus = [this] {
    QTableWidget* g = document.grilleRefusee == TgrilleClavier::variables ? GridVariab : GridConst;
    g->setFocus();
    g->setCurrentCell(document.ligneRefusee - 1, document.colonneRefusee);
  };
  // The rows are checked before the open document is asked about or
  // emptied: a refusal leaves it whole.
  if (!document.Verifie()) {
    montreRefus();
    return;
  }
  // With no verifSauve set, the answer counts as yes. A cancelled question closes the whole dialog
  // through reject, which also puts the grids back as they were shown.
  if (verifSauve && !verifSauve()) {
    reject();
    return;
  }
  // OK can still refuse after Verifie has passed, and it reports the cell in the same way. A
  // missing graphe function is passed on as a null graph.
  if (!document.OK(graphe ? graphe() : nullptr)) {
    montreRefus();
    return;
  }
  QDialog::accept();
}
