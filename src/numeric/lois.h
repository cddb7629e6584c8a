// Statistical laws, Student quantile tables, runs test and the signal
// generators behind the whole-column functions of the expression language.
#pragma once
#include <cstdint>

// Absolute tolerance of the comb (half the step of a simulated abscissa,
// set by the page computation); 1 at start.
extern double tolerancePeigne;

// Back to the start-up state: comb tolerance 1, random bit value 1, key 0.
void RazLois();

// ---- Signal generators ----------------------------------------------------
double SignalCreneau(double t, double f, double rapport);
double SignalTriangle(double t, double f, double rapport);
// Random integer in [0, 2^nbBits) held for a whole period.
double BitAleatoire(double t, double periode, int nbBits);
double FonctionPeigne(double periode, double t);
double ModuloIntervalle(double x, double mini, double maxi);
// Bessel function of the first kind J_n(x), x in the user's angle unit.
double FonctionBesselJ(double x, int n);

// ---- Laws -----------------------------------------------------------------
double DensiteGauss(double x, double moyenne, double sigma);
double DeriveeGaussMoyenne(double x, double moyenne, double sigma);
double DeriveeGaussSigma(double x, double moyenne, double sigma);
double Combinaison(int n, int k);
double ProbaPoisson(double k, double lambda);
double ProbaBinomiale(double moyenne, int n, int k);

// ---- Student quantiles and runs test ---------------------------------------
double StudentT95(int nu);
double StudentT99(int nu);
double ProbaTestSuites(int nSuites, int nPlus, int nMoins);
