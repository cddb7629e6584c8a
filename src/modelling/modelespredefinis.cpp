// Predefined models: text of each kind and estimates of its parameters.
#include "modelling/modelespredefinis.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "computation/feuille.h"
#include "document/grandeur.h"
#include "document/pagecourante.h"
#include "document/repertoire.h"
#include "numeric/fft.h"
#include "numeric/fichiertexte.h"
#include "numeric/fmath.h"
#include "numeric/litnombre.h"
#include "numeric/statcalc.h"
#include "numeric/modules.h"
#include "numeric/systeme.h"
#include "numeric/reels.h"

// Writes the formula of each predefined model and computes starting values for its parameters from
// the data. Template setup picks free names, then calls the kind's text function through one table
// indexed by kind. An estimate needs that setup first: it cuts the range, calls the kind's
// estimator from the same table and refuses results that are not finite. Values then pass to and
// from the document's parameters by name, so text, names and estimates must agree on parameter
// order. The decibel, quality and cosine flags are read both when writing and when estimating, so
// a change between the two makes them disagree.
bool Decibel = false;
// True: the third parameter of the band-pass and second-order filters is a quality factor Q.
// False: it is m = 0.5/Q, so Q = 5 corresponds to m = 0.1.
bool Qualite = true;
// Chooses the function written in the sinusoids and the phase formula that estimeOscillation uses
// to match it.
bool Cosinus = true;
bool AjustageAutoGr = false;

std::array<TmodeleGr, MaxModeles + 1> ModelesGr;
std::array<TmodeleGr, MaxModeles + 1> ModelesGrParam;

namespace {


// A name is taken by a quantity of the document or a parameter; with
// remplace (the template's text replaces every model) the parameters of
// the template's own kind go with the old text and do not hold their names.
// The pages' model parameters always hold theirs in the parameters graph,
// where they are values of its points.
bool nomPris(const std::string& n, TgenreGrandeur genre, bool remplace) {
  // An index below MaxGrandeurs is a quantity and blocks the name whatever remplace says. Above
  // it, the index is looked up among the model parameters, then the global ones, and remplace
  // frees the name only when the list that holds it is the template's own.
  const int i = IndexNom(n);
  if (i == GrandeurInconnue) return false;
  if (i < MaxGrandeurs) return true;
  for (const TgenreGrandeur g : {ParamNormal, ParamGlb})
    if (NumeroParam(g, i) != GrandeurInconnue) return !(remplace && g == genre);
  return false;
}

// n when free, else n followed by the model's number once (a2) or twice
// (a22), else by the first number that makes it free.
std::string nomLibre(const std::string& n, int numero, TgenreGrandeur genre, bool remplace) {
  // For "a" and model 2 the candidates are a, a2, a22, then a1, a2, a3 and so on up to a999.
  const std::string suffixe = std::to_string(numero);
  for (const std::string& r : {n, n + suffixe, n + suffixe + suffixe})
    if (!nomPris(r, genre, remplace)) return r;
  for (int k = 1; k <= 999; ++k)
    if (!nomPris(n + std::to_string(k), genre, remplace)) return n + std::to_string(k);
  return n + suffixe;
}

// Reading outside the estimated range is an error of the estimate.
struct Tplage {
  // References, not copies: both vectors must outlive the range object.
  const TVecteur& X;
  const TVecteur& Y;
  int debut, fin;
  void verif(int i) const {
    // estimeSiAssez catches this, so a search that runs off the range refuses the model instead of
    // reading past the data.
    if (i < debut || i > fin) throw std::out_of_range("hors plage");
  }
  double x(int i) const { verif(i); return X[static_cast<std::size_t>(i)]; }
  double y(int i) const { verif(i); return Y[static_cast<std::size_t>(i)]; }
};

// Least-squares straight line v = c0 + c1 u over the points where both are
// numbers.
void droiteMC(const std::vector<double>& u, const std::vector<double>& v, double& c0, double& c1) {
  // The sums build the normal equations. Points (0,1), (1,3), (2,5) give s1 = 3, su = 3, su2 = 5,
  // sv = 9, suv = 13, whose solution is c0 = 1, c1 = 2.
  double s1 = 0, su = 0, su2 = 0, sv = 0, suv = 0;
  for (std::size_t k = 0; k < u.size(); ++k) {
    s1 += 1;
    su += u[k];
    su2 += u[k] * u[k];
    sv += v[k];
    suv += u[k] * v[k];
  }
  TmatriceSysteme m{};
  m[0][0] = s1; m[0][1] = su; m[0][2] = sv;
  m[1][0] = su; m[1][1] = su2; m[1][2] = suv;
  // Preset to NaN so that coefficients the solver leaves unwritten are not taken for real values.
  double sol[2] = {NaN, NaN};
  ResoutSystemeLineaire(m, 2, sol);
  c0 = sol[0];
  c1 = sol[1];
}

// Line of f(Y) against g(X) over i1..i2.
template <class FX, class FY>
void droitePlage(const Tplage& P, int i1, int i2, FX fx, FY fy, double& c0, double& c1) {
  // Transforming both axes lets one straight-line fit serve the affine, power and hyperbolic
  // models. The ends are inclusive, and an empty or one-point range throws rather than solving for
  // an undetermined line.
  std::vector<double> u, v;
  for (int i = i1; i <= i2; ++i) {
    u.push_back(fx(P.x(i)));
    v.push_back(fy(P.y(i)));
  }
  if (u.size() < 2) throw std::out_of_range("trop peu de points");
  droiteMC(u, v, c0, c1);
}

double correlation(const Tplage& P, int i1, int i2) {
  // The statistics object receives the raw vectors and so bypasses the checks of x() and y(); both
  // ends are therefore checked here.
  P.verif(i1);
  P.verif(i2);
  TStatistiqueDeuxVar s;
  s.Init(P.X, P.Y, i1, i2);
  return s.Correlation();
}

// ---- Texts ------------------------------------------------------------------------------

// What the text of a kind is written from: the names of the axes, the
// parameter names (common choices made, each kind changes its own), and
// the pieces several kinds share.
struct TtexteGr {
  TgenreModeleGr genre;
  // Reference to the template's own nomParam, so a text function that renames an entry also
  // changes the name used later for transfers. Entries 1 to 5 are used, in the order in which the
  // estimators fill parametreGr.
  std::array<std::string, 6>& p;
  std::string X, Y;
  int n;
  bool remplace;
  TgenreGrandeur genreParam;
  // Pieces filled by InitNoms before the kind's function runs. D1, R and D2 already contain the
  // names held by p[2] and p[3] at that moment, so a function that renames those entries must not
  // use them.
  std::string S, K, P, D1, R, D2;
  // InitNoms puts the lines of modele before those of aux in the final text.
  std::vector<std::string> modele, aux;

  std::string libre(const std::string& nom, int numero) const {
    return nomLibre(nom, numero, genreParam, remplace);
  }
  std::string sinus() const {
    // With the cosine chosen and angles in radians this gives y=a+b*cos(2*π*t/T+φ). The caller
    // must have put the period's name in p[3] first.
    return Y + "=" + p[1] + "+" + p[2] + "*" + S + "(" + K + "*" + X + "/" + p[3] + "+" + p[4] + ")";
  }
  // a ± b·exp(signe X/τ): the envelopes of the sinusoids.
  void enveloppes(const std::string& signe) {
    aux.push_back(P + p[1] + "+" + p[2] + "*exp(" + signe + X + "/" + p[5] + ")");
    aux.push_back(P + p[1] + "-" + p[2] + "*exp(" + signe + X + "/" + p[5] + ")");
  }
};

void texteAffine(TtexteGr& t) {
  t.modele.push_back(t.Y + "=" + t.p[1] + "*" + t.X + "+" + t.p[2]);
  if (t.genre == mgAffineDouble) {
    // The text keeps a single line for this kind; only the names of the second line's slope and
    // intercept are prepared here, using the next model's number held within MaxModeles.
    // estimeAffineDouble fills the matching values 3 and 4.
    const int suivant = t.n + 1 <= MaxModeles ? t.n + 1 : t.n;
    t.p[3] = t.libre("a", suivant);
    t.p[4] = t.libre("b", suivant);
  }
}

void texteParabole(TtexteGr& t) {
  const auto& p = t.p;
  t.modele.push_back(t.Y + "=" + p[1] + "+" + p[2] + "*" + t.X + "+" + p[3] + "*" + t.X + "^2");
}

void texteSinus(TtexteGr& t) {
  // Replaces the general third name chosen by InitNoms, before sinus() reads it.
  t.p[3] = t.libre("T", t.n);
  t.modele.push_back(t.sinus());
}

void texteSinusAmorti(TtexteGr& t) {
  t.p[3] = t.libre("T", t.n);
  // The product binds tighter than the sum, so the exponential damps the oscillation and leaves
  // the level p[1] alone.
  t.modele.push_back(t.sinus() + "*exp(-" + t.X + "/" + t.p[5] + ")");
  t.enveloppes("-");
}

void texteSinusDiverge(TtexteGr& t) {
  t.p[3] = t.libre("T", t.n);
  t.modele.push_back(t.sinus() + "*exp(" + t.X + "/" + t.p[5] + ")");
  t.enveloppes("");
}

void texteEchelon(TtexteGr& t) {
  const auto& p = t.p;
  const std::string &X = t.X, &Y = t.Y, &P = t.P;
  // Both forms are written, followed by three auxiliary lines. estimeEchelon later removes lines
  // by position, so adding or reordering a line here requires changing its indices too.
  t.modele.push_back(Y + "=" + p[1] + "*(1-exp(-" + X + "/" + p[5] + "))");
  t.modele.push_back(Y + "=" + p[1] + "+" + p[2] + "*exp(-" + X + "/" + p[5] + ")");
  t.aux.push_back(P + p[1]);
  t.aux.push_back(P + p[1] + "*" + X + "/" + p[5]);
  t.aux.push_back(P + p[1] + "+" + p[2] + "*(1-" + X + "/" + p[5] + ")");
}

void textePuissance(TtexteGr& t) { t.modele.push_back(t.Y + "=" + t.p[1] + "*" + t.X + "^" + t.p[2]); }

void texteRadio(TtexteGr& t) {
  auto& p = t.p;
  // The time constant moves to slot 2 because this kind has two parameters, and checks and
  // transfers stop at NbreParam().
  p[2] = p[5];
  t.modele.push_back(t.Y + "=" + p[1] + "*exp(-" + t.X + "/" + p[2] + ")");
  t.aux.push_back(t.P + p[1] + "*(1-" + t.X + "/" + p[2] + ")");
}

void texteManuel(TtexteGr& t) { t.modele.push_back(""); }

void texteQualite(TtexteGr& t) {
  auto& p = t.p;
  const std::string &X = t.X, &P = t.P;
  // The argument of this kind is a pulsation times the abscissa, without the 360 or 2π factor that
  // sinus() writes, so the angle unit has to be radians.
  PassageEnRadian(true);
  // The phase name must move to slot 5 before λ takes slot 4, otherwise it would be lost.
  p[5] = p[4];
  p[4] = "λ";
  // The undamped pulsation p[3] appears both in the decay, λω0, and in the oscillation,
  // ω0·sqrt(1-λ²). estimeSinus inverts exactly these two relations.
  t.modele.push_back(t.Y + "=" + p[1] + "+" + p[2] + "*" + t.S + "(" + p[3] + "*" + X + "*sqrt(1-" +
                     p[4] + "^2)+" + p[5] + ")" + "*exp(-" + p[4] + "*" + p[3] + "*" + X + ")");
  t.aux.push_back(P + p[1] + "+" + p[2] + "*exp(-" + p[4] + "*" + p[3] + "*" + X + ")");
  t.aux.push_back(P + p[1] + "-" + p[2] + "*exp(-" + p[4] + "*" + p[3] + "*" + X + ")");
}

void textePasseBas1(TtexteGr& t) {
  const auto& p = t.p;
  const std::string &X = t.X, &Y = t.Y, &P = t.P;
  // In decibels the division by the modulus becomes a subtraction of 20 times its decimal
  // logarithm.
  t.modele.push_back(Decibel ? Y + "=" + p[1] + "-20*log(" + t.D1 + ")" : Y + "=" + p[1] + "/" + t.D1);
  t.aux.push_back(P + p[1]);
  // High-frequency asymptote: ten times beyond p[2] it lies 20 dB under the plateau, or at a tenth
  // of it in linear gain. It meets the plateau at p[2].
  t.aux.push_back(Decibel ? P + p[1] + "-20*log(" + X + "/" + p[2] + ")" : P + p[1] + "*" + p[2] + "/" + X);
}

void textePasseHaut1(TtexteGr& t) {
  const auto& p = t.p;
  const std::string &X = t.X, &Y = t.Y, &P = t.P;
  t.modele.push_back(Decibel ? Y + "=" + p[1] + "+20*log(" + X + "/" + p[2] + ")-20*log(" + t.D1 + ")"
                             : Y + "=" + p[1] + "*" + X + "/" + p[2] + "/" + t.D1);
  t.aux.push_back(P + p[1]);
  t.aux.push_back(Decibel ? P + p[1] + "+20*log(" + X + "/" + p[2] + ")" : P + p[1] + "*" + X + "/" + p[2]);
}

void textePasseBande(TtexteGr& t) {
  const auto& p = t.p;
  const std::string &X = t.X, &Y = t.Y, &P = t.P;
  // Zero when X equals p[2], so the gain there is exactly p[1]; it changes sign, but not size,
  // when X/p[2] is replaced by its inverse.
  const std::string f = "(" + X + "/" + p[2] + "-" + p[2] + "/" + X + ")";
  // The two forms agree when m = 1/(2Q): with Q = 5 and m = 0.1 both multiply f by 5.
  const std::string facteur = Qualite ? f + "*" + p[3] : f + "/2/" + p[3];
  t.modele.push_back(Decibel ? Y + "=" + p[1] + "-20*log(abs(1+j*" + facteur + "))"
                             : Y + "=" + p[1] + "/abs(1+j*" + facteur + ")");
  if (Decibel) {
    t.aux.push_back("'" + P + p[1] + "-20*log(" + X + "/" + p[2] + "*" + p[3] + ")");
    t.aux.push_back("'" + P + p[1] + "+20*log(" + X + "/" + p[2] + "/" + p[3] + ")");
  } else {
    t.aux.push_back("'" + P + p[1] + "*" + p[2] + "/" + X + "/" + p[3]);
    t.aux.push_back("'" + P + p[1] + "*" + X + "/" + p[2] + "/" + p[3]);
  }
}

void textePasseBas2(TtexteGr& t) {
  const auto& p = t.p;
  const std::string &X = t.X, &Y = t.Y, &P = t.P;
  t.modele.push_back(Decibel ? Y + "=" + p[1] + "-20*log(" + t.D2 + ")" : Y + "=" + p[1] + "/" + t.D2);
  t.aux.push_back(P + p[1]);
  // The second-order slope is twice the first-order one: at ten times p[2] the asymptote is 40 dB
  // down, or 0.01 times the plateau.
  t.aux.push_back(Decibel ? P + p[1] + "-40*log(" + X + "/" + p[2] + ")" : P + p[1] + "*(" + p[2] + "/" + X + ")^2");
}

void textePasseHaut2(TtexteGr& t) {
  const auto& p = t.p;
  const std::string &X = t.X, &Y = t.Y, &P = t.P;
  t.modele.push_back(Decibel ? Y + "=" + p[1] + "+40*log(" + X + "/" + p[2] + ")-20*log(" + t.D2 + ")"
                             : Y + "=" + p[1] + "*" + t.R + "/" + t.D2);
  t.aux.push_back(P + p[1]);
  t.aux.push_back(Decibel ? P + p[1] + "+40*log(" + X + "/" + p[2] + ")" : P + p[1] + "*(" + X + "/" + p[2] + ")^2");
}

void texteHyperbolique(TtexteGr& t) {
  // These two names are fixed, without a search for a free one, and the formula below spells them
  // out literally; a rename must be made in both places.
  t.p[2] = "KM";
  t.p[1] = "Vm";
  t.modele.push_back(t.Y + "=" + "Vm*" + t.X + "/(KM+" + t.X + ")");
}

void texteLineaire(TtexteGr& t) { t.modele.push_back(t.Y + "=" + t.p[1] + "*" + t.X); }

void texteSigmoide(TtexteGr& t) {
  auto& p = t.p;
  // At X = p[3] the power term is 1 and the curve is midway between p[1] and p[2]. The sign of
  // p[4] decides which level lies on the left: a negative exponent puts p[1] there.
  p[1] = t.Y + "min";
  p[2] = t.Y + "max";
  p[3] = t.libre(t.X + "0", t.n);
  p[4] = t.libre("b", t.n);
  t.modele.push_back(t.Y + "=" + p[1] + "+(" + p[2] + "-" + p[1] + ")/(1+(" + t.X + "/" + p[3] + ")^" + p[4] + ")");
}

void texteGauss(TtexteGr& t) {
  auto& p = t.p;
  p[3] = t.libre("σ", t.n);
  p[2] = t.X + "0";
  p[1] = t.libre("A", t.n);
  // One p[3] away from the centre the curve is at exp(-0.5), about 0.61 of its top; estimeGauss
  // looks for that level.
  t.modele.push_back(t.Y + "=" + p[1] + "*exp(-((" + t.X + "-" + p[2] + ")/" + p[3] + ")^2/2)");
}

void texteLorentz(TtexteGr& t) {
  auto& p = t.p;
  p[3] = t.libre("Γ", t.n);
  p[2] = t.X + "0";
  p[1] = t.libre("A", t.n);
  // At the centre the value is p[1]/(p[3]/2)^2, so p[1] is not the height of the peak;
  // estimeLorentz converts the height accordingly.
  t.modele.push_back(t.Y + "=" + p[1] + "/((" + t.X + "-" + p[2] + ")^2+(" + p[3] + "/2)^2)");
}

void texteLogistique(TtexteGr& t) {
  auto& p = t.p;
  p[1] = t.Y + "0";
  p[2] = t.X + "m";
  p[3] = t.libre("δ" + t.X, t.n);
  // The curve runs between zero and p[1] and passes half of p[1] at X = p[2]. There is no offset
  // parameter.
  t.modele.push_back(t.Y + "=" + p[1] + "/(1+exp((" + p[2] + "-" + t.X + ")/" + p[3] + "))");
}

void texteDoubleExponentielle(TtexteGr& t) {
  auto& p = t.p;
  const std::string& X = t.X;
  p[1] = t.Y + "0";
  p[2] = "τ1";
  p[3] = t.libre("τ2", t.n);
  // The terms cancel at X = 0: with time constants 1 and 3 they are 1 + 0.5 - 1.5 = 0. For large X
  // the curve tends to p[1]. Equal time constants would divide by zero.
  t.modele.push_back(t.Y + "=" + p[1] + "*(1+" + "exp(-" + X + "/" + p[2] + ")*" + p[2] + "/(" + p[3] +
                     "-" + p[2] + ")+" + "exp(-" + X + "/" + p[3] + ")*" + p[3] + "/(" + p[2] + "-" +
                     p[3] + "))");
}

// ---- Estimates --------------------------------------------------------------------------

// What an estimate reads (the points debut..fin, their extremes) and writes
// (parametreGr, and for some kinds the text, the names and modeleOK).
struct TestimeGr {
  const Tplage& P;
  TmodeleGr& modele;
  bool& deuxiemeFormeEchelon;
  // Inclusive index bounds, then the number of points and the middle index debut + n/2, which
  // estimeAffineDouble uses to keep its two lines apart.
  int debut, fin, n, m;
  double xmin, xmax, ymin, ymax;
  int imin, imax;

  double X(int i) const { return P.x(i); }
  double Y(int i) const { return P.y(i); }
  // Numbered from 1 like nomParam, so pg(k) is the value of the parameter named nomParam[k].
  double& pg(int k) { return modele.parametreGr[static_cast<std::size_t>(k)]; }
  double moyenneY() const {
    double s = 0;
    for (int i = debut; i <= fin; ++i) s += Y(i);
    return s / n;
  }
  // The estimate gives up: no start values for this range.
  void echec() { modele.modeleOK = false; }
};

const auto identite = [](double v) { return v; };
const auto lnf = [](double v) { return std::log(v); };
const auto inv = [](double v) { return 1 / v; };
constexpr double e = std::numbers::e;

void estimeManuel(TestimeGr&) {}

void estimeAffine(TestimeGr& E) {
  double c0, c1;
  droitePlage(E.P, E.debut, E.fin, identite, identite, c0, c1);
  // The fit returns the intercept first, whereas the text names the slope first, hence the crossed
  // assignment.
  E.pg(1) = c1;
  E.pg(2) = c0;
}

// The least-squares slope through the origin, Σxy/Σx²: the mean of the
// ratios y/x would give the points near x = 0 the largest say.
void estimeLineaire(TestimeGr& E) {
  double sxy = 0, sxx = 0;
  for (int i = E.debut; i <= E.fin; ++i) {
    sxy += E.X(i) * E.Y(i);
    sxx += E.X(i) * E.X(i);
  }
  // When every abscissa is zero the slope is undetermined; NaN makes estimeSiAssez refuse the
  // model.
  E.pg(1) = sxx > 0 ? sxy / sxx : NaN;
}

void estimeParabole(TestimeGr& E) {
  // Sums of the powers of x from 0 to 4, and of y times the powers 0 to 2. Entry (r, c) of the
  // normal matrix is the sum of x^(r+c), so five sums fill all nine entries.
  std::array<double, 5> sx{};
  std::array<double, 3> sy{};
  for (int i = E.debut; i <= E.fin; ++i) {
    double pw = 1;
    for (int k = 0; k <= 4; ++k) {
      sx[static_cast<std::size_t>(k)] += pw;
      if (k <= 2) sy[static_cast<std::size_t>(k)] += E.Y(i) * pw;
      pw *= E.X(i);
    }
  }
  TmatriceSysteme mat{};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) mat[r][c] = sx[static_cast<std::size_t>(r + c)];
    mat[r][3] = sy[static_cast<std::size_t>(r)];
  }
  double sol[3];
  ResoutSystemeLineaire(mat, 3, sol);
  E.pg(1) = sol[0]; E.pg(2) = sol[1]; E.pg(3) = sol[2];
}

void estimePuissance(TestimeGr& E) {
  double c0, c1;
  // ln y = ln a + b ln x, so the intercept is the logarithm of the factor and the slope is the
  // exponent. For y = 3x² the fit gives ln 3 and 2.
  droitePlage(E.P, E.debut, E.fin, lnf, lnf, c0, c1);
  E.pg(1) = std::exp(c0);
  E.pg(2) = c1;
}

void estimeHyperbolique(TestimeGr& E) {
  double c0, c1;
  // Inverting the formula gives 1/y = 1/Vm + (KM/Vm)(1/x), a straight line. With Vm = 10 and KM =
  // 2, c0 = 0.1 and c1 = 0.2, which return 10 and 2.
  droitePlage(E.P, E.debut, E.fin, inv, inv, c0, c1);
  E.pg(1) = 1 / c0;
  E.pg(2) = c1 / c0;
}

// The oscillation templates (sinusoid, period-damped, pulsation-damped,
// divergent). The period comes from the crossings of the level over the
// whole range, counted with a hysteresis of a quarter of the half-range
// (a sample on the level, noise or a crossing straddled by one sample only
// cannot count a crossing twice), each placed by interpolation between the
// samples on either side: T = 2 (last - first) / (crossings - 1). The
// growth or decay rate comes from the peaks of the half-periods between
// crossings (least-squares line of their logarithms). Level, amplitude and
// phase then come from the linear least squares of
// y = a + e^(r t) (c cos ωt + s sin ωt) at that period and rate.
struct Toscillation {
  double T = NaN;   // period
  double r = 0;     // rate of the envelope exp(r t)
  double a = NaN, b = NaN, phi = NaN;  // level, amplitude at t = 0, phase (radians)
};

bool estimeOscillation(const TestimeGr& E, bool enveloppe, Toscillation& o) {
  const int debut = E.debut, fin = E.fin;
  auto X = [&E](int i) { return E.X(i); };
  auto Y = [&E](int i) { return E.Y(i); };
  // The middle of the extremes suits a constant amplitude; with a changing envelope the largest
  // peak on one side would pull it off centre, so the mean is taken.
  const double niveau = E.modele.Genre == mgSinus ? (E.ymin + E.ymax) / 2 : E.moyenneY();
  const double h = (E.ymax - E.ymin) / 8;
  // Written as a negation so that NaN is refused along with constant data.
  if (!(h > 0)) return false;
  // Crossings: abscissa, and the first sample past it.
  std::vector<double> xc;
  std::vector<int> ic;
  // etat is the last side clearly reached, 0 before the first one, and ancre is the index of the
  // last sample found clearly on a side.
  int etat = 0, ancre = debut;
  for (int i = debut; i <= fin; ++i) {
    const double y = Y(i);
    const int cote = y > niveau + h ? 1 : y < niveau - h ? -1 : 0;
    // Samples inside the band change neither the side nor the anchor. With a level of 0 and
    // extremes of ±4, h is 1, and ripples between -1 and 1 count no crossing.
    if (cote == 0) continue;
    if (cote != etat && etat != 0) {
      // The last sample on the old side of the level, then the next one.
      int k = i - 1;
      while (k > ancre && (cote > 0 ? Y(k) > niveau : Y(k) < niveau)) --k;
      const double dy = Y(k + 1) - Y(k);
      // Linear interpolation between the two samples: from (2, 1) to (3, -3) with a level of 0 it
      // gives 2 + 1/4 = 2.25. Equal ordinates would divide by zero, so the left abscissa is taken
      // then.
      xc.push_back(dy != 0 ? X(k) + (niveau - Y(k)) * (X(k + 1) - X(k)) / dy : X(k));
      ic.push_back(k + 1);
    }
    etat = cote;
    ancre = i;
  }
  const auto nc = xc.size();
  if (nc < 2) return false;
  // Successive crossings are half a period apart: crossings at 1, 3 and 5 give 2·4/2 = 4.
  o.T = 2 * (xc[nc - 1] - xc[0]) / static_cast<double>(nc - 1);
  if (!(o.T > 0) || !std::isfinite(o.T)) return false;
  o.r = 0;
  if (enveloppe) {
    // The peak of each half-period between two crossings.
    std::vector<double> u, v;
    // Only complete half-periods are used; the pieces before the first crossing and after the last
    // may not contain their peak.
    for (std::size_t k = 0; k + 1 < nc; ++k) {
      // Starting below zero lets the first sample be accepted whatever its distance from the
      // level.
      double A = -1, x = 0;
      for (int i = ic[k]; i < ic[k + 1]; ++i)
        if (std::abs(Y(i) - niveau) > A) {
          A = std::abs(Y(i) - niveau);
          x = X(i);
        }
      if (A > 0) {
        u.push_back(x);
        v.push_back(std::log(A));
      }
    }
    // One peak cannot give a rate. r then stays 0 and estimeSinus substitutes a slow envelope.
    if (u.size() >= 2) {
      double c0 = 0, c1 = 0;
      droiteMC(u, v, c0, c1);
      if (std::isfinite(c1)) o.r = c1;
    }
  }
  // Level, amplitude and phase: linear least squares at that period and rate.
  const double w = 2 * PI / o.T, t0 = X(debut);
  TmatriceSysteme m{};
  for (int i = debut; i <= fin; ++i) {
    const double t = X(i), env = std::exp(o.r * (t - t0));
    // With the period and rate fixed, the model is linear in its three remaining coefficients, so
    // one 3 by 3 system solves it without iteration.
    const double f[3] = {1, env * std::cos(w * t), env * std::sin(w * t)};
    for (int l = 0; l < 3; ++l) {
      for (int c = 0; c < 3; ++c) m[l][c] += f[l] * f[c];
      m[l][3] += f[l] * Y(i);
    }
  }
  double sol[3] = {NaN, NaN, NaN};
  ResoutSystemeLineaire(m, 3, sol);
  // Brings the amplitudes back from the first abscissa to t = 0, where the model's text expects
  // them.
  const double env0 = std::exp(-o.r * t0);
  const double C = sol[1] * env0, S = sol[2] * env0;
  o.a = sol[0];
  o.b = std::hypot(C, S);
  // Expanding b·cos(ωt+φ) gives C = b·cos φ and S = -b·sin φ; for the sine C = b·sin φ and S =
  // b·cos φ. The two-argument arctangent keeps the quadrant, so b can stay positive.
  o.phi = Cosinus ? std::atan2(-S, C) : std::atan2(C, S);
  return std::isfinite(o.a) && std::isfinite(o.b) && o.b > 0 && std::isfinite(o.phi);
}

void estimeSinus(TestimeGr& E) {
  const TgenreModeleGr genre = E.modele.Genre;
  Toscillation o;
  if (!estimeOscillation(E, genre != mgSinus, o)) return E.echec();
  E.pg(1) = o.a;
  E.pg(2) = o.b;
  E.pg(3) = o.T;
  // The fit works in radians; the value is converted to the unit in which the text is evaluated.
  E.pg(4) = RadianVersAngle(o.phi);
  if (genre == mgSinus) return;
  // A rate that the data do not show: a slow envelope of the kind's sense.
  const double etendue = E.xmax - E.xmin;
  double r = o.r;
  const double sens = genre == mgSinusDiverge ? 1 : -1;
  // Below a relative change of about 0.001 over the whole range, the rate is replaced by that
  // limit with the kind's sign. Over a range of 10 a damped kind gets r = -0.0001, which keeps the
  // time constant below finite.
  if (!(std::abs(r) * etendue > 1e-3)) r = sens * 1e-3 / etendue;
  if (genre == mgQualite) {
    // The fit finds ω = ω0·sqrt(1-λ²) and r = -λω0, hence ω0² = ω² + r². With ω = 4 and r = -3, ω0
    // is 5 and λ is 0.6.
    const double w = 2 * PI / o.T, w0 = std::hypot(w, r);
    E.pg(3) = RadianVersAngle(w0);
    E.pg(4) = -r / w0;
    E.pg(5) = RadianVersAngle(o.phi);
  } else {
    // Positive for both kinds when the rate has the expected sign, since the text itself carries
    // the minus sign of the damping.
    E.pg(5) = sens / r;
  }
}

// The rise or fall to a level: the first form when it starts from zero,
// else the second; the text keeps the form's line and its asymptotes.
void estimeEchelon(TestimeGr& E) {
  auto& Expression = E.modele.Expression;
  auto& nomParam = E.modele.nomParam;
  double a, b;
  // a is the final level and a + b the starting one. A rise from 0 to 5 gives a = 5, b = -5; a
  // fall from 5 to 0 gives a = 0, b = 5.
  if (E.imin < E.imax) { a = E.ymax; b = E.ymin - E.ymax; } else { a = E.ymin; b = E.ymax - E.ymin; }
  E.pg(1) = a;
  E.pg(2) = b;
  // Level reached after one time constant. With a = 5 and b = -5 it is about 3.16, and the first
  // sample on the other side of it from the starting point gives τ.
  const double L = a + b / e;
  int i = E.debut + 1;
  while (!((E.Y(i) - L) * (E.Y(E.debut) - L) < 0 || i >= E.fin)) ++i;
  const double tau = E.X(i) - E.X(E.debut);
  // Lines: 0 first form, 1 second form, then P a, P a*X/τ, P a+b*(1-X/τ).
  if (std::abs(a + b) < (std::abs(a) + std::abs(b)) / 64) {
    // a + b is the starting value; under 1/64 of the summed magnitudes it counts as zero. With a =
    // 5 and b = -4.95, 0.05 is below 0.155 and the first form is kept.
    E.deuxiemeFormeEchelon = false;
    nomParam[2] = nomParam[5];
    E.pg(2) = tau;
    // A text already reduced to one form has fewer lines and is left alone when the estimate runs
    // again.
    if (Expression.size() >= 5) {
      // The higher index goes first so that the lower one still points at the intended line. The
      // first form, the level and the initial tangent remain.
      Expression.erase(Expression.begin() + 4);
      Expression.erase(Expression.begin() + 1);
    }
  } else {
    // Makes NbreParam() answer 3 instead of 2, so that the time constant in slot 3 is checked and
    // transferred.
    E.deuxiemeFormeEchelon = true;
    nomParam[3] = nomParam[5];
    E.pg(3) = tau;
    if (Expression.size() >= 5) {
      Expression.erase(Expression.begin() + 3);
      Expression.erase(Expression.begin());
    }
  }
}

void estimeRadio(TestimeGr& E) {
  // The extreme of larger magnitude is taken so that a negative quantity decaying towards zero is
  // handled like a positive one.
  const double a = std::abs(E.ymin) > std::abs(E.ymax) ? E.ymin : E.ymax;
  E.pg(1) = a;
  int i = E.debut + 1;
  while (!(i >= E.fin || std::abs(E.Y(i)) < std::abs(a) / e)) ++i;
  E.pg(2) = E.X(i) - E.X(E.debut);
  // A magnitude larger at the end than at the start is not a decay, and the model is refused.
  if (std::abs(E.Y(E.fin)) > std::abs(E.Y(E.debut))) E.echec();
}

void estimeSigmoide(TestimeGr& E) {
  const double yd = E.Y(E.debut), yf = E.Y(E.fin);
  // Multiplying by yf - yd lets one test find the mid-level crossing of both rising and falling
  // curves.
  int i = E.debut;
  while (i < E.fin && (E.Y(i) - (yd + yf) / 2) * (yf - yd) < 0) ++i;
  E.pg(1) = yd; E.pg(2) = yf; E.pg(3) = E.X(i);
  double c0, s;
  // The slope is taken on the central third, where the curve is steepest if the data are centred
  // on it.
  droitePlage(E.P, E.debut + E.n / 3, E.fin - E.n / 3, identite, identite, c0, s);
  // The formula's slope at its midpoint is (p1 - p2)·p4/(4·p3), solved here for p4. With levels 0
  // and 10, midpoint 5 and slope 2, the exponent is -4. Parameters 1 to 3 must be set before.
  E.pg(4) = 4 * s * E.pg(3) / (E.pg(1) - E.pg(2));
}

void estimeGauss(TestimeGr& E) {
  E.pg(1) = E.ymax;
  E.pg(2) = E.X(E.imax);
  // The width is searched to the right of the peak. A peak on the last point puts i outside the
  // range, and the read below throws, which refuses the model.
  int i = E.imax + 1;
  while (!(i >= E.fin || E.Y(i) < E.ymax * std::exp(-0.5))) ++i;
  E.pg(3) = E.X(i) - E.pg(2);
}

void estimeLorentz(TestimeGr& E) {
  E.pg(2) = E.X(E.imax);
  int i = E.imax + 1;
  while (!(i >= E.fin || E.Y(i) < E.ymax / 2)) ++i;
  // The half-height abscissa is half a width from the centre, hence the factor 2.
  E.pg(3) = 2 * (E.X(i) - E.pg(2));
  // Turns the peak height into the numerator of the formula, and so needs the width computed just
  // above.
  E.pg(1) = E.ymax * E.pg(3) * E.pg(3) / 4;
}

void estimeLogistique(TestimeGr& E) {
  const double yd = E.Y(E.debut), yf = E.Y(E.fin), D = yf - yd;
  int i = E.debut;
  while (i < E.fin && (E.Y(i) - (yd + yf) / 2) * D < 0) ++i;
  E.pg(1) = D > 0 ? yf : yd;
  E.pg(2) = E.X(i);
  // 0.731 and 0.269 are 1/(1+1/e) and 1/(1+e), the fractions of the plateau one unit of the third
  // parameter after and before the centre. On a rising curve the two points are thus two units
  // apart, hence the division by 2 below.
  const double r = D > 0 ? 0.731 : 0.269, r2 = D > 0 ? 0.269 : 0.731;
  while (i < E.fin && (E.Y(i) - E.pg(1) * r) * D < 0) ++i;
  int j = i;
  while (j > E.debut && (E.Y(j) - E.pg(1) * r2) * D > 0) --j;
  E.pg(3) = (E.X(i) - E.X(j)) / 2;
}

void estimeDoubleExponentielle(TestimeGr& E) {
  const int n = E.n;
  TVecteur x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n)), d2;
  for (int k = 0; k < n; ++k) {
    x[static_cast<std::size_t>(k)] = E.X(E.debut + k);
    y[static_cast<std::size_t>(k)] = E.Y(E.debut + k);
  }
  DeriveeSecondeSerie(x, y, n, d2, 2, 5);
  const double D = y[static_cast<std::size_t>(n - 1)] - y[0];
  E.pg(1) = D > 0 ? y[static_cast<std::size_t>(n - 1)] : y[0];
  // Looks for the first point where the second derivative no longer has the sign of the overall
  // change, the inflection. The negated test also steps over NaN values.
  int j = 0;
  while (j < n && !(d2[static_cast<std::size_t>(j)] * D <= 0)) ++j;
  if (j >= n) j = n - 1;  // no inflection: the last point
  const double pente = DeriveeIndice(x, y, j, n, 2, 5);
  // The tangent at the inflection gives both times: from its zero to the inflection, then from
  // there to the plateau. With y = 2, a plateau of 10 and a slope of 4 they are 0.5 and 2.
  E.pg(2) = y[static_cast<std::size_t>(j)] / pente;
  E.pg(3) = (E.pg(1) - y[static_cast<std::size_t>(j)]) / pente;
}

// First-order filters: the gain plateau and the -3 dB frequency, searched
// from the low end (low-pass) or the high end (high-pass).
void estimeFiltre1(TestimeGr& E) {
  E.pg(1) = E.ymax;
  // A fall of 3 dB and a division by √2 are the same threshold in the two units, to within
  // rounding.
  const double L = Decibel ? E.ymax - 3 : E.ymax / std::sqrt(2.0);
  int b;
  if (E.modele.Genre == mgPasseBas1) {
    b = E.debut + 1;
    while (!(b >= E.fin || E.Y(b) < L)) ++b;
  } else {
    // The high-pass is searched downwards from the upper end, where its plateau lies. Both
    // directions rely on increasing abscissas.
    b = E.fin - 1;
    while (!(b <= E.debut || E.Y(b) < L)) --b;
  }
  E.pg(2) = E.X(b);
}

// Second-order filters: the plateau, the resonance or -3 dB frequency and
// the quality factor (or damping).
void estimeFiltre2(TestimeGr& E) {
  const bool bas = E.modele.Genre == mgPasseBas2;
  // The plateau is the mean of w + 1 points at the flat end: six points when the indices span 100,
  // a single one when they span less than 20.
  const int w = (E.fin - E.debut) / 20;
  double s = 0;
  const int i1 = bas ? E.debut : E.fin - w;
  for (int i = i1; i <= i1 + w; ++i) s += E.Y(i);
  E.pg(1) = s / (w + 1);
  int index;
  double Q;
  // Q as a ratio of gains; in decibels the ratio is a difference.
  auto rapport = [](double num, double den) { return Decibel ? num - den : num / den; };
  if (E.ymax > E.pg(1)) {
    index = E.imax;
    // At X = p[2] the modulus in the formula reduces to 1/Q, so the gain there is Q times the
    // plateau.
    Q = rapport(E.ymax, E.pg(1));
  } else {
    const double L = Decibel ? E.pg(1) - 3 : E.pg(1) / std::sqrt(2.0);
    if (bas) {
      index = E.debut + 1;
      while (!(index >= E.fin || E.Y(index) < L)) ++index;
    } else {
      index = E.fin - 1;
      while (!(index <= E.debut || E.Y(index) < L)) --index;
    }
    Q = rapport(E.ymax, L);
  }
  E.pg(2) = E.X(index);
  // rapport gave a difference in decibels, to be turned back into a ratio before the inverse is
  // taken: 6 dB becomes about 2.
  if (Decibel) Q = std::pow(10.0, Q / 20);
  E.pg(3) = Qualite ? Q : 0.5 / Q;
}

void estimePasseBande(TestimeGr& E) {
  E.pg(1) = E.ymax;
  int i = E.debut + 1;
  while (i < E.fin && E.Y(i) != E.ymax) ++i;
  E.pg(2) = E.X(i);
  // A tenth of the range at each end, at least four points. The minimum of 8 points in the table
  // keeps the two ends from overlapping.
  const int d = std::max((E.fin - E.debut) / 10, 3);
  // Gains in decibels are brought back to ratios for the asymptotes.
  auto gain = [](double v) { return Decibel ? std::pow(10.0, v / 20) : v; };
  auto lnGain = [&](double v) { return std::log(gain(v)); };
  double g1, s1, g2, s2;
  droitePlage(E.P, E.debut, E.debut + d, lnf, lnGain, g1, s1);
  droitePlage(E.P, E.fin - d, E.fin, lnf, lnGain, g2, s2);
  // Ordinate where the two log-log lines meet. The asymptotes of the formula cross at p[1]/Q, so a
  // peak of 10 with a crossing at 2 gives Q = 5.
  const double Ystar = std::exp((g1 * s2 - g2 * s1) / (s2 - s1));
  const double Q = gain(E.pg(1)) / Ystar;
  E.pg(3) = Qualite ? Q : 0.5 / Q;
}

// Two straight lines grown two points at a time from each end until their
// correlation falls below 0.95.
void estimeAffineDouble(TestimeGr& E) {
  // Both lines start with six points, which is why the table asks for 12. Neither grows past the
  // middle index, so they share at most that point.
  int f1 = E.debut + 5;
  while (f1 + 2 <= E.m && std::abs(correlation(E.P, E.debut, f1 + 2)) >= 0.95) f1 += 2;
  int d2 = E.fin - 5;
  while (d2 - 2 >= E.m && std::abs(correlation(E.P, d2 - 2, E.fin)) >= 0.95) d2 -= 2;
  double c0, c1;
  droitePlage(E.P, E.debut, f1, identite, identite, c0, c1);
  E.pg(1) = c1; E.pg(2) = c0;
  droitePlage(E.P, d2, E.fin, identite, identite, c0, c1);
  E.pg(3) = c1; E.pg(4) = c0;
}

// ---- One entry per kind ------------------------------------------------------------------

struct TdescriptionGr {
  TgenreModeleGr genre;
  const char* nom;        // caption of the command that offers it ("" for none)
  // Bounds the finiteness check and the transfers, so parameters beyond this number are ignored
  // even if an estimator writes them.
  int nbreParam;          // parameters transferred (mgEchelon: 3 in its second form)
  int pointsMinimum;      // points its estimate reads
  void (*texte)(TtexteGr&);
  void (*estime)(TestimeGr&);
};

// Indexed directly by the kind's value. A new kind needs its entry at the matching position, with
// a text and an estimate that agree on parameter order.
constexpr std::array<TdescriptionGr, NbreGenresModeleGr> descriptions{{
    {mgAffine, "Affine", 2, 2, texteAffine, estimeAffine},
    {mgParabolique, "Parabole", 3, 3, texteParabole, estimeParabole},
    {mgSinus, "Sinusoïde", 4, 5, texteSinus, estimeSinus},
    {mgSinusAmorti, "Amorties (période)", 5, 7, texteSinusAmorti, estimeSinus},
    {mgEchelon, "Exponentielle", 2, 2, texteEchelon, estimeEchelon},
    {mgPuissance, "Puissance", 2, 2, textePuissance, estimePuissance},
    {mgSinusDiverge, "Oscillations divergentes", 5, 8, texteSinusDiverge, estimeSinus},
    {mgRadio, "Décroissance exp.", 2, 2, texteRadio, estimeRadio},
    {mgManuel, "", 0, 0, texteManuel, estimeManuel},
    {mgQualite, "Amorties (pulsation)", 5, 7, texteQualite, estimeSinus},
    {mgPasseBas1, "Passe-bas", 2, 2, textePasseBas1, estimeFiltre1},
    {mgPasseHaut1, "Passe-haut", 2, 2, textePasseHaut1, estimeFiltre1},
    {mgPasseBande, "Passe-bande", 3, 8, textePasseBande, estimePasseBande},
    {mgPasseBas2, "Passe-bas ordre 2", 3, 5, textePasseBas2, estimeFiltre2},
    {mgPasseHaut2, "Passe-haut ordre 2", 3, 5, textePasseHaut2, estimeFiltre2},
    {mgHyperbolique, "Michaelis", 2, 2, texteHyperbolique, estimeHyperbolique},
    {mgLineaire, "Linéaire", 1, 1, texteLineaire, estimeLineaire},
    {mgSigmoide, "Sigmoïde", 4, 4, texteSigmoide, estimeSigmoide},
    {mgGauss, "Gauss", 3, 3, texteGauss, estimeGauss},
    {mgLorentz, "Lorentz", 3, 3, texteLorentz, estimeLorentz},
    {mgAffineDouble, "", 4, 12, texteAffine, estimeAffineDouble},
    {mgLogistique, "Logistique", 3, 3, texteLogistique, estimeLogistique},
    {mgDoubleExponentielle, "Deux exp.", 3, 5, texteDoubleExponentielle, estimeDoubleExponentielle},
}};

// The table is in the order of the kinds.
constexpr bool tableDansLOrdre() {
  for (int g = 0; g < NbreGenresModeleGr; ++g)
    if (descriptions[static_cast<std::size_t>(g)].genre != g) return false;
  return true;
}
// A misplaced row stops the build, and so does a forgotten last row: its zero-filled entry would
// not carry the expected kind.
static_assert(tableDansLOrdre());

// No bounds check: Genre must be valid, which InitNoms and load ensure by falling back to
// mgManuel.
const TdescriptionGr& description(TgenreModeleGr g) { return descriptions[static_cast<std::size_t>(g)]; }

constexpr std::array<int, NbreGenresModeleGr> nombresParametres() {
  std::array<int, NbreGenresModeleGr> r{};
  for (std::size_t g = 0; g < r.size(); ++g) r[g] = descriptions[g].nbreParam;
  return r;
}

}  // namespace

const std::array<int, NbreGenresModeleGr> NbreParamModeleGr = nombresParametres();

const std::string& NomGenreModeleGr(TgenreModeleGr g) {
  // Built once, on the first call, so that references to the names can be returned and stay valid.
  static const auto noms = [] {
    std::array<std::string, NbreGenresModeleGr> r;
    for (std::size_t k = 0; k < r.size(); ++k) r[k] = descriptions[k].nom;
    return r;
  }();
  static const std::string vide;
  return GenreModeleGrValide(g) ? noms[static_cast<std::size_t>(g)] : vide;
}

bool GenreModeleGrValide(int g) { return g >= 0 && g < NbreGenresModeleGr; }

// ---- The template ------------------------------------------------------------------------

void TmodeleGr::Init(TgenreModeleGr genre, const TListeY& coordonnee, int NbreOrdonnee,
                     int numero, int indiceCoord, bool remplace) {
  if (indiceCoord < 1 || indiceCoord > NbreOrdonnee || indiceCoord >= static_cast<int>(coordonnee.size()))
    indiceCoord = 1;
  const auto& c = coordonnee[static_cast<std::size_t>(indiceCoord)];
  // Reached from a graph's ordinate, the template belongs to the model parameters; InitNoms is
  // called directly when the names belong to another kind of parameter.
  InitNoms(genre, c.nomX, c.nomY, numero, c.iMondeC, remplace, ParamNormal);
}

void TmodeleGr::InitNoms(TgenreModeleGr genre, const std::string& nomX, const std::string& nomY,
                         int numero, int monde, bool remplace, TgenreGrandeur genreParam) {
  if (!GenreModeleGrValide(genre)) genre = mgManuel;
  Genre = genre;
  numeroModele = (numero >= 1 && numero <= MaxModeles) ? numero : 1;
  nX = nomX;
  nY = nomY;
  mondeGr = monde;
  deuxiemeFormeEchelon_ = false;
  // The initialisers follow the member order of TtexteGr, and the trailing empty ones stand for
  // the pieces filled below.
  TtexteGr t{genre, nomParam, nX, nY, numeroModele, remplace, genreParam, {}, {}, {}, {}, {}, {}, {}, {}};
  auto& p = nomParam;
  const int n = numeroModele;
  p = {};
  p[5] = t.libre("τ", n);
  p[4] = t.libre("φ", n);
  // This range test needs the five filter kinds to stay consecutive in the enumeration.
  const bool filtre = genre >= mgPasseBas1 && genre <= mgPasseHaut2;
  if (filtre) {
    p[2] = t.libre(nX + "0", n);
    p[1] = t.libre("G0", n);
  } else {
    p[1] = t.libre("a", n);
    p[2] = t.libre("b", n);
  }
  if (genre == mgPasseBande || genre == mgPasseBas2 || genre == mgPasseHaut2)
    p[3] = t.libre(Qualite ? "Q" : "m", n);
  else if (genre == mgQualite)
    p[3] = t.libre("ω0", n);
  else
    p[3] = t.libre("c", n);
  t.S = Cosinus ? "cos" : "sin";
  t.K = AngleEnDegre ? "360" : "2*π";
  t.P = nY + "(" + nX + "):=";
  // Built after the names are chosen, since D1, R and D2 contain p[2] and D2 also p[3].
  t.D1 = "abs(1+j*" + nX + "/" + p[2] + ")";
  t.R = "(" + nX + "/" + p[2] + ")^2";
  // With x = X/p[2], the two forms are |1 + jx/Q - x²| and |1 + 2jmx - x²|, equal when m = 1/(2Q).
  t.D2 = Qualite ? "abs(1+j*" + nX + "/" + p[2] + "/" + p[3] + "-" + t.R + ")"
                 : "abs(1+2*j*" + p[3] + "*" + nX + "/" + p[2] + "-" + t.R + ")";
  description(genre).texte(t);
  Expression = std::move(t.modele);
  Expression.insert(Expression.end(), t.aux.begin(), t.aux.end());
}

int TmodeleGr::NbreParam() const {
  if (Genre == mgEchelon && deuxiemeFormeEchelon_) return 3;
  return GenreModeleGrValide(Genre) ? NbreParamModeleGr[static_cast<std::size_t>(Genre)] : 0;
}

void TmodeleGr::InitialiseParametre(int& debut, int& fin, double& t0, bool /*changeDebutDemande*/) {
  tOrigine = 0;
  t0 = tOrigine;
  Xs = {};
  Ys = {};
  // Set before the checks so that an early return leaves the model refused.
  modeleOK = false;
  Tpage* page = PageCouranteOuRien();
  const int iX = IndexNom(nX), iY = IndexNom(nY);
  if (!page || !IndexGrandeurValide(iX) || !IndexGrandeurValide(iY)) return;
  const TVecteur& X = page->ValeurVar[iX];
  const TVecteur& Y = page->ValeurVar[iY];
  const int dernier = std::min({page->nmes(), static_cast<int>(X.size()), static_cast<int>(Y.size())}) - 1;
  // debut and fin are references: the caller gets back the range held within the page and
  // shortened at both ends past the points without a value. A range emptied this way fails the
  // minimum count in estimeSiAssez.
  if (debut < 0) debut = 0;
  if (fin > dernier) fin = dernier;
  while (debut <= fin && (std::isnan(Y[debut]) || std::isnan(X[debut]))) ++debut;
  while (fin >= debut && (std::isnan(Y[fin]) || std::isnan(X[fin]))) --fin;
  estimeSiAssez(X, Y, debut, fin);
  t0 = tOrigine;
}

void TmodeleGr::InitialiseParametrePoints(const TVecteur& X, const TVecteur& Y) {
  tOrigine = 0;
  Xs = {};
  Ys = {};
  std::vector<std::pair<double, double>> points;
  for (std::size_t i = 0; i < std::min(X.size(), Y.size()); ++i)
    if (!std::isnan(X[i]) && !std::isnan(Y[i])) points.emplace_back(X[i], Y[i]);
  // The estimators search by index and take increasing abscissas for granted, so free points are
  // sorted first. The stable sort keeps the given order among equal abscissas.
  std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  TVecteur x(points.size()), y(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    x[i] = points[i].first;
    y[i] = points[i].second;
  }
  estimeSiAssez(x, y, 0, static_cast<int>(points.size()) - 1);
}

void TmodeleGr::estimeSiAssez(const TVecteur& X, const TVecteur& Y, int debut, int fin) {
  modeleOK = false;
  // At least one point is required even for the manual kind, whose minimum is 0, because estime
  // reads the first point to start its extremes.
  if (fin - debut + 1 < std::max(description(Genre).pointsMinimum, 1)) return;
  // Set before the estimate because echec() may clear it; setting it afterwards would undo a
  // refusal.
  modeleOK = true;
  try {
    estime(X, Y, debut, fin);
  } catch (const std::exception&) {
    modeleOK = false;
  }
  // Points outside the model's domain (a power of negative abscissas, the
  // logarithm of negative ordinates) give no estimate: the model is refused.
  for (int i = 1; i <= std::min(NbreParam(), 5) && modeleOK; ++i)
    if (!std::isfinite(parametreGr[static_cast<std::size_t>(i)])) modeleOK = false;
}

void TmodeleGr::estime(const TVecteur& Xv, const TVecteur& Yv, int debut, int fin) {
  const Tplage P{Xv, Yv, debut, fin};
  const int n = fin - debut + 1;
  TestimeGr E{P, *this, deuxiemeFormeEchelon_, debut, fin, n, debut + n / 2,
              P.x(debut), P.x(debut), P.y(debut), P.y(debut), debut, debut};
  // Strict comparisons keep the first of several equal extremes, on which imin, imax and the
  // searches starting from them depend.
  for (int i = debut + 1; i <= fin; ++i) {
    E.xmin = std::min(E.xmin, P.x(i));
    E.xmax = std::max(E.xmax, P.x(i));
    if (P.y(i) > E.ymax) { E.ymax = P.y(i); E.imax = i; }
    if (P.y(i) < E.ymin) { E.ymin = P.y(i); E.imin = i; }
  }
  parametreGr = {};
  description(Genre).estime(E);
}

// ---- Transfers ----------------------------------------------------------------------

namespace {
int numeroParametre(TgenreGrandeur genre, const std::string& nom) {
  if (nom.empty()) return GrandeurInconnue;
  return NumeroParam(genre, IndexNom(nom));
}
}  // namespace

void TmodeleGr::GetParametres(TableauParam& p) const {
  for (int i = 1; i <= std::min(NbreParam(), 5); ++i) {
    // Slots are matched by name, not position: the template's parameter i may be any number k in
    // the document. A name the document does not know leaves its entry in p unchanged.
    const int k = numeroParametre(ParamNormal, nomParam[static_cast<std::size_t>(i)]);
    if (k >= 1 && k <= MaxParametres) p[static_cast<std::size_t>(k)] = parametreGr[static_cast<std::size_t>(i)];
  }
}

void TmodeleGr::SetParametres(const TableauParam& p) {
  for (int i = 1; i <= std::min(NbreParam(), 5); ++i) {
    const int k = numeroParametre(ParamNormal, nomParam[static_cast<std::size_t>(i)]);
    if (k >= 1 && k <= MaxParametres) parametreGr[static_cast<std::size_t>(i)] = p[static_cast<std::size_t>(k)];
  }
}

void TmodeleGr::GetParamGlb() const {
  for (int i = 1; i <= std::min(NbreParam(), 5); ++i) {
    const int k = numeroParametre(ParamGlb, nomParam[static_cast<std::size_t>(i)]);
    // Here the values go straight into the global parameter objects, so the pointer is tested as
    // well as the number.
    if (k >= 1 && k <= MaxParametres && parametres[rangParam(ParamGlb)][k])
      parametres[rangParam(ParamGlb)][k]->valeurCourante = parametreGr[static_cast<std::size_t>(i)];
  }
}

void TmodeleGr::SetParamGlb() {
  for (int i = 1; i <= std::min(NbreParam(), 5); ++i) {
    const int k = numeroParametre(ParamGlb, nomParam[static_cast<std::size_t>(i)]);
    if (k >= 1 && k <= MaxParametres && parametres[rangParam(ParamGlb)][k])
      parametreGr[static_cast<std::size_t>(i)] = parametres[rangParam(ParamGlb)][k]->valeurCourante;
  }
}

// ---- Old document section -------------------------------------------------------------

void TmodeleGr::load(int nombreLignes) {
  int lues = 0;
  // Every read goes through this test, so a short section leaves the remaining fields as they were
  // instead of consuming the lines that follow it.
  auto reste = [&] { return lues < nombreLignes && !finFichier; };
  if (reste()) {
    const int g = EntierOu(LitLigne(), -1);
    // A kind outside the table leaves a template that writes nothing.
    Genre = GenreModeleGrValide(g) ? static_cast<TgenreModeleGr>(g) : mgManuel;
    ++lues;
  }
  if (reste()) {
    const int num = EntierOu(LitLigne(), 1);
    numeroModele = (num >= 1 && num <= MaxModeles) ? num : 1;
    ++lues;
  }
  if (reste()) {
    const int w = EntierOu(LitLigne(), 1);
    mondeGr = (w >= 0 && w <= 10) ? w : 1;
    ++lues;
  }
  double ignore = 0;
  // These two numbers are read and dropped to keep the following lines in place.
  for (int k = 0; k < 2 && reste(); ++k, ++lues) LitReel(ignore);
  for (int k = 1; k <= 5 && reste(); ++k, ++lues) nomParam[static_cast<std::size_t>(k)] = LitLigne();
  for (int k = 1; k <= 3 && reste(); ++k) {
    LitReel(Xs[static_cast<std::size_t>(k)]);
    ++lues;
    if (reste()) {
      LitReel(Ys[static_cast<std::size_t>(k)]);
      ++lues;
    }
  }
  // The fields above take 3 + 2 + 5 + 6 = 16 lines, so the axis names are present only in longer
  // sections.
  if (nombreLignes > 16) {
    if (reste()) { nX = LitChaineCodePage(); ++lues; }
    if (reste()) { nY = LitChaineCodePage(); ++lues; }
  }
  // Consumes the lines left in the section so that the reader stands at the start of the next one.
  while (reste()) {
    LitLigne();
    ++lues;
  }
  deuxiemeFormeEchelon_ = false;
  modeleOK = true;
}

void RazModelesPredefinis() {
  // These values must stay equal to the initial ones of the globals, since a reset is meant to
  // return to the starting state.
  Decibel = false;
  Qualite = true;
  Cosinus = true;
  AjustageAutoGr = false;
  for (auto* t : {&ModelesGr, &ModelesGrParam})
    for (TmodeleGr& m : *t) m = TmodeleGr{};
}

namespace {
// The initialiser registers the reset when the program's static objects are built; the variable
// itself is not read here.
[[maybe_unused]] const bool razEnregistreModelespredefinis = EnregistreRaz(RazModelesPredefinis);
}
