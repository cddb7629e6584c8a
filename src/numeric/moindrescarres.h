// The least-squares solver of every fit: the normal equations scaled to a
// unit diagonal and solved by Cholesky (a parameter whose pivot vanishes is
// undetermined: it gets no step and no uncertainty, and the caller names
// it), optionally damped (Levenberg-Marquardt), and the iterations,
// Gauss-Newton with step halving or Levenberg-Marquardt (a trust region
// scaled by the norms of the Jacobian's columns), with one stopping rule:
// the relative changes of the sum and of the scaled parameters, or the
// angle between the residuals and the Jacobian, below their tolerances,
// once the step still to come changes every parameter by less than 1e-7 of
// its value. A fit still making progress goes on past the cap of
// iterations.
//
// The caller describes its fit through TproblemeMC: where the parameters
// live and how the models are evaluated, their sums written into the
// solver's components (one per model) and, with the derivatives, the
// gradient and the lower triangle of the normal matrix. Parameters and
// components are numbered from 1 and from premier, as the caller's tables.
#pragma once
#include <array>
#include <functional>
#include <vector>

// Parameters a fit moves at most.
inline constexpr int MaxInconnues = 10;
using TtableauMC = std::array<double, MaxInconnues + 1>;
using TmatriceMC = std::array<TtableauMC, MaxInconnues + 1>;

// The sums of one model at the current parameters.
struct TsommeMC {
  double S = 0;       // squared residuals
  double chi2 = 0;    // chi-square, when the fit minimises it
  double poids = 1;   // weight of S in the sum minimised
  double sommeY = 0;  // sum of the y² of the points: the size of the data
  int points = 0;     // points in the sums
};

// How a fit ended. Every failure leaves the parameters at values already
// accepted: the last accepted step (HorsDomaine..Divergence) or the start
// (the three last ones, and the Levenberg-Marquardt error paths).
enum class TissueMC : unsigned char {
  Reussi,
  HorsDomaine,         // a step beyond any value, or an evaluation error
  HorsDomaineDemiPas,  // the halved step still raises an error
  DepartImpossible,    // the first step cannot improve the start
  Divergence,          // the sum grows whatever the step
  AucunDetermine,      // no parameter moved is determined by the data
  ModeleNonFini,       // model values not finite on the data
  MinimumNonAtteint    // the remaining step is larger than the uncertainties
};

class TsolveurMC;

class TproblemeMC {
public:
  virtual ~TproblemeMC() = default;
  virtual double valeur(int i) const = 0;
  virtual void fixe(int i, double v) = 0;
  // Evaluates the models at the current parameters: adds their sums into
  // the solver's components and, with the derivatives, into its g and A
  // (zeroed before). False on a calculation error.
  virtual bool evalue(TsolveurMC& s, bool derivees) = 0;
  // An error that ends the fit at once, reported by the last evaluation.
  virtual bool erreurFatale() const { return false; }
  // The models see parameter i times this (unit prefixes).
  virtual double echelle(int) const { return 1; }
  // The step acts on the inverse of parameter i.
  virtual bool inverse(int) const { return false; }
  // After each solve of the normal equations (uncertainties to copy).
  virtual void apresResolution(const TsolveurMC&) {}
  // After each iteration that did not converge.
  virtual void iterationFaite(int) {}
  // The user stopped the fit: it ends at the parameters reached, as at the
  // iteration cap (arret).
  virtual bool arretDemande() const { return false; }
  // Every model has a finite value at every point of its sums.
  virtual bool modelesFinis() { return true; }
  // The last evaluation took every point (none left out for an error).
  virtual bool tousLesPoints() const { return true; }
  // The weights of the sums depend on the parameters (the chi-square with
  // the uncertainties of x, weighted through the model's slope: the
  // effective variance). figePoids fixes them at the current values; the
  // evaluations that follow weigh with them until the next call.
  virtual bool poidsVariables() const { return false; }
  virtual void figePoids() {}
};

class TsolveurMC {
public:
  // p parameters, components premier..dernier.
  TsolveurMC(TproblemeMC& probleme, int p, int premier, int dernier);

  // ---- Settings ----
  std::array<bool, MaxInconnues + 1> bouge{};  // the parameters moved
  bool chi2 = false;                           // the sum minimised is the chi-square
  bool levenberg = false;
  int maxIterations = 32;

  // ---- State ----
  int p, premier, dernier;
  std::vector<TsommeMC> sommes, avant;  // at the current values, at the start of the iteration
  TtableauMC g{}, delta{};
  TmatriceMC A{}, Ainv{};  // normal matrix (lower triangle), inverse of the damped one
  std::array<bool, MaxInconnues + 1> indetermine{};
  // Standard uncertainty of each parameter from the last solve (in its
  // unit), its 95 % interval, and the degrees of freedom.
  TtableauMC incertitude{}, incertitude95{};
  int nu = 1;
  // Damping of the normal equations: lambda times the square of each
  // parameter's scale (the norms of the Jacobian's columns, the largest met
  // so far); a scale of 0 stands for the column's norm at the current values.
  double lambda = 0;
  TtableauMC echelleColonne{};
  // The last evaluation raised a sum (worse), changed it by no more than
  // the tolerance (converge), failed (erreur); the fit stopped at the cap.
  bool pire = false, converge = false, erreur = false, arret = false;
  int iterations = 0;
  TtableauMC depart{}, accepte{};

  // ---- Operations ----
  // Evaluation at the current values and its tests against the start of
  // the iteration.
  void evalue(bool derivees);
  void resoutNormales();
  // The iterations from the current values (taken as accepted), then the
  // checks of the result; the parameters end at the fitted values or as
  // the issue says.
  TissueMC itere();
  void copie(TtableauMC& dest) const;
  void retablit(const TtableauMC& valeurs);
  // Residual variance of the sum minimised (1 for the chi-square).
  double variance() const;
  // Start values for the parameters cherche, which have none, before a fit
  // (the sums' weights and points set): the least sum over a grid of
  // signed values across the decades (every pair for two, one parameter
  // after the other beyond), narrowed around the best by shrinking
  // factors, the parameters lineaire (the models are linear in them: their
  // derivatives use none of them) solved at each point of the grid. The
  // others keep their values. Nothing is searched when the grid would take
  // more than a few million evaluations of a model at a point.
  void chercheDepart(const std::array<bool, MaxInconnues + 1>& cherche,
                     const std::array<bool, MaxInconnues + 1>& lineaire);
  // The parameters of cherche (1..p) in which the models are linear
  // together, taken one after the other: a parameter joins when its
  // derivatives read neither itself nor one already taken, and those of
  // the taken ones do not read it. lit(j, k): a model's derivative with
  // respect to parameter j reads parameter k.
  static std::array<bool, MaxInconnues + 1> ParametresLineaires(const std::array<bool, MaxInconnues + 1>& cherche,
                                                                int p, const std::function<bool(int, int)>& lit);

private:
  struct TcholeskyMC;
  TproblemeMC& pb_;
  bool avecDeriveesDerniere_ = false;
  std::vector<double> historique_;  // the sum at the start of each iteration
  bool fatale_ = false;
  std::array<bool, MaxInconnues + 1> indetermineDepart_{};  // at the first solve

  void place(const TtableauMC& base, double f);
  double sommeDepart(const std::array<bool, MaxInconnues + 1>& lineaire);
  void debutIteration();
  double sommeCourante() const;
  double interne(int i) const;
  double normeEchelonnee(const TtableauMC& v) const;
  void majEchelles(bool premiere);
  bool gradientNegligeable() const;
  bool pasNegligeable() const;
  bool enProgres(int n);
  bool dernierPas();
  double pasLevenberg(double rayon, double par, TtableauMC& pas, double& normePas) const;
  double decroissancePrevue() const;
  double sommeAvant() const;
  double sommeCarresY() const;
  bool departMinimum() const;
  bool decroissanceArrondie(double reste) const;
  bool parametresStables(const TtableauMC& avant) const;
  bool pasRelatifNegligeable() const;
  template <class Propre>
  bool changementsNegligeables(Propre propre) const;
  TissueMC iterationsGaussNewton();
  TissueMC iterationsLevenberg();
  TissueMC resultatValable();
};
