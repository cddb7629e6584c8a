// The default colours dialog ("Choix des couleurs par défaut"): the page
// styles that tell superposed pages apart, the model colours, the default
// colour and marker of each ordinate slot, the grid, pen widths, ticks,
// tangents and crosshairs. The page, model and curve choices apply at once
// (Cancel keeps them); the others wait for OK. The Qt dialog is
// graph/ui/optioncouleurdlg.h.
#pragma once
#include <functional>

#include "graph/graphker.h"
#include "numeric/entrees.h"

extern int WidthGrid;  // width of the grid lines: 1..3

class ToptionCouleur {
public:
  static constexpr int pageMaxi = 13;
  // A graph whose slots follow the curve choices at once (or none).
  TgrapheKor* DlgGraphique = nullptr;
  bool Modification = false;

  int page = 1;    // entry 0..13 of the page tables shown
  int courbe = 1;  // slot 1..6 shown
  // Controls stored at OK.
  int reperePage = 2;
  TCouleur couleurAxe = 0;
  int widthEcran = 1, widthGrid = 1, tailleTick = 1;
  TCouleur couleurTangente = 0, couleurMethTangente = 0, couleurReticule = 0;
  TPenStyle styleTangente = psSolid, styleReticule = psSolid;
  TCouleur fondReticule = 0, fondEtiquette = 0;

  void FormActivate();
  // At once.
  void CouleurPage(TCouleur c);
  void StylePage(TPenStyle s);
  void MotifPage(Tmotif m);
  void ResetBtnClick();  // "RàZ"
  void CouleurModeleChange(int k, TCouleur c);  // k = 1..4, -1..-4
  void CouleurCourbeChange(TCouleur c);
  void MotifCourbeChange(Tmotif m);
  // OK: the other settings; then every slot of the graph window's graphs
  // takes the default colour and marker of its number.
  void OKBtnClick();

private:
  TCouleur fondInitial_ = 0;
};

// What OK does to the variables graph window, couleursParDefautAppliquees:
// numeric/entrees.h.
