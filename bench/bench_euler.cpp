// The Euler window's iteration (CalculModeleEuler) of a 3-variable
// recurrence, a damped oscillator
//   t[i]=t[i-1]+Δt, x[i]=x[i-1]+v[i-1]*Δt, v[i]=v[i-1]-(w*w*x[i-1]+a*v[i-1])*Δt,
// over 10^6 steps, compiled by the window's core from its model text,
// beside the same loop written in C++.
#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "analysis/euler.h"
#include "computation/feuille.h"
#include "computation/recalcul.h"
#include "computation/valeursglobales.h"
#include "document/grandeur.h"
#include "document/modeles.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "editing/moteur.h"
#include "modelling/integrediff.h"

namespace {

constexpr int Pas = 1000000;
constexpr double w = 3, a = 0.2, dt = 10.0 / Pas;

struct Document {
  TgrapheEuler* fenetre = nullptr;
  Document() {
    DemarreCoeur();
    CreeModeles();
    for (const char* n : {"t", "x", "v"}) AjouteExperimentale(n, Variable);
    auto* page = new Tpage;
    pages[1] = page;
    NbrePages = 1;
    pageCourante = 1;
    page->Numero = 1;
    page->setNmes(11);
    for (int j = 0; j <= 10; ++j) {
      page->ValeurVar[0][j] = j;
      page->ValeurVar[1][j] = std::cos(w * j);
      page->ValeurVar[2][j] = -w * std::sin(w * j);
    }
    page->AffecteVariableP(false);
    page->AffecteConstParam(false);
    fenetre = new TgrapheEuler;
    fenetre->memo = {"t[i]=t[i-1]+Δt", "x[i]=x[i-1]+v[i-1]*Δt", "v[i]=v[i-1]-(w*w*x[i-1]+a*v[i-1])*Δt"};
    fenetre->poste(CalculCompile);
    fenetre->TraiteMessages();
    if (!fenetre->etatModele.test(ModeleDefini)) throw std::runtime_error("modèle non compilé");
    for (int k = 1; k <= NbreParametres[ParamNormal]; ++k) {
      const std::string& nom = parametres[rangParam(ParamNormal)][k]->nom;
      double v = 0;
      if (nom == "w") v = w;
      if (nom == "a") v = a;
      if (nom == "x0") v = 1;
      page->ValeurParam[ParamNormal][k] = v;
    }
  }
};

Document& document() {
  static Document d;
  return d;
}

void BM_CalculModeleEuler(benchmark::State& state) {
  Document& d = document();
  TdepartsEuler departs;
  departs.valeur = {0, 0, 1, 0, 0};
  departs.x0 = 0;
  departs.pas = dt;
  for (auto _ : state) {
    grandeurs[IndexDeltaT]->valeurCourante = dt;
    CalculModeleEuler(Pas, &departs);
    benchmark::DoNotOptimize(modeles[3]->valeurYEuler.back());
  }
  (void)d;
  state.SetItemsProcessed(state.iterations() * Pas);
}
BENCHMARK(BM_CalculModeleEuler)->Unit(benchmark::kMillisecond);

// The same recurrence and storage (three vectors of Pas + 1 values) in C++.
void BM_EulerCpp(benchmark::State& state) {
  std::vector<double> t, x, v;
  for (auto _ : state) {
    t.assign(Pas + 1, 0);
    x.assign(Pas + 1, 0);
    v.assign(Pas + 1, 0);
    x[0] = 1;
    for (int i = 1; i <= Pas; ++i) {
      t[i] = t[i - 1] + dt;
      x[i] = x[i - 1] + v[i - 1] * dt;
      v[i] = v[i - 1] - (w * w * x[i - 1] + a * v[i - 1]) * dt;
      if (!std::isfinite(t[i]) || !std::isfinite(x[i]) || !std::isfinite(v[i])) break;
    }
    benchmark::DoNotOptimize(v.back());
  }
  state.SetItemsProcessed(state.iterations() * Pas);
}
BENCHMARK(BM_EulerCpp)->Unit(benchmark::kMillisecond);

}  // namespace
