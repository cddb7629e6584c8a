/*
 * Computes and stores the spectra of a page's variables, and recomputes the columns that rest on
 * them. An entry point first makes sure the variable's vectors exist, then hands the page's
 * columns to SpectreFourier; the spectrum goes into the page, the frequency axis into the quantity
 * at IndexFrequence and the time axis into a vector shared by the file. GenereSpectreFourierP
 * resolves the sort variable itself, while CalculFourierP uses the one already set.
 */
#include "computation/fourierpage.h"

#include <algorithm>
#include <new>

#include "computation/feuille.h"
#include "document/grandeur.h"
#include "computation/recalcul.h"
#include "numeric/vecteur.h"

namespace {

bool slotValide(int index) { return index >= 0 && index < NbreSlots; }

// One vector serves all pages and variables, so a reference obtained from TempsFourier shows the
// latest transform, not the one it was read after.
TVecteur tempsFourier;

// Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
void libere(TVecteur& v) { TVecteur().swap(v); }

// Column of the sort variable on page p (nullptr when it has none).
int indexTriFourier() {
  const int t = indexVarTri;
  return (t >= 0 && t < NbreGrandeurs) ? t : 0;
}

// The transform of variable index over rows debut..fin of page p.
void transforme(Tpage& p, int index, int debut, int fin, TcalculFFT calcul) {
  Tgrandeur* f = grandeurs[IndexFrequence];
  const int tri = indexTriFourier();
  if (!f || !slotValide(index) || NbreGrandeurs == 0) return;
  // The resampled time axis goes apart, never into a column of the page
  // (a line drawn through the smoothed values would follow it).
  SpectreFourier(debut, fin, p.NmesMax, p.NbreFFT, p.PeriodeFFT, p.ValeurVar[tri],
                 p.ValeurVar[index], f->valeur.vecteur(), tempsFourier,
                 p.FenetreFourier[index], p.FFTreel[index], p.FFTimag[index], p.FFTampl[index],
                 calcul);
}

// Callers check index >= 0 first; a slot beyond NbreGrandeurs has no quantity and gives false.
bool estDefinitionFiltre(int index) {
  const Tgrandeur* g = index < NbreGrandeurs ? grandeurs[index] : nullptr;
  return g && g->fonct.genreC == g_definitionFiltre;
}

}  // namespace

const TVecteur& TempsFourier() { return tempsFourier; }

bool SpectreExisteP(const Tpage& p, int index) {
  return slotValide(index) && !p.FFTreel[index].empty() && !p.FFTimag[index].empty() &&
         !p.FFTampl[index].empty();
}

void NewFourierP(Tpage& p, int index) {
  if (!slotValide(index) || SpectreExisteP(p, index)) return;
  const std::size_t n = static_cast<std::size_t>(p.NmesMax) + 1;
  try {
    p.FFTreel[index].assign(n, 0.0);
    p.FFTimag[index].assign(n, 0.0);
    p.FFTampl[index].assign(n, 0.0);
    p.FenetreFourier[index].assign(n, 0.0);
  } catch (const std::bad_alloc&) {
    // Drops whatever was assigned before the failure, so SpectreExisteP answers false and callers
    // stop there.
    LibereFourierP(p, index);
    return;
  }
  if (Tgrandeur* g = index < NbreGrandeurs ? grandeurs[index] : nullptr) {
    g->valeurR.lie(p.FFTreel[index]);
    g->valeurI.lie(p.FFTimag[index]);
    g->valeurA.lie(p.FFTampl[index]);
  }
}

void LibereFourierP(Tpage& p, int index) {
  if (!slotValide(index)) return;
  libere(p.FFTreel[index]);
  libere(p.FFTimag[index]);
  libere(p.FFTampl[index]);
  libere(p.FenetreFourier[index]);
}

// The checks precede the writes, so a refused page keeps its former period and axis. With 5 rows
// at t = 0..4, PeriodeFFT = 4/4*5 = 5, NbreFFT = 8, and f runs 0, 0.2 .. 0.8 over 5 entries.
void AxeFrequenceFiltreP(Tpage& p) {
  const int N = p.nmes();
  Tgrandeur* f = grandeurs[IndexFrequence];
  if (N < 2 || !f || NbreGrandeurs == 0) return;
  const TVecteur& t = p.ValeurVar[indexTriFourier()];
  if (t.size() < static_cast<std::size_t>(N)) return;
  p.PeriodeFFT = (t[N - 1] - t[0]) / (N - 1) * N;
  p.NbreFFT = Puissance2Sup(N);
  TVecteur& fr = f->valeur.vecteur();
  AlloueVecteur(fr, p.NbreFFT / 2 + 1);
  for (int i = 0; i <= p.NbreFFT / 2; ++i) fr[i] = i / p.PeriodeFFT;
}

void GenereSpectreFourierP(Tpage& p, int index) {
  if (!slotValide(index)) return;
  try {
    AffecteVarTri();
    NewFourierP(p, index);
    if (!SpectreExisteP(p, index)) return;  // no memory for it
    const int N = p.nmes();
    if (p.finFFT > N - 1) p.finFFT = N - 1;
    // The difference must reach 8: rows 10..18 are kept, 10..17 become the whole page.
    if (p.debutFFT < 0 || p.finFFT - p.debutFFT < 8) {
      p.debutFFT = 0;
      p.finFFT = N - 1;
    }
    if (estDefinitionFiltre(index)) {
      AxeFrequenceFiltreP(p);
      return;
    }
    p.iRaie1[index] = 1;
    transforme(p, index, p.debutFFT, p.finFFT, c_spectre);
  } catch (const std::bad_alloc&) {
    // stops without message
  }
}

void CalculFourierP(Tpage& p, int index, TcalculFFT calcul) {
  if (!slotValide(index)) return;
  try {
    NewFourierP(p, index);
    if (!SpectreExisteP(p, index)) return;
    transforme(p, index, 0, p.nmes() - 1, calcul);
  } catch (const std::bad_alloc&) {
  }
}

void RecalculFourierP(Tpage& p) {
  p.AffecteConstParam(false);
  p.AffecteVariableP(false);
  if (p.finFFT == -1) AffecteNbreFFT(p);
  TsetGrandeur recalculees;
  // A single ascending pass: a dependent is caught through depend only when its source has a lower
  // index. If 3 is a filter and 5 depends on it, bit 3 is set before 5 is tested.
  for (int k = 0; k < NbreGrandeurs; ++k) {
    const Tgrandeur* g = grandeurs[k];
    if (!g) continue;
    bool aRecalculer = (g->fonct.depend & recalculees).any();
    if (g->genreG == Variable) {
      switch (g->fonct.genreC) {
        case g_filtrage:
        case g_definitionFiltre:
        case g_retardCorr:
        case g_enveloppe:
        case g_harmonique:
        case g_correlation:
        case g_decalage: aRecalculer = true; break;
        default: break;
      }
    }
    if (!aRecalculer) continue;
    calcColonneP(p, k, false);
    recalculees.set(static_cast<std::size_t>(k));
  }
  p.ModifiedP = false;
}
