// The Euler window's iteration (CalculModeleEuler) over 10^6 steps of a
// falling body with drag
//   t[i]=t[i-1]+Δt, v[i]=v[i-1]+(g-k*v[i-1]^2)*Δt
// and of a 3-variable recurrence, a damped oscillator
//   t[i]=t[i-1]+Δt, x[i]=x[i-1]+v[i-1]*Δt, v[i]=v[i-1]-(w*w*x[i-1]+a*v[i-1])*Δt,
// compiled by the window's core from its model text, each beside the same
// loop written in C++.
#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "aide_memoire.h"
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

constexpr double g = 9.81, k = 0.5;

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
  }
  // Compiles the model text and gives the parameters their values.
  void charge(const std::vector<std::string>& memo,
              const std::vector<std::pair<std::string, double>>& valeurs) {
    fenetre->memo = memo;
    fenetre->poste(CalculCompile);
    fenetre->TraiteMessages();
    if (!fenetre->etatModele.test(ModeleDefini)) throw std::runtime_error("modèle non compilé");
    for (int p = 1; p <= NbreParametres[ParamNormal]; ++p) {
      const std::string& nom = parametres[rangParam(ParamNormal)][p]->nom;
      double v = 0;
      for (const auto& [n, x] : valeurs)
        if (n == nom) v = x;
      pages[1]->ValeurParam[ParamNormal][p] = v;
    }
  }
};

Document& document() {
  static Document d;
  return d;
}

void iteration(benchmark::State& state, const std::vector<double>& departsModeles) {
  TdepartsEuler departs;
  for (std::size_t m = 0; m < departsModeles.size(); ++m) departs.valeur[m + 1] = departsModeles[m];
  departs.x0 = 0;
  departs.pas = dt;
  for (auto _ : state) {
    grandeurs[IndexDeltaT]->valeurCourante = dt;
    CalculModeleEuler(Pas, &departs);
    benchmark::DoNotOptimize(modeles[departsModeles.size()]->valeurYEuler.back());
  }
  state.SetItemsProcessed(state.iterations() * Pas);
}

// Argument 1: the models compiled (the program's way); 0: their trees
// walked, as before they were compiled.
void BM_ChuteEuler(benchmark::State& state) {
  document().charge({"t[i]=t[i-1]+Δt", "v[i]=v[i-1]+(g-k*v[i-1]^2)*Δt"}, {{"g", g}, {"k", k}});
  RecurrencesCompilees(state.range(0) != 0);
  iteration(state, {0, 0});
  RecurrencesCompilees(true);
}
BENCHMARK(BM_ChuteEuler)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The same recurrence and storage (two vectors of Pas + 1 values) in C++.
void BM_ChuteCpp(benchmark::State& state) {
  std::vector<double> t, v;
  for (auto _ : state) {
    t.assign(Pas + 1, 0);
    v.assign(Pas + 1, 0);
    for (int i = 1; i <= Pas; ++i) {
      t[i] = t[i - 1] + dt;
      v[i] = v[i - 1] + (g - k * (v[i - 1] * v[i - 1])) * dt;
      if (!std::isfinite(t[i]) || !std::isfinite(v[i])) break;
    }
    benchmark::DoNotOptimize(v.back());
  }
  state.SetItemsProcessed(state.iterations() * Pas);
}
BENCHMARK(BM_ChuteCpp)->Unit(benchmark::kMillisecond);

void BM_CalculModeleEuler(benchmark::State& state) {
  document().charge({"t[i]=t[i-1]+Δt", "x[i]=x[i-1]+v[i-1]*Δt", "v[i]=v[i-1]-(w*w*x[i-1]+a*v[i-1])*Δt"},
                    {{"w", w}, {"a", a}, {"x0", 1}});
  RecurrencesCompilees(state.range(0) != 0);
  iteration(state, {0, 1, 0});
  RecurrencesCompilees(true);
}
BENCHMARK(BM_CalculModeleEuler)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The window's whole computation after a click (the iteration, its values
// kept by the window, the previous curves kept, the gaps to the data and
// the smoothed columns), the damped oscillator at 10^6 steps: to compare
// with BM_EulerCpp. octets_par_valeur: the peak memory of one more click
// above the memory before it, per value of the three models.
void BM_FenetreEuler(benchmark::State& state) {
  Document& d = document();
  d.charge({"t[i]=t[i-1]+Δt", "x[i]=x[i-1]+v[i-1]*Δt", "v[i]=v[i-1]-(w*w*x[i-1]+a*v[i-1])*Δt"},
           {{"w", w}, {"a", a}, {"x0", 1}});
  // Beyond the steps the window's counter offers, as the iteration bench.
  d.fenetre->nbrePas = Pas;
  for (auto _ : state) {
    d.fenetre->poste(CalculIteration);
    d.fenetre->TraiteMessages();
    benchmark::DoNotOptimize(d.fenetre->valeursEuler[3].back());
  }
  if (!pages[1]->ModeleCalcule) state.SkipWithError("calcul");
  state.SetItemsProcessed(state.iterations() * Pas);
  bench::RemetPicMemoire();
  const std::size_t avant = bench::MemoireProcessus("VmRSS");
  d.fenetre->poste(CalculIteration);
  d.fenetre->TraiteMessages();
  state.counters["octets_par_valeur"] = bench::OctetsParValeur(avant, 3.0 * (Pas + 1));
}
BENCHMARK(BM_FenetreEuler)->Unit(benchmark::kMillisecond);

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
