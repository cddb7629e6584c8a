// The vector options and graph units dialogs' logic.
#include "graph/reglagestrace.h"
#include "graph/stylesgraphe.h"
#include "graphwindow/aide_graphevariab.h"
#include "graphwindow/optionsvecteurs.h"

namespace {

// Runs two dialog objects through one cycle: FormActivate loads the fields from the quantities and
// the global scale, the test edits them, then OKBtnClick writes them back. The page has two
// quantities in m/s, vx and vx2, with vx2 already tied to x, so a test can move that role between
// them.
class OptionsVecteursTest : public GrapheVariabTest {
protected:
  void SetUp() override {
    GrapheVariabTest::SetUp();
    pageDe({"t", "x", "vx", "vx2", "y"}, {"s", "m", "m/s", "m/s", "m"}, {{0}, {0}, {0}, {0}, {0}});
    Q("vx2")->GenreMecanique = gm_vitesse;
    Q("vx2")->nomVarPosition = "x";
  }
  ToptionsVitesse actif() {
    ToptionsVitesse o;
    o.grandeurX = Q("x");
    o.grandeurY = Q("y");
    o.FormActivate();
    return o;
  }
};

}  // namespace

TEST_F(OptionsVecteursTest, Echelle) {
  EchelleVecteur = 0.06;
  ToptionsVitesse o = actif();
  // The field is a percentage of the global: 0.06 loads as 6, and 15 is stored as 0.15.
  EXPECT_EQ(o.echelle, 6);
  o.echelle = 15;
  o.OKBtnClick();
  EXPECT_DOUBLE_EQ(EchelleVecteur, 0.15);
  EXPECT_EQ(o.ListeVar, (std::vector<std::string>{"x", "vx", "vx2", "y"}));
}

// Choosing vx as the velocity of x makes vx2 a position quantity again; a
// list without selection changes nothing.
TEST_F(OptionsVecteursTest, ComposantesUniques) {
  ToptionsVitesse o = actif();
  EXPECT_EQ(o.choix[0], 2);  // vx2, found as x's velocity
  EXPECT_EQ(o.choix[1], -1);
  // Choices index ListeVar (x, vx, vx2, y, without t), so 1 is vx.
  o.choix[0] = 1;
  o.OKBtnClick();
  EXPECT_EQ(Q("vx")->GenreMecanique, gm_vitesse);
  EXPECT_EQ(Q("vx")->nomVarPosition, "x");
  EXPECT_EQ(Q("vx2")->GenreMecanique, gm_position);
  EXPECT_EQ(Q("y")->GenreMecanique, gm_position);
}

TEST_F(OptionsVecteursTest, UniteGraphe) {
  const struct {
    bool imposee;
    std::string tape, stocke;
  } cas[] = {{true, "m/s2", "m/s²"}, {false, "m/s2", ""}, {true, "km", "km"}};
  // The cases share t, so the second, not imposed, must also clear the m/s² left by the first.
  for (const auto& c : cas) {
    TuniteGraphe u;
    u.varX = Q("t");
    u.FormActivate();
    u.imposeeX = c.imposee;
    u.uniteX = c.tape;
    u.OKBtnClick();
    EXPECT_EQ(Q("t")->UniteGrapheImposee, c.imposee);
    EXPECT_EQ(Q("t")->UniteGraphe, c.stocke);
    u.FormActivate();
    EXPECT_EQ(u.uniteX, c.stocke);
  }
  EXPECT_FALSE(TuniteGraphe::ToucheAcceptee(U'#'));
  EXPECT_TRUE(TuniteGraphe::ToucheAcceptee(U'm'));
  EXPECT_TRUE(TuniteGraphe::ToucheAcceptee(U'\t'));
}
