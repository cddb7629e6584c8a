// The numerical titration model: the local logarithmic law of each side of
// a pH jump, fitted by the least-squares solver (Gauss-Newton with step
// halving), and the cubic of the abscissa as a function of the pH through
// five points around the jump, crossed with the middle line of a
// parallel-tangent construction.
#pragma once
#include <array>

#include "numeric/vecteur.h"

enum tPositionEquivalence : std::uint8_t { pAvant, pApres, pEAvant, pEApres };

class tModeleEquivalence {
public:
  explicit tModeleEquivalence(tPositionEquivalence position);

  std::array<double, 11> valeurParamE{};  // p1 = [1], p2 = [2], p3 = [3]
  int debut = 0, fin = 0;                 // fitted points of x, y
  TVecteur valeurYth;                     // model at the fitted points, index - debut
  double signe = 1;
  int NParam = 2;
  TVecteur Xl, Yl, Yder;                  // 41 samples of the model curve
  tPositionEquivalence positionEquivalence;

  // Fits points debut..fin of x, y; true when converged (the curve is
  // filled whenever the fit reached a result, at the iteration cap too).
  bool EffectueModeleNum(const TVecteur& x, const TVecteur& y);
  // Model value and slope at X.
  double valeur(double X) const;
  double pente(double X) const;
};

// The two shared models (before and after the jump).
tModeleEquivalence& ModeleEqAvant();
tModeleEquivalence& ModeleEqApres();

// Cubic X(Y) through points i-2..i+2 crossed with the line
// X = ve + (y - phe) / pente; Yl, Xl receive its 41 samples. False when the
// points are missing, the cubic bends back or Newton fails (ve, phe kept).
bool EquivalenceCubique(const TVecteur& Y, const TVecteur& X, int i, TVecteur& Yl, TVecteur& Xl,
                        double& ve, double& phe, double pente);
