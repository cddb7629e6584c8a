// The keyboard document dialog's logic: the quantities made, the world of
// each variable by unit, the default bounds, the refusals, the comment, the
// angle and sort modes, and the document's survival through a save.
#include "datawindow/aide_relecture.h"
#include "datawindow/aide_valeurs.h"
#include "datawindow/documentclavier.h"
#include "editing/lignes.h"
#include "graph/graphker.h"
#include "numeric/fmath.h"

namespace {

using aide::ValeursTest;

class ClavierTest : public ValeursTest {
protected:
  TdocumentClavier d;
  TgrapheKor g;
  void ligne(int r, const char* s, const char* u, const char* mini = "0", const char* maxi = "") {
    d.variables[r - 1] = {s, u, std::string("sens ") + s, mini, maxi};
  }
};

TEST_F(ClavierTest, MondesParUnite) {
  ligne(1, "t", "s", "0", "10");
  ligne(2, "x", "m", "-1", "1");
  ligne(3, "y", "m");
  ligne(4, "v", "m/s");
  d.parametres[0] = {"m", "kg", "masse", "", ""};
  d.commentaire = {"chute libre", "", "essai 2"};
  ASSERT_TRUE(d.OK(&g));
  ASSERT_TRUE(d.PremierePage());
  EXPECT_TRUE(d.grapheMinMax);
  EXPECT_EQ(g.coordonnee[1].nomX, "t");
  EXPECT_EQ(g.coordonnee[4].nomX, "t");
  const int mondes[] = {1, 1, 2};
  const char* noms[] = {"x", "y", "v"};
  for (int s = 1; s <= 3; ++s) {
    EXPECT_EQ(g.coordonnee[s].nomY, noms[s - 1]);
    EXPECT_EQ(g.coordonnee[s].iMondeC, mondes[s - 1]) << s;
  }
  EXPECT_DOUBLE_EQ(g.monde[0].maxDefaut, 10);
  EXPECT_DOUBLE_EQ(g.monde[1].minDefaut, -1);
  EXPECT_EQ(g.monde[1].Axe, Q("y"));
  EXPECT_EQ(Q("x")->fonct.expression, "sens x");
  EXPECT_EQ(Q("v")->nomUnite(), "m/s");
  ASSERT_NE(Q("m"), nullptr);
  EXPECT_EQ(Q("m")->genreG, Constante);
  EXPECT_EQ(memo->memo, (std::vector<std::string>{"'chute libre", "'essai 2"}));
  EXPECT_EQ(NbrePages, 1);
  EXPECT_EQ(pages[1]->CommentaireP, "chute libre");
  EXPECT_EQ(ModeAcquisition, 0);
}

TEST_F(ClavierTest, BornesIllisiblesEtLignesVides) {
  ligne(1, "t", "s", "0", "");
  ligne(2, "", "");
  ligne(3, "x", "m", "5e-3", "1");
  ASSERT_TRUE(d.OK(&g));
  EXPECT_FALSE(d.grapheMinMax);
  EXPECT_EQ(g.coordonnee[2].nomY, "x");  // the empty row 2 is skipped, row 3 is slot 2
  EXPECT_DOUBLE_EQ(g.monde[1].minDefaut, 5e-3);
}

// The rows are checked before anything is emptied: a refusal names the
// row's fault, leaves the open document whole, and depends only on the
// rows (the open document's names do not count, a new one goes without).
TEST_F(ClavierTest, RefusEtAngles) {
  AjouteExperimentale("OA", Variable);
  ligne(1, "t", "s");
  ligne(2, "2x", "m");
  EXPECT_FALSE(d.Verifie());
  EXPECT_EQ(d.ligneRefusee, 2);
  EXPECT_EQ(d.colonneRefusee, 0);
  EXPECT_EQ(NbreGrandeurs, 1);  // the open document is left whole
  EXPECT_EQ(derniereErreur(), "Un nom doit commencer par une lettre");
  ligne(2, "t", "m");
  EXPECT_FALSE(d.Verifie());
  EXPECT_EQ(derniereErreur(), "Nom interdit (déjà existant) : t");
  ligne(2, "x", "zorglub");
  journalHooks().reponseConfirmation = false;
  EXPECT_FALSE(d.Verifie());
  EXPECT_EQ(d.colonneRefusee, 1);
  EXPECT_EQ(NbreGrandeurs, 1);
  journalHooks().reponseConfirmation = true;
  ligne(2, "OA", "cm");
  EXPECT_TRUE(d.Verifie());
  ASSERT_TRUE(d.OK(nullptr));
  EXPECT_EQ(NbreGrandeurs, 2);
  AngleEnDegre = false;
  ligne(2, "a", "°");
  ASSERT_TRUE(d.OK(nullptr));
  EXPECT_TRUE(AngleEnDegre);
  ligne(3, "b", "rad");
  ASSERT_TRUE(d.OK(nullptr));
  EXPECT_FALSE(AngleEnDegre);
  EXPECT_TRUE(ToucheSymboleClavier(U'a'));
  EXPECT_TRUE(ToucheSymboleClavier(U'&'));
  EXPECT_FALSE(ToucheSymboleClavier(U'-'));
}

// The sort chosen in the dialog is the document's, whatever the general option.
TEST_F(ClavierTest, TriDuDialogue) {
  DataTrie = false;
  d.Active();
  EXPECT_TRUE(d.TriCB);
  d.TriCB = false;
  ligne(1, "t", "s");
  ASSERT_TRUE(d.OK(&g));
  ASSERT_TRUE(d.PremierePage());
  EXPECT_TRUE(DataTrieDoc);
  pages[1]->setNmes(2);
  pages[1]->ValeurVar[0][1] = 4;
  for (const char* ext : {".kw3", ".kxml"}) {
    ASSERT_TRUE(aide::EnregistreEtRelit(ext));
    ASSERT_NE(Q("t"), nullptr) << ext;
    EXPECT_EQ(Q("t")->nomUnite(), "s");
    EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[0][1], 4);
  }
}

}  // namespace
