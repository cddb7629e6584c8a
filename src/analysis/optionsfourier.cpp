/*
 * Converts between the values shown in the Fourier dialogs and those the program computes with,
 * and moves the dialog's settings to and from the globals. ReglagesCommuns fills the structure a
 * dialog starts from. AppliqueOptionsFourier sends it back through AppliqueReglagesCommuns, then
 * updates the window's two graphs and flags what must be recomputed.
 */
#include "analysis/optionsfourier.h"

#include <algorithm>
#include <cmath>

#include "analysis/grapheFFT.h"
#include "graph/reglagestrace.h"
#include "numeric/dossiers.h"
#include "numeric/fft.h"
#include "numeric/litnombre.h"
#include "numeric/pics.h"

int MiniDecibelEnDB(double ratio) {
  // The negated test also catches NaN. A ratio of 0.001 gives -60 dB.
  if (!(ratio > 0) || !std::isfinite(ratio)) return 0;
  return static_cast<int>(std::lround(20 * std::log10(ratio)));
}

int PasMiniDecibel(int dB, bool monte) {
  // The limit is tested before the step, so a value off the tens can end beyond it: 195 goes to
  // 205, then stays there.
  if (monte) return dB < 200 ? dB + 10 : dB;
  return dB > -200 ? dB - 10 : dB;
}

double RatioMiniDecibel(int dB) { return std::pow(10.0, dB / 20.0); }

int PrecisionPourMille(double precision) {
  // NaN would pass through clamp and leave lround without a defined result, so 50, that is 0.05,
  // stands in for it.
  if (!std::isfinite(precision)) return 50;
  return static_cast<int>(std::lround(std::clamp(precision, 0.0, 1.0) * 1000));
}

double PrecisionDePourMille(int pourMille) { return pourMille / 1000.0; }

namespace {

bool lit(const std::string& t, double& x) {
  try {
    x = GetFloat(t);
  } catch (const EGetFloatError&) {
    return false;
  }
  return std::isfinite(x);
}

}  // namespace

void LimitesManuelles(const std::string& texteMin, const std::string& texteMax, double& fmin,
                      double& fmax) {
  if (!lit(texteMin, fmin)) fmin = 1;
  // Needs fmin already settled: with "5" and an unreadable upper text the limits are 5 and 500. A
  // negative lower limit of -2 gives -200, which the swap below puts first.
  if (!lit(texteMax, fmax)) fmax = 100 * fmin;
  if (fmax < fmin) std::swap(fmin, fmax);
}

TreglagesFourierCommuns ReglagesCommuns() {
  return {NbreHarmAff, PrecisionFFT, FenetreFFT, complementZeroFFT, Periodique, WidthEcran};
}

void AppliqueReglagesCommuns(const TreglagesFourierCommuns& r) {
  NbreHarmAff = r.nbreHarmAff;
  PrecisionFFT = r.precisionFFT;
  FenetreFFT = r.fenetreFFT;
  complementZeroFFT = r.complementZeroFFT;
  Periodique = r.periodique;
  WidthEcran = r.widthEcran;
}

void PrendReglagesFourier(bool optimiseNbreHarm, bool harmoniques, bool reglePeriode) {
  OptimiseNbreHarm = optimiseNbreHarm;
  harmoniquesAff = harmoniques;
  ReglePeriode = reglePeriode;
}

void AppliqueOptionsFourier(TgrapheFFT& f, const TchoixOptionsFourier& c) {
  harmoniquesAff = c.harmoniquesAff;
  OptimiseNbreHarm = c.optimiseNbreHarm;
  f.enveloppeSpectre = c.enveloppe;
  f.OrdonneeDialogue = c.ordonnee;
  decalageSpectres = c.decalageSpectres;
  ReglePeriode = c.reglePeriode;
  AppliqueReglagesCommuns(c.communs);
  DecadedB = f.decibelSonagramme ? f.decadeSonagramme : 0;
  for (TgrapheKor* g : {&f.GrapheFrequence, &f.GrapheTemps}) {
    if (c.analyseur) g->OptionGraphe.set(OgAnalyseurLogique);
    else g->OptionGraphe.reset(OgAnalyseurLogique);
    g->superposePage = c.superposePages;
  }
  TgrapheKor& g = f.GrapheFrequence;
  // The flags start afresh here. gmXY joins them only if the list differs, so the comparison must
  // come before ListeY is replaced, and the copy to the time graph comes last.
  g.modif.reset();
  g.modif.set(gmEchelle);
  f.ContinuInclus = c.continu;
  g.monde[1].Graduation = c.decibel && !f.sonagramme ? gdB : gLin;
  g.monde[1].MinidB = c.miniDecibel;
  f.ordonneeFFTgr = f.OrdonneeDialogue;
  std::vector<std::string> liste = c.quantites;
  if (liste.size() > MaxOrdonnees) liste.resize(MaxOrdonnees);
  if (liste.empty() && !c.premiere.empty()) liste.push_back(c.premiere);
  if (liste != f.ListeY) g.modif.set(gmXY);
  f.ListeY = liste;
  f.GrapheTemps.modif = g.modif;
}

bool FixeFreqSonMax(double f) {
  if (!(f > 0)) return false;
  FreqSonMax = f;
  return true;
}
