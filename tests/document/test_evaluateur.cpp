// The evaluator: operators, NaN rules, indexed quantities, row binding.
#include <random>

#include "document/aide_document.h"

namespace {

// Builds expression trees by hand from node factories, evaluates them and compares the result with
// an expected number, NaN or exception. Tests that read quantities declare them first, then create
// pages and fill their columns, and bind a row with AffecteLigne before evaluating. Freeing the
// root frees the whole tree, so val suits trees used once; a tree evaluated several times goes
// through CalculElement and is freed explicitly. Angle unit, SI scaling, current page and bound
// row are global state that changes what the same tree returns.
class Evaluateur : public DocumentTest {
protected:
  Pelement N(double v) { return ElementNombre(v); }
  static Pelement op(char16_t o, Pelement a, Pelement b) { return ElementOperateur(o, a, b); }
  // Value of the tree, which is then freed.
  static double val(Pelement e) {
    const double v = CalculElement(e);
    LibereElement(e);
    return v;
  }
};

TEST_F(Evaluateur, Operateurs) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Cas { char16_t op; double a, b, attendu; };
  // False is not uniform: a failed equality gives -1, while a failed ordering gives 0. Bitwise
  // operators work on rounded integers, so 6 NAND 3 is ~(6 & 3) = ~2 = -3. MOD rounds its operands
  // first (7.6 becomes 8, and 8 MOD 3 is 2) and keeps the sign of the dividend. The angle
  // difference is brought back by a turn: 3 - (-3) = 6 becomes 6 - 2π, about -0.28.
  const Cas cas[] = {
      {opPlus, 1, 2, 3},       {opMoins, 1, 2, -1},     {opFois, 3, 4, 12},
      {opDivise, 1, 0, inf},   {opEgal, 2, 2, 1},       {opEgal, 2, 3, -1},
      {opInf, 2, 3, 1},        {opSup, 2, 3, 0},        {opInfEgal, 3, 3, 1},
      {opSupEgal, 2, 3, 0},    {opEt, 6, 3, 2},         {opOu, 6, 3, 7},
      {opOuExclusif, 6, 3, 5}, {opNonEt, 6, 3, -3},     {opEt, 2.5, 3, 2},  // 2.5 -> 2
      {opModulo, 7.6, 3, 2},   {opModulo, -7, 3, -1},   {opModulo, 7, -1, 0},
      {opModulo, -2147483648.0, -1, 0},  // no integer overflow
      {opPuissance, 2, 10, 1024}, {opPuissance, -2, 3, -8}, {opPuissance, 2, -2, 0.25},
      {opPuissance, 0, 3, 0},  {opPuissance, 0, 0, 1},  {opPuissance, 0, -1, inf},
      {opPuissance, 4, 0.5, 2}, {opAngle, 1, 0, M_PI / 2},
      {opDiffAngle, 3, -3, 6 - 2 * M_PI}, {opSommeAngle, 1, 1, 2}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.op)) + " " + std::to_string(c.a));
    // Right operand as an operator so nothing is folded away.
    EXPECT_DOUBLE_EQ(val(op(c.op, N(c.a), op(opPlus, N(c.b), N(0.0)))), c.attendu);
  }
  // A negative base is accepted with an integer exponent, as (-2)^3 above, but a fractional one
  // has no real result.
  EXPECT_TRUE(std::isnan(val(op(opPuissance, N(-2), N(0.5)))));
  EXPECT_TRUE(std::isnan(val(op(opDivise, N(0), op(opPlus, N(0), N(0))))));
  // 1/0 is +inf inside, NaN for the operator above it; NaN propagates.
  EXPECT_TRUE(std::isnan(val(op(opFois, op(opDivise, N(1), N(0)), N(0)))));
  // IEEE exp(+inf) would be +inf; a function, like an operator, turns an infinite operand into
  // NaN.
  EXPECT_TRUE(std::isnan(val(ElementFonction(TCodeFonction::exponentielle, op(opDivise, N(1), N(0))))));
  EXPECT_TRUE(std::isnan(val(op(opPlus, N(NaNd), N(1)))));
  // MOD by zero: NaN through CalculElement, an exception through EvalueElement.
  Pelement m = op(opModulo, N(5), op(opPlus, N(0), N(0)));
  // The tree outlives the exception and is evaluated again below, so it cannot go through val.
  EXPECT_THROW(EvalueElement(m), EKorvanel);
  EXPECT_TRUE(std::isnan(CalculElement(m)));
  LibereElement(m);
  EXPECT_THROW(CalculElement(nullptr), EMathError);
  try {
    // EXPECT_THROW above checks the type and fails if nothing is thrown; this second call only
    // serves to read the message.
    CalculElement(nullptr);
  } catch (const EMathError& e) {
    EXPECT_STREQ(e.what(), "Fonction non initialisée");
  }
  EXPECT_EQ(val(elementJ), 0);
}

TEST_F(Evaluateur, PuissanceEntiereParCarresSuccessifs) {
  // b^1e9 for the double b nearest 1 + 1e-9: 2.71828205201156025643...
  // (python3 decimal, 50 digits: Decimal(1+1e-9)**1000000000); a loop of
  // 1e9 products would take seconds and drift.
  EXPECT_NEAR(PuissanceReelle(1 + 1e-9, 1e9), 2.7182820520115603, 1e-6);
  EXPECT_EQ(PuissanceReelle(-1, 1e300), 1);  // huge even exponent
  // 1e15 + 1 is below 2^53, so the double holds it exactly and its odd parity is kept.
  EXPECT_EQ(PuissanceReelle(-1, 1e15 + 1), -1);
  EXPECT_EQ(PuissanceReelle(2, -3), 0.125);
}

TEST_F(Evaluateur, SiEtNaN) {
  // A NaN operand in the test selects the second branch; it does not make the whole IF NaN.
  EXPECT_EQ(val(ElementSi(op(opSup, N(NaNd), N(0)), N(1), N(2))), 2);
  EXPECT_EQ(val(ElementSi(op(opEgal, N(3), N(4)), N(1), N(2))), 2);  // -1 is false
  // The test is true for a value above zero, without rounding: 0.5 rounded to even would be 0 and
  // select the other branch.
  EXPECT_EQ(val(ElementSi(N(0.5), N(1), N(2))), 1);
  // Only the chosen branch is evaluated: MOD by zero on the other one.
  EXPECT_EQ(val(ElementSi(N(1), N(1), op(opModulo, N(1), op(opPlus, N(0), N(0))))), 1);
}

TEST_F(Evaluateur, NormaliseAngle) {
  EXPECT_NEAR(NormaliseAngle(7), 7 - 2 * M_PI, 1e-15);
  AngleEnDegre = true;
  EXPECT_EQ(NormaliseAngle(540), -180);  // 1.5 turns: ties to even -> 2 turns
  // -190 / 360 is about -0.53, rounded to -1 turn, hence -190 + 360 = 170.
  EXPECT_EQ(NormaliseAngle(-190), 170);
  EXPECT_EQ(NormaliseAngle(900), 180);   // 2.5 turns -> 2
}

TEST_F(Evaluateur, GrandeursIndicees) {
  Tgrandeur* x = G(AjouteExperimentale("x", Variable));
  Tgrandeur* c = G(AjouteExperimentale("c", Constante));
  Tpage* p1 = nouvellePage(3);
  Tpage* p2 = nouvellePage(2);
  Tpage* p3 = nouvellePage(4);
  // A constant's slot is its rank among all declared quantities: c comes second, after x, so slot
  // 1. The values 11, 22 and 33 tell which page was read.
  p1->ValeurConst[1] = 11;
  p2->ValeurConst[1] = 22;
  p3->ValeurConst[1] = 33;
  for (int i = 0; i < 4; ++i) {
    p3->ValeurVar[0][i] = 30 + i;
    p3->incertitudeEcrite(0)[i] = 0.1 * i;
    p1->ValeurVar[0][i] = 10 + i;
  }
  lie(3);
  Tgrandeur* i = G(IndexNumeroLigne);
  // Builds x[i + decalage] anew at each call because val frees it. The row number i follows
  // AffecteLigne, so the row read moves with the bound row.
  auto xDe = [&](double decalage) {
    return ElementIndice(x, op(opPlus, ElementGrandeur(i), N(decalage)), nullptr, 0);
  };
  AffecteLigne(0);
  EXPECT_TRUE(std::isnan(val(xDe(-1))));
  indiceHorsBorneNul = true;
  EXPECT_EQ(val(xDe(-1)), 0);
  // Reset at once, since the out-of-range reads below expect NaN again.
  indiceHorsBorneNul = false;
  AffecteLigne(2);
  EXPECT_EQ(val(xDe(1)), 33);
  EXPECT_TRUE(std::isnan(val(xDe(2))));  // row 4 of a 4-point page
  // x[row, page]: another page, its own point count.
  EXPECT_EQ(val(ElementIndice(x, nullptr, N(1), 2)), 12);
  EXPECT_TRUE(std::isnan(val(ElementIndice(x, nullptr, N(2), 3))));   // 3 >= nmes of page 2
  EXPECT_TRUE(std::isnan(val(ElementIndice(x, nullptr, N(9), 0))));   // no page 9
  EXPECT_TRUE(std::isnan(val(ElementIndice(x, nullptr, N(NaNd), 0))));
  // Uncertainty of an indexed variable: the current page's column.
  Pelement ind = ElementIndice(x, nullptr, nullptr, 3);
  Pelement u = ElementIncertIndice(ind);
  // 0.1 * 3 is not exactly 0.3 in binary, hence the tolerance.
  EXPECT_NEAR(CalculElement(u), 0.3, 1e-15);
  LibereElement(ind);
  // c[k]: the constant on page k.
  EXPECT_EQ(val(ElementIndice(c, nullptr, nullptr, 3)), 33);
  // For a constant the last argument is the page, counted from 1 and rounded: 1.4 reads page 1.
  // Pages 0 and 4 fall outside the three pages and give NaN.
  EXPECT_EQ(val(ElementIndice(c, nullptr, nullptr, 1.4)), 11);
  EXPECT_TRUE(std::isnan(val(ElementIndice(c, nullptr, nullptr, 0))));
  EXPECT_TRUE(std::isnan(val(ElementIndice(c, nullptr, nullptr, 4))));
  // Parameter of the model on page 2: only once the page shows its fit.
  NbreParametres[ParamNormal] = 1;
  Tgrandeur* a = parametres[rangParam(ParamNormal)][1];
  p2->ValeurParam[ParamNormal][1] = 5;
  // The value 5 is already stored, but stays hidden while ModeleCalcule is false.
  EXPECT_TRUE(std::isnan(val(ElementIndice(a, nullptr, nullptr, 2))));
  p2->ModeleCalcule = true;
  EXPECT_EQ(val(ElementIndice(a, nullptr, nullptr, 2)), 5);
  EXPECT_TRUE(std::isnan(val(ElementIndice(a, nullptr, nullptr, 7))));
}

TEST_F(Evaluateur, LiaisonDeLigneEtValeursAffectees) {
  Tgrandeur* x = G(AjouteExperimentale("x", Variable));
  Tgrandeur* y = G(AjouteExperimentale("y", Variable));
  EXPECT_TRUE(std::isnan(x->valeurCourante));  // no page yet
  Tpage* p = nouvellePage(3);
  for (int i = 0; i < 3; ++i) p->ValeurVar[0][i] = i + 1;
  Pelement e = op(opPlus, ElementGrandeur(x), ElementGrandeur(y));
  AffecteLigne(1);
  y->valeurCourante = 100;  // a value set directly (Runge-Kutta stage, SOLVE trial)
  // x comes from row 1 of its column (2) and y from the value just set: 2 + 100 = 102.
  EXPECT_EQ(CalculElement(e), 102);
  EXPECT_EQ(G(IndexNumeroLigne)->valeurCourante, 1);
  x->valeurCourante = 7;
  EXPECT_EQ(CalculElement(e), 107);
  AffecteLigne(2);  // the binding takes over again
  // Written after the row was bound and still seen: the evaluation reads the column itself, not a
  // copy taken by AffecteLigne. Row 2 gives 3 + 4 = 7, and the 7 and 100 set by hand are gone.
  p->ValeurVar[1][2] = 4;
  EXPECT_EQ(CalculElement(e), 7);
  LibereElement(e);
}

TEST_F(Evaluateur, PrefixesSousUniteSI) {
  Tgrandeur* u = G(AjouteExperimentale("u", Variable));
  u->setNomUnite("mV");
  ASSERT_EQ(u->puissance, -3);
  Tpage* p = nouvellePage(1);
  p->ValeurVar[0][0] = 5;
  p->incertitudeEcrite(0)[0] = NaNd;
  AffecteLigne(0);
  EXPECT_EQ(u->valeurCourante, 5);
  UniteSI = true;
  // The row is bound again after the flag changes; 5 mV then reads as 5 * 10^-3 = 0.005, and a NaN
  // uncertainty stays NaN through the scaling.
  AffecteLigne(0);
  EXPECT_DOUBLE_EQ(u->valeurCourante, 0.005);
  EXPECT_TRUE(std::isnan(u->IncertCourante));
  // An indexed read goes to the page's column, so it has to apply the unit scale as well.
  Pelement ind = ElementIndice(u, nullptr, nullptr, 0);
  EXPECT_DOUBLE_EQ(CalculElement(ind), 0.005);
  LibereElement(ind);
}

TEST_F(Evaluateur, AccordAvecLeCalculDirectSurDonneesAleatoires) {
  Tgrandeur* x = G(AjouteExperimentale("x", Variable));
  Tgrandeur* y = G(AjouteExperimentale("y", Variable));
  const int n = 5000;
  Tpage* p = nouvellePage(n);
  // A fixed seed gives the same rows at each run, so a failing index can be reproduced.
  std::mt19937_64 gen(42);
  std::uniform_real_distribution<double> d(-5, 5);
  for (int i = 0; i < n; ++i) {
    p->ValeurVar[0][i] = d(gen);
    p->ValeurVar[1][i] = d(gen);
  }
  // One NaN row checks that it spreads to the result there and leaves the following rows intact.
  p->ValeurVar[1][17] = NaNd;
  // 3*sin(x)*exp(-y^2/2) + (x - y)^3 / 2 + IF(x > y, x MOD 3, -1)
  Pelement e = op(opPlus,
      op(opPlus,
         op(opFois, op(opFois, N(3), ElementFonction(TCodeFonction::sinus, ElementGrandeur(x))),
            ElementFonction(TCodeFonction::exponentielle,
                            op(opDivise, ElementFonction(TCodeFonction::oppose,
                                                         op(opPuissance, ElementGrandeur(y), N(2))),
                               N(2)))),
         op(opDivise, op(opPuissance, op(opMoins, ElementGrandeur(x), ElementGrandeur(y)), N(3)), N(2))),
      ElementSi(op(opSup, ElementGrandeur(x), ElementGrandeur(y)), op(opModulo, ElementGrandeur(x), N(3)),
                N(-1)));
  for (int i = 0; i < n; ++i) {
    AffecteLigne(i);
    const double a = p->ValeurVar[0][i], b = p->ValeurVar[1][i];
    // Same rule as opModulo: round to nearest, then the C++ remainder with the dividend's sign.
    // For a = -4.6 this is -5 % 3 = -2.
    const double mod = static_cast<double>(static_cast<int>(std::nearbyint(a)) % 3);
    const double attendu = 3 * std::sin(a) * std::exp(-(b * b) / 2) +
                           (a - b) * (a - b) * (a - b) / 2 + (a > b ? mod : -1.0);
    const double v = CalculElement(e);
    if (std::isnan(attendu)) {
      EXPECT_TRUE(std::isnan(v)) << i;
    } else {
      // The bound is absolute near zero and relative for large values, as the cube and the
      // exponential may round differently from the tree's own steps.
      ASSERT_NEAR(v, attendu, 1e-12 * (1 + std::fabs(attendu))) << i;
    }
  }
  LibereElement(e);
}

TEST_F(Evaluateur, FonctionsGlobalesParLeurPointDEntree) {
  Tgrandeur* x = G(AjouteExperimentale("x", Variable));
  nouvellePage(2);
  Pelement e = ElementGlb(TCodeFonctionGlb::MoyenneAll, ElementGrandeur(x), nullptr, nullptr, nullptr, nullptr);
  // Kept to check that RazEvalueFonctionGlb puts this same pointer back; the pointer is global, so
  // the stub would otherwise stay in place for later tests.
  const TEvalueFonctionGlb installee = evalueFonctionGlb;
  // The stub returns the node's own valeurGlb plus one, so 42 from 41 proves that CalculElement
  // called the hook with this very node.
  evalueFonctionGlb = [](Telement* el) { return el->valeurGlb + 1; };
  e->valeurGlb = 41;
  EXPECT_EQ(CalculElement(e), 42);
  RazEvalueFonctionGlb();
  EXPECT_EQ(evalueFonctionGlb, installee);
  LibereElement(e);
}

}  // namespace
