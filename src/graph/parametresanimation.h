// The animation parameters dialog ("Réglage des paramètres d'animation"):
// for each animated parameter in use its start, end and step, whether it
// is animated and whether it varies geometrically. The animation itself is
// the graph window's or the Fourier window's; this is the dialog over their
// settings (paramAnimes, or the window's own parameters).
// The Qt dialog is graph/ui/animparamdlg.h.
#pragma once
#include <string>
#include <vector>

class TparamAnimation;

inline constexpr const char* messageExponentielNegatif = "Remplissage exponentiel avec valeur <= 0";

class TanimParam {
public:
  // Parameters in use: paramAnimes[0 .. NbreParamAnim-1] (created when
  // missing).
  int NbreParamAnim = 0;
  // The parameters edited: paramAnimes when null, else this array of at
  // least NbreParamAnim parameters (owned by the caller).
  TparamAnimation* const* params = nullptr;
  // The grid below its header: name, "Début", "Fin", "Pas", "Actif", "Exp.".
  struct Tligne {
    std::string nom, debut, fin, pas;
    bool actif = false, exp = false;
  };
  std::vector<Tligne> lignes;

  void FormActivate();
  // A click on "Actif" (colonne 4) or "Exp." (5) of parameter row r (0-based)
  // toggles it at once (Cancel keeps it).
  void Bascule(int r, int colonne);
  // The typed cells (those that are not numbers leave their field), then
  // the ranges made usable: an active parameter at least, a step giving
  // 4..8192 geometric or 2..8192 arithmetic steps, the value within the
  // range. An impossible geometric range shows messageExponentielNegatif.
  void OKBtnClick();

private:
  TparamAnimation& param(int i);
};
