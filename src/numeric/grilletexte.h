// A grid of texts as the program's tables show it (the data window's values,
// the statistics and spectrum tables): what the clipboard builder copies and
// the printing helpers print. Cells are addressed (column, row) from 0.
#pragma once
#include <string>
#include <vector>

class TgrilleTexte {
public:
  TgrilleTexte() = default;
  TgrilleTexte(int colonnes, int lignes) { redimensionne(colonnes, lignes); }
  // Every cell from texte(c, r).
  template <class Ttexte>
  TgrilleTexte(int colonnes, int lignes, Ttexte&& texte) : TgrilleTexte(colonnes, lignes) {
    for (int r = 0; r < lignes_; ++r)
      for (int c = 0; c < colonnes_; ++c) setCells(c, r, texte(c, r));
  }

  // Heading rows at the top: the names, then the units (the data window's
  // tables). A table of named values (a summary) has none; a table with
  // one row of titles has one. Rows and columns swapped, the headings
  // title each printed line.
  int lignesTitre = 2;

  int ColCount() const { return colonnes_; }
  int RowCount() const { return lignes_; }
  // Keeps the cells that stay inside; new cells are empty.
  void redimensionne(int colonnes, int lignes) {
    std::vector<std::string> c(static_cast<std::size_t>(colonnes > 0 ? colonnes : 0) *
                               static_cast<std::size_t>(lignes > 0 ? lignes : 0));
    for (int j = 0; j < lignes && j < lignes_; ++j)
      for (int i = 0; i < colonnes && i < colonnes_; ++i)
        c[static_cast<std::size_t>(j) * static_cast<std::size_t>(colonnes) + static_cast<std::size_t>(i)] =
            std::move(cellules_[index(i, j)]);
    colonnes_ = colonnes > 0 ? colonnes : 0;
    lignes_ = lignes > 0 ? lignes : 0;
    cellules_ = std::move(c);
  }
  // Cell (c, r); an empty text outside the grid.
  const std::string& Cells(int c, int r) const {
    static const std::string vide;
    return dedans(c, r) ? cellules_[index(c, r)] : vide;
  }
  // Sets cell (c, r); nothing outside the grid.
  void setCells(int c, int r, std::string texte) {
    if (dedans(c, r)) cellules_[index(c, r)] = std::move(texte);
  }

private:
  bool dedans(int c, int r) const { return c >= 0 && r >= 0 && c < colonnes_ && r < lignes_; }
  std::size_t index(int c, int r) const {
    return static_cast<std::size_t>(r) * static_cast<std::size_t>(colonnes_) + static_cast<std::size_t>(c);
  }
  int colonnes_ = 0, lignes_ = 0;
  std::vector<std::string> cellules_;
};
