// The curve characteristics window ("Information"): the period, frequency,
// peak-to-peak value, RMS value and mean of one ordinate slot of the
// current graph on the current page, and the smoothing, derivative, spline
// and text settings that concern that curve. TpropCourbe is the window
// without its widgets; the Qt tool window (graphwindow/ui/propcourbeform.h)
// shows what it prepares.
#pragma once
#include <array>
#include <string>

#include "docfiles/configfenetres.h"
#include "graph/graphker.h"

// Characteristics of the samples Y(X), 0..n-1.
struct TcaracteristiquesCourbe {
  double valeurMin = 0, valeurMax = 0;
  double valeurMoy = 0;  // over one period, or the middle of the range
  double valeurEff = 0;  // RMS over one period (NaN when no period)
  double periode = 0;    // NaN when none was found
};
// The period runs from the first crossing of the middle level (searched in
// the first half) to the next crossing in the same direction at least 8
// points later, both refined by linear interpolation; the RMS value and the
// mean are taken over the points of that one period, i0 .. i2-1. Fewer than
// 16 numbers: no period.
TcaracteristiquesCourbe CalculeCaracteristiques(const double* X, const double* Y, int n);

class TpropCourbe {
public:
  static constexpr const char* titresLignes[5] = {"Période", "Fréquence", "Crête à crête", "Efficace",
                                                  "Moyenne"};
  // The slot shown (a copy) and its graph.
  TCoordonnee Acourbe;
  TgrapheKor* Agraphe = nullptr;
  bool tangenteEnCours = false;

  TcaracteristiquesCourbe car;
  // "Caractéristiques de " + X + "(" + Y + ")", written in Acourbe.couleur.
  std::string titre;
  // The value column: period, frequency, peak to peak, RMS, mean.
  std::array<std::string, 5> valeurs;
  // Recomputes on the current page and fills titre and valeurs.
  void MaJ();

  // Activation: the groups shown for this slot and the controls' values.
  bool lissageVisible = false, deriveVisible = false, splineVisible = false, texteVisible = false;
  void FormActivate();

  // Handlers: each changes its setting; those of smoothing and derivative
  // recompute every page and send MajValeur then MajLissage, those of texts
  // MajValeur; the spline order asks the graph to be painted again (true).
  void OrdreLissageChange(int ordre);
  void NbreHaut();
  void NbreBas();
  void DegreChange(int item);  // 0 affine, 1 parabolic, 2 cubic
  void ExtrapoleChange(bool extrapole);
  void OrdreSplineChange(int ordre);
  void HauteurTexteChange(int hauteur);
  void NbreTexteChange(int nombre);

private:
  void recalcule();
};
