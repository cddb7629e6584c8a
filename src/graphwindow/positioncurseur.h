// Two small dialogs of the graph window's cursor tools: the change of
// origin ("Changement d'origine": shift a quantity's values or create a
// quantity measured from the new origin) and the saving of a cursor's
// readings as per-page constants ("Sauvegarde de la position"). The Qt
// dialogs are graphwindow/ui/originedlg.h and sauvepositiondlg.h; the
// origin shift itself is the window's.
#pragma once
#include <array>
#include <string>

#include "graph/graphker.h"
#include "numeric/uniteker.h"

class Tgrandeur;

class TorigineDlg {
public:
  int index = 0;  // the quantity whose origin changes
  // Filled by FormActivate: N + "0=" + N + "-δ" + N, and the two buttons.
  std::string LigneCompile, texteTempsCourant, texteNouveauTemps;
  void FormActivate();
};

class TsauvePosition {
public:
  static constexpr const char* messageNomVide = "Nom vide";
  // Set by the caller.
  Tcurseur curseur = curReticule;
  TgrapheKor* graphe = nullptr;
  bool mesureEcart = false;  // two crosshairs measure a gap
  Tgrandeur* varX = nullptr;
  Tgrandeur* varY = nullptr;
  Tunite unitePente;

  // Items 0..4: value of X, value of Y, slope, gap in X, gap in Y.
  struct Titem {
    bool offert = false;  // shown
    bool actif = false;   // enabled
    bool coche = false;
    std::string texte, nom, signif;
  };
  std::array<Titem, 5> items;
  // Item whose name was refused by the last OK (its edit takes the focus).
  int itemRefuse = -1;

  void FormActivate();
  // Saves each ticked item on the current page, creating its constant
  // when its name names none. A name that cannot be a constant's (empty,
  // taken by another quantity, not a name) shows the compiler's message
  // ("Nom vide" for an empty one) and is skipped; false then: the dialog
  // stays open. The other items are saved.
  bool OKBtnClick();
};
