// The one reset of the core. Every module that keeps state registers the
// routine that brings it back to its start state (its headless defaults
// installed). RazCoeur first calls the stops (routines that free what a
// module holds: the engine and its document, the headless windows), from the
// highest layer down, then every reset from the lowest layer up, so that a
// module may install its defaults into the hooks of the layers below it.
//
// A module registers from its own source file:
//   namespace { [[maybe_unused]] const bool raz = EnregistreRaz(CoucheNumerique, RazFFT); }
// so exactly the modules that a program or test links are reset.
#pragma once

enum TcoucheModule : int {
  CoucheNumerique = 1,
  CoucheDocument = 2,
  CoucheCalcul = 3,
  CoucheEdition = 4,
  CoucheFichiers = 5,
  CoucheGraphe = 6,
  CoucheModelisation = 7,
  CoucheImport = 8,
  CoucheFenetres = 9,
};

using TrazModule = void (*)();

// Records raz for the layer, as a stop when arret is true; always true (for
// use as a static initialiser). A routine is recorded once.
bool EnregistreRaz(TcoucheModule couche, TrazModule raz, bool arret = false);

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
