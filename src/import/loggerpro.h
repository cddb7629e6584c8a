// Logger Pro files (.cmbl, .xmbl, .qmbl): data sets become pages, data
// columns experimental quantities, editable constants page constants, and
// the calculated columns of the first data set lines of the data window's
// memo. The same routine opens (into an emptied document) and merges.
#pragma once
#include <string>

bool LitFichierCmbl(const std::string& NomFichier);
