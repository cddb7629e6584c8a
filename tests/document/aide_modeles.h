// Fixture of the model tests: a page of n rows with the experimental
// variables t (first quantity), x and y, the 16 models created, and a
// helper that compiles a model line into modeles[m].
#pragma once
#include <string>
#include <vector>

#include "document/aide_document.h"
#include "document/compilateur.h"
#include "computation/feuille.h"
#include "document/modeles.h"

class ModeleTest : public DocumentTest {
protected:
  Tgrandeur* t = nullptr;
  Tgrandeur* x = nullptr;
  Tgrandeur* y = nullptr;
  Tpage* page = nullptr;

  void prepare(int n) {
    page = nouvellePage(n);
    t = G(AjouteExperimentale("t", Variable));
    x = G(AjouteExperimentale("x", Variable));
    y = G(AjouteExperimentale("y", Variable));
    lie(1);
  }

  void SetUp() override {
    DocumentTest::SetUp();
    CreeModeles();
    prepare(5);
    for (int i = 0; i < 5; ++i) {
      t->valeur[i] = i;
      x->valeur[i] = 10 * i + 1;
      y->valeur[i] = 2 * i;
    }
  }
  void TearDown() override {
    LibereModeles();
    DocumentTest::TearDown();
  }

  // Compiles the line into model m; reports the error when it fails.
  static bool compileModele(int m, const std::string& ligne, int& pos, int& lon) {
    return modeles[m]->compileM(ligne, pos, lon);
  }
  static bool compileModele(int m, const std::string& ligne) {
    int pos = 0, lon = 0;
    const bool ok = modeles[m]->compileM(ligne, pos, lon);
    if (!ok) ADD_FAILURE() << ligne << " : " << messageErreurCompile << " at " << pos;
    return ok;
  }
  // Value of parameter k of the model kind.
  static void fixeParam(int k, double v) {
    parametres[rangParam(ParamNormal)][k]->valeurCourante = v;
  }
};
