// The commands of the variables graph window around its coordinates,
// manual scale and position-saving dialogs: what the dialogs are given,
// what their answers do to the current graph, the state of the "Manuel"
// and "Auto" buttons, and when the residual items are offered.
#include <algorithm>

#include "document/compilateur.h"
#include "graph/annotations.h"
#include "graph/equivalences.h"
#include "graph/stylesgraphe.h"
#include "graphwindow/aide_graphevariab.h"
#include "graphwindow/positioncurseur.h"

namespace {

class CommandesDialoguesTest : public GrapheVariabTest {
protected:
  void SetUp() override {
    GrapheVariabTest::SetUp();
    pageDe({"t", "y", "z"}, {"s", "m", "m"}, {suite(5, 0, 1), {1.1, 2.9, 5.2, 7.1, 8.8}, suite(5, 1, 2)});
  }
  void annotation(TgrapheKor& g) { g.Dessins.push_back(std::make_unique<Tdessin>(&g)); }
};

}  // namespace

// Nothing is opened on a graph that is not built.
TEST_F(CommandesDialoguesTest, GrapheNonConstruit) {
  TcoordonneesPhys d;
  TzoomManuel z;
  EXPECT_FALSE(f->PrepareCoordonnees(d));
  EXPECT_FALSE(f->PrepareZoomManuel(z));
  construit();
  EXPECT_TRUE(f->PrepareCoordonnees(d));
  EXPECT_EQ(d.Agraphe, &f->G(1));
  EXPECT_FALSE(d.ListeConst);
  EXPECT_EQ(d.Transfert.nomY[1], "y");
  EXPECT_TRUE(f->PrepareZoomManuel(z));
  EXPECT_EQ(z.Echelle, &f->G(1));
}

// OK: the new ordinate drawn at the next paint; the annotations go when
// slot 1 changed its quantities while the limits were not imposed.
TEST_F(CommandesDialoguesTest, OKEcritLeGraphe) {
  const struct {
    const char* y;
    bool imposees;
    std::size_t annotations;
  } cas[] = {{"y", false, 1}, {"z", false, 0}, {"z", true, 1}};
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.y) + (c.imposees ? " imposées" : ""));
    TgrapheKor& g = f->G(1);
    g.Dessins.clear();
    slot(1, "t", "y");
    construit();
    annotation(g);
    g.useDefaut = c.imposees;
    f->Curseur = curZoomAv;
    redessins.clear();
    TcoordonneesPhys d;
    ASSERT_TRUE(f->PrepareCoordonnees(d));
    d.FormActivate();
    d.ChoixY(d.ListeVar.IndexOf(c.y));
    d.OKBtnClick();
    EXPECT_FALSE(f->AppliqueCoordonnees(d));
    EXPECT_EQ(g.coordonnee[1].nomY, c.y);
    EXPECT_TRUE(g.modif.test(gmXY));
    EXPECT_EQ(f->Curseur, curSelect);
    EXPECT_TRUE(f->orthoAverifier);
    EXPECT_EQ(g.Dessins.size(), c.annotations);
    EXPECT_EQ(redessins, std::vector<int>{1});
    construit();
    ASSERT_FALSE(g.courbes.empty());
    EXPECT_EQ(g.courbes[0]->varY->nom, c.y);
  }
}

// Graph 2 hands its point step and options to graph 1 and to new graphs.
TEST_F(CommandesDialoguesTest, DeuxiemeGraphe) {
  construit(2);
  f->indexGrCourant = 2;
  TcoordonneesPhys d;
  ASSERT_TRUE(f->PrepareCoordonnees(d));
  d.FormActivate();
  d.grille.coche = true;
  d.pasPoint = 3;
  d.OKBtnClick();
  f->AppliqueCoordonnees(d);
  EXPECT_EQ(f->G(1).PasPoint, 3);
  EXPECT_TRUE(OptionGrapheDefaut.test(OgQuadrillage));
}

// "&Sans modélisation" ends the modelling when the panel is open.
TEST_F(CommandesDialoguesTest, SansModelisation) {
  ajuste({"y=a*t+b"});
  ASSERT_GT(NbreModele, 0);
  construit();
  TcoordonneesPhys d;
  ASSERT_TRUE(f->PrepareCoordonnees(d));
  EXPECT_TRUE(d.modeleEnCours);
  EXPECT_TRUE(d.modelePermis);
  d.FormActivate();
  // Kept: the modelling goes on.
  d.OKBtnClick();
  EXPECT_FALSE(f->AppliqueCoordonnees(d));
  EXPECT_GT(NbreModele, 0);
  ASSERT_TRUE(f->PrepareCoordonnees(d));
  d.FormActivate();
  d.SansModelisationClick();
  d.OKBtnClick();
  EXPECT_TRUE(f->AppliqueCoordonnees(d));
  EXPECT_EQ(NbreModele, 0);
  EXPECT_TRUE(f->modelisation.etatModele.none());
}

// The orthonormal warning is shown once after the coordinates dialog, and
// never without it.
TEST_F(CommandesDialoguesTest, VerifierOrthonorme) {
  construit();
  TgrapheKor& g = f->G(1);
  auto ortho = [&] {
    g.verifierOrtho = true;
    const auto m = f->ApresPeinture(1);
    return std::count(m.begin(), m.end(), std::string(messageVerifierOrtho));
  };
  EXPECT_EQ(ortho(), 0);
  f->orthoAverifier = true;
  EXPECT_EQ(ortho(), 1);
  EXPECT_FALSE(f->orthoAverifier);
  EXPECT_EQ(ortho(), 0);
}

// The manual scale: OK blocks it, "Echelle &Auto." releases it, Cancel
// leaves it; the buttons tell which.
TEST_F(CommandesDialoguesTest, EchelleManuelle) {
  construit();
  TgrapheKor& g = f->G(1);
  TzoomManuel z;
  ASSERT_TRUE(f->PrepareZoomManuel(z));
  g.monde[0].defini = true;
  g.monde[1].defini = true;
  z.FormActivate();
  ASSERT_TRUE(z.StockeCellule(1, 2, "-10"));
  ASSERT_TRUE(z.StockeCellule(2, 2, "20"));
  z.OKBtnClick();
  redessins.clear();
  f->AppliqueZoomManuel(mrOk);
  EXPECT_EQ(redessins, std::vector<int>{1});
  EXPECT_TRUE(g.monde[0].defini);
  EXPECT_TRUE(g.modif.test(gmEchelle));
  EXPECT_DOUBLE_EQ(g.monde[1].minDefaut, -10);
  auto e = f->EtatBoutonsEchelle(1);
  EXPECT_TRUE(e.bloque);
  EXPECT_EQ(e.hintManuel, "Echelle bloquée|Modification de l'échelle ou déblocage de celle-ci");
  EXPECT_EQ(e.hintAuto, "Echelle bloquée => retour à l'échelle automatique");
  redessins.clear();
  f->AppliqueZoomManuel(mrCancel);
  EXPECT_TRUE(redessins.empty());
  EXPECT_EQ(z.ZoomAutoClick(), mrNo);
  f->AppliqueZoomManuel(mrNo);
  EXPECT_FALSE(g.monde[0].defini);
  e = f->EtatBoutonsEchelle(1);
  EXPECT_FALSE(e.bloque);
  EXPECT_EQ(e.hintManuel, "Echelle manuelle|Définition manuelle de l'échelle et blocage de celle-ci");
  EXPECT_EQ(e.hintAuto, "Echelle automatique");
}

// The modelling options dialog: given the window's pages' independence; its
// OK keeps the new one in the window and the compiler, redraws the current
// graph's model options and computes the model again.
TEST_F(CommandesDialoguesTest, OptionsDeModelisation) {
  for (const bool independantes : {true, false}) {
    SCOPED_TRACE(independantes);
    f->indexGrCourant = 2;
    f->modelePagesIndependantes = !independantes;
    modeleParPage = !independantes;
    ToptionsModeleDlg d;
    f->PrepareOptionsModele(d);
    EXPECT_EQ(d.pagesIndependantes, !independantes);
    d.pagesIndependantes = independantes;
    f->G(2).modif.reset();
    redessins.clear();
    calculsPostes.clear();
    f->AppliqueOptionsModele(d);
    EXPECT_EQ(f->modelePagesIndependantes, independantes);
    EXPECT_EQ(modeleParPage, independantes);
    EXPECT_TRUE(f->G(2).modif.test(gmOptions));
    EXPECT_FALSE(f->G(1).modif.test(gmOptions));
    EXPECT_EQ(redessins, std::vector<int>{2});
    EXPECT_EQ(calculsPostes, std::vector<TcodeCalcul>{TcodeCalcul::valide});
  }
}

// F10: the position saved is the tool's own: the crosshairs' quantity
// (cursor 1), the data cursors' (cursor 4), the current tangent's with its
// point and slope as the values, else the left axis's; other tools save
// nothing.
TEST_F(CommandesDialoguesTest, SauvePositionSelonOutil) {
  construit();
  TgrapheKor& g = f->G(1);
  Tgrandeur* t = grandeurs[static_cast<std::size_t>(IndexNom("t"))];
  Tgrandeur* y = grandeurs[static_cast<std::size_t>(IndexNom("y"))];
  Tgrandeur* z = grandeurs[static_cast<std::size_t>(IndexNom("z"))];
  g.monde[0].Axe = t;
  g.monde[1].Axe = t;
  g.CurseurOsc[1].grandeur = z;
  g.CurseurOsc[4].grandeur = y;
  Tequivalence tangente = EquivalenceVide();
  tangente.varY = y;
  tangente.ve = 2.5;
  tangente.phe = 6;
  tangente.pente = 1.75;
  const struct {
    Tcurseur outil;
    bool courante;
    Tgrandeur* attendue;
  } cas[] = {{curReticule, false, z},        {curReticuleModele, false, z}, {curReticuleData, false, y},
             {curReticuleDataNew, false, y}, {curEquivalence, false, t},    {curEquivalence, true, y},
             {curSelect, false, nullptr},    {curZoomAv, false, nullptr}};
  for (const auto& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.outil));
    f->Curseur = c.outil;
    g.EquivalenceCourante = c.courante ? &tangente : nullptr;
    g.valeurCurseur[coX] = g.valeurCurseur[coY] = g.valeurCurseur[coPente] = 0;
    TsauvePosition p;
    ASSERT_EQ(f->PrepareSauvePosition(p), c.attendue != nullptr);
    if (!c.attendue) continue;
    EXPECT_EQ(p.curseur, c.outil);
    EXPECT_EQ(p.graphe, &g);
    EXPECT_EQ(p.varX, t);
    EXPECT_EQ(p.varY, c.attendue);
    EXPECT_EQ(g.valeurCurseur[coPente], c.courante ? 1.75 : 0);
    EXPECT_EQ(g.valeurCurseur[coX], c.courante ? 2.5 : 0);
    EXPECT_EQ(g.valeurCurseur[coY], c.courante ? 6 : 0);
  }
  // Two crosshairs measure a gap.
  f->Curseur = curReticule;
  g.cCourant = 2;
  TsauvePosition p;
  ASSERT_TRUE(f->PrepareSauvePosition(p));
  EXPECT_TRUE(p.mesureEcart);
  // After OK the new constants are announced, the model kept.
  journalHooks().entrees.clear();
  f->AppliqueSauvePosition();
  EXPECT_EQ(compteMaj(MajGrandeur), 1u);
  EXPECT_TRUE(f->ajoutGrandeurGraphe);
}

// The residual items: one graph shown and model 1 fitted with its
// residuals' statistics.
TEST_F(CommandesDialoguesTest, ResidusPossibles) {
  slot(1, "t", "y");
  construit();
  EXPECT_FALSE(f->ResidusPossibles());
  ajuste({"y=a*t+b"});
  ASSERT_TRUE(pages[1]->ModeleCalcule);
  EXPECT_TRUE(f->ResidusPossibles());
  f->nbreGraphe = DeuxGrVert;
  EXPECT_FALSE(f->ResidusPossibles());
  f->nbreGraphe = UnGr;
  NbreModele = 0;
  EXPECT_FALSE(f->ResidusPossibles());
}
