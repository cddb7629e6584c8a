// Space-key marks of the reticles (the 12-pixel removal rule), erasing the
// tool marks, and the origin shift with the quantities it creates.
#include "graphwindow/aide_graphevariab.h"
#include "graphwindow/outilsgraphe.h"
#include "graphwindow/reperes.h"

namespace {

// Checks how MarquePosition adds or removes marks, how the two clearing functions share them out,
// and how ChangeOrigine shifts a variable or creates new quantities. The fixture draws a page of
// ten points with t = 0, 10, ... 90. Marks are stored in graph 1 by page, while the origin tests
// work on the values and constants of the current page. Calls within a test build on each other: a
// second press or a second origin depends on what the first one left.
class ReperesTest : public GrapheVariabTest {
protected:
  void SetUp() override {
    GrapheVariabTest::SetUp();
    pageDessinee(10);
  }
  // Returned by reference, so a test sees the list as it stands after each call.
  std::vector<Tequivalence>& marques() { return f->G(1).Equivalences[static_cast<std::size_t>(pageCourante)]; }
};

// Pixel = (100 + t, 300 - y) on graph 1.
struct CasRetrait {
  int dx, dy;
  bool retire;
};
class RetraitTest : public ReperesTest, public ::testing::WithParamInterface<CasRetrait> {};

TEST_P(RetraitTest, DouzePixels) {
  TgrapheKor& g = f->G(1);
  bool retire = false;
  // By the scale above, pixel (150, 250) is the point t = 50, y = 50.
  auto rangees = MarquePosition(g, curReticule, 150, 250, true, retire);
  ASSERT_FALSE(retire);
  ASSERT_EQ(rangees.size(), 1u);
  EXPECT_NEAR(rangees[0].first, 50, 1e-9);
  EXPECT_NEAR(rangees[0].second, 50, 1e-9);
  ASSERT_EQ(marques().size(), 1u);
  EXPECT_EQ(marques()[0].ligneRappel, lrReticule);
  rangees = MarquePosition(g, curReticule, 150 + GetParam().dx, 250 + GetParam().dy, true, retire);
  EXPECT_EQ(retire, GetParam().retire);
  // A removal takes the old mark away without laying a new one; otherwise the second press adds
  // its own mark to the first.
  EXPECT_EQ(marques().size(), GetParam().retire ? 0u : 2u);
  EXPECT_EQ(rangees.empty(), GetParam().retire);
}

// The distance is |dx| + |dy| and must be below 12: (6, 5) makes 11 and removes, (6, 6) makes 12
// and keeps, though in a straight line it is only about 8.5 pixels away.
INSTANTIATE_TEST_SUITE_P(Table, RetraitTest,
                         ::testing::Values(CasRetrait{0, 0, true}, CasRetrait{6, 5, true},
                                           CasRetrait{-11, 0, true}, CasRetrait{6, 6, false},
                                           CasRetrait{0, -12, false}, CasRetrait{40, 0, false}));

TEST_F(ReperesTest, HorsDeLaBoiteRienNestMarque) {
  bool retire = false;
  EXPECT_TRUE(MarquePosition(f->G(1), curReticule, 150, 250, false, retire).empty());
  EXPECT_TRUE(marques().empty());
}

TEST_F(ReperesTest, ReticuleDonneesAvecEcartsLaisseCinqMarques) {
  TgrapheKor& g = f->G(1);
  g.CurseurOsc[4] = TCurseurOsc{};
  g.CurseurOsc[4].xr = 10;
  g.CurseurOsc[4].yr = 5;
  g.CurseurOsc[4].monde = 1;
  g.CurseurOsc[5] = g.CurseurOsc[4];
  g.CurseurOsc[5].xr = 60;
  g.CurseurOsc[5].yr = 30;
  // Each of these three options adds one gap mark to the two reticle marks, which makes five.
  g.optionCurseur.set(coDeltaX);
  g.optionCurseur.set(coDeltaY);
  g.optionCurseur.set(coPente);
  bool retire = false;
  const auto rangees = MarquePosition(g, curReticuleData, 0, 0, true, retire);
  ASSERT_EQ(marques().size(), 5u);
  const TligneRappel attendu[] = {lrReticule, lrReticule, lrX, lrY, lrPente};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(marques()[static_cast<std::size_t>(k)].ligneRappel, attendu[k]);
  // Slope between the two cursors: (30 - 5) / (60 - 10) = 0.5.
  EXPECT_NEAR(marques()[4].pente, 0.5, 1e-12);
  EXPECT_EQ(rangees.size(), 5u);
  // The gap marks start at cursor 4.
  EXPECT_EQ(rangees[2], (TligneTableau{10, 5}));
}

TEST_F(ReperesTest, RazTangentesGardeLesReperesEtInversement) {
  TgrapheKor& g = f->G(1);
  for (TligneRappel k : {lrEquivalence, lrReticule, lrTangente, lrXdeY, lrEquivalenceManuelle, lrPente}) {
    Tequivalence e;
    e.ligneRappel = k;
    g.Equivalences[1].push_back(e);
    // The same six marks on a distant page show that clearing covers the other pages too.
    g.Equivalences[32].push_back(e);
  }
  ViderTangentes(g);
  // Three of the six kinds are tool marks and go; those that EstRepere accepts stay until
  // ViderReperes.
  ASSERT_EQ(g.Equivalences[32].size(), 3u);
  for (const auto& e : g.Equivalences[1]) EXPECT_TRUE(EstRepere(e.ligneRappel));
  ViderReperes(g);
  EXPECT_TRUE(g.Equivalences[1].empty());
  EXPECT_TRUE(g.Equivalences[32].empty());
}

// ---- Origin ----

TEST_F(ReperesTest, LigneDuDialogue) { EXPECT_EQ(LigneOrigine("t"), "t0=t-δt"); }

TEST_F(ReperesTest, OuiDecaleLesValeursDeLaPage) {
  const TresultatOrigine r = ChangeOrigine(0, 20, coDecale);
  EXPECT_TRUE(r.fait);
  EXPECT_FALSE(r.grandeurCreee);
  // The shift is subtracted in place: 0 becomes -20 and 90 becomes 70.
  EXPECT_EQ(pages[pageCourante]->ValeurVar[0][0], -20);
  EXPECT_EQ(pages[pageCourante]->ValeurVar[0][9], 70);
}

TEST_F(ReperesTest, NonCreeLaConstanteEtLaVariableUneSeuleFois) {
  TresultatOrigine r = ChangeOrigine(0, 20, coCree);
  ASSERT_TRUE(r.fait) << journalHooks().dernier(TJournalHooks::Genre::erreur);
  EXPECT_TRUE(r.grandeurCreee);
  EXPECT_EQ(r.ligne, "t0=t-δt");
  const int d = IndexNom("δt"), v = IndexNom("t0");
  ASSERT_NE(d, GrandeurInconnue);
  ASSERT_NE(v, GrandeurInconnue);
  EXPECT_EQ(grandeurs[d]->genreG, Constante);
  EXPECT_EQ(grandeurs[d]->nomUnite(), "s");
  EXPECT_EQ(pages[pageCourante]->ValeurConst[d], 20);
  // Row 3 holds t = 30, so t0 = 30 - 20 = 10.
  EXPECT_NEAR(pages[pageCourante]->ValeurVar[IndexNom("t0")][3], 10, 1e-12);
  // The experimental values are untouched.
  EXPECT_EQ(pages[pageCourante]->ValeurVar[0][3], 30);
  const int n = NbreGrandeurs;
  // The names already exist, so only the value of δt changes and t0 is computed again: 30 - 50 =
  // -20. With nothing new to add, the returned line is empty.
  r = ChangeOrigine(0, 50, coCree);
  EXPECT_TRUE(r.fait);
  EXPECT_FALSE(r.grandeurCreee);
  EXPECT_TRUE(r.ligne.empty());
  EXPECT_EQ(NbreGrandeurs, n);
  EXPECT_EQ(pages[pageCourante]->ValeurConst[IndexNom("δt")], 50);
  EXPECT_NEAR(pages[pageCourante]->ValeurVar[IndexNom("t0")][3], -20, 1e-12);
}

TEST_F(ReperesTest, AnnulerNeChangeRienEtUneGrandeurCalculeeEstRefusee) {
  EXPECT_FALSE(ChangeOrigine(0, 20, coAnnule).fait);
  EXPECT_EQ(pages[pageCourante]->ValeurVar[0][1], 10);
  ChangeOrigine(0, 20, coCree);
  // t0 is computed from t and δt, so its values cannot be shifted directly.
  EXPECT_FALSE(ChangeOrigine(IndexNom("t0"), 1, coDecale).fait);
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::erreur), messageOrigineExperimentale);
}

}  // namespace
