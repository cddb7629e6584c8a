// Delimited text tables (semicolon, comma or tab separated) and the
// instrument exports recognised from their opening lines, read into a new
// document or into a page appended to the open document; and the
// transposed table, one quantity per row.
#pragma once
#include <string>

// nouveau: a new document (the caller has emptied it), else one page
// appended. isPasco forces the layout of the interface software's
// multi-run export. False with the French message in erreurLecture.
bool LitFichierCSV(const std::string& NomFichier, bool nouveau, bool isPasco);
// Always a new document; the second argument is not used.
bool LitFichierCSVhorizontal(const std::string& NomFichier, int inutilise);
