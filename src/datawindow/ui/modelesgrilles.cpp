#include "datawindow/ui/modelesgrilles.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "datawindow/grillesparam.h"
#include "datawindow/tableauvaleurs.h"
#include "numeric/utf8.h"

namespace {

QString enQt(const std::string& s) { return QString::fromStdString(s); }

QVariant entete(const std::string& titre, const std::string& unite) {
  return unite.empty() ? enQt(titre) : enQt(titre) + "\n" + enQt(unite);
}

}  // namespace

// ---- Value table ----------------------------------------------------------------------------------

int TmodeleVariab::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(0, t_.lignes - 2);
}
int TmodeleVariab::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(0, t_.colonnes - 1);
}

QVariant TmodeleVariab::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole && role != Qt::EditRole) {
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  }
  return enQt(t_.TexteCelluleVariab(index.column() + 1, index.row() + 2));
}

QVariant TmodeleVariab::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (o == Qt::Horizontal) return entete(t_.TexteCelluleVariab(section + 1, 0), t_.TexteCelluleVariab(section + 1, 1));
  return enQt(t_.TexteCelluleVariab(0, section + 2));
}

Qt::ItemFlags TmodeleVariab::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (t_.ColonneEditable(index.column() + 1)) f |= Qt::ItemIsEditable;
  return f;
}

bool TmodeleVariab::setData(const QModelIndex& index, const QVariant& valeur, int role) {
  if (role != Qt::EditRole) return false;
  const int c = index.column() + 1, r = index.row() + 2;
  const int lignesAvant = t_.lignes;
  const TvalidationCellule v = t_.ValideCelluleVariab(c, r, valeur.toString().toStdString());
  if (v.ajout && t_.lignes > lignesAvant) {
    beginInsertRows({}, lignesAvant - 2, t_.lignes - 3);
    endInsertRows();
  }
  // The row is shown again from the edited column to the last.
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
  if (v.ajout) emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
  if (apresValidation) apresValidation(c, r, v);
  return v.stocke;
}

void TmodeleVariab::reconstruit() {
  beginResetModel();
  endResetModel();
}

// ---- Page constants -------------------------------------------------------------------------------

int TmodeleParam::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : std::max(0, g_.lignes - 2); }
int TmodeleParam::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(0, g_.colonnes - 1);
}

QVariant TmodeleParam::data(const QModelIndex& index, int role) const {
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  return enQt(g_.TexteCelluleParam(index.column() + 1, index.row() + 2));
}

QVariant TmodeleParam::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (o == Qt::Horizontal) return entete(g_.TexteCelluleParam(section + 1, 0), g_.TexteCelluleParam(section + 1, 1));
  return enQt(g_.TexteCelluleParam(0, section + 2));
}

Qt::ItemFlags TmodeleParam::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (g_.ColonneEditable(index.column() + 1)) f |= Qt::ItemIsEditable;
  return f;
}

bool TmodeleParam::setData(const QModelIndex& index, const QVariant& valeur, int role) {
  if (role != Qt::EditRole || !valide) return false;
  const int lignesAvant = g_.lignes;
  const TvalidationParam v = valide(index.column() + 1, index.row() + 2, valeur.toString().toStdString());
  if (g_.lignes != lignesAvant || v.pageAjoutee) {
    reconstruit();
  } else {
    emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, columnCount() - 1));
  }
  return v.stocke;
}

void TmodeleParam::reconstruit() {
  beginResetModel();
  endResetModel();
}

// ---- Document-wide constants ------------------------------------------------------------------------

int TmodeleParamGlb::rowCount(const QModelIndex& parent) const { return parent.isValid() || g_.colonnesGlb == 0 ? 0 : 1; }
int TmodeleParamGlb::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : g_.colonnesGlb; }

QVariant TmodeleParamGlb::data(const QModelIndex& index, int role) const {
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  return enQt(g_.TexteCelluleParamGlb(index.column(), 2));
}

QVariant TmodeleParamGlb::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
  return entete(g_.TexteCelluleParamGlb(section, 0), g_.TexteCelluleParamGlb(section, 1));
}

Qt::ItemFlags TmodeleParamGlb::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  char32_t essai = U'1';
  if (g_.ToucheAccepteeGlb(essai, index.column(), 2)) f |= Qt::ItemIsEditable;
  return f;
}

bool TmodeleParamGlb::setData(const QModelIndex& index, const QVariant& valeur, int role) {
  if (role != Qt::EditRole) return false;
  const TvalidationParam v = g_.ValideCelluleParamGlb(index.column(), 2, valeur.toString().toStdString());
  emit dataChanged(index, index);
  return v.stocke;
}

void TmodeleParamGlb::reconstruit() {
  beginResetModel();
  endResetModel();
}

// ---- Cell editor -----------------------------------------------------------------------------------

QWidget* TdelegueGrille::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
  if (w) {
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
    if (imprimable && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      const std::u32string u = texte.toStdU32String();
      char32_t touche = u.empty() ? 0 : u[0];
      const char32_t avant = touche;
      if (!filtre_(touche, objet->property("colonne").toInt(), objet->property("ligne").toInt())) return true;
      if (touche != avant) {
        // The filter rewrote the key (decimal separator): the new character is typed.
        if (auto* l = qobject_cast<QLineEdit*>(objet)) l->insert(QString::fromStdU32String(std::u32string(1, touche)));
        return true;
      }
    }
  }
  return QStyledItemDelegate::eventFilter(objet, e);
}
