// The tangent method dialog ("Tracé de tangentes"): how tangents and
// equivalence points are built, the points of the derivative, the
// stoichiometry of a titration and how tangents look. The Qt dialog is
// graphwindow/ui/choixtangentedlg.h.
#pragma once
#include "graph/graphker.h"

class TchoixTangente {
public:
  // Items of the method list: "Méthode des tangentes (avec clic)",
  // "Méthode des tangentes (déplaçables)", "Tangente simple".
  static TligneRappel MethodeItem(int item);
  static int ItemMethode(TligneRappel l);  // any other mode: item 0

  // The window's "Tableau de valeurs" setting (AvecTableauCurseur).
  bool* avecTableau = nullptr;

  int methode = 0;
  bool suppression = false;  // "Suppression des tangentes existantes", read by the caller
  bool optionsVisibles = false;
  // The stoichiometry spins keep their values between showings.
  int burette = 1, becher = 1;
  TPenStyle style = psSolid;
  TCouleur couleur = 0;
  int extension = 2;  // "Sans limite" .. "Très petite": largeurTangente = 1 / (item + 1)
  bool tableau = false;

  void FormActivate();
  bool stoechiometrieVisible() const { return methode != 2; }
  bool extensionVisible() const { return methode == 2; }
  // The spin of the derivative's points: applied at once (Cancel keeps it).
  void NbreHaut();
  void NbreBas();
  void OKBtnClick();
};
