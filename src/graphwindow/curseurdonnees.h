// The data cursor dialog ("Curseur données"): the quantities followed by
// data cursors 4 and 5 of a graph, what their read-out shows, and the
// crosshair's look. The Qt dialog is graphwindow/ui/reticuledatadlg.h.
#pragma once
#include <string>
#include <vector>

#include "graph/graphker.h"

class TreticuleData {
public:
  TgrapheKor* Agraphe = nullptr;
  // The window's "Tableau de valeurs" setting (AvecTableauCurseur).
  bool* avecTableau = nullptr;
  // The non-empty Y names of slots 1..6, offered by both lists.
  std::vector<std::string> ListeVar;

  int choix1 = 0, choix2 = -1;
  bool deuxCurseurs = false;
  bool x = false, y = false, pente = false, deltaX = false, deltaY = false;
  bool reticule = true, tableau = false;
  TCouleur couleur = 0;
  TPenStyle style = psSolid;

  void FormActivate();
  // OK: cursors 4 and 5 and optionCurseur set. False when neither cursor
  // has a quantity: the dialog then closes as cancelled.
  bool OKBtnClick();
};
