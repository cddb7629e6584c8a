// Compiler of the expression language: a recursive-descent parser with an
// explicit operand stack that turns a formula into an element tree.
//
// Entry: Tfonction::compileF (declared in arbre.h). Before the call the
// caller puts into depend the quantity slots the expression may name; on
// return depend holds what the text reads. On failure messageErreurCompile
// (lexeur.h) holds the French message and posErreur/LongErreur (characters,
// 1-based) mark the offending token, as the ECompile raised carried them.
#pragma once
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/arbre.h"
#include "document/lexeur.h"
#include "document/tables.h"
#include "numeric/erreurs.h"

// A formula that cannot be compiled (lexer, parser and the rewritings of the
// compiler raise it with the French message). It carries the offending
// token's place in the formula (characters, 1-based; position 0 while no
// place is known): EtatCompilation::Compile places every error it lets out
// at the token being read when the thrower gave none.
class ECompile : public EKorvanel {
public:
  explicit ECompile(const std::string& message, int position = 0, int longueur = 0)
      : EKorvanel(message), position(position), longueur(longueur) {}
  int position;
  int longueur;
};

// Page references (PAGE(n), x(n)) are accepted while this is set (the page
// calculation dialog sets it around its compilation).
extern bool fonctionPagePermise;
// True between a for-loop header of the calculation sheet and its end: the
// row index i may then be named even when a quantity is named i.
extern bool boucleOuverte;
// Set when an expression names a parameter whose slot was not permitted.
extern bool paramDansCalcul;
// Models of the variables graph defined page by page.
extern bool modeleParPage;
// Fit option: the initial value of a differential model is fitted as its own
// parameter (y0) rather than taken as the model's value at the origin.
extern bool AjusteOrigine;

// Puts the flags above back to their start values.
void RazCompilateur();

// The error of line ligne (0-based) of a box of formulas as the box shows
// it: "Ligne n : " before the message when the box holds several lines that
// are not blank (the sheet, the model boxes, the Euler box alike).
std::string MessageDeLigne(const std::vector<std::string>& lignes, int ligne, const std::string& message);

// Maximum number of pending operands.
inline constexpr int TaillePileCompilation = 128;
// Deepest tree the compiler builds, counted in elements from the root to the
// deepest leaf (a leaf alone is 1), and deepest nesting of brackets and
// function calls it reads. Every recursive walk over a compiled tree (units,
// derivatives, uncertainties, evaluation, texts) then stays far within the
// call stack; beyond it the formula is refused with "Expression trop compliquée".
inline constexpr int ProfondeurMaxArbre = 1000;

// Depth of tree e (0 for nil), walked without recursion; the walk stops as
// soon as the depth exceeds limite and then returns limite + 1.
int ProfondeurArbre(const Telement* e, int limite = ProfondeurMaxArbre);

// State of one compileF call.
class EtatCompilation : public EtatLexeur {
 public:
  EtatCompilation(Tfonction& f, bool ajuste, TgenreGrandeur genreParam, int ordre);
  ~EtatCompilation();  // frees whatever is left on the stack
  EtatCompilation(const EtatCompilation&) = delete;
  EtatCompilation& operator=(const EtatCompilation&) = delete;

  // Whole compilation (steps after the empty-text case); raises ECompile
  // with the offending token's place.
  Pelement Compile();

  Tfonction& fonction;
  std::array<Pelement, TaillePileCompilation + 1> pile{};  // 1-based
  int nbPile = 0;
  TsetGrandeur grandeursPermises;
  bool modeComplexe = false;
  bool resultatComplexe = false;
  std::array<int, 2> parametresSauves{};
  bool Ajuste;
  TgenreGrandeur GenreParam;
  int ordreEqua;
  Tgrandeur* y0 = nullptr;
  Tgrandeur* yp0 = nullptr;
  // The defined quantity may be named anywhere (SOLVE, differential equations).
  bool addrYPermis = false;

  // Pushes e; refuses (freeing e) a tree deeper than ProfondeurMaxArbre.
  void Empile(Pelement e);
  Pelement Depile();

  void CompileSomme();
  void CompileTerme();
  void CompilePuissance();
  void CompileFacteur();
  void CompileParenthese();
  void CompileCondition();
  // A condition (comparisons allowed), a separator, a value and a separator:
  // the first arguments of IF and of each pair of PIECEWISE.
  void CompileConditionValeur();
  void CompileSi();
  void CompilePieceWise();
  void CompileIncert();
  void CompileNom();
  // Global functions (fonctionsglobales.cpp).
  void CompileFonctionGlb(bool& trouve);
  // A quantity argument of a global function; raises "Variable attendue".
  Tgrandeur* CompileVariable(bool variableExigee);

  // Helpers.
  void attend(char32_t c, const char* message);      // token c, else raise
  bool estSeparateur() const;                         // "," or ";"
  void attendSeparateur();                            // "," or ";", else "Manque ,"
  void negationSommet();                              // negates the top of the stack
  char32_t prochainCarNonBlanc() const;               // first non-blank from car on

 private:
  // Depth of every element pushed so far; a new element's depth is found by
  // walking only the elements made since its operands were pushed.
  std::unordered_map<const Telement*, int> profondeurs_;
  int imbrication_ = 0;  // nesting of CompileSomme calls
  Pelement compileTexte();  // Compile's steps
  int profondeurDe(const Telement* e, int niveau);
  void CompileIndice(Pelement& element, Tgrandeur* q, bool parametreGlobal);
  bool CompileParametre(const std::string& nom, bool auDela);
};

// Slot of a quantity object (0..126), 127 when it is in no slot.
int indexDeGrandeur(const Tgrandeur* g);
