// Physical unit object: a unit as the text the user typed or the program
// chose, seven signed exponents of the SI base units, a signed power of ten
// and the flags that steer how it combines with other units and how it is
// shown. Parses unit texts (km/h, mol.L-1, µF, kg.m^2.s-2, J/kg.K) against the
// two built-in tables of named units, combines units for products, quotients,
// powers and sums, and derives the unit and name of a slope dy/dx.
// The display of units and values is in uniteaffiche.h / uniteaffiche.cpp.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "numeric/enumerations.h"
#include "numeric/erreurs.h"

// Error of a unit text or of a unit combination.
KORVANEL_ERREUR(EUniteError);
inline constexpr std::string_view messageUniteIncorrecte = "Unité incorrecte";
// Text of the unit of a slope in decibels per decade.
inline constexpr std::string_view texteDecibelDecade = "dB/décade";

// Kind of dimensionless unit.
enum TuniteSansDim : std::uint8_t {
  tuVide, tuDegre, tuRadian, tuDecibel, tuTour, tuPourCent, tuppm
};
inline constexpr int nbreSansDim = 7;

// Index of the seven SI base units in Dimension.
enum TindexDimension : int {
  dimMetre = 0, dimKilogramme, dimSeconde, dimAmpere, dimKelvin, dimMole, dimCandela
};
// Index of the seven non-coherent parts in DimensionPart.
enum TindexPart : int {
  partJour = 0, partHeure, partMinute, partTour, partDegre, partUA, partAn
};
inline constexpr int nbreDimension = 7;
using TDimension = std::array<std::int8_t, nbreDimension>;

// ---- Name tables ---------------------------------------------------------------

// Names of the non-coherent parts: d h min tr ° ua an. The day is written
// d, its symbol accepted with the SI, unless it was typed j or jour
// (Tunite::JourEnJ).
inline constexpr std::string_view nomDimensionPart[nbreDimension] = {
    "d", "h", "min", "tr", "\u00B0", "ua", "an"};
// Names of the base units: m kg s A K mol cd.
inline constexpr std::string_view nomDimension[nbreDimension] = {
    "m", "kg", "s", "A", "K", "mol", "cd"};
// Text of each kind of dimensionless unit when the unit has no symbol.
inline constexpr std::string_view texteSansDim[nbreSansDim] = {
    "", "\u00B0", "rad", "dB", "tr", "%", "ppm"};
// Angle unit by angle mode: [0] radians, [1] degrees.
inline constexpr std::string_view nomUniteAngle[2] = {"rad", "\u00B0"};
// Symbols that are not coherent SI units (PbUnite).
inline constexpr std::string_view unitesNonCoherentes[7] = {
    "h", "heure", "min", "minute", "j", "jour", "ua"};

// ---- Module options ----------------------------------------------------------------

// "Prise en compte des préfixes d'unité" (ini key "UniteSI"): operands with
// different powers of ten may be added and products round their power of ten
// to a multiple of 3. False at start.
extern bool UniteSI;
// Set while a LaTeX export runs: every unit and value text is written in
// LaTeX. False at start.
extern bool modeLatex;

// ---- The unit -------------------------------------------------------------------

class Tunite {
public:
  // Create: Init, no graph unit imposed.
  Tunite();
  virtual ~Tunite();
  Tunite(const Tunite&) = default;
  Tunite& operator=(const Tunite&) = default;

  std::string FnomUnite;         // symbol (superscript signs and exponent digits once parsed)
  std::string FUniteLatex;       // siunitx form of a table unit ("\newton\per\meter")
  TDimension Dimension{};        // exponents of m kg s A K mol cd
  std::int8_t puissance = 0;     // power of ten relative to the coherent SI unit
  double coeffSI = 1;            // 10^puissance, always
  TuniteSansDim sansDim = tuVide;
  std::string nom;               // name of the quantity that owns the unit
  std::int8_t PuissAff = 0;      // display power chosen by the owner
  double CoeffAff = 1;           // display coefficient (FormatNomPente)
  bool Correct = true;
  bool Adaptable = false;        // takes the other operand's unit in a sum
  bool UniteDonnee = false;      // given as text rather than computed
  bool UnitePart = false;        // holds a non-coherent part
  bool JourEnJ = false;          // its day part was typed j or jour: written j
  bool UniteImposee = false;     // shown as written, never replaced by a table symbol
  TnombreFormat FormatU = fDefaut;
  int PrecisionU = 4;
  TDimension DimensionPart{};    // exponents of j h min tr ° ua an
  bool isCelsius = false;
  std::string FnomComplet;       // full name of a table unit ("newton")
  bool UniteGrapheImposee = false;
  std::string UniteGraphe;

  // Empties symbol, full name and nom, resets powers, exponents, flags and
  // format (precision := the program's precision); keeps the LaTeX form.
  void Init();

  // Property nomUnite: read the symbol; write parses a text (never raises:
  // a bad text leaves Correct false, power 0, coeffSI 1 and keeps the text).
  const std::string& nomUnite() const { return FnomUnite; }
  void setNomUnite(std::string_view s);
  // The unit is the degree: its values are angles, typed or read from a
  // table in degrees, minutes and seconds (LitAngle).
  bool enDegres() const { return FnomUnite == "\u00B0"; }

  // Defines a table unit (symbol signs and digits made superscript).
  void setUniteComplet(std::string_view nu, std::string_view nc, std::string_view nl,
                       std::int8_t p, std::int8_t d1, std::int8_t d2, std::int8_t d3,
                       std::int8_t d4, std::int8_t d5, std::int8_t d6, std::int8_t d7);
  // Copies symbol, LaTeX form, power, kind, coefficient, exponents, parts and
  // the flags Correct, Adaptable, UniteDonnee, UniteImposee, isCelsius.
  void RecopieUnite(const Tunite& U);
  // RecopieUnite, then nom.
  void Assign(const Tunite& U);
  // Sets the symbol text without parsing.
  void imposeNomUnite(std::string_view nu);
  // Correct := false, then raises EUniteError "Unité incorrecte".
  [[noreturn]] void setErreurUnite();

  // this := this × U0.
  void PlusUnite(const Tunite& U0);
  // this := this / U0.
  void MoinsUnite(const Tunite& U0);
  // this := Ug × Ud ('+') or Ug / Ud ('-').
  void AdUnite(char op, const Tunite& Ug, const Tunite& Ud);
  // this := this^puiss ('*') or its puiss-th root ('/').
  void PuissUnite(char op, std::int8_t puiss);
  // this := U0^puiss ('*') or the puiss-th root of U0 ('/').
  void MulUnite(char op, const Tunite& U0, std::int8_t puiss);
  // this := 1/this.
  void InverseUnite();
  // this := unit of u1 + u2; the adaptable operand takes the other's unit.
  // Raises EUniteError when they cannot be added.
  void VerifUniteEgale(Tunite& u1, Tunite& u2);
  // Same kind and same seven exponents.
  bool UniteEgale(const Tunite& U) const;
  // Both correct, same power of ten and same seven exponents.
  bool MemeUnite(const Tunite& U) const;
  bool isAngle() const;
  // Assign(uniteDegre) in degree mode, else Assign(uniteRadian).
  void assignAngle();
  // Follows a change of the angle mode AngleEnDegre.
  void setRadianDegre();
  // The symbol is one of h, heure, min, minute, j, jour, ua.
  bool PbUnite() const;
  // this := unit of the slope dy/dx and nom := its name. ux and uy are the
  // caller's working copies and are changed. Never raises.
  void UniteDerivee(Tunite& ux, Tunite& uy, Tgraduation gx, Tgraduation gy);
  // Rewrites the symbol of a rate Y/X as unit of Y "/" unit of X.
  void VerifTaux(Tunite& grandeurY, const Tunite& grandeurX);
  // The one writer of a derived unit's text: a unit that is Y/X (a slope)
  // or Y/X² (a parabola's coefficient) written with the quantities' own
  // units, the same words summed (mL⁻¹ for pH against mL, m.s⁻² for m/s
  // against s, L/mmol against mmol/L, no unit for cm against cm). One
  // divisor after a "/" unless Y's own text divides. Written only when the
  // text reads back as this unit, power of ten included; it is then shown
  // as written at any power (10⁻³ mL⁻¹). True when written. Never raises.
  bool EcritUniteDerivee(const Tunite& grandeurY, const Tunite& grandeurX);
  // A computed unit takes the user's writing of grandeurY when they agree.
  void VerifUniteDonnee(const Tunite& grandeurY);

  // ---- Display (uniteaffiche.cpp) ----
  // Property UniteLatex: the LaTeX form, else ExposantToLatex(symbol).
  std::string UniteLatex() const;
  // Unit text for a value shown with the power of ten puissValeur. May
  // rewrite the symbol of a computed unit; raises EUniteError when the
  // non-coherent parts disagree with the exponents.
  std::string NomAff(std::int8_t puissValeur);
  // Axis unit label: /m, (km/h), (m/s), empty.
  std::string UniteAxe(double exposant, double Arrondi);
  // NombreToStr(Anombre, FormatU, PrecisionU).
  std::string formatNombre(double Anombre) const;
  // Value and unit (1,234 km). Empty for NaN. Never raises.
  std::string formatValeurEtUnite(double Anombre);
  // The number formatValeurEtUnite writes for Anombre, read back: Anombre
  // rounded to the digits shown (Anombre itself in the formats that are not
  // plain numbers).
  double valeurAffichee(double Anombre) const;
  // nom=value unit, "δ" in front when ecart.
  std::string formatNomEtUnite(double Anombre, bool ecart);
  // An uncertainty with two significant digits.
  std::string formatIncert(double Anombre) const;
  // nom=(value ±U95)unit, digits set by the uncertainty.
  std::string formatNomPrecisionUnite(double Anombre, double U95);
  // "u(" + nom + ")".
  std::string nomIncertitude() const;
  // nom=x×CoeffAff with 3 significant digits ("?" for NaN).
  std::string FormatNomPente(double x) const;
  // nom=value unit with an engineering power.
  // sansZerosFinaux: the zeros that end the decimals are left out
  // ("f=1,7 Hz" for "f=1,70 Hz").
  std::string FormatNomPenteUnite(double x, bool sansZerosFinaux = false);
  // value unit with an engineering power.
  std::string FormatValeurPente(double x);

private:
  // NomAff on the symbol as it stands.
  std::string nomAff(std::int8_t puissValeur);
  static std::string texteUniteSI(const Tunite& u);
  void poseExposants(int p, const std::array<int, nbreDimension>& d,
                     const std::array<int, nbreDimension>& dp);
  void fixePuissance(int p);
  void reconstruitParties();
};

using Punite = Tunite*;

// ---- Unit tables ----------------------------------------------------------------

inline constexpr int NbreUnitesPrincipales = 37;
inline constexpr int NbreUnitesSecondaires = 18;
// Coherent SI units and their common combinations, in table order (index 0 is
// the first row, the metre).
extern Tunite* unitesPrincipales[NbreUnitesPrincipales];
// Multiples and non-coherent units, in table order.
extern Tunite* unitesSecondaires[NbreUnitesSecondaires];
// Dimensionless unit without a kind (full name one blank).
extern Tunite* uniteNeutre;
extern Tunite* uniteDegre;    // secondary 6
extern Tunite* uniteRadian;   // secondary 2
extern Tunite* uniteKelvin;   // principal 4
extern Tunite* uniteCelsius;  // secondary 3
extern Tunite* uniteWatt;     // principal 19
extern Tunite* uniteOhm;      // principal 11

// Builds the tables (done once at program start; calling it again rebuilds).
void InitUnites();
// Frees the tables.
void FinUnites();
// For tests: options UniteSI and modeLatex (and UnitePar) back to false,
// tables rebuilt.
void RazUnites();

// The table unit (principal, then secondary) whose symbol is s, or nullptr.
const Tunite* uniteTableParSymbole(std::string_view s);

// Power of ten of an SI prefix letter (k, M, µ...); false for another letter.
bool PuissancePrefixeLettre(char32_t c, int& p);
// Possible first letter of a unit symbol written after a prefix letter.
bool EstPremiereLettreUnite(char32_t c);

// The factor that takes a value written in the unit texte into the unit
// vers: true when the two are commensurable (same dimensions, same
// non-coherent parts and kind, neither a Celsius temperature unless both),
// facteur then set (1 for the same unit, an empty text or no unit on either
// side); false otherwise, facteur left.
bool FacteurConversion(std::string_view texte, const Tunite& vers, double& facteur);
