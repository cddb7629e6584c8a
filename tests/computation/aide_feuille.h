// Fixture of the calculation-sheet and page-computation tests: the engine
// with the page computations installed, pages of a time column t (s) and a
// position column x (m), and the compile of a sheet given as lines.
#pragma once
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "document/aide_document.h"
#include "document/compilateur.h"
#include "computation/feuille.h"
#include "computation/recalcul.h"
#include "computation/valeursglobales.h"

// True when the unit's SI exponents are d (m, kg, s, A, K, mol, cd; the
// ones not given are 0).
inline bool memesDimensions(const Tunite& u, std::initializer_list<int> d) {
  int i = 0;
  for (int e : d)
    if (u.Dimension[static_cast<std::size_t>(i++)] != e) return false;
  for (; i < nbreDimension; ++i)
    if (u.Dimension[static_cast<std::size_t>(i)] != 0) return false;
  return true;
}

class FeuilleTest : public DocumentTest {
protected:

  // The quantity named nom (nullptr when none).
  static Tgrandeur* Q(const std::string& nom) {
    const TcodeGrandeur k = IndexNom(nom);
    return k < NbreSlots ? grandeurs[k] : nullptr;
  }
  static int indexDe(const std::string& nom) { return IndexNom(nom); }

  // Experimental variables t (s) then x (m), on a new page of n rows:
  // t = k*h, x = fx(t).
  template <class F>
  static Tpage* pageTX(int n, double h, F fx) {
    if (NbreGrandeurs == 0) {
      G(AjouteExperimentale("t", Variable))->setNomUnite("s");
      G(AjouteExperimentale("x", Variable))->setNomUnite("m");
    }
    Tpage* p = nouvellePage(n);
    for (int k = 0; k < n; ++k) {
      p->ValeurVar[0][k] = k * h;
      p->ValeurVar[1][k] = fx(k * h);
    }
    lie(p->Numero);
    return p;
  }

  static TresultatFeuille compile(std::vector<std::string> lignes) {
    return CompileFeuille(lignes);
  }

  // Value of quantity nom on row r of page p.
  static double val(const Tpage* p, const std::string& nom, int r) {
    return p->ValeurVar[IndexNom(nom)][r];
  }
};
