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
#include "document/repertoire.h"
#include "numeric/fft.h"
#include "numeric/fichiertexte.h"
#include "numeric/fmath.h"
#include "numeric/statcalc.h"
#include "numeric/modules.h"
#include "numeric/systeme.h"

bool Decibel = false;
bool Qualite = true;
bool Cosinus = true;
bool AjustageAutoGr = false;

std::array<TmodeleGr, MaxModeles + 1> ModelesGr;
std::array<TmodeleGr, MaxModeles + 1> ModelesGrParam;

const std::array<int, NbreGenresModeleGr> NbreParamModeleGr = {
    2, 3, 4, 5, 2, 2, 5, 2, 0, 5, 2, 2, 3, 3, 3, 2, 1, 4, 3, 3, 4, 3, 3};

namespace {

constexpr double pi = std::numbers::pi;
const double NaN = std::numeric_limits<double>::quiet_NaN();

const std::array<std::string, NbreGenresModeleGr> nomsGenres = {
    "Affine", "Parabole", "Sinusoïde", "Amorties (période)", "Exponentielle", "Puissance",
    "Oscillations divergentes", "Décroissance exp.", "", "Amorties (pulsation)", "Passe-bas",
    "Passe-haut", "Passe-bande", "Passe-bas ordre 2", "Passe-haut ordre 2", "Michaelis",
    "Linéaire", "Sigmoïde", "Gauss", "Lorentz", "", "Logistique", "Deux exp."};

// A name is taken by a quantity of the document or a parameter (model
// parameters left out when paramModeleLibres).
bool nomPris(const std::string& n, bool paramModeleLibres) {
  const int i = IndexNom(n);
  if (i == GrandeurInconnue) return false;
  if (i < MaxGrandeurs) return true;
  return (!paramModeleLibres && NumeroParam(ParamNormal, i) != GrandeurInconnue) ||
         NumeroParam(ParamGlb, i) != GrandeurInconnue;
}

std::string nomLibre(const std::string& n, int numero, bool paramModeleLibres) {
  if (!nomPris(n, paramModeleLibres)) return n;
  const std::string suffixe = std::to_string(numero);
  std::string r = n + suffixe;
  if (!nomPris(r, paramModeleLibres)) return r;
  return r + suffixe;  // used as it stands even when taken
}

// Reading outside the estimated range is an error of the estimate.
struct Tplage {
  const TVecteur& X;
  const TVecteur& Y;
  int debut, fin;
  void verif(int i) const {
    if (i < debut || i > fin) throw std::out_of_range("hors plage");
  }
  double x(int i) const { verif(i); return X[static_cast<std::size_t>(i)]; }
  double y(int i) const { verif(i); return Y[static_cast<std::size_t>(i)]; }
};

// Least-squares straight line v = c0 + c1 u over the points where both are
// numbers.
void droiteMC(const std::vector<double>& u, const std::vector<double>& v, double& c0, double& c1) {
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
  double sol[2] = {NaN, NaN};
  ResoutSystemeLineaire(m, 2, sol);
  c0 = sol[0];
  c1 = sol[1];
}

// Line of f(Y) against g(X) over i1..i2.
template <class FX, class FY>
void droitePlage(const Tplage& P, int i1, int i2, FX fx, FY fy, double& c0, double& c1) {
  std::vector<double> u, v;
  for (int i = i1; i <= i2; ++i) {
    u.push_back(fx(P.x(i)));
    v.push_back(fy(P.y(i)));
  }
  if (u.size() < 2) throw std::out_of_range("trop peu de points");
  droiteMC(u, v, c0, c1);
}

double fraction(double x) { return x - std::trunc(x); }

double correlation(const Tplage& P, int i1, int i2) {
  P.verif(i1);
  P.verif(i2);
  TStatistiqueDeuxVar s;
  s.Init(P.X, P.Y, i1, i2);
  return s.Correlation();
}

// Minimum points an estimate of each kind reads.
int pointsMinimum(TgenreModeleGr g) {
  switch (g) {
    case mgManuel: return 0;
    case mgLineaire: return 1;
    case mgAffine: case mgPuissance: case mgHyperbolique: case mgRadio: case mgEchelon:
    case mgPasseBas1: case mgPasseHaut1: return 2;
    case mgParabolique: case mgGauss: case mgLorentz: case mgLogistique: return 3;
    case mgSigmoide: return 4;
    case mgSinus: case mgDoubleExponentielle: case mgPasseBas2: case mgPasseHaut2: return 5;
    case mgSinusAmorti: case mgQualite: return 7;
    case mgPasseBande: return 8;
    case mgSinusDiverge: return 8;
    case mgAffineDouble: return 12;
  }
  return 2;
}

}  // namespace

const std::string& NomGenreModeleGr(TgenreModeleGr g) {
  static const std::string vide;
  return GenreModeleGrValide(g) ? nomsGenres[static_cast<std::size_t>(g)] : vide;
}

bool GenreModeleGrValide(int g) { return g >= 0 && g < NbreGenresModeleGr; }

// ---- Text ---------------------------------------------------------------------------

void TmodeleGr::Init(TgenreModeleGr genre, const TListeY& coordonnee, int NbreOrdonnee,
                     int numero, int indiceCoord, bool remplace) {
  if (indiceCoord < 1 || indiceCoord > NbreOrdonnee || indiceCoord >= static_cast<int>(coordonnee.size()))
    indiceCoord = 1;
  const auto& c = coordonnee[static_cast<std::size_t>(indiceCoord)];
  InitNoms(genre, c.nomX, c.nomY, numero, c.iMondeC, remplace);
}

void TmodeleGr::InitNoms(TgenreModeleGr genre, const std::string& nomX, const std::string& nomY,
                         int numero, int monde, bool remplace) {
  if (!GenreModeleGrValide(genre)) genre = mgManuel;
  Genre = genre;
  numeroModele = (numero >= 1 && numero <= MaxModeles) ? numero : 1;
  nX = nomX;
  nY = nomY;
  mondeGr = monde;
  deuxiemeFormeEchelon_ = false;
  const int n = numeroModele;
  auto nomLibre = [remplace](const std::string& nom, int num) { return ::nomLibre(nom, num, remplace); };
  const std::string& X = nX;
  const std::string& Y = nY;
  auto& p = nomParam;
  p = {};
  p[5] = nomLibre("τ", n);
  p[4] = nomLibre("φ", n);
  const bool filtre = genre >= mgPasseBas1 && genre <= mgPasseHaut2;
  if (filtre) {
    p[2] = nomLibre(X + "0", n);
    p[1] = nomLibre("G0", n);
  } else {
    p[1] = nomLibre("a", n);
    p[2] = nomLibre("b", n);
  }
  if (genre == mgPasseBande || genre == mgPasseBas2 || genre == mgPasseHaut2)
    p[3] = Qualite ? "Q" : "m";
  else if (genre == mgQualite)
    p[3] = nomLibre("ω0", n);
  else
    p[3] = nomLibre("c", n);

  const std::string S = Cosinus ? "cos" : "sin";
  const std::string K = AngleEnDegre ? "360" : "2*π";
  const std::string P = Y + "(" + X + "):=";
  std::vector<std::string> modele, aux;
  auto sinus = [&] { return Y + "=" + p[1] + "+" + p[2] + "*" + S + "(" + K + "*" + X + "/" + p[3] + "+" + p[4] + ")"; };
  const std::string D1 = "abs(1+j*" + X + "/" + p[2] + ")";
  const std::string R = "(" + X + "/" + p[2] + ")^2";
  const std::string D2 = Qualite ? "abs(1+j*" + X + "/" + p[2] + "/" + p[3] + "-" + R + ")"
                                 : "abs(1+2*j*m*" + X + "/" + p[2] + "-" + R + ")";
  switch (genre) {
    case mgAffine:
    case mgAffineDouble:
      modele.push_back(Y + "=" + p[1] + "*" + X + "+" + p[2]);
      if (genre == mgAffineDouble) {
        p[3] = nomLibre("a", n + 1 <= MaxModeles ? n + 1 : n);
        p[4] = nomLibre("b", n + 1 <= MaxModeles ? n + 1 : n);
      }
      break;
    case mgParabolique:
      modele.push_back(Y + "=" + p[1] + "+" + p[2] + "*" + X + "+" + p[3] + "*" + X + "^2");
      break;
    case mgSinus:
      p[3] = "T";
      modele.push_back(sinus());
      break;
    case mgSinusAmorti:
      p[3] = "T";
      modele.push_back(sinus() + "*exp(-" + X + "/" + p[5] + ")");
      aux.push_back(P + p[1] + "+" + p[2] + "*exp(-" + X + "/" + p[5] + ")");
      aux.push_back(P + p[1] + "-" + p[2] + "*exp(-" + X + "/" + p[5] + ")");
      break;
    case mgSinusDiverge:
      p[3] = "T";
      modele.push_back(sinus() + "*exp(" + X + "/" + p[5] + ")");
      aux.push_back(P + p[1] + "+" + p[2] + "*exp(" + X + "/" + p[5] + ")");
      aux.push_back(P + p[1] + "-" + p[2] + "*exp(" + X + "/" + p[5] + ")");
      break;
    case mgEchelon:
      modele.push_back(Y + "=" + p[1] + "*(1-exp(-" + X + "/" + p[5] + "))");
      modele.push_back(Y + "=" + p[1] + "+" + p[2] + "*exp(-" + X + "/" + p[5] + ")");
      aux.push_back(P + p[1]);
      aux.push_back(P + p[1] + "*" + X + "/" + p[5]);
      aux.push_back(P + p[1] + "+" + p[2] + "*(1-" + X + "/" + p[5] + ")");
      break;
    case mgPuissance:
      modele.push_back(Y + "=" + p[1] + "*" + X + "^" + p[2]);
      break;
    case mgRadio:
      p[2] = p[5];
      modele.push_back(Y + "=" + p[1] + "*exp(-" + X + "/" + p[2] + ")");
      aux.push_back(P + p[1] + "*(1-" + X + "/" + p[2] + ")");
      break;
    case mgManuel:
      modele.push_back("");
      break;
    case mgQualite:
      PassageEnRadian(true);
      p[5] = p[4];
      p[4] = "λ";
      modele.push_back(Y + "=" + p[1] + "+" + p[2] + "*" + S + "(" + p[3] + "*" + X + "*sqrt(1-" +
                       p[4] + "^2)+" + p[5] + ")" + "*exp(-" + p[4] + "*" + p[3] + "*" + X + ")");
      aux.push_back(P + p[1] + "+" + p[2] + "*exp(-" + p[4] + "*" + p[3] + "*" + X + ")");
      aux.push_back(P + p[1] + "-" + p[2] + "*exp(-" + p[4] + "*" + p[3] + "*" + X + ")");
      break;
    case mgPasseBas1:
      modele.push_back(Decibel ? Y + "=" + p[1] + "-20*log(" + D1 + ")" : Y + "=" + p[1] + "/" + D1);
      aux.push_back(P + p[1]);
      aux.push_back(Decibel ? P + p[1] + "-20*log(" + X + "/" + p[2] + ")"
                            : P + p[1] + "*" + p[2] + "/" + X);
      break;
    case mgPasseHaut1:
      modele.push_back(Decibel ? Y + "=" + p[1] + "+20*log(" + X + "/" + p[2] + ")-20*log(" + D1 + ")"
                               : Y + "=" + p[1] + "*" + X + "/" + p[2] + "/" + D1);
      aux.push_back(P + p[1]);
      aux.push_back(Decibel ? P + p[1] + "+20*log(" + X + "/" + p[2] + ")"
                            : P + p[1] + "*" + X + "/" + p[2]);
      break;
    case mgPasseBande: {
      const std::string f = "(" + X + "/" + p[2] + "-" + p[2] + "/" + X + ")";
      const std::string facteur = Qualite ? f + "*Q" : f + "/2/m";
      modele.push_back(Decibel ? Y + "=" + p[1] + "-20*log(abs(1+j*" + facteur + "))"
                               : Y + "=" + p[1] + "/abs(1+j*" + facteur + ")");
      if (Decibel) {
        aux.push_back("'" + P + p[1] + "-20*log(" + X + "/" + p[2] + "*" + p[3] + ")");
        aux.push_back("'" + P + p[1] + "+20*log(" + X + "/" + p[2] + "/" + p[3] + ")");
      } else {
        aux.push_back("'" + P + p[1] + "*" + p[2] + "/" + X + "/" + p[3]);
        aux.push_back("'" + P + p[1] + "*" + X + "/" + p[2] + "/" + p[3]);
      }
      break;
    }
    case mgPasseBas2:
      modele.push_back(Decibel ? Y + "=" + p[1] + "-20*log(" + D2 + ")" : Y + "=" + p[1] + "/" + D2);
      aux.push_back(P + p[1]);
      aux.push_back(Decibel ? P + p[1] + "-40*log(" + X + "/" + p[2] + ")"
                            : P + p[1] + "*(" + p[2] + "/" + X + ")^2");
      break;
    case mgPasseHaut2:
      modele.push_back(Decibel ? Y + "=" + p[1] + "+40*log(" + X + "/" + p[2] + ")-20*log(" + D2 + ")"
                               : Y + "=" + p[1] + "*" + R + "/" + D2);
      aux.push_back(P + p[1]);
      aux.push_back(Decibel ? P + p[1] + "+40*log(" + X + "/" + p[2] + ")"
                            : P + p[1] + "*(" + X + "/" + p[2] + ")^2");
      break;
    case mgHyperbolique:
      p[2] = "KM";
      p[1] = "Vm";
      modele.push_back(Y + "=" + "Vm*" + X + "/(KM+" + X + ")");
      break;
    case mgLineaire:
      modele.push_back(Y + "=" + p[1] + "*" + X);
      break;
    case mgSigmoide:
      p[1] = Y + "min";
      p[2] = Y + "max";
      p[3] = X + "0";
      p[4] = nomLibre("b", n);
      modele.push_back(Y + "=" + p[1] + "+(" + p[2] + "-" + p[1] + ")/(1+(" + X + "/" + p[3] + ")^" + p[4] + ")");
      break;
    case mgGauss:
      p[3] = nomLibre("σ", n);
      p[2] = X + "0";
      p[1] = nomLibre("A", n);
      modele.push_back(Y + "=" + p[1] + "*exp(-((" + X + "-" + p[2] + ")/" + p[3] + ")^2/2)");
      break;
    case mgLorentz:
      p[3] = nomLibre("Γ", n);
      p[2] = X + "0";
      p[1] = nomLibre("A", n);
      modele.push_back(Y + "=" + p[1] + "/((" + X + "-" + p[2] + ")^2+(" + p[3] + "/2)^2)");
      break;
    case mgLogistique:
      p[1] = Y + "0";
      p[2] = X + "m";
      p[3] = "δ" + X;
      modele.push_back(Y + "=" + p[1] + "/(1+exp((" + p[2] + "-" + X + ")/" + p[3] + "))");
      break;
    case mgDoubleExponentielle:
      p[1] = Y + "0";
      p[2] = "τ1";
      p[3] = "τ2";
      modele.push_back(Y + "=" + p[1] + "*(1+" + "exp(-" + X + "/" + p[2] + ")*" + p[2] + "/(" +
                       p[3] + "-" + p[2] + ")+" + "exp(-" + X + "/" + p[3] + ")*" + p[3] + "/(" +
                       p[2] + "-" + p[3] + "))");
      break;
  }
  Expression = modele;
  Expression.insert(Expression.end(), aux.begin(), aux.end());
}

int TmodeleGr::NbreParam() const {
  if (Genre == mgEchelon && deuxiemeFormeEchelon_) return 3;
  return GenreModeleGrValide(Genre) ? NbreParamModeleGr[static_cast<std::size_t>(Genre)] : 0;
}

// ---- Estimates --------------------------------------------------------------------------

void TmodeleGr::InitialiseParametre(int& debut, int& fin, double& t0, bool /*changeDebutDemande*/) {
  tOrigine = 0;
  t0 = tOrigine;
  Xs = {};
  Ys = {};
  modeleOK = false;
  Tpage* page = (pageCourante >= 1 && pageCourante <= NbrePages) ? pages[pageCourante] : nullptr;
  const int iX = IndexNom(nX), iY = IndexNom(nY);
  if (!page || !IndexGrandeurValide(iX) || !IndexGrandeurValide(iY)) return;
  const TVecteur& X = page->ValeurVar[iX];
  const TVecteur& Y = page->ValeurVar[iY];
  const int dernier = std::min({page->nmes(), static_cast<int>(X.size()), static_cast<int>(Y.size())}) - 1;
  if (debut < 0) debut = 0;
  if (fin > dernier) fin = dernier;
  while (debut <= fin && (std::isnan(Y[debut]) || std::isnan(X[debut]))) ++debut;
  while (fin >= debut && (std::isnan(Y[fin]) || std::isnan(X[fin]))) --fin;
  if (fin - debut + 1 < std::max(pointsMinimum(Genre), 1)) return;
  modeleOK = true;
  try {
    estime(X, Y, debut, fin);
  } catch (const std::exception&) {
    modeleOK = false;
  }
  t0 = tOrigine;
}

void TmodeleGr::estime(const TVecteur& Xv, const TVecteur& Yv, int debut, int fin) {
  const Tplage P{Xv, Yv, debut, fin};
  auto X = [&](int i) { return P.x(i); };
  auto Y = [&](int i) { return P.y(i); };
  const int n = fin - debut + 1;
  const int m = debut + n / 2;
  double xmin = X(debut), xmax = xmin, ymin = Y(debut), ymax = ymin;
  int imin = debut, imax = debut;
  for (int i = debut + 1; i <= fin; ++i) {
    xmin = std::min(xmin, X(i));
    xmax = std::max(xmax, X(i));
    if (Y(i) > ymax) { ymax = Y(i); imax = i; }
    if (Y(i) < ymin) { ymin = Y(i); imin = i; }
  }
  auto& pg = parametreGr;
  pg = {};
  auto moyenneY = [&] {
    double s = 0;
    for (int i = debut; i <= fin; ++i) s += Y(i);
    return s / n;
  };
  auto identite = [](double v) { return v; };
  auto lnf = [](double v) { return std::log(v); };
  auto inv = [](double v) { return 1 / v; };
  const double e = std::numbers::e;
  const double cAngle = AngleEnDegre ? 180.0 : pi;

  switch (Genre) {
    case mgManuel:
      break;
    case mgAffine: {
      double c0, c1;
      droitePlage(P, debut, fin, identite, identite, c0, c1);
      pg[1] = c1;
      pg[2] = c0;
      break;
    }
    case mgLineaire: {
      double s = 0;
      int k = 0;
      for (int i = debut; i <= fin; ++i)
        if (X(i) != 0) { s += Y(i) / X(i); ++k; }
      pg[1] = k > 0 ? s / k : NaN;
      break;
    }
    case mgParabolique: {
      std::array<double, 5> sx{};
      std::array<double, 3> sy{};
      for (int i = debut; i <= fin; ++i) {
        double pw = 1;
        for (int k = 0; k <= 4; ++k) {
          sx[static_cast<std::size_t>(k)] += pw;
          if (k <= 2) sy[static_cast<std::size_t>(k)] += Y(i) * pw;
          pw *= X(i);
        }
      }
      TmatriceSysteme mat{};
      for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) mat[r][c] = sx[static_cast<std::size_t>(r + c)];
        mat[r][3] = sy[static_cast<std::size_t>(r)];
      }
      double sol[3];
      ResoutSystemeLineaire(mat, 3, sol);
      pg[1] = sol[0]; pg[2] = sol[1]; pg[3] = sol[2];
      break;
    }
    case mgPuissance: {
      double c0, c1;
      droitePlage(P, debut, fin, lnf, lnf, c0, c1);
      pg[1] = std::exp(c0);
      pg[2] = c1;
      break;
    }
    case mgHyperbolique: {
      double c0, c1;
      droitePlage(P, debut, fin, inv, inv, c0, c1);
      pg[1] = 1 / c0;
      pg[2] = c1 / c0;
      break;
    }
    case mgSinus:
    case mgSinusAmorti:
    case mgQualite: {
      const double a = Genre == mgSinus ? (ymin + ymax) / 2 : moyenneY();
      const double b = (ymax - ymin) / 2;
      int i = debut + 1;
      while (i < fin && i <= m && (Y(i - 1) - a) * (Y(i + 1) - a) > 0) ++i;
      if (i >= fin || i > m) { modeleOK = false; return; }
      const bool montant = Y(i + 1) - Y(i - 1) >= 0;
      int j = i + 1;
      while (!(std::abs(Y(j) - a) > b / 3 || j > fin - 4)) ++j;
      while (!((Y(j - 1) - a) * (Y(j + 1) - a) <= 0 || j >= fin - 1)) ++j;
      modeleOK = (Y(j - 1) - a) * (Y(j + 1) - a) < 0;
      if (!modeleOK) return;
      const double T = 2 * (X(j) - X(i));
      double h = fraction(X(i) / T);
      if (!montant) h += 0.5;
      if (Cosinus) h += 0.25;
      const double phi = RadianVersAngle(h < 0.5 ? -2 * pi * h : 2 * pi * (1 - h));
      pg[1] = a; pg[2] = b; pg[3] = T; pg[4] = phi;
      if (Genre == mgSinus) break;
      int k = debut + 1;
      while (!((Y(k) - Y(k - 1)) * (Y(k + 1) - Y(k)) <= 0 || k >= fin - 3)) ++k;
      int l = k + 1;
      while (!(X(l) > X(k) + T / 2 || l >= fin - 2)) ++l;
      while (!((Y(l) - Y(l - 1)) * (Y(l + 1) - Y(l)) <= 0 || l >= fin - 1)) ++l;
      const double tau = (X(l) - X(k)) / std::log(std::abs((Y(k) - a) / (Y(l) - a)));
      pg[5] = tau;
      pg[2] = pg[2] * std::exp(T * (0.25 - phi / (2 * cAngle)) / tau);
      if (Genre == mgQualite) {
        pg[3] = RadianVersAngle(2 * pi / T);
        pg[4] = 1 / (pg[3] * tau);
        pg[5] = phi;
      }
      break;
    }
    case mgSinusDiverge: {
      const double a = moyenneY();
      const double b = (ymax - ymin) / 2;
      auto croise = [&](int k) { return (Y(k - 1) - a) * (Y(k + 1) - a) <= 0; };
      int i = fin - 1;
      while (i > debut + 1 && !croise(i)) --i;
      if (!croise(i) || i <= m) { modeleOK = false; return; }
      int j = i;
      while (j > debut && std::abs(Y(j) - a) < b / 2) --j;
      if (j <= debut + 3) { modeleOK = false; return; }
      while (!(j <= debut + 1 || croise(j))) --j;
      if (j <= debut + 1 && !croise(j)) { modeleOK = false; return; }
      double T = 2 * std::abs(X(j) - X(i));
      int k = fin - 1;
      auto montante = [&](int q) { return (a - Y(q - 1)) * (a - Y(q + 1)) < 0 && Y(q + 1) > Y(q - 1); };
      while (!(montante(k) || k <= debut + 2)) --k;
      if (k <= debut + 2) { modeleOK = false; return; }
      double phi = RadianVersAngle(-2 * pi * fraction(X(k) / T));
      const long Pn = std::lround((X(fin) - X(debut)) / T);
      if (Pn <= 0) { modeleOK = false; return; }
      const int q = static_cast<int>(n / Pn);
      if (q < 16) {
        TVecteur freq, tA, yF, re, im, ampl, phase;
        int nbreFFT = 0;
        double periode = 0;
        SpectreFourier(debut, fin, Puissance2Sup(fin), nbreFFT, periode, Xv, Yv, freq, tA, yF, re,
                       im, ampl, c_spectre);
        if (nbreFFT <= 0) { modeleOK = false; return; }
        PhaseFourier(phase, re, im, nbreFFT);
        const int f = IndiceFondamental(nbreFFT, ampl);
        if (f <= 0 || f >= static_cast<int>(freq.size())) { modeleOK = false; return; }
        T = 1 / freq[static_cast<std::size_t>(f)];
        phi = RadianVersAngle(phase[static_cast<std::size_t>(f)]);
      }
      pg[1] = a; pg[2] = b; pg[3] = T; pg[4] = phi;
      auto pic = [&](int i1, int i2, double& x, double& A) {
        if (i1 > i2) throw std::out_of_range("fenêtre vide");
        A = -1;
        for (int r = i1; r <= i2; ++r)
          if (std::abs(Y(r) - a) > A) { A = std::abs(Y(r) - a); x = X(r); }
      };
      double x1 = 0, A1 = 0, x2 = 0, A2 = 0;
      if (Pn > 12) {
        const int s = n / 6;
        pic(debut + s, debut + 2 * s, x1, A1);
        pic(debut + 4 * s, debut + 5 * s, x2, A2);
      } else {
        const int h = q / 2;
        pic(debut + h, m - h, x1, A1);
        pic(m + h, fin - h, x2, A2);
      }
      const double tau = (x1 - x2) / std::log(A1 / A2);
      pg[5] = tau;
      pg[2] = A2 * std::exp(-x2 / tau);
      break;
    }
    case mgEchelon: {
      double a, b;
      if (imin < imax) { a = ymax; b = ymin - ymax; } else { a = ymin; b = ymax - ymin; }
      pg[1] = a;
      pg[2] = b;
      const double L = a + b / e;
      int i = debut + 1;
      while (!((Y(i) - L) * (Y(debut) - L) < 0 || i >= fin)) ++i;
      const double tau = X(i) - X(debut);
      // Lines: 0 first form, 1 second form, then P a, P a*X/τ, P a+b*(1-X/τ).
      if (std::abs(a + b) < (std::abs(a) + std::abs(b)) / 64) {
        deuxiemeFormeEchelon_ = false;
        nomParam[2] = nomParam[5];
        pg[2] = tau;
        if (Expression.size() >= 5) {
          Expression.erase(Expression.begin() + 4);
          Expression.erase(Expression.begin() + 1);
        }
      } else {
        deuxiemeFormeEchelon_ = true;
        nomParam[3] = nomParam[5];
        pg[3] = tau;
        if (Expression.size() >= 5) {
          Expression.erase(Expression.begin() + 3);
          Expression.erase(Expression.begin());
        }
      }
      break;
    }
    case mgRadio: {
      const double a = std::abs(ymin) > std::abs(ymax) ? ymin : ymax;
      pg[1] = a;
      int i = debut + 1;
      while (!(i >= fin || std::abs(Y(i)) < std::abs(a) / e)) ++i;
      pg[2] = X(i) - X(debut);
      if (std::abs(Y(fin)) > std::abs(Y(debut))) modeleOK = false;
      break;
    }
    case mgSigmoide: {
      const double yd = Y(debut), yf = Y(fin);
      int i = debut;
      while (i < fin && (Y(i) - (yd + yf) / 2) * (yf - yd) < 0) ++i;
      pg[1] = yd; pg[2] = yf; pg[3] = X(i);
      double c0, s;
      droitePlage(P, debut + n / 3, fin - n / 3, identite, identite, c0, s);
      pg[4] = 4 * s * pg[3] / (pg[1] - pg[2]);
      break;
    }
    case mgGauss: {
      pg[1] = ymax;
      pg[2] = X(imax);
      int i = imax + 1;
      while (!(i >= fin || Y(i) < ymax * std::exp(-0.5))) ++i;
      pg[3] = X(i) - pg[2];
      break;
    }
    case mgLorentz: {
      pg[2] = X(imax);
      int i = imax + 1;
      while (!(i >= fin || Y(i) < ymax / 2)) ++i;
      pg[3] = 2 * (X(i) - pg[2]);
      pg[1] = ymax * pg[3] * pg[3] / 4;
      break;
    }
    case mgLogistique: {
      const double yd = Y(debut), yf = Y(fin), D = yf - yd;
      int i = debut;
      while (i < fin && (Y(i) - (yd + yf) / 2) * D < 0) ++i;
      pg[1] = D > 0 ? yf : yd;
      pg[2] = X(i);
      const double r = D > 0 ? 0.731 : 0.269, r2 = D > 0 ? 0.269 : 0.731;
      while (i < fin && (Y(i) - pg[1] * r) * D < 0) ++i;
      int j = i;
      while (j > debut && (Y(j) - pg[1] * r2) * D > 0) --j;
      pg[3] = (X(i) - X(j)) / 2;
      break;
    }
    case mgDoubleExponentielle: {
      TVecteur x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n)), d2;
      for (int k = 0; k < n; ++k) {
        x[static_cast<std::size_t>(k)] = X(debut + k);
        y[static_cast<std::size_t>(k)] = Y(debut + k);
      }
      DeriveeSecondeSerie(x, y, n, d2, 2, 5);
      const double D = y[static_cast<std::size_t>(n - 1)] - y[0];
      pg[1] = D > 0 ? y[static_cast<std::size_t>(n - 1)] : y[0];
      int j = 0;
      while (j < n && !(d2[static_cast<std::size_t>(j)] * D <= 0)) ++j;
      if (j >= n) j = n - 1;  // no inflection: the last point
      const double pente = DeriveeIndice(x, y, j, n, 2, 5);
      pg[2] = y[static_cast<std::size_t>(j)] / pente;
      pg[3] = (pg[1] - y[static_cast<std::size_t>(j)]) / pente;
      break;
    }
    case mgPasseBas1:
    case mgPasseHaut1: {
      pg[1] = ymax;
      const double L = Decibel ? ymax - 3 : ymax / std::sqrt(2.0);
      int b;
      if (Genre == mgPasseBas1) {
        b = debut + 1;
        while (!(b >= fin || Y(b) < L)) ++b;
      } else {
        b = fin - 1;
        while (!(b <= debut || Y(b) < L)) --b;
      }
      pg[2] = X(b);
      break;
    }
    case mgPasseBas2:
    case mgPasseHaut2: {
      const int w = (fin - debut) / 20;
      double s = 0;
      const int i1 = Genre == mgPasseBas2 ? debut : fin - w;
      for (int i = i1; i <= i1 + w; ++i) s += Y(i);
      pg[1] = s / (w + 1);
      int index;
      double Q;
      // Q as a ratio of gains; in decibels the ratio is a difference.
      auto rapport = [](double num, double den) { return Decibel ? num - den : num / den; };
      if (ymax > pg[1]) {
        index = imax;
        Q = rapport(ymax, pg[1]);
      } else {
        const double L = Decibel ? pg[1] - 3 : pg[1] / std::sqrt(2.0);
        if (Genre == mgPasseBas2) {
          index = debut + 1;
          while (!(index >= fin || Y(index) < L)) ++index;
        } else {
          index = fin - 1;
          while (!(index <= debut || Y(index) < L)) --index;
        }
        Q = rapport(ymax, L);
      }
      pg[2] = X(index);
      if (Decibel) Q = std::pow(10.0, Q / 20);
      pg[3] = Qualite ? Q : 0.5 / Q;
      break;
    }
    case mgPasseBande: {
      pg[1] = ymax;
      int i = debut + 1;
      while (i < fin && Y(i) != ymax) ++i;
      pg[2] = X(i);
      const int d = std::max((fin - debut) / 10, 3);
      // Gains in decibels are brought back to ratios for the asymptotes.
      auto gain = [](double v) { return Decibel ? std::pow(10.0, v / 20) : v; };
      auto lnGain = [&](double v) { return std::log(gain(v)); };
      double g1, s1, g2, s2;
      droitePlage(P, debut, debut + d, lnf, lnGain, g1, s1);
      droitePlage(P, fin - d, fin, lnf, lnGain, g2, s2);
      const double Ystar = std::exp((g1 * s2 - g2 * s1) / (s2 - s1));
      const double Q = gain(pg[1]) / Ystar;
      pg[3] = Qualite ? Q : 0.5 / Q;
      break;
    }
    case mgAffineDouble: {
      // Two straight lines grown two points at a time from each end until
      // their correlation falls below 0.95.
      int f1 = debut + 5;
      while (f1 + 2 <= m && std::abs(correlation(P, debut, f1 + 2)) >= 0.95) f1 += 2;
      int d2 = fin - 5;
      while (d2 - 2 >= m && std::abs(correlation(P, d2 - 2, fin)) >= 0.95) d2 -= 2;
      double c0, c1;
      droitePlage(P, debut, f1, identite, identite, c0, c1);
      pg[1] = c1; pg[2] = c0;
      droitePlage(P, d2, fin, identite, identite, c0, c1);
      pg[3] = c1; pg[4] = c0;
      break;
    }
  }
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

namespace {
// An integer line; defaut when the line is not an integer.
int entierLigne(int defaut) {
  std::string l = LitLigne();
  std::size_t a = 0, b = l.size();
  while (a < b && (l[a] == ' ' || l[a] == '\t')) ++a;
  while (b > a && (l[b - 1] == ' ' || l[b - 1] == '\t')) --b;
  int v = defaut;
  const auto r = std::from_chars(l.data() + a, l.data() + b, v);
  if (r.ec != std::errc() || r.ptr != l.data() + b) return defaut;
  return v;
}
}  // namespace

void TmodeleGr::load(int nombreLignes) {
  int lues = 0;
  auto reste = [&] { return lues < nombreLignes && !finFichier; };
  if (reste()) {
    const int g = entierLigne(-1);
    // A kind outside the table leaves a template that writes nothing.
    Genre = GenreModeleGrValide(g) ? static_cast<TgenreModeleGr>(g) : mgManuel;
    ++lues;
  }
  if (reste()) {
    const int num = entierLigne(1);
    numeroModele = (num >= 1 && num <= MaxModeles) ? num : 1;
    ++lues;
  }
  if (reste()) {
    const int w = entierLigne(1);
    mondeGr = (w >= 0 && w <= 10) ? w : 1;
    ++lues;
  }
  double ignore = 0;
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
  if (nombreLignes > 16) {
    if (reste()) { nX = LitChaineCodePage(); ++lues; }
    if (reste()) { nY = LitChaineCodePage(); ++lues; }
  }
  while (reste()) {
    LitLigne();
    ++lues;
  }
  deuxiemeFormeEchelon_ = false;
  modeleOK = true;
}

void RazModelesPredefinis() {
  Decibel = false;
  Qualite = true;
  Cosinus = true;
  AjustageAutoGr = false;
  for (auto* t : {&ModelesGr, &ModelesGrParam})
    for (TmodeleGr& m : *t) m = TmodeleGr{};
}

namespace {
[[maybe_unused]] const bool razEnregistre0 = EnregistreRaz(CoucheModelisation, RazModelesPredefinis);
}
