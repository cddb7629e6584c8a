// The modelling panel's core: parameter steps, their auto-repeat, typed
// values, the panel's layout and the experimental initial values.
#include "document/compilateur.h"
#include "graph/annotations.h"
#include "graphwindow/aide_graphevariab.h"

namespace {

class PanneauTest : public GrapheVariabTest {
protected:
  void SetUp() override {
    GrapheVariabTest::SetUp();
    pageDe({"t", "y"}, {"s", "m"}, {suite(5, 0, 1), {1.1, 2.9, 5.2, 7.1, 8.8}});
    ajuste({"y=a*t+b"});
  }
};

// A timer that only records what it was asked.
class MinuterieFactice : public TminuterieRepetition {
public:
  void demarre(int ms) override {
    intervalle = ms;
    actif = true;
  }
  void arrete() override { actif = false; }
  int intervalle = 0;
  bool actif = false;
};

}  // namespace

// ">" then "<" gives the value back to the last bit of rounding; "±" twice
// exactly; "≪" and "≫" halve and double.
TEST_F(PanneauTest, PasDesBoutons) {
  f->traceAuto = false;
  const int k = numero("a");
  const double a0 = valeur("a");
  f->ModifParam(k, coeffPlus);
  EXPECT_NEAR(valeur("a"), a0 * 1.023, 1e-15 * a0);
  f->ModifParam(k, coeffMoins);
  EXPECT_NEAR(valeur("a"), a0, 4e-16 * std::abs(a0));
  f->ModifParam(k, coeffSigne);
  f->ModifParam(k, coeffSigne);
  const double apres = valeur("a");
  f->ModifParam(k, coeffSigne);
  f->ModifParam(k, coeffSigne);
  EXPECT_EQ(valeur("a"), apres);
  f->ModifParam(k, coeffMoinsRapide);
  f->ModifParam(k, coeffPlusRapide);
  EXPECT_EQ(valeur("a"), apres);
  EXPECT_TRUE(calculsPostes.empty());
  // With "Tracé auto. " the model curve follows: evaluation posted.
  f->traceAuto = true;
  f->ModifParam(k, coeffPlus);
  EXPECT_EQ(calculsPostes, (std::vector<TcodeCalcul>{TcodeCalcul::evalue}));
}

// A typed value that is not a number changes nothing; a number is taken and
// the evaluation posted.
TEST_F(PanneauTest, ValeurTapee) {
  const int k = numero("b");
  const double b0 = valeur("b");
  const struct {
    const char* texte;
    bool pris;
    double valeur;
  } cas[] = {{"abc", false, b0}, {"", false, b0}, {"2,5", true, 2.5}, {"1.5E-3", true, 1.5e-3}};
  for (const auto& c : cas) {
    calculsPostes.clear();
    EXPECT_EQ(f->ValideParam(k, c.texte, true), c.pris) << c.texte;
    EXPECT_DOUBLE_EQ(valeur("b"), c.valeur) << c.texte;
    EXPECT_EQ(calculsPostes.size(), c.pris ? 1u : 0u);
  }
}

// A button held one second steps at 400, 500 ... 1000 ms; the click on
// release adds one more step; a short click steps once.
TEST_F(PanneauTest, RepetitionAutomatique) {
  MinuterieFactice minuterie;
  TrepetitionParam repetition(minuterie);
  std::vector<int> instants;
  int maintenant = 0;
  repetition.applique = [&](int p, double coeff) {
    instants.push_back(maintenant);
    f->ModifParam(p, coeff);
  };
  f->traceAuto = false;
  const int k = numero("a");
  const double a0 = valeur("a");
  repetition.appui(k, coeffPlus);
  EXPECT_EQ(minuterie.intervalle, 400);
  // The timer fires while the button is held, until 1000 ms.
  int prochain = minuterie.intervalle;
  while (prochain <= 1000) {
    maintenant = prochain;
    repetition.tick(true);
    prochain = maintenant + minuterie.intervalle;
  }
  repetition.relache();
  f->ModifParam(k, coeffPlus);  // the button's own click on release
  EXPECT_EQ(instants, (std::vector<int>{400, 500, 600, 700, 800, 900, 1000}));
  EXPECT_FALSE(minuterie.actif);
  EXPECT_NEAR(valeur("a"), a0 * std::pow(1.023, 8), 1e-12 * std::abs(a0));
  // A tick that finds the button released stops the timer and steps nothing.
  instants.clear();
  repetition.appui(k, coeffPlus);
  repetition.tick(false);
  EXPECT_TRUE(instants.empty());
  EXPECT_FALSE(minuterie.actif);
}

// Heights of the panel: room for six parameter rows at least; a window too
// low for both parts gives each a third.
TEST(DimensionnePanneau, Hauteurs) {
  const struct {
    int disponible, lignes, fonte, parametres, ligne, panel1;
    int memo, hauteurParam;
  } cas[] = {
      {1000, 12, -12, 3, 30, 27, (16 * 12 * 5) / 4, 6 * 30 + 27},
      {1000, 0, 10, 8, 30, 27, (6 * 10 * 5) / 4, 9 * 30 + 27},
      {500, 12, 12, 3, 30, 27, 240, 500 - 240 - 76},
      {300, 12, 12, 3, 30, 27, 100, 100},
  };
  for (const auto& c : cas) {
    const THauteursPanneau h =
        DimensionnePanelModele(c.disponible, c.lignes, c.fonte, c.parametres, c.ligne, c.panel1);
    EXPECT_EQ(h.memo, c.memo) << c.disponible;
    EXPECT_EQ(h.parametres, c.hauteurParam) << c.disponible;
  }
}

// "Equa. diff." on a second-order model averages the derivative over the
// points around the start of the range, never past the page's last point.
TEST_F(GrapheVariabTest, EquaDiffValeursInitiales) {
  pageDe({"t", "x", "v"}, {"s", "m", "m/s"}, {{0, 1}, {2, 3}, {4, 6}});
  f->panneauModele = true;
  AjusteOrigine = true;  // the initial value of x is a parameter too
  f->setLignesModele({"x''=-k*x"});
  f->WMCalcul(TcodeCalcul::valide);
  ASSERT_TRUE(f->modelisation.etatModele.test(ModeleDefini)) << messageErreurCompile;
  if (modeles[1]->indexYp != IndexNom("v")) {
    // The derivative quantity is the model's own: give it values.
    const int yp = modeles[1]->indexYp;
    pages[1]->ValeurVar[static_cast<std::size_t>(yp)].resize(2);
    pages[1]->ValeurVar[static_cast<std::size_t>(yp)][0] = 4;
    pages[1]->ValeurVar[static_cast<std::size_t>(yp)][1] = 6;
  }
  f->InitEquaDiff();
  bool x0 = false, vx0 = false;
  for (int k = 1; k <= NbreParametres[ParamNormal]; ++k) {
    const double v = pages[1]->ValeurParam[ParamNormal][static_cast<std::size_t>(k)];
    const Tgrandeur* q = parametres[rangParam(ParamNormal)][static_cast<std::size_t>(k)];
    if (q == modeles[1]->calcul->varx) {
      EXPECT_DOUBLE_EQ(v, 2);
      x0 = true;
    }
    if (q == modeles[1]->calcul->vary) {
      EXPECT_DOUBLE_EQ(v, 5);  // mean of the two points, no read past the end
      vx0 = true;
    }
  }
  EXPECT_TRUE(x0);
  EXPECT_TRUE(vx0);
}

// The model title: confirmed, one framed text of the ticked models and
// parameters, reused at the next confirmation; cancelled, removed.
TEST_F(PanneauTest, TitreDuModele) {
  ASSERT_TRUE(pages[1]->ModeleCalcule);
  TgrapheKor& g = f->G(1);
  f->TitreModele(true, {true}, {false, true});
  ASSERT_EQ(g.Dessins.size(), 1u);
  EXPECT_EQ(g.Dessins[0]->Texte, (std::vector<std::string>{"%M1", "%P2"}));
  EXPECT_TRUE(g.Dessins[0]->avecCadre);
  EXPECT_EQ(g.Dessins[0]->hauteur, 4);
  EXPECT_EQ(g.Dessins[0]->pen.couleur, couleurModele(1));
  f->TitreModele(true, {true}, {true, true});
  ASSERT_EQ(g.Dessins.size(), 1u);
  EXPECT_EQ(g.Dessins[0]->Texte, (std::vector<std::string>{"%M1", "%P1", "%P2"}));
  // Parameters only while the page's model is computed.
  pages[1]->ModeleCalcule = false;
  f->TitreModele(true, {true}, {true, true});
  EXPECT_EQ(g.Dessins[0]->Texte, (std::vector<std::string>{"%M1"}));
  f->TitreModele(false, {}, {});
  EXPECT_TRUE(g.Dessins.empty());
}

// "RàZ": No to the first question and Yes to the second clears the model
// text and keeps the parameter values; Yes to the first resets them.
TEST_F(PanneauTest, RemiseAZero) {
  const double a = valeur("a");
  int question = 0;
  hooks().confirmation = [&](const std::string& m, int) {
    ++question;
    return question == 1 ? (m != "Remise à 1 des paramètres") : m == "Suppression de la modélisation";
  };
  f->RaZModele();
  EXPECT_EQ(question, 2);
  EXPECT_DOUBLE_EQ(valeur("a"), a);
  EXPECT_TRUE(f->modelisation.lignesModele.empty());
  EXPECT_TRUE(f->modelisation.etatModele.test(PasDeModele));
  EXPECT_TRUE(pages[1]->ModeleCalcule);
  question = 0;
  hooks().confirmation = [&](const std::string& m, int) {
    ++question;
    return m == "Remise à 1 des paramètres";
  };
  f->RaZModele();
  EXPECT_FALSE(pages[1]->ModeleCalcule);
  EXPECT_NE(valeur("a"), a);
}

// "Mise à jour" (WM_Calcul 1): the text compiled and the models announced;
// a straight line fitted at once while "Ajustage automatique des modèles
// linéaires" is on, any other model left uncomputed; a text without a fit
// model announced too; a text in error announces nothing.
TEST_F(GrapheVariabTest, MiseAJourDuModele) {
  pageDe({"t", "y"}, {"s", "m"}, {suite(5, 0, 1), {1.1, 2.9, 5.2, 7.1, 8.8}});
  f->panneauModele = true;
  const struct {
    std::vector<std::string> lignes;
    bool autoLin;
    bool defini, calcule, annonce;
  } cas[] = {
      {{"y=a*t+b"}, true, true, true, true},
      {{"y=a*t+b"}, false, true, false, true},
      {{"y=a*t^2+b"}, true, true, false, true},
      {{"' rien"}, true, false, false, true},
      {{"y a"}, true, false, false, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.lignes[0] + (c.autoLin ? " auto" : ""));
    AjustageAutoLin = c.autoLin;
    f->setLignesModele(c.lignes);
    pages[1]->ModeleCalcule = false;
    const std::size_t avant = compteMaj(MajModele);
    f->WMCalcul(TcodeCalcul::valide);
    EXPECT_EQ(f->modelisation.etatModele.test(ModeleDefini), c.defini);
    EXPECT_EQ(pages[1]->ModeleCalcule, c.calcule);
    EXPECT_EQ(pages[1]->ParamAjustes, c.calcule);
    EXPECT_EQ(compteMaj(MajModele), avant + (c.annonce ? 1 : 0));
  }
}

// "Modification du graphe selon modèle ?": the panel shown with its model
// keeps the graph; declined, the question waits for the panel to be shown
// again.
TEST_F(GrapheVariabTest, QuestionDuGrapheUneFoisParAffichage) {
  pageDe({"t", "y", "z"}, {"s", "m", "m"}, {suite(5, 0, 1), suite(5, 1, 2), suite(5, 3, 1)});
  slot(1, "t", "z");
  f->G(1).NbreOrdonnee = 1;
  journalHooks().reponseConfirmation = false;
  auto questions = [] {
    std::size_t n = 0;
    for (const auto& e : journalHooks().entrees)
      if (e.genre == TJournalHooks::Genre::confirmation && e.texte == messageModificationGraphe) ++n;
    return n;
  };
  auto compile = [&] {
    f->setLignesModele({"y=a*t+b"});
    f->WMCalcul(TcodeCalcul::valide);
  };
  f->setLignesModele({"y=a*t+b"});
  f->MajPanelModele(true);
  EXPECT_EQ(questions(), 0u);  // just shown: the graph the user chose stays
  compile();
  EXPECT_EQ(questions(), 1u);
  for (int k = 0; k < 3; ++k) compile();
  EXPECT_EQ(questions(), 1u);  // declined: not asked again
  EXPECT_EQ(f->G(1).coordonnee[1].nomY, "z");
  f->MajPanelModele(false);
  f->MajPanelModele(true);
  compile();
  compile();
  EXPECT_EQ(questions(), 2u);
  // Yes: graph 1 shows the model.
  journalHooks().reponseConfirmation = true;
  f->MajPanelModele(true);
  compile();
  compile();
  EXPECT_EQ(questions(), 3u);
  EXPECT_EQ(f->G(1).coordonnee[1].nomY, "y");
}

// Shown, the panel compiles a model text not yet compiled and "Tracé auto. "
// follows graph 1's manual option.
TEST_F(GrapheVariabTest, PanneauAfficheCompile) {
  pageDe({"t", "y"}, {"s", "m"}, {suite(5, 0, 1), suite(5, 1, 2)});
  f->setLignesModele({"y=a*t+b"});
  f->G(1).OptionModele.set(OmManuel);
  f->MajPanelModele(true);
  EXPECT_TRUE(f->panneauModele);
  EXPECT_TRUE(f->modelisation.etatModele.test(ModeleDefini));
  EXPECT_FALSE(f->traceAuto);
  f->MajPanelModele(false);
  EXPECT_FALSE(f->panneauModele);
}

// "Angles": the question names the other unit; Yes switches the document's
// angles and announces the new values (code 2, argument 805).
TEST_F(GrapheVariabTest, BoutonAngles) {
  pageDe({"t", "y"}, {"s", "m"}, {suite(5, 0, 1), suite(5, 1, 2)});
  const struct {
    bool degre, reponse;
    const char* question;
    bool apres;
  } cas[] = {{false, false, "Angles en degré", false},
             {false, true, "Angles en degré", true},
             {true, true, "Angles en radian", false}};
  for (const auto& c : cas) {
    AngleEnDegre = c.degre;
    journalHooks().reponseConfirmation = c.reponse;
    const std::size_t avant = compteMaj(MajValeur);
    f->TrigoBtnClick();
    EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::confirmation), c.question);
    EXPECT_EQ(AngleEnDegre, c.apres);
    EXPECT_EQ(compteMaj(MajValeur), avant + (c.reponse ? 1 : 0));
  }
  // With a data window, the switch is its own.
  std::vector<bool> demandes;
  f->rappels.changeAngle = [&](bool d) { demandes.push_back(d); };
  AngleEnDegre = false;
  journalHooks().reponseConfirmation = true;
  f->TrigoBtnClick();
  EXPECT_EQ(demandes, std::vector<bool>{true});
}

// "Zoom ar.": a drawn graph zoomed out (its scale no longer automatic) and
// repainted; nothing on a graph not drawn. (The doubling itself is the
// graph's, checked on the window.)
TEST_F(GrapheVariabTest, ZoomArriere) {
  pageDessinee(5);
  TgrapheKor& g = f->G(1);
  const double a = g.monde[0].a;
  redessins.clear();
  EXPECT_TRUE(f->ZoomArriere());
  EXPECT_DOUBLE_EQ(g.monde[0].a, a / 2);
  EXPECT_TRUE(g.useZoom);
  EXPECT_TRUE(g.modif.test(gmEchelle));
  EXPECT_EQ(redessins, std::vector<int>{1});
  g.grapheOK = false;
  EXPECT_FALSE(f->ZoomArriere());
}

// A failed fit leaves the page without a model curve: the previous model's
// curve is not built again.
TEST_F(GrapheVariabTest, AjustementEchoueSansCourbeModele) {
  pageDe({"t", "y"}, {"s", "m"}, {suite(5, 0, 1), {1.1, 2.9, 5.2, 7.1, 8.8}});
  slot(1, "t", "y");
  f->G(1).NbreOrdonnee = 1;
  ajuste({"y=a*t+b"});
  ASSERT_TRUE(pages[1]->ModeleCalcule);
  construit();
  auto courbeModele = [this] {
    for (const auto& c : f->G(1).courbes)
      if (c->IndexModele == 1 && !c->CourbeExp) return true;
    return false;
  };
  EXPECT_TRUE(courbeModele());
  ajuste({"y=a*sqrt(t-b)"});
  EXPECT_FALSE(erreurs.empty());
  EXPECT_FALSE(pages[1]->ModeleCalcule);
  construit();
  EXPECT_FALSE(courbeModele());
}
