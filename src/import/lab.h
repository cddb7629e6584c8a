// LAB files of an older data-logging program: sections of vectors, curves,
// units, model description, calculations and annotations turned into a new
// document.
#pragma once
#include <string>

bool LitFichierLab(const std::string& NomFichier);
