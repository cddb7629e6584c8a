// The animator of a graph: the time animation (the current sample runs
// through the page, or a time constant runs from the first page's value to
// the last page's) and the parameter animation (up to 13 experimental
// constants swept by sliders, linearly or geometrically), with their
// stepping, loop and trace state, the speed of the timer and the texts of
// the panel. It holds no widget: the windows map their sliders and buttons
// onto it (the variables graph window, and the Fourier window's twin).
#pragma once
#include <functional>
#include <string>

#include "analysis/animationfourier.h"
#include "numeric/strliste.h"
#include "numeric/vecteur.h"
#include "numeric/entrees.h"

class Tmodelisation;
class Tpage;

enum TmodeAnimation { maAucune, maTemps, maParam };

// ---- Slider and value ----
// Value of slider position k: DebutA * PasA^k (VariationLog), else
// DebutA + k * PasA.
double ValeurPosition(const TparamAnimation& p, int k);
// Nearest position of value v, within 0..maxi.
int PositionValeur(const TparamAnimation& p, double v, int maxi);
// Speed slider positions 1..18; the timer interval of a position is
// IntervalleAnimation's (analysis/animationfourier.h), shared with the
// Fourier window.
inline constexpr int VitesseMax = 18;
// Caption of a parameter's group box: "a=1,2 V [0,5,2]" (FormatValeur), or
// with FormatValeur3 and ";" while animating.
std::string TitreParametre(const TparamAnimation& p, bool pendantAnimation);
// Text of the value banner: the codes "%C" + (i + 1) of the active
// parameters joined by " ; ".
std::string TexteBandeau();

// Slider positions of a parameter before its range is set.
inline constexpr int MaxCurseurDefaut = 100;

class Tanimateur {
public:
  TmodeAnimation mode = maAucune;
  // Options of the panel.
  bool boucle = false, trace = false, lignesFigees = false, bandeau = false;
  // Playing: forward, the timer runs, the picture must be cleared.
  bool avance = true;
  bool timerActif = false;
  bool effaceImage = true;
  int vitesse = 9;

  // ---- Time ----
  double tempsCourant = 0, debutTemps = 0, finTemps = 0, pasTemps = 0;
  int codeTemps = 0;  // 0: the first variable, else the time constant
  int nbrePasAnim = 0;
  // Time from the first variable of page p (its first and last values) or
  // from the constant "t" when it is experimental (its values on the first
  // and last pages), in as many steps as samples, within 16..128.
  void InitAnimationTemps(const Tpage& p);
  // Sample shown at tempsCourant (clamped to the range): the first sample
  // whose time is not below it, or the previous one when strictly nearer;
  // always within 0..n-1 (the last sample is reached at finTemps).
  static int IndexTemps(const TVecteur& temps, int n, double t);
  // The time slider: positions 0..n-1 are the samples 0..n-1 (a position
  // past the page gives the last sample).
  static double TempsPosition(const TVecteur& temps, int n, int position);
  // tempsCourant applied to page p: its NumeroAnim, or the time constant
  // set and the page recomputed.
  void MajTempsAnimation(Tpage& p);

  // ---- Parameters ----
  int NbreParamAnim = 0;
  int ParamAnimCourant = 0;
  bool InitManuelleAfaire = true;
  std::array<int, NbreParamAnimes> maxCurseur{};
  std::array<int, NbreParamAnimes> position{};
  Tanimateur();
  // Prepares the parameters from the document's experimental constants:
  // ranges from the first and last pages, values from the current page,
  // slider positions. True when a range was found for some parameter (the
  // range dialog is then due).
  bool InitAnimation();
  // Slider k of the current parameter: its value, true when it changed.
  bool ChangePosition(int k);
  // A parameter made current (when active).
  void ChoisitParametre(int i);
  // The values applied to the current page: constants set, page
  // recomputed, the models fitted again when defined.
  void AppliqueAnimation(Tmodelisation* m);

  // ---- Playing ----
  // One step forward or back: false when nothing moves (the end reached
  // without loop; the timer then stops).
  bool Suivante();
  bool Precedente();
  void Premier();
  void Dernier();
  // A timer tick: the step of the current direction; the timer runs on
  // while timerActif.
  bool Tick();
  int intervalle() const { return IntervalleAnimation(vitesse); }
  // Fast forward and rewind: from the start (end), timer running.
  void AvanceRapide();
  void RetourRapide();
  void Stop() { timerActif = false; }
  // Range of the page's curves drawn at sample s of n: the sample alone,
  // from the start with trace forward, to the end with trace backward, or
  // the whole page with fixed lines.
  void PlageCourbe(int s, int n, int& debut, int& fin) const;
  int maxiCourant() const;

private:
  // One step of Suivante (enAvant) or Precedente.
  bool pas(bool enAvant);
};

// The main window's constants bar, afficheValeursAnimees: numeric/entrees.h.
