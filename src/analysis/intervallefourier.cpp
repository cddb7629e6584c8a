/*
 * Chooses the span of samples, debutFFT to finFFT inclusive, that a page offers to its Fourier
 * transform. A span comes from a mouse drag, a typed duration, a detected period, the whole page
 * or one-sample steps at either end. The drag and the duration are turned into indices through the
 * time vector, then widened by a shared helper. Both refuse a page too short before writing to it,
 * so a failure leaves the old span.
 */
#include "analysis/intervallefourier.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "numeric/filtres.h"
#include "numeric/hooks.h"
#include "numeric/litnombre.h"

namespace {

// Samples of page p that t really holds.
int echantillons(const Tpage& p, const TVecteur& t) {
  return std::min(p.nmes(), static_cast<int>(t.size()));
}

// The span widened to 32 intervals, inside the page of n samples.
void elargit(Tpage& p, int n) {
  // Needs n of at least IntervallesMinimaux + 1. With n = 40, a span 10..12 would end at 42, so it
  // becomes 7..39.
  if (p.finFFT >= p.debutFFT + IntervallesMinimaux) return;
  if (p.debutFFT < n / 2) {
    p.finFFT = p.debutFFT + IntervallesMinimaux;
    if (p.finFFT > n - 1) {
      p.finFFT = n - 1;
      p.debutFFT = p.finFFT - IntervallesMinimaux;
    }
  } else {
    p.debutFFT = p.finFFT - IntervallesMinimaux;
    if (p.debutFFT < 0) {
      p.debutFFT = 0;
      p.finFFT = IntervallesMinimaux;
    }
  }
}

}  // namespace

int LargeurMinimaleIntervalle(int largeur, int nmes) {
  if (nmes <= 0) return largeur;
  // Pixels covered by 16 samples: 800 pixels for 400 samples give 32.
  return static_cast<int>(std::lround(16.0 * largeur / nmes));
}

bool RelacheIntervalle(Tpage& p, const TVecteur& t, double t1, double t2) {
  const int n = echantillons(p, t);
  if (n < IntervallesMinimaux + 1) {
    AfficheErreur(messageIntervalleImpossible);
    return false;
  }
  if (t2 < t1) std::swap(t1, t2);
  const double d = t2 - t1;
  int debut = 0;
  while (debut < n - 1 && t[static_cast<std::size_t>(debut)] < t1) ++debut;
  // The width is counted again from the sample retained, and the end is strict: with a step of 1,
  // 9.6 to 49.6 gives 10..49, 40 samples without the first of the next period.
  const double fin = t[static_cast<std::size_t>(debut)] + d;
  int f = n - 1;
  while (f > debut && !(t[static_cast<std::size_t>(f)] < fin)) --f;
  p.debutFFT = debut;
  p.finFFT = f;
  elargit(p, n);
  return true;
}

bool DebutMoins(Tpage& p) {
  if (p.debutFFT <= 0) return false;
  --p.debutFFT;
  return true;
}

bool DebutPlus(Tpage& p) {
  if (!(p.debutFFT < p.finFFT - IntervallesMinimaux)) return false;
  ++p.debutFFT;
  return true;
}

bool FinPlus(Tpage& p) {
  if (!(p.finFFT < p.nmes() - 1)) return false;
  ++p.finFFT;
  return true;
}

bool FinMoins(Tpage& p) {
  if (!(p.debutFFT + IntervallesMinimaux < p.finFFT)) return false;
  --p.finFFT;
  return true;
}

bool ValidePeriodeFFT(Tpage& p, const TVecteur& t, const std::string& texte,
                      const std::string& symboleUnite) {
  std::string s = texte;
  if (!symboleUnite.empty()) {
    const std::size_t k = s.find(symboleUnite);
    if (k != std::string::npos) s.erase(k);
  }
  double d = 0;
  try {
    d = GetFloat(s);
  } catch (const EGetFloatError& e) {
    AfficheErreur(e.what());
    return false;
  }
  const int n = echantillons(p, t);
  // Written as !(d > 0) so that NaN is refused too.
  if (!(d > 0) || !std::isfinite(d) || n < 2) {
    AfficheErreur("Durée incorrecte");
    return false;
  }
  if (n < IntervallesMinimaux + 1) {
    AfficheErreur(messageIntervalleImpossible);
    return false;
  }
  const double te = t[1] - t[0];
  int debut = std::clamp(p.debutFFT, 0, n - 1);
  // One step less, as N samples last N steps: 40 from sample 10 at step 1 ends at 49.
  double fin = t[static_cast<std::size_t>(debut)] + d - te;
  if (fin > t[static_cast<std::size_t>(n) - 1]) {
    debut = 0;
    fin = t[0] + d - te;
  }
  int f = n - 1;
  while (f >= 1 && t[static_cast<std::size_t>(f)] > fin) --f;
  p.debutFFT = debut;
  p.finFFT = std::max(f, debut);
  elargit(p, n);
  return true;
}

void IntervalleTout(Tpage& p) {
  p.debutFFT = 0;
  p.finFFT = p.nmes() - 1;
}

void IntervallePeriode(Tpage& p, const TVecteur& y) {
  const int n = std::min(p.nmes(), static_cast<int>(y.size()));
  int debut = 0, fin = n - 1;
  CherchePeriode(std::span<const double>(y.data(), static_cast<std::size_t>(std::max(n, 0))), n, debut, fin);
  // The start is clamped first, being the lower bound for the end.
  p.debutFFT = std::clamp(debut, 0, std::max(n - 1, 0));
  p.finFFT = std::clamp(fin, p.debutFFT, std::max(n - 1, 0));
}
