// The vector options dialog ("Options des vecteurs": size, count, colours,
// projection of velocity vectors and the velocity and acceleration
// quantities of a curve's X and Y) and the graph units dialog ("Unité du
// graphe": the unit imposed on the graph's X and Y). The Qt dialogs are in
// graphwindow/ui/optionsvecteursdlg.h.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "numeric/latexcar.h"

class Tgrandeur;

class ToptionsVitesse {
public:
  Tgrandeur* grandeurX = nullptr;
  Tgrandeur* grandeurY = nullptr;
  // The variables but the first, offered by the four component lists.
  std::vector<std::string> ListeVar;

  int echelle = 6;  // per cent, 1..100
  int nbre = 32;    // 8..128
  bool useSelect = false, memeCouleur = true, projete = false, prolonge = false;
  TCouleur couleurVitesse = 0, couleurAcceleration = 0;
  // Velocity X, velocity Y, acceleration X, acceleration Y: list entries,
  // -1 without selection.
  std::array<int, 4> choix{-1, -1, -1, -1};

  void FormActivate();
  // The settings stored; each chosen component becomes the velocity (or
  // acceleration) of its position quantity, the one it replaces a position
  // quantity again.
  void OKBtnClick();
};

class TuniteGraphe {
public:
  Tgrandeur* varX = nullptr;
  Tgrandeur* varY = nullptr;
  bool imposeeX = false, imposeeY = false;
  std::string uniteX, uniteY;
  void FormActivate();
  // Unticked: the unit text emptied; ticked: its digits and signs as
  // superscripts (m/s2 gives m/s²).
  void OKBtnClick();
  // Keys of the unit edits: Tab, Enter, Escape and the characters of a unit.
  static bool ToucheAcceptee(char32_t c);
};
