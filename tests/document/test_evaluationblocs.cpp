// Evaluation by blocks of rows: the same values, bit for bit, as the row by
// row walk (AffecteLigne then CalculElement), on random formulas.
#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "document/aide_document.h"
#include "document/evaluationblocs.h"

namespace {

class EvaluationBlocs : public DocumentTest {
protected:
  static Pelement N(double v) { return ElementNombre(v); }
  static Pelement op(char16_t o, Pelement a, Pelement b) { return ElementOperateur(o, a, b); }

  // Same double, NaN equal to NaN (any payload).
  static bool identiques(double a, double b) {
    if (std::isnan(a) && std::isnan(b)) return true;
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
  }

  // Values of e at rows debut..debut+n-1, one row at a time.
  static std::vector<double> parLignes(const Telement* e, int debut, int n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      AffecteLigne(debut + k);
      v[static_cast<std::size_t>(k)] = CalculElement(e);
    }
    return v;
  }
  static std::vector<double> parBlocs(const Telement* e, int debut, int n) {
    std::vector<double> v(static_cast<std::size_t>(n), 12345.0);
    CalculLignes(e, debut, n, v.data());
    return v;
  }
  static void compare(const Telement* e, int debut, int n) {
    const std::vector<double> a = parLignes(e, debut, n);
    const std::vector<double> b = parBlocs(e, debut, n);
    for (int k = 0; k < n; ++k)
      ASSERT_TRUE(identiques(a[static_cast<std::size_t>(k)], b[static_cast<std::size_t>(k)]))
          << "row " << debut + k << ": " << a[static_cast<std::size_t>(k)] << " / "
          << b[static_cast<std::size_t>(k)];
    EXPECT_EQ(ligneLiee, debut + n - 1);
  }
};

// Random tree over the given leaves: operators, functions, conditions.
class Generateur {
public:
  Generateur(std::uint64_t graine, std::vector<Tgrandeur*> feuilles)
      : gen_(graine), feuilles_(std::move(feuilles)) {}

  Pelement arbre(int profondeur) {
    std::uniform_int_distribution<int> genre(0, profondeur <= 0 ? 1 : 9);
    switch (genre(gen_)) {
      case 0: return nombre();
      case 1: return feuille();
      case 2:
      case 3:
      case 4: {
        static const char16_t ops[] = {opPlus,   opMoins,   opFois,      opDivise,    opPuissance,
                                       opEgal,   opInf,     opSup,       opInfEgal,   opSupEgal,
                                       opEt,     opOu,      opOuExclusif, opNonEt,    opModulo,
                                       opDiffAngle, opSommeAngle, opAngle};
        std::uniform_int_distribution<std::size_t> o(0, std::size(ops) - 1);
        const char16_t c = ops[o(gen_)];
        Pelement g = arbre(profondeur - 1);
        return ElementOperateur(c, g, arbre(profondeur - 1));
      }
      case 5:
      case 6: {
        static const TCodeFonction fs[] = {
            TCodeFonction::sinus,   TCodeFonction::cosinus,       TCodeFonction::exponentielle,
            TCodeFonction::racine,  TCodeFonction::lognep,   TCodeFonction::Carre,
            TCodeFonction::absolue, TCodeFonction::oppose,        TCodeFonction::inverse,
            TCodeFonction::tangente, TCodeFonction::ArcTangente,  TCodeFonction::entier};
        std::uniform_int_distribution<std::size_t> f(0, std::size(fs) - 1);
        return ElementFonction(fs[f(gen_)], arbre(profondeur - 1));
      }
      case 7: {
        Pelement t = arbre(profondeur - 1);
        Pelement a = arbre(profondeur - 1);
        return ElementSi(t, a, arbre(profondeur - 1));
      }
      case 8: {
        Pelement t = arbre(profondeur - 1);
        Pelement a = arbre(profondeur - 1);
        Pelement t2 = arbre(profondeur - 1);
        Pelement a2 = arbre(profondeur - 1);
        return ElementPieceWise(t, a, ElementPieceWise(t2, a2, arbre(profondeur - 1)));
      }
      default: return ElementOperateur(opPuissance, arbre(profondeur - 1), N(2));
    }
  }

private:
  static Pelement N(double v) { return ElementNombre(v); }
  Pelement nombre() {
    static const double valeurs[] = {0, 1, 2, -1, 0.5, 3, -2.5, 1e308, 1e-300, 7};
    std::uniform_int_distribution<std::size_t> v(0, std::size(valeurs) - 1);
    return N(valeurs[v(gen_)]);
  }
  Pelement feuille() {
    std::uniform_int_distribution<std::size_t> f(0, feuilles_.size());
    const std::size_t k = f(gen_);
    if (k == feuilles_.size()) return ElementIncert(feuilles_[0]);
    return ElementGrandeur(feuilles_[k]);
  }
  std::mt19937_64 gen_;
  std::vector<Tgrandeur*> feuilles_;
};

TEST_F(EvaluationBlocs, FormulesAleatoiresIdentiquesAuCalculParLigne) {
  Tgrandeur* x = G(AjouteExperimentale("x", Variable));
  Tgrandeur* y = G(AjouteExperimentale("y", Variable));
  Tgrandeur* c = G(AjouteExperimentale("c", Constante));
  const int n = 1500;  // not a whole number of blocks
  Tpage* p = nouvellePage(n);
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> d(-4, 4);
  for (int i = 0; i < n; ++i) {
    p->ValeurVar[0][i] = d(gen);
    p->ValeurVar[1][i] = std::nearbyint(d(gen));  // integers: MOD by zero happens
    p->IncertVar[0][i] = 0.01 * i;
  }
  const double inf = std::numeric_limits<double>::infinity();
  p->ValeurVar[0][5] = NaNd;
  p->ValeurVar[0][600] = inf;
  p->ValeurVar[1][601] = -inf;
  p->ValeurVar[1][1200] = 1e308;
  p->ValeurConst[2] = 2.5;
  lie(1);
  Generateur g(2024, {x, y, c, G(IndexNumeroLigne)});
  for (int essai = 0; essai < 400; ++essai) {
    SCOPED_TRACE(essai);
    Pelement e = g.arbre(1 + essai % 6);
    ASSERT_TRUE(EvaluableParBlocs(e));
    compare(e, 0, n);
    compare(e, 700, 3);
    LibereElement(e);
    if (HasFatalFailure()) return;
  }
}

// Sub-trees with several owners met more than once in one tree (as the
// partial derivatives of an uncertainty tree share the expression's
// operands): computed once per block, the values stay those of the rows.
TEST_F(EvaluationBlocs, SousArbresPartagesIdentiquesAuCalculParLigne) {
  Tgrandeur* x = G(AjouteExperimentale("x", Variable));
  Tgrandeur* y = G(AjouteExperimentale("y", Variable));
  const int n = 1100;
  Tpage* p = nouvellePage(n);
  std::mt19937_64 gen(11);
  std::uniform_real_distribution<double> d(-3, 3);
  for (int i = 0; i < n; ++i) {
    p->ValeurVar[0][i] = d(gen);
    p->ValeurVar[1][i] = std::nearbyint(d(gen));
    p->IncertVar[0][i] = 0.001 * i;
  }
  p->ValeurVar[0][513] = NaNd;
  p->ValeurVar[1][514] = std::numeric_limits<double>::infinity();
  lie(1);
  Generateur g(99, {x, y, G(IndexNumeroLigne)});
  for (int essai = 0; essai < 200; ++essai) {
    SCOPED_TRACE(essai);
    Pelement a = g.arbre(1 + essai % 4);
    Pelement b = g.arbre(1 + essai % 3);
    // a shared by three places, b by two, one of them inside a's use.
    Pelement e = op(opPlus, op(opFois, a, ElementFonction(TCodeFonction::sinus, PartageSousArbre(a))),
                    op(opDivise, op(opMoins, b, PartageSousArbre(a)),
                       ElementSi(PartageSousArbre(b), N(2), ElementGrandeur(y))));
    ASSERT_TRUE(EvaluableParBlocs(e));
    compare(e, 0, n);
    compare(e, 1020, 70);
    const long vivants = NbreElementsVivants();
    LibereElement(e);
    EXPECT_LT(NbreElementsVivants(), vivants);
    if (HasFatalFailure()) return;
  }
}

TEST_F(EvaluationBlocs, AnglesEnDegresEtUnitesPrefixees) {
  Tgrandeur* u = G(AjouteExperimentale("u", Variable));
  u->setNomUnite("mV");
  Tpage* p = nouvellePage(600);
  for (int i = 0; i < 600; ++i) p->ValeurVar[0][i] = i * 0.7 - 100;
  lie(1);
  UniteSI = true;
  AngleEnDegre = true;
  Pelement e = op(opPlus, ElementFonction(TCodeFonction::sinus, ElementGrandeur(u)),
                  op(opFois, ElementGrandeur(u), N(1000)));
  compare(e, 0, 600);
  // The bound unit scale is applied: 0.7 mV at row 1 reads 0.0007 V, minus 0.1.
  double v[2];
  CalculLignes(e, 142, 2, v);
  EXPECT_DOUBLE_EQ(v[1], std::sin((143 * 0.7 - 100) * 1e-3 * M_PI / 180) + (143 * 0.7 - 100));
  LibereElement(e);
}

TEST_F(EvaluationBlocs, LignesHorsDeLaPageEtValeursScalaires) {
  Tgrandeur* x = G(AjouteExperimentale("x", Variable));
  Tgrandeur* c = G(AjouteExperimentale("c", Constante));
  Tpage* p = nouvellePage(10);
  for (int i = 0; i < 10; ++i) p->ValeurVar[0][i] = i;
  p->ValeurConst[1] = 4;
  lie(1);
  Pelement e = op(opPlus, ElementGrandeur(x), op(opFois, ElementGrandeur(c),
                                                  ElementGrandeur(G(IndexNumeroLigne))));
  double v[4];
  CalculLignes(e, 8, 4, v);  // rows 10 and 11 are past the column
  EXPECT_EQ(v[0], 8 + 4 * 8);
  EXPECT_EQ(v[1], 9 + 4 * 9);
  EXPECT_TRUE(std::isnan(v[2]));
  EXPECT_TRUE(std::isnan(v[3]));
  EXPECT_EQ(ligneLiee, 11);
  LibereElement(e);
}

TEST_F(EvaluationBlocs, ArbresLusLigneParLigne) {
  Tgrandeur* x = G(AjouteExperimentale("x", Variable));
  Tpage* p = nouvellePage(700);
  for (int i = 0; i < 700; ++i) p->ValeurVar[0][i] = i;
  lie(1);
  // x[i-1]: another row of the column.
  Pelement precedent = ElementIndice(
      x, op(opMoins, ElementGrandeur(G(IndexNumeroLigne)), N(1)), nullptr, 0);
  EXPECT_FALSE(EvaluableParBlocs(precedent));
  double v[700];
  CalculLignes(precedent, 0, 700, v);
  EXPECT_TRUE(std::isnan(v[0]));
  EXPECT_EQ(v[1], 0);
  EXPECT_EQ(v[699], 698);
  LibereElement(precedent);
  // Random draws keep the order of the row walk.
  Pelement alea = ElementFonction(TCodeFonction::aleatoire, ElementGrandeur(x));
  EXPECT_FALSE(EvaluableParBlocs(alea));
  LibereElement(alea);
  EXPECT_FALSE(EvaluableParBlocs(nullptr));
  EXPECT_THROW(CalculLignes(nullptr, 0, 3, v), EMathError);
}

TEST_F(EvaluationBlocs, DivisionEntiereParZeroSurUneSeuleLigne) {
  Tgrandeur* x = G(AjouteExperimentale("x", Variable));
  Tpage* p = nouvellePage(1000);
  for (int i = 0; i < 1000; ++i) p->ValeurVar[0][i] = i % 7 == 3 ? 0 : i;
  lie(1);
  // 100 MOD x: NaN only where x is 0; IF on the other branch never raises.
  Pelement e = op(opModulo, N(100), ElementGrandeur(x));
  std::vector<double> v(1000);
  CalculLignes(e, 0, 1000, v.data());
  for (int i = 0; i < 1000; ++i) {
    if (i % 7 == 3 || i == 0)
      EXPECT_TRUE(std::isnan(v[static_cast<std::size_t>(i)]));
    else
      EXPECT_EQ(v[static_cast<std::size_t>(i)], 100 % i);
  }
  LibereElement(e);
  Pelement si = ElementSi(ElementGrandeur(x), op(opModulo, N(100), ElementGrandeur(x)), N(-1));
  CalculLignes(si, 0, 1000, v.data());
  EXPECT_EQ(v[3], -1);
  EXPECT_EQ(v[4], 0);
  LibereElement(si);
}

}  // namespace
