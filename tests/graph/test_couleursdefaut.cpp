// The default colours: what applies at once, "RàZ", and what OK stores.
#include <gtest/gtest.h>

#include "docfiles/configfenetres.h"
#include "graph/couleursdefaut.h"
#include "graph/equivalences.h"
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "numeric/modules.h"

namespace {

// Drives ToptionCouleur the way a user would: FormActivate loads the dialog, fields and change
// handlers edit it, then ResetBtnClick or OKBtnClick ends the scenario. Results are read from
// program-wide tables and settings rather than from the dialog, so RazCoeur runs on both sides of
// each test to keep one test's colours out of the next.
class CouleursDefautTest : public ::testing::Test {
protected:
  void SetUp() override { RazCoeur(); }
  void TearDown() override { RazCoeur(); }
};

}  // namespace

// "RàZ": pages 0, 4, 8, 12 take slot 1's colour and marker, 1, 5, 9, 13
// slot 2's...; the page pen styles stay.
TEST_F(CouleursDefautTest, RaZ) {
  // Slot k gets colour 0x10 * k and marker k, so a page's value tells which slot it came from:
  // page 6 gives 6 % 4 + 1 = 3, hence 0x30 and marker 3.
  for (std::size_t k = 1; k <= 4; ++k) {
    couleurCourbe[k] = static_cast<int>(0x10 * k);
    motifCourbe[k] = static_cast<int>(k);
  }
  stylePage.fill(psDot);
  ToptionCouleur o;
  o.FormActivate();
  o.ResetBtnClick();
  for (int n = 0; n <= 13; ++n) {
    EXPECT_EQ(couleurPage[static_cast<std::size_t>(n)], static_cast<TCouleur>(0x10 * (n % 4 + 1))) << n;
    EXPECT_EQ(motifPage[static_cast<std::size_t>(n)], static_cast<Tmotif>(n % 4 + 1)) << n;
    EXPECT_EQ(stylePage[static_cast<std::size_t>(n)], psDot);
  }
}

// Pages, models and curves change at once (no OK needed); the graph given
// follows the curve choices.
TEST_F(CouleursDefautTest, ChoixImmediats) {
  TgrapheKor g;
  ToptionCouleur o;
  o.DlgGraphique = &g;
  o.FormActivate();
  EXPECT_FALSE(o.Modification);
  o.page = 13;
  o.CouleurPage(clRed);
  o.StylePage(psDash);
  o.MotifPage(mLosange);
  EXPECT_EQ(couleurPage[13], clRed);
  EXPECT_EQ(stylePage[13], psDash);
  EXPECT_EQ(motifPage[13], mLosange);
  o.page = 40;  // beyond the table: its last entry
  o.CouleurPage(clLime);
  EXPECT_EQ(couleurPage[13], clLime);
  o.CouleurModeleChange(2, clAqua);
  o.CouleurModeleChange(-3, clTeal);
  EXPECT_EQ(couleurModele(2), clAqua);
  EXPECT_EQ(couleurModele(-3), clTeal);
  o.courbe = 3;
  o.CouleurCourbeChange(clPurple);
  o.MotifCourbeChange(mCarrePlein);
  EXPECT_EQ(couleurCourbe[3], static_cast<int>(clPurple));
  EXPECT_EQ(g.coordonnee[3].couleur, clPurple);
  EXPECT_EQ(g.coordonnee[3].Motif, mCarrePlein);
  EXPECT_TRUE(o.Modification);
}

// Both backgrounds end in couleurFondReticule, and the label's choice wins when both change: red
// then lime stores lime.
TEST_F(CouleursDefautTest, OKEtFonds) {
  const struct {
    bool reticuleChange, etiquetteChange;
    TCouleur attendu;
  } cas[] = {{false, false, clInfoBk}, {true, false, clRed}, {false, true, clLime}, {true, true, clLime}};
  for (const auto& c : cas) {
    // The previous row's OK stored its colour globally; without a reset the next dialog would not
    // open on clInfoBk.
    RazCoeur();
    int appliquees = 0;
    couleursParDefautAppliquees = [&appliquees] { ++appliquees; };
    ToptionCouleur o;
    o.FormActivate();
    EXPECT_EQ(o.fondReticule, clInfoBk);
    if (c.reticuleChange) o.fondReticule = clRed;
    if (c.etiquetteChange) o.fondEtiquette = clLime;
    // A grid width of 9 is stored as 3, while the tick size 2 passes unchanged.
    o.widthGrid = 9;
    o.tailleTick = 2;
    o.styleTangente = psDashDot;
    o.reperePage = 1;
    o.OKBtnClick();
    EXPECT_EQ(couleurFondReticule, c.attendu);
    EXPECT_EQ(WidthGrid, 3);
    EXPECT_EQ(TailleTick, 2);
    EXPECT_EQ(styleTangente, psDashDot);
    EXPECT_EQ(ReperePage, 1);
    EXPECT_EQ(appliquees, 1);
  }
}
