// What the variables graph window keeps in documents of its own state, as a
// plain record: the animation menu and its controls, the animated
// parameters in use and the window's placement. The Qt window fills it
// before a save and applies it after a read (the graph settings, cursors
// and per-page model flags are the core's own fields).
#pragma once
#include <cstdint>

enum TanimationEtat : std::uint8_t {
  animAucune,      // "AnimationNone" checked
  animTemporelle,  // "AnimationTemps"
  animManuelle     // "AnimationParam"
};

struct TetatFenetreGraphe {
  TanimationEtat animation = animAucune;
  // Animated parameters in use: paramAnimes[0 .. NbreParamAnim-1].
  int NbreParamAnim = 0;
  int nbreTick = 0;         // position of the track bar "NbreTickBar"
  bool lignePoint = false;  // "LignePointCB"
  bool titreAnim = false;   // "TitreAnimCB"
  // A parameter animation was read: the sliders are to be set up.
  bool InitManuelleAfaire = false;
  // FENETRE: the window's placement (DispositionFenetres 4). placementLu
  // tells the window to apply it after a read.
  bool placementLu = false;
  int etatFenetre = 0;  // 0 normal, 1 minimised, 2 maximised
  int haut = 0, gauche = 0, largeur = 0, hauteur = 0;
};
