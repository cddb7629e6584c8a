// Unit inference over expression trees: the unit of a computed quantity is
// worked out from the tree of its definition, operator by operator, from the
// units of the quantities it reads. The same walk gives model and global
// parameters the unit their context needs (upward: a parameter added to
// something takes that thing's unit; downward: PropageUnite pushes the unit
// expected of a whole model into its parameters).
//
// Units are informational: a mismatch raises EUniteError ("Unité
// incorrecte") and the caller marks the unit incorrect; it never stops a
// compilation or a computation. TuniteCalc never changes the name (nom) of
// the object it works on.
#pragma once
#include <vector>

#include "document/tables.h"
#include "numeric/uniteker.h"

struct Telement;

class TuniteCalc : public Tunite {
public:
  // Makes this object the unit of tree F (nil F: unchanged). Raises
  // EUniteError on a mismatch.
  void CalcUnite(const Telement* F);
  void CalcOperateur(const Telement* F);
  void CalcFonction(const Telement* F);
  void CalcFonctionGlb(const Telement* F);
  void CalcIf(const Telement* F);
  // Takes the unit of quantity G (nil: unchanged).
  void CalcGrandeur(const Tunite* G);

private:
  // Unit of an angle in the current angle mode, the name kept.
  void uniteAngle();
  void racineUnite(int n);
};

// With the prefixes taken into account (UniteSI) every value read is in SI
// units: a number added to, subtracted from or compared with a quantity in
// the unit the user typed (V+0.5 with V in mL) is in that unit, and is
// multiplied here by the unit's factor (0.5 mL, not 0.5 m³). Called once on
// a freshly compiled tree.
void ConvertitNombresAjoutes(Telement* F);

// True for the four kinds of parameters (ParamGlb, ParamNormal, ParamDiff1,
// ParamDiff2).
bool EstParametre(const Tgrandeur* g);

// Pushes the unit U expected of tree F down to the parameters F reads:
// through every product and function, also where both factors are known
// (20*log(abs(1+j*f/f0)) gives f0 the unit of f). devine: a product or
// quotient of two unknown factors expected without unit takes both without
// unit (Q*(f/f0-f0/f)), the last resort of a second pass. Raises EUniteError
// like CalcUnite.
void PropageUnite(const Telement* F, const Tunite& U, bool devine = false);

// Units of the 10 model parameters and the 10 global parameters reset:
// empty text, Correct, not typed.
void ReinitUniteParam();

// One model as the parameter-unit routines see it (a view of a Tmodele:
// its tree, its Y and X quantities, its kind, its dependency set and its
// linearity).
struct TmodeleUnite {
  const Telement* calcul = nullptr;
  TcodeGrandeur indexY = GrandeurInconnue;
  TcodeGrandeur indexX = GrandeurInconnue;
  TgenreCalcul genreC = g_fonction;
  TsetGrandeur depend;
  bool Lineaire = false;
};

// Units of the model parameters (ParamNormal 1..NbreParametres) from the
// models given (the fit models modeles[1..NbreModele]).
void CalculUniteParamModeles(const std::vector<TmodeleUnite>& liste);
// Units of the global parameters (ParamGlb 1..NbreParametres) from the
// models of the parameters graph (modelesGlb[1..NbreModeleGlb]).
void CalculUniteParamGlbModeles(const std::vector<TmodeleUnite>& liste);

// The same from the document's models: CalculUniteParam reads the fit
// models modeles[1..NbreModele], CalculUniteParamGlb the models of the
// parameters graph modelesGlb[1..NbreModeleGlb].
void CalculUniteParam();
void CalculUniteParamGlb();

// Unit of a computed quantity from its definition (Tgrandeur.SetUnite, every
// kind but experimental, forward and text): inferred on a fresh object and
// copied; an inference error leaves Correct false and nothing else changed.
void InfereUniteGrandeur(Tgrandeur& g);
