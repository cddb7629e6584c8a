#include "numeric/fmath.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <random>

#include "numeric/fonctionsgamma.h"
#include "numeric/mathvect.h"
#include "numeric/modules.h"
#include "numeric/reels.h"

bool AngleEnDegre = false;

namespace {

constexpr std::uint64_t GRAINE_DEFAUT = 20240613u;

std::mt19937_64 generateur{GRAINE_DEFAUT};

// Days from 30 December 1899 to 1 January 1970.
constexpr double JOURS_1899_1970 = 25569;
// Valid dates: 1 January 0001 to 31 December 9999.
constexpr double JOUR_MIN = -693593;
constexpr double JOUR_MAX = 2958465;

// The calendar date of day x (days from 30 December 1899; the integer part
// counts the days, toward zero as in the date type of the documents).
bool dateDe(double x, std::chrono::year_month_day& date) {
  if (!(x >= JOUR_MIN && x < JOUR_MAX + 1)) return false;
  const double jour = std::trunc(x) - JOURS_1899_1970;
  date = std::chrono::year_month_day{
      std::chrono::sys_days{std::chrono::days{static_cast<long long>(jour)}}};
  return true;
}

// Avoids a negative zero out of the rounding routines.
inline double sansZeroNegatif(double x) { return x + 0.0; }

// J1(x)/x and its derivative -J2(x)/x for x >= 0 (x in radians).
double j1SurX(double a) {
  if (std::isinf(a)) return 0;
  if (a < 1e-5) return 0.5 - a * a / 16;
  return std::cyl_bessel_j(1.0, a) / a;
}
double j2SurX(double a) {
  if (std::isinf(a)) return 0;
  if (a < 1e-5) return a / 8 - a * a * a / 96;
  return std::cyl_bessel_j(2.0, a) / a;
}

}  // namespace

// ---- Angle unit ----------------------------------------------------------------

void VersRadian(double& x) {
  if (AngleEnDegre) x *= piSur180;
}

double RadianVersAngle(double x) { return AngleEnDegre ? x * cent80SurPi : x; }

double ArcTangente2(double y, double x) {
  double a;
  if (x != 0)
    a = std::atan2(y, x);
  else
    a = y < 0 ? -PI / 2 : PI / 2;
  return RadianVersAngle(a);
}

// ---- Shared uniform generator ------------------------------------------------

double TirageUniforme() {
  // 53 random bits: a multiple of 2^-53 in [0, 1).
  return static_cast<double>(generateur() >> 11) * 0x1.0p-53;
}

void InitialiseHasard(std::uint64_t graine) { generateur.seed(graine); }

void InitialiseHasardHorloge() {
  const auto t = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  generateur.seed(static_cast<std::uint64_t>(t));
}

void RazFonctionsReelles() {
  AngleEnDegre = false;
  InitialiseHasard(GRAINE_DEFAUT);
}

// ---- The entries -----------------------------------------------------------------

double ValeurAbsolue(double x) { return std::fabs(x); }
double SigneReel(double x) { return x >= 0 ? 1 : (x < 0 ? -1 : x); }
double Echelon(double x) { return x >= 0 ? 1 : (x < 0 ? 0 : x); }
double Oppose(double x) { return -x; }
double Inverse(double x) { return 1 / x; }
double ArcTangenteAngle(double x) { return RadianVersAngle(AppelVect(TfonctionVect::arcTangente, x)); }
// Floor and ceiling are computed in floating point for every magnitude (a
// conversion through a 32-bit integer would wrap beyond 2^31).
double PartieEntiere(double x) { return sansZeroNegatif(std::floor(x)); }
double EntierSuperieur(double x) { return sansZeroNegatif(std::ceil(x)); }
double EntierInferieur(double x) { return sansZeroNegatif(std::floor(x)); }
double PartieFractionnaire(double x) {
  const double f = x - std::floor(x);
  // For tiny negative x, x - floor(x) rounds to 1: keep the result below 1.
  return f < 1 ? f : std::nextafter(1.0, 0.0);
}
// Nearest integer, ties to even (the default rounding of the processor).
double Arrondi(double x) { return sansZeroNegatif(std::nearbyint(x)); }
double CarreReel(double x) { return x * x; }
double RacineCarree(double x) { return std::sqrt(x); }
double Exponentielle(double x) { return AppelVect(TfonctionVect::exponentielle, x); }
double LogNeperien(double x) { return AppelVect(TfonctionVect::logNeperien, x); }
double LogDecimal(double x) { return AppelVect(TfonctionVect::logDecimal, x); }

double SinusAngle(double x) {
  VersRadian(x);
  return AppelVect(TfonctionVect::sinus, x);
}
double CosinusAngle(double x) {
  VersRadian(x);
  return AppelVect(TfonctionVect::cosinus, x);
}
double TangenteAngle(double x) {
  VersRadian(x);
  return AppelVect(TfonctionVect::tangente, x);
}
double SinusCardinalAngle(double x) {
  VersRadian(x);
  if (std::fabs(x) <= 1e-6) return 1;
  return std::sin(x) / x;
}
double DeriveeSinusCardinal(double x) {
  VersRadian(x);
  if (std::fabs(x) <= 1e-6) return 0;
  return (x * std::cos(x) - std::sin(x)) / (x * x);
}

// J1(x)/x, even, 1/2 at 0. The Bessel function of the standard library only
// accepts x >= 0: it is called on |x|.
double BesselCardinalJ1(double x) {
  VersRadian(x);
  if (std::isnan(x)) return x;
  return j1SurX(std::fabs(x));
}
// Derivative of J1(x)/x, which is -J2(x)/x: odd, 0 at 0.
double DeriveeBesselCardinalJ1(double x) {
  VersRadian(x);
  if (std::isnan(x)) return x;
  const double d = -j2SurX(std::fabs(x));
  return x < 0 ? -d : d;
}

double FonctionErreurReelle(double x) { return FonctionErreur(x); }
double Aleatoire(double x) { return x * TirageUniforme(); }
double ArcSinusAngle(double x) { return RadianVersAngle(AppelVect(TfonctionVect::arcSinus, x)); }
double ArcCosinusAngle(double x) { return RadianVersAngle(AppelVect(TfonctionVect::arcCosinus, x)); }
double GammaReel(double x) { return FonctionGamma(x); }
double Factorielle(double x) { return FonctionGamma(x + 1); }

// Polar method; the second normal value of each draw is not kept.
double Bruit(double x) {
  double u, s;
  do {
    u = 2 * TirageUniforme() - 1;
    const double v = 2 * TirageUniforme() - 1;
    s = u * u + v * v;
  } while (s >= 1 || s == 0);
  return u * std::sqrt(-2 * std::log(s) / s) * x;
}

double CosinusHyperbolique(double x) { return x == 0 ? 1 : AppelVect(TfonctionVect::cosinusH, x); }
double SinusHyperbolique(double x) { return x == 0 ? 0 : AppelVect(TfonctionVect::sinusH, x); }
double TangenteHyperbolique(double x) { return AppelVect(TfonctionVect::tangenteH, x); }

double NonLogique(double x) {
  if (std::isnan(x)) return x;
  // Low 16 bits of the nearest integer (ties to even) all zero.
  return std::fmod(std::nearbyint(x), 65536.0) == 0 ? 1 : 0;
}

// The library's inverse hyperbolic functions: same values as the logarithm
// forms, without their cancellation for small |x| or negative x, nor their
// overflow for large x.
double ArgTangenteHyperbolique(double x) { return std::atanh(x); }
double ArgCosinusHyperbolique(double x) { return std::acosh(x); }
double ArgSinusHyperbolique(double x) { return std::asinh(x); }

double PartieReelle(double x) { return x; }
double PartieImaginaire(double) { return NaN; }
double ArgumentReel(double x) {
  if (std::isnan(x)) return x;
  if (x < 0) return AngleEnDegre ? 180.0 : PI;
  return 0;
}
double AngleUtilisateur(double x) { return RadianVersAngle(x); }
double SecondesEnJours(double x) { return x * 1.1574074074074073e-05; }

double MoisDate(double x) {
  std::chrono::year_month_day d;
  if (!dateDe(x, d)) return NaN;
  return static_cast<unsigned>(d.month());
}
double JourDate(double x) {
  std::chrono::year_month_day d;
  if (!dateDe(x, d)) return NaN;
  return static_cast<unsigned>(d.day());
}
double AnneeDate(double x) {
  std::chrono::year_month_day d;
  if (!dateDe(x, d)) return NaN;
  return static_cast<int>(d.year());
}
// Time of day as a fraction of a day; before 30 December 1899 the fraction
// of a date counts forward from midnight too (the date type's convention).
double HeureDate(double x) { return std::fabs(x - std::trunc(x)); }

double DegreDecimal(double x) {
  const double a = std::fabs(x);
  const double d = std::trunc(a);
  const double c = (a - d) * 100;
  double m = std::trunc(c);
  if (m > 60) return NaN;
  double s = std::nearbyint((c - m) * 100);
  if (s > 98) {
    s = 0;
    m += 1;
  } else if (s > 60) {
    return NaN;
  }
  const double r = d + m / 60 + s / 3600;
  return x < 0 ? -r : r;
}

double FonctionInconnue(double) { return NaN; }

// ---- Tables ----------------------------------------------------------------------

const TParFonction<TFonctionMath> fonctionsReelles = {{{
    &ValeurAbsolue,        &SigneReel,             &Echelon,
    &Oppose,               &Inverse,               &ArcTangenteAngle,
    &PartieEntiere,        &EntierSuperieur,       &EntierInferieur,
    &PartieFractionnaire,  &Arrondi,               &CarreReel,
    &RacineCarree,         &Exponentielle,         &LogNeperien,
    &LogDecimal,           &SinusAngle,            &CosinusAngle,
    &TangenteAngle,        &SinusCardinalAngle,    &DeriveeSinusCardinal,
    &BesselCardinalJ1,     &DeriveeBesselCardinalJ1, &FonctionErreurReelle,
    &Aleatoire,            &ArcSinusAngle,         &ArcCosinusAngle,
    &GammaReel,            &Factorielle,           &Bruit,
    &CosinusHyperbolique,  &SinusHyperbolique,     &TangenteHyperbolique,
    &NonLogique,           &ArgTangenteHyperbolique, &ArgCosinusHyperbolique,
    &ArgSinusHyperbolique, &PartieReelle,          &PartieImaginaire,
    &ArgumentReel,         &AngleUtilisateur,      &SecondesEnJours,
    &MoisDate,             &JourDate,              &AnneeDate,
    &HeureDate,            &DegreDecimal,          &AngleUtilisateur,
    &FonctionInconnue}}};

const TParFonction<std::string_view> nomFonction = {{{
    "ABS",  "SIGN", "ECH",  "OPP",   "INV",     "ATAN",    "INT",      "CEIL",
    "FLOOR", "FRAC", "ROUND", "SQR", "SQRT",    "EXP",     "LN",       "LOG",
    "SIN",  "COS",  "TAN",  "SINC",  "SC1",     "J1C",     "J1C1",     "ERF",
    "RAND", "ASIN", "ACOS", "GAMMA", "FACT",    "NOISE",   "CH",       "SH",
    "TH",   "NOT",  "ATH",  "ACH",   "ASH",     "RE",      "IM",       "ARG",
    "",     "TODATE", "EXTMOIS", "EXTJOUR", "EXTANNEE", "EXTHEURE", "DEGDEC", "",
    ""}}};

const TParFonction<std::string_view> nomFonctionPython = {{{
    "abs", "sign", "", "", "", "atan", "int", "ceil", "floor", "frac",
    "round", "", "sqrt", "exp", "ln", "log10", "sin", "cos", "tan", "",
    "", "", "", "", "", "asin", "acos", "", "", "",
    "cosh", "sinh", "tanh", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", ""}}};

// Part of the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistreFmath = EnregistreRaz(RazFonctionsReelles);
}  // namespace
