// Fixture of the variables graph window's core: the modelling fixture's
// engine and pages, and one window core whose callbacks are recorded.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "graph/stylesgraphe.h"
#include "graphwindow/graphevariab.h"
#include "modelling/aide_modelisation.h"
#include "numeric/hooks.h"

class GrapheVariabTest : public ModelisationTest {
protected:
  std::unique_ptr<TgrapheVariab> f;
  std::vector<TcodeCalcul> calculsPostes;
  std::vector<int> redessins;
  int initsModele = 0;

  void SetUp() override {
    ModelisationTest::SetUp();
    f = std::make_unique<TgrapheVariab>();
    f->majFichierEnCours = false;
    f->modelisation.rappels.erreur = [this](const std::string& m, int a) { erreurs.emplace_back(m, a); };
    f->rappels.posteCalcul = [this](TcodeCalcul c) { calculsPostes.push_back(c); };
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
  // World m of a graph set by hand: pixel = a * value + b, limits 0..100.
  static void mondeLineaire(TgrapheKor& g, int m, double a, double b, Tgraduation grad = gLin) {
    Tmonde& w = g.monde[static_cast<std::size_t>(m)];
    w.a = a;
    w.b = b;
    w.mini = 0;
    w.maxi = 100;
    w.miniInt = -100000;
    w.maxiInt = 100000;
    w.defini = true;
    w.Graduation = grad;
  }
  // Update notifications of that code in the hooks' journal.
  static std::size_t compteMaj(int code) {
    std::size_t n = 0;
    for (const auto& e : journalHooks().entrees)
      if (e.genre == TJournalHooks::Genre::maj && e.contexte == code) ++n;
    return n;
  }
  // A page of n points (t = 10 k, y = 5 k) drawn on graph 1 as its first
  // ordinate slot: pixel = (100 + t, 300 - y).
  TVecteur xDessin, yDessin;
  void pageDessinee(int n) {
    std::vector<double> ct, cy;
    for (int k = 0; k < n; ++k) {
      ct.push_back(10.0 * k);
      cy.push_back(5.0 * k);
    }
    pageDe({"t", "y"}, {"s", "m"}, {ct, cy});
    xDessin = ct;
    yDessin = cy;
    TgrapheKor& g = f->G(1);
    mondeLineaire(g, 0, 1, 100);
    mondeLineaire(g, 1, -1, 300);
    g.monde[0].Axe = grandeurs[0];
    g.monde[1].Axe = grandeurs[1];
    g.LimiteCourbe = TRect{100, 100, 300, 300};
    g.LimiteFenetre = TRect{0, 0, 400, 400};
    g.LargCarac = 8;
    g.HautCarac = 12;
    g.coordonnee[1].codeX = 0;
    g.coordonnee[1].codeY = 1;
    g.NbreOrdonnee = 1;
    TCourbe* c = g.AjouteCourbe(xDessin, yDessin, 1, n, grandeurs[0], grandeurs[1], 1);
    c->CourbeExp = true;
    g.monde[0].defini = true;
    g.monde[1].defini = true;
    g.grapheOK = true;
  }

  // The model text compiled and fitted on the current page.
  void ajuste(const std::vector<std::string>& lignes) {
    f->panneauModele = true;
    f->setLignesModele(lignes);
    f->WMCalcul(TcodeCalcul::ajuste);
  }
};
