/*
 * Lets the user type the bounds and graduations of a graph's scale in a grid, and reports how the
 * dialog was closed. execute attaches the graph and runs the dialog; showing it calls active,
 * which loads coeur and fills the grid. Edits return to coeur cell by cell through itemChanged,
 * and accept, reject or the automatic scale button sets resultat. Grid row r stands for line r + 1
 * of coeur, and chargement_ marks changes made by the code.
 */
#include "graphwindow/ui/zoommanueldlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "numeric/hooks.h"
#include "datawindow/ui/filtrestouches.h"
#include "numeric/litnombre.h"
#include "numeric/ui/boutonsdialogue.h"
#include "numeric/ui/chaineqt.h"

namespace {


// Supplies the editor for a grid cell. It does not override setModelData, so Qt's default writes
// the typed text into the item, and this raises the itemChanged signal that stores it. The
// delegate holds a reference, so coeur must outlive its use.
class TdelegueEchelle : public QStyledItemDelegate {
public:
  TdelegueEchelle(TzoomManuel& coeur, QObject* parent) : QStyledItemDelegate(parent), coeur_(coeur) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* e = new QLineEdit(parent);
    InstalleFiltreTouches(e, FiltreReel);  // typed keys through the numeric key filter
    return e;
  }
  void setEditorData(QWidget* editor, const QModelIndex& i) const override {
    static_cast<QLineEdit*>(editor)->setText(enQt(coeur_.TexteEditeur(i.column(), i.row() + 1)));
  }

private:
  TzoomManuel& coeur_;
};

}  // namespace

TZoomManuelDlg::TZoomManuelDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ZoomManuelDlg"));
  setWindowTitle(QStringLiteral("Definition et blocage de l'échelle"));
  setModal(true);
  auto* vbox = new QVBoxLayout(this);
  grille_ = new QTableWidget(0, 5, this);
  grille_->setObjectName(QStringLiteral("MinMaxGrid"));
  QStringList titres;
  for (const char* t : titresEchelleManuelle) titres << QString::fromUtf8(t);
  grille_->setHorizontalHeaderLabels(titres);
  grille_->verticalHeader()->hide();
  grille_->setItemDelegate(new TdelegueEchelle(coeur, grille_));
  grille_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  grille_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  grille_->horizontalHeader()->setStretchLastSection(true);
  grille_->setMinimumWidth(520);
  vbox->addWidget(grille_, 1);
  auto* cases = new QHBoxLayout;
  autoTick_ = new QCheckBox(QStringLiteral("Graduation automatique"), this);
  autoTick_->setObjectName(QStringLiteral("AutoTickCB"));
  cases->addWidget(autoTick_);
  memeZero_ = new QCheckBox(QStringLiteral("Zéros Y identiques"), this);
  memeZero_->setObjectName(QStringLiteral("MemeZeroCB"));
  cases->addWidget(memeZero_);
  cases->addStretch(1);
  vbox->addLayout(cases);
  auto* boutons = BoutonsDialogue(this, {.aide = 812,
                                         .ok = QStringLiteral("OK"),
                                         .abandon = QStringLiteral("Annuler"),
                                         .libelleAide = QStringLiteral("Aide")});
  zoomAuto_ = boutons->addButton(QStringLiteral("Echelle &Auto."), QDialogButtonBox::ResetRole);
  zoomAuto_->setObjectName(QStringLiteral("ZoomAutoBtn"));
  zoomAuto_->setToolTip(QStringLiteral("Retour à l'échelle automatique"));
  vbox->addWidget(boutons);
  // done closes the dialog without passing through reject, so the result of ZoomAutoClick is kept
  // for execute to return.
  connect(zoomAuto_, &QPushButton::clicked, this, [this] {
    resultat = coeur.ZoomAutoClick();
    done(QDialog::Rejected);
  });
  // clicked answers the user alone, so the setChecked calls in active do not run this handler. The
  // grid is filled again because the cells and their permissions are read from coeur.
  connect(autoTick_, &QCheckBox::clicked, this, [this](bool b) {
    coeur.AutoTickClick(b);
    afficheGrille();
  });
  connect(memeZero_, &QCheckBox::clicked, this, [this](bool b) { coeur.memeZero = b; });
  connect(grille_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (chargement_) return;
    const int col = item->column(), ligne = item->row() + 1;
    coeur.StockeCellule(col, ligne, item->text().toStdString());
    chargement_ = true;
    item->setText(enQt(coeur.cellules[static_cast<std::size_t>(ligne)][static_cast<std::size_t>(col)]));
    chargement_ = false;
  });
}

// The graph must be attached before exec, because showing the dialog runs active. The answer is
// resultat, as the code from exec cannot tell an automatic scale from a cancel: both close as
// rejected.
TresultatModal TZoomManuelDlg::execute(TgrapheKor& g) {
  coeur.Echelle = &g;
  resultat = mrCancel;
  exec();
  return resultat;
}

void TZoomManuelDlg::showEvent(QShowEvent* e) {
  active();
  QDialog::showEvent(e);
}

// Runs at each showing, so a result left by an earlier use is cleared. The first cell is selected
// last, once the rows exist.
void TZoomManuelDlg::active() {
  resultat = mrCancel;
  coeur.FormActivate();
  autoTick_->setChecked(coeur.autoTick);
  memeZero_->setChecked(coeur.memeZero);
  memeZero_->setVisible(coeur.memeZeroVisible);
  zoomAuto_->setVisible(coeur.zoomAutoVisible);
  afficheGrille();
  if (grille_->rowCount() > 0) grille_->setCurrentCell(0, 1);
}

// Copies the cells of coeur into the grid, reusing items that already exist. Both setText and
// setFlags can emit itemChanged, so chargement_ covers the whole fill, during which the grid is
// also hidden.
void TZoomManuelDlg::afficheGrille() {
  chargement_ = true;
  grille_->hide();
  const int n = coeur.nbreLignes() - 1;
  grille_->setRowCount(n);
  for (int r = 0; r < n; ++r) {
    for (int col = 0; col <= 4; ++col) {
      auto* item = grille_->item(r, col);
      if (!item) {
        item = new QTableWidgetItem;
        grille_->setItem(r, col, item);
      }
      item->setText(enQt(coeur.cellules[static_cast<std::size_t>(r + 1)][static_cast<std::size_t>(col)]));
      Qt::ItemFlags f = Qt::ItemIsEnabled;
      // A cell can be selected and edited when it holds data and coeur permits it; otherwise it is
      // merely enabled.
      if (TzoomManuel::CelluleDonnee(col, r + 1) && coeur.SelectionPermise(col, r + 1))
        f |= Qt::ItemIsSelectable | Qt::ItemIsEditable;
      item->setFlags(f);
    }
  }
  grille_->resizeColumnsToContents();
  grille_->show();
  chargement_ = false;
}

void TZoomManuelDlg::accept() {
  // The cell being typed is stored first.
  if (QWidget* editeur = grille_->findChild<QLineEdit*>()) {
    const QModelIndex i = grille_->currentIndex();
    if (i.isValid() && editeur->isVisible()) {
      // Setting the item's text raises itemChanged, which stores the value in coeur before
      // OKBtnClick uses it.
      if (auto* item = grille_->item(i.row(), i.column())) item->setText(static_cast<QLineEdit*>(editeur)->text());
    }
  }
  coeur.OKBtnClick();
  resultat = mrOk;
  QDialog::accept();
}

void TZoomManuelDlg::reject() {
  // Keeps an mrNo already set; any other result becomes mrCancel, as when Escape closes the
  // dialog.
  if (resultat != mrNo) resultat = mrCancel;
  QDialog::reject();
}
