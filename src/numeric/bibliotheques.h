// Libraries loaded on first use: what only one window needs (the webcam's
// devices, the embedded Python) is not loaded when the program starts. A
// library that cannot be had gives a French message, never a crash.
#pragma once
#include <string>

// Loads the shared library (a name searched as the dynamic loader does, or
// a path); nullptr with a French message in erreur when it cannot be had.
// A library loaded once stays for the run.
void* ChargeBibliotheque(const std::string& nom, std::string& erreur);

// The symbol of a loaded library; nullptr with a French message when the
// library lacks it.
void* SymboleBibliotheque(void* bibliotheque, const std::string& nomBibliotheque, const char* symbole,
                          std::string& erreur);
