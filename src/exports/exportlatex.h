// "Exporter Latex": the whole document built in ListeLatex in the dialog's
// order (sheet equations, tables, models, graphs as pgfplots figures, fit
// results, the analysis windows' parts) and saved.
#pragma once
#include <string>

#include "exports/sourcesexport.h"

// Builds and writes the document F. An error while building is shown and
// ends the building; what was built is still saved. False with the French
// message in erreur when the file cannot be written.
bool ExporteLatex(const std::string& F, const TchoixParties& choix, const TsourcesExport& s, std::string& erreur);
