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
  // Both builds of the block loops (the widest the processor offers, and
  // the base instruction set) against the row walk.
  static void compare(const Telement* e, int debut, int n) {
    const std::vector<double> a = parLignes(e, debut, n);
    for (const bool base : {false, true}) {
      BouclesDeBase(base);
      const std::vector<double> b = parBlocs(e, debut, n);
      for (int k = 0; k < n; ++k)
        ASSERT_TRUE(identiques(a[static_cast<std::size_t>(k)], b[static_cast<std::size_t>(k)]))
            << "row " << debut + k << ": " << a[static_cast<std::size_t>(k)] << " / "
            << b[static_cast<std::size_t>(k)] << (base ? " (base loops)" : "");
      EXPECT_EQ(ligneLiee, debut + n - 1);
    }
    BouclesDeBase(false);
  }
};

// Random tree over the given leaves: operators, functions, conditions.
class Generateur {
public:
  Generateur(std::uint64_t graine, std::vector<Tgrandeur*> feuilles)
      : gen_(graine), feuilles_(std::move(feuilles)) {}
  // Numbers NaN and infinite among the others; u(q) of these quantities
  // among the leaves.
  Generateur(std::uint64_t graine, std::vector<Tgrandeur*> feuilles,
             std::vector<Tgrandeur*> incertitudes)
      : gen_(graine), feuilles_(std::move(feuilles)), incertitudes_(std::move(incertitudes)),
        nonFinis_(true) {}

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
    static const double nonFinis[] = {NaNd, std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity()};
    if (nonFinis_ && std::uniform_int_distribution<int>(0, 5)(gen_) == 0)
      return N(nonFinis[std::uniform_int_distribution<std::size_t>(0, 2)(gen_)]);
    std::uniform_int_distribution<std::size_t> v(0, std::size(valeurs) - 1);
    return N(valeurs[v(gen_)]);
  }
  Pelement feuille() {
    if (!incertitudes_.empty() && std::uniform_int_distribution<int>(0, 2)(gen_) == 0) {
      std::uniform_int_distribution<std::size_t> u(0, incertitudes_.size() - 1);
      return ElementIncert(incertitudes_[u(gen_)]);
    }
    std::uniform_int_distribution<std::size_t> f(0, feuilles_.size());
    const std::size_t k = f(gen_);
    if (k == feuilles_.size()) return ElementIncert(feuilles_[0]);
    return ElementGrandeur(feuilles_[k]);
  }
  std::mt19937_64 gen_;
  std::vector<Tgrandeur*> feuilles_;
  std::vector<Tgrandeur*> incertitudes_;
  bool nonFinis_ = false;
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
    p->incertitudeEcrite(0)[i] = 0.01 * i;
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
    p->incertitudeEcrite(0)[i] = 0.001 * i;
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

// Numbers that are not finite, uncertainties of columns with and without
// values, of a constant with and without one: the blocks give the rows'
// values; a tree said NaN on the page is NaN at every row.
TEST_F(EvaluationBlocs, NonFinisEtIncertitudesAbsentesCommeLigneParLigne) {
  Tgrandeur* x = G(AjouteExperimentale("x", Variable));
  Tgrandeur* y = G(AjouteExperimentale("y", Variable));
  Tgrandeur* z = G(AjouteExperimentale("z", Variable));
  Tgrandeur* c = G(AjouteExperimentale("c", Constante));
  Tgrandeur* k = G(AjouteExperimentale("k", Constante));
  const int n = 1300;
  Tpage* p = nouvellePage(n);
  std::mt19937_64 gen(5);
  std::uniform_real_distribution<double> d(-4, 4);
  for (int i = 0; i < n; ++i) {
    p->ValeurVar[0][i] = d(gen);
    p->ValeurVar[1][i] = std::nearbyint(d(gen));
    p->ValeurVar[2][i] = d(gen);
    p->incertitudeEcrite(0)[i] = 0.01 * i;
  }
  TVecteur().swap(p->IncertVar[1]);  // y: no uncertainty column
  TVecteur& uz = p->incertitudeEcrite(2);  // z: a column without any value
  std::fill(uz.begin(), uz.end(), NaNd);
  p->ValeurVar[0][9] = NaNd;
  p->ValeurVar[2][1100] = std::numeric_limits<double>::infinity();
  p->ValeurConst[3] = 2.5;
  p->IncertConst[3] = 0.1;
  p->ValeurConst[4] = -1;
  p->IncertConst[4] = NaNd;
  lie(1);
  Generateur g(31, {x, y, z, c}, {x, y, z, c, k});
  int indefinis = 0, autres = 0;
  for (int essai = 0; essai < 500; ++essai) {
    SCOPED_TRACE(essai);
    Pelement e = g.arbre(1 + essai % 6);
    ASSERT_TRUE(EvaluableParBlocs(e));
    compare(e, 0, n);
    compare(e, 1030, 200);
    if (IndefiniSurLaPage(e, n)) {
      ++indefinis;
      const std::vector<double> v = parLignes(e, 0, n);
      for (int r = 0; r < n; ++r)
        ASSERT_TRUE(std::isnan(v[static_cast<std::size_t>(r)])) << "row " << r;
    } else {
      ++autres;
    }
    LibereElement(e);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(indefinis, 50);
  EXPECT_GT(autres, 50);
}

TEST_F(EvaluationBlocs, ArbresIndefinisSurLaPage) {
  Tgrandeur* x = G(AjouteExperimentale("x", Variable));
  Tgrandeur* y = G(AjouteExperimentale("y", Variable));
  Tgrandeur* c = G(AjouteExperimentale("c", Constante));
  const int n = 700;
  Tpage* p = nouvellePage(n);
  for (int i = 0; i < n; ++i) p->ValeurVar[0][i] = p->ValeurVar[1][i] = i;
  TVecteur& ux = p->incertitudeEcrite(0);
  std::fill(ux.begin(), ux.end(), NaNd);
  ux[n - 1] = 0.5;  // one value, in the last row
  TVecteur().swap(p->IncertVar[1]);
  p->IncertConst[2] = NaNd;
  lie(1);
  auto X = [&] { return ElementGrandeur(x); };
  auto uX = [&] { return ElementIncert(x); };
  auto uY = [&] { return ElementIncert(y); };
  auto uC = [&] { return ElementIncert(c); };
  auto nb = [&] { return ElementGrandeur(G(IndexNumeroLigne)); };
  struct Cas {
    const char* nom;
    Pelement e;
    bool indefini;
  };
  Cas cas[] = {
      {"u(y) sans colonne", uY(), true},
      {"u(c) NaN", uC(), true},
      {"u(x) une valeur", uX(), false},
      {"NaN", N(NaNd), true},
      {"infini", N(std::numeric_limits<double>::infinity()), false},
      {"x*u(y)", op(opFois, X(), uY()), true},
      {"sqrt(sqr(u(y)*2)+sqr(u(x)*x))",
       ElementFonction(TCodeFonction::racine,
                       op(opPlus, ElementFonction(TCodeFonction::Carre, op(opFois, uY(), N(2))),
                          ElementFonction(TCodeFonction::Carre, op(opFois, uX(), X())))),
       true},
      {"u(x)+x", op(opPlus, uX(), X()), false},
      {"IF(x,u(y),NaN)", ElementSi(X(), uY(), N(NaNd)), true},
      {"IF(x,u(y),1)", ElementSi(X(), uY(), N(1)), false},
      {"IF(u(y),1,2)", ElementSi(uY(), N(1), N(2)), false},
      {"PIECEWISE", ElementPieceWise(X(), uY(), ElementPieceWise(nb(), uC(), uY())), true},
      {"PIECEWISE 1", ElementPieceWise(X(), uY(), ElementPieceWise(nb(), N(1), uY())), false},
      {"u(row)", ElementIncert(G(IndexNumeroLigne)), false},
      {"x[row]*u(y)",
       op(opFois, ElementIndice(x, nb(), nullptr, 0), uY()), false},  // read row by row
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    EXPECT_EQ(IndefiniSurLaPage(k.e, n), k.indefini);
    if (k.indefini) {
      const std::vector<double> v = parLignes(k.e, 0, n);
      for (double r : v) ASSERT_TRUE(std::isnan(r));
    }
  }
  // Only the rows asked: x's uncertainty has its value past them.
  EXPECT_TRUE(IndefiniSurLaPage(cas[2].e, n - 1));
  EXPECT_FALSE(IndefiniSurLaPage(cas[0].e, 0));
  EXPECT_FALSE(IndefiniSurLaPage(nullptr, n));
  for (Cas& k : cas) LibereElement(k.e);
}

// A tree that reads the column it is written into: each block is computed
// before any of its rows is written.
TEST_F(EvaluationBlocs, ColonneLueEtEcrite) {
  Tgrandeur* x = G(AjouteExperimentale("x", Variable));
  Tgrandeur* y = G(AjouteExperimentale("y", Variable));
  const int n = 1200;
  Tpage* p = nouvellePage(n);
  for (int i = 0; i < n; ++i) {
    p->ValeurVar[0][i] = 0.01 * i - 3;
    p->ValeurVar[1][i] = i % 5;
  }
  lie(1);
  Pelement e = op(opPlus, op(opFois, N(2), ElementGrandeur(x)),
                  ElementFonction(TCodeFonction::sinus, op(opMoins, ElementGrandeur(y),
                                                           ElementGrandeur(x))));
  const std::vector<double> attendu = parLignes(e, 0, n);
  CalculLignes(e, 0, n, p->ValeurVar[0].data());
  for (int i = 0; i < n; ++i)
    ASSERT_TRUE(identiques(p->ValeurVar[0][static_cast<std::size_t>(i)],
                           attendu[static_cast<std::size_t>(i)]))
        << i;
  // Written over the rows of the next block of the column read.
  for (int i = 0; i < n; ++i) p->ValeurVar[0][i] = 0.01 * i - 3;
  const std::vector<double> suite = parLignes(e, 512, 600);
  CalculLignes(e, 512, 600, p->ValeurVar[0].data() + 300);
  for (int i = 0; i < 600; ++i)
    ASSERT_TRUE(identiques(p->ValeurVar[0][static_cast<std::size_t>(300 + i)],
                           suite[static_cast<std::size_t>(i)]))
        << i;
  LibereElement(e);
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
  // Cosine and tangent of degrees on the vector unit, a block with a NaN
  // row as well: the values of the row by row computation.
  p->ValeurVar[0][550] = NaNd;
  for (const TCodeFonction f : {TCodeFonction::cosinus, TCodeFonction::tangente}) {
    Pelement a = ElementFonction(f, op(opFois, ElementGrandeur(u), N(1000)));
    compare(a, 0, 600);
    LibereElement(a);
  }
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
