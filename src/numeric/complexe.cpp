#include "numeric/complexe.h"

#include <cmath>
#include <limits>
#include <numbers>

void ComplexeSomme(Tcomplexe a, Tcomplexe b, Tcomplexe& z) { z = {a.re + b.re, a.im + b.im}; }

void ComplexeDifference(Tcomplexe a, Tcomplexe b, Tcomplexe& z) {
  z = {a.re - b.re, a.im - b.im};
}

void ComplexeProduit(Tcomplexe a, Tcomplexe b, Tcomplexe& z) {
  z = {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

void ComplexeQuotient(Tcomplexe a, Tcomplexe b, Tcomplexe& z) {
  const double d = b.re * b.re + b.im * b.im;
  z = {(a.re * b.re + a.im * b.im) / d, (b.re * a.im - b.im * a.re) / d};
}

double ComplexeModule(Tcomplexe z) { return std::sqrt(z.re * z.re + z.im * z.im); }

double ComplexeArgument(Tcomplexe z) {
  // A zero real part, whatever its sign, gives +-pi/2 by the sign of the
  // imaginary part (atan of -0 division would turn (-0, 2) into -pi/2).
  if (z.re == 0) {
    if (z.im > 0) return std::numbers::pi / 2;
    if (z.im < 0) return -std::numbers::pi / 2;
    return std::numeric_limits<double>::quiet_NaN();
  }
  const double c = std::atan(z.im / z.re);
  if (z.re < 0) return z.im < 0 ? c - std::numbers::pi : c + std::numbers::pi;
  return c;
}

void ComplexePolaire(Tcomplexe& z, double rho, double theta) {
  z = {rho * std::cos(theta), rho * std::sin(theta)};
}

void ComplexeRacine(Tcomplexe a, Tcomplexe& z) {
  // The argument of 0 is undefined, but its root is plainly 0 (transfer
  // functions evaluated at f = 0).
  if (a.re == 0 && a.im == 0) {
    z = {0.0, 0.0};
    return;
  }
  const double theta = ComplexeArgument(a) / 2;
  ComplexePolaire(z, std::sqrt(ComplexeModule(a)), theta);
}

void ComplexePuissance(Tcomplexe a, Tcomplexe n, Tcomplexe& z) {
  int k = 0;
  if (n.im != 0 || !EstEntier(n.re, k)) throw EComplexe(messagePuissanceNonEntiere);
  if (a.re == 0 && a.im == 0 && k > 0) {
    z = {0.0, 0.0};
    return;
  }
  const double rho = PuissanceEntiereSimple(ComplexeModule(a), k);
  ComplexePolaire(z, rho, k * ComplexeArgument(a));
}

void ComplexeExp(Tcomplexe a, Tcomplexe& z) {
  const double e = std::exp(a.re);
  z = {e * std::cos(a.im), e * std::sin(a.im)};
}
