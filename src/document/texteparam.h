// Texts of a value with its uncertainty: "name=(value ±uncertainty)unit",
// with as many decimals as the uncertainty justifies, in plain text or in
// LaTeX (modeLatex). TexteParametre writes parameters with an engineering
// exponent; TexteValeurIncert is its fallback with a plain power of ten.
// The page's Tpage::ParamEtPrec (declared in page.h) and ParamGlbEtPrec
// apply them to model and global parameters.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "document/tables.h"
#include "numeric/uniteker.h"

// Rule for the significant digits of an uncertainty: 0 two digits, 1 two
// digits when the leading digit is below 4 else one, 2 one digit rounded
// up. 0 at start.
extern std::uint8_t choixChiffresSignif;
// Standard and 95 % uncertainties of the global parameters (1..10), written
// by the fit of the parameters graph.
extern std::array<double, MaxParametres + 1> incertParamGlb;
extern std::array<double, MaxParametres + 1> incert95ParamGlb;

// Start values of the three globals above.
void RazTexteParam();

// The texts. The unit's nom is the quantity's name.
std::string TexteParametre(const Tunite& unite, double valeur, double incert, bool avecIncert);
std::string TexteValeurIncert(const Tunite& unite, double valeur, double incert);

// Global parameter k (1..NbreParametres[ParamGlb]) with its current value
// and its standard (incertType) or 95 % uncertainty; "" beyond the count.
std::string ParamGlbEtPrec(TCodeParam k, bool incertType);
