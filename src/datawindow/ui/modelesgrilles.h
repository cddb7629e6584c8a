// Table models of the data window's grids. They store no text: every cell,
// header and row number is asked of the core (TexteCelluleVariab,
// TexteCelluleParam, TexteCelluleParamGlb) when the view draws it, so only
// the visible cells of a large page are formatted. Rows 0 and 1 of a grid
// become the two-line horizontal header; column 0 the vertical header.
#pragma once
#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <functional>

class TtableauVariab;
class TgrillesParam;
struct TvalidationCellule;
struct TvalidationParam;

class TmodeleVariab : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TmodeleVariab(TtableauVariab& t, QObject* parent = nullptr) : QAbstractTableModel(parent), t_(t) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& valeur, int role) override;
  // The layout changed (rebuild).
  void reconstruit();
  // The validation of a cell, for the window (navigation, messages).
  std::function<void(int colonne, int ligne, const TvalidationCellule&)> apresValidation;

private:
  TtableauVariab& t_;
};

class TmodeleParam : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TmodeleParam(TgrillesParam& g, QObject* parent = nullptr) : QAbstractTableModel(parent), g_(g) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& valeur, int role) override;
  void reconstruit();
  // The edit of a page constant (the window's core recompiles and notifies).
  std::function<TvalidationParam(int colonne, int ligne, const std::string& texte)> valide;

private:
  TgrillesParam& g_;
};

class TmodeleParamGlb : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TmodeleParamGlb(TgrillesParam& g, QObject* parent = nullptr) : QAbstractTableModel(parent), g_(g) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& valeur, int role) override;
  void reconstruit();

private:
  TgrillesParam& g_;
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
