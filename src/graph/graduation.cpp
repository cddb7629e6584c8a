// Graduation of a world: tick step, minor intervals, first tick, label
// digits and common power of ten; label of one tick.
#include <algorithm>
#include <cmath>
#include <limits>

#include "document/grandeur.h"
#include "graph/formatdate.h"
#include "graph/graphker.h"
#include "numeric/dossiers.h"
#include "numeric/entier.h"
#include "numeric/formatnombre.h"
#include "numeric/options.h"
#include "numeric/reels.h"

namespace {

// Steps of a labelled interval, times a power of ten.
constexpr double pasGraduation[6] = {0.1, 0.2, 0.5, 1, 2, 5};

// floor and ceiling of log10 v as integers; 0 when the logarithm is not finite.
int plancherLog(double v) {
  const double l = std::log10(v);
  return std::isfinite(l) ? plancherEntier(l) : 0;
}
int plafondLog(double v) {
  const double l = std::log10(v);
  return std::isfinite(l) ? -plancherEntier(-l) : 0;
}
// Index into pasGraduation of the labelled step for a reduced range r.
int indicePas(double r, double seuil) {
  // Takes the finest step that cuts r into fewer than seuil intervals, or 5 if none does. With r =
  // 3.7 and seuil = 10, 0.1 gives 37 and 0.2 gives 18.5, so 0.5 (7.4) wins with index 2.
  int i = 0;
  while (i <= 4 && r / pasGraduation[i] >= seuil) ++i;
  return i;
}
// Delphi's Frac: the part after the point, with the sign of x.
double frac(double x) { return x - std::trunc(x); }

bool estDate(TnombreFormat f) { return f == fDateTime || f == fDate || f == fTime; }

}  // namespace

// Tries the rules in order: imposed unit, missing limits, duration, date, radians or degrees, then
// decimal steps. The special rules fill the fields themselves and return, so the resets at the top
// must come first.
void Tmonde::setDelta(bool grandAxe) {
  graduationPiActive = false;
  NbreDecimal = 0;
  int e = 0;
  Fexposant = 1;
  erreurGraduation = false;
  if (!Axe || Axe->UniteGrapheImposee) {
    setDeltaImpose();
    return;
  }
  if (!std::isfinite(mini) || !std::isfinite(maxi)) {
    // No finite limits: no finite step, the axis draws no ticks.
    deltaAxe = NaN;
    pointDebut = NaN;
    return;
  }
  double M;
  if (Graduation == gInv) M = std::fabs(maxi > 0 ? 1 / maxi : 1 / mini);
  else if (Orthonorme) M = std::max(std::fabs(miniOrtho), std::fabs(maxiOrtho));
  else M = std::max(std::fabs(mini), std::fabs(maxi));

  if (Axe->FormatU == fLongueDuree) {
    Nticks = 1;
    regleDuree();
    return;
  }
  if (estDate(Axe->FormatU)) {
    Nticks = 1;
    regleDate();
    return;
  }
  autoTick = autoTick || Graduation == gLog || Graduation == gInv;

  double pas = 0;
  int i = -1;
  if (!autoTick) {
    deltaAxe = std::fabs(deltaAxe);
    // A fixed step is kept if it cuts the range into 2 to 64 parts; otherwise autoTick stays on
    // from here and erreurGraduation records the refusal.
    const int n = arrondiEntier((maxi - mini) / deltaAxe, 0);
    if (n > 64 || n < 2) {
      autoTick = true;
      erreurGraduation = true;
    } else {
      e = plancherLog(deltaAxe);
      if ((maxi - mini) * PuissanceDix(-e) > 100) ++e;
      Nticks = std::clamp(Nticks, 1, 5);
      pas = deltaAxe;
    }
  }
  if (autoTick) {
    if (GraduationPi && !Polaire) {
      const std::string& u = Axe->nomUnite();
      if (u == "rad" && M > 0.8 && M < 100) {
        Nticks = 1;
        reglePi();
        return;
      }
      if (u == "\u00B0" && M > 45 && M < 720) {
        Nticks = 1;
        regleDegre();
        return;
      }
    }
    double r;
    if (Graduation == gInv) {
      e = plancherLog(M);
      // Under gInv the limits are reciprocals: mini = 0.1 and maxi = 0.5 mean values from 2 to 10,
      // a range of 8.
      r = (1 / mini - 1 / maxi) * PuissanceDix(-e);
    } else if (Orthonorme) {
      e = plancherLog(maxiOrtho - miniOrtho);
      r = (maxiOrtho - miniOrtho) * PuissanceDix(-e);
    } else {
      e = plancherLog(maxi - mini);
      r = (maxi - mini) * PuissanceDix(-e);
    }
    // A small axis gets fewer labels. For 0..37, e = 1 and r = 3.7: the large axis takes pas = 5,
    // the small one pas = 10.
    i = indicePas(r, grandAxe ? 10 : 5);
    pas = pasGraduation[i] * PuissanceDix(e);
  }

  const int chiffresM = plafondLog(M);
  // M = 3.7 with pas = 0.5 has one digit before the point and needs 1 - (-1) = 2 digits, hence one
  // decimal.
  NbreChiffres = chiffresM - plancherLog(pas);
  NbreDecimal = std::max(NbreChiffres - chiffresM, 0);

  if (i >= 0) {
    // Indices 1 and 4 are the steps in 2, cut into 4 so that ticks stay round: pas = 20 gives a
    // tick every 5, while pas = 50 is cut into 5 and gives one every 10.
    Nticks = i % 3 == 1 ? 4 : 5;
    deltaAxe = pas / Nticks;
  }

  // The common power is a multiple of 3, rounded down: e = 5 gives 1000 and e = -2 gives 0.001.
  // Raising -1 to 0 keeps a range of a few tenths free of a factor.
  if (e == -1) e = 0;
  const int k = e >= 0 ? e / 3 : -((-e + 2) / 3);
  Fexposant = PuissanceDix(3 * k);
  if (Graduation == gLog) {
    NbreChiffres = 4;
    Fexposant = 1;
  } else {
    NbreChiffres = std::clamp(std::max(NbreChiffres, plafondLog(M / Fexposant)), 3, 6);
  }

  if (Polaire) {
    pointDebut = deltaAxe;
    TickDebut = 1;
    return;
  }
  const double L = Nticks * deltaAxe;
  // pointDebut is here a value of the quantity, not a reciprocal: the first multiple of the
  // labelled interval at or above 1 / maxi.
  if (Graduation == gInv) pointDebut = std::ceil(1 / (L * maxi)) * L;
  else if (Orthonorme) pointDebut = std::floor(miniOrtho / deltaAxe) * deltaAxe;
  else pointDebut = std::floor(mini / deltaAxe) * deltaAxe;
  // Rank of the first tick inside its labelled interval. With mini = 37, deltaAxe = 1 and Nticks =
  // 5, 37 / 5 leaves 0.4, so rank 2; a negative start can give a negative rank.
  TickDebut = arrondiEntier(frac(pointDebut / L) * Nticks, 0);
}

// Fexposant becomes the ratio of the imposed unit to the axis's own when the two are compatible,
// and stays 1 otherwise. FormatMonde divides by it, so a ratio of 0.001 shows 0.25 as 250. The
// step is still chosen on values in the axis's own unit.
void Tmonde::setDeltaImpose() {
  Fexposant = 1;
  if (Axe) {
    Tunite u;
    u.setNomUnite(Axe->UniteGraphe);
    if (u.Correct && u.UniteEgale(*Axe) && Axe->coeffSI != 0) Fexposant = u.coeffSI / Axe->coeffSI;
  }
  if (!std::isfinite(mini) || !std::isfinite(maxi)) {
    deltaAxe = NaN;
    pointDebut = NaN;
    return;
  }
  const int e = plancherLog(maxi - mini);
  const double r = (maxi - mini) * PuissanceDix(-e);
  const int i = indicePas(r, 10);
  const double pas = pasGraduation[i] * PuissanceDix(e);
  const double M = std::fabs(maxi);
  const int chiffresM = plafondLog(M);
  NbreChiffres = chiffresM - plancherLog(pas);
  NbreDecimal = std::max(NbreChiffres - chiffresM, 0);
  Nticks = i % 3 == 1 ? 4 : 5;
  deltaAxe = pas / Nticks;
  NbreChiffres = std::clamp(std::max(NbreChiffres, plafondLog(M / Fexposant)), 3, 6);
  pointDebut = std::floor(mini / deltaAxe) * deltaAxe;
  TickDebut = arrondiEntier(frac(pointDebut / (Nticks * deltaAxe)) * Nticks, 0);
}

void Tmonde::regleDuree() {
  constexpr double mois = 2629800, jour = 86400, heure = 3600;
  const double D = (maxi - mini) / 6;
  if (D > mois) {
    deltaAxe = std::ceil(D / mois) * mois;
    formatDuree = "dd/mmm";
    ArrondiAxe = jour;
  } else if (D > jour) {
    deltaAxe = std::ceil(D / jour) * jour;
    formatDuree = "dd\"j\"";
    ArrondiAxe = jour;
  } else if (D > heure) {
    // h lies in 1..24 and is moved to a divisor of 24, so ticks recur at the same hours from day
    // to day. A range of 120 h gives D = 20 h, hence one tick a day.
    int h = plancherEntier(D / heure);
    if (h == 5) h = 6;
    else if (h == 7) h = 8;
    else if (h >= 9 && h <= 17) h = 12;
    else if (h >= 18 && h <= 24) h = 24;
    deltaAxe = h * heure;
    formatDuree = "dd\"j \"hh";
    ArrondiAxe = heure;
  } else {
    deltaAxe = D > 900 ? std::ceil(D / 900) * 900 : std::ceil(D / 60) * 60;
    formatDuree = "hh:mm";
    ArrondiAxe = 60;
  }
  // The multiple nearest to mini lies at most half a step to either side of it, so no tick inside
  // the range is skipped.
  pointDebut = std::nearbyint(mini / deltaAxe) * deltaAxe;
  TickDebut = 0;
  Fexposant = 1;
  NbreChiffres = static_cast<int>(formatDuree.size());
}

void Tmonde::regleDate() {
  constexpr double mois = 30.4375, an = 365.25;
  const double R = maxi - mini;
  ArrondiAxe = 1;
  if (R > 365) {
    // Counts one month per started half year: R = 3650 gives 20 months, 608.75 days, which the
    // next line rounds to 2 years, 730.5 days.
    deltaAxe = std::ceil(R / 182.625) * mois;
    if (deltaAxe > an) deltaAxe = std::nearbyint(deltaAxe / an) * an;
    formatDuree = "dd/mmm";
  } else if (R > 60) {
    deltaAxe = std::ceil(R / 6);
    if (deltaAxe > 10) deltaAxe = std::nearbyint(deltaAxe / 10) * 10;
    if (deltaAxe > mois) deltaAxe = std::nearbyint(deltaAxe / mois) * mois;
    formatDuree = "dd/mmm";
  } else if (R > 6) {
    deltaAxe = std::ceil(R / 6);
    formatDuree = "dd\"j\" hh";
    ArrondiAxe = 1.0 / 24;
  } else if (R > 0.25) {
    deltaAxe = std::ceil(R / 0.25) / 24;
    formatDuree = "hh:mm";
    ArrondiAxe = 1.0 / 1440;
  } else if (R > 1.0 / 24) {
    // Counts quarter hours: R = 0.2 gives 4 of them, a tick every hour.
    deltaAxe = std::ceil(R / 0.0625) / 96;
    formatDuree = "hh:mm";
    ArrondiAxe = 1.0 / 1440;
  } else {
    deltaAxe = std::ceil(R * 240) / 1440;
    formatDuree = "mm:ss";
    ArrondiAxe = 1.0 / 86400;
  }
  pointDebut = std::nearbyint(mini / deltaAxe) * deltaAxe;
  TickDebut = 0;
  NbreChiffres = static_cast<int>(formatDuree.size());
  Fexposant = 1;
}

void Tmonde::regleDegre() {
  // Rounds up to the multiple of 15 that gives at most nine intervals: 360 degrees gives 2.67, so
  // a = 3 and a tick every 45. Steps of 75 and 105 become 90.
  const int a = -plancherEntier(-((maxi - mini) / 9 / 15));
  const double pas = (a == 5 || a == 7) ? 90 : 15.0 * a;
  NbreChiffres = 3;
  deltaAxe = pas;
  pointDebut = std::ceil((Orthonorme ? miniOrtho : mini) / deltaAxe) * deltaAxe;
  TickDebut = 0;
  Fexposant = 1;
}

void Tmonde::reglePi() {
  const double x = (maxi - mini) / 9;
  // a counts twelfths of PI: a range of 2 PI gives 2.67, so 3, a step of PI / 4. Remainders 5 and
  // 7 move to a multiple of PI / 2, 10 and 11 to a multiple of PI.
  int a = -plancherEntier(-(12 * x / PI));
  const int b = a % 12;
  if (b == 5 || b == 7) a = 6 * -plancherEntier(-(2 * x / PI));
  else if (b == 10 || b == 11) a = 12 * -plancherEntier(-(x / PI));
  deltaAxe = a * PI / 12;
  NbreChiffres = 5;
  pointDebut = std::ceil((Orthonorme ? miniOrtho : mini) / deltaAxe) * deltaAxe;
  TickDebut = 0;
  Fexposant = 1;
  graduationPiActive = true;
}

std::string Tmonde::FormatMonde(double x) const {
  // On a log axis x is the value itself, not its logarithm, and its mantissa is rounded to an
  // integer: 0.05 gives p = -2 and m = 5.
  if (Graduation == gLog) {
    const double v = std::fabs(x);
    if (!(v > 0) || !std::isfinite(v)) return "0";
    const int p = plancherLog(v);
    const long long m = arrondiEntier64(v / PuissanceDix(p));
    const std::string t = std::to_string(m);
    switch (p) {
      case 0: return t;
      case 1: return t + "0";
      case 2: return t + "00";
      // The decimal mark of every other number the window writes.
      case -1: return "0" + std::string(1, separateurDecimal) + t;
      case -2: return "0" + std::string(1, separateurDecimal) + "0" + t;
      default: return t + "\u00B7" + "10" + IntToExposant(p);
    }
  }
  if (!Axe) return FormatGeneral(x / Fexposant, NbreChiffres, 0, separateurDecimal);
  if (Axe->FormatU == fLongueDuree) return FormatDuree(x);
  if (estDate(Axe->FormatU)) {
    const double v = ArrondiAxe > 0 ? std::nearbyint(x / ArrondiAxe) * ArrondiAxe : x;
    return FormateDateAxe(formatDuree, v);
  }
  // A computed tick can miss zero by a rounding error, which would otherwise print as a tiny
  // number.
  if (std::fabs(x / deltaAxe) < 1e-5) return "0";
  return FormatGeneral(x / Fexposant, NbreChiffres, NbreDecimal, separateurDecimal);
}
