// Expression parser: formula text -> element tree.
#include "document/compilateur.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "document/complexearbre.h"
#include "document/derivee.h"
#include "document/fonctionsglobales.h"
#include "document/grandeur.h"
#include "document/repertoire.h"
#include "numeric/caracteres.h"
#include "numeric/entier.h"
#include "numeric/litnombre.h"
#include "numeric/options.h"
#include "numeric/reels.h"
#include "numeric/utf8.h"
#include "numeric/modules.h"

// Switches set from outside around a compilation. fonctionPagePermise allows the form x(n),
// boucleOuverte allows the row number, modeleParPage allows parameters beyond those counted, and
// AjusteOrigine makes a fit use a separate initial value. paramDansCalcul goes the other way:
// CompileParametre sets it, and here only RazCompilateur clears it.
bool fonctionPagePermise = false;
bool boucleOuverte = false;
bool paramDansCalcul = false;
bool modeleParPage = false;
bool AjusteOrigine = false;

void RazCompilateur() {
  fonctionPagePermise = false;
  boucleOuverte = false;
  paramDansCalcul = false;
  modeleParPage = false;
  AjusteOrigine = false;
  messageErreurCompile.clear();
}

// ligne counts from 0 and is shown from 1, so 2 gives "Ligne 3 : ". The prefix is added only when
// at least two lines have text and ligne is within range. Blank lines still count in the number
// shown.
std::string MessageDeLigne(const std::vector<std::string>& lignes, int ligne, const std::string& message) {
  const auto nonVides = std::count_if(lignes.begin(), lignes.end(), [](const std::string& l) { return !LigneBlanche(l); });
  if (nonVides < 2 || ligne < 0 || ligne >= static_cast<int>(lignes.size())) return message;
  return "Ligne " + std::to_string(ligne + 1) + " : " + message;
}

// Searches by address, not by name. The last slot is left out of the search, and a nil or unknown
// quantity gives GrandeurInconnue.
int indexDeGrandeur(const Tgrandeur* g) {
  if (!g) return GrandeurInconnue;
  for (int k = 0; k < NbreSlots - 1; ++k)
    if (grandeurs[k] == g) return k;
  return GrandeurInconnue;
}

namespace {

int lieParametre(TgenreGrandeur genre, int k) { return IndexParam(genre, k); }

// A comma read where the point is the decimal separator, between digits
// when entreChiffres (a number cut there, wherever it stands: "1+12,75"
// inside brackets as much as alone): refused with the number as typed (a
// place counted in the expression is not the place in the line the user
// reads) and where the separator is chosen.
void RefuseVirguleDecimale(const EtatLexeur& e, bool entreChiffres) {
  // posErreur is the 1-based place of the current token. In "1+12,75" the comma is at 5, so debut
  // starts at 4 and fin at 5; the two loops below widen this to 2 and 7, which quotes 12,75.
  if (e.symbole != U"," || separateurDecimal == ',' || e.posErreur < 1 || e.posErreur > e.Longueur) return;
  auto dansLeNombre = [](char32_t c) { return (c >= U'0' && c <= U'9') || c == U'.' || c == U','; };
  std::size_t debut = static_cast<std::size_t>(e.posErreur) - 1, fin = debut + 1;
  if (entreChiffres && (debut == 0 || fin >= e.texte.size() || !chiffreDecimal(e.texte[debut - 1]) ||
                        !chiffreDecimal(e.texte[fin])))
    return;
  while (debut > 0 && dansLeNombre(e.texte[debut - 1])) --debut;
  while (fin < e.texte.size() && dansLeNombre(e.texte[fin])) ++fin;
  throw ECompile("Erreur de syntaxe : virgule dans « " + utf8::encode(e.texte.substr(debut, fin - debut)) +
                 " » (le séparateur décimal est le point ; il se choisit dans Options/Affichage, "
                 "« Séparateur décimal »)");
}

// Points the parameter slots of grandeurs at the current table entries again; entry 0 is not used.
// compileF calls it on success and on failure, because CompileNom may have exchanged entries
// before an error stopped it.
void relieParametres() {
  for (int k = 1; k <= MaxParametres; ++k) {
    grandeurs[SlotParamGlb + k] = parametres[rangParam(ParamGlb)][k];
    grandeurs[SlotParam + k] = parametres[rangParam(ParamNormal)][k];
  }
}

// The operand subtrees of e (nil entries where it has none); n := their count.
int operandes(const Telement* e, const Telement* (&o)[4]) {
  switch (e->TypeElement) {
    case TCodeElement::Operateur: o[0] = e->OperG; o[1] = e->OperD; return 2;
    case TCodeElement::Fonction: o[0] = e->Operand; return 1;
    case TCodeElement::FonctionGlb:
      o[0] = e->OperandGlb; o[1] = e->OperandDer; o[2] = e->OperandDebut; o[3] = e->OperandFin;
      return 4;
    case TCodeElement::IfThenElse: o[0] = e->test; o[1] = e->positif; o[2] = e->negatif; return 3;
    case TCodeElement::PieceWise:
      o[0] = e->PWtest; o[1] = e->PWthen; o[2] = e->PWtestElse;
      return 3;
    case TCodeElement::GrandeurIndicee:
    case TCodeElement::IncertIndicee: o[0] = e->IndexLigne; o[1] = e->indexPage; return 2;
    case TCodeElement::grandeurEuler: o[0] = e->IndexLigneE; return 1;
    case TCodeElement::BoucleFor: o[0] = e->Istart; o[1] = e->Iend; return 2;
    // The remaining kinds are leaves with no subtree: numbers, quantities, uncertainties, the
    // imaginary unit and texts.
    default: return 0;
  }
}

// A whole-column function must be the whole definition: looks for one
// anywhere below the root.
bool contientIsoleeInterne(const Telement* e, bool racine) {
  // racine is true only for the outermost call. A function of this sort passes as the whole
  // definition, but as the right operand of 2*f(x) it is reached with racine false and is
  // reported.
  if (!e) return false;
  switch (e->TypeElement) {
    case TCodeElement::Operateur:
      return contientIsoleeInterne(e->OperG, false) || contientIsoleeInterne(e->OperD, false);
    case TCodeElement::Fonction: return contientIsoleeInterne(e->Operand, false);
    case TCodeElement::IfThenElse:
      return contientIsoleeInterne(e->test, false) || contientIsoleeInterne(e->positif, false) ||
             contientIsoleeInterne(e->negatif, false);
    case TCodeElement::PieceWise:
      return contientIsoleeInterne(e->PWtest, false) ||
             contientIsoleeInterne(e->PWthen, false) ||
             contientIsoleeInterne(e->PWtestElse, false);
    case TCodeElement::FonctionGlb:
      if (!racine && FonctionGlbIsolee(e->CodeFglb)) return true;
      return contientIsoleeInterne(e->OperandGlb, false) ||
             contientIsoleeInterne(e->OperandDebut, false) ||
             contientIsoleeInterne(e->OperandFin, false);
    case TCodeElement::GrandeurIndicee:
      return contientIsoleeInterne(e->IndexLigne, false) ||
             contientIsoleeInterne(e->indexPage, false);
    case TCodeElement::grandeurEuler: return contientIsoleeInterne(e->IndexLigneE, false);
    default: return false;
  }
}

}  // namespace

// Uses its own stack instead of recursion, so a very deep tree cannot exhaust the call stack. Nil
// gives 0, a single number 1, and x+1 gives 2.
int ProfondeurArbre(const Telement* e, int limite) {
  if (!e) return 0;
  std::vector<std::pair<const Telement*, int>> aVoir{{e, 1}};
  int profondeur = 0;
  while (!aVoir.empty()) {
    const auto [x, niveau] = aVoir.back();
    aVoir.pop_back();
    profondeur = std::max(profondeur, niveau);
    // Stops at the first node that is too deep: limite + 1 means "more than limite", not the real
    // depth.
    if (profondeur > limite) return limite + 1;
    const Telement* o[4] = {};
    const int n = operandes(x, o);
    for (int k = 0; k < n; ++k)
      if (o[k]) aVoir.emplace_back(o[k], niveau + 1);
  }
  return profondeur;
}

// ---- State -------------------------------------------------------------------

EtatCompilation::EtatCompilation(Tfonction& f, bool ajuste, TgenreGrandeur genreParam, int ordre)
    : fonction(f), Ajuste(ajuste), GenreParam(genreParam), ordreEqua(ordre) {
  // Only loads the text; compileTexte reads the first character and the first symbol.
  initLexeur(f.expression);
}

EtatCompilation::~EtatCompilation() {
  // The stack owns its trees, so whatever an error left on it is freed here. Parsing methods can
  // therefore throw without unwinding what they have already pushed; entries start at 1.
  for (int k = 1; k <= nbPile; ++k) LibereElement(pile[k]);
  nbPile = 0;
}

int EtatCompilation::profondeurDe(const Telement* e, int niveau) {
  if (!e) return 0;
  const auto connu = profondeurs_.find(e);
  if (connu != profondeurs_.end()) return connu->second;
  if (niveau > ProfondeurMaxArbre) return ProfondeurMaxArbre + 1;
  const Telement* o[4] = {};
  const int n = operandes(e, o);
  int m = 0;
  for (int k = 0; k < n && m <= ProfondeurMaxArbre; ++k) m = std::max(m, profondeurDe(o[k], niveau + 1));
  return m + 1;
}

// Takes over e in every case: when it refuses e it frees it before throwing, so the caller must
// not touch e after a failed push.
void EtatCompilation::Empile(Pelement e) {
  if (nbPile >= TaillePileCompilation) {
    LibereElement(e);
    throw ECompile("Expression trop compliquée");
  }
  const int profondeur = profondeurDe(e, 1);
  if (profondeur > ProfondeurMaxArbre) {
    LibereElement(e);
    throw ECompile("Expression trop compliquée");
  }
  profondeurs_[e] = profondeur;
  pile[++nbPile] = e;
}

// Hands the tree over to the caller, who must push it again, build it into another node or free
// it. The slot is cleared so that the destructor does not free it as well.
Pelement EtatCompilation::Depile() {
  if (nbPile <= 0) throw ECompile("Erreur interne");
  Pelement e = pile[nbPile];
  pile[nbPile--] = nullptr;
  return e;
}

// Checks for a one-character symbol and moves past it. On a mismatch, a comma between two digits
// gets the message about the decimal separator; otherwise the caller's message is used.
void EtatCompilation::attend(char32_t c, const char* message) {
  if (symbole.size() != 1 || symbole[0] != c) {
    RefuseVirguleDecimale(*this, true);
    throw ECompile(message);
  }
  LitSymbole();
}

bool EtatCompilation::estSeparateur() const {
  return symbole == U"," || symbole == U";";
}

void EtatCompilation::attendSeparateur() {
  if (!estSeparateur()) throw ECompile("Manque ,");
  LitSymbole();
}

// Looks past the current symbol without consuming anything. Spaces are skipped, and 0 is returned
// at the end of the text or at "_" or a tab, which end the search.
char32_t EtatCompilation::prochainCarNonBlanc() const {
  if (car != U' ') return car;
  for (int k = position; k <= Longueur; ++k) {
    const char32_t c = texte[k - 1];
    if (c == U'_' || c == U'\t') return 0;
    if (c != U' ') return c;
  }
  return 0;
}

// A number is negated at once, so -3 becomes one Nombre node rather than oppose(3). The value is
// read before the node is freed.
void EtatCompilation::negationSommet() {
  Pelement e = Depile();
  if (e->TypeElement == TCodeElement::Nombre) {
    const double v = e->Valeur;
    LibereElement(e);
    Empile(ElementNombre(-v));
  } else {
    Empile(ElementFonction(TCodeFonction::oppose, e));
  }
}

// ---- Entry -------------------------------------------------------------------

bool Tfonction::compileF(int& posErreur, int& LongErreur, bool Ajuste,
                         TgenreGrandeur GenreParam, int ordreEqua) {
  bruitPresent = false;
  // An empty expression is accepted: it leaves no tree and no dependencies. For a differential
  // equation of order 1 or 2 the derivative quantities are still looked up, and isSysteme is set.
  if (expression.empty()) {
    posErreur = 0;
    LongErreur = 1;
    LibereElement(calcul);
    depend.reset();
    genreC = g_forward;
    if ((ordreEqua == 1 || ordreEqua == 2) && addrY && grandeurs[0]) {
      int k = IndexDerivee(addrY, grandeurs[0], Ajuste, true);
      addrYp = k < GrandeurInconnue ? grandeurs[k] : nullptr;
      if (ordreEqua == 2 && addrYp) {
        k = IndexDerivee(addrYp, grandeurs[0], Ajuste, true);
        addrYp2 = k < GrandeurInconnue ? grandeurs[k] : nullptr;
      }
      isSysteme = true;
    }
    messageErreurCompile.clear();
    return true;
  }
  messageErreurCompile.clear();
  LibereElement(calcul);
  posErreur = 0;
  LongErreur = 0;
  // Declared outside the try block because the handler needs the saved parameter counts; its
  // destructor then frees any trees left on the stack.
  EtatCompilation etat(*this, Ajuste, GenreParam, ordreEqua);
  etat.parametresSauves = {NbreParametres[ParamGlb], NbreParametres[ParamNormal]};
  try {
    calcul = etat.Compile();
    posErreur = etat.posErreur;
    LongErreur = etat.LongErreur;
    relieParametres();
    return true;
  } catch (const ECompile& e) {
    messageErreurCompile = e.what();
    posErreur = e.position;
    LongErreur = e.longueur;
    // Parameters that the faulty text added to the model are taken out of the count again. Only
    // the counts are put back; names already written in the table remain.
    NbreParametres[ParamGlb] = etat.parametresSauves[0];
    NbreParametres[ParamNormal] = etat.parametresSauves[1];
    relieParametres();
    LibereElement(calcul);
    return false;
  }
}

Pelement EtatCompilation::Compile() {
  try {
    return compileTexte();
  } catch (ECompile& e) {
    // Most errors are thrown without a position, and this gives them the place of the token being
    // read. Catching by reference and using a bare throw passes on the same, completed exception.
    if (e.position == 0) {
      e.position = posErreur;
      e.longueur = LongErreur;
    }
    throw;
  }
}

Pelement EtatCompilation::compileTexte() {
  Tfonction& f = fonction;
  LitCaractere();
  LitSymbole();
  if (Longueur == 0) throw ECompile("Expression vide");
  // depend works in both directions: on entry it is the set of quantities the formula may read,
  // and after the reset it collects those it does read. A caller must therefore fill it again
  // before every compilation.
  grandeursPermises = f.depend;
  f.depend.reset();
  f.genreC = g_forward;
  const int indexY = indexDeGrandeur(f.addrY);
  if ((ordreEqua == 1 || ordreEqua == 2) && f.addrY) {
    // In a differential equation the right-hand side may name the unknown itself, as in y' = -y,
    // which CompileNom otherwise restricts.
    addrYPermis = true;
    if (indexY < GrandeurInconnue) grandeursPermises.set(indexY);
    if (grandeurs[0]) {
      int k = IndexDerivee(f.addrY, grandeurs[0], Ajuste, true);
      f.addrYp = k < GrandeurInconnue ? grandeurs[k] : nullptr;
      if (k < GrandeurInconnue) grandeursPermises.set(k);
      if (ordreEqua == 2 && f.addrYp) {
        k = IndexDerivee(f.addrYp, grandeurs[0], Ajuste, true);
        f.addrYp2 = k < GrandeurInconnue ? grandeurs[k] : nullptr;
        if (k < GrandeurInconnue) grandeursPermises.set(k);
      }
    }
  }
  // The row number may be used inside a loop, or when the name i really stands for it and not for
  // a quantity of the document.
  if (boucleOuverte || IndexNom("i") == IndexNumeroLigne)
    grandeursPermises.set(IndexNumeroLigne);
  else
    grandeursPermises.reset(IndexNumeroLigne);
  grandeursPermises.set(IndexNpoints);
  grandeursPermises.set(IndexIPage);
  if (ModeAcquisition == acqSimulation) grandeursPermises.set(IndexDeltaT);
  if ((ordreEqua == 1 || ordreEqua == 2) && f.addrY) {
    // In a fit without AjusteOrigine the unknown itself serves as starting point. Otherwise
    // IndexValeurInitiale supplies y0, and its slot goes into depend, which must happen after the
    // reset above.
    if (Ajuste && !AjusteOrigine) {
      y0 = f.addrY;
    } else {
      const int k = IndexValeurInitiale(f.addrY, y0, Ajuste);
      if (k < GrandeurInconnue) f.depend.set(k);
    }
    if (ordreEqua == 2 && f.addrYp) {
      const int k = IndexValeurInitiale(f.addrYp, yp0, Ajuste);
      if (k < GrandeurInconnue) f.depend.set(k);
    }
  }
  CompileSomme();
  // A comma left over after a complete expression, as in "12,75", gets the precise message first;
  // any other remaining symbol is a plain syntax error.
  RefuseVirguleDecimale(*this, false);
  if (!symbole.empty()) throw ECompile("Erreur de syntaxe");
  if (nbPile != 1) throw ECompile("Erreur interne");
  // The real part is built as a new tree before the complex one is freed, so the stack still owns
  // a valid tree if ArbreReel throws. An imaginary unit that remains means that the result cannot
  // be made real.
  if (resultatComplexe) {
    Pelement reel = ArbreReel(pile[1]);
    LibereElement(pile[1]);
    pile[1] = reel;
    if (ContientRacineMoinsUn(reel)) throw ECompile("Le résultat doit être réel (Re;Im;Arg;Abs)");
  }
  // A whole-column function gives its values only as a whole definition.
  if (contientIsoleeInterne(pile[1], true) ||
      (pile[1]->TypeElement == TCodeElement::FonctionGlb && ordreEqua != 0 &&
       FonctionGlbIsolee(pile[1]->CodeFglb)))
    throw ECompile(messageFonctionIsolee);
  Pelement racine = Depile();
  // The equation's tree becomes the operand of a whole-column node, with the starting value in
  // varx and, for order 2, that of the derivative in vary.
  if (ordreEqua == 1)
    racine = ElementGlb(TCodeFonctionGlb::EquaDiff1, racine, nullptr, nullptr, y0, nullptr);
  else if (ordreEqua == 2)
    racine = ElementGlb(TCodeFonctionGlb::EquaDiff2, racine, nullptr, nullptr, y0, yp0);
  return racine;
}

// ---- Levels ------------------------------------------------------------------

void EtatCompilation::CompileSomme() {
  // Every nested bracket, argument or index comes through here: the parser
  // refuses to go deeper than the trees it may build.
  struct Niveau {
    int& n;
    explicit Niveau(int& compte) : n(compte) {
      if (++n > ProfondeurMaxArbre) {
        // A constructor that throws gets no destructor call, so the count is taken back by hand.
        // In every other case the destructor does it, on errors too.
        --n;
        throw ECompile("Expression trop compliquée");
      }
    }
    ~Niveau() { --n; }
    Niveau(const Niveau&) = delete;
    Niveau& operator=(const Niveau&) = delete;
  } niveau(imbrication_);
  bool negatif = false;
  // A leading sign applies to the whole first term: -2*x is oppose(2*x), and -3^2 is -(3^2), or
  // -9, because the power is read before the sign is applied.
  char32_t c = ClasseOperateur();
  if (c == U'+' || c == U'-') {
    negatif = c == U'-';
    LitSymbole();
  }
  CompileTerme();
  if (negatif) negationSommet();
  for (;;) {
    c = ClasseOperateur();
    // The logical operators and the modulo share the level of + and -, and all are grouped from
    // the left: a-b-c is (a-b)-c.
    if (c != U'+' && c != U'-' && c != U'A' && c != U'M' && c != U'N' && c != U'O' && c != U'X')
      break;
    LitSymbole();
    CompileTerme();
    // The right operand was pushed last and comes off first; swapping these two lines would turn
    // a-b into b-a.
    Pelement d = Depile();
    Pelement g = Depile();
    Empile(ElementOperateur(static_cast<char16_t>(c), g, d));
  }
}

// Reads products and quotients from left to right, so a/b*c is (a/b)*c. Each operand is a full
// power, which makes ^ bind more tightly.
void EtatCompilation::CompileTerme() {
  CompilePuissance();
  for (;;) {
    const char32_t c = ClasseOperateur();
    if (c != U'*' && c != U'/') break;
    LitSymbole();
    const char32_t c2 = ClasseOperateur();
    // A sign directly after * or / is refused, so 2*-3 has to be written 2*(-3). An exponent is
    // less strict: CompilePuissance accepts 2^-3.
    if (c2 == U'*' || c2 == U'+' || c2 == U',' || c2 == U'-' || c2 == U'/' || c2 == U'<' ||
        c2 == U'=' || c2 == U'>')
      throw ECompile("Deux opérateurs à la suite : " + utf8::encode(c) + utf8::encode(c2));
    CompilePuissance();
    if (nbPile < 2) throw ECompile("Une expression ne peut commencer par *,/");
    Pelement d = Depile();
    Pelement g = Depile();
    Empile(ElementOperateur(static_cast<char16_t>(c), g, d));
  }
}

void EtatCompilation::CompilePuissance() {
  CompileFacteur();
  // Powers are grouped from the left: 2^3^2 is (2^3)^2 = 64, not 2^9 = 512.
  while (ClasseOperateur() == U'^') {
    LitSymbole();
    const char32_t c = ClasseOperateur();
    bool negatif = false;
    if (c == U'+' || c == U'-') {
      negatif = c == U'-';
      LitSymbole();
    }
    CompileFacteur();
    if (negatif) negationSommet();
    Pelement d = Depile();
    Pelement g = Depile();
    Pelement e = ElementOperateur(opPuissance, g, d);
    // The kind is tested first because ElementOperateur may have returned a square root for
    // x^(1/2), whose OperD means nothing. Comparing with elementDeux by address works because
    // ElementNombre returns that node for any 2.
    if (e->TypeElement == TCodeElement::Operateur && e->OperD == elementDeux) {
      // x^2 (also x^2.0, x^(1+1) once folded) is SQR(x)
      Pelement base = e->OperG;
      // Detaches the base before the operator node is freed; otherwise it would be freed too while
      // the new Carre node points to it.
      e->OperG = nullptr;
      LibereElement(e);
      e = ElementFonction(TCodeFonction::Carre, base);
    }
    Empile(e);
  }
}

// Reads one operand and leaves its tree on the stack. For a word the order of the tests matters:
// pi and j come first, then functions, IF and PIECEWISE, and only what is left is looked up as a
// name. A quantity named pi can thus not be read by that name.
void EtatCompilation::CompileFacteur() {
  if (symbole.empty()) throw ECompile("Expression vide");
  const char32_t c0 = symbole[0];
  if (isLettre(c0)) {
    // pi
    if (symbole == U"\u03C0" || symbole == U"\u03A0" || symbole == U"pi" || symbole == U"Pi") {
      LitSymbole();
      Empile(elementPi);
      return;
    }
    // j, the imaginary unit
    if (symbole == U"j") {
      // The imaginary unit is accepted only where modeComplexe is set, for instance inside the
      // argument of a modulus. Unless the frequency quantity is permitted, it also marks the
      // result for conversion to a real tree in compileTexte.
      if (!modeComplexe) throw ECompile("Le résultat doit être réel (Re;Im;Arg;Abs)");
      if (!grandeursPermises.test(IndexFrequence)) resultatComplexe = true;
      LitSymbole();
      Empile(elementJ);
      return;
    }
    // A function name counts only when a bracket follows; without one the word goes on to
    // CompileNom like any other name.
    if (car == U'(') {
      // built-in function
      for (std::size_t k = 0; k <= indexFonction(TCodeFonction::SexaToDeci); ++k) {
        // The position in nomFonction is the function's code, and codes without a name cannot be
        // typed, so they are skipped.
        if (nomFonction[k].empty() || !symboleEst(nomFonction[k])) continue;
        const auto code = static_cast<TCodeFonction>(k);
        LitSymbole();
        const bool complexe = code == TCodeFonction::absolue || code == TCodeFonction::reelle ||
                              code == TCodeFonction::imaginaire ||
                              code == TCodeFonction::argument;
        const bool ancienMode = modeComplexe;
        if (complexe) modeComplexe = true;
        // The modulus does not mark the result as complex by itself, because it is also used on
        // plain real values; a j in its argument sets the mark.
        if (complexe && code != TCodeFonction::absolue) resultatComplexe = true;
        CompileParenthese();
        Empile(ElementFonction(code, Depile()));
        if (code == TCodeFonction::aleatoire || code == TCodeFonction::CodeBruit)
          fonction.bruitPresent = true;
        // Restores the earlier mode so that j is refused again after the closing bracket, unless
        // an enclosing function already allowed it.
        if (complexe) modeComplexe = ancienMode;
        return;
      }
      if (symbole == U"u") {
        CompileIncert();
        return;
      }
    }
    // A car of 0 means that the text ends after this word, so a global function is also tried
    // there. When trouve stays false, the word is still to be interpreted below.
    if (car == U'(' || car == 0) {
      bool trouve = false;
      CompileFonctionGlb(trouve);
      if (trouve) return;
    }
    if (symboleEst("IF") || symboleEst("SI")) {
      CompileSi();
      return;
    }
    if (symboleEst("PIECEWISE")) {
      CompilePieceWise();
      return;
    }
    CompileNom();
    return;
  }
  if ((c0 >= U'0' && c0 <= U'9') || c0 == U'.') {
    // A number. A lone "." or a text that is no number is refused rather
    // than read as NaN.
    const double v = StrToReel(symboleUtf8());
    if (std::isnan(v)) throw ECompile("Nombre mal écrit");
    Empile(ElementNombre(v));
    try {
      // Reading the next symbol can fail on characters stuck to the number; the error is then
      // reported as a badly written number. The node already pushed is freed with the stack.
      LitSymbole();
    } catch (const ECompile&) {
      throw ECompile("Nombre mal écrit");
    }
    return;
  }
  // A text literal has no operand: CompileParenthese refuses it below.
  CompileParenthese();
}

void EtatCompilation::CompileParenthese() {
  if (symbole == U"(") {
    LitSymbole();
    // Inside a condition, brackets may hold a comparison of their own, so that comparisons can be
    // combined. Elsewhere (x>1) stops at the > sign, which attend then refuses.
    if (comparaisonPermise)
      CompileCondition();
    else
      CompileSomme();
    attend(U')', "Manque )");
    return;
  }
  // No operand here (a stray operator, separator, closing sign or text
  // literal): stop at once rather than leave the stack short.
  const char32_t c = symbole.size() == 1 ? ClasseOperateur() : 0;
  if (c == U'*' || c == U'/') throw ECompile("Une expression ne peut commencer par *,/");
  if (symbole.empty()) throw ECompile("Expression vide");
  throw ECompile("Erreur de syntaxe");
}

// The comparison is optional: a plain sum is accepted as a condition and leaves its own tree. At
// most one comparison is read per call, so a<b<c needs brackets. Texts are permitted only for the
// duration of the condition.
void EtatCompilation::CompileCondition() {
  const bool ancienTexte = textePermis;
  textePermis = true;
  CompileSomme();
  const char32_t c = ClasseOperateur();
  if (c == U'<' || c == U'=' || c == U'>' || c == U'\u2264' || c == U'\u2265') {
    LitSymbole();
    CompileSomme();
    Pelement d = Depile();
    Pelement g = Depile();
    Empile(ElementOperateur(static_cast<char16_t>(c), g, d));
  }
  textePermis = ancienTexte;
}

// Leaves two trees on the stack, the test below and the value on top, and moves past the separator
// after each, so the caller starts on the next argument. Comparisons in brackets are switched back
// before the value is read.
void EtatCompilation::CompileConditionValeur() {
  const bool ancien = comparaisonPermise;
  comparaisonPermise = true;
  CompileCondition();
  comparaisonPermise = ancien;
  attendSeparateur();
  CompileSomme();
  attendSeparateur();
}

void EtatCompilation::CompileSi() {
  LitSymbole();
  attend(U'(', "Manque (");
  CompileConditionValeur();
  // With the false branch read, the stack holds condition, true branch and false branch from
  // bottom to top; they are popped in the opposite order.
  CompileSomme();
  attend(U')', "Manque )");
  Pelement sinon = nullptr, alors = nullptr, condition = nullptr;
  try {
    sinon = Depile();
    alors = Depile();
    condition = Depile();
    Empile(ElementSi(condition, alors, sinon));
  } catch (const ECompile&) {
    LibereElement(sinon);
    LibereElement(alors);
    LibereElement(condition);
    throw ECompile("UN argument manquant à IF(condition,si vraie,sifausse)");
  }
}

void EtatCompilation::CompilePieceWise() {
  LitSymbole();
  attend(U'(', "Manque (");
  int nbPaires = 0;
  // Is the argument that starts at the current token the last one? The
  // first "," ";" or ")" outside brackets decides.
  auto dernierArgument = [this]() {
    int profondeur = 0;
    for (int k = posErreur; k >= 1 && k <= Longueur; ++k) {
      const char32_t c = texte[k - 1];
      // "_" and a tab end the formula here, as they do in prochainCarNonBlanc.
      if (c == U'_' || c == U'\t') return true;
      if (c == U'(' || c == U'[') ++profondeur;
      if (c == U')' || c == U']') {
        if (profondeur == 0) return true;
        --profondeur;
      }
      if ((c == U',' || c == U';') && profondeur == 0) return false;
    }
    return true;
  };
  do {
    CompileConditionValeur();
    ++nbPaires;
  } while (!dernierArgument());
  CompileSomme();
  attend(U')', "Manque )");
  try {
    // The else value starts the chain as a node without test or value. The loop then wraps the
    // pairs around it from last to first, giving P(a,va,P(b,vb,P(nil,nil,e))) for two pairs, so
    // evaluation meets the tests in written order.
    Empile(ElementPieceWise(nullptr, nullptr, Depile()));
    for (int k = 0; k < nbPaires; ++k) {
      Pelement chaine = Depile();
      Pelement valeur = nullptr;
      Pelement test = nullptr;
      try {
        valeur = Depile();
        test = Depile();
      } catch (const ECompile&) {
        // These trees have left the stack, so its destructor no longer covers them. test needs no
        // release, since popping it is the last step that can fail.
        LibereElement(chaine);
        LibereElement(valeur);
        throw;
      }
      Empile(ElementPieceWise(test, valeur, chaine));
    }
  } catch (const ECompile&) {
    throw ECompile("Syntaxe PieceWise([test,then],else)");
  }
}

void EtatCompilation::CompileIncert() {
  LitSymbole();
  attend(U'(', "Manque (");
  CompileSomme();
  attend(U')', "Manque )");
  // The argument is parsed as an ordinary expression, so X goes through the usual checks and
  // enters depend. Only a bare quantity is then accepted: u(X) passes and u(2*X) is refused.
  Pelement e = Depile();
  if (e->TypeElement != TCodeElement::Grandeur) {
    LibereElement(e);
    throw ECompile("Syntaxe de l'incertitude type : u(X)");
  }
  Tgrandeur* g = e->Pvar;
  LibereElement(e);
  Empile(ElementIncert(g));
}

// ---- Names -------------------------------------------------------------------

bool EtatCompilation::CompileParametre(const std::string& nom, bool auDela) {
  for (TgenreGrandeur genre : {ParamGlb, ParamNormal}) {
    if (auDela && genre != ParamNormal) continue;
    const int debut = auDela ? NbreParametres[ParamNormal] + 1 : 1;
    const int fin = auDela ? MaxParametres : NbreParametres[genre];
    for (int k = debut; k <= fin; ++k) {
      Tgrandeur* p = parametres[rangParam(genre)][k];
      if (!p || p->nom != nom) continue;
      const int slot = lieParametre(genre, k);
      // Must be tested before the slot is permitted below; it notes that the formula reads a
      // parameter its caller had not put in the permitted set.
      if (!grandeursPermises.test(slot)) paramDansCalcul = true;
      LitSymbole();
      fonction.depend.set(slot);
      grandeursPermises.set(slot);
      Pelement e = ElementGrandeur(p);
      if (symbole == U"[" || symbole == U"(") {
        try {
          CompileIndice(e, p, genre == ParamGlb);
        } catch (...) {
          // e is not on the stack yet, so it has to be freed here when the index is faulty.
          LibereElement(e);
          throw;
        }
      }
      Empile(e);
      return true;
    }
  }
  return false;
}

void EtatCompilation::CompileNom() {
  const std::string nom = symboleUtf8();
  // 1. special quantities of slots 121..126
  for (int s = IndexFrequence; s <= IndexDeltaT; ++s) {
    if (grandeursPermises.test(s) && grandeurs[s] && !grandeurs[s]->nom.empty() &&
        grandeurs[s]->nom == nom) {
      LitSymbole();
      Empile(ElementGrandeur(grandeurs[s]));
      return;
    }
  }
  // 2. quantities of the document
  const int c = IndexGrandeur(nom);
  if (c == GrandeurInconnue) {
    // 3. parameters in use
    if (CompileParametre(nom, false)) return;
    if (!Ajuste) {
      // 4. model parameters not yet counted, for models page by page
      if (modeleParPage && GenreParam == ParamNormal && CompileParametre(nom, true)) return;
      if (symboleEst("POSMIN") || symboleEst("POSMAX"))
        throw ECompile("Posmin; posmax remplacés par pos(variable;équation;[up|down|mini|maxi])");
      // Makes the reported error cover the whole name; Compile copies this length into the
      // exception.
      LongErreur = static_cast<int>(symbole.size());
      // The name is said: the sheet's line may hold several.
      throw ECompile("Variable non reconnue : " + nom);
    }
    // 5. a new parameter of a fit model
    int n = NbreParametres[GenreParam];
    if (n >= MaxParametres) throw ECompile("Trop de paramètres");
    ++n;
    // The count goes up before the rest is read, so a second occurrence of the name is found as a
    // parameter in use. compileF puts the old count back if the text turns out to be faulty.
    NbreParametres[GenreParam] = n;
    auto& table = parametres[rangParam(GenreParam)];
    if (table[n]->nom != nom) {
      // Values typed for a parameter follow its name.
      int k = 0;
      // k becomes the later entry that already bears the name or, failing that and if entry n is
      // named, a later empty entry to take the name it loses. If neither exists, k stays 0 and the
      // name of entry n is simply overwritten.
      for (int m = n + 1; m <= MaxParametres && k == 0; ++m)
        if (table[m]->nom == nom) k = m;
      const bool connu = k != 0;
      if (k == 0 && !table[n]->nom.empty())
        for (int m = n + 1; m <= MaxParametres && k == 0; ++m)
          if (table[m]->nom.empty()) k = m;
      if (k != 0) {
        EchangeParam(GenreParam, n, k);
        table[k]->nom = table[n]->nom;
      }
      // A global parameter's value is its own (the pages hold none): it
      // follows the name, and a name new here has none yet, so that the
      // fit starts it from an estimate rather than another's value.
      if (GenreParam == ParamGlb) {
        if (k != 0) {
          const double v = table[n]->valeurCourante, u = table[n]->IncertCourante;
          table[n]->valeurCourante = static_cast<double>(table[k]->valeurCourante);
          table[n]->IncertCourante = static_cast<double>(table[k]->IncertCourante);
          table[k]->valeurCourante = v;
          table[k]->IncertCourante = u;
        }
        if (!connu) table[n]->valeurCourante = NaN;
      }
      table[n]->nom = nom;
    }
    const int slot = lieParametre(GenreParam, n);
    fonction.depend.set(slot);
    // Without this, a second use of the new parameter in the same formula would make
    // CompileParametre set paramDansCalcul.
    grandeursPermises.set(slot);
    LitSymbole();
    Empile(ElementGrandeur(table[n]));
    return;
  }
  // 6. a quantity: it must be permitted. The defined quantity itself is
  // accepted only where a recurrence or an argument needs it (followed by
  // "[" or ")"), unless the form names it on purpose (SOLVE, y' = ...).
  Tgrandeur* q = grandeurs[c];
  // The address of the Tfonction is compared too: another expression that merely refers to the
  // same addrY is not the quantity's own definition.
  const bool estDefinie = q != nullptr && q == fonction.addrY && &q->fonct == &fonction;
  // Has to be read before LitSymbole, while the name is still the current symbol: in y[i-1] it
  // gives "[".
  const char32_t suivant = prochainCarNonBlanc();
  bool permis;
  if (estDefinie)
    permis = addrYPermis || suivant == U'[' || suivant == U')';
  else
    permis = grandeursPermises.test(c);
  if (!permis || q == nullptr) throw ECompile("Variable interdite");
  LitSymbole();
  fonction.depend.set(c);
  Pelement e = ElementGrandeur(q);
  if (symbole == U"[" || symbole == U"(") {
    try {
      CompileIndice(e, q, false);
    } catch (...) {
      LibereElement(e);
      throw;
    }
  }
  Empile(e);
}

// Replaces element, the plain quantity node made by the caller, with the indexed form: [row],
// [row;page] or (page). The old node is freed only once the new one is built, so on a syntax error
// the caller still holds a valid node to free.
void EtatCompilation::CompileIndice(Pelement& element, Tgrandeur* q, bool parametreGlobal) {
  if (symbole == U"[") {
    if (parametreGlobal || q->genreG == ConstanteGlb)
      throw ECompile("Interdit en dehors des variables");
    LitSymbole();
    // Permits the row number in the index, which a recurrence such as y[i-1] needs.
    grandeursPermises.set(IndexNumeroLigne);
    CompileSomme();
    if (symbole == U"]") {
      LitSymbole();
      Pelement ligne = Depile();
      Pelement nouveau;
      if (ordreEqua == -1) {
        nouveau = ElementEuler(q, ligne);
      } else if (ligne->TypeElement == TCodeElement::Nombre) {
        const int r = arrondiEntier(ligne->Valeur);
        const int k = IndexNom(q->nom + "[" + std::to_string(r) + "]");
        if (k < GrandeurInconnue && grandeurs[k]) {
          nouveau = ElementGrandeur(grandeurs[k]);
          fonction.depend.set(k);
        } else {
          nouveau = ElementIndice(q, nullptr, nullptr, r);
        }
        LibereElement(ligne);
      } else {
        nouveau = ElementIndice(q, ligne, nullptr, 0);
      }
      LibereElement(element);
      element = nouveau;
    } else if (estSeparateur()) {
      LitSymbole();
      CompileSomme();
      attend(U']', "] attendu");
      // The page was read after the row and therefore comes off the stack first. In this form a
      // constant row is stored as it is, without rounding or a search by name.
      Pelement page = Depile();
      Pelement ligne = Depile();
      Pelement nouveau;
      if (ligne->TypeElement == TCodeElement::Nombre) {
        nouveau = ElementIndice(q, nullptr, page, ligne->Valeur);
        LibereElement(ligne);
      } else {
        nouveau = ElementIndice(q, ligne, page, 0);
      }
      LibereElement(element);
      element = nouveau;
    } else {
      throw ECompile("] attendu");
    }
    return;
  }
  // x(n): the value on page n
  if (!fonctionPagePermise) throw ECompile("page(nombre)");
  if (parametreGlobal || q->genreG == ConstanteGlb)
    throw ECompile("Interdit en dehors des variables");
  CompileParenthese();
  Pelement n = Depile();
  LibereElement(element);
  element = ElementGlb(TCodeFonctionGlb::grandeurPage, n, nullptr, nullptr, q, nullptr);
}

// Part of the core's one reset (numeric/modules.h).
namespace {
// Initialising this constant registers RazCompilateur while the program's static objects are being
// set up, so no explicit call is needed. The value itself is not read.
[[maybe_unused]] const bool razEnregistreCompilateur = EnregistreRaz(RazCompilateur);
}  // namespace
