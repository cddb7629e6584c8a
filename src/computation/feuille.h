// Calculation sheet: the statements that define computed quantities (a name,
// "=", an expression with an optional "_unit" suffix; for loops and their
// ends; comments), their compilation into the document's quantities, the
// binding of parameters into slots, the sort variable and the frequency axis
// of Fourier analysis, and the rewriting of older syntax.
//
// One compile of the sheet: DebutCompilation, then for each line CompileG
// (a definition, method of Tgrandeur), CompileBoucleFor or FinBoucleFor,
// then FinCompilation (kinds, units, uncertainties, recomputation of every
// page). CompileFeuille runs the whole sequence over the lines of a sheet,
// as the data window does, so that a document read from a file is computed
// without any window.
#pragma once
#include <string>
#include <vector>

#include "document/tables.h"

// ---- Messages ------------------------------------------------------------------
inline constexpr const char* messageSyntaxeBoucle = "Syntaxe de boucle for i:=exp to exp do";
inline constexpr const char* messagePasDeNom = "Pas de nom de variable à affecter";
inline constexpr const char* messageEndSansBoucle = "end permis en fin de boucle";
inline constexpr const char* messageSyntaxeRecurrence = "Syntaxe : x[i]= et non x[i+1]=";
inline constexpr const char* messagePredefinie = "Définir la grandeur prédéfinie par x= ou x[0]=a";
inline constexpr const char* messageParametreDansCalcul =
    "Utilisation d'un paramètre de modélisation (donc susceptible de disparaître)";
inline constexpr const char* messageValeurInitiale =
    "Donnez une valeur initiale dans l'onglet paramètres";
inline constexpr const char* messageValeurParametres = "Donnez une valeur aux paramètres";
// Help context of the "[i+1]" error.
inline constexpr int contexteAideRecurrence = 22;

// A compile error or a missing-value report was shown (cleared at the start
// of each compile of the data window and when a file is opened); the main
// window then shows the data window after an opening.
extern bool erreurCompileAffichee;

// Some quantity of the sheet draws random values (NOISE, RAND...): the
// windows then offer "Recalculer".
extern bool bruitUtilise;
// Back to the start state (bruitUtilise false).
void RazFeuille();

// ---- Compilation steps ---------------------------------------------------------

// Prepares the document for a new compile: only experimental and text
// quantities remain (packed to the front); the computed ones go to the ring
// of removed quantities. Refused (nothing done) while a computation runs.
void DebutCompilation();
// Compiles a loop header "for i:=exp to exp do [begin]"; False with the
// message in messageErreurCompile and pos/long (1-based characters) on the
// last token read.
bool CompileBoucleFor(const std::string& ligne, int& pos, int& longueur);
// Closes the last loop opened; False (and nothing changed) when none is open.
bool FinBoucleFor();
// Finishes the compile (indexes, units, kinds, uncertainty trees, lists,
// sort variable, angle mode) and recomputes the whole document. Nothing
// while a computation runs.
void FinCompilation();

// Number 1..10 of the parameter of that kind held in slot index; 127 when
// the slot is outside the kind's ten slots.
TcodeGrandeur NumeroParam(TgenreGrandeur genre, int index);
// Resolves the sort variable and sets the unit of f (slot 121).
void AffecteVarTri();
// Fourier range and count of page p; fills the frequency values of f. A page
// of 0 or 1 point gives no frequency (NbreFFT 0).
void AffecteNbreFFT(Tpage& p);
// Rewrites older syntax in a sheet line (BRUIT, NOISE with two arguments,
// CRENEAU and TRIANGLE without time); True when the line was changed.
bool ConvertitSyntaxe(std::string& ligne);
// Counts of global and model parameters := 0; names of the 20 emptied.
void ViderParametres();

// ---- Whole sheet -----------------------------------------------------------------

struct TresultatFeuille {
  bool succes = true;
  std::string message;     // messageErreurCompile of the failing line
  int ligne = -1;          // 0-based index of the failing line
  int positionLigne = 0;   // 1-based character position of the error in the line as typed
  int position = 0;        // 0-based character offset of the error in the whole sheet
  int longueur = 0;        // characters to mark in the line as typed (blanks inside included)
  int contexteAide = 0;    // help context of the message (22 after "[i+1]")
  bool lignesModifiees = false;  // lines were rewritten, inserted or deleted
  bool predefinieRestante = false;  // a forward-declared quantity is left undefined
};

// Compiles the calculation sheet held in lignes (one statement per line) and
// recomputes the document. Leading empty lines are dropped and trailing
// empty lines shrunk to one; a line rewritten by ConvertitSyntaxe is
// replaced; a parameter warning comment is inserted after a line that uses a
// model parameter. Compilation stops at the first failing line (quantities
// of earlier lines stay); FinCompilation runs in every case. Refused
// (succes false, empty message, nothing changed) while a computation runs.
TresultatFeuille CompileFeuille(std::vector<std::string>& lignes);

// Check made after a successful compile: the message asking for a value when
// an experimental constant of page p used by some quantity has no value
// ("" when nothing is missing).
std::string MessageValeurManquante(const Tpage& p);

// Maps an error span counted in the blank-free form of a line (1-based
// character position, length in characters) back onto the line itself: the
// k-th character of the blank-free form is the k-th character of the line
// that is not a blank. A span past the end (an expression left incomplete)
// marks the last character; an empty span keeps at least longueurMini.
void PlaceDansLigneTapee(const std::string& ligne, int& position, int& longueur, int longueurMini = 0);
