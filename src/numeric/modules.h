// The one reset of the core. Every module that keeps state registers the
// routine that brings it back to its start state (its headless defaults
// installed). RazCoeur first calls the stops (routines that free what a
// module holds: the engine and its document, the headless windows), from the
// highest layer down, then every reset from the lowest layer up, so that a
// module may install its defaults into the hooks of the layers below it.
//
// A module registers from its own source file:
//   namespace { [[maybe_unused]] const bool razEnregistreFft = EnregistreRaz(RazFFT); }
// (the flag named after the file, so that files compiled together in one
// unit do not define it twice)
// so exactly the modules that a program or test links are reset. Its layer
// is the floor of the folder of src/ that holds that file, read from
// cmake/couches.txt (folders of one line share a floor).
#pragma once

#include <string_view>
#include <vector>

using TrazModule = void (*)();

// Records raz for the layer of the file that calls it (fichier, the caller's
// own by default), as a stop when arret is true; always true (for use as a
// static initialiser). A routine is recorded once. (__builtin_FILE rather
// than std::source_location, which the fuzz build's clang lacks.)
bool EnregistreRaz(TrazModule raz, bool arret = false, const char* fichier = __builtin_FILE());

// The floor of a source file of src/ (its folder's line of
// cmake/couches.txt, 0 for the lowest), -1 for a file elsewhere.
int EtageSource(std::string_view fichier);

// Every registered module back to its start state: the stops from the
// highest layer down, then the resets from the lowest layer up.
void RazCoeur();

// The resets alone, from the lowest layer up, without the stops: options,
// hooks and module state back to their start while the engine keeps its
// tables (for a caller that empties the document itself, such as the fuzz
// harness between two inputs).
void RazModules();

// Number of registered resets (tests).
int NbreRazEnregistres();

// The floors of the registered resets, in the order RazModules calls them
// (tests).
std::vector<int> EtagesRazEnregistres();
