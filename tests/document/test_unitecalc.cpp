// Units of model parameters: upward inference, downward propagation and the
// parameter-unit routine over fit models.
#include "computation/aide_feuille.h"
#include "document/modeles.h"
#include "document/repertoire.h"
#include "document/unitecalc.h"
#include "numeric/reels.h"

class UniteParamTest : public FeuilleTest {
protected:
  Tgrandeur* a = nullptr;
  Tgrandeur* b = nullptr;
  Tgrandeur* t = nullptr;
  Tgrandeur* x = nullptr;

  void SetUp() override {
    FeuilleTest::SetUp();
    pageTX(3, 1, [](double v) { return v; });
    t = Q("t");
    x = Q("x");
    NbreParametres[ParamNormal] = 2;
    a = parametres[rangParam(ParamNormal)][1];
    b = parametres[rangParam(ParamNormal)][2];
    a->nom = "a";
    b->nom = "b";
    IndexParam(ParamNormal, 1);
    IndexParam(ParamNormal, 2);
  }
  // a*t + b (the model of x against t).
  Pelement modeleAffine() {
    return ElementOperateur(opPlus,
                            ElementOperateur(opFois, ElementGrandeur(a), ElementGrandeur(t)),
                            ElementGrandeur(b));
  }
  TmodeleUnite vue(const Telement* arbre) {
    TmodeleUnite m;
    m.calcul = arbre;
    m.indexY = static_cast<TcodeGrandeur>(IndexNom("x"));
    m.indexX = static_cast<TcodeGrandeur>(IndexNom("t"));
    m.genreC = g_fonction;
    m.depend.set(111);
    m.depend.set(112);
    m.Lineaire = true;
    return m;
  }
};

// y = a*x + b with x in s and y in m: b in m, a in m/s.
TEST_F(UniteParamTest, ModeleAffine) {
  Pelement arbre = modeleAffine();
  CalculUniteParamModeles({vue(arbre)});
  EXPECT_TRUE(b->Correct);
  EXPECT_TRUE(memesDimensions(*b, {1}));
  EXPECT_TRUE(a->Correct);
  EXPECT_TRUE(memesDimensions(*a, {1, 0, -1}));
  EXPECT_FALSE(a->Adaptable);
  EXPECT_EQ(b->nomUnite(), "m");
  LibereElement(arbre);
  // Reset: empty, correct, not typed.
  ReinitUniteParam();
  EXPECT_EQ(a->nomUnite(), "");
  EXPECT_TRUE(a->Correct);
  EXPECT_FALSE(a->UniteDonnee);
}

// A model holding a mismatch marks every parameter of that model incorrect.
TEST_F(UniteParamTest, ModeleIncoherent) {
  // a*t + b + (x + 2)
  Pelement arbre = ElementOperateur(
      opPlus, modeleAffine(), ElementOperateur(opPlus, ElementGrandeur(x), ElementNombre(2)));
  // The mismatch is found by the upward inference of the inner sum.
  TuniteCalc u;
  EXPECT_THROW(u.CalcUnite(arbre->OperD), EUniteError);
  // a*(x+2): the product reads an incorrect factor.
  Pelement produit = ElementOperateur(
      opFois, ElementGrandeur(a), ElementOperateur(opPlus, ElementGrandeur(x), ElementNombre(2)));
  CalculUniteParamModeles({vue(produit)});
  EXPECT_FALSE(a->Correct);
  EXPECT_FALSE(b->Correct);
  LibereElement(produit);
  LibereElement(arbre);
}

// The upward rule: a parameter added to something takes its unit; RAND
// takes what the expression around it requires.
TEST_F(UniteParamTest, RegleDeLaSomme) {
  b->Adaptable = true;
  Pelement arbre = ElementOperateur(opMoins, ElementGrandeur(x), ElementGrandeur(b));
  TuniteCalc u;
  u.CalcUnite(arbre);
  EXPECT_TRUE(memesDimensions(u, {1}));
  EXPECT_TRUE(memesDimensions(*b, {1}));
  EXPECT_FALSE(b->Adaptable);
  LibereElement(arbre);
  arbre = ElementOperateur(opPlus, ElementGrandeur(x),
                           ElementFonction(TCodeFonction::aleatoire, ElementNombre(1)));
  TuniteCalc v;
  v.CalcUnite(arbre);
  EXPECT_TRUE(v.Correct);
  EXPECT_TRUE(memesDimensions(v, {1}));
  LibereElement(arbre);
  // Propagation through powers and functions: sqrt(a) = x gives a in m².
  arbre = ElementFonction(TCodeFonction::racine, ElementGrandeur(a));
  PropageUnite(arbre, *x);
  EXPECT_TRUE(memesDimensions(*a, {2}));
  LibereElement(arbre);
}

// The pendulum's law t = 2π·sqrt(x/a), x in m and t in s, written with
// SQRT or with the power 0,5: a parameter inside a root, its unit still
// unknown, takes what the root's result requires: a in m/s².
TEST_F(UniteParamTest, ParametreSousUneRacine) {
  for (const bool puissance : {false, true}) {
    SCOPED_TRACE(puissance ? "(x/a)^0,5" : "sqrt(x/a)");
    Pelement quotient = ElementOperateur(opDivise, ElementGrandeur(x), ElementGrandeur(a));
    Pelement racine = puissance ? ElementOperateur(opPuissance, quotient, ElementNombre(0.5))
                                : ElementFonction(TCodeFonction::racine, quotient);
    Pelement arbre = ElementOperateur(opFois, ElementNombre(2 * PI), racine);
    TmodeleUnite m = vue(arbre);
    m.indexY = static_cast<TcodeGrandeur>(IndexNom("t"));
    m.indexX = static_cast<TcodeGrandeur>(IndexNom("x"));
    m.Lineaire = false;
    m.depend.reset(112);
    NbreParametres[ParamNormal] = 1;
    CalculUniteParamModeles({m});
    EXPECT_TRUE(a->Correct);
    EXPECT_TRUE(memesDimensions(*a, {1, 0, -2}));
    EXPECT_FALSE(a->Adaptable);
    NbreParametres[ParamNormal] = 2;
    LibereElement(arbre);
  }
}

// A parameter read by two models takes the unit of the last model walked.
TEST_F(UniteParamTest, DeuxModeles) {
  Pelement m1 = ElementOperateur(opPlus, ElementGrandeur(x), ElementGrandeur(a));
  Pelement m2 = ElementOperateur(opPlus, ElementGrandeur(t), ElementGrandeur(a));
  TmodeleUnite v1 = vue(m1), v2 = vue(m2);
  v2.indexY = static_cast<TcodeGrandeur>(IndexNom("t"));
  v1.Lineaire = v2.Lineaire = false;
  CalculUniteParamModeles({v1, v2});
  EXPECT_TRUE(a->Correct);
  EXPECT_TRUE(memesDimensions(*a, {0, 0, 1}));
  LibereElement(m1);
  LibereElement(m2);
}

// The same read from the document's fit models.
TEST_F(UniteParamTest, DepuisLesModelesDuDocument) {
  CreeModeles();
  Tmodele& m = *modeles[1];
  m.calcul = modeleAffine();
  m.indexY = static_cast<TcodeGrandeur>(IndexNom("x"));
  m.indexX = static_cast<TcodeGrandeur>(IndexNom("t"));
  m.genreC = g_fonction;
  m.depend.set(111);
  m.depend.set(112);
  NbreModele = 1;
  CalculUniteParam();
  EXPECT_TRUE(memesDimensions(*a, {1, 0, -1}));
  EXPECT_TRUE(memesDimensions(*b, {1}));
  // A fitted-through-its-inverse parameter gets the inverse unit.
  parametreInverse[1] = true;
  CalculUniteParam();
  EXPECT_TRUE(memesDimensions(*a, {-1, 0, 1}));
  parametreInverse[1] = false;
  NbreModele = 0;
  LibereModeles();
}

// Units of the sheet's derivatives and quotients of prefixed quantities: x in
// km against t in ms. With the prefixes taken into account the values are
// computed in SI units and so are their units; without them the units keep
// the prefixes.
TEST_F(FeuilleTest, UnitesDeriveeEtQuotientPrefixes) {
  Tpage* p = pageTX(10, 1, [](double t) { return 2 * t; });
  Q("t")->setNomUnite("ms");
  Q("x")->setNomUnite("km");
  struct Attendu {
    const char* nom;
    const char* unite;
    int puissance;
    std::initializer_list<int> dimension;
    double valeur;  // on row 4
  };
  UniteSI = true;
  ASSERT_TRUE(compile({"v=DIFF(x,t)", "w=x/t", "a=DIFF2(x,t)"}).succes) << messageErreurCompile;
  for (const Attendu& e : {Attendu{"v", "m/s", 0, {1, 0, -1}, 2e6},
                           Attendu{"w", "m/s", 0, {1, 0, -1}, 2e6},
                           Attendu{"a", "m/s\u00B2", 0, {1, 0, -2}, 0}}) {
    const Tgrandeur* g = Q(e.nom);
    ASSERT_NE(g, nullptr) << e.nom;
    EXPECT_TRUE(g->Correct) << e.nom;
    EXPECT_EQ(g->nomUnite(), e.unite) << e.nom;
    EXPECT_EQ(g->puissance, e.puissance) << e.nom;
    EXPECT_TRUE(memesDimensions(*g, e.dimension)) << e.nom;
    EXPECT_NEAR(val(p, e.nom, 4), e.valeur, 1e-6) << e.nom;
  }
  // Without them a computed unit that is not imposed is shown from its
  // exponents and its power: km/ms reads Mm/s. A derivative is a slope,
  // written in the quantities' own units.
  UniteSI = false;
  ASSERT_TRUE(compile({"v=DIFF(x,t)", "w=x/t"}).succes) << messageErreurCompile;
  for (const Attendu& e : {Attendu{"v", "km/ms", 6, {1, 0, -1}, 2},
                           Attendu{"w", "Mm/s", 6, {1, 0, -1}, 2}}) {
    const Tgrandeur* g = Q(e.nom);
    ASSERT_NE(g, nullptr) << e.nom;
    EXPECT_TRUE(g->Correct) << e.nom;
    EXPECT_EQ(g->nomUnite(), e.unite) << e.nom;
    EXPECT_EQ(g->puissance, e.puissance) << e.nom;
    EXPECT_TRUE(memesDimensions(*g, e.dimension)) << e.nom;
    EXPECT_NEAR(val(p, e.nom, 4), e.valeur, 1e-9) << e.nom;
  }
}

// The derivative the tangent tool adds (IndexDerivee) and the sheet's DIFF
// are slopes: their unit is written in the quantities' own units and shown
// so at any power of ten (table header, axis), never re-prefixed.
TEST_F(FeuilleTest, DeriveeDansLesUnitesPropres) {
  struct Cas {
    const char* uniteX;
    const char* uniteY;
    const char* unite;
    const char* milliemes;  // NomAff(-3)
  };
  for (const Cas& c : {Cas{"mL", "", "mL\u207B\u00B9", "10\u207B\u00B3 mL\u207B\u00B9"},
                       Cas{"s", "m/s", "m.s\u207B\u00B2", "10\u207B\u00B3 m.s\u207B\u00B2"},
                       Cas{"cm", "cm", "", "10\u207B\u00B3"}}) {
    SCOPED_TRACE(std::string(c.uniteY) + " / " + c.uniteX);
    TearDown();
    SetUp();
    pageTX(10, 1, [](double t) { return 3 + 0.004 * t; });
    Q("t")->setNomUnite(c.uniteX);
    Q("x")->setNomUnite(c.uniteY);
    const TcodeGrandeur k = IndexDerivee(Q("x"), Q("t"), false, true);
    ASSERT_LT(k, NbreGrandeurs);
    Tgrandeur* d = grandeurs[k];
    EXPECT_TRUE(d->Correct);
    EXPECT_EQ(d->nomUnite(), c.unite);
    EXPECT_EQ(d->NomAff(0), c.unite);
    EXPECT_EQ(d->NomAff(-3), c.milliemes);
  }
}
