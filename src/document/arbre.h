// Expression element trees: the element record, the compiled expression
// `Tfonction`, the shared constant elements, and the operations that build,
// simplify, copy and free trees.
//
// Ownership: a tree is owned by the Tfonction (or the caller) that holds its
// root; every element owns the operand subtrees of its Pelement fields, except
// the shared elements (elementZero, elementUn, elementDeux, elementPi,
// elementJ) and the elements of kinds RacineMoinsUn, IncertIndicee and Texte,
// which belong to the engine (freed at engine stop) and may be referred to by
// several trees. Tgrandeur fields are references to document quantities.
#pragma once
#include <cstdint>
#include <string>

#include "document/tables.h"
#include "numeric/fmath.h"

// Kind of an element.
enum class TCodeElement : std::uint8_t {
  Operateur, Fonction, Nombre, Grandeur, IfThenElse, PieceWise, RacineMoinsUn,
  FonctionGlb, GrandeurIndicee, grandeurEuler, Incert, IncertIndicee, BoucleFor, Texte
};

// Global (whole-column, multi-argument) functions, in keyword-table order.
enum class TCodeFonctionGlb : std::uint8_t {
  Minimum, Position, Moyenne, MoyenneAll, MoyenneFFT, Somme, SommeFFT, Efficace,
  EfficaceAll, Initial, Frequence, FrequenceInstantanee, RmsInstantanee, cPhase,
  EcartType, cPente, cOrigine, cCnp, cCreneau, cTriangle, cBitAlea, Filtrage,
  DefinitionFiltre, Enveloppe, cHarmonique, cCorrelation, Equation, EquaDiff1,
  EquaDiff2, cDerivee, cDeriveeSeconde, cSurface, LissageGlissant, LissageCentre,
  FonctionPage, RetardCorr, PhaseContinue, Integrale, IntegraleDefinie,
  IntegraleMuette, cPoisson, cGauss, cBinomial, cBessel, cPeigne, cPhaseModulo,
  dGaussMean, dGaussSigma, PythonVar, PythonConst, cIncertDiff, grandeurPage, Maximum
};
inline constexpr int NbreFonctionsGlb = 53;

// Operator characters of CodeOp.
inline constexpr char16_t opPlus = u'+', opMoins = u'-', opFois = u'*', opDivise = u'/',
                          opPuissance = u'^', opEgal = u'=', opInf = u'<', opSup = u'>',
                          opInfEgal = u'\u2264', opSupEgal = u'\u2265', opEt = u'A',
                          opOu = u'O', opOuExclusif = u'X', opNonEt = u'N', opModulo = u'M',
                          opDiffAngle = u'#', opSommeAngle = u'@', opAngle = u'&';

// Fields of each kind of element, one named group per kind. An element
// holds every group (standard C++, no overlay); TypeElement says which group
// is meaningful, the others stay zero.
struct TchampsOperateur {  // Operateur
  char16_t CodeOp = 0;
  Pelement OperG = nullptr;
  Pelement OperD = nullptr;
};
struct TchampsFonction {  // Fonction
  TCodeFonction CodeF{};
  TFonctionMath AdresseF = nullptr;
  Pelement Operand = nullptr;
};
struct TchampsFonctionGlb {  // FonctionGlb
  TCodeFonctionGlb CodeFglb{};
  TgenreGrandeur typeGlb{};
  // Mode of POS and ENV (the call's choice), kept apart from valeurGlb.
  int modeGlb = 0;
  Pelement OperandGlb = nullptr;
  Pelement OperandDer = nullptr;
  Pelement OperandDebut = nullptr;
  Pelement OperandFin = nullptr;
  Tgrandeur* varx = nullptr;
  Tgrandeur* vary = nullptr;
  // Whole-column value, recomputed by the evaluation (a cache).
  mutable double valeurGlb = 0;
  double valeurInitDer = 0;
};
struct TchampsSi {  // IfThenElse
  Pelement test = nullptr;
  Pelement positif = nullptr;
  Pelement negatif = nullptr;
};
struct TchampsPieceWise {  // PieceWise
  Pelement PWtest = nullptr;
  Pelement PWthen = nullptr;
  Pelement PWtestElse = nullptr;
};
struct TchampsNombre {  // Nombre, RacineMoinsUn
  double Valeur = 0;
};
struct TchampsGrandeur {  // Grandeur, Incert
  Tgrandeur* Pvar = nullptr;
};
struct TchampsIndicee {  // GrandeurIndicee, IncertIndicee
  Tgrandeur* Pvariab = nullptr;
  Pelement IndexLigne = nullptr;  // nil when the row is a constant
  Pelement indexPage = nullptr;   // nil for the current page
  // Constant row, or the last row evaluated (a cache of the evaluation).
  mutable double Numero = 0;
};
struct TchampsEuler {  // grandeurEuler
  Tgrandeur* PvariabE = nullptr;
  Pelement IndexLigneE = nullptr;
  // 0: not looked up, -1: none, else model number 1..4 (a cache).
  mutable int indexMod = 0;
};
struct TchampsBoucle {  // BoucleFor
  Tgrandeur* PvariabI = nullptr;
  Pelement Istart = nullptr;
  Pelement Iend = nullptr;
  TcodeGrandeur VarStart{};
  TcodeGrandeur VarEnd{};
};

// One node of an expression tree.
struct Telement : TchampsOperateur,
                  TchampsFonction,
                  TchampsFonctionGlb,
                  TchampsSi,
                  TchampsPieceWise,
                  TchampsNombre,
                  TchampsGrandeur,
                  TchampsIndicee,
                  TchampsEuler,
                  TchampsBoucle {
  TCodeElement TypeElement;

  // Every field zero / nil.
  explicit Telement(TCodeElement genre) : TypeElement(genre) {}
};

// ---- Shared elements (created by CreeElementsPartages, freed at engine stop) ----

extern Pelement elementZero, elementUn, elementDeux, elementPi, elementJ;

// True for one of the five shared elements.
bool EstElementPartage(const Telement* e);
// Creates the shared elements (once; does nothing when they exist).
void CreeElementsPartages();
// Frees the shared elements and every engine-owned element (IncertIndicee...).
void LibereElementsPartages();

// ---- Constructors ----------------------------------------------------------------

Pelement ElementNombre(double x);
Pelement ElementFonction(TCodeFonction code, Pelement e);
Pelement ElementGrandeur(Tgrandeur* g);
Pelement ElementIncert(Tgrandeur* g);
Pelement ElementIndice(Tgrandeur* g, Pelement ligne, Pelement page, double numero);
// IncertIndicee element on the quantity of the indexed element e, with a copy
// of its row tree, the same Numero and no page tree. Owned by the engine.
Pelement ElementIncertIndice(const Telement* e);
Pelement ElementEuler(Tgrandeur* g, Pelement ligne);
Pelement ElementGlb(TCodeFonctionGlb code, Pelement operandGlb, Pelement debut, Pelement fin,
                    Tgrandeur* varx, Tgrandeur* vary);
// As ElementGlb with valeurGlb and valeurInitDer given. For POS and ENV
// valeurGlb is the mode chosen by the call, also kept in modeGlb.
Pelement ElementGlbComplet(TCodeFonctionGlb code, Pelement operandGlb, Pelement debut,
                           Pelement fin, Tgrandeur* varx, Tgrandeur* vary, double valeurGlb,
                           double valeurInitDer);
Pelement ElementSi(Pelement test, Pelement positif, Pelement negatif);
Pelement ElementPieceWise(Pelement test, Pelement alors, Pelement sinon);
// For-loop element of the calculation sheet (owned by listeBoucles).
Pelement ElementBoucle(Tgrandeur* g, Pelement debut, Pelement fin);
// Operator element; a right operand made of two numbers is folded.
Pelement ElementOperateur(char16_t op, Pelement g, Pelement d);
Pelement OperateurSimplifie(char16_t op, Pelement g, Pelement d);
Pelement FonctionSimplifiee(TCodeFonction code, Pelement e);
// Deep copy (nil gives nil).
Pelement CopieElement(const Telement* e);
// Frees the tree e and sets e to nil.
void LibereElement(Pelement& e);
// INV(SQRT(1 - SQR(e))) built with the simplifying constructors.
Pelement ElementArcSinus(Pelement e);

// Sub-trees shared between trees (uncertainty trees reuse the operands of
// the expression instead of copying them). PartageSousArbre gives e one more
// owner and returns it: LibereElement then frees e only when its last owner
// lets it go. The simplifying constructors never change a shared sub-tree in
// place. CopieElement of a tree with shared parts copies them out in full.
Pelement PartageSousArbre(const Telement* e);
bool SousArbrePartage(const Telement* e);

// True when the tree e reads the quantity g anywhere (any kind of reference).
bool ArbreUtiliseGrandeur(const Telement* e, const Tgrandeur* g);

// Number of live elements allocated by the constructors (shared ones
// included); for tests of ownership.
long NbreElementsVivants();

// ---- Compiled expression ---------------------------------------------------------

class Tfonction {
public:
  Tfonction();
  virtual ~Tfonction();
  Tfonction(const Tfonction&) = delete;
  Tfonction& operator=(const Tfonction&) = delete;

  Tgrandeur* addrY = nullptr;
  Tgrandeur* addrYp = nullptr;
  Tgrandeur* addrYp2 = nullptr;
  std::string expression;
  Pelement calcul = nullptr;
  TsetGrandeur depend;
  TgenreCalcul genreC = g_fonction;
  bool isSysteme = false;
  bool ContientCalculGlb = false;
  bool bruitPresent = false;

  // Frees the tree (calcul := nil).
  void LibereCalcul() { LibereElement(calcul); }

  // ---- Compilation and tree analysis (compilateur.cpp, derivee.cpp) ----
  // Compiles expression into calcul; False with messageErreurCompile set and
  // posErreur/LongErreur (characters, 1-based) on the offending token.
  bool compileF(int& posErreur, int& LongErreur, bool Ajuste, TgenreGrandeur GenreParam,
                int ordreEqua);
  // resultat := derivative of calcul with respect to x (caller owns it);
  // dependance := the quantities it reads.
  void DeriveeF(Tgrandeur* x, Pelement& resultat, TsetGrandeur& dependance);
  // Sets genreC, ContientCalculGlb, isSysteme; gf := the kind of quantity.
  void genreFonction(TgenreGrandeur& gf);
  // depend := the quantities the tree reads.
  void SetDependF();
  // Smallest index of an experimental variable reached through depend; 127.
  int ChercheDebutDepend();
  // Replaces every Grandeur element on x by a copy of x's own tree.
  void ChangementVariable(Tgrandeur* x);
  // ---- end of the compiler's block ----

  // Every live Tfonction, in creation order of the registry (used to drop
  // the trees that refer to a quantity about to be freed).
  template <class F>
  static void PourChaque(F&& f) {
    for (Tfonction* p = premier_; p; p = p->suivant_) f(*p);
  }

private:
  Tfonction* precedent_ = nullptr;
  Tfonction* suivant_ = nullptr;
  static Tfonction* premier_;
};

// Frees every compiled tree that refers to g (they must be compiled again)
// and forgets g in the loop list; called before a quantity is freed.
void OublieGrandeurDansArbres(const Tgrandeur* g);
