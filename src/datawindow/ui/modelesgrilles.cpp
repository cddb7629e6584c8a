/*
 * Adapts a grid described by callbacks to Qt's model and view classes, shifting between view
 * indexes and grid numbering on each request. A typed key first passes the delegate's filter; when
 * the editor commits, setData hands the text to the validation callback, then tells the view what
 * changed. The counter enValidation_ links setData and reconstruit: while it is above zero, a
 * reset is queued instead of done at once. A label laid over the view's corner follows the model's
 * resets and the headers' moves.
 */
#include "datawindow/ui/modelesgrilles.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QLineEdit>

#include "numeric/caracteres.h"
#include "numeric/ui/chaineqt.h"

namespace {


// The long part of a hint ("court|long").
QVariant bulle(const std::string& aide) {
  // An invalid QVariant tells the view there is no hint, so no empty bubble is shown.
  if (aide.empty()) return {};
  return enQt(BulleAide(aide));
}

QVariant entete(const std::string& titre, const std::string& unite) {
  return unite.empty() ? enQt(titre) : enQt(titre) + "\n" + enQt(unite);
}

}  // namespace

// ---- Grid model ----------------------------------------------------------------------------------

int TmodeleGrille::rowCount(const QModelIndex& parent) const {
  // A table has no child rows, hence 0 under a valid parent. A grid of 12 rows with premiereLigne
  // 2 gives 10; a grid holding less than its header rows is clamped to 0 instead of going
  // negative.
  return parent.isValid() ? 0 : std::max(0, a_.lignes() - a_.premiereLigne);
}
int TmodeleGrille::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(0, a_.colonnes() - (a_.colonneFixe ? 1 : 0));
}

QVariant TmodeleGrille::data(const QModelIndex& index, int role) const {
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role == Qt::ToolTipRole || role == Qt::StatusTipRole)
    return a_.aide ? bulle(a_.aide(colonneGrille(index), ligneGrille(index))) : QVariant();
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  return enQt(a_.texte(colonneGrille(index), ligneGrille(index)));
}

QVariant TmodeleGrille::headerData(int section, Qt::Orientation o, int role) const {
  // A column's hint is asked with row 0, the title row, so the callback can tell a header from a
  // value cell.
  if ((role == Qt::ToolTipRole || role == Qt::StatusTipRole) && o == Qt::Horizontal && a_.aide)
    return bulle(a_.aide(section + (a_.colonneFixe ? 1 : 0), 0));
  if (role != Qt::DisplayRole) return {};
  if (o == Qt::Horizontal) {
    // With a fixed column, section 0 is grid column 1, since column 0 has gone to the vertical
    // header; without one the numbers agree.
    const int c = section + (a_.colonneFixe ? 1 : 0);
    return entete(a_.texte(c, 0), a_.texte(c, 1));
  }
  if (!a_.colonneFixe) return {};
  return enQt(a_.texte(0, section + a_.premiereLigne));
}

QString TmodeleGrille::coin() const {
  if (!a_.colonneFixe || !a_.texte || columnCount() == 0) return {};
  return entete(a_.texte(0, 0), a_.texte(0, 1)).toString();
}

void AfficheCoinGrille(QTableView* vue, TmodeleGrille* modele) {
  auto* coin = new QLabel(vue);
  coin->setObjectName("Coin");
  coin->setAlignment(Qt::AlignCenter);
  // Clicks pass through the label to what the view has under it.
  coin->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto place = [vue, modele, coin] {
    coin->setText(modele->coin());
    // The row header is at least as wide as the corner's text ("Page"
    // above one-digit page numbers).
    const int largeur = coin->fontMetrics().horizontalAdvance(coin->text()) + 2 * coin->fontMetrics().averageCharWidth();
    // Changing the minimum width can make the header report new geometry, which calls this lambda
    // again. Setting it only when it differs ends that loop.
    if (vue->verticalHeader()->minimumWidth() != largeur) vue->verticalHeader()->setMinimumWidth(largeur);
    const int f = vue->frameWidth();
    coin->setGeometry(f, f, vue->verticalHeader()->width(), vue->horizontalHeader()->height());
    coin->setVisible(vue->verticalHeader()->isVisible() && vue->horizontalHeader()->isVisible());
    coin->raise();
  };
  // The label is the context of each connection, so they end with it, and as a child of the view
  // it is deleted with the view. The direct call at the end does the first placing, before any
  // signal.
  QObject::connect(modele, &QAbstractItemModel::modelReset, coin, place);
  QObject::connect(modele, &QAbstractItemModel::headerDataChanged, coin, place);
  QObject::connect(vue->verticalHeader(), &QHeaderView::geometriesChanged, coin, place);
  QObject::connect(vue->horizontalHeader(), &QHeaderView::geometriesChanged, coin, place);
  place();
}

Qt::ItemFlags TmodeleGrille::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Without an editable callback the whole grid is read-only.
  if (a_.editable && a_.editable(colonneGrille(index), ligneGrille(index))) f |= Qt::ItemIsEditable;
  return f;
}

bool TmodeleGrille::setData(const QModelIndex& index, const QVariant& valeur, int role) {
  if (role != Qt::EditRole || !a_.valide) return false;
  // The view is committing its editor: a reset now would delete that editor
  // under the view, which then closes it a second time. Rows appended are
  // announced as such, and any rebuild asked meanwhile waits for the end of
  // the commit.
  const int lignesAvant = rowCount();
  bool ok = false;
  {
    ++enValidation_;
    // The destructor lowers the counter even if the validation throws; a counter left above zero
    // would put off rebuilds forever.
    struct Fin {
      int& n;
      ~Fin() { --n; }
    } fin{enValidation_};
    ok = a_.valide(colonneGrille(index), ligneGrille(index), valeur.toString().toStdString());
  }
  const int lignes = rowCount();
  // Going from 10 to 11 rows announces row 10 alone. The view keeps its open editor, which a reset
  // would destroy.
  if (lignes > lignesAvant) {
    // A point or a page appended: the rows follow.
    beginInsertRows({}, lignesAvant, lignes - 1);
    endInsertRows();
  } else if (lignes < lignesAvant) {
    // Lost rows are shown by a full reset, queued so that it runs after the commit.
    reconstruitPlusTard();
  }
  // The whole table is announced, not just the edited cell, because a validated value can change
  // others. This is also sent when the text was refused, so the cell shows the core's text again.
  if (lignes > 0 && columnCount() > 0) emit dataChanged(this->index(0, 0), this->index(lignes - 1, columnCount() - 1));
  return ok;
}

void TmodeleGrille::reconstruit() {
  if (enValidation_ > 0) {
    reconstruitPlusTard();
    return;
  }
  // Nothing stands between the two calls because the model holds no copy of the cells: the reset
  // alone makes the view ask for sizes and texts again.
  beginResetModel();
  endResetModel();
}

void TmodeleGrille::rafraichit() {
  const int lignes = rowCount(), colonnes = columnCount();
  // The tests on the counts keep an empty grid from announcing a range ending at -1.
  if (colonnes > 0) emit headerDataChanged(Qt::Horizontal, 0, colonnes - 1);
  if (lignes > 0) emit headerDataChanged(Qt::Vertical, 0, lignes - 1);
  if (lignes > 0 && colonnes > 0) emit dataChanged(index(0, 0), index(lignes - 1, colonnes - 1));
}

void TmodeleGrille::reconstruitPlusTard() {
  // Several requests before the event loop runs make a single rebuild.
  if (reconstructionPrevue_) return;
  reconstructionPrevue_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared first: if a validation is still open, reconstruit must be able to queue another
        // attempt.
        reconstructionPrevue_ = false;
        reconstruit();
      },
      Qt::QueuedConnection);
}

// ---- Cell editor -----------------------------------------------------------------------------------

QWidget* TdelegueGrille::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
  if (w) {
    // The event filter receives only the editor object, so the cell's model position is stored on
    // it for the filter to read back.
    w->setProperty("colonne", index.column());
    w->setProperty("ligne", index.row());
    w->installEventFilter(const_cast<TdelegueGrille*>(this));
  }
  return w;
}

bool TdelegueGrille::eventFilter(QObject* objet, QEvent* e) {
  if (e->type() == QEvent::KeyPress && filtre_) {
    auto* k = static_cast<QKeyEvent*>(e);
    const QString texte = k->text();
    const bool imprimable = !texte.isEmpty() && texte.at(0).isPrint();
    // Control and Alt combinations skip the filter, so shortcuts such as copy and paste still work
    // in the editor.
    if (imprimable && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      const std::u32string u = texte.toStdU32String();
      char32_t touche = u.empty() ? 0 : u[0];
      const char32_t avant = touche;
      // True swallows the key: the editor never sees it.
      if (!filtre_(touche, objet->property("colonne").toInt(), objet->property("ligne").toInt())) return true;
      if (touche != avant) {
        // The filter rewrote the key (decimal separator): the new character is typed.
        if (auto* l = qobject_cast<QLineEdit*>(objet)) l->insert(QString::fromStdU32String(std::u32string(1, touche)));
        return true;
      }
    }
  }
  // Accepted keys and other events go on to the base class, which handles Enter, Tab and Escape.
  return QStyledItemDelegate::eventFilter(objet, e);
}
