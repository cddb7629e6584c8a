// The keyboard document dialog's logic ("Entrée de données au clavier"): up
// to four experimental variables and two experimental parameters with their
// symbols and units, the scale of each variable on the first graph (a world
// per unit), a comment for the calculation sheet, the sort and angle modes.
// The Qt dialog (ui/newclavierdlg.h) holds the grids; the rows are checked
// first (Verifie), then the main window clears the document (asking to save
// it) before OK and shows the windows after it.
#pragma once
#include <array>
#include <string>
#include <vector>

class TgrapheKor;

inline constexpr const char* entetesVariabClavier[] = {"Symbole", "Unité", "Signification", "Minimum", "Maximum"};
inline constexpr const char* entetesConstClavier[] = {"Symbole", "Unité", "Signification"};

// One row of the grids (the parameter grid has no bounds).
struct TligneClavier {
  std::string symbole, unite, signification;
  std::string minimum = "0", maximum;
};

enum class TgrilleClavier { variables, parametres };

class TdocumentClavier {
public:
  std::array<TligneClavier, 4> variables;
  std::array<TligneClavier, 2> parametres;
  std::vector<std::string> commentaire;
  // "Tri automatique selon la première variable".
  bool TriCB = true;
  // True after OK when rows 1 and 2 both had readable bounds.
  bool grapheMinMax = true;
  // The refused row: grid, row (1-based) and column to focus.
  TgrilleClavier grilleRefusee = TgrilleClavier::variables;
  int ligneRefusee = 0, colonneRefusee = 0;

  TdocumentClavier();
  // FormActivate: the sort box from the general option, the comment emptied.
  void Active();
  // Before anything is emptied: every filled row checked as it stands now
  // (its symbol a correct name in a new document and not one of the rows
  // before, its unit known or confirmed). False on the first refused row,
  // told to the user and noted (grilleRefusee...); the open document is
  // left as it is.
  bool Verifie();
  // OK on an emptied document, the rows checked (Verifie): the quantities
  // made, graph g (may be null) set up, the comment's lines added to the
  // sheet. False when the document cannot be made (a computation reads it,
  // or a row refused all the same, which empties it again).
  bool OK(TgrapheKor* g);
  // After OK, the main window's part: the first page added with the first
  // comment line as its comment; true when a variable was made.
  bool PremierePage();
};

// Keys accepted in column 0 of the grids (symbols).
bool ToucheSymboleClavier(char32_t c);
