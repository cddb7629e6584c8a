// The update relay: what the main window does with each update code sent to
// it (numeric/enumerations.h, MajModele .. MajLissage).
#pragma once

struct TrouteMaj {
  bool affichePage = false;    // refresh the page bar and the constants bar
  bool afficheConstantes = false;  // refresh the constants bar alone
  bool sauveEtat = false;      // auto-save before any window reacts
  bool sauveApres = false;     // auto-save once the command is over (the data changed)
  bool majMenus = false;       // recompute the menus
  bool versDonnees = false;    // the data window receives the code
  bool versAutres = false;     // every other child window, in creation order
};

// The route of one code. Codes 7 (MajNouveau) and 27 (MajOptionsGraphe) are
// sent straight to their windows and never relayed: an empty route.
TrouteMaj RouteMaj(int code);
