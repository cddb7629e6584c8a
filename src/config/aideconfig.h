// The configuration program's help texts (French), shown by its help dialog.
#pragma once
#include <string>

inline constexpr const char* titreAideConfig = "Aide configuration Korvanel";

// How the program imposes a configuration; machine: the machine-wide file
// it writes.
std::string TexteAideConfig(const std::string& machine);
// The colour dialog's help.
std::string TexteAideCouleurs();
