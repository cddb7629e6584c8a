// Monte-Carlo uncertainty of the fitted parameters: the experimental values
// of the current page redrawn many times within their standard
// uncertainties (or, when the sheet uses noise, the noise drawn anew), the
// models fitted again on each draw, and the spread of each parameter.
//
// Once the draws are over, the page's parameters are the means of the
// draws, their standard uncertainties the draws' standard deviations, and
// the model values and chi-square those of these parameters; the
// experimental values are those of before the run. A run stopped (or with
// fewer than two fits) leaves the user's fit as it was. A draw whose fit
// fails is left out of the statistics and counted.
#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "modelling/modelisation.h"

inline constexpr const char* messageIncertitudesNonDefinies = "Incertitudes non définies";

// Normal draws of the run: the same seed gives the same draws.
class TtirageNormal {
public:
  explicit TtirageNormal(std::uint64_t graine) : gen_(graine) {}
  // A draw of mean 0 and standard deviation 1 (Marsaglia's polar method).
  double normal();
  std::uint64_t brut() { return gen_(); }

private:
  std::mt19937_64 gen_;
  double reserve_ = 0;
  bool avecReserve_ = false;
};

struct TresultatMonteCarlo {
  // Refused before any draw (no page, no model, no uncertainty source).
  bool refuse = false;
  // Stopped by the progress callback: nothing on the page changed.
  bool interrompu = false;
  int tirages = 0;  // draws run
  int echecs = 0;   // draws whose fit failed (left out)
  // Per model parameter 1..p (entry 0 unused): mean and standard deviation
  // over the successful draws (NaN with fewer than two).
  std::vector<double> moyenne, sigma;
};

// Every model has a source of spread: an uncertainty or noise on its
// ordinate or its abscissa (the "Monte-Carlo" item is shown then).
bool MonteCarloPossible();

// Runs nbre draws on the current page. progression(k, nbre) is called
// before draw k (and once more with k = nbre): false stops the run. The
// page's model is fitted first when it is not computed. The report lines go
// to m.resultat after the fit's own lines.
TresultatMonteCarlo MonteCarlo(Tmodelisation& m, int nbre, std::uint64_t graine,
                               const std::function<bool(int k, int nbre)>& progression = {});


// Chi-square of model mo (1..4) on the current page with the current
// parameters: over the points of its range that are active and not its
// error point, the sum of r^2 / (sy^2 + (sx f')^2), r the model minus the
// measure, sy and sx the uncertainties of the ordinate and the abscissa
// (0 when none), f' the model's slope. False (chi2 untouched) when a point
// has no uncertainty at all or the model cannot be evaluated.
bool RecalculeChi2(int mo, double& chi2);
