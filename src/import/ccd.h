// Luminance profiles of a CCD camera program, saved as an Encapsulated
// PostScript polyline (.eps).
#pragma once
#include <string>

bool LitFichierCCD(const std::string& NomFichier);
bool AjouteFichierCCD(const std::string& NomFichier);
