// Table model of the data window's grids. It stores no text: every cell,
// header and row number is asked of the core (TexteCelluleVariab,
// TexteCelluleParam, TexteCelluleParamGlb) when the view draws it, so only
// the visible cells of a large page are formatted. Rows 0 and 1 of a grid
// become the two-line horizontal header; column 0 (when the grid has one)
// the vertical header.
#pragma once
#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <functional>
#include <string>

class QTableView;

class TmodeleGrille : public QAbstractTableModel {
  Q_OBJECT
public:
  // What the model asks of the core, in the grid's own numbering (rows 0
  // and 1 the headers, column 0 the row titles when colonneFixe).
  struct Tacces {
    std::function<int()> colonnes, lignes;           // grid size
    std::function<std::string(int c, int r)> texte;  // cell text
    std::function<bool(int c, int r)> editable;
    // Validation of a typed text; true when the page took it.
    std::function<bool(int c, int r, const std::string& t)> valide;
    // Hint of a cell (what follows '|' is shown), may be empty.
    std::function<std::string(int c, int r)> aide;
    bool colonneFixe = true;   // column 0 holds the row titles
    int premiereLigne = 2;     // first row of values
  };
  TmodeleGrille(Tacces acces, QObject* parent) : QAbstractTableModel(parent), a_(std::move(acces)) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& valeur, int role) override;
  // The layout changed (rebuild): the view asks everything again. Asked
  // while the view commits a cell, the rebuild waits for the event loop.
  void reconstruit();
  // The same rows and columns with other texts (a sort, values computed
  // again): the view asks every text again and keeps its current cell and
  // a cell being typed.
  void rafraichit();
  // The text of the grid's corner cell (column 0, rows 0 and 1), empty
  // without a column of row titles.
  QString coin() const;
  // The grid's cell of a model index.
  int colonneGrille(const QModelIndex& i) const { return i.column() + (a_.colonneFixe ? 1 : 0); }
  int ligneGrille(const QModelIndex& i) const { return i.row() + a_.premiereLigne; }
  // The model index of a grid's cell (invalid outside the model).
  QModelIndex indexGrille(int c, int r) const { return index(r - a_.premiereLigne, c - (a_.colonneFixe ? 1 : 0)); }

private:
  void reconstruitPlusTard();
  Tacces a_;
  int enValidation_ = 0;
  bool reconstructionPrevue_ = false;
};

// The cell editor of the grids: starts with the cell's shown text and lets
// through only the keys the grid's filter accepts for that cell.
class TdelegueGrille : public QStyledItemDelegate {
  Q_OBJECT
public:
  // filtre(touche, colonne du modèle, ligne du modèle): false drops the key.
  using Tfiltre = std::function<bool(char32_t& touche, int colonne, int ligne)>;
  TdelegueGrille(Tfiltre f, QObject* parent) : QStyledItemDelegate(parent), filtre_(std::move(f)) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
  bool eventFilter(QObject* objet, QEvent* e) override;

private:
  Tfiltre filtre_;
};

// Shows the model's corner text (coin()) in the view's corner, above the
// row titles, kept there when the headers move and after each rebuild.
void AfficheCoinGrille(QTableView* vue, TmodeleGrille* modele);
