/*
 * Converts a time and a frequency into a cell of the sonagram matrix, then searches the
 * neighbouring bins of that column for the strongest one. The first curve supplies both scales,
 * and the outputs are written only once the search is over.
 */
#include "graph/sonagramme.h"

#include <algorithm>
#include <cmath>

#include "numeric/entier.h"
#include "numeric/pics.h"

bool getIndexSonagramme(const TgrapheKor& g, double t, double f, int& it, int& ifreq,
                        double& freq) {
  if (g.courbes.empty()) return false;
  const TCourbe& c = *g.courbes.front();
  const int nx = static_cast<int>(c.valX.size()), ny = static_cast<int>(c.valY.size());
  const int colonnes = std::min(nbreColonnesSonagramme, tailleSonagramme - 1);
  const std::size_t cellules = matriceSonagramme.size();
  // At least one whole column must be stored, and both scales need two points to have a length.
  if (nx < 2 || ny < 2 || colonnes <= 0 || decalageSonagramme <= 0 || cellules < tailleSonagramme)
    return false;

  // Column: the time of column c is that of sample c * decalageSonagramme.
  const int K = std::min(colonnes * decalageSonagramme, nx - 1);
  const double duree = c.valX[static_cast<std::size_t>(K)] - c.valX[0];
  // With K = 1000 samples lasting 2 s and a step of 100, t = 0.6 gives 1000 * 0.6 / 2 / 100 =
  // column 3.
  const double colonne = static_cast<double>(K) * t / duree / decalageSonagramme;
  const int dernierPlein = static_cast<int>(cellules / tailleSonagramme) - 1;
  // An incomplete column at the end of the matrix is not used, so that the read of the bins stays
  // inside it.
  const int i = std::clamp(arrondiEntier(colonne), 0, std::min(colonnes - 1, dernierPlein));

  // Bin: m bins up to FreqSonMax, the ordinate of bin m its frequency.
  const int m = std::clamp(arrondiEntier(FreqSonMax / pasFreqSonagramme), 1,
                           std::min(ny - 1, tailleSonagramme - 1));
  const double fm = c.valY[static_cast<std::size_t>(m)];
  const int bin = std::clamp(arrondiEntier(m * f / fm), 0, m);

  const float* ligne = matriceSonagramme.data() + static_cast<std::size_t>(i) * tailleSonagramme;
  double meilleur = ligne[bin];
  double frequence = c.valY[static_cast<std::size_t>(bin)];
  for (int d = 1; d <= 3; ++d) {
    for (int b : {bin + d, bin - d}) {
      if (b >= m || b <= 0) continue;
      // The comparison is strict and d grows from 1, so on equal strength the bin nearest to the
      // asked frequency wins, and bin + d wins over bin - d.
      if (ligne[b] > meilleur) {
        meilleur = ligne[b];
        frequence = c.valY[static_cast<std::size_t>(b)];
      }
    }
  }
  it = i;
  ifreq = bin;
  freq = frequence;
  return true;
}
