// Complex numbers of the complex evaluation of expressions (impedances,
// transfer functions). The routines work on a plain record and write the
// result into an output parameter that may be one of the operands: every
// operand is taken by value before the result is written.
#pragma once
#include <limits>

#include "numeric/vecteur.h"  // EComplexe

// Real part, then imaginary part.
struct Tcomplexe {
  double re;
  double im;
};

// The complex NaN: both parts NaN.
inline constexpr Tcomplexe complexeNaN{std::numeric_limits<double>::quiet_NaN(),
                                       std::numeric_limits<double>::quiet_NaN()};

// Message of EComplexe.
inline constexpr const char* messagePuissanceNonEntiere = "Puissance non entière";

void ComplexeSomme(Tcomplexe a, Tcomplexe b, Tcomplexe& z);
void ComplexeDifference(Tcomplexe a, Tcomplexe b, Tcomplexe& z);
void ComplexeProduit(Tcomplexe a, Tcomplexe b, Tcomplexe& z);
// Division by 0 gives NaN or infinite parts (IEEE), never an exception.
void ComplexeQuotient(Tcomplexe a, Tcomplexe b, Tcomplexe& z);
double ComplexeModule(Tcomplexe z);
// Argument in (-pi, pi]: a negative real gives +pi, a pure imaginary +-pi/2,
// 0 gives NaN.
double ComplexeArgument(Tcomplexe z);
// z = (rho cos theta, rho sin theta).
void ComplexePolaire(Tcomplexe& z, double rho, double theta);
// Principal square root; the root of 0 is 0.
void ComplexeRacine(Tcomplexe a, Tcomplexe& z);
// a^k for an exponent n that is real and within 1e-6 of an integer k (k may
// be negative); otherwise raises EComplexe "Puissance non entière".
// 0 to a positive power is 0.
void ComplexePuissance(Tcomplexe a, Tcomplexe n, Tcomplexe& z);
// z = e^(a.re) (cos a.im, sin a.im).
void ComplexeExp(Tcomplexe a, Tcomplexe& z);
