// Elementary functions and the gamma family, with error codes: powers, base-2
// logarithm, Gamma and log-Gamma, incomplete gamma and beta functions, error
// function, normal and Student tail probabilities.
// No routine raises: outside its domain, or when the result cannot be
// represented, a routine returns a default value and records a code in
// erreurMath (a diagnostic only: callers use the returned value).
#pragma once

// Codes of the last failure.
inline constexpr int ErrFmathAucune = 0;
inline constexpr int ErrFmathDomaine = -1;
inline constexpr int ErrFmathSingularite = -2;
inline constexpr int ErrFmathDepassement = -3;
inline constexpr int ErrFmathSousDepassement = -4;
inline constexpr int ErrFmathPrecision = -6;

// Literal stand-in for the largest double (sixteen significant digits).
inline constexpr double MaxDouble = 1.797693134862315e308;
inline constexpr double MAXLOG = 709.782712893384;
inline constexpr double MINLOG = -708.3964185322641;
inline constexpr double MAXGAM = 171.624376956302;
inline constexpr double MACHEP = 2.220446049250313e-16;

// Code of the last failure (0 after a success of a routine that clears it).
extern int erreurMath;
// Sign that Signe gives to 0 (1 by default).
extern unsigned char signeZero;
// Back to the start state: erreurMath = 0, signeZero = 1.
void RazFonctionsGamma();

// Stores code in erreurMath and returns valeur.
double ValeurDefaut(int code, double valeur);

// ---- Elementary functions ----------------------------------------------------

// 1 for x > 0, -1 for x < 0, signeZero for 0.
int Signe(double x);
// Logarithm in base 2: -MaxDouble with code -1 for x < 0, code -2 for x = 0.
double Log2(double x);
// True with r set when x^y is a trivial case (y = 0, y = 1, x = 0).
// Does not clear the code.
bool CasParticuliersPuissance(double x, double y, double& r);
// x^n by squaring, intermediate products kept within [-1, 1].
double PuissanceEntiere(double x, int n);
// x^y: trivial cases, whole exponents through PuissanceEntiere, else e^(y ln x)
// with overflow and underflow codes; x <= 0 with a non-whole y is a domain error.
double Puissance(double x, double y);

// ---- Gamma, beta and error functions (each first clears the code) ----------

double FonctionGamma(double x);
// Natural logarithm of |Gamma(x)|.
double LnGamma(double x);
// Regularised lower and upper incomplete gamma functions (about five
// significant digits: the series and continued fraction stop at 1e-5).
double GammaIncompleteP(double a, double x);
double GammaIncompleteQ(double a, double x);
// Regularised incomplete beta function I_x(a, b).
double BetaIncomplete(double a, double b, double x);
double FonctionErreur(double x);
double FonctionErreurComplementaire(double x);
// P(|N| >= |x|) for a standard normal variable N.
double ProbaNormale(double x);
// Two-sided tail P(|T| >= t) of Student's law with nu degrees of freedom.
double ProbaStudent(int nu, double t);
