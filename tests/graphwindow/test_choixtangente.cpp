// The tangent method dialog's logic.
#include "graph/equivalences.h"
#include "graphwindow/aide_graphevariab.h"
#include "graphwindow/choixtangente.h"
#include "numeric/dossiers.h"
#include "numeric/systeme.h"

namespace {

class ChoixTangenteTest : public GrapheVariabTest {
protected:
  void SetUp() override {
    GrapheVariabTest::SetUp();
    pageDe({"v", "pH"}, {"mL", ""}, {{0, 1, 2}, {3, 7, 11}});
  }
};

}  // namespace

TEST_F(ChoixTangenteTest, PointsDeLaDerivee) {
  const struct {
    int degre, nbre;
    bool haut;
    int attendu;
  } cas[] = {{2, 5, false, 5}, {1, 5, false, 3}, {3, 9, false, 7}, {1, 15, true, 15}, {2, 13, true, 15}};
  TchoixTangente t;
  for (const auto& c : cas) {
    DegreDerivee = c.degre;
    NbreDerivee = c.nbre;
    if (c.haut) t.NbreHaut();
    else t.NbreBas();
    EXPECT_EQ(NbreDerivee, c.attendu);
  }
}

TEST_F(ChoixTangenteTest, ActivationEtOK) {
  const struct {
    TligneRappel avant;
    int item;
  } cas[] = {{lrEquivalence, 0}, {lrEquivalenceManuelle, 1}, {lrTangente, 2}, {lrXdeY, 0}};
  TchoixTangente t;
  for (const auto& c : cas) {
    LigneRappelDefaut = c.avant;
    t.FormActivate();
    EXPECT_EQ(t.methode, c.item);
  }
  largeurTangente = 0.33;
  t.FormActivate();
  EXPECT_EQ(t.extension, 2);  // "Moyenne"
  // A page whose coefficients are 2 and 1, the globals at 1: options closed.
  pages[pageCourante]->StoechBurette = 2;
  EXPECT_FALSE(t.optionsVisibles);
  // Choosing "Tangente simple": both globals back to 1, the page kept.
  StoechBuretteGlb = 3;
  t.methode = 2;
  t.burette = 4;
  t.extension = 4;
  t.tableau = true;
  t.avecTableau = &f->outils.AvecTableauCurseur;
  t.OKBtnClick();
  EXPECT_EQ(StoechBuretteGlb, 1);
  EXPECT_EQ(pages[pageCourante]->StoechBurette, 2);
  EXPECT_EQ(LigneRappelDefaut, lrTangente);
  EXPECT_EQ(LigneRappelCourante, lrTangente);
  EXPECT_DOUBLE_EQ(largeurTangente, 0.2);
  EXPECT_TRUE(f->outils.AvecTableauCurseur);
  // With the titration methods the coefficients go to the page too.
  t.methode = 0;
  t.burette = 2;
  t.becher = 3;
  t.OKBtnClick();
  EXPECT_EQ(StoechBuretteGlb, 2);
  EXPECT_EQ(pages[pageCourante]->StoechBecher, 3);
  t.FormActivate();
  EXPECT_TRUE(t.optionsVisibles);
}
