// The controls a paint sets (uncertainty button and markers, vectors
// button, "Identifier les courbes", new data reticle) and the quantity
// buttons and abscissa list.
#include "docfiles/ecritkw3.h"
#include "document/repertoire.h"
#include "graphwindow/aide_graphevariab.h"

namespace {

class ControlesTest : public GrapheVariabTest {
protected:
  void SetUp() override {
    GrapheVariabTest::SetUp();
    pageDe({"t", "u", "v", "w"}, {"s", "V", "V", "A"},
           {suite(5, 0, 1), suite(5, 1, 1), suite(5, 2, 1), suite(5, 3, 1)});
  }
  const TCoordonnee& co(int s) { return f->G(1).coordonnee[static_cast<std::size_t>(s)]; }
};

}  // namespace

// Without uncertainties the button is disabled and released, and a curve
// drawn with the uncertainty marker takes the marker of its place.
TEST_F(ControlesTest, IncertitudesAbsentes) {
  slot(1, "t", "u");
  slot(2, "t", "v");
  TraceIncertitude = true;
  construit();
  EXPECT_FALSE(f->effets.incertPermis);
  EXPECT_FALSE(TraceIncertitude);
  TgrapheKor& g = f->G(1);
  ASSERT_EQ(g.courbes.size(), 2u);
  g.courbes[0]->Motif = mIncert;
  g.courbes[1]->Motif = mIncert;
  f->MarqueursIncertitude(1);
  f->EtatControles(1);
  EXPECT_FALSE(f->effets.incertPresse);
  EXPECT_EQ(g.courbes[0]->Motif, mCroix);
  EXPECT_EQ(g.courbes[1]->Motif, mCroixDiag);
  // Drawn with uncertainties, the marker stays and the button is down.
  g.courbes[0]->Motif = mIncert;
  TraceIncertitude = true;
  f->MarqueursIncertitude(1);
  f->EtatControles(1);
  EXPECT_EQ(g.courbes[0]->Motif, mIncert);
  EXPECT_TRUE(f->effets.incertPresse);
  TraceIncertitude = false;
}

// The vectors button: only when the first curve shows two quantities other
// than the first one. "Identifier les courbes": several ordinates or
// superposed pages.
TEST_F(ControlesTest, VecteursEtIdentification) {
  const struct {
    const char *x, *y;
    bool deux, vecteurs, ident;
  } cas[] = {{"t", "u", false, false, false}, {"u", "v", false, true, false}, {"u", "v", true, true, true},
             {"v", "t", false, false, false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.x << c.y << c.deux);
    for (int s = 1; s <= MaxOrdonnees; ++s) slot(s, "", "");
    slot(1, c.x, c.y);
    if (c.deux) slot(2, c.x, "w", 2);
    construit();
    f->EtatControles(1);
    EXPECT_EQ(f->effets.vecteursVisible, c.vecteurs);
    EXPECT_EQ(f->effets.identPermis, c.ident);
  }
  // Superposed pages of a two-page document.
  nouvellePage(5);
  for (int s = 1; s <= MaxOrdonnees; ++s) slot(s, "", "");
  slot(1, "t", "u");
  f->G(1).superposePage = true;
  construit();
  f->EtatControles(1);
  EXPECT_TRUE(f->effets.identPermis);
  // Not built: no vectors button.
  f->G(1).grapheOK = false;
  f->EtatControles(1);
  EXPECT_FALSE(f->effets.vecteursVisible);
}

// The place of the abscissa list: the abscissa title of graph 1.
TEST_F(ControlesTest, TitreAbscisse) {
  slot(1, "t", "u");
  construit();
  f->G(1).monde[0].xTitre = 412;
  f->G(1).monde[0].yTitre = 287;
  f->EtatControles(1);
  EXPECT_TRUE(f->effets.titreAbscisse);
  EXPECT_EQ(f->effets.xTitreAbscisse, 412);
  EXPECT_EQ(f->effets.yTitreAbscisse, 287);
}

// The new data reticle's cursor 4 goes on the first line of the current
// page.
TEST_F(ControlesTest, CurseurDonnees4) {
  slot(1, "t", "u");
  slot(2, "t", "w", 2);
  f->G(1).coordonnee[1].Trace.set(trPoint);
  f->G(1).coordonnee[2].Trace.set(trLigne);
  construit();
  TgrapheKor& g = f->G(1);
  g.CurseurActif = curReticuleDataNew;
  f->EtatControles(1);
  EXPECT_EQ(g.CurseurOsc[4].indexCourbe, 1);
  EXPECT_EQ(g.CurseurOsc[4].monde, 2);
  EXPECT_EQ(g.CurseurOsc[4].grandeur, Q("w"));
}

// A quantity button: click on the left axis, right click on the right one;
// a second click takes the ordinate away; its colour is the first one no
// other slot uses.
TEST_F(ControlesTest, BoutonsDeGrandeurs) {
  slot(1, "t", "u");
  construit();
  redessins.clear();
  const struct {
    const char* nom;
    bool droit;
    int slot, monde;
  } cas[] = {{"v", false, 2, 1}, {"w", true, 3, 2}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    f->ClicGrandeur(IndexNom(c.nom), c.droit);
    EXPECT_EQ(f->G(1).NbreOrdonnee, c.slot);
    EXPECT_EQ(co(c.slot).nomY, c.nom);
    EXPECT_EQ(co(c.slot).nomX, "t");
    EXPECT_EQ(co(c.slot).iMondeC, c.monde);
    EXPECT_EQ(co(c.slot).couleur, static_cast<TCouleur>(couleurCourbe[static_cast<std::size_t>(c.slot)]));
    EXPECT_TRUE(f->G(1).modif.test(gmXY));
  }
  EXPECT_EQ(redessins, (std::vector<int>{1, 1}));
  construit();
  ASSERT_EQ(f->G(1).NbreOrdonnee, 3);
  EXPECT_EQ(f->G(1).coordonnee[3].iMondeC, 2);
  // Clicked again: "v" leaves the graph at the next build.
  f->ClicGrandeur(IndexNom("v"), false);
  EXPECT_TRUE(co(2).nomY.empty());
  construit();
  EXPECT_EQ(f->G(1).NbreOrdonnee, 2);
  EXPECT_EQ(co(2).nomY, "w");
}

// A seventh ordinate replaces slot 1 and takes the first colour that slots
// 2 to 6 leave free.
TEST_F(ControlesTest, SeptiemeOrdonnee) {
  TgrapheKor& g = f->G(1);
  for (int s = 1; s <= MaxOrdonnees; ++s) {
    slot(s, "t", s % 2 ? "u" : "v");
    g.coordonnee[static_cast<std::size_t>(s)].couleur =
        static_cast<TCouleur>(couleurCourbe[static_cast<std::size_t>(s)]);
  }
  g.NbreOrdonnee = MaxOrdonnees;
  // Slot 2 has colour 1, slot 4 a colour of its own: colour 2 is the first free.
  g.coordonnee[2].couleur = static_cast<TCouleur>(couleurCourbe[1]);
  g.coordonnee[4].couleur = 0x0A0B0C;
  f->ClicGrandeur(IndexNom("w"), true);
  EXPECT_EQ(g.NbreOrdonnee, MaxOrdonnees);
  EXPECT_EQ(co(1).nomY, "w");
  EXPECT_EQ(co(1).nomX, "t");
  EXPECT_EQ(co(1).iMondeC, 2);
  EXPECT_EQ(co(1).couleur, static_cast<TCouleur>(couleurCourbe[2]));
  EXPECT_EQ(co(1).Motif, static_cast<Tmotif>(motifCourbe[2]));
  // "v" is shown (last in slot 6): that slot is emptied.
  f->ClicGrandeur(IndexNom("v"), false);
  EXPECT_TRUE(co(6).nomY.empty());
  EXPECT_EQ(co(4).nomY, "v");
}

// The abscissa list gives every slot of graph 1 its abscissa.
TEST_F(ControlesTest, ChoixAbscisse) {
  slot(1, "t", "u");
  slot(2, "t", "v");
  construit();
  f->G(1).modif.reset();
  f->ChoixAbscisse("w");
  EXPECT_EQ(co(1).nomX, "w");
  EXPECT_EQ(co(2).nomX, "w");
  EXPECT_TRUE(f->G(1).modif.test(gmXY));
  construit();
  EXPECT_EQ(f->effets.abscisseCB, 3);
  // An unknown name changes nothing.
  f->G(1).modif.reset();
  f->ChoixAbscisse("inconnue");
  EXPECT_EQ(co(1).nomX, "w");
  EXPECT_FALSE(f->G(1).modif.test(gmXY));
}
