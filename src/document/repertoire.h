// The quantity directory: lookup of quantities by name, creation, removal
// and moves that keep the table, the per-page slots and the index lists
// consistent, lookups of derived quantities, document-wide recomputation.
#pragma once
#include <string>

#include "document/tables.h"

// ---- Lookup (127: none) ----
TcodeGrandeur IndexGrandeur(const std::string& nom);
TcodeGrandeur IndexNom(const std::string& nom);
// Binds parameter k of kind g into its slot; returns the slot.
TcodeGrandeur IndexParam(TgenreGrandeur g, int k);

// ---- Creation ----
TcodeGrandeur AjouteGrandeur(Tgrandeur* g);
TcodeGrandeur AjouteExperimentale(const std::string& nom, TgenreGrandeur genre);
TcodeGrandeur AjoutePythonVar(const std::string& nom);
TcodeGrandeur AjoutePythonConst(const std::string& nom);

// ---- Removal and moves (an index outside 0..NbreGrandeurs-1 does nothing) ----
void SupprimeGrandeur(int index);
void RetireGrandeur(int index);
void EchangeGrandeurs(int indexOrig, int IndexDest);
void EchangeParam(TgenreGrandeur genre, int i, int j);

// Frees a quantity that has left the table: the compiled trees that read it
// are dropped (they must be compiled again) and references to it are
// cleared. g becomes nil.
void LibereGrandeur(Tgrandeur*& g);

// ---- Derived quantities ----
TcodeGrandeur IndexDerivee(Tgrandeur* Y, Tgrandeur* X, bool calculer, bool creer);
TcodeGrandeur IndexVitesse(const std::string& nom);
TcodeGrandeur IndexAcceleration(const std::string& nom);
TcodeGrandeur IndexValeurInitiale(Tgrandeur* g, Tgrandeur*& p, bool parametre);

// ---- Document-wide recomputation ----
void RecalculGeneral();
void RecalculFourier();

// Rebinds the current page (variables and constants) after the slots moved.
void RelieePageCourante();

// Page computations installed by the page-computation module; the defaults
// do nothing.
struct TcalculsPage {
  void (*RecalculP)(Tpage& p) = nullptr;
  void (*RecalculFourierP)(Tpage& p) = nullptr;
  void (*calcColonneP)(Tpage& p, int index) = nullptr;
  // Whether the page shows its fit, for the tables below the modelling:
  // installed by the first modelling (AjustementMontre); until then
  // ModeleCalcule says it.
  bool (*AjustementMontreP)(const Tpage& p) = nullptr;
};
extern TcalculsPage calculsPage;
// Whether the page shows its fit (AjustementMontreP, else ModeleCalcule):
// only then do its fitted parameters have a value to show or to compute
// with.
bool PageMontreAjustement(const Tpage& p);
