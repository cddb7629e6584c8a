#include "numeric/fonctionsgamma.h"

#include <cmath>
#include <limits>
#include <utility>
#include "numeric/modules.h"
#include "numeric/reels.h"

int erreurMath = ErrFmathAucune;
unsigned char signeZero = 1;

void RazFonctionsGamma() {
  erreurMath = ErrFmathAucune;
  signeZero = 1;
}

double ValeurDefaut(int code, double valeur) {
  erreurMath = code;
  return valeur;
}

namespace {

constexpr double LOGPI = 1.1447298858494002;
constexpr double LS2PI = 0.9189385332046728;  // ln(sqrt(2 pi))
constexpr double S2PI = 2.5066282746310007;   // sqrt(2 pi)
constexpr double INVERSE_MAX = 5.562684646268003e-309;
constexpr double PI_SUR_MAX = 1.7475689218952307e-308;
constexpr double BIG = 9.223372036854775808e18;  // 2^63
constexpr double BIGINV = 1.0842021724855044e-19;  // 2^-63
// The incomplete gamma series and continued fraction stop at a relative term
// of 1e-5; a bound on their rounds keeps a pathological argument from looping.
constexpr int MAX_TOURS_GAMMA_INC = 10000000;

// Coefficient tables, highest degree first. They were fitted once in extended
// precision (least squares on Chebyshev nodes of the interval, then checked
// against the exact functions: relative error below 5e-16 in double).

// Gamma(2 + u) = P(u) / Q(u), 0 <= u < 1.
constexpr double GAMMA_P[8] = {
    4.187121509269346e-05, 0.00045240210528750584, 0.004075849913431843,
    0.023776623629508883,  0.11096658851983433,    0.36213909342589473,
    0.8361322236374575,    1.0};
constexpr double GAMMA_Q[9] = {
    -1.3927797913498866e-05, 0.00023369746219855967, -0.0012301588723092817,
    -0.0008149652245272532,  0.027674271407660486,   -0.04594623006998764,
    -0.22445824922085802,    0.41334788853899046,    1.0};
// 1/Gamma(1 + x), 0 < x <= 1/32 (Taylor series).
constexpr double GAMMA_PETIT_POS[9] = {
    -0.0011651675918590652, 0.0072189432466631,  -0.009621971527876973,
    -0.04219773455554433,   0.16653861138229148, -0.04200263503409524,
    -0.6558780715202539,    0.5772156649015329,  1.0};
// -1/Gamma(1 - t), evaluated at t = -x for -1/32 <= x < 0.
constexpr double GAMMA_PETIT_NEG[9] = {
    0.0011651675918590652, 0.0072189432466631,   0.009621971527876973,
    -0.04219773455554433,  -0.16653861138229148, -0.04200263503409524,
    0.6558780715202539,    0.5772156649015329,   -1.0};
// Stirling correction: Gamma(x) = sqrt(2 pi) x^(x - 1/2) e^-x (1 + w S(w)),
// w = 1/x, x > 13.
constexpr double STIRLING[9] = {
    0.0007211517609254279, -2.593394281475743e-05, -0.0005946795016185195,
    6.986528887108041e-05, 0.0007840348264035605,  -0.00022947201294668958,
    -0.002681327161258948, 0.0034722222222250223,  0.08333333333333333};
// ln Gamma(2 + u) = u A(u) / B(u), B with an implied leading 1.
constexpr double LGAMMA_A[7] = {
    -2164.1868907295543, -87269.71860445935,  -1104826.3942485128, -6114449.074960588,
    -16265204.492406314, -20052001.197703924, -8881524.924078995};
constexpr double LGAMMA_B[7] = {
    -514.0502463853766,  -34046.53236548343,  -623003.2317615168,  -4817327.363147806,
    -17864347.776755117, -31405762.053674236, -21007223.27380099};
// ln Gamma(x) - ((x - 1/2) ln x - x + ln sqrt(2 pi)) = C(1/x^2) / x
// (the Stirling series, exact coefficients).
constexpr double LN_STIRLING[7] = {
    1.0 / 156.0, -691.0 / 360360.0, 1.0 / 1188.0, -1.0 / 1680.0,
    1.0 / 1260.0, -1.0 / 360.0, 1.0 / 12.0};

// Polynomial of degree n from its n + 1 coefficients (highest first).
double Polynome(double x, const double* c, int n) {
  double r = c[0];
  for (int i = 1; i <= n; ++i) r = r * x + c[i];
  return r;
}

// The same with an implied leading coefficient 1 and n stored coefficients.
double PolynomeUnitaire(double x, const double* c, int n) {
  double r = x + c[0];
  for (int i = 1; i < n; ++i) r = r * x + c[i];
  return r;
}

bool estEntierNegatifOuNul(double x) { return x <= 0 && x == std::floor(x); }

// Sign of Gamma: 1 for x > 0; for x <= 0, 1 when the integer part of |x| is
// odd, else -1 (0 counts as negative).
double SigneGamma(double x) {
  if (x > 0) return 1;
  const double p = std::trunc(std::fabs(x));
  return std::fmod(p, 2.0) == 1.0 ? 1 : -1;
}

double GammaStirling(double x) {
  const double w = 1 / x;
  double s;
  if (x > 1024)
    s = ((((0.00006972813758365857 * w + 0.0007840392217200666) * w - 0.00022947209362139917) * w -
          0.0026813271604938273) * w + 0.003472222222222222) * w + 0.08333333333333333;
  else
    s = Polynome(w, STIRLING, 8);
  // x^(x - 1/2) e^-x as v (v e^-x), v = x^(x/2 - 1/4): the same value as
  // e^((x - 1/2) ln x - x) without the rounding of a large exponent, and
  // without overflow up to MAXGAM.
  const double v = std::pow(x, 0.5 * x - 0.25);
  return v * (v * std::exp(-x)) * S2PI * (1 + w * s);
}

// Denominator of Gamma near 0: Gamma(x) = z / denominateurPetit(x).
double denominateurPetit(double x) {
  if (x > 0) return x * Polynome(x, GAMMA_PETIT_POS, 8);
  return (-x) * Polynome(-x, GAMMA_PETIT_NEG, 8);
}

double GammaPetit(double x, double z) {
  if (x == 0) return ValeurDefaut(ErrFmathSingularite, MaxDouble);
  const double g = z / denominateurPetit(x);
  // A subnormal x gives a Gamma beyond the largest double.
  if (std::isinf(g)) return ValeurDefaut(ErrFmathDepassement, g > 0 ? MaxDouble : -MaxDouble);
  return g;
}

// ln |Gamma| near 0, as a difference of logarithms (no overflow for tiny x).
double LnGammaPetit(double x, double z) {
  return std::log(std::fabs(z)) - std::log(std::fabs(denominateurPetit(x)));
}

double LnGammaStirling(double x) {
  double r = (x - 0.5) * std::log(x) - x + LS2PI;
  if (x <= 1e10) r += Polynome(1 / (x * x), LN_STIRLING, 6) / x;
  return r;
}

// The routines below keep the code as it stands, so that a routine that calls
// another keeps the code of its own earlier steps.
double gammaInterne(double x) {
  if (std::isnan(x)) return x;
  if (x == -std::numeric_limits<double>::infinity()) return ValeurDefaut(ErrFmathDomaine, NaN);
  if (estEntierNegatifOuNul(x)) return ValeurDefaut(ErrFmathSingularite, SigneGamma(x) * MaxDouble);
  if (x > MAXGAM) return ValeurDefaut(ErrFmathDepassement, MaxDouble);
  if (x > 13) return GammaStirling(x);
  if (x < -13) {
    const double q = -x;
    const double p = std::trunc(q);
    double z = q - p;
    if (z > 0.5) z = q - (p + 1);
    z = std::fabs(q * std::sin(PI * z)) * GammaStirling(q);
    if (z <= PI_SUR_MAX) return ValeurDefaut(ErrFmathDepassement, SigneGamma(x) * MaxDouble);
    return PI / z * SigneGamma(x);
  }
  double z = 1;
  while (x >= 3) {
    x -= 1;
    z *= x;
  }
  while (x < -0.03125) {
    z /= x;
    x += 1;
  }
  if (x <= 0.03125) return GammaPetit(x, z);
  while (x < 2) {
    z /= x;
    x += 1;
  }
  if (x == 2 || x == 3) return z;
  const double u = x - 2;
  return z * Polynome(u, GAMMA_P, 7) / Polynome(u, GAMMA_Q, 8);
}

double lnGammaInterne(double x) {
  if (std::isnan(x)) return x;
  if (x == -std::numeric_limits<double>::infinity()) return ValeurDefaut(ErrFmathDomaine, NaN);
  if (estEntierNegatifOuNul(x)) return ValeurDefaut(ErrFmathSingularite, MaxDouble);
  if (x > 2.556348e305) return ValeurDefaut(ErrFmathDepassement, MaxDouble);
  if (x < -34) {
    const double q = -x;
    const double p = std::trunc(q);
    double z = q - p;
    if (z > 0.5) z = p + 1 - q;
    z = q * std::sin(PI * z);
    if (z == 0) return ValeurDefaut(ErrFmathDepassement, SigneGamma(x) * MaxDouble);
    return LOGPI - std::log(z) - LnGammaStirling(q);
  }
  if (x < 13) {
    double z = 1;
    while (x >= 3) {
      x -= 1;
      z *= x;
    }
    while (x < 2) {
      if (std::fabs(x) <= 0.03125) return LnGammaPetit(x, z);
      z /= x;
      x += 1;
    }
    if (x == 2) return std::log(std::fabs(z));
    const double u = x - 2;
    return std::log(std::fabs(z)) + u * Polynome(u, LGAMMA_A, 6) / PolynomeUnitaire(u, LGAMMA_B, 7);
  }
  return LnGammaStirling(x);
}

double gammaIncQ(double a, double x);

double gammaIncP(double a, double x) {
  if (std::isnan(a) || std::isnan(x)) return NaN;
  if (x <= 0 || a <= 0) return 0;
  if (std::isinf(x)) return std::isinf(a) ? NaN : 1;
  if (std::isinf(a)) return 0;
  if (x > 1 && x > a) return 1 - gammaIncQ(a, x);
  const double ax = a * std::log(x) - x - lnGammaInterne(a);
  if (ax < MINLOG) return ValeurDefaut(ErrFmathSousDepassement, 0);
  // The series stops at a relative precision of 1e-5, measured on a bound of
  // the remaining terms (geometric with ratio x/(r + 1)) rather than on the
  // last term alone, which stops far too early when a is large (a = x = 1e10
  // would give 0.29 for 0.5).
  double r = a, c = 1, somme = 1;
  for (int tour = 0; tour < MAX_TOURS_GAMMA_INC; ++tour) {
    r += 1;
    c *= x / r;
    somme += c;
    const double q = x / (r + 1);
    if (q < 1 && c * q / (1 - q) <= 1e-5 * somme) break;
  }
  return somme * std::exp(ax) / a;
}

double gammaIncQ(double a, double x) {
  if (std::isnan(a) || std::isnan(x)) return NaN;
  if (x <= 0 || a <= 0) return 1;
  if (std::isinf(x)) return std::isinf(a) ? NaN : 0;
  if (std::isinf(a)) return 1;
  if (x < 1 || x < a) return 1 - gammaIncP(a, x);
  const double ax = a * std::log(x) - x - lnGammaInterne(a);
  if (ax < MINLOG) return ValeurDefaut(ErrFmathSousDepassement, 0);
  double y = 1 - a, z = x + y + 1, c = 0;
  double pkm2 = 1, qkm2 = x, pkm1 = x + 1, qkm1 = z * x;
  double ans = pkm1 / qkm1;
  for (int tour = 0; tour < MAX_TOURS_GAMMA_INC; ++tour) {
    c += 1;
    y += 1;
    z += 2;
    const double yc = y * c;
    const double pk = pkm1 * z - pkm2 * yc;
    const double qk = qkm1 * z - qkm2 * yc;
    double t;
    if (qk != 0) {
      const double r = pk / qk;
      t = std::fabs((ans - r) / r);
      ans = r;
    } else {
      t = 1;
    }
    pkm2 = pkm1;
    pkm1 = pk;
    qkm2 = qkm1;
    qkm1 = qk;
    if (std::fabs(pk) > BIG) {
      pkm2 *= BIGINV;
      pkm1 *= BIGINV;
      qkm2 *= BIGINV;
      qkm1 *= BIGINV;
    }
    if (t <= 1e-5) break;
  }
  return ans * std::exp(ax);
}

// Gamma(a + b) / (Gamma(a) Gamma(b)).
double inverseBeta(double a, double b) { return gammaInterne(a + b) / (gammaInterne(a) * gammaInterne(b)); }

// Power series of the incomplete beta, for b x <= 1 and x <= 0.95.
double BetaSerie(double a, double b, double x) {
  const double ai = 1 / a;
  double u = (1 - b) * x;
  double v = u / (a + 1);
  const double t1 = v;
  double t = u;
  double n = 2;
  double s = 0;
  const double z = MACHEP * ai;
  while (std::fabs(v) > z) {
    u = (n - b) * x / n;
    t *= u;
    v = t / (a + n);
    s += v;
    n += 1;
  }
  s += t1;
  s += ai;
  u = a * std::log(x);
  if (a + b < MAXGAM && std::fabs(u) < MAXLOG) return s * inverseBeta(a, b) * Puissance(x, a);
  const double lt = lnGammaInterne(a + b) - lnGammaInterne(a) - lnGammaInterne(b) + u + std::log(s);
  return lt < MINLOG ? 0 : std::exp(lt);
}

// Rescaling of the four recurrence terms of a continued fraction.
void reechelonne(double pk, double qk, double& pkm2, double& pkm1, double& qkm2, double& qkm1) {
  if (std::fabs(qk) + std::fabs(pk) > BIG) {
    pkm2 *= BIGINV;
    pkm1 *= BIGINV;
    qkm2 *= BIGINV;
    qkm1 *= BIGINV;
  }
  if (std::fabs(qk) < BIGINV || std::fabs(pk) < BIGINV) {
    pkm2 *= BIG;
    pkm1 *= BIG;
    qkm2 *= BIG;
    qkm1 *= BIG;
  }
}

// Continued fraction of the incomplete beta in x from the coefficients
// k1..k8 of its first step; k2 and k6 move by pas2 and pas6 at each step, the
// others as both forms have it. False when 400 steps do not reach the machine
// precision; ans is then the last approximation.
bool fractionBeta(double x, double k1, double k2, double k3, double k4, double k5, double k6,
                  double k7, double k8, double pas2, double pas6, double& ans) {
  double pkm2 = 0, qkm2 = 1, pkm1 = 1, qkm1 = 1;
  double r = 1;
  ans = 1;
  const double seuil = 3 * MACHEP;
  for (int n = 0; n <= 400; ++n) {
    double xk = -(x * k1 * k2) / (k3 * k4);
    double pk = pkm1 + pkm2 * xk;
    double qk = qkm1 + qkm2 * xk;
    pkm2 = pkm1;
    pkm1 = pk;
    qkm2 = qkm1;
    qkm1 = qk;
    xk = (x * k5 * k6) / (k7 * k8);
    pk = pkm1 + pkm2 * xk;
    qk = qkm1 + qkm2 * xk;
    pkm2 = pkm1;
    pkm1 = pk;
    qkm2 = qkm1;
    qkm1 = qk;
    if (qk != 0) r = pk / qk;
    double t;
    if (r != 0) {
      t = std::fabs((ans - r) / r);
      ans = r;
    } else {
      t = 1;
    }
    if (t < seuil) return true;
    k1 += 1;
    k2 += pas2;
    k3 += 2;
    k4 += 2;
    k5 += 1;
    k6 += pas6;
    k7 += 2;
    k8 += 2;
    reechelonne(pk, qk, pkm2, pkm1, qkm2, qkm1);
  }
  return false;
}

// Continued fraction of the incomplete beta in x. Returns the last
// approximation when it has not converged (no code).
double BetaFractionContinue(double a, double b, double x) {
  double ans;
  fractionBeta(x, a, a + b, a, a + 1, 1, b - 1, a + 1, a + 2, 1, -1, ans);
  return ans;
}

// Continued fraction of the incomplete beta in z = x/(1 - x); records
// ErrFmathPrecision when it ends without converging.
double BetaFractionContinueBis(double a, double b, double x) {
  double ans;
  if (fractionBeta(x / (1 - x), a, b - 1, a, a + 1, 1, a + b, a + 1, a + 2, -1, 1, ans)) return ans;
  return ValeurDefaut(ErrFmathPrecision, ans);
}

double betaInc(double a, double b, double x) {
  if (std::isnan(a) || std::isnan(b) || std::isnan(x)) return NaN;
  if (a <= 0 || b <= 0 || x < 0) return ValeurDefaut(ErrFmathDomaine, 0);
  if (x > 1) return ValeurDefaut(ErrFmathDomaine, 1);
  if (x == 0) return 0;
  if (x == 1) return 1;
  if (std::isinf(a) || std::isinf(b)) return ValeurDefaut(ErrFmathDomaine, NaN);
  if (b * x <= 1 && x <= 0.95) return BetaSerie(a, b, x);
  double w = 1 - x;
  bool echange = false;
  if (x > a / (a + b)) {
    echange = true;
    std::swap(a, b);
    std::swap(x, w);
  }
  double t;
  if (echange && b * x <= 1 && x <= 0.95) {
    t = BetaSerie(a, b, x);
  } else {
    const double y = x * (a + b - 2) - (a - 1);
    const double valeur =
        y < 0 ? BetaFractionContinue(a, b, x) : BetaFractionContinueBis(a, b, x) / w;
    const double lx = a * std::log(x);
    const double lw = b * std::log(w);
    if (a + b < MAXGAM && std::fabs(lx) < MAXLOG && std::fabs(lw) < MAXLOG) {
      t = Puissance(x, a) * Puissance(w, b) / a * valeur * inverseBeta(a, b);
    } else {
      const double l =
          lx + lw + lnGammaInterne(a + b) - lnGammaInterne(a) - lnGammaInterne(b) + std::log(valeur / a);
      t = l < MINLOG ? 0 : std::exp(l);
    }
  }
  if (echange) return t <= MACHEP ? 1 - MACHEP : 1 - t;
  return t;
}

}  // namespace

// ---- Elementary functions ----------------------------------------------------

int Signe(double x) {
  if (x > 0) return 1;
  if (x < 0) return -1;
  return signeZero;
}

double Log2(double x) {
  erreurMath = ErrFmathAucune;
  if (x < 0) return ValeurDefaut(ErrFmathDomaine, -MaxDouble);
  if (x == 0) return ValeurDefaut(ErrFmathSingularite, -MaxDouble);
  // Exact for the powers of two (ln x * 1.4426950408889634 gives 8 -> 2.9999...).
  return std::log2(x);
}

bool CasParticuliersPuissance(double x, double y, double& r) {
  if (x != 0) {
    if (y == 0) {
      r = 1;
      return true;
    }
    if (y == 1) {
      r = x;
      return true;
    }
    return false;
  }
  if (y == 0) {
    r = 1;
    return true;
  }
  if (y > 0) {
    r = 0;
    return true;
  }
  if (y < 0) {
    r = ValeurDefaut(ErrFmathSingularite, MaxDouble);
    return true;
  }
  return false;  // 0 raised to NaN
}

double PuissanceEntiere(double x, int n) {
  if (std::isnan(x)) return x;
  double r;
  if (CasParticuliersPuissance(x, n, r)) return r;
  const bool petit = std::fabs(x) <= 1;
  double c = petit ? x : 1 / x;
  r = 1;
  // |n| in unsigned arithmetic: defined for the most negative int too.
  unsigned k = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  while (k > 0) {
    if (k & 1u) r *= c;
    c *= c;
    k >>= 1;
  }
  if ((petit && n < 0) || (!petit && n >= 0)) {
    if (std::fabs(r) < INVERSE_MAX) {
      // Sign of the true result (r may have underflowed to a signed zero).
      const double signe = (x < 0 && (n & 1) != 0) ? -1.0 : 1.0;
      return ValeurDefaut(ErrFmathDepassement, signe * MaxDouble);
    }
    return 1 / r;
  }
  // The reciprocal was not needed: a product that fell to zero is an underflow.
  if (r == 0) return ValeurDefaut(ErrFmathSousDepassement, 0);
  return r;
}

double Puissance(double x, double y) {
  if (std::isnan(x) || std::isnan(y)) return NaN;
  double r;
  if (CasParticuliersPuissance(x, y, r)) return r;
  if (std::fabs(y) < 2147483647.0 && y == std::trunc(y))
    return PuissanceEntiere(x, static_cast<int>(y));
  if (x <= 0) return ValeurDefaut(ErrFmathDomaine, 0);
  const double t = y * std::log(x);
  if (t < MINLOG) return ValeurDefaut(ErrFmathSousDepassement, 0);
  if (t > MAXLOG) return ValeurDefaut(ErrFmathDepassement, MaxDouble);
  return std::exp(t);
}

// ---- Gamma, beta and error functions -----------------------------------------

double FonctionGamma(double x) {
  erreurMath = ErrFmathAucune;
  return gammaInterne(x);
}

double LnGamma(double x) {
  erreurMath = ErrFmathAucune;
  return lnGammaInterne(x);
}

double GammaIncompleteP(double a, double x) {
  erreurMath = ErrFmathAucune;
  return gammaIncP(a, x);
}

double GammaIncompleteQ(double a, double x) {
  erreurMath = ErrFmathAucune;
  return gammaIncQ(a, x);
}

double BetaIncomplete(double a, double b, double x) {
  erreurMath = ErrFmathAucune;
  return betaInc(a, b, x);
}

double FonctionErreur(double x) {
  erreurMath = ErrFmathAucune;
  const double p = gammaIncP(0.5, x * x);
  return x < 0 ? -p : p;
}

double FonctionErreurComplementaire(double x) {
  erreurMath = ErrFmathAucune;
  if (x >= 0) return gammaIncQ(0.5, x * x);
  return 1 + gammaIncP(0.5, x * x);
}

double ProbaNormale(double x) {
  erreurMath = ErrFmathAucune;
  if (x == 0) return 1;
  const double a = std::fabs(x) * 0.7071067811865476;
  if (std::fabs(x) < 1) return 1 - FonctionErreur(a);
  return FonctionErreurComplementaire(a);
}

double ProbaStudent(int nu, double t) {
  erreurMath = ErrFmathAucune;
  if (nu <= 0) return ValeurDefaut(ErrFmathDomaine, 0);
  const double n = nu;
  return betaInc(n / 2, 0.5, n / (n + t * t));
}

// Registered with the core's one reset (numeric/modules.h).
namespace {
[[maybe_unused]] const bool razEnregistreFonctionsgamma = EnregistreRaz(RazFonctionsGamma);
}  // namespace
