/*
 * Builds the data window: tabs for the page constants, the value table and the expression sheet,
 * Qt widgets laid over the state held in coeur_. A user's action goes to coeur_, which works on
 * the document, and the window then redraws from it through TraceGrid, afficheSimulation,
 * afficheCompilation and majBoutons; update codes enter by WMKorMaj and end in the same drawing
 * calls. The window's own writes must not pass for the user's: chargement_ covers the sheet,
 * largeursEnCours_ the column widths, signal blockers the tabs and check boxes. What must wait for
 * a cell editor to close is queued on the event loop.
 */
#include "datawindow/ui/fvaleurs.h"

#include <functional>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QAbstractTextDocumentLayout>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "computation/feuille.h"
#include "datawindow/impressionvaleurs.h"
#include "datawindow/ui/modelesgrilles.h"
#include "docfiles/rtf.h"
#include "document/grandeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "numeric/caracteres.h"
#include "numeric/fmath.h"
#include "numeric/hooks.h"
#include "numeric/impression.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/ui/boitemessage.h"
#include "numeric/ui/impressionqt.h"
#include "numeric/uniteker.h"
#include "numeric/ui/chaineqt.h"
#include "numeric/ui/cadrefenetre.h"
#include "numeric/ui/formuleqt.h"

// Set by the constructor to the newest window; the destructor clears it only when it still points
// to the window being destroyed.
TFValeurs* FValeurs = nullptr;

namespace {


// The grid or its cell editor has the keyboard.
bool aLeClavier(const QTableView* grille) {
  // An open cell editor is a descendant of the view, hence the ancestor test. No focus widget at
  // all, as when another program is active, counts as no.
  const QWidget* f = QApplication::focusWidget();
  return f && (f == grille || grille->isAncestorOf(f));
}

// UTF-16 units of the first n characters (code points) of t.
int unitesUtf16(const QString& t, int n) {
  // A surrogate pair counts as one character but two units: in a text made of a letter, a
  // character outside the basic plane and a letter, n = 2 gives 1 + 2 = 3. An n beyond the text
  // stops at its size.
  int i = 0;
  for (int k = 0; k < n && i < t.size(); ++k) i += t.at(i).isHighSurrogate() && i + 1 < t.size() ? 2 : 1;
  return i;
}

// The tabs are added in the order of Tonglet's values; the tab handler casts the other way, so a
// tab inserted between them must be inserted in the enumeration too.
constexpr int indexOnglet(Tonglet o) { return static_cast<int>(o); }

}  // namespace

TFValeurs::TFValeurs(QWidget* parent) : QWidget(parent) {
  FValeurs = this;
  setObjectName("FValeurs");
  setWindowTitle("Grandeurs");
  auto* racine = new QVBoxLayout(this);
  racine->setContentsMargins(0, 0, 0, 0);
  feuillets_ = new QTabWidget(this);
  feuillets_->setObjectName("Feuillets");
  racine->addWidget(feuillets_);
  paramSheet_ = new QWidget;
  paramSheet_->setObjectName("ParamSheet");
  variabSheet_ = new QWidget;
  variabSheet_->setObjectName("VariabSheet");
  expSheet_ = new QWidget;
  expSheet_->setObjectName("ExpSheet");
  // The page constants come first: creeTableau also sets the context menu of grilleParam_, which
  // must exist by then.
  creeParametres(paramSheet_);
  creeTableau(variabSheet_);
  creeExpressions(expSheet_);
  feuillets_->addTab(paramSheet_, texteOnglets[0]);
  feuillets_->addTab(variabSheet_, texteOnglets[1]);
  feuillets_->addTab(expSheet_, texteOnglets[2]);
  // "MathPlayer" and "Python" come with their own commands.
  feuillets_->setCurrentIndex(indexOnglet(Tonglet::tableau));
  // Set by hand, because currentChanged is connected further down and the choice just made does
  // not run ChangeOnglet.
  coeur_.onglet = Tonglet::tableau;
  connect(feuillets_, &QTabWidget::currentChanged, this, [this](int i) {
    const Tonglet nouveau = static_cast<Tonglet>(i);
    if (nouveau == coeur_.onglet) return;
    if (!coeur_.ChangeOnglet(nouveau)) {
      // Leaving a tab without a current page is refused.
      const QSignalBlocker b(feuillets_);
      // With the signals blocked, going back to the old tab does not run this handler a second
      // time.
      feuillets_->setCurrentIndex(indexOnglet(coeur_.onglet));
      return;
    }
    afficheCompilation(coeur_.derniereCompilation);
    // The simulation box shows the document as it is now (a rename from the
    // table's header), unless it holds edits not yet applied.
    if (nouveau == Tonglet::expressions && !coeur_.feuille.MajSimulation) coeur_.simulation.AfficheSimulation();
    afficheSimulation();
    TraceGrid();
  });
  majTimer_ = new QTimer(this);
  // The running timer is itself the mark of a pending update: marqueMiseAJour, the F2 key and the
  // deactivation handler test isActive(). The caption flips every 440 ms, so a full blink takes
  // 880 ms.
  majTimer_->setInterval(440);
  connect(majTimer_, &QTimer::timeout, this, [this] {
    clignoteEtat_ = !clignoteEtat_;
    majBtn_->setText(clignoteEtat_ ? "Mise à jour !" : "Mise à jour");
  });
  coeur_.fenetre.setMemo({});
  // Comes after the three tabs are built, since it writes to buttons of more than one of them.
  majBoutons();
  resize(720, 480);
}

TFValeurs::~TFValeurs() {
  // This connection hangs on qApp and its lambda reads grilleVariab_: left in place, the focus
  // changes caused by deleting the grids would run it on a dying view.
  disconnect(focusGrille_);
  coeur_.tableau.LacheLigne();
  // The grids go while the window is whole: a cell still being edited is
  // committed when its view loses the focus, and the commit calls back into
  // this window, which must not be half destroyed by then. The window's own
  // filter goes first: a grid losing the focus as it dies sorts nothing.
  for (QTableView*& g : {std::ref(grilleVariab_), std::ref(grilleParam_), std::ref(grilleParamGlb_)}) {
    if (g) g->removeEventFilter(this);
    delete g;
    // Through std::ref, g is the member itself and not a copy, so the null reaches grilleVariab_,
    // grilleParam_ and grilleParamGlb_.
    g = nullptr;
  }
  // Cleared only when they still name this window: one created since then keeps its own
  // registration.
  if (fenetresDocument.valeurs == this) fenetresDocument.valeurs = nullptr;
  if (FValeurs == this) FValeurs = nullptr;
}

// Adds a button to a toolbar and records it in actions_. The object name is the key by which
// action() finds it later, so two buttons must not share one.
QAction* TFValeurs::ajoute(QToolBar* barre, const QString& nom, const QString& texte, const QString& aide,
                           bool actif) {
  QAction* a = barre->addAction(texte);
  a->setObjectName(nom);
  if (!aide.isEmpty()) a->setToolTip(aide);
  a->setEnabled(actif);
  actions_.append(a);
  return a;
}

// A plain search in the order of creation; null when no button has that name.
QAction* TFValeurs::action(const QString& nom) const {
  for (QAction* a : actions_)
    if (a->objectName() == nom) return a;
  return nullptr;
}

// ---- Tabs ---------------------------------------------------------------------------------------

void TFValeurs::creeTableau(QWidget* page) {
  // Toolbar, warning label and grid of the value table, with the connections that keep the cursor,
  // the widths and the waiting sort in step with the grid.
  auto* l = new QVBoxLayout(page);
  auto* barre = new QToolBar(page);
  barre->setObjectName("ToolBarVariab");
  l->addWidget(barre);
  connect(triBtn_ = ajoute(barre, "TriBtn", "Trier", "Trier données|Trier les données selon la grandeur courante"),
          &QAction::triggered, this, &TFValeurs::TriBtnClick);
  connect(ajoute(barre, "AddBtn", "Ajouter"), &QAction::triggered, this, &TFValeurs::AddBtnClick);
  connect(deleteBtn_ = ajoute(barre, "DeleteBtn", "Sup. colonne"), &QAction::triggered, this, &TFValeurs::DeleteBtnClick);
  connect(ajoute(barre, "DelSelectBtn", "Sup. ligne"), &QAction::triggered, this, &TFValeurs::DelSelectItemClick);
  connect(ajoutePageBtn_ = ajoute(barre, "AjoutePageBtn", "Nouvelle page"), &QAction::triggered, this, [] {
    // Tested at the click as well, although majBoutons greys the button while no command is
    // installed: calling an empty function would throw.
    if (commandeAjoutPage) commandeAjoutPage();
  });
  barre->addSeparator();
  QAction* delta = deltaBtn_ = ajoute(barre, "DeltaBtn", "Incertitudes");
  delta->setCheckable(true);
  // Connected to toggled and not to triggered, so that a setChecked from the code, as WMKorMaj
  // does when the sheet is emptied, goes through DeltaBtnClick too.
  connect(delta, &QAction::toggled, this, &TFValeurs::DeltaBtnClick);
  connect(ajoute(barre, "ImprimeBtn", "Imprimer"), &QAction::triggered, this, &TFValeurs::ImprimeBtnClick);
  connect(ajoute(barre, "CopyGridBtn", "Copier"), &QAction::triggered, this, &TFValeurs::CopyGridBtnClick);
  connect(ajoute(barre, "PhaseBtn", "Continuité"), &QAction::triggered, this, &TFValeurs::PhaseBtnClick);
  connect(razBtn_ = ajoute(barre, "RazBtn", "RàZ"), &QAction::triggered, this, &TFValeurs::RazBtnClick);
  connect(anglesBtn_ = ajoute(barre, "AnglesBtn", "Angles"), &QAction::triggered, this, [this] {
    coeur_.TrigoBtnClick();
    majBoutons();
    TraceGrid();
  });
  connect(randomBtn_ = ajoute(barre, "RandomBtn", "Recalculer"), &QAction::triggered, this, &TFValeurs::RandomBtnClick);
  connect(uniteSIBtn_ = ajoute(barre, "UniteSIBtn", "Préfixe SI"), &QAction::triggered, this, [this] {
    // The computation is posted, not run here: the click returns first, then WMKorCalcul(1)
    // compiles and redraws.
    if (coeur_.UniteSIBtnClick()) PosteCalcul(1);
    majBoutons();
  });
  attentionUniteSI_ = new QLabel(enQt(messageAttentionUniteSI), page);
  attentionUniteSI_->setObjectName("AttentionLabel");
  attentionUniteSI_->setStyleSheet("color: red");
  l->addWidget(attentionUniteSI_);
  grilleVariab_ = new QTableView(page);
  grilleVariab_->setObjectName("gridVariab");
  TtableauVariab& t = coeur_.tableau;
  // These callbacks speak grid coordinates, with column 0 for the point numbers and rows 0 and 1
  // for titles and units. The model seen by the view starts at the first value, so grid cell (c,
  // r) is model cell (c - 1, r - 2): grid (3, 5) is model column 2, row 3. Mixing the two shifts
  // an edit to another point.
  TmodeleGrille::Tacces a;
  a.colonnes = [&t] { return t.colonnes; };
  a.lignes = [&t] { return t.lignes; };
  a.texte = [&t](int c, int r) { return t.TexteCelluleVariab(c, r); };
  a.editable = [&t](int c, int) { return t.ColonneEditable(c); };
  a.aide = [&t](int c, int r) { return t.AideCelluleVariab(c, r); };
  // Called when an editor commits. A text that does not parse brings the cursor back to its cell;
  // in the other cases, even when nothing was stored, the cursor goes on to the next editable
  // cell.
  a.valide = [this, &t](int c, int r, const std::string& texte) {
    const TvalidationCellule v = t.ValideCelluleVariab(c, r, texte);
    if (v.erreur) refuseCellule(grilleVariab_, modeleVariab_, c, r, v.message);
    else apresValidationVariab(c, r, v.ajout);
    return v.stocke;
  };
  modeleVariab_ = new TmodeleGrille(std::move(a), grilleVariab_);
  grilleVariab_->setModel(modeleVariab_);
  AfficheCoinGrille(grilleVariab_, modeleVariab_);
  // The delegate counts in model cells and ToucheAcceptee in grid cells, hence the shifts by 1 and
  // 2.
  auto* delegue = new TdelegueGrille(
      [this](char32_t& t, int c, int r) { return coeur_.tableau.ToucheAcceptee(t, c + 1, r + 2); }, grilleVariab_);
  grilleVariab_->setItemDelegate(delegue);
  // After the view has closed the editor (connected after the view's own slot).
  connect(delegue, &QAbstractItemDelegate::closeEditor, this, &TFValeurs::vaCelluleSuivante);
  // Typing, a double click or the platform's edit key opens the editor; a single click just moves
  // the cursor.
  grilleVariab_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed);
  // Row heights cannot be dragged: they follow the window's font, its height plus 6 pixels.
  grilleVariab_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grilleVariab_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  // Room for eight characters and a margin: with a largeurCar of 8 pixels, 8 × 8 + 16 = 80.
  // appliqueLargeurs falls back on this width for a column that has none of its own.
  grilleVariab_->horizontalHeader()->setDefaultSectionSize(8 * largeurCar + 16);
  // Lets eventFilter see the Delete key before the grid does.
  grilleVariab_->installEventFilter(this);
  grilleVariab_->setContextMenuPolicy(Qt::CustomContextMenu);
  grilleParam_->setContextMenuPolicy(Qt::CustomContextMenu);
  for (QTableView* v : {grilleVariab_, grilleParam_})
    connect(v, &QWidget::customContextMenuRequested, this, [this, v](const QPoint& p) { menuGrille(v, p); });
  connect(grilleVariab_->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
          &TFValeurs::EnteteVariabDoubleClic);
  // A rebuild keeps the cursor's cell, and the keyboard when the grid had it.
  connect(modeleVariab_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    // Raised until appliqueLargeurs has run: the sections resized by the reset would otherwise be
    // stored as widths chosen by the user.
    largeursEnCours_ = true;
    const QModelIndex i = grilleVariab_->currentIndex();
    // x holds the column and y the row, in model coordinates; (-1, -1) stands for no cursor.
    curseurAvantReconstruction_ = i.isValid() ? QPoint(i.column(), i.row()) : QPoint(-1, -1);
    clavierAvantReconstruction_ = aLeClavier(grilleVariab_);
  });
  connect(modeleVariab_, &QAbstractItemModel::modelReset, this, [this] {
    // Goes first, and also lowers largeursEnCours_, raised just before the reset.
    appliqueLargeurs();
    const QPoint c = curseurAvantReconstruction_;
    const int lignes = modeleVariab_->rowCount(), colonnes = modeleVariab_->columnCount();
    // The old position is clamped to the new size: a cursor on row 9 of 10, after a rebuild to 7
    // rows, lands on min(9, 6) = 6. An empty grid gets no cursor.
    if (c.x() >= 0 && lignes > 0 && colonnes > 0)
      grilleVariab_->setCurrentIndex(modeleVariab_->index(std::min(c.y(), lignes - 1), std::min(c.x(), colonnes - 1)));
    // The reset destroys an open editor and may leave the keyboard nowhere. It comes back to the
    // grid only in that case; a widget that has taken the focus meanwhile keeps it.
    if (clavierAvantReconstruction_ && grilleVariab_->isVisible() && !QApplication::focusWidget()) grilleVariab_->setFocus();
  });
  // The rows keep their places while the cursor is in the grid, rows typed
  // over included; the sort waits until the grid is left.
  connect(grilleVariab_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
    // A cursor moved by the code while the keyboard is elsewhere does not hold the sort back,
    // since nobody is typing in the rows.
    if (i.isValid() && aLeClavier(grilleVariab_)) coeur_.tableau.LigneCourante(modeleVariab_->ligneGrille(i));
  });
  focusGrille_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* avant, QWidget* apres) {
    // True for the grid and for what it contains, so that passing from the grid to its cell editor
    // and back is neither an entry nor a departure.
    const auto dans = [this](QWidget* w) { return w && (w == grilleVariab_ || grilleVariab_->isAncestorOf(w)); };
    // On entry the current cell may not change, and currentChanged then stays silent: the row is
    // reported from here.
    if (dans(apres) && !dans(avant)) {
      const QModelIndex i = grilleVariab_->currentIndex();
      if (i.isValid()) coeur_.tableau.LigneCourante(modeleVariab_->ligneGrille(i));
    } else if (coeur_.tableau.ligneCourante >= 0 && !dans(apres) && apres && apres->window() == grilleVariab_->window()) {
      // Leaving the grid for another widget of the window (not for a
      // dialog, nor another program; through no widget at all when another
      // window of the area is activated): a pending sort is done.
      if (coeur_.tableau.QuitteGrille()) TraceGridVariab();
    }
  });
  // A value column widened by the user keeps its width (and the document its).
  connect(grilleVariab_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int w) {
    // k columns stand for one quantity, 1 or 2 with uncertainties, and the width is kept per
    // quantity. With k = 2, column 4 is the value column of quantity 4 / 2 = 2, while column 5,
    // its uncertainty, is not recorded.
    const int k = coeur_.tableau.k();
    if (!largeursEnCours_ && c % k == 0) FixeLargeurColVariab(c / k, w);
  });
  l->addWidget(grilleVariab_);
}

void TFValeurs::menuFeuille(const QPoint& position) {
  // The sheet's own popup menu, in its order.
  QMenu menu(this);
  menu.setObjectName("PopupMenuMemo");
  connect(menu.addAction("Mise à jour"), &QAction::triggered, this, &TFValeurs::MajBtnClick);
  connect(menu.addAction("Créer grandeur"), &QAction::triggered, this, &TFValeurs::AddBtnClick);
  connect(menu.addAction("Copier"), &QAction::triggered, memo_, &QTextEdit::copy);
  connect(menu.addAction("Coller"), &QAction::triggered, memo_, &QTextEdit::paste);
  QAction* importer = menu.addAction("Importer traitements");
  // The entry stays in the menu, greyed, while no import command is installed.
  importer->setEnabled(static_cast<bool>(importeTraitements));
  connect(importer, &QAction::triggered, this, [this] {
    if (importeTraitements) importeTraitements();
  });
  connect(menu.addAction("Rà&Z"), &QAction::triggered, this, &TFValeurs::MajBtnClick);
  connect(menu.addAction("Phase"), &QAction::triggered, this, &TFValeurs::PhaseBtnClick);
  // exec returns once the menu is closed, so the menu can live on the stack. A scroll area gives
  // the position in its viewport's coordinates, which is why the viewport does the mapping.
  menu.exec(memo_->viewport()->mapToGlobal(position));
}

void TFValeurs::menuGrille(QTableView* vue, const QPoint& position) {
  // The popup menu shared by the table and the page-constant grid.
  QMenu menu(this);
  menu.setObjectName("PopupMenuGrid");
  connect(menu.addAction("&Trier"), &QAction::triggered, this, &TFValeurs::TriBtnClick);
  connect(menu.addAction("&Supprimer grandeur"), &QAction::triggered, this, &TFValeurs::DeleteBtnClick);
  connect(menu.addAction("Supprimer &lignes"), &QAction::triggered, this, &TFValeurs::DelSelectItemClick);
  QAction* delta = menu.addAction(coeur_.tableau.delta ? "Cacher incertitudes" : "Afficher incertitudes");
  delta->setCheckable(true);
  delta->setChecked(coeur_.tableau.delta);
  // The new state is the opposite of the table's flag; DeltaBtnClick then brings the toolbar
  // buttons into line.
  connect(delta, &QAction::triggered, this, [this] { DeltaBtnClick(!coeur_.tableau.delta); });
  connect(menu.addAction("Imprimer tableau"), &QAction::triggered, this, &TFValeurs::ImprimeBtnClick);
  connect(menu.addAction("Copier tableau"), &QAction::triggered, this, [this] {
    // The menu serves both grids, so the visible tab decides which one is copied.
    if (coeur_.onglet == Tonglet::parametres) CopyParamBtnClick();
    else CopyGridBtnClick();
  });
  connect(menu.addAction("Phase continue"), &QAction::triggered, this, &TFValeurs::PhaseBtnClick);
  connect(menu.addAction("Angles"), &QAction::triggered, this, [this] {
    coeur_.TrigoBtnClick();
    majBoutons();
    TraceGrid();
  });
  QAction* recalcul = menu.addAction("Recalculer");
  // Shown beside the entry as a reminder: outside this menu, F4 reaches RandomBtnClick through
  // keyPressEvent.
  recalcul->setShortcut(QKeySequence(Qt::Key_F4));
  recalcul->setVisible(bruitUtilise);
  connect(recalcul, &QAction::triggered, this, &TFValeurs::RandomBtnClick);
  menu.exec(vue->viewport()->mapToGlobal(position));
}

// Two grids one above the other: the page constants with one row per page, page 1 on model row 0,
// and below it the document-wide constants in a single row of values.
void TFValeurs::creeParametres(QWidget* page) {
  auto* l = new QVBoxLayout(page);
  auto* barre = new QToolBar(page);
  barre->setObjectName("ToolBarParam");
  l->addWidget(barre);
  connect(triPageBtn_ = ajoute(barre, "TriPageBtn", "Trier", "Trier page|Trier les pages selon un paramètre"), &QAction::triggered,
          this, &TFValeurs::TriPageBtnClick);
  connect(ajoute(barre, "AddParamBtn", "Ajouter"), &QAction::triggered, this, &TFValeurs::AddBtnClick);
  connect(supprParamBtn_ = ajoute(barre, "SupprParamBtn", "Supprimer"), &QAction::triggered, this, &TFValeurs::DeleteBtnClick);
  QAction* delta = deltaParamBtn_ = ajoute(barre, "DeltaParamBtn", "Incertitudes");
  delta->setCheckable(true);
  connect(delta, &QAction::toggled, this, &TFValeurs::DeltaBtnClick);
  connect(ajoute(barre, "ImprimeParamBtn", "Imprimer"), &QAction::triggered, this, &TFValeurs::ImprimeBtnClick);
  connect(ajoute(barre, "CopyParamBtn", "Copier"), &QAction::triggered, this, &TFValeurs::CopyParamBtnClick);
  grilleParam_ = new QTableView(page);
  grilleParam_->setObjectName("GridParam");
  TgrillesParam& g = coeur_.grilles;
  TmodeleGrille::Tacces a;
  a.colonnes = [&g] { return g.colonnes; };
  a.lignes = [&g] { return g.lignes; };
  a.texte = [&g](int c, int r) { return g.TexteCelluleParam(c, r); };
  a.editable = [&g](int c, int) { return g.ColonneEditable(c); };
  // Unlike the value table, this callback does not choose the next cell: the closeEditor handler
  // below does, when Enter closed the editor.
  a.valide = [this](int c, int r, const std::string& texte) {
    const TvalidationParam v = coeur_.ValideCelluleParam(c, r, texte);
    if (v.erreur) refuseCellule(grilleParam_, modeleParam_, c, r, v.message);
    // A constant may enter into the expressions: when its validation compiled the sheet again, the
    // result of that compile is shown.
    if (v.recompile) afficheCompilation(coeur_.derniereCompilation);
    return v.stocke;
  };
  modeleParam_ = new TmodeleGrille(std::move(a), grilleParam_);
  grilleParam_->setModel(modeleParam_);
  AfficheCoinGrille(grilleParam_, modeleParam_);
  auto* delegueParam = new TdelegueGrille(
      [this](char32_t& t, int c, int r) { return coeur_.grilles.ToucheAcceptee(t, c + 1, r + 2); }, grilleParam_);
  grilleParam_->setItemDelegate(delegueParam);
  // Enter (the editor submitted): the next page's row, once the view has
  // closed the editor and the grid was redrawn; leaving the cell otherwise
  // moves nothing.
  connect(delegueParam, &QAbstractItemDelegate::closeEditor, this,
          [this](QWidget* editeur, QAbstractItemDelegate::EndEditHint indice) {
            if (indice != QAbstractItemDelegate::SubmitModelCache || !editeur) return;
            // The editor carries its cell as two properties in model coordinates, turned here into
            // the grid coordinates that CelluleSuivante works with.
            int c = editeur->property("colonne").toInt() + 1, r = editeur->property("ligne").toInt() + 2;
            coeur_.grilles.CelluleSuivante(c, r);
            const QModelIndex i = modeleParam_->index(r - 2, c - 1);
            QMetaObject::invokeMethod(
                this,
                [this, i = QPersistentModelIndex(i), rc = QPoint(c - 1, r - 2)] {
                  // A persistent index follows its cell through row changes but dies with a model
                  // reset; the plain row and column then serve instead.
                  const QModelIndex j = i.isValid() ? QModelIndex(i) : modeleParam_->index(rc.y(), rc.x());
                  if (j.isValid()) grilleParam_->setCurrentIndex(j);
                },
                Qt::QueuedConnection);
          });
  grilleParam_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed);
  connect(grilleParam_->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
          &TFValeurs::EnteteParamDoubleClic);
  l->addWidget(grilleParam_, 3);
  grilleParamGlb_ = new QTableView(page);
  grilleParamGlb_->setObjectName("GridParamGlb");
  TmodeleGrille::Tacces glb;
  glb.colonnes = [&g] { return g.colonnesGlb; };
  // Three rows as soon as there is a column, the values being on row 2, and none at all otherwise.
  glb.lignes = [&g] { return g.colonnesGlb > 0 ? 3 : 0; };
  glb.texte = [&g](int c, int r) { return g.TexteCelluleParamGlb(c, r); };
  glb.editable = [&g](int c, int r) {
    // A cell counts as editable when its key filter would take the digit 1. The trial key is a
    // local variable because the filter may rewrite it.
    char32_t essai = U'1';
    return g.ToucheAccepteeGlb(essai, c, r);
  };
  glb.valide = [this, &g](int c, int r, const std::string& texte) {
    const TvalidationParam v = g.ValideCelluleParamGlb(c, r, texte);
    if (v.erreur) refuseCellule(grilleParamGlb_, modeleParamGlb_, c, r, v.message);
    return v.stocke;
  };
  // No fixed first column here: column numbers are the same in the grid and in the model, and the
  // callbacks use c without a shift.
  glb.colonneFixe = false;
  modeleParamGlb_ = new TmodeleGrille(std::move(glb), grilleParamGlb_);
  grilleParamGlb_->setModel(modeleParamGlb_);
  grilleParamGlb_->setItemDelegate(new TdelegueGrille(
      [this](char32_t& t, int c, int) { return coeur_.grilles.ToucheAccepteeGlb(t, c, 2); }, grilleParamGlb_));
  grilleParamGlb_->verticalHeader()->setVisible(false);
  connect(grilleParamGlb_->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
          &TFValeurs::EnteteParamGlbDoubleClic);
  l->addWidget(grilleParamGlb_, 1);
}

// From top to bottom: the simulation box, the toolbar, a splitter with the sheet, the result panel
// and the palette, then the status bar where the palette's help appears.
void TFValeurs::creeExpressions(QWidget* page) {
  auto* l = new QVBoxLayout(page);
  // The simulation box.
  simulationBox_ = new QGroupBox("Variable de contrôle", page);
  simulationBox_->setObjectName("SimulationBox");
  auto* g = new QGridLayout(simulationBox_);
  // Puts a label on row 0 and its field on row 1 of the same column. Both are returned because the
  // label of Delta is rewritten later by afficheSimulation.
  auto champ = [this](const char* nom, const char* libelle, int colonne, const char* aide = nullptr) {
    auto* e = new QLineEdit(simulationBox_);
    e->setObjectName(nom);
    auto* lab = new QLabel(libelle, simulationBox_);
    if (aide) lab->setToolTip(aide);
    auto* grille = static_cast<QGridLayout*>(simulationBox_->layout());
    grille->addWidget(lab, 0, colonne);
    grille->addWidget(e, 1, colonne);
    return std::make_pair(e, lab);
  };
  nomEdit_ = champ("NomEdit", "Nom", 0).first;
  uniteEdit_ = champ("UniteEdit", "Unité", 1).first;
  miniEdit_ = champ("MiniEdit", "Mini", 2).first;
  maxiEdit_ = champ("MaxiEdit", "Maxi", 3).first;
  auto d = champ("DeltaEdit", "Delta", 4, "Maj+Ctrl+D|Delta majuscule obtenu par Maj+Ctrl+D");
  deltaEdit_ = d.first;
  deltaLabel_ = d.second;
  deltaLabel_->setObjectName("DeltaLabel");
  nmesEdit_ = champ("NmesEdit", "Nbre", 5).first;
  nmesEdit_->setToolTip("Nombre de points");
  nmesEdit_->setText("512");
  auto* haut = new QToolButton(simulationBox_);
  haut->setObjectName("NmesSpinHaut");
  haut->setArrowType(Qt::UpArrow);
  auto* bas = new QToolButton(simulationBox_);
  bas->setObjectName("NmesSpinBas");
  bas->setArrowType(Qt::DownArrow);
  g->addWidget(haut, 0, 6);
  g->addWidget(bas, 1, 6);
  freqEchLabel_ = new QLabel(simulationBox_);
  freqEchLabel_->setObjectName("FreqEchLabel");
  g->addWidget(freqEchLabel_, 2, 0, 1, 3);
  logBox_ = new QCheckBox("Remplissage exponentiel", simulationBox_);
  logBox_->setObjectName("LogBox");
  logBox_->setToolTip("|pour coordonnée logarithmique !");
  g->addWidget(logBox_, 2, 3, 1, 2);
  pagesIndependantes_ = new QCheckBox("Pages indépendantes", simulationBox_);
  pagesIndependantes_->setObjectName("PagesIndependantesCB");
  pagesIndependantes_->setToolTip("|Indépendantes en terme de nombre de points et de mini/maxi");
  g->addWidget(pagesIndependantes_, 2, 5, 1, 2);
  // Hidden until afficheSimulation finds a simulated document.
  simulationBox_->setVisible(false);
  l->addWidget(simulationBox_);
  using C = TboiteSimulation::Tchamp;
  // The four numeric fields share one pair of handlers, and quel tells them which text of the
  // simulation box they feed.
  for (auto [e, c] : {std::pair{miniEdit_, C::mini}, std::pair{maxiEdit_, C::maxi}, std::pair{deltaEdit_, C::delta},
                      std::pair{nmesEdit_, C::nmes}}) {
    auto* champ = e;
    const C quel = c;
    champ->installEventFilter(this);
    // textEdited is sent for the user's typing and not for setText, so that a refresh by
    // afficheSimulation does not start the blinking.
    connect(champ, &QLineEdit::textEdited, this, [this, champ, quel](const QString& t) {
      TboiteSimulation& s = coeur_.simulation;
      (quel == C::mini ? s.MiniEdit : quel == C::maxi ? s.MaxiEdit : quel == C::delta ? s.DeltaEdit : s.NmesEdit) =
          t.toStdString();
      s.SimulationChange();
      clignote(true);
      (void)champ;
    });
    // Sent on Enter and again when the focus leaves; champSimulationQuitte ignores the second one
    // by the field's modified mark.
    connect(champ, &QLineEdit::editingFinished, this, [this, quel] { champSimulationQuitte(quel); });
  }
  // Leaving "Nom" or "Unité" takes only what the user typed: a field that
  // merely lost the focus writes nothing back.
  connect(nomEdit_, &QLineEdit::editingFinished, this, [this] {
    if (!nomEdit_->isModified()) return;
    // A rename refused because the document is busy puts the kept name back, whereas the numeric
    // fields keep the typed text for the next update.
    if (!DocumentLibre()) {
      nomEdit_->setModified(false);
      nomEdit_->setText(enQt(coeur_.simulation.NomEdit));
      return;
    }
    coeur_.simulation.NomEdit = nomEdit_->text().toStdString();
    // The box edits quantity 0. A name typed again unchanged needs no validation.
    if (NbreGrandeurs > 0 && coeur_.simulation.NomEdit == grandeurs[0]->nom) return;
    // On a refusal the field keeps its text and its modified mark, so leaving it again validates
    // again.
    if (!coeur_.simulation.ValideNom()) {
      nomEdit_->setFocus();
      return;
    }
    afficheSimulation();
    // When an update was already waiting, it is run at once, under the new name.
    if (majTimer_->isActive()) MajBtnClick();
  });
  connect(uniteEdit_, &QLineEdit::editingFinished, this, [this] {
    if (!uniteEdit_->isModified()) return;
    if (!DocumentLibre()) {
      uniteEdit_->setModified(false);
      uniteEdit_->setText(enQt(coeur_.simulation.UniteEdit));
      return;
    }
    coeur_.simulation.UniteEdit = uniteEdit_->text().toStdString();
    // Same rule as for the name: a unit equal to that of quantity 0 changes nothing.
    if (NbreGrandeurs > 0 && coeur_.simulation.UniteEdit == grandeurs[0]->nomUnite()) return;
    if (!coeur_.ValideUniteSimulation()) uniteEdit_->setFocus();
    majBoutons();
  });
  for (QToolButton* b : {haut, bas})
    connect(b, &QToolButton::clicked, this, [this, b, haut] {
      // The count typed by hand is taken first, so that the arrow steps from what the user sees.
      // Spin receives true for the upper arrow.
      coeur_.simulation.NmesEdit = nmesEdit_->text().toStdString();
      coeur_.simulation.Spin(b == haut);
      clignote(true);
      afficheSimulation();
    });
  // Runs for a click by the user: afficheSimulation and setLogBox block this signal, or a simple
  // refresh would mark an update as pending.
  connect(logBox_, &QCheckBox::toggled, this, [this](bool b) {
    coeur_.simulation.LogBox = b;
    coeur_.simulation.SimulationChange();
    deltaEdit_->setEnabled(coeur_.simulation.DeltaEditActif);
    clignote(true);
  });
  connect(pagesIndependantes_, &QCheckBox::toggled, this,
          [this](bool b) { coeur_.simulation.PagesIndependantesCB = b; });

  auto* barre = new QToolBar(page);
  barre->setObjectName("ToolBarExp");
  l->addWidget(barre);
  connect(ajoute(barre, "AddExpBtn", "Ajouter"), &QAction::triggered, this, &TFValeurs::AddBtnClick);
  connect(ajoute(barre, "HelpBtn", "Syntaxe"), &QAction::triggered, this, [] { AfficheAide(602); });
  connect(majBtn_ = ajoute(barre, "MajBtn", "Mise à jour", "Mise à jour (F2)"), &QAction::triggered, this,
          &TFValeurs::MajBtnClick);
  connect(ajoute(barre, "ImprimeExpBtn", "Imprimer"), &QAction::triggered, this, &TFValeurs::ImprimeBtnClick);
  connect(ajoute(barre, "CopierBtn", "Copier"), &QAction::triggered, this, &TFValeurs::CopierBtnClick);
  connect(angleBtn_ = ajoute(barre, "AngleBtn", "Angle"), &QAction::triggered, this, [this] {
    coeur_.TrigoBtnClick();
    majBoutons();
  });
  connect(prefixeBtn_ = ajoute(barre, "PrefixeBtn", "Préfixe"), &QAction::triggered, this, [this] {
    if (coeur_.UniteSIBtnClick()) PosteCalcul(1);
    majBoutons();
  });

  auto* separe = new QSplitter(Qt::Horizontal, page);
  memo_ = new QTextEdit(separe);
  memo_->setObjectName("Memo");
  // Pasted text comes in without its formats, which leaves character formats in the sheet to the
  // window's own use, such as the error mark.
  memo_->setAcceptRichText(false);
  memo_->setLineWrapMode(QTextEdit::NoWrap);
  memo_->installEventFilter(this);
  // Mouse presses arrive at the viewport and key presses at the editor itself; eventFilter needs
  // both.
  memo_->viewport()->installEventFilter(this);
  QFont police = memo_->font();
  police.setPointSize(TailleFonteMemo);
  memo_->setFont(police);
  connect(memo_, &QTextEdit::textChanged, this, [this] {
    // textChanged is sent for format changes too. Without this test, removing or placing the error
    // mark would count as typing and ask for a new compile.
    if (chargement_) return;
    if (coeur_.feuille.MemoChange()) clignote(true);
  });
  memo_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(memo_, &QWidget::customContextMenuRequested, this, &TFValeurs::menuFeuille);
  panneau_ = new QTextEdit(separe);
  panneau_->setObjectName("ConstGlbEdit");
  panneau_->setReadOnly(true);
  panneau_->setLineWrapMode(QTextEdit::NoWrap);
  panneau_->setVisible(false);
  panneau_->setFont(police);
  separe->addWidget(memo_);
  separe->addWidget(panneau_);
  separe->addWidget(creePalette());
  separe->setStretchFactor(0, 4);
  separe->setStretchFactor(1, 2);
  separe->setStretchFactor(2, 1);
  // Starting widths, with the palette wide enough for 14 characters; the stretch factors 4, 2 and
  // 1 then share out any added width.
  separe->setSizes({420, 160, 14 * largeurCar + 120});
  l->addWidget(separe, 1);
  statut_ = new QStatusBar(page);
  statut_->setObjectName("StatusBar");
  l->addWidget(statut_);
}

// Builds the palette beside the sheet: constants, functions, quantities and Greek letters, the
// quantities being shown first. It is made without a parent, and the splitter that receives it
// becomes its owner.
QWidget* TFValeurs::creePalette() {
  auto* palette = new QTabWidget;
  palette->setObjectName("GrandeursPC");
  palette->setMinimumWidth(14 * largeurCar);
  auto bouton = [this](QWidget* parent, const QString& texte, const QString& aide, std::function<void()> f) {
    auto* b = new QPushButton(texte, parent);
    b->setStatusTip(aide);
    b->setToolTip(aide);
    // Without WA_Hover the button gets no HoverEnter event, and eventFilter would have no help to
    // show in the status bar.
    b->setAttribute(Qt::WA_Hover);
    b->installEventFilter(this);
    connect(b, &QPushButton::clicked, this, std::move(f));
    return b;
  };
  // "Constantes": the universal constants come with their dialog.
  auto* constantes = constantes_ = new QListWidget;
  constantes->setObjectName("ListConstanteUniv");
  palette->addTab(constantes, OngletsPalette()[0]);
  for (const TongletPalette& o : PaletteFonctions()) {
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    int i = 0;
    for (const TboutonPalette& b : o.boutons) {
      // The click handler captures this copy by value, since the loop's reference is gone when the
      // button is pressed.
      const TboutonPalette copie = b;
      QPushButton* p = bouton(w, b.caption, b.aide, [this, copie] {
        // A negative argument count marks a button that inserts nothing.
        if (copie.arguments < 0) return;
        // The insertion comes with the number of characters the caret then goes back: a text "f()"
        // with a step of 1 leaves it between the parentheses.
        const Tinsertion ins = InsertionPalette(copie);
        // Arguments separated as the sheet shows them.
        Insere(FormuleQt(ins.texte), ins.recul);
      });
      // Two buttons per row: the sixth, i = 5, goes to row 2, column 1.
      g->addWidget(p, i / 2, i % 2);
      ++i;
    }
    // An empty row below the buttons takes the spare height, which keeps them packed at the top.
    g->setRowStretch(i / 2 + 1, 1);
    palette->addTab(w, o.nom);
  }
  // "Grandeurs": the list of names and the operators.
  auto* grandeursW = new QWidget;
  auto* gl = new QVBoxLayout(grandeursW);
  auto* liste = listeGrandeurs_ = new QListWidget(grandeursW);
  liste->setObjectName("ListeGrandeur");
  // itemEntered, which shows the help of a name, is sent only while mouse tracking is on.
  liste->setMouseTracking(true);
  connect(liste, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
    Insere(it->text());
    QTextCursor c = memo_->textCursor();
    const QString t = memo_->toPlainText();
    // The cursor was read after the insertion, so this is the character that follows the inserted
    // name. The caret steps over it when AvanceApresInsertion accepts it; at the end of the text
    // there is none to test.
    if (c.position() < t.size() && AvanceApresInsertion(t.at(c.position()).unicode())) {
      c.movePosition(QTextCursor::NextCharacter);
      memo_->setTextCursor(c);
    }
  });
  connect(liste, &QListWidget::itemEntered, this,
          [this, liste](QListWidgetItem* it) { statut_->showMessage(enQt(AideListeGrandeurs(liste->row(it)))); });
  gl->addWidget(liste, 1);
  auto* ops = new QGridLayout;
  int i = 0;
  for (const auto& [texte, insere] : OperateursGrandeurs()) {
    const QString t = insere;
    // Four buttons per row: i = 6 goes to row 1, column 2. The Greek letters are laid out in the
    // same way.
    ops->addWidget(bouton(grandeursW, texte, {}, [this, t] { Insere(t); }), i / 4, i % 4);
    ++i;
  }
  gl->addLayout(ops);
  palette->addTab(grandeursW, OngletsPalette()[6]);
  // "Grec".
  auto* grec = new QWidget;
  auto* gg = new QGridLayout(grec);
  i = 0;
  for (const char* lettre : LettresGrecques()) {
    const QString t = QString::fromUtf8(lettre);
    gg->addWidget(bouton(grec, t, {}, [this, t] { Insere(t); }), i / 4, i % 4);
    ++i;
  }
  auto* rappel = new QListWidget(grec);
  for (const char* r : RappelGrec()) rappel->addItem(QString::fromUtf8(r));
  gg->addWidget(rappel, i / 4 + 1, 0, 1, 4);
  palette->addTab(grec, OngletsPalette()[7]);
  palette->setCurrentWidget(grandeursW);
  connect(palette, &QTabWidget::currentChanged, this, &TFValeurs::majListeGrandeurs);
  // The connection above fires at the next change of tab, so the first filling is done here.
  for (const std::string& n : ListeGrandeurs()) liste->addItem(enQt(n));
  return palette;
}

void TFValeurs::majListeGrandeurs() {
  if (listeGrandeurs_) {
    listeGrandeurs_->clear();
    // The rows must stay in the order of ListeGrandeurs, unsorted: the help shown under the mouse
    // is looked up by row number.
    for (const std::string& n : ListeGrandeurs()) listeGrandeurs_->addItem(enQt(n));
  }
}

// ---- Update codes ---------------------------------------------------------------------------------

void TFValeurs::WMKorMaj(const TWMKorMessage& m) {
  const int code = static_cast<int>(m.TypeMaJ);
  const TcompilationFeuille avant = coeur_.derniereCompilation;
  // coeur_ handles the code first and answers with flags; what follows only draws what those flags
  // ask for.
  const TactionMaj a = coeur_.WMKorMaj(code, static_cast<std::intptr_t>(m.CodeMaj));
  // coeur_ has already changed its tab. The widget follows with its signals blocked, so that
  // ChangeOnglet is not run for a change already made. This precedes the drawing, which depends on
  // coeur_.onglet.
  if (a.ongletExpressions || a.simulation || a.afficheSimulation) {
    const QSignalBlocker b(feuillets_);
    feuillets_->setCurrentIndex(indexOnglet(coeur_.onglet));
  }
  if (code == MajFichier) {
    majMarque();
    if (a.compile) afficheCompilation(coeur_.derniereCompilation);
    // A minimised window is brought back when the file gave a current page, except in window
    // layout 4.
    if (isMinimized() && PageCouranteOuRien() && DispositionFenetres != 4) showNormal();
  }
  if (a.videFeuille) {
    clignote(false);
    panneau_->clear();
    panneau_->setVisible(false);
    // Not blocked, on purpose of the effect: toggled runs DeltaBtnClick(false), which lowers the
    // table's flag and the button of the other tab.
    deltaBtn_->setChecked(false);
  }
  if (a.policeMemo) {
    RazFormatRichEdit(memo_);
    RazFormatRichEdit(panneau_);
  }
  if (a.selectionPoint && coeur_.onglet == Tonglet::tableau && isVisible()) {
    // SelectionPoint answers with a grid row, -1 for a point that does not exist. Point 4 is on
    // grid row 6, which the view selects as row 6 - 2 = 4.
    const int r = coeur_.tableau.SelectionPoint(static_cast<int>(m.CodeMaj));
    if (r >= 2) {
      grilleVariab_->clearSelection();
      grilleVariab_->selectRow(r - 2);
    }
  }
  if (code == MajMenus) emit ongletsARevoir();
  if (a.simulation || a.afficheSimulation || code == MajNouveau) afficheSimulation();
  if (a.listeGrandeurs) majListeGrandeurs();
  if (a.traceGrid || a.grillesParam || code == MajFichier) TraceGrid();
  if (a.majMenus || a.boutonsAngle) majBoutons();
  (void)avant;
}

void TFValeurs::PosteCalcul(int code) {
  // Queued, so the handler that asked for the computation has returned before it starts. With this
  // window as context, the call is dropped if the window is destroyed meanwhile.
  QMetaObject::invokeMethod(this, [this, code] { WMKorCalcul(code); }, Qt::QueuedConnection);
}

void TFValeurs::WMKorCalcul(int code) {
  coeur_.WMKorCalcul(code);
  // Code 1 is the one that compiles the sheet and so has a new result to show.
  if (code == 1) afficheCompilation(coeur_.derniereCompilation);
  afficheSimulation();
  TraceGrid();
}

// ---- Sheet ----------------------------------------------------------------------------------------

std::vector<std::string> TFValeurs::Memo() const { return memoLu(separateurDecimal); }

// The sheet's lines in the document's form, read as shown with the separator sep.
std::vector<std::string> TFValeurs::memoLu(char sep) const {
  const QString t = memo_->toPlainText();
  // An empty sheet gives no line at all, not one empty line.
  if (t.isEmpty()) return {};
  return FormulesDe(t, sep);
}

// The text shown becomes the applied text as well: the sheet counts as compiled in this form.
// montreMemo alone changes the display and leaves memoApplique as it was.
void TFValeurs::setMemo(const std::vector<std::string>& lignes) {
  montreMemo(lignes);
  coeur_.memoApplique = lignes;
}

void TFValeurs::montreMemo(const std::vector<std::string>& lignes) {
  // The caret and the pending state stay: only the numbers' form changes.
  const int curseur = memo_->textCursor().position();
  // Keeps setPlainText from being taken for typing by the textChanged handler.
  chargement_ = true;
  memo_->setPlainText(FormulesQt(lignes));
  QTextCursor c = memo_->textCursor();
  // setPlainText sends the caret back to the start. It returns to its old offset, capped at the
  // new length: offset 40 in a text now 35 long becomes 35.
  c.setPosition(std::min(curseur, static_cast<int>(memo_->toPlainText().size())));
  memo_->setTextCursor(c);
  chargement_ = false;
}

// To be called once the separator has changed: the sheet still shows the old one and must be read
// with it, where Memo() would read with the new one. The table is marked for a rebuild but not
// drawn here.
void TFValeurs::ChangeSeparateur(char ancien) {
  montreMemo(memoLu(ancien));
  coeur_.tableau.MajGridVariab = true;
}

// While typed text waits for its compile, the last applied lines are returned; otherwise what the
// sheet shows is what was applied.
std::vector<std::string> TFValeurs::MemoApplique() const {
  return coeur_.feuille.Recompiler ? coeur_.memoApplique : Memo();
}

void TFValeurs::remetSaisie(const std::vector<std::string>& applique, const std::vector<std::string>& tapee) {
  // setMemo also overwrites memoApplique with the typed text, so the applied lines must be put
  // back after it, not before. The two lists are then compared, and a difference leaves the update
  // pending.
  setMemo(tapee);
  coeur_.memoApplique = applique;
  coeur_.feuille.Recompiler = tapee != applique;
  majMarque();
}

// The grids are drawn last because afficheCompilation can change coeur_.onglet when it marks an
// error, and TraceGrid draws the tab found there.
void TFValeurs::MajBtnClick() {
  memo_->setVisible(true);
  coeur_.MajBtnClick(true);
  // Refused (a fit running), the typed text still waits for its compile.
  majMarque();
  afficheCompilation(coeur_.derniereCompilation);
  afficheSimulation();
  TraceGrid();
}

void TFValeurs::afficheCompilation(const TcompilationFeuille& r) {
  // Without a compile the earlier mark and panel still hold and are left alone. After one, the
  // outcomes are taken in order: an error marked in the sheet, a missing value, or the results in
  // the panel.
  if (!r.faite) return;
  // Plain text again: the earlier mark removed.
  chargement_ = true;
  // A cursor over the whole document resets the formats without touching the user's caret or
  // selection.
  QTextCursor tout(memo_->document());
  tout.select(QTextCursor::Document);
  QTextCharFormat plat;
  plat.setFontPointSize(TailleFonteMemo);
  plat.setForeground(Qt::black);
  tout.setCharFormat(plat);
  chargement_ = false;
  // Lines count from 0, and a negative one means no error.
  if (r.marque.ligne >= 0) {
    marqueErreur(r.marque);
    return;
  }
  // A page constant has no value: the user is taken to the grid where it is typed, with the
  // keyboard there. Blocked signals leave the tab handler out, so the grid is drawn by hand.
  if (r.valeurManquante) {
    const QSignalBlocker b(feuillets_);
    feuillets_->setCurrentIndex(indexOnglet(Tonglet::parametres));
    TraceGridParam();
    grilleParam_->setFocus();
    return;
  }
  QStringList l;
  for (const std::string& s : r.panneau) l << enQt(s);
  panneau_->setPlainText(l.join('\n'));
  panneau_->setVisible(r.panneauVisible);
  // A successful compile can add, remove or rename quantities, so the palette's list is filled
  // again.
  majListeGrandeurs();
  majBoutons();
}

// Shows the faulty part of a line in red, bold and underlined, and brings the user to it. Clearing
// an earlier mark is left to afficheCompilation, which calls this after having done so.
void TFValeurs::marqueErreur(const TmarqueErreur& m) {
  const QTextBlock bloc = memo_->document()->findBlockByNumber(m.ligne);
  // A line number beyond the sheet marks nothing.
  if (!bloc.isValid()) return;
  // Placed through the line's block: positions there count UTF-16 units.
  const QString texte = bloc.text();
  // The mark counts characters and the document UTF-16 units: with one two-unit character before
  // it, a mark at character 4 starts at unit 5.
  const int debut = unitesUtf16(texte, m.debut);
  const int fin = unitesUtf16(texte, m.debut + m.longueur);
  QTextCursor c(memo_->document());
  c.setPosition(bloc.position() + debut);
  c.setPosition(bloc.position() + fin, QTextCursor::KeepAnchor);
  QTextCharFormat f;
  f.setForeground(Qt::red);
  f.setFontWeight(QFont::Bold);
  f.setFontUnderline(true);
  chargement_ = true;
  // Merged and not set, so that properties absent from f, such as the font size, are kept.
  c.mergeCharFormat(f);
  chargement_ = false;
  {
    const QSignalBlocker b(feuillets_);
    feuillets_->setCurrentIndex(indexOnglet(Tonglet::expressions));
    // Written directly because the blocked signal did not go through ChangeOnglet; the window and
    // coeur_ must agree on the tab.
    coeur_.onglet = Tonglet::expressions;
  }
  // The cursor still carries its selection, so the faulty text is selected and typing replaces it.
  memo_->setTextCursor(c);
  memo_->setFocus();
}

void TFValeurs::Insere(const QString& texte, int recul) {
  // Straight to the caret: the user's clipboard is left alone.
  QTextCursor c = memo_->textCursor();
  // A selection in the sheet is replaced by the inserted text.
  c.insertText(texte);
  if (recul > 0) c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::MoveAnchor, recul);
  memo_->setTextCursor(c);
  // The click on the palette may have taken the keyboard; it returns to the sheet so that typing
  // goes on.
  memo_->setFocus();
}

bool TFValeurs::marqueMiseAJour() const { return majTimer_->isActive(); }

// An update is pending for either of two reasons: sheet text not compiled yet, or simulation
// values not applied yet.
void TFValeurs::majMarque() { clignote(coeur_.feuille.Recompiler || coeur_.feuille.MajSimulation); }

void TFValeurs::clignote(bool marche) {
  if (marche) {
    // A running timer is not restarted: each key typed would put the 440 ms back to zero, and the
    // caption would not flip during steady typing.
    if (!majTimer_->isActive()) majTimer_->start();
  } else {
    majTimer_->stop();
    // The timer may stop on the half of the blink that shows the exclamation mark, so the plain
    // caption is written back.
    majBtn_->setText("Mise à jour");
  }
}

// ---- Grids ----------------------------------------------------------------------------------------

void TFValeurs::TraceGrid() {
  // Draws the grid of the current tab and no other; one left out of date behind is drawn when its
  // tab is opened, since the tab handler ends with this call.
  if (coeur_.onglet == Tonglet::tableau) TraceGridVariab();
  else if (coeur_.onglet == Tonglet::parametres) TraceGridParam();
}

void TFValeurs::TraceGridVariab() {
  TtableauVariab& t = coeur_.tableau;
  t.TraceGridVariab();
  // The generation is compared instead of using the returned flag, so that a rebuild asked for by
  // another caller reaches the view as well.
  if (t.generation != generationVue_) {
    generationVue_ = t.generation;
    // Rows and columns as the view has them: the texts alone are new (a
    // sort), and the cell being typed stays open where it is.
    if (grilleVariab_->verticalHeader()->count() == modeleVariab_->rowCount() &&
        grilleVariab_->horizontalHeader()->count() == modeleVariab_->columnCount()) {
      modeleVariab_->rafraichit();
      // Called here because rafraichit keeps the layout, while reconstruit gets its widths from
      // the modelReset handler.
      appliqueLargeurs();
    } else {
      modeleVariab_->reconstruit();
    }
    // Width for the longest point number: with largeurCol0 = 2 and characters of 8 pixels, 2 × 8 +
    // 8 = 24.
    grilleVariab_->verticalHeader()->setMinimumWidth(t.largeurCol0 * largeurCar + 8);
  }
  majBoutons();
}

void TFValeurs::TraceGridParam() {
  coeur_.grilles.TraceGridParam();
  // The same rows and columns: the texts alone are new, and the current
  // cell stays where the user left it (a value typed redraws the grid).
  const QModelIndex courant = grilleParam_->currentIndex();
  // The headers hold the counts of the view's last layout, while the model reads the current ones
  // from the grids. Any difference calls for a reset.
  const bool memeForme = grilleParam_->verticalHeader()->count() == modeleParam_->rowCount() &&
                         grilleParam_->horizontalHeader()->count() == modeleParam_->columnCount();
  if (memeForme) modeleParam_->rafraichit();
  else modeleParam_->reconstruit();
  modeleParamGlb_->reconstruit();
  grilleParam_->setVisible(coeur_.grilles.visible);
  grilleParamGlb_->setVisible(coeur_.grilles.visibleGlb);
  // The shown page's row only for a grid that has no current cell.
  if (coeur_.grilles.visible && !grilleParam_->currentIndex().isValid()) {
    // courant was read before the redraw and serves only for its row and column, clamped to the
    // new size: row 4 with 3 pages left gives min(4, 2) = 2.
    const QModelIndex garde = courant.isValid() ? modeleParam_->index(std::min(courant.row(), modeleParam_->rowCount() - 1),
                                                                      std::min(courant.column(), modeleParam_->columnCount() - 1))
                                                : QModelIndex();
    if (garde.isValid()) grilleParam_->setCurrentIndex(garde);
    else if (pageCourante >= 1) grilleParam_->setCurrentIndex(modeleParam_->index(pageCourante - 1, 0));
  }
  triPageBtn_->setVisible(coeur_.grilles.TrierVisible);
  supprParamBtn_->setVisible(coeur_.grilles.SupprimerVisible);
}

// c and r are grid coordinates. The work is queued because this is called from the commit, with
// the editor still open. The guarded pointers turn null if the grid or its model is destroyed
// before the call runs.
void TFValeurs::refuseCellule(QTableView* grille, TmodeleGrille* modele, int c, int r, const std::string& message) {
  // Once the editor has closed on the stored value: the user is told, and
  // the cell stays current, its grid focused, to be typed again.
  QMetaObject::invokeMethod(
      this,
      [grille = QPointer<QTableView>(grille), modele = QPointer<TmodeleGrille>(modele), c, r, message] {
        AfficheErreur(message);
        // Tested after the message and not before: the window may be closed while the message is
        // shown.
        if (!grille || !modele) return;
        if (const QModelIndex i = modele->indexGrille(c, r); i.isValid()) grille->setCurrentIndex(i);
        if (grille->isVisible()) grille->setFocus();
      },
      Qt::QueuedConnection);
}

// Computes the target now, while c and r are known, and moves later. The target waits in
// celluleSuivante_ in model coordinates for vaCelluleSuivante, called by closeEditor or by the
// queued call, whichever comes first.
void TFValeurs::apresValidationVariab(int c, int r, bool ajout) {
  // Enter: the next editable cell, as soon as the editor has closed (the
  // next key typed goes there), or once the event loop runs when no editor
  // was committed.
  int colonne = c, ligne = r;
  coeur_.tableau.CelluleSuivante(colonne, ligne, ajout);
  celluleSuivante_ = QPoint(colonne - 1, ligne - 2);
  QMetaObject::invokeMethod(this, &TFValeurs::vaCelluleSuivante, Qt::QueuedConnection);
}

void TFValeurs::vaCelluleSuivante() {
  const QPoint s = celluleSuivante_;
  // Taken once: the second of the two calls finds (-1, -1) and returns, so it cannot pull back a
  // cursor the user has moved meanwhile.
  celluleSuivante_ = QPoint(-1, -1);
  if (s.x() < 0) return;
  const QModelIndex i = modeleVariab_->index(s.y(), s.x());
  if (i.isValid()) grilleVariab_->setCurrentIndex(i);
}

// Recomputes the buttons from the document's state without remembering anything, so it can be
// called after any change, and as often as needed.
void TFValeurs::majBoutons() {
  const bool clavier = ModeAcquisition == 0;
  razBtn_->setVisible(clavier);
  deleteBtn_->setVisible(NbreVariabExp > 0);
  const Tpage* p = PageCouranteOuRien();
  // Sorting is offered for an experimental page; without a current page the button is hidden too.
  triBtn_->setVisible(p && p->Experimentale);
  QAction* ajoutPage = ajoutePageBtn_;
  ajoutPage->setVisible(ModeAcquisition <= 3 || ModeAcquisition == acqSimulation);
  ajoutPage->setText(enQt(TexteAjoutPage(ModeAcquisition, ProgrammeAcquisition)));
  ajoutPage->setEnabled(static_cast<bool>(commandeAjoutPage));
  const QString texteSI = enQt(TexteBoutonUniteSI());
  uniteSIBtn_->setToolTip(texteSI);
  prefixeBtn_->setToolTip(texteSI);
  attentionUniteSI_->setVisible(AttentionUniteSIVisible());
  const QString aideAngle = enQt(AideBoutonAngle());
  angleBtn_->setToolTip(aideAngle);
  anglesBtn_->setToolTip(aideAngle);
  randomBtn_->setVisible(bruitUtilise);
}

// ---- Simulation box -------------------------------------------------------------------------------

QLineEdit* TFValeurs::champSimulation(TboiteSimulation::Tchamp c) const {
  using C = TboiteSimulation::Tchamp;
  switch (c) {
    case C::mini: return miniEdit_;
    case C::maxi: return maxiEdit_;
    case C::delta: return deltaEdit_;
    case C::nmes: return nmesEdit_;
    // Any other value gives the name field, so that callers need not handle a missing one.
    default: return nomEdit_;
  }
}

void TFValeurs::afficheSimulation() {
  const TboiteSimulation& s = coeur_.simulation;
  // The test that follows asks isHidden, which reflects this setVisible alone; isVisible would
  // also be false when the box is merely on a tab not shown.
  simulationBox_->setVisible(s.visible && ModeAcquisition == acqSimulation);
  // Refreshed on its hidden tab too: a box left stale would write its old
  // texts back when next left.
  if (simulationBox_->isHidden()) return;
  // A field the user is typing in, focused and modified, keeps its text. For the others setText
  // also clears the modified mark, so leaving them later writes nothing back.
  for (auto [e, t] : {std::pair{nomEdit_, &s.NomEdit}, std::pair{uniteEdit_, &s.UniteEdit},
                      std::pair{miniEdit_, &s.MiniEdit}, std::pair{maxiEdit_, &s.MaxiEdit},
                      std::pair{deltaEdit_, &s.DeltaEdit}, std::pair{nmesEdit_, &s.NmesEdit}})
    if (!e->hasFocus() || !e->isModified()) e->setText(enQt(*t));
  deltaLabel_->setText(enQt(s.DeltaLabel));
  freqEchLabel_->setText(enQt(s.FreqEchLabel));
  deltaEdit_->setEnabled(!s.LogBox);
  // The toggled handler of logBox_ marks an update as pending, which a simple refresh must not do.
  const QSignalBlocker b1(logBox_), b2(pagesIndependantes_);
  logBox_->setChecked(s.LogBox);
  pagesIndependantes_->setChecked(s.PagesIndependantesCB);
}

// Applies a numeric field once it is left. The update runs at once, without waiting for the
// button; a refused value keeps the focus in its field and the blinking goes on.
void TFValeurs::champSimulationQuitte(TboiteSimulation::Tchamp c) {
  using C = TboiteSimulation::Tchamp;
  QLineEdit* e = champSimulation(c);
  if (!e->isModified()) return;
  // Cleared first, so that the focus leaving after Enter does not apply the same text a second
  // time.
  e->setModified(false);
  // Under a computation the page's range waits: the text typed stays in
  // the box, to be applied by the next "Mise à jour".
  if (!DocumentLibre()) return;
  TboiteSimulation& s = coeur_.simulation;
  if (c == C::nmes) {
    s.NmesEdit = e->text().toStdString();
    // The count has no validation here: the flag tells the update that a new number of points is
    // to be taken from the text.
    s.MajNmes = true;
    coeur_.MajBtnClick(false);
  } else if (s.ValideSimulation(c)) {
    coeur_.MajBtnClick(false);
  } else {
    e->setFocus();
    return;
  }
  clignote(false);
  afficheSimulation();
  TraceGrid();
}

bool TFValeurs::LogBox() const { return coeur_.simulation.LogBox; }
void TFValeurs::setLogBox(bool b) {
  coeur_.simulation.LogBox = b;
  // A value set by the code must not pass for a click, which would mark an update as pending.
  const QSignalBlocker bl(logBox_);
  logBox_->setChecked(b);
}
bool TFValeurs::PagesIndependantesCB() const { return coeur_.simulation.PagesIndependantesCB; }
void TFValeurs::setPagesIndependantesCB(bool b) {
  coeur_.simulation.PagesIndependantesCB = b;
  const QSignalBlocker bl(pagesIndependantes_);
  pagesIndependantes_->setChecked(b);
}

// The widths of the value columns: those read from the document or set by
// the user's drag (kept in LargeurColVariab), the grid's default otherwise.
// A rebuild of the grid puts them back.
void TFValeurs::appliqueLargeurs() {
  // setColumnWidth sends sectionResized, whose handler would store these widths as the user's own.
  largeursEnCours_ = true;
  const int k = coeur_.tableau.k();
  const int defaut = grilleVariab_->horizontalHeader()->defaultSectionSize();
  // j counts quantities and k * j their value columns: with uncertainties, quantity 3 is in column
  // 6. Uncertainty columns are not touched. The bounds cover the document, the table of widths and
  // the model, which may not agree in the middle of a change.
  for (int j = 0; j < NbreVariab && j <= MaxGrandeurs && k * j < modeleVariab_->columnCount(); ++j) {
    // A width that is zero, negative or equal to LargeurColDefaut means that none was chosen, and
    // the header's default is used.
    const int w = LargeurColVariab[static_cast<std::size_t>(j)];
    grilleVariab_->setColumnWidth(k * j, w > 0 && w != LargeurColDefaut ? w : defaut);
  }
  largeursEnCours_ = false;
}

int TFValeurs::LargeurColonne(int c) const {
  // c is a grid column, with 0 for the point numbers. With uncertainties, column 5 belongs to
  // quantity (5 - 1) / 2 = 2.
  const int a = (c - 1) / (coeur_.tableau.delta ? 2 : 1);
  // The width on screen has priority; the kept one answers for a column the view does not have or
  // shows with no width.
  if (c >= 1 && c - 1 < modeleVariab_->columnCount() && grilleVariab_->columnWidth(c - 1) > 0)
    return grilleVariab_->columnWidth(c - 1);
  if (a < 0 || a > MaxGrandeurs) return LargeurColDefaut;
  return LargeurColVariab[static_cast<std::size_t>(a)];
}

// ---- Commands -------------------------------------------------------------------------------------

void TFValeurs::RandomBtnClick() {
  coeur_.RandomBtnClick();
  if (coeur_.onglet == Tonglet::expressions) {
    QStringList l;
    // One panel line for each sheet line, so that a result stays level with its expression.
    for (const std::string& s : Memo()) l << enQt(AfficheValeurLigne(s));
    panneau_->setPlainText(l.join('\n'));
    memo_->moveCursor(QTextCursor::End);
  }
  clignote(false);
  TraceGrid();
}

// One flag serves both tabs, and their two buttons must show the same state. The blockers keep the
// second button from calling back here through toggled.
void TFValeurs::DeltaBtnClick(bool bas) {
  coeur_.tableau.delta = bas;
  for (QAction* a : {deltaBtn_, deltaParamBtn_}) {
    const QSignalBlocker b(a);
    a->setChecked(bas);
  }
  // The number of columns per quantity changes, so the layout must be rebuilt and not just
  // refreshed.
  coeur_.tableau.MajGridVariab = true;
  TraceGrid();
}

void TFValeurs::DelSelectItemClick() {
  if (!DocumentLibre()) return;
  const QModelIndexList l = grilleVariab_->selectionModel()->selectedIndexes();
  if (l.isEmpty()) return;
  // The first and last selected rows bound what is deleted: cells selected in view rows 2 and 5
  // give grid rows 4 to 7, those in between included.
  int haut = l.first().row(), basse = haut;
  for (const QModelIndex& i : l) {
    haut = std::min(haut, i.row());
    basse = std::max(basse, i.row());
  }
  // False when the user declines the confirmation: the view then stays as it is.
  if (coeur_.tableau.SupprimeLignesGrille(haut + 2, basse + 2)) modeleVariab_->reconstruit();
}

void TFValeurs::RazBtnClick() {
  if (coeur_.tableau.RazPage()) modeleVariab_->reconstruit();
}

void TFValeurs::CopyGridBtnClick() {
  // The values as the page holds them, in the table's form, without the
  // entry row, the names on the first line: what a spreadsheet reads.
  EnvoieGrille(TableauValeurs({.delta = coeur_.tableau.delta, .saisie = false, .tousChiffres = true}));
}

void TFValeurs::CopyParamBtnClick() { coeur_.grilles.CopieGrilles(); }

void TFValeurs::CopierBtnClick() {
  // The RTF text is built up between these calls: emptied first, or it would begin with what an
  // earlier copy or print left, then filled with the sheet and sent.
  RazRTF();
  AjouteMemo(Memo());
  EnvoieRTF();
}

void TFValeurs::Imprime(QPrinter& imprimante) {
  TimpressionQt peripherique(imprimante);
  // The registered device is a local object, so it must be unregistered below before this method
  // returns, or a later print would use a dead pointer.
  ChoisitPeripheriqueImpression(&peripherique);
  // Keeps the user from changing the sheet or the grids while they are being printed.
  setEnabled(false);
  const bool ok = ImprimeValeurs(Memo(), coeur_.tableau, coeur_.grilles);
  setEnabled(true);
  ChoisitPeripheriqueImpression(nullptr);
  BilanTravail(imprimante, ok);
}

void TFValeurs::ImprimeBtnClick() {
  // Nothing is printed when the printer dialog is cancelled.
  if (ParametreImprimante(this)) Imprime(ImprimanteCourante());
}

// Signals are not blocked here: the change passes through the tab handler, where ChangeOnglet can
// still refuse it.
void TFValeurs::ActiveOnglet(Tonglet o) { feuillets_->setCurrentIndex(indexOnglet(o)); }

// ---- Keys, activation -------------------------------------------------------------------------------

bool TFValeurs::event(QEvent* e) {
  // F2 on a pending sheet, F4 and Alt+I are the window's before they are
  // the main menu's shortcuts.
  if (e->type() == QEvent::ShortcutOverride) {
    // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press, which
    // keyPressEvent then handles. The conditions here and there must stay alike: a key accepted
    // here but not handled there would be lost to the menu as well.
    auto* k = static_cast<QKeyEvent*>(e);
    const bool f2 = k->key() == Qt::Key_F2 && coeur_.onglet == Tonglet::expressions && majTimer_->isActive();
    const bool altI = k->key() == Qt::Key_I && (k->modifiers() & Qt::AltModifier) && !(k->modifiers() & Qt::ControlModifier);
    if (f2 || k->key() == Qt::Key_F4 || altI) {
      e->accept();
      return true;
    }
  }
  return QWidget::event(e);
}

void TFValeurs::keyPressEvent(QKeyEvent* e) {
  // F2 acts only on a pending sheet; otherwise it is left to the base class.
  if (e->key() == Qt::Key_F2 && coeur_.onglet == Tonglet::expressions && majTimer_->isActive()) {
    MajBtnClick();
    return;
  }
  if (e->key() == Qt::Key_F4) {
    RandomBtnClick();
    return;
  }
  if (e->key() == Qt::Key_I && (e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier)) {
    ImprimeBtnClick();
    return;
  }
  QWidget::keyPressEvent(e);
}

// Sees the events of the value grid, the sheet and its viewport, and the palette buttons before
// they do. memo_ is tested because the grid is being filtered before the sheet is created.
bool TFValeurs::eventFilter(QObject* objet, QEvent* e) {
  if (memo_ && objet == memo_->viewport() && e->type() == QEvent::MouseButtonPress) {
    // A click below the last line: the caret goes to its end, and what is
    // typed there is a line of its own (never the end of a comment).
    const QTextBlock dernier = memo_->document()->lastBlock();
    const QRectF bas = memo_->document()->documentLayout()->blockBoundingRect(dernier);
    // The click is relative to the visible part, the block's rectangle to the whole document,
    // hence the scroll offset: a click at 150 with the view scrolled by 300 is at 450, below a
    // last line that ends at 420.
    const double y = static_cast<QMouseEvent*>(e)->position().y() + memo_->verticalScrollBar()->value();
    // A blank last line needs nothing: what is typed there already has a line of its own.
    sousLeTexte_ = y > bas.bottom() && !LigneBlanche(dernier.text().toStdString());
  }
  if (objet == memo_ && e->type() == QEvent::KeyPress && sousLeTexte_) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool caractere = !k->text().isEmpty() && k->text().front().isPrint() &&
                           !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const QTextCursor c = memo_->textCursor();
    const bool enFin = c.atEnd() && !c.hasSelection();
    const int touche = k->key();
    // A modifier pressed alone does not use up the click, or a capital letter would lose its new
    // line to the Shift that precedes it.
    if (touche != Qt::Key_Shift && touche != Qt::Key_Control && touche != Qt::Key_Alt &&
        touche != Qt::Key_AltGr && touche != Qt::Key_Meta) {
      sousLeTexte_ = false;
      // The line break goes in first and the event then continues to the editor, which types the
      // character on the new line. A caret moved away from the end, or a selection, cancels this.
      if (caractere && enFin) memo_->textCursor().insertText("\n");
    }
  }
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // With several cells selected, Delete removes their rows; with a single one the key goes on to
    // the grid.
    if (objet == grilleVariab_ && k->key() == Qt::Key_Delete &&
        grilleVariab_->selectionModel()->selectedIndexes().size() > 1) {
      DelSelectItemClick();
      return true;
    }
    if (objet == memo_ && (k->modifiers() & Qt::KeypadModifier) && k->text() == ",") {
      // The keypad's decimal key writes the expressions' decimal point.
      memo_->textCursor().insertText(".");
      return true;
    }
    if (objet == memo_ && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
      // Enter on the keypad updates the sheet in place of starting a new line.
      if (k->modifiers() & Qt::KeypadModifier) {
        MajBtnClick();
        return true;
      }
      // After the new line, a calculator line shows its value at once.
      QMetaObject::invokeMethod(
          this,
          [this] {
            // By the time the queued call runs, the editor has made the new line and the caret is
            // on it: with the caret in block 4, the line just finished is block 3.
            const int ligne = memo_->textCursor().blockNumber() - 1;
            if (ligne < 0) return;
            const std::string texte = memo_->document()->findBlockByNumber(ligne).text().toStdString();
            std::string panneau = panneau_->toPlainText().toStdString();
            // Any other kind of line leaves the panel as it was.
            if (!LigneCalculatrice(texte, ligne, panneau)) return;
            panneau_->setPlainText(enQt(panneau));
            panneau_->setVisible(true);
          },
          Qt::QueuedConnection);
    }
  }
  if (e->type() == QEvent::HoverEnter)
    if (auto* b = qobject_cast<QPushButton*>(objet)) statut_->showMessage(b->statusTip());
  return QWidget::eventFilter(objet, e);
}

void TFValeurs::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The table is rebuilt whenever the window is shown, as the document may have changed while it
  // was hidden.
  if (NbrePages > 0 && coeur_.onglet == Tonglet::tableau) {
    coeur_.tableau.MajGridVariab = true;
    TraceGridVariab();
  }
}

void TFValeurs::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange && !isActiveWindow()) {
    // Deactivation: a pending sheet compiled, the edited cell validated
    // (under a computation the sheet waits, without a word).
    if (majTimer_->isActive() && !coeur_.feuille.CompilationEnCours && PageCouranteOuRien() &&
        DocumentLibre(TavisOccupe::appelant))
      MajBtnClick();
  } else if (e->type() == QEvent::ActivationChange) {
    emit ongletsARevoir();
  }
  QWidget::changeEvent(e);
}

// ---- Layout in the document ---------------------------------------------------------------------------

void TFValeurs::EcritConfig(TecrivainKw3& f) {
  TdispositionFenetre d;
  // The position belongs to the frame around the window, when there is one; the window's own
  // coordinates would be relative to that frame.
  const QWidget* cadre = parentWidget() ? parentWidget() : this;
  // 1 is minimised, 2 maximised and 0 normal; LitConfig hands the same codes to PlaceCadreLu.
  d.etat = cadre->isMinimized() ? 1 : cadre->isMaximized() ? 2 : 0;
  d.haut = cadre->y();
  d.gauche = cadre->x();
  d.largeur = cadre->width();
  d.hauteur = cadre->height();
  EcritDispositionFenetre(f, d);
}

void TFValeurs::LitConfig(TlecteurKw3& f) {
  TdispositionFenetre d;
  LitDispositionFenetre(f, d);
  // A document without a stored layout leaves the window where it is and disposition_ unchanged.
  if (!d.lue) return;
  disposition_ = d;
  PlaceCadreLu(*this, d.etat, d.gauche, d.haut, d.largeur, d.hauteur, 100, 80);
}
