// The option sheets of the coordinates dialog: the contrast of grey
// levels, the sheet a curve's options call for and what choosing another
// sheet removes, when velocities may be drawn, the indicator applied at
// once, the colouring of points, the details button and the page whose
// identification style is edited.
#include <cmath>

#include "aide_graphe.h"
#include "numeric/formatnombre.h"
#include "document/grandeur.h"
#include "document/indicateur.h"
#include "document/page.h"
#include "document/repertoire.h"
#include "document/tables.h"
#include "editing/moteur.h"
#include "graph/coordonneesgraphe.h"
#include "graph/couleurpoint.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"

using namespace aide_graphe;

namespace {

class RepresentationTest : public GrapheTest {
protected:
  TgrapheKor g;
  TcoordonneesPhys d;

  void SetUp() override { DemarreCoeur(); }
  void TearDown() override { RazCoeur(); }

  static void grandeur(const char* nom, const char* unite, TgenreGrandeur genre = Variable) {
    grandeurs[static_cast<std::size_t>(AjouteExperimentale(nom, genre))]->setNomUnite(unite);
  }
  // A velocity of the position quantity named position.
  static void vitesseDe(const char* nom, const char* position) {
    Tgrandeur* v = grandeurs[static_cast<std::size_t>(AjouteExperimentale(nom, Variable))];
    v->setNomUnite("m/s");
    v->GenreMecanique = gm_vitesse;
    v->nomVarPosition = position;
  }
  static Tpage* page(int n) {
    auto* p = new Tpage;
    ++NbrePages;
    p->Numero = NbrePages;
    pages[static_cast<std::size_t>(NbrePages)] = p;
    pageCourante = NbrePages;
    p->setNmes(n);
    return p;
  }
  // t (s), x and y (m), u (V), one page.
  void document() {
    grandeur("t", "s");
    grandeur("x", "m");
    grandeur("y", "m");
    grandeur("u", "V");
    page(10);
  }
  void slot(int s, const char* x, const char* y, int monde = 1) {
    TCoordonnee& c = g.coordonnee[static_cast<std::size_t>(s)];
    c.nomX = x;
    c.nomY = y;
    c.iMondeC = monde;
  }
  void active() {
    d.Transfert.AssignEntree(g);
    d.Agraphe = &g;
    d.FormActivate();
  }
  TtransfertGraphe& T() { return d.Transfert; }
};

}  // namespace

// The contrast track bar stores exp(position / 8) at OK and shows the
// rounded 8 ln(ExposantGris) at activation.
TEST_F(RepresentationTest, Contraste) {
  document();
  slot(1, "x", "y");
  const struct {
    int position;
    double exposant;
  } cas[] = {{-8, std::exp(-1.0)}, {0, 1.0}, {8, std::exp(1.0)}, {4, std::exp(0.5)}};
  for (const auto& c : cas) {
    active();
    d.NiveauGrisChange(c.position);
    d.OKBtnClick();
    EXPECT_DOUBLE_EQ(ExposantGris, c.exposant) << c.position;
    active();
    EXPECT_EQ(d.niveauGris, c.position);
  }
  // Out of range in the settings file: the bar stays within -8..8.
  ExposantGris = 1e6;
  active();
  EXPECT_EQ(d.niveauGris, 8);
  ExposantGris = 0;
  active();
  EXPECT_EQ(d.niveauGris, 0);
}

// The slot's options choose the sheet shown and press the details button;
// choosing another sheet takes off what belongs to the others.
TEST_F(RepresentationTest, Feuilles) {
  document();
  slot(1, "x", "y");
  OptionsXY = false;
  active();
  EXPECT_EQ(d.feuille, feuilleMecanique);
  EXPECT_FALSE(d.detail);
  EXPECT_EQ(d.texteDetail(), "Plus d'options");

  g.coordonnee[1].Trace.set(trIntensite);
  active();
  EXPECT_EQ(d.feuille, feuilleOptique);
  EXPECT_TRUE(d.detail);
  EXPECT_TRUE(d.contrasteVisible);
  EXPECT_EQ(d.texteDetail(), "Moins d'options");

  g.coordonnee[1].Trace.reset(trIntensite);
  g.monde[0].axeInverse = true;
  active();
  EXPECT_EQ(d.feuille, feuilleAstronomie);
  EXPECT_TRUE(d.axeXinverse.coche);
  // Another sheet: the inverted axes go.
  d.SelectFeuille(feuilleTexte);
  EXPECT_FALSE(T().AxeInverse[0]);
  // The astronomy boxes write at once and show their sheet.
  d.AxeYinverseClick(true);
  EXPECT_TRUE(T().AxeInverse[1]);
  EXPECT_EQ(d.feuille, feuilleAstronomie);

  // Velocity vectors leave when the text sheet is chosen, grey levels when
  // the mechanics sheet is.
  T().Trace[1].set(trVitesse).set(trAcceleration).set(trIntensite);
  d.SelectFeuille(feuilleMecanique);
  EXPECT_FALSE(T().Trace[1].test(trIntensite));
  EXPECT_TRUE(T().Trace[1].test(trVitesse));
  EXPECT_FALSE(T().AxeInverse[1]);
  d.SelectFeuille(feuilleTexte);
  EXPECT_FALSE(T().Trace[1].test(trVitesse));
  EXPECT_FALSE(T().Trace[1].test(trAcceleration));
  // Without the mechanics and optics modules, no details button.
  MenuPermisGraphe &= ~((1u << moduleVecteurs) | (1u << moduleNiveauGris));
  OptionsXY = true;
  active();
  EXPECT_FALSE(d.detailVisible);
  d.OKBtnClick();
  EXPECT_FALSE(OptionsXY);
}

// "Vitesse" needs two variables other than the first; the parameters
// graph has its own hint. Without velocity quantities a ticked vector
// trace is taken off when the curve is loaded.
TEST_F(RepresentationTest, VitessePossible) {
  document();
  grandeur("k", "m", Constante);
  const struct {
    const char* x;
    const char* y;
    bool permis;
  } cas[] = {{"x", "y", true}, {"t", "y", false}, {"x", "t", false}, {"x", "k", false}};
  for (const auto& c : cas) {
    slot(1, c.x, c.y);
    g.coordonnee[1].Trace.set(trVitesse);
    active();
    EXPECT_EQ(d.vitesse.permis, c.permis) << c.x << " " << c.y;
    EXPECT_EQ(d.acceleration.permis, c.permis);
    EXPECT_EQ(d.coordonneesIncorrectesVisible, !c.permis);
    EXPECT_EQ(d.hintVitesse, c.permis ? "" : hintCoordonneesIncorrectes);
    EXPECT_FALSE(d.vitesse.coche);
    EXPECT_FALSE(T().Trace[1].test(trVitesse));
  }
  // Velocities that exist: the box stays ticked.
  slot(1, "x", "y");
  vitesseDe("vx", "x");
  vitesseDe("vy", "y");
  g.coordonnee[1].Trace.set(trVitesse);
  ASSERT_NE(IndexVitesse("x"), GrandeurInconnue);
  active();
  EXPECT_TRUE(d.VitesseCalculee);
  EXPECT_TRUE(d.vitesse.coche);
  EXPECT_EQ(d.feuille, feuilleMecanique);
  // Without a maker of quantities, "Accélération" stays unticked.
  d.AccelerationClick(true);
  EXPECT_FALSE(d.acceleration.coche);
  EXPECT_FALSE(T().Trace[1].test(trAcceleration));
  EXPECT_TRUE(T().Trace[1].test(trVitesse));
  // The parameters graph.
  d.ListeConst = true;
  active();
  EXPECT_FALSE(d.vitesse.permis);
  EXPECT_EQ(d.hintVitesse, hintVitesseParametres);
}

// The maker is called with the slot's quantities and the box follows what
// exists afterwards.
TEST_F(RepresentationTest, VitesseCreee) {
  document();
  slot(1, "x", "y");
  active();
  std::vector<std::string> appels;
  d.creeCinematique = [&appels](const Tgrandeur& X, const Tgrandeur& Y, bool a) {
    appels.push_back(X.nom + Y.nom + (a ? "a" : "v"));
    if (IndexNom("vx") == GrandeurInconnue) {
      vitesseDe("vx", "x");
      vitesseDe("vy", "y");
    }
    return true;
  };
  d.VitesseClick(true);
  EXPECT_EQ(appels, std::vector<std::string>{"xyv"});
  EXPECT_TRUE(d.vitesse.coche);
  EXPECT_TRUE(T().Trace[1].test(trVitesse));
  EXPECT_TRUE(ModuleGraphePermis(moduleVecteurs));
  // Accelerations the maker could not make: unticked.
  d.AccelerationClick(true);
  EXPECT_FALSE(d.acceleration.coche);
  EXPECT_TRUE(d.vitesse.coche);
  d.VitesseClick(false);
  EXPECT_FALSE(T().Trace[1].test(trVitesse));
}

// The indicator applies at once to the graph and the current page, and
// stays so when the dialog is cancelled; its options write ZoneVirage.
TEST_F(RepresentationTest, Indicateur) {
  document();
  slot(1, "x", "y");
  RazIndicateurs();
  active();
  EXPECT_FALSE(d.chimiePermise);
  listeIndicateurs.AjouteStandard();
  ASSERT_GT(listeIndicateurs.Count(), 1);
  ZoneVirage = 1u << 1;
  active();
  EXPECT_TRUE(d.chimiePermise);
  ASSERT_EQ(static_cast<int>(d.itemsIndicateur.size()), listeIndicateurs.Count());
  const Tindicateur* deuxieme = listeIndicateurs.Item(1);
  EXPECT_EQ(d.itemsIndicateur[1], deuxieme->nom + " (" + FormatGeneral(deuxieme->pKa, 15, 1, separateurDecimal) + ")");
  EXPECT_EQ(d.optionsIndicateur, (std::array<bool, 3>{false, true, false}));
  int repeint = 0;
  d.indicateurChange = [&repeint] { ++repeint; };
  d.IndicateurChoix(1);
  d.IndicateurClick(true);
  EXPECT_EQ(g.indicateur, deuxieme);
  EXPECT_EQ(pages[1]->indicateurP, deuxieme);
  EXPECT_TRUE(T().Trace[1].test(trIndicateur));
  EXPECT_TRUE(d.indicateurListeVisible);
  EXPECT_EQ(repeint, 2);
  d.OptionIndicateurClick(0, true);
  d.OptionIndicateurClick(1, false);
  EXPECT_EQ(ZoneVirage, 1u);
  // Loaded again: the chemistry sheet is shown.
  g.coordonnee[1].Trace.set(trIndicateur);
  active();
  EXPECT_EQ(d.feuille, feuilleChimie);
  EXPECT_TRUE(d.indicateurCase.coche);
  EXPECT_EQ(d.indicateurChoisi, 1);
  d.OKBtnClick();
  EXPECT_EQ(T().indicateur, deuxieme);
}

// Points coloured by an expression of the page's quantities, by hue or by
// sign.
TEST_F(RepresentationTest, CouleurDesPoints) {
  document();
  slot(1, "x", "y");
  active();
  EXPECT_EQ(d.explicationCouleur, explicationSigne);
  EXPECT_TRUE(d.signeVisible);
  d.CouleurPointChange(" u ");
  d.CouleurSigneClick(false);
  EXPECT_EQ(T().couleurPoint[1], "u");
  EXPECT_EQ(T().codecouleur[1], tHue);
  EXPECT_EQ(d.explicationCouleur, explicationTeinte);
  EXPECT_TRUE(d.teinteVisible);
  EXPECT_FALSE(d.signeVisible);
  EXPECT_TRUE(d.CouleurPointValide());
  // An expression of the quantities, as the label says, is accepted.
  for (const char* bon : {"u/10", "(x-y)*2", "sqrt(t)"}) {
    journalHooks().entrees.clear();
    d.CouleurPointChange(bon);
    EXPECT_TRUE(d.CouleurPointValide()) << bon;
  }
  // A text that is no expression of them is refused with a message.
  for (const char* faux : {"w", "u+", "(u"}) {
    journalHooks().entrees.clear();
    d.CouleurPointChange(faux);
    EXPECT_FALSE(d.CouleurPointValide()) << faux;
    EXPECT_NE(journalHooks().dernier(TJournalHooks::Genre::erreur).find("Couleur des points"), std::string::npos);
  }
  d.CouleurPointChange("");
  EXPECT_TRUE(d.CouleurPointValide());
  d.CouleurPointChange("u");
  d.OKBtnClick();
  d.Transfert.AssignSortie(g);
  EXPECT_EQ(g.coordonnee[1].couleurPoint, "u");
  EXPECT_EQ(g.coordonnee[1].codeCouleur, tHue);
}

// The colour values of the points: a variable's column, or the
// expression's value at each row (NaN where it cannot be computed).
TEST_F(RepresentationTest, ValeursDeLaCouleurDesPoints) {
  document();
  Tpage& p = *pages[1];
  for (int i = 0; i < 10; ++i) {
    p.ValeurVar[static_cast<std::size_t>(IndexNom("u"))][static_cast<std::size_t>(i)] = i - 2;
    p.ValeurVar[static_cast<std::size_t>(IndexNom("x"))][static_cast<std::size_t>(i)] = 0.5 * i;
  }
  TVecteur v;
  ASSERT_TRUE(ValeursCouleurPoint(p, "u", 10, v));
  ASSERT_EQ(v.size(), 10u);
  EXPECT_EQ(v[3], 1);
  ASSERT_TRUE(ValeursCouleurPoint(p, "u/10+x", 10, v));
  ASSERT_EQ(v.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(v[static_cast<std::size_t>(i)], (i - 2) / 10.0 + 0.5 * i, 1e-15) << i;
  ASSERT_TRUE(ValeursCouleurPoint(p, "sqrt(u)", 10, v));
  EXPECT_TRUE(std::isnan(v[0]));
  EXPECT_EQ(v[6], 2);
  EXPECT_FALSE(ValeursCouleurPoint(p, "u+", 10, v));
  EXPECT_TRUE(v.empty());
}

// The page whose style is edited: wraps round, shows its comment or its
// number; with pages told apart by colour, pages 1 and 14 share an entry.
TEST_F(RepresentationTest, PageActive) {
  document();
  for (int p = 2; p <= 14; ++p) page(10);
  pages[3]->CommentaireP = "essai 3";
  pageCourante = 1;
  slot(1, "x", "y");
  active();
  EXPECT_EQ(d.pageActive, 1);
  EXPECT_EQ(d.textePageActive, "1/14");
  d.PagePrecedente();
  EXPECT_EQ(d.pageActive, 14);
  d.PageSuivante();
  d.PageSuivante();
  d.PageSuivante();
  EXPECT_EQ(d.textePageActive, "essai 3");
  d.SuperPagesClick(true);
  d.ReperePageChange(2);
  d.PageSuivante();  // page 4
  d.CouleurChange(clOlive);
  EXPECT_EQ(couleurPage[4], clOlive);
  d.PagePrecedente();
  d.PagePrecedente();
  d.PagePrecedente();  // page 1
  d.CouleurChange(clNavy);
  d.PagePrecedente();  // page 14
  EXPECT_EQ(d.couleur, clNavy);
  d.ReperePageChange(0);
  d.StyleChange(psDash);
  EXPECT_EQ(stylePage[static_cast<std::size_t>(IndiceStylePage(14))], psDash);
  EXPECT_EQ(stylePage[static_cast<std::size_t>(IndiceStylePage(1))], psDash);
  EXPECT_NE(T().Style[1], psDash);
}

// The step box only with details; OK writes 1 otherwise.
TEST_F(RepresentationTest, PasAvecDetails) {
  document();
  slot(1, "x", "y");
  g.coordonnee[1].Trace.set(trPoint);
  OptionsXY = true;
  active();
  EXPECT_TRUE(d.pasPointVisible);
  d.pasPoint = 3;
  d.DetailClick(false);
  EXPECT_FALSE(d.pasPointVisible);
  d.OKBtnClick();
  EXPECT_EQ(T().PasPoint, 1);
  EXPECT_FALSE(OptionsXY);
}
