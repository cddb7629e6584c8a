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

// The same thinning drawn as one vertical stroke per column (the graph's
// long sorted curves, the sound window's envelope): each column's stroke
// goes from its lowest to its highest value and, when the column follows
// the one before, reaches the value where the line left it; a column
// further on is joined to the one before by a segment. Fed as
// TreductionColonnes is; trait(colonne, bas, haut) for each stroke,
// saut(colonneA, valeurA, colonneB, valeurB) for each join.
template <class Trait, class Saut>
class TtraitsColonnes {
 public:
  TtraitsColonnes(Trait trait, Saut saut)
      : trait_(std::move(trait)), saut_(std::move(saut)), reduction_(Tgarde{this}) {}
  TtraitsColonnes(const TtraitsColonnes&) = delete;
  TtraitsColonnes& operator=(const TtraitsColonnes&) = delete;

  void ajoute(int indice, int colonne, double valeur) { reduction_.ajoute(indice, colonne, valeur); }
  // A point not drawn: the line breaks (no join across it).
  void rompt() {
    reduction_.termine();
    ferme();
    suite_ = false;
  }
  void termine() {
    reduction_.termine();
    ferme();
  }

 private:
  struct Tgarde {
    TtraitsColonnes* t;
    void operator()(int, int colonne, double valeur) const { t->garde(colonne, valeur); }
  };
  void garde(int colonne, double valeur) {
    if (!ouverte_ || colonne != colonne_) {
      const bool suite = ouverte_ || suite_;
      ferme();
      ouverte_ = true;
      colonne_ = colonne;
      bas_ = haut_ = valeur;
      if (suite) {
        if (colonne == colonneAvant_ + 1) {
          bas_ = std::min(bas_, sortieAvant_);
          haut_ = std::max(haut_, sortieAvant_);
        } else {
          saut_(colonneAvant_, sortieAvant_, colonne, valeur);
        }
      }
    }
    bas_ = std::min(bas_, valeur);
    haut_ = std::max(haut_, valeur);
    sortie_ = valeur;
  }
  void ferme() {
    if (!ouverte_) return;
    trait_(colonne_, bas_, haut_);
    colonneAvant_ = colonne_;
    sortieAvant_ = sortie_;
    suite_ = true;
    ouverte_ = false;
  }

  Trait trait_;
  Saut saut_;
  TreductionColonnes<Tgarde> reduction_;
  bool ouverte_ = false, suite_ = false;
  int colonne_ = 0, colonneAvant_ = 0;
  double bas_ = 0, haut_ = 0, sortie_ = 0, sortieAvant_ = 0;
};

// Column of a finite coordinate v on colonnes columns spanning [mini, maxi]
// (columns beyond them outside 0..colonnes-1, bounded so as to stay an
// int).
inline int ColonnePixel(double v, double mini, double maxi, int colonnes) {
  const double c = std::floor((v - mini) / (maxi - mini) * colonnes);
  return std::isnan(c) ? 0 : static_cast<int>(std::clamp(c, -1e9, 1e9));
}
