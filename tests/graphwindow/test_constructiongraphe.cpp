// Building a graph's curves from its ordinate slots and the document.
#include "document/indicateur.h"
#include "document/textemodele.h"
#include "graph/aide_peinture.h"
#include "graph/reglagestrace.h"
#include "graph/tracegraphe.h"
#include "graphwindow/aide_graphevariab.h"

namespace {

class ConstructionTest : public GrapheVariabTest {};

int compteTrace(const TgrapheKor& g, Ttrace t) {
  int n = 0;
  for (const auto& c : g.courbes)
    if (c->trace.test(t)) ++n;
  return n;
}

}  // namespace

// Without valid slots the second variable is drawn against the first, and a
// third experimental variable joins the left axis when its unit is the
// second's, the right axis otherwise.
TEST_F(ConstructionTest, CoordonneesParDefautSelonUnite) {
  const struct {
    const char* unite;
    int monde;
  } cas[] = {{"V", 1}, {"A", 2}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.unite);
    RazCoeur();
    DemarreCoeur();
    CreeModeles();
    f = std::make_unique<TgrapheVariab>();
    f->majFichierEnCours = false;
    pageDe({"t", "u", "w"}, {"s", "V", c.unite}, {suite(5, 0, 1), suite(5, 1, 1), suite(5, 2, 1)});
    construit();
    const TgrapheKor& g = f->G(1);
    ASSERT_EQ(g.NbreOrdonnee, 2);
    EXPECT_EQ(g.coordonnee[1].nomX, "t");
    EXPECT_EQ(g.coordonnee[1].nomY, "u");
    EXPECT_EQ(g.coordonnee[1].iMondeC, 1);
    EXPECT_EQ(g.coordonnee[2].nomY, "w");
    EXPECT_EQ(g.coordonnee[2].iMondeC, c.monde);
    EXPECT_EQ(g.courbes.size(), 2u);
    EXPECT_EQ(f->effets.abscisseCB, 0);
  }
}

// A variable named "Longitude" without valid slots gives the polar,
// orthonormal ephemeris graph of "Distance" drawn as points.
TEST_F(ConstructionTest, LongitudeDonneGraphePolaire) {
  pageDe({"Longitude", "Distance"}, {"°", "ua"}, {suite(4, 0, 90), suite(4, 1, 0.1)});
  // A slot naming a quantity that does not exist is dropped.
  slot(1, "Longitude", "inexistante");
  construit();
  const TgrapheKor& g = f->G(1);
  EXPECT_TRUE(g.OptionGraphe.test(OgPolaire));
  EXPECT_TRUE(g.OptionGraphe.test(OgOrthonorme));
  EXPECT_EQ(g.NbreOrdonnee, 1);
  EXPECT_EQ(g.coordonnee[1].nomY, "Distance");
  EXPECT_EQ(g.coordonnee[1].nomX, "Longitude");
  EXPECT_TRUE(g.coordonnee[1].Trace.test(trPoint));
  EXPECT_EQ(TaillePoint, 4);
  EXPECT_EQ(OrdreLissage, 3);
}

// Every kept ordinate on the "sans" world: ordinate 1 moves to the left axis.
TEST_F(ConstructionTest, OrdonneesSansAxeRamenees) {
  pageDe({"t", "u", "w"}, {"s", "V", "V"}, {suite(5, 0, 1), suite(5, 1, 1), suite(5, 2, 1)});
  slot(1, "t", "u", 3);
  slot(2, "t", "w", 3);
  construit();
  EXPECT_EQ(f->G(1).coordonnee[1].iMondeC, 1);
  EXPECT_EQ(f->G(1).coordonnee[2].iMondeC, 3);
  // One ordinate on another world: nothing moves.
  slot(1, "t", "u", 3);
  slot(2, "t", "w", 2);
  construit();
  EXPECT_EQ(f->G(1).coordonnee[1].iMondeC, 3);
}

// A per-page constant against a constant is one point; a variable against a
// constant a line over the page's points.
TEST_F(ConstructionTest, ConstantesPointOuLigne) {
  pageDe({"t", "u"}, {"s", "V"}, {suite(6, 0, 1), suite(6, 1, 1)});
  const int k = AjouteExperimentale("k", Constante);
  const int m = AjouteExperimentale("m", Constante);
  ConstruitListes();
  pages[1]->ValeurConst[static_cast<std::size_t>(k)] = 2.5;
  pages[1]->ValeurConst[static_cast<std::size_t>(m)] = 7;
  const struct {
    const char *x, *y;
    Ttrace trace;
    double y0;
  } cas[] = {{"k", "m", trPoint, 7}, {"t", "k", trLigne, 2.5}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.y);
    slot(1, c.x, c.y);
    for (int s = 2; s <= 6; ++s) slot(s, "", "");
    construit();
    const TgrapheKor& g = f->G(1);
    ASSERT_EQ(g.courbes.size(), 1u);
    const TCourbe& courbe = *g.courbes[0];
    EXPECT_TRUE(courbe.trace.test(c.trace));
    EXPECT_EQ(courbe.trace.count(), 1u);
    EXPECT_TRUE(courbe.Adetruire);
    ASSERT_EQ(courbe.valY.size(), 6u);
    EXPECT_DOUBLE_EQ(courbe.valY[5], c.y0);
  }
}

// A text ordinate gives the page's first curve its labels.
TEST_F(ConstructionTest, OrdonneeTexteDonneEtiquettes) {
  pageDe({"t", "u"}, {"s", "V"}, {suite(3, 0, 1), suite(3, 1, 1)});
  const int n = AjouteExperimentale("nom", Variable);
  grandeurs[static_cast<std::size_t>(n)]->fonct.genreC = g_texte;
  ConstruitListes();
  pages[1]->setTexteVar(n, 0, "un");
  pages[1]->setTexteVar(n, 2, "trois");
  slot(1, "t", "u");
  slot(2, "t", "nom");
  f->G(1).coordonnee[2].couleur = 0x0000FF;
  construit();
  const TgrapheKor& g = f->G(1);
  ASSERT_EQ(g.courbes.size(), 1u);
  EXPECT_TRUE(g.courbes[0]->trace.test(trTexte));
  EXPECT_EQ(g.courbes[0]->couleurTexte, 0x0000FFu);
  EXPECT_EQ(g.courbes[0]->texteC, (std::vector<std::string>{"un", "", "trois"}));
}

// The uncertainty marker is kept only when both quantities have
// uncertainties; otherwise the slot takes the marker of its number.
TEST_F(ConstructionTest, MarqueurIncertitude) {
  Tpage* p = pageDe({"t", "u"}, {"s", "V"}, {suite(4, 0, 1), suite(4, 1, 1)});
  slot(1, "t", "u");
  slot(2, "t", "u");
  f->G(1).coordonnee[2].Motif = mIncert;
  construit();
  EXPECT_EQ(f->G(1).coordonnee[2].Motif, mCercle);
  EXPECT_FALSE(f->effets.incertPermis);
  // With uncertainty expressions on both quantities the marker stays.
  Q("t")->IncertCalcA.expression = "0.1";
  Q("u")->IncertCalcA.expression = "0.2";
  incertitude(p, "t", 0.1);
  incertitude(p, "u", 0.2);
  f->G(1).coordonnee[2].Motif = mIncert;
  construit();
  if (IncertDefinie(*Q("u")) && IncertDefinie(*Q("t"))) {
    EXPECT_EQ(f->G(1).coordonnee[2].Motif, mIncert);
    EXPECT_TRUE(f->effets.incertPermis);
    EXPECT_FALSE(f->G(1).courbes[0]->incertY.empty());
  }
}

// Two models on one Y quantity each get their own experimental curve over
// their interval, in their model colour, and a model curve once computed.
TEST_F(ConstructionTest, DeuxModelesSurUnY) {
  pageDe({"t", "y"}, {"s", "m"}, {suite(10, 0, 1), {1, 3, 5, 7, 9, 10, 10.5, 11, 11.5, 12}});
  slot(1, "t", "y");
  ajuste({"y=a*t+b", "y=c*t+d"});
  ASSERT_TRUE(f->modelisation.etatModele.test(ModeleDefini));
  construit();
  const TgrapheKor& g = f->G(1);
  int experimentales = 0, modeles = 0;
  for (const auto& c : g.courbes) {
    if (c->CourbeExp && c->IndexModele > 0) {
      ++experimentales;
      EXPECT_EQ(c->Couleur, couleurModele(c->IndexModele));
    }
    if (!c->CourbeExp && c->IndexModele > 0) ++modeles;
  }
  EXPECT_EQ(experimentales, 2);
  EXPECT_EQ(modeles, pages[1]->ModeleCalcule ? 2 : 0);
  EXPECT_TRUE(f->effets.memoColore[1]);
  EXPECT_TRUE(f->effets.memoColore[2]);
  EXPECT_EQ(f->effets.couleurMemo[2], couleurModele(2));
  // The data curve lost its line (the model draws it) and kept its points.
  EXPECT_FALSE(g.courbes[0]->trace.test(trLigne));
  EXPECT_TRUE(g.courbes[0]->trace.test(trPoint));
}

// One model over every point: the data curve itself is the experimental
// curve, the model's colour is the slot's; the model curve is model 1's.
TEST_F(ConstructionTest, UnModeleSurToutLeDomaine) {
  pageDe({"t", "y"}, {"s", "m"}, {suite(5, 0, 1), {1.1, 2.9, 5.2, 7.1, 8.8}});
  slot(1, "t", "y");
  f->G(1).coordonnee[1].couleur = 0x123456;
  ajuste({"y=a*t+b"});
  ASSERT_TRUE(pages[1]->ModeleCalcule);
  construit();
  const TgrapheKor& g = f->G(1);
  ASSERT_EQ(g.courbes.size(), 2u);
  EXPECT_TRUE(g.courbes[0]->CourbeExp);
  EXPECT_EQ(g.courbes[0]->IndexModele, 1);
  EXPECT_EQ(f->effets.couleurMemo[1], 0x123456u);
  EXPECT_EQ(f->indexCourbeModele, 1);
  EXPECT_TRUE(g.courbes[1]->trace.test(trLigne));
  // Superposed pages colour the memo in black.
  nouvellePage(5);
  for (int k = 0; k < 5; ++k) {
    pages[2]->ValeurVar[0][static_cast<std::size_t>(k)] = k;
    pages[2]->ValeurVar[1][static_cast<std::size_t>(k)] = 2 * k;
  }
  lie(2);
  f->G(1).superposePage = true;
  construit();
  EXPECT_EQ(f->effets.couleurMemo[1], 0u);
}

// Superposed pages with stacked lanes: the first active page of each
// ordinate in lane 1, the second in lane 2; an inactive page is skipped.
TEST_F(ConstructionTest, PagesEmpileesParVoie) {
  pageDe({"t", "u"}, {"s", "V"}, {suite(3, 0, 1), suite(3, 1, 1)});
  for (int p = 2; p <= 3; ++p) {
    Tpage* pg = nouvellePage(3);
    for (int k = 0; k < 3; ++k) {
      pg->ValeurVar[0][static_cast<std::size_t>(k)] = k;
      pg->ValeurVar[1][static_cast<std::size_t>(k)] = p * k;
    }
  }
  pages[2]->Active = false;
  lie(1);
  slot(1, "t", "u");
  slot(2, "t", "u");
  TgrapheKor& g = f->G(1);
  g.superposePage = true;
  g.OptionGraphe.set(OgAnalyseurLogique);
  construit();
  ASSERT_EQ(g.courbes.size(), 4u);
  const int attendus[][2] = {{1, 1}, {3, 2}, {1, 1}, {3, 2}};  // page, world
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(g.courbes[i]->Page, attendus[i][0]) << i;
    EXPECT_EQ(g.courbes[i]->iMondeC, attendus[i][1]) << i;
  }
  // Without the option every page goes on the slot's world.
  g.OptionGraphe.reset(OgAnalyseurLogique);
  construit();
  for (const auto& c : g.courbes) EXPECT_EQ(c->iMondeC, 1);
  EXPECT_EQ(compteTrace(g, trSonagramme), 0);
}

// An empty page among superposed pages draws nothing: its columns hold
// room for points (zeros) that are not points of the page, and none of them
// may reach the scale or the picture.
TEST_F(ConstructionTest, PageVideSuperposeeNeTraceRien) {
  pageDe({"t", "u"}, {"s", "V"}, {suite(5, 1, 1), suite(5, 2, 1)});
  Tpage* vide = nouvellePage(0);
  ASSERT_GT(vide->ValeurVar[0].size(), 0u);
  lie(1);
  slot(1, "t", "u");
  TgrapheKor& g = f->G(1);
  g.superposePage = true;
  ReperePage = 2;
  for (const Ttrace trace : {trPoint, trLigne}) {
    SCOPED_TRACE(static_cast<int>(trace));
    g.coordonnee[1].Trace.reset();
    g.coordonnee[1].Trace.set(trace);
    g.coordonnee[1].Motif = mCroix;
    construit();
    aide_graphe::Tenregistreur s;
    g.canvas = &s;
    g.LimiteFenetre = TRect{0, 0, 600, 400};
    g.monde[0].defini = false;
    DessineGraphe(g);
    g.canvas = nullptr;
    ASSERT_TRUE(g.grapheOK);
    EXPECT_EQ(s.compte(GetCouleurPage(vide->Numero)), 0);
    EXPECT_GT(s.compte(GetCouleurPage(1)), 0);
    for (const auto& c : g.courbes)
      if (c->Page == vide->Numero) {
        EXPECT_LT(c->finC, c->DebutC);
      }
  }
}

// The page's smoothed values are its model's values at its rows: with the
// model not computed on the page they add no line (they would draw the
// model that was, over rows that may have moved); columns that are not
// smoothed add none.
TEST_F(ConstructionTest, ValeursLisseesSansCourbeDeModele) {
  Tpage* p = pageDe({"t", "y"}, {"s", "m"}, {suite(5, 0, 1), {1.1, 2.9, 5.2, 7.1, 8.8}});
  slot(1, "t", "y");
  ajuste({"y=a*t+b"});
  p->ModeleCalcule = false;
  // The fit left its values in the smoothed column of y: not smoothed now.
  const int iy = IndexNom("y");
  p->LibereLisseP(iy);
  construit();
  const std::size_t sansLissage = f->G(1).courbes.size();
  for (const auto& c : f->G(1).courbes) EXPECT_FALSE(c->trace.test(trLigne));
  p->GenereLisseP(iy);
  for (int k = 0; k < 5; ++k) p->ValeurLisse[iy][static_cast<std::size_t>(k)] = 2 * k + 1;
  construit();
  const TgrapheKor& g = f->G(1);
  ASSERT_EQ(g.courbes.size(), sansLissage);
  for (const auto& c : g.courbes) EXPECT_NE(c->valY.ptr(), &p->ValeurLisse[iy]);
  // With the model curve back, the smoothed line is not drawn.
  p->ModeleCalcule = true;
  construit();
  for (const auto& c : f->G(1).courbes) EXPECT_NE(c->valY.ptr(), &p->ValeurLisse[iy]);
}

// Velocity vectors on a modelled slot: drawn along the smoothed values by
// a curve of their own, the vector module marked in use.
TEST_F(ConstructionTest, VecteursSurLesValeursLissees) {
  Tpage* p = pageDe({"t", "y"}, {"s", "m"}, {suite(5, 0, 1), {1.1, 2.9, 5.2, 7.1, 8.8}});
  slot(1, "t", "y");
  f->G(1).coordonnee[1].Trace.set(trVitesse);
  ajuste({"y=a*t+b"});
  ASSERT_TRUE(p->ModeleCalcule);
  MenuPermisGraphe = 0;
  construit();
  const TgrapheKor& g = f->G(1);
  int porteurs = 0;
  for (const auto& c : g.courbes) {
    if (!c->trace.test(trVitesse)) continue;
    ++porteurs;
    EXPECT_EQ(c->valY.ptr(), &p->ValeurLisse[IndexNom("y")]);
    EXPECT_FALSE(c->trace.test(trAcceleration));
  }
  EXPECT_EQ(porteurs, 1);
  EXPECT_FALSE(g.courbes[0]->trace.test(trVitesse));
  EXPECT_TRUE(ModuleGraphePermis(moduleVecteurs));
  // Without a model curve the data curve keeps its vectors.
  p->ModeleCalcule = false;
  MenuPermisGraphe = 0;
  construit();
  EXPECT_TRUE(f->G(1).courbes[0]->trace.test(trVitesse));
  EXPECT_FALSE(ModuleGraphePermis(moduleVecteurs));
}

// The indicator band stays on a slot only with an indicator and a zone
// option other than none or the name alone.
TEST_F(ConstructionTest, TraceIndicateur) {
  pageDe({"V", "pH"}, {"mL", ""}, {suite(5, 0, 1), suite(5, 3, 2)});
  Tindicateur bbt;
  const struct {
    bool indicateur;
    std::uint8_t zone;
    bool garde;
  } cas[] = {{false, 1, false}, {true, 0, false}, {true, 1u << 2, false}, {true, 1, true}, {true, 1u << 1, true},
             {true, (1u << 1) | (1u << 2), true}};
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.indicateur << " " << int(c.zone));
    slot(1, "V", "pH");
    f->G(1).coordonnee[1].Trace.reset();
    f->G(1).coordonnee[1].Trace.set(trPoint);
    f->G(1).coordonnee[1].Trace.set(trIndicateur);
    f->G(1).indicateur = c.indicateur ? &bbt : nullptr;
    ZoneVirage = c.zone;
    construit();
    EXPECT_EQ(f->G(1).coordonnee[1].Trace.test(trIndicateur), c.garde);
    EXPECT_EQ(f->G(1).courbes[0]->trace.test(trIndicateur), c.garde);
  }
  f->G(1).indicateur = nullptr;
}

// A simulation on a page without fit models still draws its curves on the
// slots they are defined on (here simulation 2; simulation 1 is on none).
TEST_F(ConstructionTest, SimulationSansModele) {
  pageDe({"t", "y"}, {"s", "m"}, {suite(5, 0, 1), {1.1, 2.9, 5.2, 7.1, 8.8}});
  slot(1, "t", "y");
  f->panneauModele = true;
  f->modelisation.etatModele.set(SimulationDefinie);
  ASSERT_EQ(NbreModele, 0);
  const int anciens = NbreModeleSimulation;
  const auto anciensModeles = modelesSimulation;
  Tmodele s1, s2;
  s1.indexX = s1.indexY = static_cast<TcodeGrandeur>(IndexNom("t"));
  s2.indexX = static_cast<TcodeGrandeur>(IndexNom("t"));
  s2.indexY = static_cast<TcodeGrandeur>(IndexNom("y"));
  modelesSimulation[1] = &s1;
  modelesSimulation[2] = &s2;
  NbreModeleSimulation = 2;
  construit();
  int simulation2 = 0, simulation1 = 0;
  for (const auto& c : f->G(1).courbes) {
    if (c->IndexModele == -2) ++simulation2;
    if (c->IndexModele == -1) ++simulation1;
  }
  EXPECT_EQ(simulation2, 1);
  EXPECT_EQ(simulation1, 0);
  modelesSimulation = anciensModeles;
  NbreModeleSimulation = anciens;
}
