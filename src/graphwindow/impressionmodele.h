// The text of the modelling printout ("&Imprimer modélisation") of the
// variables graph window: which lines it holds and their printing, paged by
// the program's line printer below graph 1.
#pragma once
#include <string>
#include <vector>

// "Modélisation", every non-empty line of the model text, then the title and
// fit results of the current page, or of every active page in page order
// when graph 1 superposes the pages.
std::vector<std::string> LignesImpressionModele(const std::vector<std::string>& lignesModele,
                                                bool superposePage);
// The lines on the open print job from y (below the graph), new pages as
// needed; y is left below the last line.
void ImprimeLignesModele(const std::vector<std::string>& lignes, int& y);
