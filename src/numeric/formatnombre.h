// Number formatting. Numbers shown to the user use separateurDecimal
// (options.h) and `precision` significant digits; the writers whose name ends
// in Point always write '.'. No routine raises; every one is free of the C
// locale (std::to_chars only).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// General form of v with p significant digits (p held within 2..17): fixed
// form when the decimal exponent e (v = 0.d1d2... x 10^e) lies within -3..p,
// else d1[,d2...]E[-]xx with at least minChiffresExp exponent digits.
// Exact decimal ties round away from zero (12345 at 4 digits gives 1,235E04).
// NaN and infinities give "NAN", "INF", "-INF".
std::string FormatGeneral(double v, int p, int minChiffresExp, char separateur);
// Fixed form: rounded to p significant digits and to `decimales` decimals,
// then written with exactly `decimales` decimals (zeros appended); the
// general form with p digits when the integer part has more than p digits.
std::string FormatFixe(double v, int p, int decimales, char separateur);
// Exponent form: d,ddd...E+xx with p significant digits (the mantissa has
// one digit before the separator) and at least minChiffresExp exponent digits;
// the exponent always carries its sign.
std::string FormatExposant(double v, int p, int minChiffresExp, char separateur);

// x with n significant digits, power of ten as "·10" + superscript exponent.
std::string FormatChiffres(double x, int n);
std::string FormatChiffresZeros(double x, int n);
// FormatChiffresZeros(x, precision): the standard display of a value.
std::string FormatValeur(double x);
std::string FormatValeur3(double x);
// General form with 15 digits, '.' separator; "NAN", "INF", "-INF".
std::string FloatToStrPoint(double x);
// The same with the 7 significant digits a single-precision value holds:
// 0.01f is "0.01", not 0.0100000004749745.
std::string FloatSimpleToStrPoint(double x);
// General form with 4 digits and two exponent digits, '.'; empty for NaN/inf.
std::string FloatToStrLatex(double x);
// The same with n significant digits (2 to 17).
std::string FloatToStrLatex(double x, int n);
// The fewest significant digits, from mini up to 17, with which every two
// neighbours of v (finite values, NaN skipped) that differ are written
// apart in the general form: a column or a curve written with them keeps
// what tells its values apart (times of 2460300.123 d every 0.25 d need 10).
int ChiffresDistincts(const std::vector<double>& v, int mini);
// Fixed form with `decimales` decimals and '.', general form with p digits
// when the integer part has more than p digits.
std::string FloatToStrFPoint(double x, int p, int decimales);
// Angle (in the user's angle unit) as a multiple of π/12, or whole degrees.
std::string FormatAnglePi(double x);
// " ???", " <0,1%" or a blank, a percentage with 2 digits and " %".
std::string FormatProba(double p);
// Short label of a duration: days "j", hours "h", minutes.
std::string FormatDuree(double secondes);
// n with superscript digits and signs; empty for 0.
std::string IntToExposant(std::int64_t n);
// Every '-' becomes "⁻", '+' "⁺" and each digit its superscript, in place.
void ChiffresToExposant(std::string& s);
