// Integration of the differential models of the variables graph (first and
// second order, alone or as one system sharing the first quantity as
// abscissa) by the classical four-stage Runge-Kutta method: at the data
// points of the current page for the fit, with the sensitivities of the
// solution to the model parameters; on a regular grid for the model curves;
// and the recurrence models of the Euler window.
//
// Sensitivities: a system of M models y_m' = f_m(x, y_1..y_M, p) carries one
// sensitivity s_m,k = dy_m/dp_k per model and parameter, integrated with
//   s_m,k' = sum_n df_m/dy_n * s_n,k + df_m/dp_k
// (second order: s_m,k'' = sum_n (df_m/dy_n s_n,k + df_m/dy'_n s'_n,k) +
// df_m/dp_k), so the cross terms of coupled models are kept.
//
// Every routine works through the current values of the quantities (the
// caller has bound the page: AffecteVariableP, AffecteConstParam(true)); a
// stage whose value is not a number stops the data-point routines: the values
// not yet computed become NaN and EMathError "Erreur de calcul" is raised.
#pragma once
#include <array>

#include "document/arbre.h"
#include "document/page.h"
#include "document/tables.h"
#include "numeric/vecteur.h"

inline constexpr const char* messageErreurCalculModele = "Erreur de calcul";

// Derivative trees of the fit models (owned, freed by libere or the
// destructor). Entries that are nil count as 0.
struct TderiveesModeles {
  // dfdp[m][k]: derivative of model m with respect to parameter k (function
  // models: of the model; equation models: -(dF/dp_k)/(dF/dy); differential
  // models: of the right-hand side).
  std::array<std::array<Pelement, MaxParametres + 1>, MaxModeles + 1> dfdp{};
  // Differential models: derivative of the right-hand side of model m with
  // respect to the y (dfdy) and y' (dfdyp) of model n of the same system.
  std::array<std::array<Pelement, MaxModeles + 1>, MaxModeles + 1> dfdy{}, dfdyp{};
  // Initial sensitivity and initial slope of the sensitivity: 1 when
  // parameter k is model m's initial value (initial slope) quantity.
  std::array<std::array<double, MaxParametres + 1>, MaxModeles + 1> initS{}, initSp{};

  TderiveesModeles() = default;
  ~TderiveesModeles() { libere(); }
  TderiveesModeles(const TderiveesModeles&) = delete;
  TderiveesModeles& operator=(const TderiveesModeles&) = delete;
  void libere();
};

// D[m][k]: derivative of model m's value with respect to parameter k at each
// point (sized NmesMax + 1 by the caller).
using TmatriceSensibilite = std::array<std::array<TVecteur, MaxParametres + 1>, MaxModeles + 1>;

// Sub-steps of second-order integration: sousPas = nmesMax div (fin - debut)
// held within 1..10, nbrePas = (fin - debut) * sousPas.
void CalculNbrePasDiff(int debut, int fin, int nmesMax, int& nbrePas, int& sousPas);

// Models premier..dernier (modeles[]) of order 1 (2) at the points
// Debut[premier]..Fin[premier] of page: ValeurTheorique[m] (and, order 2,
// ValeurLisse[indexYp], which the caller separated with GenereLisseP). With
// derivees and D, the sensitivities go to D[m][k] for k = 1..NbreParametres.
// Measured quantities read by the models take at each stage the value
// interpolated linearly between the points that bracket the stage abscissa.
void IntegreDiff1(Tpage& page, int premier, int dernier,
                  const TderiveesModeles* derivees = nullptr, TmatriceSensibilite* D = nullptr);
void IntegreDiff2(Tpage& page, int premier, int dernier,
                  const TderiveesModeles* derivees = nullptr, TmatriceSensibilite* D = nullptr);

// Model curves on a regular grid of NmesMax points between mini and maxi
// (both widened to reach the initial abscissa of point debut), integrated
// forward and backward from it. X, Y[m] (and Yp[m]) sized NmesMax + 1; the
// last slot is NaN.
void GenereDiff1(Tpage& page, int debut, double mini, double maxi, TVecteur& X,
                 std::array<TVecteur, MaxModeles + 1>& Y, int premier, int dernier);
void GenereDiff2(Tpage& page, int debut, double mini, double maxi, TVecteur& X,
                 std::array<TVecteur, MaxModeles + 1>& Y, std::array<TVecteur, MaxModeles + 1>& Yp,
                 int premier, int dernier);

// What the Euler window gives the iteration beside the models: the initial
// value of each model (NaN: the first data value of its quantity), the
// abscissa of the steps when no model defines the first quantity (x0 + i
// pas), and, after a failing step, that step and the model it stopped on.
struct TdepartsEuler {
  std::array<double, MaxModeles + 1> valeur{};
  double x0 = 0, pas = 0;
  int pasEchec = -1, modeleEchec = 0;
};

// Recurrence models 1..NbreModele of the current page over nbre steps:
// valeurYEuler of each model, then ValeurTheorique interpolated at the
// page's abscissas (a point not beyond the first step takes the first step's
// value). The abscissa of the steps is the model of the first quantity;
// without one, model 1, or x0 + i pas when departs is given. A step that
// gives a value that is not finite: valeurYEuler NaN from it on, the step
// and model in departs, and EMathError.
void CalculModeleEuler(int nbre, TdepartsEuler* departs = nullptr);
// The iteration runs the models compiled (true, at start:
// modelling/recurrences.h) or walks their trees (false: the reference of
// the tests).
void RecurrencesCompilees(bool compilees);
bool RecurrencesCompilees();
