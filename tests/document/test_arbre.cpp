// Element trees: shared constants, folding, simplifications, copy, freeing.
#include "document/aide_document.h"

namespace {

// Tests here build trees over one quantity, x, and then compare the count of live elements with
// the count taken at setup. A node that is not freed shows up as a higher count.
class Arbre : public DocumentTest {
protected:
  Tgrandeur* x = nullptr;
  void SetUp() override {
    DocumentTest::SetUp();
    x = G(AjouteExperimentale("x", Variable));
    // Taken after x is created, so that whatever the setup leaves alive is not charged to a test.
    base = NbreElementsVivants();
  }
  long base = 0;
  // N(0), N(1) and N(2) give back shared constants; another value gives a node that the enclosing
  // tree has to free.
  Pelement N(double v) { return ElementNombre(v); }
  Pelement X() { return ElementGrandeur(x); }
};

TEST_F(Arbre, NombresPartages) {
  EXPECT_EQ(ElementNombre(0.0), elementZero);
  EXPECT_EQ(ElementNombre(1.0), elementUn);
  EXPECT_EQ(ElementNombre(2.0), elementDeux);
  // A difference of 1e-7 is enough to get a separate node, so a value close to 2 is not rounded to
  // the shared constant.
  Pelement e = ElementNombre(2.0000001);
  EXPECT_NE(e, elementDeux);
  EXPECT_DOUBLE_EQ(e->Valeur, 2.0000001);
  LibereElement(e);
  // LibereElement takes the pointer by reference and clears it, which guards the caller against
  // using a freed tree.
  EXPECT_EQ(e, nullptr);
  EXPECT_EQ(NbreElementsVivants(), base);
}

TEST_F(Arbre, RepliementDuSeulOperandeDroit) {
  // x^(1/2) and x^(2/4) become SQRT(x).
  for (double den : {2.0, 4.0}) {
    // Both rounds give the exponent 0.5: 1/2, then 2/4. The quotient is built first as an
    // operator; building the power folds it and then picks the root node, so the choice rests on
    // the value and not on how it was written.
    Pelement e = ElementOperateur(opPuissance, X(),
                                  ElementOperateur(opDivise, N(den / 2), N(den)));
    ASSERT_EQ(e->TypeElement, TCodeElement::Fonction);
    EXPECT_EQ(e->CodeF, TCodeFonction::racine);
    EXPECT_EQ(e->Operand->TypeElement, TCodeElement::Grandeur);
    LibereElement(e);
  }
  // x*(2+3) gives x*5; (2+3)*x keeps its operator; 2+3 alone is not folded.
  Pelement e = ElementOperateur(opFois, X(), ElementOperateur(opPlus, N(2), N(3)));
  ASSERT_EQ(e->OperD->TypeElement, TCodeElement::Nombre);
  EXPECT_EQ(e->OperD->Valeur, 5);
  LibereElement(e);
  // The same operands swapped: folding looks at the right operand, so the sum on the left stays an
  // operator node.
  e = ElementOperateur(opFois, ElementOperateur(opPlus, N(2), N(3)), X());
  EXPECT_EQ(e->OperG->TypeElement, TCodeElement::Operateur);
  LibereElement(e);
  EXPECT_EQ(NbreElementsVivants(), base);
}

TEST_F(Arbre, OperateurSimplifie) {
  struct Cas {
    char16_t op;
    int g, d;      // 0, 1: shared elements; 5: x
    int attendu;   // 0, 1, 5 (x), -1: an operator element, -2: OPP(x)
  };
  // The order of the tests matters for powers: 0^0 and x^0 give 1, so a zero exponent wins over a
  // zero base, while 0^x gives 0. A zero numerator wins too (0/0 gives 0), but x/0 keeps its
  // operator.
  const Cas cas[] = {
      {opDivise, 0, 0, 0},  {opPuissance, 0, 0, 1}, {opMoins, 0, 0, 0},  {opMoins, 0, 5, -2},
      {opMoins, 5, 0, 5},   {opPlus, 0, 5, 5},      {opPlus, 5, 0, 5},   {opFois, 0, 5, 0},
      {opFois, 1, 5, 5},    {opFois, 5, 0, 0},      {opFois, 5, 1, 5},   {opDivise, 5, 1, 5},
      {opDivise, 0, 5, 0},  {opPuissance, 5, 0, 1}, {opPuissance, 5, 1, 5},
      {opPuissance, 0, 5, 0}, {opPuissance, 1, 5, 1}, {opDivise, 5, 0, -1},
      {opSommeAngle, 0, 5, 5}, {opDiffAngle, 0, 5, -2}, {opInf, 0, 5, -1}};
  for (const Cas& c : cas) {
    // X() makes a new node per call, because the call under test takes over its operands and may
    // free them.
    auto fait = [&](int k) { return k == 0 ? elementZero : k == 1 ? elementUn : X(); };
    Pelement e = OperateurSimplifie(c.op, fait(c.g), fait(c.d));
    SCOPED_TRACE(static_cast<int>(c.op));
    switch (c.attendu) {
      case 0: EXPECT_EQ(e, elementZero); break;
      case 1: EXPECT_EQ(e, elementUn); break;
      case 5: EXPECT_EQ(e->TypeElement, TCodeElement::Grandeur); break;
      case -1: EXPECT_EQ(e->TypeElement, TCodeElement::Operateur); break;
      case -2:
        ASSERT_EQ(e->TypeElement, TCodeElement::Fonction);
        EXPECT_EQ(e->CodeF, TCodeFonction::oppose);
        break;
    }
    LibereElement(e);
    // For 0*x the result is the shared zero, so the count returns to base only if the node for x
    // was freed inside the call.
    EXPECT_EQ(NbreElementsVivants(), base);  // dropped operands are freed
  }
}

TEST_F(Arbre, FonctionSimplifiee) {
  Pelement e = FonctionSimplifiee(TCodeFonction::racine, ElementFonction(TCodeFonction::Carre, X()));
  ASSERT_EQ(e->TypeElement, TCodeElement::Fonction);
  // The root of a square loses the sign, hence ABS(x) and not x; the opposite nesting below gives
  // x back.
  EXPECT_EQ(e->CodeF, TCodeFonction::absolue);
  LibereElement(e);
  e = FonctionSimplifiee(TCodeFonction::Carre, ElementFonction(TCodeFonction::racine, X()));
  EXPECT_EQ(e->TypeElement, TCodeElement::Grandeur);
  LibereElement(e);
  EXPECT_EQ(FonctionSimplifiee(TCodeFonction::sinus, elementZero), elementZero);
  EXPECT_EQ(FonctionSimplifiee(TCodeFonction::cosinus, elementZero), elementUn);
  EXPECT_EQ(FonctionSimplifiee(TCodeFonction::inverse, elementUn), elementUn);
  e = FonctionSimplifiee(TCodeFonction::inverse, elementZero);
  // The inverse of zero has no value to fold to, so the function node is kept.
  EXPECT_EQ(e->TypeElement, TCodeElement::Fonction);
  LibereElement(e);
  // d/dx ASIN: INV(SQRT(1 - SQR(x))) at x = 0.6 is 1.25.
  nouvellePage(1);
  x->valeur[0] = 0.6;
  // The row is loaded after the value is written, since CalculElement works on the current row.
  AffecteLigne(0);
  e = ElementArcSinus(X());
  // 1 - 0.36 = 0.64, its root is 0.8 and the inverse is 1.25.
  EXPECT_NEAR(CalculElement(e), 1.25, 1e-15);
  LibereElement(e);
  EXPECT_EQ(NbreElementsVivants(), base);
}

TEST_F(Arbre, CopieProfonde) {
  nouvellePage(3);
  // x is 0, 1, 2, so the three rows reach the first test, the second test and the default in turn.
  for (int i = 0; i < 3; ++i) x->valeur[i] = i;
  // PIECEWISE(x < 1: 10, x < 2: 20, default 30 * pi) and a FonctionGlb node.
  Pelement pw = ElementPieceWise(
      ElementOperateur(opInf, X(), N(1)), N(10),
      ElementPieceWise(ElementOperateur(opInf, X(), N(2)), N(20),
                       ElementPieceWise(nullptr, nullptr, ElementOperateur(opFois, N(30), elementPi))));
  Pelement c = CopieElement(pw);
  EXPECT_NE(c, pw);
  const double attendu[] = {10, 20, 30 * 3.141592653589793};
  for (int i = 0; i < 3; ++i) {
    AffecteLigne(i);
    EXPECT_DOUBLE_EQ(CalculElement(c), attendu[i]);
    EXPECT_DOUBLE_EQ(CalculElement(pw), attendu[i]);
  }
  Pelement glb = ElementGlbComplet(TCodeFonctionGlb::Position, X(), nullptr, nullptr, x, nullptr, 2, 0);
  glb->typeGlb = Constante;
  glb->valeurGlb = 7.5;  // a result stored by an evaluation
  Pelement cg = CopieElement(glb);
  EXPECT_EQ(cg->typeGlb, Constante);
  EXPECT_EQ(cg->modeGlb, 2);
  EXPECT_EQ(cg->OperandDer, nullptr);
  // The copy needs its own operand node: sharing it would make the two releases below free it
  // twice.
  EXPECT_NE(cg->OperandGlb, glb->OperandGlb);
  // Pointers to the variables are used so that LibereElement clears the variables themselves.
  for (Pelement* p : {&pw, &c, &glb, &cg}) LibereElement(*p);
  // Trees holding pi and j were freed: the shared elements are intact.
  Pelement j = ElementOperateur(opPlus, elementJ, elementPi);
  LibereElement(j);
  EXPECT_DOUBLE_EQ(elementPi->Valeur, 3.141592653589793);
  EXPECT_EQ(elementJ->TypeElement, TCodeElement::RacineMoinsUn);
  EXPECT_EQ(NbreElementsVivants(), base);
}

TEST_F(Arbre, IncertIndiceePartageEtLibereALArret) {
  Pelement ind = ElementIndice(x, ElementOperateur(opMoins, ElementGrandeur(G(IndexNumeroLigne)), elementUn), nullptr, 0);
  Pelement u = ElementIncertIndice(ind);
  EXPECT_EQ(CopieElement(u), u);  // shared, not copied
  Pelement arbre = ElementOperateur(opFois, u, N(3));
  LibereElement(arbre);           // u survives
  // Reading u here is valid because freeing the product skips this kind of node.
  EXPECT_EQ(u->Pvariab, x);
  // The indexed element still belongs to the test after u was made from it, so it is freed
  // separately.
  LibereElement(ind);
  // u is freed with the engine (checked by the leak sanitizer).
}

}  // namespace
