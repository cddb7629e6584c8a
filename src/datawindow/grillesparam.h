// The parameter grids of the data window (its Paramètres tab): GridParam,
// one row per page, with the page constants then the model parameters, and
// GridParamGlb with the document-wide constants then the global parameters.
// Texts are formatted from the pages when asked for and typed constants are
// parsed back into the pages; nothing is kept but the layout.
#pragma once
#include <string>

#include "datawindow/tableauvaleurs.h"
#include "numeric/grilletexte.h"

struct TvalidationParam {
  bool stocke = false;
  bool erreur = false;      // parse error other than an empty or bad number
  bool pageAjoutee = false; // the extra simulation row made a page
  bool recompile = false;   // a missing constant got its value: the sheet compiles again
  int codeMaj = -1;
  std::string message;
};

class TgrillesParam {
public:
  explicit TgrillesParam(TtableauVariab& t) : tableau(t) {}
  TtableauVariab& tableau;  // shares DeltaBtn and ColPermise

  // Layout of the last drawing.
  int colonnes = 0, lignes = 0;  // GridParam
  int colonnesGlb = 0;           // GridParamGlb (3 rows)
  bool visible = false, visibleGlb = false;
  bool TrierVisible = false, SupprimerVisible = false;

  int k() const { return tableau.k(); }
  bool ligneSimulation() const;  // the extra row for a page to come
  // Prefixes and editable columns of GridParam.
  void PrepareColonnesParam();
  // TraceGridParam: both grids.
  void TraceGridParam();
  std::string TexteCelluleParam(int c, int r) const;
  std::string TexteCelluleParamGlb(int c, int r) const;
  // The texts of GridParam laid out again (copied and printed), and of
  // GridParamGlb's three rows as last laid out.
  TgrilleTexte GrilleParam();
  TgrilleTexte GrilleParamGlb() const;
  // "Copier" of the Paramètres tab: GridParam, then two empty lines and
  // GridParamGlb when it shows, to the clipboard as rich and plain text.
  void CopieGrilles();
  bool ColonneEditable(int c) const { return c >= 0 && c < 256 && tableau.ColPermise[0].test(static_cast<std::size_t>(c)); }
  bool ToucheAcceptee(char32_t& touche, int c, int r) const;
  bool ToucheAccepteeGlb(char32_t& touche, int c, int r) const;
  // A typed page constant (or uncertainty) in cell (c, r).
  TvalidationParam ValideCelluleParam(int c, int r, const std::string& texte);
  // A typed uncertainty of a document-wide constant in cell (c, 2).
  TvalidationParam ValideCelluleParamGlb(int c, int r, const std::string& texte);
  // Where Enter goes from (c, r): the same column on the next page's row
  // (the last row keeps the cell).
  void CelluleSuivante(int& c, int& r) const;
};

