// Fuzz target of the formula compiler with its unit inference, its
// uncertainty tree and its derivative, then the evaluation of each tree on
// every row of a small page.
//
// Input: one choice byte, then the formula text. The choice byte gives the
// order of a differential equation (byte % 3), whether the formula is a
// model to fit ((byte / 3) % 2), the angle mode ((byte / 6) % 2) and the
// unit-prefix option ((byte / 12) % 2); '0' chooses a plain definition.
#include <cstddef>
#include <cstdint>

#include "document/arbre.h"
#include "document/compilateur.h"
#include "document/evaluateur.h"
#include "document/grandeur.h"
#include "document/incertitude.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "document/unitecalc.h"
#include "computation/feuille.h"
#include "harnais.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "numeric/uniteker.h"

namespace {

constexpr int nbreLignes = 5;
constexpr double valeursT[nbreLignes] = {0, 1, 2, 3, 4};
constexpr double valeursX[nbreLignes] = {1.5, 2, -3, 0.25, 4};

// A page of five rows: t (s) and x (m) with uncertainties, a per-page
// constant c (kg); the page is current and bound.
void pageEssai() {
  auto* p = new Tpage;
  ++NbrePages;
  p->Numero = NbrePages;
  pages[NbrePages] = p;
  pageCourante = NbrePages;
  p->setNmes(nbreLignes);
  Tgrandeur* t = grandeurs[AjouteExperimentale("t", Variable)];
  Tgrandeur* x = grandeurs[AjouteExperimentale("x", Variable)];
  Tgrandeur* c = grandeurs[AjouteExperimentale("c", Constante)];
  t->setNomUnite("s");
  x->setNomUnite("m");
  c->setNomUnite("kg");
  p->AffecteVariableP(false);
  p->AffecteConstParam(false);
  for (int i = 0; i < nbreLignes; ++i) {
    const auto k = static_cast<std::size_t>(i);
    t->valeur[k] = valeursT[i];
    x->valeur[k] = valeursX[i];
    if (k < x->ValIncert.size()) x->ValIncert[k] = 0.1;
  }
  c->valeurCourante = 7;
}

// Every quantity of the document and iPage, as the calculation sheet allows.
TsetGrandeur permis() {
  TsetGrandeur s;
  for (int k = 0; k < NbreGrandeurs; ++k) s.set(static_cast<std::size_t>(k));
  s.set(IndexIPage);
  return s;
}

// Value of tree e on every row (NaN is a value like any other).
void evalue(const Telement* e) {
  if (!e) return;
  for (int i = 0; i < nbreLignes; ++i) {
    AffecteLigne(i);
    volatile double v = CalculElement(e);
    (void)v;
  }
}

// The engine and the page are made once (a page's columns are large); each
// input starts with the compiler's flags and the parameters cleared and the
// page's values written again. The page is made again when an input changed
// the document's quantities.
void prepare() {
  static bool pret = false;
  if (!pret || NbreGrandeurs != 3 || NbrePages != 1) {
    harnais::demarre();
    pageEssai();
    pret = true;
  }
  RazHooks();
  RazCompilateur();
  ViderParametres();
  pageCourante = 1;
  pages[1]->AffecteVariableP(false);
  pages[1]->AffecteConstParam(false);
  for (int i = 0; i < nbreLignes; ++i) {
    const auto k = static_cast<std::size_t>(i);
    grandeurs[0]->valeur[k] = valeursT[i];
    grandeurs[1]->valeur[k] = valeursX[i];
  }
  grandeurs[2]->valeurCourante = 7;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  prepare();
  const unsigned choix = donnees[0];
  const int ordre = static_cast<int>(choix % 3);
  const bool ajuste = (choix / 3) % 2 != 0;
  AngleEnDegre = (choix / 6) % 2 != 0;
  UniteSI = (choix / 12) % 2 != 0;

  Tfonction f;
  f.expression = std::string(harnais::texte(donnees + 1, taille - 1));
  f.depend = permis();
  int pos = 0, lon = 0;
  if (!f.compileF(pos, lon, ajuste, ParamNormal, ordre)) return 0;

  try {
    TuniteCalc u;
    u.CalcUnite(f.calcul);
  } catch (const EUniteError&) {
    // A unit mismatch only marks the unit incorrect.
  }
  evalue(f.calcul);

  Pelement incertitude = nullptr;
  ArbreIncertitude(f, incertitude);
  evalue(incertitude);
  LibereElement(incertitude);

  Pelement derivee = nullptr;
  TsetGrandeur dependance;
  f.DeriveeF(grandeurs[0], derivee, dependance);
  evalue(derivee);
  LibereElement(derivee);
  return 0;
}
