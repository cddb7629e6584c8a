// The built-in real functions of the expression language: the enumeration of
// their codes, the table of their routines with their keywords, the user's
// angle unit and the program's shared uniform random generator.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Codes of the 49 built-in functions; the order is the slot number used by the
// compiler, the symbolic derivative and the unit inference.
enum class TCodeFonction : std::uint8_t {
  absolue, signe, echelon, oppose, inverse, ArcTangente, entier, entierSup,
  entierInf, fractionnaire, arrondi, Carre, racine, exponentielle, lognep,
  logdec, sinus, cosinus, tangente, sinusCardinal, derSinCardinal,
  BesselCardinal, derBesselCardinal, errorFunction, aleatoire, ArcSinus,
  arcCosinus, CodeGamma, CodeFact, CodeBruit, CosHyper, sinHyper, tanHyper,
  NotFunction, ArgTanHyper, ArgCosHyper, ArgSinHyper, reelle, imaginaire,
  argument, angle, DateTime, mois, jour, annee, heure, SexaToDeci,
  UtilisateurToRadian, FonctInconnue
};
inline constexpr std::size_t NbreFonctions = 49;
inline constexpr std::size_t indexFonction(TCodeFonction c) { return static_cast<std::size_t>(c); }

// One entry of the table: a routine of one real.
using TFonctionMath = double (*)(double);

// Array indexed by a TCodeFonction (or by the slot number).
template <class T>
struct TParFonction {
  std::array<T, NbreFonctions> v;
  constexpr const T& operator[](TCodeFonction c) const { return v[indexFonction(c)]; }
  constexpr const T& operator[](std::size_t i) const { return v[i]; }
  constexpr std::size_t size() const { return NbreFonctions; }
};

// The routine of each built-in function (filled at compile time; never changes).
extern const TParFonction<TFonctionMath> fonctionsReelles;
// French keyword of each code (empty for angle, UtilisateurToRadian, FonctInconnue).
extern const TParFonction<std::string_view> nomFonction;
// Name in the Python export (empty where there is none).
extern const TParFonction<std::string_view> nomFonctionPython;

// ---- Angle unit ----------------------------------------------------------------

// The user's angle unit: degrees when true, radians when false (false at start).
extern bool AngleEnDegre;
inline constexpr double piSur180 = 0.017453292519943295;
inline constexpr double cent80SurPi = 57.29577951308232;

// Multiplies x by pi/180 in place in degree mode.
void VersRadian(double& x);
// x * 180/pi in degree mode, else x.
double RadianVersAngle(double x);
// Angle of the point (x, y) in the user's unit; (0, 0) gives pi/2.
double ArcTangente2(double y, double x);

// ---- Shared uniform generator ------------------------------------------------

// Uniform value in [0, 1).
double TirageUniforme();
// Seeds the generator (the same seed gives the same sequence).
void InitialiseHasard(std::uint64_t graine);
// Seeds the generator from the clock (document reset).
void InitialiseHasardHorloge();

// Back to the start state: radians, generator seeded with a fixed seed.
void RazFonctionsReelles();

// ---- The entries (also callable directly) --------------------------------------

double ValeurAbsolue(double x);            // absolue
double SigneReel(double x);                // signe: 1 for x >= 0, else -1
double Echelon(double x);                  // echelon
double Oppose(double x);                   // oppose
double Inverse(double x);                  // inverse
double ArcTangenteAngle(double x);         // ArcTangente, result in user unit
double PartieEntiere(double x);            // entier (floor)
double EntierSuperieur(double x);          // entierSup (ceiling)
double EntierInferieur(double x);          // entierInf (floor)
double PartieFractionnaire(double x);      // fractionnaire, in [0, 1)
double Arrondi(double x);                  // arrondi, ties to even
double CarreReel(double x);                // Carre
double RacineCarree(double x);             // racine
double Exponentielle(double x);            // exponentielle
double LogNeperien(double x);              // lognep
double LogDecimal(double x);               // logdec
double SinusAngle(double x);               // sinus, argument in user unit
double CosinusAngle(double x);             // cosinus
double TangenteAngle(double x);            // tangente
double SinusCardinalAngle(double x);       // sinusCardinal
double DeriveeSinusCardinal(double x);     // derSinCardinal, per radian
double BesselCardinalJ1(double x);         // BesselCardinal: J1(x)/x
double DeriveeBesselCardinalJ1(double x);  // derBesselCardinal: -J2(x)/x
double FonctionErreurReelle(double x);     // errorFunction
double Aleatoire(double x);                // aleatoire: x * u
double ArcSinusAngle(double x);            // ArcSinus, result in user unit
double ArcCosinusAngle(double x);          // arcCosinus, result in user unit
double GammaReel(double x);                // CodeGamma
double Factorielle(double x);              // CodeFact: Gamma(x + 1)
double Bruit(double x);                    // CodeBruit: normal, standard deviation x
double CosinusHyperbolique(double x);      // CosHyper
double SinusHyperbolique(double x);        // sinHyper
double TangenteHyperbolique(double x);     // tanHyper
double NonLogique(double x);               // NotFunction
double ArgTangenteHyperbolique(double x);  // ArgTanHyper
double ArgCosinusHyperbolique(double x);   // ArgCosHyper
double ArgSinusHyperbolique(double x);     // ArgSinHyper
double PartieReelle(double x);             // reelle
double PartieImaginaire(double x);         // imaginaire: NaN
double ArgumentReel(double x);             // argument: pi (180) for x < 0, else 0
double AngleUtilisateur(double x);         // angle and UtilisateurToRadian
double SecondesEnJours(double x);          // DateTime: x / 86400
double MoisDate(double x);                 // mois
double JourDate(double x);                 // jour
double AnneeDate(double x);                // annee
double HeureDate(double x);                // heure: fraction of the day
double DegreDecimal(double x);             // SexaToDeci: d.mmss to degrees
double FonctionInconnue(double x);         // FonctInconnue: NaN
