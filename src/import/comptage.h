// Radioactivity counting files (.cpt): distance, duration and a histogram
// of counts as 16-bit little-endian records.
#pragma once
#include <string>

bool LitFichierCpt(const std::string& NomFichier);
bool AjouteFichierCpt(const std::string& NomFichier);
