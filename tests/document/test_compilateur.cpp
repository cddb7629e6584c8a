// Expression parser: values of compiled formulas, tree shapes, error
// messages with their positions (characters), the self-reference rule and
// the whole-column functions that must stand alone.
#include <cmath>
#include <complex>
#include <numbers>

#include "document/aide_compilateur.h"
#include "document/complexearbre.h"
#include "document/fonctionsglobales.h"

namespace {

using Compilateur = CompilateurTest;

// Values checked against the same arithmetic done directly in C++.
TEST_F(Compilateur, ValeursDesFormules) {
  // The expected results depend on the fixture's x column: at least 2 in row 0, at most 2 in row
  // 1, -3 in row 2 (SQRT(x^2) gives 3 and x>0 fails), from 0 up to but below 1 in row 3, and 1 or
  // more in row 4. Changing those values breaks the IF and PIECEWISE cases.
  const double x1 = valeursX[1], pi = std::numbers::pi;
  // The table fixes the grammar. Powers group from the left, so x^3^2 is (x^3)^2; a leading minus
  // applies after the power, so -x^2 is -(x^2); a sign may follow ^. MOD shares the level of + and
  // xor: 6 MOD 4 + 1 is 2 + 1 = 3, not 6 MOD 5 = 1. Number suffixes scale the literal: 2.5m*2e3 is
  // 0.0025 * 2000 = 5.
  struct Cas {
    const char* texte;
    int ligne;
    double attendu;
  } cas[] = {
      {"1+2*3", 0, 7},
      {"-x^2", 1, -x1 * x1},
      {"2^-1", 0, 0.5},
      {"x^3^2", 1, std::pow(std::pow(x1, 3), 2)},
      {"(1+2)*x", 1, 3 * x1},
      {"x*(2+3)", 1, 5 * x1},
      {"2·x+2⋅x+2∙x", 1, 6 * x1},
      {"3k+5µ", 0, 3000 + 5e-6},
      {"2.5m*2e3", 0, 5},
      {"sin(pi/6)+COS(0)", 0, 1.5},
      {"π+Pi-Π", 0, pi},
      {"6 MOD 4 + 1", 0, 3},          // (6 MOD 4) + 1: one additive level
      {"5 mod 3 xor 1", 0, 3},        // (5 mod 3) xor 1
      {"IF(x>0,1,-1)", 2, -1},
      {"SI(x<=2;10;20)", 1, 10},
      {"IF(x≥2,10,20)", 0, 20},
      {"PIECEWISE(x<0,-1,x<1,0,1)", 2, -1},
      {"PIECEWISE(x<0;-1;x<1;0;1)", 3, 0},
      {"PIECEWISE(x<0,-1,x<1,0,(1+1))", 4, 2},
      {"x[i-1]", 2, x1},
      {"x[1]+x[0]", 4, x1 + valeursX[0]},
      {"x[i,1]", 3, valeursX[3]},
      {"c*2", 0, 14},
      {"Npoints", 0, 5},
      {"i*10", 3, 30},
      {"x _m/s", 1, x1},
      {"$SIN$(0)", 0, 0},
      {"sqrt(x^2)", 2, 3},
      {"abs(3+4*j)", 0, 5},
  };
  for (const auto& k : cas) EXPECT_NEAR(valeur(k.texte, k.ligne), k.attendu, 1e-12) << k.texte;
}

TEST_F(Compilateur, FormesDesArbres) {
  Tfonction f;
  int pos = 0, lon = 0;
  // a+b*c^2: a + (b * SQR(c))
  ASSERT_TRUE(compile(f, "t+x*c^2", pos, lon));
  // The tree belongs to f, and compiling into f again replaces it, so e is read afresh further
  // down before it is used again.
  Pelement e = f.calcul;
  ASSERT_EQ(e->TypeElement, TCodeElement::Operateur);
  EXPECT_EQ(e->CodeOp, opPlus);
  ASSERT_EQ(e->OperD->CodeOp, opFois);
  EXPECT_EQ(e->OperD->OperD->TypeElement, TCodeElement::Fonction);
  EXPECT_EQ(e->OperD->OperD->CodeF, TCodeFonction::Carre);
  // The bits are the indices of the three quantities the formula names, t, x and c; index 1 is x.
  EXPECT_TRUE(f.depend.test(0) && f.depend.test(1) && f.depend.test(2));
  // x^(1/2) is SQRT(x); x^(1+1) is SQR(x)
  ASSERT_TRUE(compile(f, "x^(1/2)", pos, lon));
  EXPECT_EQ(f.calcul->CodeF, TCodeFonction::racine);
  ASSERT_TRUE(compile(f, "x^(1+1)", pos, lon));
  // The exponent is folded to 2 before the node is chosen, so this matches the shape x^2 would
  // give.
  EXPECT_EQ(f.calcul->CodeF, TCodeFonction::Carre);
  // PIECEWISE chain: two nodes and a default node whose test is nil
  ASSERT_TRUE(compile(f, "PIECEWISE(x<0,-1,x<1,0,1)", pos, lon));
  e = f.calcul;
  ASSERT_EQ(e->TypeElement, TCodeElement::PieceWise);
  // Five arguments make two test and value pairs plus a last value without a test. The ASSERTs
  // stop the test before a null link is followed.
  ASSERT_NE(e->PWtestElse, nullptr);
  ASSERT_NE(e->PWtestElse->PWtestElse, nullptr);
  EXPECT_EQ(e->PWtestElse->PWtestElse->PWtest, nullptr);
  // x[0] names row 0 of x, or the quantity x[0] when one exists
  ASSERT_TRUE(compile(f, "x[0]", pos, lon));
  // The same text is compiled twice, before and after a quantity of that exact name exists, to
  // show that the full name is looked up ahead of the row index.
  EXPECT_EQ(f.calcul->TypeElement, TCodeElement::GrandeurIndicee);
  Tgrandeur* x0 = G(AjouteExperimentale("x[0]", Constante));
  ASSERT_TRUE(compile(f, "x[0]", pos, lon));
  ASSERT_EQ(f.calcul->TypeElement, TCodeElement::Grandeur);
  EXPECT_EQ(f.calcul->Pvar, x0);
  // RAND and NOISE mark the expression
  ASSERT_TRUE(compile(f, "x+NOISE(0.1)", pos, lon));
  EXPECT_TRUE(f.bruitPresent);
  ASSERT_TRUE(compile(f, "x+1", pos, lon));
  // Recompiling the same f without noise must clear the mark, not merely leave it unset on a new
  // object.
  EXPECT_FALSE(f.bruitPresent);
}

// Each error: message and the token it marks (1-based, in characters).
TEST_F(Compilateur, MessagesEtPositions) {
  // Positions count characters, not UTF-8 bytes: in "π+2·x#" the # is character 6 but byte 8.
  // Where the text ends too soon, the place is one past the last character with length 0, as in
  // "x+" with 3, 0. For functions that must stand alone, the mark falls on the name when something
  // precedes it (2*FILTRE gives 3, 6) and on the operator when something follows (position 25).
  // After a leading minus, the place is the end of the text.
  struct Cas {
    const char* texte;
    const char* message;
    int pos, lon;
  } cas[] = {
      {"x y", "Erreur de syntaxe", 3, 1},
      {"2*-3", "Deux opérateurs à la suite : *-", 3, 1},
      {"x>0", "Opérateur interdit en dehors de IF", 2, 1},
      {"µ+x", "Caractère interdit", 1, 1},
      {"π+2·x#", "Caractère interdit", 6, 1},
      {"x+", "Expression vide", 3, 0},
      {"x+)", "Erreur de syntaxe", 3, 1},
      {"*x", "Une expression ne peut commencer par *,/", 1, 1},
      {"(x+1", "Manque )", 5, 0},
      {"SIN(x", "Manque )", 6, 0},
      {"IF(x>0,1)", "Manque ,", 9, 1},
      {"IF x", "Manque (", 4, 1},
      {"zz+1", "Variable non reconnue : zz", 1, 2},
      {"posmin", "Posmin; posmax remplacés par pos(variable;équation;[up|down|mini|maxi])", 1, 6},
      {"x[1", "] attendu", 4, 0},
      {"u(x+1)", "Syntaxe de l'incertitude type : u(X)", 7, 0},
      {"1+j", "Le résultat doit être réel (Re;Im;Arg;Abs)", 3, 1},
      {"x(2)", "page(nombre)", 2, 1},
      {"PAGE(2)", "Fonction page[n] non permise", 1, 4},
      {"SOLVE(x^2=2, 0)", "Manque un paramètre : solve(equation,min,max)", 15, 1},
      {"MOY(3)+", "Expression vide", 8, 0},
      {"abcdefghijklmnopqrstuvwxyzabcdefg", "Identificateur trop long", 1, 33},
      {"IF(\"a\"=x,1,2)", "Texte en dehors d'un IF", 4, 1},
      {"IF(x=\"a\",1,2)", "Erreur de syntaxe", 6, 3},
      {".", "Nombre mal écrit", 1, 1},
      {".5", "Nombre mal écrit", 1, 1},
      {"2E", "Nombre mal écrit", 1, 2},
      {"-", "Expression vide", 2, 0},
      {"(-)", "Erreur de syntaxe", 3, 1},
      {"x+(+)", "Erreur de syntaxe", 5, 1},
      {"EFF(3)", "Variable attendue", 5, 1},
      {"EFF(c)", "Variable attendue", 6, 1},
      {"2*FILTRE(x, 1/(1+j*f/100))", messageFonctionIsolee, 3, 6},
      {"FILTRE(x, 1/(1+j*f/100))+1", messageFonctionIsolee, 25, 1},
      {"1+FREQINST(x)", messageFonctionIsolee, 3, 8},
      {"EFFINST(x)*2", messageFonctionIsolee, 11, 1},
      {"-ENV(x)", messageFonctionIsolee, 8, 0},
      {"TCORR(x)-1", messageFonctionIsolee, 9, 1},
      {"PHASEC(x)/2", messageFonctionIsolee, 10, 1},
      {"INTG(x,t)+1", messageFonctionIsolee, 10, 1},
      {"POS(x, x-1, LEFT)", "Erreur de syntaxe", 13, 4},
      {"RE(x MOD (1+j))", "Operateur interdit dans les complexes", 16, 0},
      {"RE((1+j)^x)", "Exposant uniquement entier à l'intérieur des complexes", 12, 0},
      {"ABS(SIN(j*x))", "Fonction interdite dans les complexes", 14, 0},
      {"MOY(x)+RE(j*x)", "Le résultat doit être réel (Re;Im;Arg;Abs)", 15, 0},
      {"INTGD(x, 0, 1, x^2)", "Nom interdit pour une variable muette (déjà existant)", 7, 1},
  };
  for (const auto& k : cas) {
    Tfonction f;
    // Starting from -1 makes a place that was never written differ from the expected values, none
    // of which is negative.
    int pos = -1, lon = -1;
    EXPECT_FALSE(compile(f, k.texte, pos, lon)) << k.texte;
    EXPECT_EQ(messageErreurCompile, k.message) << k.texte;
    EXPECT_EQ(pos, k.pos) << k.texte;
    EXPECT_EQ(lon, k.lon) << k.texte;
    // A refused formula must not leave a partial tree in f.
    EXPECT_EQ(f.calcul, nullptr) << k.texte;
    // The error the compilation lets out carries the same place.
    Tfonction g;
    g.expression = k.texte;
    // The permitted quantities go in through depend, which has to be filled before the compilation
    // state is built, as the compile helper is bypassed here.
    g.depend = permisFeuille();
    EtatCompilation etat(g, false, ParamNormal, 0);
    try {
      Pelement e = etat.Compile();
      // If the text compiles against expectation, Compile hands the tree to the caller, so it is
      // freed before the failure is recorded.
      LibereElement(e);
      ADD_FAILURE() << k.texte;
    } catch (const ECompile& e) {
      EXPECT_STREQ(e.what(), k.message) << k.texte;
      EXPECT_EQ(e.position, k.pos) << k.texte;
      EXPECT_EQ(e.longueur, k.lon) << k.texte;
    }
  }
}

// A decimal comma typed where the point is the separator: the message shows
// the number as typed, and the comma is marked.
TEST_F(Compilateur, VirguleDecimaleMalPlacee) {
  // The separator is a global, so it is saved here and put back at the end. The checks in between
  // use EXPECT, which does not leave the function, so a failed check still reaches the restoring
  // line.
  const char avant = separateurDecimal;
  separateurDecimal = '.';
  Tfonction f;
  int pos = -1, lon = -1;
  EXPECT_FALSE(compile(f, "2,5*x", pos, lon));
  EXPECT_EQ(messageErreurCompile, "Erreur de syntaxe : virgule dans « 2,5 » (le séparateur décimal est le point ; "
                                  "il se choisit dans Options/Affichage, « Séparateur décimal »)");
  // The mark covers the comma alone, character 2, although the message quotes the whole number.
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(lon, 1);
  separateurDecimal = avant;
}

TEST_F(Compilateur, ExpressionVideEtTropCompliquee) {
  Tfonction f;
  int pos = -1, lon = -1;
  // An empty text is accepted and not an error; it gets the kind g_forward and the place 0, 1.
  EXPECT_TRUE(compile(f, "", pos, lon));
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(lon, 1);
  EXPECT_EQ(f.genreC, g_forward);
  std::string somme;
  // 129 nested parentheses, none of them closed. The depth limit has to trip during the descent,
  // otherwise the message would be the one for a missing parenthesis.
  for (int k = 0; k < 129; ++k) somme += "(1+";
  somme += "1";
  EXPECT_FALSE(compile(f, somme, pos, lon));
  EXPECT_EQ(messageErreurCompile, "Expression trop compliquée");
}

// A definition may read earlier rows of itself, never its own current value.
TEST_F(Compilateur, DefinitionQuiSeNommeElleMeme) {
  auto* y = new Tgrandeur;
  y->init("y", "", "", Variable);
  // An index below GrandeurInconnue means that y was accepted; the later compilations need it
  // registered for its name to be found.
  ASSERT_LT(AjouteGrandeur(y), GrandeurInconnue);
  int pos = 0, lon = 0;
  y->fonct.expression = "y+1";
  // depend is filled again before each compilation of y, because a compilation leaves in it the
  // quantities used and not the permitted ones.
  y->fonct.depend = permisFeuille();
  EXPECT_FALSE(y->fonct.compileF(pos, lon, false, ParamNormal, 0));
  EXPECT_EQ(messageErreurCompile, "Variable interdite");
  EXPECT_EQ(pos, 1);
  // Reading row i-1 is allowed since that value is already known when row i is computed; it also
  // turns the definition into a recurrence, g_euler.
  y->fonct.expression = "y[i-1]+1";
  y->fonct.depend = permisFeuille();
  ASSERT_TRUE(y->fonct.compileF(pos, lon, false, ParamNormal, 0)) << messageErreurCompile;
  TgenreGrandeur gf;
  y->fonct.genreFonction(gf);
  EXPECT_EQ(y->fonct.genreC, g_euler);
  // The dependency search through the recurrence ends.
  y->fonct.SetDependF();
  // y depends on itself alone, so the search must stop on meeting y again and report that it found
  // no starting quantity. With x in the formula it returns 1, the index of x.
  EXPECT_EQ(y->fonct.ChercheDebutDepend(), GrandeurInconnue);
  y->fonct.expression = "y[i-1]+x";
  y->fonct.depend = permisFeuille();
  ASSERT_TRUE(y->fonct.compileF(pos, lon, false, ParamNormal, 0));
  y->fonct.SetDependF();
  EXPECT_EQ(y->fonct.ChercheDebutDepend(), 1);
  // SOLVE names the quantity it solves for.
  y->fonct.expression = "SOLVE(y^2=2, 0, 2)";
  y->fonct.depend = permisFeuille();
  ASSERT_TRUE(y->fonct.compileF(pos, lon, false, ParamNormal, 0)) << messageErreurCompile;
  y->fonct.genreFonction(gf);
  EXPECT_EQ(y->fonct.genreC, g_equation);
  ASSERT_NE(y->fonct.calcul->OperandDer, nullptr);
  // An uncertainty expression of y may read y.
  y->IncertCalcA.addrY = y;
  y->IncertCalcA.expression = "0.01*y";
  y->IncertCalcA.depend = permisFeuille();
  EXPECT_TRUE(y->IncertCalcA.compileF(pos, lon, false, ParamNormal, 0)) << messageErreurCompile;
}

TEST_F(Compilateur, CycleDeDefinitions) {
  auto* a = new Tgrandeur;
  a->init("a", "", "", Variable);
  auto* b = new Tgrandeur;
  b->init("b", "", "", Variable);
  AjouteGrandeur(a);
  AjouteGrandeur(b);
  // The kinds and dependency bits are set by hand, with no formula compiled, to get a loop where a
  // needs b and b needs a.
  a->fonct.genreC = g_fonction;
  b->fonct.genreC = g_fonction;
  a->fonct.depend.set(indexDeGrandeur(b));
  b->fonct.depend.set(indexDeGrandeur(a));
  // Nothing outside the loop is reachable, so the search has to end without a result instead of
  // going round.
  EXPECT_EQ(a->fonct.ChercheDebutDepend(), GrandeurInconnue);
  b->fonct.depend.set(1);
  // With bit 1 added to b, the search from a goes through b and finds index 1 there, despite the
  // loop.
  EXPECT_EQ(a->fonct.ChercheDebutDepend(), 1);
}

TEST_F(Compilateur, ParametresDeModele) {
  int pos = 0, lon = 0;
  Tfonction f;
  // The last argument makes unknown names into model parameters. They are numbered from 1 in order
  // of appearance, so a is 1 and b is 2.
  ASSERT_TRUE(compile(f, "a*x+b", pos, lon, true));
  EXPECT_EQ(NbreParametres[ParamNormal], 2);
  EXPECT_EQ(parametres[rangParam(ParamNormal)][1]->nom, "a");
  EXPECT_EQ(parametres[rangParam(ParamNormal)][2]->nom, "b");
  pages[1]->ValeurParam[ParamNormal][1] = 10;  // a
  pages[1]->ValeurParam[ParamNormal][2] = 20;  // b
  // Recompiled in another order, each name keeps its values.
  NbreParametres[ParamNormal] = 0;
  ASSERT_TRUE(compile(f, "b+a*x", pos, lon, true));
  EXPECT_EQ(parametres[rangParam(ParamNormal)][1]->nom, "b");
  EXPECT_EQ(parametres[rangParam(ParamNormal)][2]->nom, "a");
  // b moved from slot 2 to slot 1 and took its 20 along, and a took its 10 to slot 2. Without that
  // move, a fitted model would swap its values when its formula is rewritten.
  EXPECT_EQ(pages[1]->ValeurParam[ParamNormal][1], 20);
  EXPECT_EQ(pages[1]->ValeurParam[ParamNormal][2], 10);
  // A failed compilation forgets the parameters it created.
  EXPECT_FALSE(compile(f, "b+a*x+k+", pos, lon, true));
  // k is created while the text is read, then the final + makes the compilation fail, so the count
  // has to fall back from 3 to 2.
  EXPECT_EQ(NbreParametres[ParamNormal], 2);
}

TEST_F(Compilateur, FonctionsGlobales) {
  int pos = 0, lon = 0;
  Tfonction f, g;
  // French and English keywords, any case
  ASSERT_TRUE(compile(f, "moy(x)", pos, lon));
  ASSERT_TRUE(compile(g, "MEAN(x)", pos, lon));
  EXPECT_EQ(f.calcul->CodeFglb, TCodeFonctionGlb::MoyenneAll);
  EXPECT_EQ(g.calcul->CodeFglb, TCodeFonctionGlb::MoyenneAll);
  // d(y)/d(x) and DIFF(y, x)
  ASSERT_TRUE(compile(f, "d(x)/d(t)", pos, lon));
  ASSERT_TRUE(compile(g, "DIFF(x, t)", pos, lon));
  EXPECT_EQ(f.calcul->CodeFglb, TCodeFonctionGlb::cDerivee);
  // Both notations must put the same quantities in the same roles; a swap would give the inverse
  // derivative.
  EXPECT_EQ(f.calcul->varx, g.calcul->varx);
  EXPECT_EQ(f.calcul->vary, g.calcul->vary);
  // Modes of POS and ENV
  ASSERT_TRUE(compile(f, "POS(t, x=2, UP)", pos, lon));
  // The last argument selects modeGlb: UP gives 1 for POS, while for ENV the word FFT gives 3 and
  // a number gives 2, with the number kept as an operand tree.
  EXPECT_EQ(f.calcul->modeGlb, 1);
  ASSERT_TRUE(compile(f, "ENV(x, FFT)", pos, lon));
  EXPECT_EQ(f.calcul->modeGlb, 3);
  ASSERT_TRUE(compile(f, "ENV(x, 50)", pos, lon));
  EXPECT_EQ(f.calcul->modeGlb, 2);
  EXPECT_EQ(f.calcul->OperandGlb->Valeur, 50);
  // SOLVE: G is left side minus right side
  ASSERT_TRUE(compile(f, "SOLVE(t^2=2, 0, 2)", pos, lon));
  // Storing the equation as t^2 - 2 turns the search for equality into a search for a zero.
  EXPECT_EQ(f.calcul->OperandGlb->CodeOp, opMoins);
  // INTG: the form decides
  ASSERT_TRUE(compile(f, "INTG(x, t)", pos, lon));
  EXPECT_EQ(f.calcul->CodeFglb, TCodeFonctionGlb::Integrale);
  // With two arguments INTG produces a whole column and must stand alone. With bounds it is a
  // single number, so it may be multiplied and sits here as the left operand.
  ASSERT_TRUE(compile(f, "INTG(x, t, 0, 1)*2", pos, lon)) << messageErreurCompile;
  EXPECT_EQ(f.calcul->OperG->CodeFglb, TCodeFonctionGlb::IntegraleDefinie);
  // INTGD with a dummy variable; its name is released afterwards
  ASSERT_TRUE(compile(f, "INTGD(u, 0, 1, u^2)", pos, lon)) << messageErreurCompile;
  // The dummy name is held in a reserved quantity during compilation. Clearing it afterwards frees
  // the name u; an existing name such as x is refused as a dummy.
  EXPECT_TRUE(G(IndexMuette)->nom.empty());
  // FILTRE as a filter definition or applied to a signal
  ASSERT_TRUE(compile(f, "FILTRE(1/(1+j*f/100))", pos, lon)) << messageErreurCompile;
  EXPECT_EQ(f.calcul->CodeFglb, TCodeFonctionGlb::DefinitionFiltre);
  ASSERT_TRUE(compile(f, "FILTRE(x, 1/(1+j*f/100))", pos, lon)) << messageErreurCompile;
  EXPECT_EQ(f.calcul->CodeFglb, TCodeFonctionGlb::Filtrage);
  // In the applied form, the first argument is kept as the signal in varx and not as part of the
  // transfer expression.
  EXPECT_EQ(f.calcul->varx, x);
  // PAGE while page references are permitted
  fonctionPagePermise = true;
  EXPECT_TRUE(compile(f, "PAGE(2)", pos, lon));
  // The page must be a literal number; a quantity is refused even while page references are
  // permitted.
  EXPECT_FALSE(compile(f, "PAGE(x)", pos, lon));
  EXPECT_EQ(messageErreurCompile, "page(nombre)");
  EXPECT_TRUE(compile(f, "x(1)", pos, lon));
  EXPECT_EQ(f.calcul->CodeFglb, TCodeFonctionGlb::grandeurPage);
}

// Complex forms against std::complex arithmetic, in radians and degrees.
TEST_F(Compilateur, FormesComplexes) {
  using C = std::complex<double>;
  const C j(0, 1);
  for (bool degre : {false, true}) {
    AngleEnDegre = degre;
    // Expected angles are computed in radians and scaled by k, so ARG(j) is pi/2 or 90. The factor
    // is applied to ARG results and not to EXP(j*x), whose imaginary part stays sin(x) in both
    // modes: the imaginary exponent is in radians whatever the setting.
    const double k = degre ? 180 / std::numbers::pi : 1;
    for (int ligne = 0; ligne < 5; ++ligne) {
      const double v = valeursX[ligne], w = valeursT[ligne];
      // The table is rebuilt for each row and angle unit because its expected values use v, w and
      // k.
      struct Cas {
        const char* texte;
        double attendu;
      } cas[] = {
          {"ABS(1/(1+j*x/10))", std::abs(1.0 / (1.0 + j * v / 10.0))},
          {"ARG(1/(1+j*x/10))", std::arg(1.0 / (1.0 + j * v / 10.0)) * k},
          {"RE((x+2*j)*(t-j))", std::real((v + 2.0 * j) * (w - j))},
          {"IM((x+2*j)/(t-j))", std::imag((v + 2.0 * j) / (w - j))},
          {"RE((x+j)^3)", std::real(std::pow(v + j, 3.0))},
          {"IM((x+j)^2.5)", std::imag(std::pow(v + j, 2.5))},
          {"ABS(SQRT(x+j*t))", std::abs(std::sqrt(v + j * w))},
          {"RE(SQRT(x+j*t))", std::real(std::sqrt(v + j * w))},
          {"IM(INV(x+j*t+1))", std::imag(1.0 / (v + j * w + 1.0))},
          {"RE(SQR(x-j*t))", std::real((v - j * w) * (v - j * w))},
          {"IM(EXP(j*x))", std::sin(v)},
          {"RE(EXP(x/4+j*t))", std::real(std::exp(v / 4 + j * w))},
          {"ARG(EXP(j*x))", std::arg(std::exp(j * v)) * k},
          {"ARG(-(x+j))", std::arg(-(v + j)) * k},
          {"ABS(EXP(x/4+j*t))", std::exp(v / 4)},
          {"IM(EXP(j*pi))", 0},
          {"ARG(j)", std::numbers::pi / 2 * k},
          {"RE(j*j)", -1},
          {"RE(x[i]+j*t)", v},
      };
      for (const auto& c : cas)
        EXPECT_NEAR(valeur(c.texte, ligne), c.attendu, 1e-9)
            << c.texte << " row " << ligne << (degre ? " degrees" : " radians");
    }
  }
  // The angle unit is a global, so it is put back to radians after the loop.
  AngleEnDegre = false;
  // ABS(1/(1+j*x)) is 1/SQRT(1+SQR(x))
  Tfonction f;
  int pos = 0, lon = 0;
  ASSERT_TRUE(compile(f, "ABS(1/(1+j*x))", pos, lon));
  // The modulus is worked out symbolically at compile time, so no j is left and the evaluation is
  // purely real. At x = 1 the tree gives 1/SQRT(2).
  EXPECT_FALSE(ContientJ(f.calcul));
  ASSERT_EQ(f.calcul->CodeOp, opDivise);
  // The root of the sum of squares must sit in the denominator; computing the complex quotient
  // first and then its modulus would give another shape.
  EXPECT_EQ(f.calcul->OperD->CodeF, TCodeFonction::racine);
}

}  // namespace
