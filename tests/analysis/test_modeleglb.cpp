// The fit of the parameters graph: laws over the pages against
// scipy.optimize.curve_fit (reference_ajustementglb.py, run once with
// Debian's python3-scipy 1.10), the refusals and the undetermined parameter.
#include "analysis/modeleglb.h"

#include <cmath>
#include <memory>
#include <random>

#include "document/aide_document.h"
#include "document/arbre.h"
#include "document/unitecalc.h"
#include "document/lexeur.h"
#include "document/modeles.h"
#include "numeric/lois.h"
#include "document/repertoire.h"
#include "document/texteparam.h"
#include "modelling/optionsmodele.h"
#include "numeric/fmath.h"
#include "document/aide_unites.h"

namespace {

const std::vector<double> longueurs = {0.20, 0.30, 0.40, 0.50, 0.60, 0.70, 0.80, 0.90};
const std::vector<double> periodes = {0.9012, 1.0968, 1.2711, 1.4163, 1.5573, 1.6764, 1.7985, 1.9011};
const std::vector<double> incertPeriodes = {0.010, 0.012, 0.010, 0.015, 0.020, 0.010, 0.025, 0.015};

class ModeleGlbTest : public DocumentTest {
protected:
  std::unique_ptr<TmodelisationGlb> modelisation;
  TmodelisationGlb& mod() { return *modelisation; }
  void SetUp() override {
    DocumentTest::SetUp();
    CreeModeles();
    modelisation = std::make_unique<TmodelisationGlb>();
  }
  void TearDown() override {
    modelisation.reset();
    LibereModeles();
    DocumentTest::TearDown();
  }
  // The document again, empty, for the next case of a table.
  void recommence() {
    modelisation.reset();
    LibereModeles();
    RazCoeur();
    DemarreCoeur();
    CreeModeles();
    modelisation = std::make_unique<TmodelisationGlb>();
  }
  // Per-page constants l and T, one page per pendulum (the first n).
  void pendules(std::size_t n = 8, bool incertitudes = false) {
    const int il = AjouteExperimentale("l", Constante);
    const int iT = AjouteExperimentale("T", Constante);
    for (std::size_t i = 0; i < n; ++i) {
      Tpage* p = nouvellePage(1);
      p->ValeurConst[il] = longueurs[i];
      p->ValeurConst[iT] = periodes[i];
      p->IncertConst[iT] = incertitudes ? incertPeriodes[i] : 0;
    }
  }
  static int numero(const std::string& nom) {
    for (int k = 1; k <= nbreParamGlb(); ++k)
      if (parametreGlb(k)->nom == nom) return k;
    return -1;
  }
  static double valeur(const std::string& nom) { return parametreGlb(numero(nom))->valeurCourante; }
  static double incert(const std::string& nom) { return incertParamGlb[numero(nom)]; }
  void modele(const std::vector<std::string>& lignes) {
    mod().lignesModele = lignes;
    mod().CompileModele();
    ASSERT_TRUE(mod().etatModele.test(ModeleDefini)) << messageErreurCompile;
  }
  bool resultatContient(const std::string& t) {
    for (const auto& l : mod().resultat)
      if (l.texte.find(t) != std::string::npos) return true;
    return false;
  }
  static bool erreur(const std::string& m) {
    for (const auto& e : journalHooks().entrees)
      if (e.genre == TJournalHooks::Genre::erreur && e.texte == m) return true;
    return false;
  }
};

void prochesRel(double v, double ref, double tol) { EXPECT_NEAR(v, ref, std::fabs(ref) * tol) << ref; }

}  // namespace

// T = 2π√(l/g) over eight pages, unweighted and weighted by the
// uncertainties of T, against curve_fit (absolute_sigma for the chi-square).
TEST_F(ModeleGlbTest, PenduleCommeCurveFit) {
  const struct {
    bool chi2;
    double g, ug;
  } cas[] = {
      {false, 9.8022413736000011, 0.01424071789258761},
      {true, 9.8075500108051621, 0.062995945873283013},
  };
  for (const auto& c : cas) {
    recommence();
    pendules(8, c.chi2);
    AvecChi2 = c.chi2;
    modele({"T(l)=2*pi*sqrt(l/g)"});
    ASSERT_EQ(nbreParamGlb(), 1);
    EXPECT_TRUE(mod().Modelise(true));
    EXPECT_EQ(mod().Chi2ActifGlb, c.chi2);
    EXPECT_TRUE(ParamAjustesGlb);
    prochesRel(valeur("g"), c.g, 1e-8);
    prochesRel(incert("g"), c.ug, 1e-6);
    EXPECT_NEAR(incert95ParamGlb[1] / incert("g"), StudentT95(7), 1e-12);
    // The model's value on each page.
    for (int i = 1; i <= 8; ++i)
      EXPECT_NEAR(pages[i]->ValeurTheoriqueGlb[1], 2 * M_PI * std::sqrt(longueurs[i - 1] / valeur("g")), 1e-12);
    mod().MajResultat();
    EXPECT_TRUE(resultatContient("Incertitude-type"));
    EXPECT_TRUE(resultatContient(c.chi2 ? "Chi2/(N-p)=" : "Ecart-type sur T"));
  }
}

// A straight line: both parameters as curve_fit, and the fit from 1 and 1
// ends on the second iteration (the first step lands on the minimum; a
// typed line without values starts from its estimate, the minimum).
TEST_F(ModeleGlbTest, DroiteEnDeuxIterations) {
  pendules();
  modele({"T(l)=a*l+b"});
  EXPECT_TRUE(mod().etatModele.test(ModeleLineaire));
  for (int k = 1; k <= 2; ++k) parametreGlb(k)->valeurCourante = 1.0;
  EXPECT_TRUE(mod().Modelise(true));
  EXPECT_EQ(mod().iterations, 2);
  prochesRel(valeur("a"), 1.4124642844729403, 1e-8);
  prochesRel(valeur("b"), 0.67548214323235989, 1e-8);
  prochesRel(incert("a"), 0.059158543703505137, 1e-6);
  prochesRel(incert("b"), 0.035247770454471757, 1e-6);
}

// Active pages not more than the parameters: "Trop de paramètres" and
// nothing computed; one more page and it fits.
TEST_F(ModeleGlbTest, TropDeParametres) {
  for (const auto& [n, refuse] : {std::pair{3, true}, std::pair{4, false}}) {
    recommence();
    pendules(static_cast<std::size_t>(n));
    modele({"T(l)=a*l*l+b*l+c"});
    journalHooks().entrees.clear();
    mod().ModeleCalcule = false;
    ParamAjustesGlb = false;
    mod().Modelise(true);
    EXPECT_EQ(erreur(messageTropDeParametres), refuse) << n;
    EXPECT_EQ(mod().ModeleCalcule, !refuse) << n;
    EXPECT_EQ(ParamAjustesGlb, !refuse) << n;
  }
}

// An inactive page leaves the sums: two pages off a line of six.
TEST_F(ModeleGlbTest, PagesInactivesHorsDesSommes) {
  pendules(6);
  pages[2]->ValeurConst[IndexNom("T")] = 100;
  pages[2]->Active = false;
  modele({"T(l)=a*l+b"});
  EXPECT_TRUE(mod().Modelise(true));
  EXPECT_LT(valeur("a"), 2);
  EXPECT_EQ(modelesGlb[1]->NbrePointsModele, 3);
}

// Two parameters that only appear as their product: the normal matrix is
// singular. The fit says which one is undetermined, gives it no
// uncertainty, and fits the other.
TEST_F(ModeleGlbTest, ParametreIndetermine) {
  pendules();
  modele({"T(l)=a*b*l"});
  journalHooks().entrees.clear();
  EXPECT_TRUE(mod().Modelise(true));
  EXPECT_TRUE(mod().indetermine[2]);
  EXPECT_TRUE(std::isnan(incertParamGlb[2]));
  EXPECT_TRUE(std::isnan(static_cast<double>(parametreGlb(2)->IncertCourante)));
  EXPECT_TRUE(std::isfinite(incertParamGlb[1]));
  EXPECT_TRUE(std::isfinite(valeur("a")) && std::isfinite(valeur("b")));
  mod().MajResultat();
  EXPECT_TRUE(resultatContient(std::string(messageParametreIndetermine) + "b"));
}

// Simulation lines and parameter assignments are not fit models; lines
// without "=" and a fifth model are refused.
TEST_F(ModeleGlbTest, AnalyseDuTexte) {
  pendules(5);
  modele({"' comment", "T(l)=a*l+b", "T:=2*l", "a=3"});
  EXPECT_EQ(NbreModeleGlb, 1);
  EXPECT_EQ(NbreModeleSimulationGlb, 1);
  EXPECT_TRUE(mod().etatModele.test(SimulationDefinie));
  const struct {
    std::vector<std::string> lignes;
    std::string message;  // named by its line among several
    int debut;
  } cas[] = {
      {{"T(l)=a*l", "T l"}, std::string("Ligne 2 : ") + messageSyntaxeModele, 10},
      {{"T(l)=a*l", "T(l)=b*l", "T(l)=c*l", "T(l)=d*l", "T(l)=e*l"}, std::string("Ligne 5 : ") + messageMaxModeles, 40},
  };
  for (const auto& c : cas) {
    journalHooks().entrees.clear();
    mod().lignesModele = c.lignes;
    mod().CompileModele();
    EXPECT_FALSE(mod().etatModele.test(ModeleDefini));
    EXPECT_TRUE(erreur(c.message)) << c.message;
    EXPECT_EQ(mod().selectionDebut, c.debut);
    EXPECT_TRUE(mod().MajBtnActif);
  }
}

// A step too long is halved; a start whose first step only makes things
// worse stays where it was, without an error.
TEST_F(ModeleGlbTest, DemiPasEtRetourAuDepart) {
  pendules();
  modele({"T(l)=2*pi*sqrt(l/g)"});
  parametreGlb(1)->valeurCourante = 0.05;
  journalHooks().entrees.clear();
  EXPECT_TRUE(mod().Modelise(true));
  prochesRel(valeur("g"), 9.8022413736000011, 1e-8);
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 0u);
}

// A start where the second step runs along a nearly flat slope (cos(a)
// near its maximum): the full step is far too long and the sum grows at the
// first halvings, but the step is a descent direction and the halvings go
// on until the sum falls; the fit then reaches cos(a) = 0,5 with no message.
TEST_F(ModeleGlbTest, DemiPasJusquAUneBaisse) {
  const int il = AjouteExperimentale("l", Constante);
  const int iT = AjouteExperimentale("T", Constante);
  for (int i = 0; i < 5; ++i) {
    Tpage* p = nouvellePage(1);
    p->ValeurConst[il] = 0.2 * (i + 1);
    p->ValeurConst[iT] = 0.1 * (i + 1);
  }
  AngleEnDegre = false;
  modele({"T(l)=cos(a)*l"});
  parametreGlb(1)->valeurCourante = 2.59165;
  ParamAjustesGlb = false;
  mod().ModeleCalcule = false;
  journalHooks().entrees.clear();
  EXPECT_TRUE(mod().Modelise(true));
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 0u);
  EXPECT_TRUE(ParamAjustesGlb);
  EXPECT_TRUE(mod().ModeleCalcule);
  EXPECT_NEAR(std::cos(valeur("a")), 0.5, 1e-9);
}

// A negative amplitude is reported positive, the phase shifted by π.
TEST_F(ModeleGlbTest, SinusoideNormalisee) {
  const int ix = AjouteExperimentale("x", Constante);
  const int iy = AjouteExperimentale("y", Constante);
  for (int i = 0; i < 12; ++i) {
    Tpage* p = nouvellePage(1);
    p->ValeurConst[ix] = i * 0.5;
    p->ValeurConst[iy] = -2 * std::sin(1.3 * i * 0.5 + 0.4);
  }
  modele({"y(x)=A*sin(w*x+phi)"});
  ASSERT_TRUE(modelesGlb[1]->IsSinusoide);
  parametreGlb(numero("A"))->valeurCourante = -1.8;
  parametreGlb(numero("w"))->valeurCourante = 1.28;
  parametreGlb(numero("phi"))->valeurCourante = 0.5;
  EXPECT_TRUE(mod().Modelise(true));
  EXPECT_NEAR(valeur("A"), 2, 1e-8);
  EXPECT_NEAR(valeur("phi"), 0.4 + M_PI - 2 * M_PI, 1e-8);
}

// The steps of the parameter rows.
TEST_F(ModeleGlbTest, PasDesParametres) {
  pendules();
  modele({"T(l)=a*l+b"});
  parametreGlb(1)->valeurCourante = 2;
  EXPECT_TRUE(mod().ModifieParam(1, 1.023));
  EXPECT_DOUBLE_EQ(valeur("a"), 2.046);
  mod().modeleEnCours = true;
  EXPECT_FALSE(mod().ModifieParam(1, 2));
  mod().modeleEnCours = false;
  EXPECT_TRUE(mod().ValideParam(2, "3"));
  EXPECT_FALSE(mod().ValideParam(2, "abc"));
  EXPECT_EQ(mod().AfficheParametres().size(), 2u);
}

// NIST StRD BoxBOD (y = b1*(1-exp(-b2*x)), six observations), one page per
// observation, from NIST's first start b1 = 1, b2 = 1. Gauss-Newton's first
// steps are far too long and it halves them until the sum falls;
// Levenberg-Marquardt shortens them through its trust region. Both reach
// NIST's certified values b1 = 213.80940889 ± 12.354515176, b2 =
// 0.54723748542 ± 0.10455993237 (the standard errors: residual variance
// over 6 - 2 degrees of freedom).
TEST_F(ModeleGlbTest, LevenbergOuGaussNewtonDepuisUnDepartLointain) {
  const double xs[] = {1, 2, 3, 5, 7, 10}, ys[] = {109, 149, 149, 191, 213, 224};
  for (const bool levenberg : {false, true}) {
    SCOPED_TRACE(levenberg ? "Levenberg-Marquardt" : "Gauss-Newton");
    recommence();
    const int ix = AjouteExperimentale("x", Constante);
    const int iy = AjouteExperimentale("y", Constante);
    for (int i = 0; i < 6; ++i) {
      Tpage* p = nouvellePage(1);
      p->ValeurConst[ix] = xs[i];
      p->ValeurConst[iy] = ys[i];
    }
    modele({"y(x)=b1*(1-exp(-b2*x))"});
    parametreGlb(numero("b1"))->valeurCourante = 1;
    parametreGlb(numero("b2"))->valeurCourante = 1;
    AjustementLevenberg = levenberg;
    ParamAjustesGlb = false;
    mod().ModeleCalcule = false;
    journalHooks().entrees.clear();
    mod().Modelise(true);
    AjustementLevenberg = false;
    EXPECT_TRUE(ParamAjustesGlb);
    EXPECT_TRUE(mod().ModeleCalcule);
    EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::erreur), 0u);
    EXPECT_LE(mod().iterations, 32);
    prochesRel(valeur("b1"), 213.80940889, 1e-7);
    prochesRel(valeur("b2"), 0.54723748542, 1e-7);
    prochesRel(incert("b1"), 12.354515176, 1e-6);
    prochesRel(incert("b2"), 0.10455993237, 1e-6);
  }
}

// A parameter's value read with its unit is the true value under every
// option and every prefix: τ = C·R with R in Ω, kΩ or MΩ gives C = 2,2 µF,
// and A = k·c with c in mol/L, mmol/L or µmol/L gives k = 0,0999 L/µmol
// (99,9 m³/mol). Without the prefixes taken into account the values are
// the typed ones: the unit keeps the prefix (s/kΩ); with them the values
// are SI and so is the unit.
TEST_F(ModeleGlbTest, UniteDesParametresAvecPrefixes) {
  struct Cas {
    const char *x, *y, *modele, *ux, *uy;
    double puissX;  // power of ten of X's unit
    double parametreSI;
    std::initializer_list<int> dimension;
  };
  const double C = 2.2e-6, k = 99.9;
  const Cas cas[] = {
      {"R", "tau", "tau(R)=C*R", "\u03A9", "s", 0, C, {-2, -1, 4, 2}},
      {"R", "tau", "tau(R)=C*R", "k\u03A9", "s", 3, C, {-2, -1, 4, 2}},
      {"R", "tau", "tau(R)=C*R", "M\u03A9", "s", 6, C, {-2, -1, 4, 2}},
      {"R", "tau", "tau(R)=C*R", "k\u03A9", "ms", 3, C, {-2, -1, 4, 2}},
      {"c", "A", "A(c)=k*c", "mol/L", "", 3, k, {3, 0, 0, 0, 0, -1}},
      {"c", "A", "A(c)=k*c", "mmol/L", "", 0, k, {3, 0, 0, 0, 0, -1}},
      {"c", "A", "A(c)=k*c", "\u00B5mol/L", "", -3, k, {3, 0, 0, 0, 0, -1}},
  };
  const double xs[] = {1, 2.2, 4.7, 10, 22};
  for (const bool si : {false, true})
    for (const Cas& c : cas) {
      SCOPED_TRACE(std::string(c.modele) + " " + c.ux + (si ? " avec préfixes" : " sans préfixes"));
      recommence();
      UniteSI = si;
      UnitParam = true;
      const int ix = AjouteExperimentale(c.x, Constante);
      const int iy = AjouteExperimentale(c.y, Constante);
      grandeurs[ix]->setNomUnite(c.ux);
      grandeurs[iy]->setNomUnite(c.uy);
      Tunite uy;
      uy.setNomUnite(c.uy);
      for (double x : xs) {
        Tpage* p = nouvellePage(1);
        p->ValeurConst[ix] = x;
        // y in its own unit for x in its own unit.
        p->ValeurConst[iy] = c.parametreSI * x * std::pow(10.0, c.puissX) / uy.coeffSI;
      }
      modele({c.modele});
      ASSERT_TRUE(mod().Modelise(true));
      const Tgrandeur* q = parametreGlb(1);
      ASSERT_TRUE(q->Correct);
      // The unit as shown, read back: its power of ten and its exponents.
      Tunite lue;
      lue.setNomUnite(q->nomUnite());
      ASSERT_TRUE(lue.Correct) << q->nomUnite();
      int i = 0;
      for (int d : c.dimension) EXPECT_EQ(lue.Dimension[static_cast<std::size_t>(i++)], d) << q->nomUnite();
      EXPECT_EQ(lue.puissance, q->puissance) << q->nomUnite();
      prochesRel(q->valeurCourante * lue.coeffSI, c.parametreSI, 1e-9);
      // What the sheet computes back from it (cx = y/k, on the last page)
      // is the page's x, read with its unit (SI with the prefixes taken
      // into account, the sheet's values being SI then).
      Pelement quotient = ElementOperateur(opDivise, ElementGrandeur(grandeurs[iy]), ElementGrandeur(parametreGlb(1)));
      TuniteCalc u;
      u.CalcUnite(quotient);
      LibereElement(quotient);
      const double yPage = pages[NbrePages]->ValeurConst[iy] * (si ? uy.coeffSI : 1.0);
      prochesRel(yPage / q->valeurCourante * (si ? 1.0 : u.coeffSI), xs[4] * std::pow(10.0, c.puissX), 1e-9);
      UniteSI = false;
    }
}

// Every parameter of the parameters graph read with its unit is its true
// value, over page parameters typed with prefixed units and the usual laws,
// with and without the prefixes taken into account.
TEST_F(ModeleGlbTest, ParametresLusAvecLeurUniteSurTousLesPrefixes) {
  struct Loi {
    const char* modele;  // y(x)=...; parameters p then q
    double (*f)(double x, double p, double q);
    int puissP;          // p's unit: y / x^puissP
    bool avecQ;          // q in y's unit (false: q in x's unit, or none)
    bool qEnX;
  };
  const Loi lois[] = {
      {"y(x)=p*x", [](double x, double p, double) { return p * x; }, 1, false, false},
      {"y(x)=p*x+q", [](double x, double p, double q) { return p * x + q; }, 1, true, false},
      {"y(x)=p*x^2", [](double x, double p, double) { return p * x * x; }, 2, false, false},
      {"y(x)=p/x", [](double x, double p, double) { return p / x; }, -1, false, false},
      {"y(x)=p*exp(-x/q)", [](double x, double p, double q) { return p * std::exp(-x / q); }, 0, false, true},
  };
  const char* unites[] = {"mL", "\u00B5mol/L", "k\u03A9", "ms", "mA", "km/h", "min", "s", "mV"};
  const double xs[] = {1, 2.2, 4.7, 10, 22};
  std::mt19937 alea(7);
  for (int tirage = 0; tirage < 30; ++tirage) {
    const Loi& loi = lois[static_cast<std::size_t>(tirage) % std::size(lois)];
    const char* ux = unites[std::uniform_int_distribution<std::size_t>(0, std::size(unites) - 1)(alea)];
    const char* uy = unites[std::uniform_int_distribution<std::size_t>(0, std::size(unites) - 1)(alea)];
    const UniteLue lx = litUniteSI(ux), ly = litUniteSI(uy);
    // True values in SI: p of the order of y/x^n on the pages, q of y or x.
    const double xMoyen = 5 * lx.facteur, yMoyen = 3 * ly.facteur;
    const double pSI = 0.7 * yMoyen / std::pow(xMoyen, loi.puissP), qSI = loi.qEnX ? 8 * lx.facteur : 0.4 * yMoyen;
    for (const bool si : {false, true}) {
      // (An exponential over SI values far from 1 is not reached from the
      // default start values: that law is drawn on the typed values.)
      if (si && loi.qEnX) continue;
      SCOPED_TRACE(std::string(loi.modele) + " x en " + ux + ", y en " + uy + (si ? ", avec préfixes" : ", sans préfixes"));
      recommence();
      UniteSI = si;
      UnitParam = true;
      const int ix = AjouteExperimentale("x", Constante);
      const int iy = AjouteExperimentale("y", Constante);
      grandeurs[ix]->setNomUnite(ux);
      grandeurs[iy]->setNomUnite(uy);
      for (double x : xs) {
        Tpage* p = nouvellePage(1);
        p->ValeurConst[ix] = x;
        p->ValeurConst[iy] = loi.f(x * lx.facteur, pSI, qSI) / ly.facteur;
      }
      modele({loi.modele});
      ASSERT_TRUE(mod().Modelise(true));
      const struct {
        const char* nom;
        double vrai;
        DimensionsSI dimension;
      } attendus[] = {{"p", pSI, ly.dimension + -loi.puissP * lx.dimension},
                      {"q", qSI, loi.qEnX ? lx.dimension : ly.dimension}};
      for (const auto& a : attendus) {
        const int n = numero(a.nom);
        if (n < 0) continue;
        const Tgrandeur* q = parametreGlb(n);
        SCOPED_TRACE(std::string(a.nom) + " en « " + q->nomUnite() + " »");
        EXPECT_TRUE(q->Correct);
        const UniteLue u = litUniteSI(q->nomUnite());
        ASSERT_TRUE(u.lue);
        EXPECT_EQ(u.dimension, a.dimension);
        prochesRel(q->valeurCourante * u.facteur, a.vrai, 1e-6);
      }
      UniteSI = false;
    }
  }
}
