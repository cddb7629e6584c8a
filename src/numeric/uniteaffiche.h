// Display of units and values: the unit symbol for a display power of ten
// (SI prefix letter or power-of-ten factor), LaTeX forms (siunitx), and the
// value texts of a unit's display formats. The display methods of Tunite are
// declared in uniteker.h and defined in uniteaffiche.cpp.
#pragma once
#include <string>
#include <string_view>

#include "numeric/enumerations.h"
#include "numeric/uniteker.h"

// Option "Unité avec parenthèse" (ini key "UnitePar"): axis unit labels in
// parentheses, v (m/s), rather than after a slash, x/m. False at start.
extern bool UnitePar;

// Calendar date of a day number (days since 30 December 1899, the date
// values of the fDate formats).
void DateDeJour(long long jours, int& annee, int& mois, int& jour);
// Value text of x in a display format: empty for NaN.
std::string NombreToStr(double x, TnombreFormat format, int precision);
// Exponent text: empty for 0; plain superscripts ("⁻²"); LaTeX "^2", "^{-1}".
std::string TexteExposant(int n);
// Superscript runs of s turned into LaTeX exponents (m.s⁻² -> m.s^{-2}).
std::string ExposantToLatex(std::string_view s);
// Power-of-ten form of a unit: "10⁻⁵ m", "10 m", LaTeX "10^{-5}\cdot m".
std::string PrefixeDix(std::string_view s, int n);
// The LaTeX form of PrefixeDix ("10^{-3}\cdot m"): n the power, reste what
// follows it. False for any other text.
bool SeparePrefixeDix(std::string_view t, int& n, std::string& reste);
// Prefix rule: an SI prefix letter (or LaTeX macro) when n fits, else the
// power-of-ten form; a leading prefix letter of s is folded into n first.
std::string AjoutePrefixe(std::string_view s, int n);
// n lies in -18..18 and is a multiple of 3 or one of 2, -1, -2.
bool PuissancePrefixable(int n);
// Plain prefix letter of a power ("k", "µ"...), empty when there is none.
std::string_view LettrePrefixeDe(int n);
// LaTeX prefix macro of a power ("\kilo "...), empty when there is none.
std::string_view MacroPrefixeDe(int n);
