// Shared pieces of the graph engine tests: the graph settings and hooks
// reset for each test, and a drawing surface with fixed text metrics that
// records what it is given.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "docfiles/configfenetres.h"
#include "docfiles/ecritkw3.h"
#include "graph/dessingraphe.h"
#include "graph/graphker.h"
#include "graph/stylesgraphe.h"
#include "numeric/dossiers.h"
#include "numeric/fmath.h"
#include "numeric/hooks.h"
#include "numeric/options.h"
#include "numeric/modules.h"

namespace aide_graphe {

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double Inf = std::numeric_limits<double>::infinity();

// Text of n characters: 7 pixels per character, 14 pixels high.
class TsurfaceFixe : public TsurfaceDessin {
public:
  struct Texte {
    int x, y;
    std::string s;
    bool opaque;
    TPinceau pinceau;
  };
  void setPlume(const TPlume& p) override { plumes.push_back(p); }
  void setPinceau(const TPinceau& p) override { pinceau = p; }
  void setTexteOpaque(bool o) override { opaque = o; }
  TPoint TailleTexte(std::string_view t) override { return {7 * static_cast<int>(t.size()), 14}; }
  int OrientationFonte() const override { return orientation; }
  void EcritTexte(int x, int y, std::string_view t) override {
    textes.push_back({x, y, std::string(t), opaque, pinceau});
  }
  void Ligne(int, int, int, int) override { ++lignes; }
  int PixelsParPouceX() const override { return ppx; }
  int PixelsParPouceY() const override { return ppy; }

  std::vector<TPlume> plumes;
  std::vector<Texte> textes;
  TPinceau pinceau;
  bool opaque = false;
  int orientation = 0;
  int lignes = 0;
  int ppx = 96, ppy = 96;
};

class GrapheTest : public ::testing::Test {
protected:
  void SetUp() override { RazCoeur(); }
  void TearDown() override { RazCoeur(); }
};

// World m of g set by hand: pixel = a * value + b, values mini..maxi.
inline void MondeLineaire(TgrapheKor& g, int m, double a, double b, double mini, double maxi,
                          Tgraduation grad = gLin) {
  Tmonde& w = g.monde[static_cast<std::size_t>(m)];
  w.a = a;
  w.b = b;
  w.mini = mini;
  w.maxi = maxi;
  w.miniInt = -100000;
  w.maxiInt = 100000;
  w.defini = true;
  w.Graduation = grad;
}

}  // namespace aide_graphe
