// Fixture of the variables graph window's core: the modelling fixture's
// engine and pages, and one window core whose callbacks are recorded.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "graph/stylesgraphe.h"
#include "graphwindow/graphevariab.h"
#include "modelling/aide_modelisation.h"

class GrapheVariabTest : public ModelisationTest {
protected:
  std::unique_ptr<TgrapheVariab> f;
  std::vector<int> calculsPostes;
  std::vector<int> redessins;
  int initsModele = 0;

  void SetUp() override {
    ModelisationTest::SetUp();
    f = std::make_unique<TgrapheVariab>();
    f->majFichierEnCours = false;
    f->modelisation.rappels.erreur = [this](const std::string& m, int a) { erreurs.emplace_back(m, a); };
    f->rappels.posteCalcul = [this](int c) { calculsPostes.push_back(c); };
    f->rappels.redessine = [this](int i) { redessins.push_back(i); };
    f->rappels.posteInitModele = [this] { ++initsModele; };
  }
  void TearDown() override {
    f.reset();
    ModelisationTest::TearDown();
  }

  // Slot s of graph 1: nomY against nomX on world w.
  void slot(int s, const std::string& nomX, const std::string& nomY, int w = 1) {
    TCoordonnee& c = f->G(1).coordonnee[static_cast<std::size_t>(s)];
    c.nomX = nomX;
    c.nomY = nomY;
    c.iMondeC = w;
  }
  // Rebuilds graph i's curves as the paint does.
  void construit(int i = 1) {
    f->G(i).courbes.clear();
    f->SetCoordonnee(i);
  }
  // The model text compiled and fitted on the current page.
  void ajuste(const std::vector<std::string>& lignes) {
    f->panneauModele = true;
    f->setLignesModele(lignes);
    f->WMCalcul(3);
  }
};
