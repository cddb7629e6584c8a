// The acquisition programs the program knows by name, looked for at start
// when no machine-wide settings file imposes a list: each one found
// (an executable file) joins ListeAcquisition, up to the list's limit.
#pragma once
#include <array>
#include <string>
#include <vector>

inline constexpr int NbreProgrammesConnus = 26;
// Base names, in the order they are looked for.
extern const std::array<const char*, NbreProgrammesConnus> programmesAcquisitionConnus;

// The folders looked in, in order, each once: the program's own folder, the
// installed programs' folder, then the packaged acquisition folder beside
// the program (<program>/../lib/korvanel/acquisition/).
std::vector<std::string> DossiersProgrammesAcquisition();

// Each known name, in order, is looked for in the folders (the first
// executable file found wins); it is added unless a program of the same
// base name is listed already. Adding stops once the list holds
// MaxProgrammesAcquisition programs. Returns the number added.
int SondeProgrammesAcquisition(const std::vector<std::string>& dossiers);
