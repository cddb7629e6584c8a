// Fit models: one model line typed in a modelling window (y=a*x+b,
// u:=U0*exp(-t/tau), v'=-k*v, x''=-w0^2*x, y[i]=..., y(t)=...) compiled into
// a Tmodele, with the detection of parameters fitted through their inverse
// and of sinusoid parameters; the residuals of a fitted model; the test that
// decides whether a chi-square can be computed; the model curves
// (courbemodele.cpp).
//
// What the document files need of the variables graph window is its
// interface TinterfaceGrapheVariab (docfiles/configfenetres.h).
#pragma once
#include <array>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "document/arbre.h"
#include "document/tables.h"
#include "numeric/latexcar.h"
#include "numeric/statcalc.h"
#include "numeric/vecteur.h"

class Tgrandeur;

// ---- Messages ----------------------------------------------------------------------

inline constexpr const char* messageSyntaxeModele = "Syntaxe des fonctions : nom='expression";
inline constexpr const char* messageVariableNonReconnue = "Variable non reconnue";
inline constexpr const char* messageOrdreEquaDiff = "Equation différentielle d'ordre 1 ou 2";
inline constexpr const char* messagePremiereColonne =
    "La variable explicative des équa. diff. est la première colonne";
inline constexpr const char* messageExpressionVide = "Expression vide";
inline constexpr const char* messageSuperposition = "Désactiver le mode superposition de pages";
inline constexpr const char* messageFonctionParam =
    "Modélisation par fonction uniquement dans l'espace des paramètres";
inline constexpr const char* messageMaxModeles = "Nombre maximum de modèles : 4";

// ---- Inversion of parameters --------------------------------------------------------

// parametreInverse (tables.h): the parameter is fitted through its inverse.
// parametreInversible[k]: parameter k (1..10) may be fitted through its
// inverse. inversionModifiee: an inverse flag was withdrawn during a compile
// (the window then compiles its lines again).
extern std::array<bool, MaxParametres + 1> parametreInversible;
extern bool inversionModifiee;

// Before the model lines of a window are compiled: every parametreInverse
// false, every parametreInversible true, inversionModifiee false.
void DebutAnalyseInversion();
// After: parametreInversible cleared for every parameter not inverted.
void FinAnalyseInversion();
// Withdraws parameter k (1..10) from inversion (others ignored).
void RetireInversion(int k);

// ---- The model ----------------------------------------------------------------------

class Tmodele : public Tfonction {
public:
  Tmodele();
  ~Tmodele() override;
  Tmodele(const Tmodele&) = delete;
  Tmodele& operator=(const Tmodele&) = delete;

  TcodeGrandeur indexX = GrandeurInconnue;
  TcodeGrandeur indexY = GrandeurInconnue;
  TcodeGrandeur indexYp = GrandeurInconnue;
  bool Ajuste = true;
  bool Implicite = false;
  bool Lineaire = false;
  TgenreGrandeur GenreParam = ParamNormal;
  std::string enTete;
  TCouleur couleur = 0;
  int LigneMemo = 0;
  bool IsSinusoide = false;
  bool IsCosinus = false;
  TVecteur valeurYEuler;
  // The factors that take the values of y and of x into the units the
  // last fit worked in (the prefixes taken into account: SI), set by it.
  double CoeffSI = 1;
  double CoeffSIX = 1;
  bool VariableEgalAbscisse = false;
  TcodeGrandeur Amplitude = GrandeurInconnue;
  TcodeGrandeur Phase = GrandeurInconnue;
  TcodeGrandeur PeriodeOuFrequence = GrandeurInconnue;
  TcalculStatistiqueResidu ResiduStat;
  double SommeCarreY = 0, sigmaY = 0, chi2Relatif = 0;
  int NbreParamModele = 0, NbrePointsModele = 0;
  Pelement fchi2 = nullptr;  // owned
  bool ErreurModele = false;
  int PosErreurModele = 0;
  double pValueWald = 0;
  TCodeParam indexOrigine = 0, indexPente = 0;

  // Compiles one model line. False on failure: enTete emptied,
  // messageErreurCompile holds the message, posErreur/LongErreur the
  // 1-based character position in the whole line and the length of the
  // faulty text.
  bool compileM(const std::string& LigneCourante, int& posErreur, int& LongErreur);
  // Fills ResiduStat for model number mC (1..4) on the current page.
  void CalculResidu(int mC);
  // True when a chi-square can be computed: Y and every quantity the model
  // reads have usable uncertainties; an experimental quantity without any
  // uncertainty expression counts as exact (uncertainty 0 for the fit).
  // Changes nothing.
  bool chi2Permis() const;

  // ---- Curves (courbemodele.cpp) ----
  // Samples y = f(x) between miniX and maxiX (geometric spacing when logX),
  // refined where the curve bends; X and Y are grown to 194 points at
  // least (Y to the size of X). PointFinal := index of the last point, -1
  // when none.
  void GenereM(TVecteur& X, TVecteur& Y, double miniX, double maxiX, bool logX,
               int& PointFinal);
  // Model of the parameters graph: 257 points; PointFinal := 256.
  void GenereMGlb(TVecteur& X, TVecteur& Y, double miniX, double maxiX, bool logX,
                  int& PointFinal);
  // Sweeps the first experimental variable behind X over its range on the
  // page: 341 points of (axeX, axeY); PointFinal := 340.
  void GenereEquation(TVecteur& X, TVecteur& Y, Tgrandeur& axeX, Tgrandeur& axeY,
                      TCodePage page, int& PointFinal);

private:
  void compileExpression(int o, int longueurEnTete, int& posErreur, int& LongErreur,
                         bool& resultat);
  void detecteInverse(Pelement e);
  void detecteSinusoide();
};

// Parametric curve (x(t), y(t)) of modeles[1] and modeles[2] as the first
// quantity sweeps t1..t2; x and y grown to 2001 points; n := last index
// (-1 when none).
void EchantillonAdaptatif(TVecteur& x, TVecteur& y, double t1, double t2, int& n);

// Creates the 16 models of the document (modeles, modelesSimulation,
// modelesGlb, modelesSimulationGlb, entries 1..4; the last two sets with
// GenreParam ParamGlb) when they do not exist, and installs the lookup of
// recurrence values for the evaluator. Called at engine start.
void CreeModeles();
// Frees the 16 models (engine stop).
void LibereModeles();
// Model number (1..NbreModele) of the last fit model whose Y is g; -1.
int ModeleEulerDe(const Tgrandeur* g);

// Back to the start state (inversion flags).
void RazModeles();
