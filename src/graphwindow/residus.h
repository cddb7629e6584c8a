// The residual graph of the variables graph window (graph 3): the residuals
// of model 1, and of model 2 when it shares model 1's abscissa, plain with
// their uncertainty bars or normalised with their reference lines.
#pragma once
#include <string>
#include <vector>

#include "graph/graphker.h"
#include "numeric/vecteur.h"

class TgrapheVariab;

// Ordinate range and reference lines of the residual graph.
struct TechelleResidus {
  double mini = 0, maxi = 0;
  tResidu type = Rsimple;
  struct TligneReference {
    double y = 0;
    std::string texte;
  };
  std::vector<TligneReference> lignes;
};

// Range of the residuals r[0..n-1] (NaN left out), symmetric about 0.
// Normalised: at least the reference value (2 with ordinate uncertainties,
// else t95) each way, 5 % margin, lines at minus and plus the reference.
// Plain: residual plus or minus its uncertainty u (when given), no margin.
TechelleResidus EchelleResidus(const TVecteur& r, int n, bool normalises, bool avecIncertY,
                               double t95, const TVecteur* u = nullptr);

// Text of the check box under the residual graph.
std::string TexteResidusNormalises(bool avecIncertY);

// Graph 3 rebuilt from the residual statistics of the current page's
// models: false (graph left empty) when there is nothing to show.
bool ConstruitGrapheResidu(TgrapheVariab& f);
