// The one thinning of a line that has more points than its picture has
// pixel columns (the graph's curves, their LaTeX figures, the sound
// window's waveform): successive points that fall on one column are a run,
// and a run keeps its first point, its lowest and highest points and its
// last point, in index order. A line through the kept points covers, on
// each column, the same rows as the line through all of them (the true
// minimum and maximum of the column), and joins the next column from the
// same point: the drawn shape is the same.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

// Fed the points in index order (ajoute, with a break where a point is not
// drawn: rompt), hands each kept point to sortie(indice, colonne, valeur),
// in index order, each once. termine() closes the last run.
template <class Sortie>
class TreductionColonnes {
 public:
  explicit TreductionColonnes(Sortie sortie) : sortie_(std::move(sortie)) {}
  TreductionColonnes(const TreductionColonnes&) = delete;
  TreductionColonnes& operator=(const TreductionColonnes&) = delete;

  void ajoute(int indice, int colonne, double valeur) {
    if (enCours_ && colonne == colonne_) {
      dernier_ = {indice, valeur};
      if (valeur < bas_.valeur) bas_ = dernier_;
      if (valeur > haut_.valeur) haut_ = dernier_;
      return;
    }
    termine();
    enCours_ = true;
    colonne_ = colonne;
    premier_ = dernier_ = bas_ = haut_ = {indice, valeur};
  }
  void rompt() { termine(); }
  void termine() {
    if (!enCours_) return;
    enCours_ = false;
    std::array<Tpoint, 4> p = {premier_, bas_, haut_, dernier_};
    std::sort(p.begin(), p.end(), [](const Tpoint& a, const Tpoint& b) { return a.indice < b.indice; });
    for (std::size_t k = 0; k < p.size(); ++k)
      if (k == 0 || p[k].indice != p[k - 1].indice) sortie_(p[k].indice, colonne_, p[k].valeur);
  }

 private:
  struct Tpoint {
    int indice = 0;
    double valeur = 0;
  };
  Sortie sortie_;
  bool enCours_ = false;
  int colonne_ = 0;
  Tpoint premier_, dernier_, bas_, haut_;
};

// Column of a finite coordinate v on colonnes columns spanning [mini, maxi]
// (columns beyond them outside 0..colonnes-1, bounded so as to stay an
// int).
inline int ColonnePixel(double v, double mini, double maxi, int colonnes) {
  const double c = std::floor((v - mini) / (maxi - mini) * colonnes);
  return std::isnan(c) ? 0 : static_cast<int>(std::clamp(c, -1e9, 1e9));
}
