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
  // a*t + b + (x + t): metres added to seconds.
  Pelement arbre = ElementOperateur(
      opPlus, modeleAffine(), ElementOperateur(opPlus, ElementGrandeur(x), ElementGrandeur(t)));
  // The mismatch is found by the upward inference of the inner sum.
  TuniteCalc u;
  EXPECT_THROW(u.CalcUnite(arbre->OperD), EUniteError);
  // a*(x+t): the product reads an incorrect factor.
  Pelement produit = ElementOperateur(
      opFois, ElementGrandeur(a), ElementOperateur(opPlus, ElementGrandeur(x), ElementGrandeur(t)));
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

// Units of everyday formulas, with and without the prefixes taken into
// account: a number added to a quantity takes the quantity's unit (and so
// does what is computed from the sum), a conversion factor gives the unit
// it converts to, and a unit the user typed is kept as typed.
TEST_F(FeuilleTest, UnitesDesFormulesCourantes) {
  struct Cas {
    const char* ligne;
    const char* nom;
    const char* unite;  // the unit's text
    std::initializer_list<int> dimension;
    TuniteSansDim genre;
  };
  const Cas cas[] = {
      {"ang1=Angle*pi/180", "ang1", "rad", {}, tuRadian},
      {"ang2=Angle*(pi/180)", "ang2", "rad", {}, tuRadian},
      {"ang3=pi*Angle/180", "ang3", "rad", {}, tuRadian},
      {"ang4=Angle/180*pi", "ang4", "rad", {}, tuRadian},
      {"adeg=ang1*180/pi", "adeg", "\u00B0", {}, tuDegre},
      {"ax=az-9.81", "ax", "m/s\u00B2", {1, 0, -2}, tuVide},
      {"ay=9.81+az", "ay", "m/s\u00B2", {1, 0, -2}, tuVide},
      {"vx=INTG(ax,t)", "vx", "m/s", {1, 0, -1}, tuVide},
      {"tj=HJD-2460300", "tj", "j", {0, 0, 1}, tuVide},
      {"td=HJDd-2460300", "td", "d", {0, 0, 1}, tuVide},
      {"Ve=V", "Ve", "mL", {3}, tuVide},
      {"V2=V+0.5", "V2", "mL", {3}, tuVide},
      {"V3=2*V", "V3", "mL", {3}, tuVide},
      {"V4=V/2", "V4", "mL", {3}, tuVide},
  };
  for (const bool si : {false, true}) {
    SCOPED_TRACE(si ? "préfixes pris en compte" : "préfixes non pris en compte");
    TearDown();
    SetUp();
    const struct {
      const char* nom;
      const char* unite;
    } variables[] = {{"t", "s"}, {"Angle", "\u00B0"}, {"az", "m/s\u00B2"}, {"HJD", "j"}, {"HJDd", "d"}, {"V", "mL"}};
    for (const auto& v : variables) G(AjouteExperimentale(v.nom, Variable))->setNomUnite(v.unite);
    Tpage* p = nouvellePage(5);
    for (int k = 0; k < 5; ++k)
      for (int c = 0; c < 6; ++c) p->ValeurVar[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)] = 2460300 * (c >= 3 && c <= 4) + k + c;
    lie(p->Numero);
    UniteSI = si;
    std::vector<std::string> lignes;
    for (const Cas& c : cas) lignes.push_back(c.ligne);
    {
      const TresultatFeuille r = compile(lignes);
      ASSERT_TRUE(r.succes) << r.message << " ligne " << r.ligne;
    }
    for (const Cas& c : cas) {
      const Tgrandeur* g = Q(c.nom);
      ASSERT_NE(g, nullptr) << c.ligne;
      EXPECT_TRUE(g->Correct) << c.ligne;
      // A typed unit with a prefix becomes its SI writing when the
      // prefixes are taken into account (its values are in SI units then).
      const std::string attendu = si && std::string(c.unite) == "mL" ? "m\u00B3" : c.unite;
      EXPECT_EQ(g->nomUnite(), attendu) << c.ligne;
      EXPECT_TRUE(memesDimensions(*g, c.dimension)) << c.ligne;
      EXPECT_EQ(g->sansDim, c.genre) << c.ligne;
    }
    UniteSI = false;
  }
}
