// The origin and cursor position dialogs' logic: the texts offered, the
// items of each tool, the constants saved, and the names refused.
#include "document/compilateur.h"
#include "graphwindow/aide_graphevariab.h"
#include "graphwindow/positioncurseur.h"

namespace {

// Drives the two dialog objects directly and checks the quantities and page constants they leave
// behind. The fixture lays a page of three rows, t in s and x in m, and position() hands back a
// TsauvePosition already activated for one tool. A test then reads its items, or edits them and
// calls OKBtnClick. The page, graph 1 and the global quantity list are shared, so a constant saved
// earlier in a test is there at the next activation.
class PositionCurseurTest : public GrapheVariabTest {
protected:
  void SetUp() override {
    GrapheVariabTest::SetUp();
    pageDe({"t", "x"}, {"s", "m"}, {{0, 1, 2}, {0, 2, 4}});
  }
  TsauvePosition position(Tcurseur outil, bool ecart = false) {
    TsauvePosition s;
    s.curseur = outil;
    s.graphe = &f->G(1);
    s.mesureEcart = ecart;
    s.varX = Q("t");
    s.varY = Q("x");
    s.unitePente.setNomUnite("m/s");
    // Distinct values, 10 to 14, so that a saved constant tells which cursor value it came from:
    // item 0 must give 10.
    for (int i = 0; i < 5; ++i) f->G(1).valeurCurseur[static_cast<std::size_t>(i)] = 10 + i;
    // Comes last: activation builds the items from the tool, graph, names and unit set above.
    s.FormActivate();
    return s;
  }
};

}  // namespace

TEST_F(PositionCurseurTest, Origine) {
  TorigineDlg o;
  o.index = IndexNom("t");
  o.FormActivate();
  EXPECT_EQ(o.texteTempsCourant, "Change l'origine de t");
  EXPECT_EQ(o.LigneCompile, "t0=t-δt");
  EXPECT_EQ(o.texteNouveauTemps, "Crée t0=t-δt");
}

TEST_F(PositionCurseurTest, ItemsOfferts) {
  const struct {
    Tcurseur outil;
    bool ecart;
    int offerts;
    bool penteActive;
    const char* nom0;
  } cas[] = {{curReticule, false, 2, false, "t0"},
             {curReticule, true, 5, false, "t0"},
             {curEquivalence, false, 3, true, "teq"}};
  for (const auto& c : cas) {
    const TsauvePosition s = position(c.outil, c.ecart);
    int offerts = 0;
    for (const auto& it : s.items) offerts += it.offert;
    EXPECT_EQ(offerts, c.offerts);
    EXPECT_EQ(s.items[0].texte, "Valeur t");
    EXPECT_EQ(s.items[0].nom, c.nom0);
    EXPECT_TRUE(s.items[0].coche && s.items[1].coche);
    // The slope is item 2: greyed for the reticle with gaps, active for the equivalence tool.
    if (c.offerts > 2) {
      EXPECT_EQ(s.items[2].actif, c.penteActive);
      EXPECT_EQ(s.items[2].texte, "Pente");
    }
    if (c.offerts == 5) {
      EXPECT_EQ(s.items[3].nom, "ƒt");
    }
  }
  // Data cursors: the items up to the highest option, those not chosen greyed.
  f->G(1).optionCurseur = TsetOptionCurseur().set(coX).set(coDeltaX);
  const TsauvePosition s = position(curReticuleData);
  EXPECT_TRUE(s.items[3].offert);
  EXPECT_FALSE(s.items[4].offert);
  EXPECT_FALSE(s.items[1].actif);
  EXPECT_EQ(s.items[1].texte, "Valeur ");
}

// Saved twice: the same constants, found again by the second activation.
TEST_F(PositionCurseurTest, SauveDeuxFois) {
  TsauvePosition s = position(curReticule);
  s.items[0].signif = "début";
  ASSERT_TRUE(s.OKBtnClick());
  Tgrandeur* t0 = Q("t0");
  ASSERT_TRUE(t0);
  EXPECT_EQ(t0->genreG, Constante);
  EXPECT_TRUE(t0->isCurseur);
  // The text put in signif is kept as the constant's expression, and the second activation finds
  // it there again.
  EXPECT_EQ(t0->fonct.expression, "début");
  EXPECT_EQ(t0->FnomUnite, "s");
  EXPECT_EQ(pages[pageCourante]->ValeurConst[IndexNom("t0")], 10);
  const int n = NbreGrandeurs;
  TsauvePosition s2 = position(curReticule);
  EXPECT_EQ(s2.items[0].nom, "t0");
  EXPECT_EQ(s2.items[0].signif, "début");
  // Changed after s2 was activated, yet 42 is what gets saved: OKBtnClick takes the value from the
  // graph at that moment.
  f->G(1).valeurCurseur[0] = 42;
  ASSERT_TRUE(s2.OKBtnClick());
  EXPECT_EQ(NbreGrandeurs, n);
  EXPECT_EQ(pages[pageCourante]->ValeurConst[IndexNom("t0")], 42);
}

// A name that cannot be a new constant's is refused with the compiler's
// message, the dialog stays open, the other item is saved.
TEST_F(PositionCurseurTest, NomsRefuses) {
  const struct {
    const char* nom;
    const char* message;
  } cas[] = {{"", "Nom vide"}, {"t", "Nom interdit (déjà existant) : t"}, {"2x", "Un nom doit commencer par une lettre"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    TsauvePosition s = position(curReticule);
    s.items[0].nom = c.nom;
    s.items[0].coche = s.items[1].coche = true;
    // Gives "yvide", "yt" and "y2x": valid names, different in each turn, because constants of
    // earlier turns remain and a repeated name would not add the one quantity expected below.
    s.items[1].nom = std::string("y") + (c.nom[0] ? c.nom : "vide");
    journalHooks().entrees.clear();
    const int n = NbreGrandeurs;
    EXPECT_FALSE(s.OKBtnClick());
    EXPECT_EQ(s.itemRefuse, 0);
    EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), c.message);
    EXPECT_EQ(NbreGrandeurs, n + 1);
    EXPECT_NE(IndexNom(s.items[1].nom), GrandeurInconnue);
  }
}
