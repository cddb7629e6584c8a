// Animation of page constants in the Fourier window: up to nine
// experimental constants swept by sliders, the spectra computed again at
// each step.
#pragma once
#include <string>
#include <vector>

#include "analysis/configfourier.h"
#include "numeric/strliste.h"

inline constexpr int MaxParamAnimFFT = 9;
// Slider range given to a parameter before its steps are known.
inline constexpr int CurseurAnimDefaut = 100;

// Steps of the slider between debut and fin (at most 8192; may correct
// debut, fin and pas as the graph window's animation does).
int MaxCurseurAnim(TparamAnimFourier& p);
// Value at slider position s: debut pas^s (logarithmic) or debut + s pas.
double ValeurCurseurAnim(const TparamAnimFourier& p, int s);
// Slider position of the parameter's value.
int PositionCurseurAnim(const TparamAnimFourier& p);

// The parameters bound to the first experimental constants (at most nine):
// one whose name changed, or not yet initialised, takes its bounds from the
// first and last pages and its value from the current one; a constant
// without values on those pages is left inactive. When none is active the
// last one is. True when the last initialised parameter got valid bounds.
bool InitAnimation(std::vector<TparamAnimFourier>& params);

// The active parameters' values given to their constants on the current
// page, which is computed again.
void AppliqueAnimation(const std::vector<TparamAnimFourier>& params);

// Group box caption: name, value and unit, then " [", bounds, "]" with sep
// between them (',' after a set-up, ';' after a slider move).
std::string TitreParamAnim(const TparamAnimFourier& p, char sep);

// The parameters as the animation parameters dialog edits them, and the
// dialog's values taken back (names kept).
std::vector<TparamAnimation> VersParamAnimation(const std::vector<TparamAnimFourier>& params);
void DeParamAnimation(const std::vector<TparamAnimation>& a, std::vector<TparamAnimFourier>& params);
// The parameter selected after the dialog: courant when it is active, else
// the first active one (0 when none).
int ParamCourantValide(const std::vector<TparamAnimFourier>& params, int courant);

// Timer interval for the speed slider position (1..18): (18 - v + 1) x 55 ms.
int IntervalleAnimation(int vitesse);

// A parameter's slider and group box: range, steps, position, and the
// box's height (an inactive parameter shows its caption alone).
struct TcurseurAnimation {
  int maxi = CurseurAnimDefaut;
  int pas = 1;
  int page = 1;
  int position = 0;
  bool visible = true;
  int hauteur = 48;
};
TcurseurAnimation CurseurAnimation(TparamAnimFourier& p);
// k names an active parameter, which a click may select.
bool ParamSelectionnable(const std::vector<TparamAnimFourier>& params, int k);
// The slider position after s (0..maxi) in a running animation, forward
// or back; past an end, the other end when looping, else -1 (the
// animation stops there).
int PasAnimation(int s, int maxi, bool avance, bool boucle);
