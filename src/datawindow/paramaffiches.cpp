/*
 * Pairs each per-page parameter's name with its presence in the shared list ParamAffiches, which a
 * new choice replaces whole.
 */
#include "datawindow/paramaffiches.h"

#include <algorithm>

#include "document/grandeur.h"
#include "document/tables.h"

std::vector<std::pair<std::string, bool>> ListeParamAffiches() {
  std::vector<std::pair<std::string, bool>> r;
  for (int k = 0; k < NbreConst; ++k) {
    const Tgrandeur* g = grandeurs[indexConst[static_cast<std::size_t>(k)]];
    if (!g) continue;
    r.emplace_back(g->nom, std::find(ParamAffiches.begin(), ParamAffiches.end(), g->nom) != ParamAffiches.end());
  }
  return r;
}

void ChoisitParametresAffiches(const std::vector<std::string>& coches) { ParamAffiches = coches; }

// With 20-pixel items, 5 of them need 135 and get 180, while 10 get 240.
int HauteurSelParam(int n, int hauteurItem) { return std::max(180, n * (hauteurItem + 1) + 30); }
