// Row operations of a page: deleting a range of rows with undo, the graph
// eraser, sorting the rows by the sort variable, keeping the fit intervals
// inside the rows. The routines are members of Tpage (page.h); this header
// gathers the helpers they share.
#pragma once
#include <vector>

#include "document/page.h"

// Whether the open document keeps its rows in the order they were entered
// (set by the document readers from the TRIDATA line and by the imports).
extern bool DataTrieDoc;
// The page (Identifiant, 0: none) whose sort waits: the value table holds
// it while its cursor is in the table, whose rows would otherwise move
// under the cursor. Tri leaves such a page marked (TriAfaire) until the
// table lets it go.
extern std::uint64_t pageTriRetenu;
// DataTrieDoc back to false, no sort held (the one reset).
void RazLignes();

// The page's model values at its rows: each model's, and the copies the
// page keeps of them (a separate smoothed column). They go with their rows
// as the data do, so that no curve draws a model value over another row.
std::vector<TVecteur*> ValeursModeleLignes(Tpage& p);

// Moves every variable's row (values, uncertainties, text rows) and the
// models' values on it from row `de` to row `vers` of page p.
void CopieLigne(Tpage& p, int de, int vers);
