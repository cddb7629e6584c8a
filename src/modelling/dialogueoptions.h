// What the modelling options dialog ("Options de modélisation") does,
// without its widgets: its controls loaded from the program-wide options and
// from the model options of the graph being modelled, and written back on OK.
#pragma once
#include <array>
#include <functional>

#include "modelling/modelisation.h"
#include "numeric/entrees.h"

inline constexpr const char* titreOptionsModele = "Options de modélisation";
inline constexpr int aideOptionsModele = 55;
inline constexpr int aideIncertitudes = 48;

// The default-colours dialog, dialogueCouleursDefaut: numeric/entrees.h.

struct ToptionsModeleDlg {
  // ---- Page "Calculs" ----
  bool chi2 = false;
  bool chi2Visible = true;  // module "Fonctions avancées (lycée)" shown
  bool levenberg = false, recuit = false, unitParam = false, ajusteOrigine = false;
  bool pagesIndependantes = false;  // set and read by the caller
  bool modeleManuel = false;
  // "Ajustage automatique des modèles linéaires" (AjustageAutoLin).
  bool ajustageAutoLin = true;
  int nbreMonteCarlo = 0;
  bool uniteSI = false;
  // ---- Page "Affichage" ----
  bool afficheCorrel = false;
  int chiffresCorrel = 5;
  bool chiffresCorrelVisible = false;
  bool echelleModele = false, extrapoleModele = false;
  bool incertitude = false, visuAjuste = false;
  bool bandeConfiance = false, bandePrediction = false, pvaleur = false, modelePourCent = false;
  int incertParam = 0;    // "type", "à 95%", "les deux"
  int chiffreSignif = 0;  // Eduscol, GUM, Unique
  int coeffEllipse = 0;   // "u", "2.u", "3.u"

  // FormActivate: every control from its setting; graphe: the model
  // options of the graph; chi2Permis: module bit 4 of the menus.
  void Charge(const TsetOptionModele& graphe, bool chi2Permis);
  // AfficheCorrelClick.
  void ChangeCorrel() { chiffresCorrelVisible = afficheCorrel; }
  // OKBtnClick: every setting from its control; the units of the parameters
  // applied again when UnitParam or UniteSI changed.
  void Valide(TsetOptionModele& graphe);

private:
  bool oldUnitParam_ = false, oldUniteSI_ = false;
};

// Item of "Taille des ellipses" for a coefficient, and back.
int ItemCoeffEllipse(double coeff);
double CoeffEllipseItem(int item);
