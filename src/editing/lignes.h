// Row operations of a page: deleting a range of rows with undo, the graph
// eraser, sorting the rows by the sort variable, keeping the fit intervals
// inside the rows. The routines are members of Tpage (page.h); this header
// gathers the helpers they share.
#pragma once
#include "document/page.h"

// Whether the open document keeps its rows in the order they were entered
// (set by the document readers from the TRIDATA line and by the imports).
extern bool DataTrieDoc;
// DataTrieDoc back to false (the one reset).
void RazLignes();

// Moves every variable's row (values, uncertainties, text rows) from row
// `de` to row `vers` of page p.
void CopieLigne(Tpage& p, int de, int vers);
