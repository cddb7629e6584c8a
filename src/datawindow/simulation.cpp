/*
 * Keeps the simulation box's texts in step with the pages' range for the control variable: bounds,
 * step and point count. InitSimulation gives the current page a usable range, ValideSimulation
 * takes one edited field and adjusts what depends on it, and AppliqueSimulation writes the range
 * to the pages and has them recomputed. Each finishes with AfficheSimulation, which rewrites the
 * texts from the page, so the page is the reference. feuille.MajSimulation is set by an edit and
 * cleared by an application.
 */
#include "datawindow/simulation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "computation/recalcul.h"
#include "datawindow/feuillecalcul.h"
#include "document/grandeur.h"
#include "document/lexeur.h"
#include "document/page.h"
#include "document/pagecourante.h"
#include "document/tables.h"
#include "numeric/entier.h"
#include "numeric/formatnombre.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"

namespace {

std::string general(double v, int chiffres) { return FormatGeneral(v, chiffres, 2, separateurDecimal); }

// A point count as the box's rule takes it: |n|, at least 16, at most 1048576.
int nombrePoints(long long n) {
  const long long a = n < 0 ? -n : n;
  return static_cast<int>(std::clamp<long long>(a, NmesSimulationMin, MaxPoints));
}

// NaN stands for "no first value"; InitSimulation then starts a fresh range from 0 to 1.
double premiereValeur(const Tpage& p) {
  return (NbreGrandeurs > 0 && p.nmes() > 0 && !p.ValeurVar[0].empty()) ? p.ValeurVar[0][0] : std::nan("");
}


}  // namespace

void TboiteSimulation::InitSimulation() {
  Tpage* p = PageCouranteOuRien();
  if (!p) return;
  visible = true;
  if (NbreGrandeurs > 0) {
    NomEdit = grandeurs[0]->nom;
    UniteEdit = grandeurs[0]->nomUnite();
  }
  const double premier = premiereValeur(*p);
  if (p->nmes() == 0 || std::isnan(premier)) {
    p->miniSimulation = 0;
    p->maxiSimulation = 1;
    remplissageExponentiel = false;
    p->setNmes(256);
  } else if (!p->BornesSimulationDeValeurs()) {
    // A single row gives no step: the range is then one unit wide.
    p->miniSimulation = premier;
    p->maxiSimulation = premier + 1;
  }
  AfficheSimulation();
}

void TboiteSimulation::AfficheSimulation() {
  if (ModeAcquisition != acqSimulation) return;
  Tpage* p = PageCouranteOuRien();
  if (!p) return;
  const double pas = p->DeltaSimulation();
  // The control variable's name and unit as the document has them now (a
  // rename elsewhere shows here).
  if (NbreGrandeurs > 0 && grandeurs[0]) {
    NomEdit = grandeurs[0]->nom;
    UniteEdit = grandeurs[0]->nomUnite();
  }
  NmesEdit = std::to_string(p->nmes());
  DeltaEdit = general(pas, 4);
  if (Tgrandeur* d = grandeurs[IndexDeltaT]) {
    // The document's own quantity is renamed, not just the label: Δt over t, or Coeff when the
    // filling is exponential.
    if (NbreGrandeurs > 0) d->nom = remplissageExponentiel ? std::string("Coeff") : "Δ" + grandeurs[0]->nom;
    DeltaLabel = d->nom;
  }
  if (Tgrandeur* f = grandeurs[IndexFrequence]) FreqEchLabel = "Echantillonnage : " + f->formatNomEtUnite(1 / pas, false);
  // Bounds get enough digits to tell neighbouring points apart: a Maxi 1000000 times the step
  // gives r = 6 and 7 digits, with 4 as the floor and 15 as the cap.
  const int r = arrondiEntier(std::log10(std::fabs(p->maxiSimulation / pas)));
  const int chiffres = r >= 3 ? std::min(r + 1, 15) : 4;
  MiniEdit = general(p->miniSimulation, chiffres);
  MaxiEdit = general(p->maxiSimulation, chiffres);
}

void TboiteSimulation::SimulationChange() {
  feuille.MajSimulation = true;
  DeltaEditActif = !LogBox;
}

// Reads the field named by champ, plus the count when MajNmes is pending. A bound or step that is
// no number gives false, while a bad point count is ignored and the page's count is shown again.
bool TboiteSimulation::ValideSimulation(Tchamp champ) {
  Tpage* p = PageCouranteOuRien();
  if (!p) return false;
  try {
    if (champ == Tchamp::maxi) p->maxiSimulation = GetFloat(MaxiEdit);
    if (champ == Tchamp::mini) p->miniSimulation = GetFloat(MiniEdit);
    if (champ == Tchamp::nmes || MajNmes) {
      long long n = 0;
      if (TexteEntier(NmesEdit, n)) p->setNmes(nombrePoints(n));
      MajNmes = false;
    }
    if (champ == Tchamp::mini) {
      if (NbreGrandeurs > 0 && !p->ValeurVar[0].empty()) p->ValeurVar[0][0] = p->miniSimulation;
      // The bounds are kept apart: Mini 5 with Maxi 3 makes Maxi 10, and 0 with 0, which doubling
      // cannot separate, makes Maxi 1.
      if (p->miniSimulation >= p->maxiSimulation) p->maxiSimulation = 2 * p->miniSimulation;
      if (p->miniSimulation == p->maxiSimulation) p->maxiSimulation = 1;
    }
    if (champ == Tchamp::maxi) {
      if (p->miniSimulation >= p->maxiSimulation) p->miniSimulation = p->maxiSimulation / 2;
      if (p->miniSimulation == p->maxiSimulation) p->miniSimulation = -1;
      // The points stop one step short of Maxi: from 0 to 16 with 16 points, the last one is 15.
      const int n = p->nmes();
      if (NbreGrandeurs > 0 && n > 0 && p->ValeurVar[0].size() >= static_cast<std::size_t>(n))
        p->ValeurVar[0][static_cast<std::size_t>(n - 1)] =
            p->maxiSimulation - (p->maxiSimulation - p->miniSimulation) / n;
    }
    if (champ == Tchamp::delta) {
      const double d = std::fabs(GetFloat(DeltaEdit));
      // A zero step gives no point count: refused like a bad text.
      if (!(d > 0) || !std::isfinite(d)) throw EGetFloatError("Nombre mal écrit");
      // The count is capped first, so that Maxi follows the points made.
      const double brut = (p->maxiSimulation - p->miniSimulation) / d;
      const int n = std::clamp(arrondiEntier(brut, NmesSimulationMin), NmesSimulationMin, MaxPoints);
      p->setNmes(n);
      // From 0 to 1, a step of 0.1 asks for 10 points, raised to 16, and Maxi becomes 1.6.
      p->maxiSimulation = p->miniSimulation + d * n;
    }
  } catch (const std::exception&) {
    return false;
  }
  AfficheSimulation();
  SimulationChange();
  return true;
}

void TboiteSimulation::AppliqueSimulation() {
  Tpage* courante = PageCouranteOuRien();
  if (!courante) return;
  feuille.CompilationEnCours = true;
  long long lu = 0;
  // The point count follows the box's rule (|n|, 16 .. 1048576); a text that
  // is no whole number keeps the page's count.
  const int n = TexteEntier(NmesEdit, lu) ? nombrePoints(lu) : std::max(courante->nmes(), NmesSimulationMin);
  // An unreadable bound falls back on the current page's values, and Maxi on one unit above Mini
  // when they give no range.
  double mini, maxi;
  try {
    mini = GetFloat(MiniEdit);
  } catch (const std::exception&) {
    mini = premiereValeur(*courante);
  }
  try {
    maxi = GetFloat(MaxiEdit);
  } catch (const std::exception&) {
    maxi = courante->BornesSimulationDeValeurs() ? courante->maxiSimulation : mini + 1;
  }
  auto regle = [&](Tpage& p, int numero) {
    p.Numero = numero;
    p.setNmes(n);
    p.maxiSimulation = maxi;
    p.miniSimulation = mini;
  };
  // With independent pages only the current one changes, keeping its number; otherwise all share
  // the range and are renumbered by position.
  if (PagesIndependantesCB) {
    regle(*courante, courante->Numero);
  } else {
    for (int i = 1; i <= NbrePages; ++i)
      if (pages[static_cast<std::size_t>(i)]) regle(*pages[static_cast<std::size_t>(i)], i);
  }
  remplissageExponentiel = LogBox;
  feuille.MajSimulation = false;
  feuille.CompilationEnCours = false;
  // A pending compilation takes the place of the recomputation; without one, or without a
  // callback, the pages are recomputed here.
  if (feuille.Recompiler && compileFeuille) {
    compileFeuille();
  } else {
    for (int i = 1; i <= NbrePages; ++i) {
      Tpage* p = pages[static_cast<std::size_t>(i)];
      if (!p || (PagesIndependantesCB && p != courante)) continue;
      RecalculP(*p);
      p->changeAdresse = false;
    }
    courante->AffecteVariableP(false);
    NotifieMaj(MajValeur);
  }
  MajNmes = false;
  AfficheSimulation();
}

void TboiteSimulation::Spin(bool haut) {
  long long n = 0;
  if (!TexteEntier(NmesEdit, n)) n = NmesSimulationMin;
  n = haut ? n * 2 : n / 2;
  n = std::clamp<long long>(n, 8, MaxPoints);
  NmesEdit = std::to_string(n);
  // No field is named in the call below, so this flag is what gets the count read. Halving 16
  // gives 8, which nombrePoints then brings back to 16.
  MajNmes = true;
  SimulationChange();
  ValideSimulation(Tchamp::aucun);
}

bool TboiteSimulation::ValideNom() {
  if (NbreGrandeurs == 0) return false;
  if (!NomCorrect(NomEdit, 0)) {
    AfficheErreur(messageErreurCompile);
    return false;
  }
  grandeurs[0]->nom = NomEdit;
  // Under exponential filling the step is called Coeff, which does not contain the variable's
  // name.
  if (!remplissageExponentiel && grandeurs[IndexDeltaT]) {
    grandeurs[IndexDeltaT]->nom = "Δ" + NomEdit;
    DeltaLabel = grandeurs[IndexDeltaT]->nom;
  }
  return true;
}

bool TboiteSimulation::ValideUnite() {
  if (NbreGrandeurs == 0) return false;
  Tgrandeur* g = grandeurs[0];
  // Correct is known only once the unit is set, so the question comes after and its answer is the
  // result.
  g->setNomUnite(UniteEdit);
  if (!g->Correct) return Confirmation(messageUniteNonReconnue, contexteAideUnite);
  return true;
}
