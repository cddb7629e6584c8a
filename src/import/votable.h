// Astronomical tables in the IVOA VOTable XML format, known by their
// namespace whatever the prefix (the archives' default namespace, the
// ephemeris service's "vot:"): every TABLEDATA a page, every FIELD a
// quantity, every TR a point; the axes of the main graph for a new document.
#pragma once
#include <string>

bool LitFichierVOTable(const std::string& NomFichier, bool nouveau);
