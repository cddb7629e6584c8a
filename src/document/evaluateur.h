// The expression evaluator: a tree (arbre.h) is evaluated for one row of one
// page at a time. Binding a row (AffecteLigne) only records the row index:
// the variables read their page column at that row when they are read
// (Tgrandeur::valeurCourante), unless a value was written into them directly
// since (Runge-Kutta stages, SOLVE trials, model curves...).
#pragma once
#include "document/arbre.h"
#include "numeric/erreurs.h"
#include "numeric/vecteur.h"

// Raised by CalculElement for a nil tree ("Fonction non initialisée").
KORVANEL_ERREUR(EMathError);
// Raised inside the evaluator by an integer division by zero (MOD).
KORVANEL_ERREUR(EDivisionEntiere);

inline constexpr const char* messageFonctionNonInitialisee = "Fonction non initialisée";

// Option of the options dialog: a row index outside the page gives 0 instead
// of NaN (false at start).
extern bool indiceHorsBorneNul;

// Value of tree e; may raise (MOD by zero, nil operand).
double EvalueElement(const Telement* e);
// Value used by every caller: NaN instead of any exception; a nil e raises
// EMathError "Fonction non initialisée".
double CalculElement(const Telement* e);

// Binds row i of the current page; returns i.
double AffecteLigne(int i);
// Binds row i of the Fourier spectra; returns i.
double AffecteLigneSpectre(int i);

// x brought within half a turn of 0 (2*pi, or 360 in degree mode).
double NormaliseAngle(double x);

// Real power a^b as the evaluator computes '^' (operands already numbers):
// exponent 0 gives 1; base 0 with a positive exponent 0; an integer exponent
// by binary powering; a negative base with a non-integer exponent NaN;
// otherwise exp(b ln a).
double PuissanceReelle(double a, double b);

// Value of an operator on two operands that are numbers (not NaN, finite).
// MOD by zero raises EDivisionEntiere.
double ValeurOperateur(char16_t op, double a, double b);

// ---- Entry points filled by the whole-column computations ----------------------

// Value of a FonctionGlb element at the bound row: EvalueFonctionGlb of the
// whole-column values, which install it (computation/valeursglobales.h);
// NaN before. Tests may replace it for a while.
using TEvalueFonctionGlb = double (*)(Telement* e);
extern TEvalueFonctionGlb evalueFonctionGlb;
// The installed whole-column entry when it is the page computation's own,
// whose value at any row but 0 of a one-value function (MOY, SOMME, MIN...)
// is the valeurGlb computed at row 0 (lets the evaluation by blocks read it
// once); nullptr otherwise.
extern TEvalueFonctionGlb evalueFonctionGlbColonne;
// Installs f as the entry and as the one RazEvalueFonctionGlb restores.
void InstalleEvalueFonctionGlb(TEvalueFonctionGlb f);
// Restores the installed entry.
void RazEvalueFonctionGlb();

// Euler-method models: number (1..NbreModele) of the last model whose Y is g,
// -1 when none; and the vector valeurYEuler of model m (nullptr when none).
// Installed by the fit models; the defaults find no model.
using TModeleEulerDe = int (*)(const Tgrandeur* g);
using TValeurYEuler = const TVecteur* (*)(int numeroModele);
extern TModeleEulerDe modeleEulerDe;
extern TValeurYEuler valeurYEulerModele;
void RazModelesEuler();
// The evaluator's flags and entries back to a stopped engine's.
void RazEvaluateur();

// The row bound by the last AffecteLigne (-1: none since engine start).
extern int ligneLiee;
// Incremented by every AffecteLigne: a value written into a quantity after
// the last binding takes precedence over its column.
extern std::uint64_t generationLigne;
