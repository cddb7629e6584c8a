// The page selection dialog ("Choix des pages actives"): which pages are
// active, that is drawn by superposed graphs, printed, exported and
// grouped. TselectPage holds the check list and what its buttons do; the
// Qt dialog (graph/ui/selectpagedlg.h) shows it. Each caller sets the
// caption and appelPrint.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "numeric/entrees.h"

class TselectPage {
public:
  // Set by the print dialog: OK then announces 0 pages, so that the graph
  // windows do not switch to superposition.
  bool appelPrint = false;
  // The red status bar a caller (the grouping) shows under the list.
  bool statusVisible = false;

  // One item a page: its number, the constants chosen for display with
  // their value on the page, its comment; ticked when active.
  std::vector<std::string> items;
  std::vector<bool> coches;

  void FormActivate();
  // Height of the dialog for rows of hauteurLigne pixels.
  int hauteurDialogue(int hauteurLigne, int hauteurStatus) const;

  void AllBtnClick();  // "Cocher &tout"
  void OneBtnClick();  // "Cocher &une": the current page alone
  // OK: the pages' flags from the boxes (the current page when none is
  // ticked; the first active page becomes current when the current one is
  // not), then MajSelectPage with the count (0 from the print dialog).
  void OKBtnClick();
  void AllOKBtnClick();  // "OK pour toutes"
  void OneOKBtnClick();  // "OK pour une": the graphs stop superposing
};

// What "OK pour une" does to the variables graph window,
// arretSuperpositionPages: numeric/entrees.h.
