// Fixture of the compiler tests: a page of five rows with the variables t
// (first quantity) and x, a per-page constant c, and helpers that compile a
// formula and evaluate it on a row.
#pragma once
#include <string>

#include "document/aide_document.h"
#include "document/compilateur.h"
#include "document/derivee.h"

class CompilateurTest : public DocumentTest {
protected:
  static constexpr double valeursT[5] = {0, 1, 2, 3, 4};
  static constexpr double valeursX[5] = {1.5, 2, -3, 0.25, 4};
  Tgrandeur* t = nullptr;
  Tgrandeur* x = nullptr;
  Tgrandeur* c = nullptr;
  Tpage* page = nullptr;

  void SetUp() override {
    DocumentTest::SetUp();
    page = nouvellePage(5);
    t = G(AjouteExperimentale("t", Variable));
    x = G(AjouteExperimentale("x", Variable));
    c = G(AjouteExperimentale("c", Constante));
    lie(1);
    for (int i = 0; i < 5; ++i) {
      t->valeur[i] = valeursT[i];
      x->valeur[i] = valeursX[i];
    }
    c->valeurCourante = 7;
  }
  void TearDown() override {
    // Parameter bindings of slots 101..120 are not owners; they are dropped
    // before the engine frees the parameter objects.
    DocumentTest::TearDown();
  }

  // Every quantity of the document and iPage, as the calculation sheet allows.
  static TsetGrandeur permisFeuille() {
    TsetGrandeur s;
    for (int k = 0; k < NbreGrandeurs; ++k) s.set(k);
    s.set(IndexIPage);
    return s;
  }

  // Compiles texte in f; true on success.
  static bool compile(Tfonction& f, const std::string& texte, int& pos, int& lon,
                      bool ajuste = false, int ordre = 0) {
    f.expression = texte;
    f.depend = permisFeuille();
    return f.compileF(pos, lon, ajuste, ParamNormal, ordre);
  }

  // Value of texte on row ligne (NaN and a failure when it does not compile).
  static double valeur(const std::string& texte, int ligne = 0) {
    Tfonction f;
    int pos = 0, lon = 0;
    if (!compile(f, texte, pos, lon)) {
      ADD_FAILURE() << texte << " : " << messageErreurCompile << " at " << pos;
      return NaNd;
    }
    AffecteLigne(ligne);
    return CalculElement(f.calcul);
  }
};
