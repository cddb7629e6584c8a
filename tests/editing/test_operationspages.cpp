// Page list operations and the undo of deletions, through page additions,
// deletions and groupings made in between.
#include <string>
#include <vector>

#include "document/aide_document.h"
#include "editing/lignes.h"
#include "document/modeles.h"
#include "editing/operationspages.h"
#include "numeric/dossiers.h"
#include "numeric/enumerations.h"

namespace {

class Pages : public DocumentTest {
protected:
  void SetUp() override {
    DocumentTest::SetUp();
    DataTrieDoc = false;
  }

  // Quantities: t, y (variables), s (text variable), c (constant), e (text
  // constant).
  static void creeGrandeurs() {
    AjouteExperimentale("t", Variable);
    AjouteExperimentale("y", Variable);
    const TcodeGrandeur s = AjouteExperimentale("s", Variable);
    grandeurs[s]->fonct.genreC = g_texte;
    AjouteExperimentale("c", Constante);
    const TcodeGrandeur e = AjouteExperimentale("e", Constante);
    grandeurs[e]->fonct.genreC = g_texte;
    ConstruitListes();
  }
  // Page number k (1-based at creation) with n rows: t = r, y = 100k + r,
  // s = "k:r", c = 10k, e = "p<k>".
  static Tpage* remplitPage(int k, int n) {
    EXPECT_TRUE(AjoutePage());
    Tpage* p = pages[NbrePages];
    p->setNmes(n);
    const int t = IndexNom("t"), y = IndexNom("y"), s = IndexNom("s");
    const int c = IndexNom("c"), e = IndexNom("e");
    for (int r = 0; r < n; ++r) {
      p->ValeurVar[t][r] = r;
      p->ValeurVar[y][r] = 100 * k + r;
      p->incertitudeEcrite(y)[r] = k;
      p->setTexteVar(s, r, std::to_string(k) + ":" + std::to_string(r));
    }
    p->ValeurConst[c] = 10 * k;
    p->IncertConst[c] = k;
    p->TexteConst[e] = "p" + std::to_string(k);
    return p;
  }
  // The page holds the data written by remplitPage(k, n) on its first n rows.
  static void verifiePage(Tpage* p, int k, int n, const char* contexte) {
    SCOPED_TRACE(contexte);
    const int y = IndexNom("y"), s = IndexNom("s"), c = IndexNom("c"), e = IndexNom("e");
    ASSERT_LT(y, NbreGrandeurs);
    for (int r = 0; r < n; ++r) {
      ASSERT_EQ(p->ValeurVar[y][r], 100 * k + r) << "row " << r;
      ASSERT_EQ(p->IncertVar[y][r], k);
      ASSERT_EQ(p->getTexteVar(s, r), std::to_string(k) + ":" + std::to_string(r));
    }
    EXPECT_EQ(p->ValeurConst[c], 10 * k);
    EXPECT_EQ(p->IncertConst[c], k);
    EXPECT_EQ(p->TexteConst[e], "p" + std::to_string(k));
  }
  static int derniereMaj() {
    const auto& e = journalHooks().entrees;
    for (auto it = e.rbegin(); it != e.rend(); ++it)
      if (it->genre == TJournalHooks::Genre::maj) return it->contexte;
    return -1;
  }
  static int place(const Tpage* p) {
    for (int i = 1; i <= NbrePages; ++i)
      if (pages[i] == p) return i;
    return 0;
  }
};

TEST_F(Pages, AjoutePageReutiliseUnePageVideCommeNeuve) {
  creeGrandeurs();
  ASSERT_TRUE(AjoutePage());
  Tpage* p = pages[1];
  const auto id = p->Identifiant;
  p->CommentaireP = "ancien";
  p->ValeurConst[IndexNom("c")] = 5;
  p->TexteConst[IndexNom("e")] = "x";
  p->setNomFichierBitMap("/tmp/film.avi");
  ASSERT_TRUE(AjoutePage());
  EXPECT_EQ(NbrePages, 1);
  EXPECT_EQ(pages[1], p);
  EXPECT_EQ(pageCourante, 1);
  EXPECT_TRUE(p->CommentaireP.empty());
  EXPECT_TRUE(std::isnan(p->ValeurConst[IndexNom("c")]));
  EXPECT_TRUE(p->TexteConst[IndexNom("e")].empty());
  EXPECT_TRUE(p->NomFichierBitMapStocke().empty());
  EXPECT_NE(p->Identifiant, id);
  p->setNmes(3);
  ASSERT_TRUE(AjoutePage());
  EXPECT_EQ(NbrePages, 2);
  EXPECT_EQ(pageCourante, 2);
  while (NbrePages < MaxPages) ASSERT_TRUE(NouvellePage());
  EXPECT_FALSE(AjoutePage());
  EXPECT_FALSE(NouvellePage());
  EXPECT_EQ(NbrePages, MaxPages);
}

TEST_F(Pages, SuppressionDePageEtPageCourante) {
  creeGrandeurs();
  Tpage* p1 = remplitPage(1, 4);
  Tpage* p2 = remplitPage(2, 5);
  Tpage* p3 = remplitPage(3, 6);
  // Deleting a page before the current one keeps the same page current.
  pageCourante = 3;
  SupprimePage(1, false);
  EXPECT_EQ(NbrePages, 2);
  EXPECT_EQ(pages[pageCourante], p3);
  // Deleting the current last page: back to page 1.
  SupprimePage(2, true);
  EXPECT_EQ(pageCourante, 1);
  EXPECT_EQ(pages[1], p2);
  ASSERT_EQ(pileSauvegarde.size(), 1u);
  // Out of range: nothing.
  SupprimePage(0, true);
  SupprimePage(5, true);
  EXPECT_EQ(NbrePages, 1);
  // The only page is cleared and kept, without snapshot.
  SupprimePage(1, true);
  EXPECT_EQ(NbrePages, 1);
  EXPECT_EQ(pages[1]->nmes(), 0);
  EXPECT_EQ(pileSauvegarde.size(), 1u);
  // Undo of the page deletion: the page comes back at the end, current.
  EXPECT_TRUE(AnnuleDerniereOperation());
  EXPECT_EQ(NbrePages, 2);
  EXPECT_EQ(pages[2], p3);
  EXPECT_EQ(pageCourante, 2);
  verifiePage(p3, 3, 6, "page rendue");
  EXPECT_EQ(derniereMaj(), MajAjoutPage);
  (void)p1;
}

TEST_F(Pages, PageDuMilieuRevientEnDernier) {
  creeGrandeurs();
  remplitPage(1, 3);
  Tpage* p2 = remplitPage(2, 3);
  remplitPage(3, 3);
  SupprimePage(2, true);
  EXPECT_TRUE(AnnuleDerniereOperation());
  EXPECT_EQ(place(p2), 3);
  verifiePage(p2, 2, 3, "page 2");
  EXPECT_FALSE(AnnuleDerniereOperation());  // stack empty
}

// Delete y, then add a page, delete a page, undo both: every page that
// existed gets its own values, texts and constants back.
TEST_F(Pages, AnnulationAPresAjoutsEtSuppressionsDePages) {
  creeGrandeurs();
  Tpage* p1 = remplitPage(1, 4);
  Tpage* p2 = remplitPage(2, 7);
  Tpage* p3 = remplitPage(3, 5);
  SupprimeGrandeur(IndexNom("y"));
  SupprimeGrandeur(IndexNom("s"));
  SupprimeGrandeur(IndexNom("c"));
  SupprimeGrandeur(IndexNom("e"));
  EXPECT_EQ(NbreGrandeurs, 1);
  ASSERT_TRUE(AjoutePage());
  Tpage* p4 = pages[NbrePages];
  p4->setNmes(9);
  SupprimePage(1, true);  // p1 kept by a snapshot
  SupprimePage(1, false);  // p2 gone for good
  EXPECT_EQ(pages[1], p3);
  // Undo the deletion of p1: back at the end.
  ASSERT_TRUE(AnnuleDerniereOperation());
  EXPECT_EQ(place(p1), 3);
  // Undo the four quantity deletions.
  for (int k = 0; k < 4; ++k) ASSERT_TRUE(AnnuleDerniereOperation());
  EXPECT_EQ(NbreGrandeurs, 5);
  verifiePage(p1, 1, 4, "p1");
  verifiePage(p3, 3, 5, "p3");
  // The page made after the deletion gets nothing.
  const int y = IndexNom("y");
  EXPECT_TRUE(std::isnan(p4->ValeurVar[y][0]));
  EXPECT_TRUE(std::isnan(p4->ValeurConst[IndexNom("c")]));
  EXPECT_EQ(p4->getTexteVar(IndexNom("s"), 0), "");
  (void)p2;
}

// A page deleted before the quantity table changed is realigned on it.
TEST_F(Pages, PageRendueRealigneeSurLesGrandeurs) {
  creeGrandeurs();
  remplitPage(1, 3);
  Tpage* p2 = remplitPage(2, 3);
  SupprimePage(2, true);
  AjouteExperimentale("z", Variable);
  SupprimeGrandeur(IndexNom("t"));  // every slot moves down
  ASSERT_TRUE(AnnuleDerniereOperation());  // t back at the end
  ASSERT_TRUE(AnnuleDerniereOperation());  // the page
  ASSERT_EQ(place(p2), 2);
  verifiePage(p2, 2, 3, "p2");
  const int t = IndexNom("t"), z = IndexNom("z");
  EXPECT_EQ(t, NbreGrandeurs - 1);
  EXPECT_EQ(p2->ValeurVar[t][2], 2);
  ASSERT_EQ(p2->ValeurVar[z].size(), static_cast<std::size_t>(p2->NmesMax) + 1);
  EXPECT_TRUE(std::isnan(p2->ValeurVar[z][0]));
}

// A page grown by a grouping after the deletion gets back its own rows and
// never more than were saved; the absorbed pages get nothing.
TEST_F(Pages, AnnulationApresGroupementSansRelecture) {
  creeGrandeurs();
  Tpage* p1 = remplitPage(1, 2000);
  remplitPage(2, 1500);
  SupprimeGrandeur(IndexNom("y"));
  GroupePages();
  ASSERT_EQ(NbrePages, 1);
  EXPECT_EQ(p1->nmes(), 3500);
  EXPECT_EQ(derniereMaj(), MajCalculPage);
  // The grouping snapshot cannot be undone without a reader: it goes.
  EXPECT_FALSE(AnnuleDerniereOperation());
  ASSERT_TRUE(AnnuleDerniereOperation());
  const int y = IndexNom("y");
  EXPECT_EQ(p1->ValeurVar[y][1999], 100 + 1999);
  EXPECT_TRUE(std::isnan(p1->ValeurVar[y][2000]));
  EXPECT_TRUE(std::isnan(p1->ValeurVar[y][3499]));
}

// Undoing a grouping rereads the document written before it; the older
// snapshots survive the reread and find the pages read back.
TEST_F(Pages, AnnulationDuGroupementPuisDeLaSuppression) {
  creeGrandeurs();
  remplitPage(1, 4);
  remplitPage(2, 6);
  remplitPage(3, 5);
  SupprimeGrandeur(IndexNom("c"));
  SupprimeGrandeur(IndexNom("y"));
  nomFichierAvantGroupement = "/tmp/avant-groupement.kw3";
  int relectures = 0;
  // Stands for the document reader: clears the document and builds the
  // pages as they were written before the grouping (without y and c).
  relitDocumentAvantGroupement = [&relectures](const std::string& nom) {
    EXPECT_EQ(nom, "/tmp/avant-groupement.kw3");
    ++relectures;
    RazDocument();
    AjouteExperimentale("t", Variable);
    const TcodeGrandeur s = AjouteExperimentale("s", Variable);
    grandeurs[s]->fonct.genreC = g_texte;
    const TcodeGrandeur e = AjouteExperimentale("e", Constante);
    grandeurs[e]->fonct.genreC = g_texte;
    ConstruitListes();
    const int tailles[] = {4, 6, 5};
    for (int k = 1; k <= 3; ++k) {
      AjoutePage();
      Tpage* p = pages[k];
      p->setNmes(tailles[k - 1]);
      for (int r = 0; r < p->nmes(); ++r) {
        p->ValeurVar[0][r] = r;
        p->setTexteVar(s, r, std::to_string(k) + ":" + std::to_string(r));
      }
      p->TexteConst[e] = "p" + std::to_string(k);
    }
    return true;
  };
  GroupePages();
  EXPECT_EQ(NbrePages, 1);
  EXPECT_EQ(pages[1]->nmes(), 15);
  // Text rows follow the grouping.
  EXPECT_EQ(pages[1]->getTexteVar(IndexNom("s"), 4), "2:0");
  EXPECT_EQ(pages[1]->getTexteVar(IndexNom("s"), 14), "3:4");
  ASSERT_EQ(pileSauvegarde.size(), 3u);
  ASSERT_TRUE(AnnuleDerniereOperation());
  EXPECT_EQ(relectures, 1);
  EXPECT_EQ(NbrePages, 3);
  ASSERT_EQ(pileSauvegarde.size(), 2u);
  ASSERT_TRUE(AnnuleDerniereOperation());  // y
  ASSERT_TRUE(AnnuleDerniereOperation());  // c
  verifiePage(pages[1], 1, 4, "page 1");
  verifiePage(pages[2], 2, 6, "page 2");
  verifiePage(pages[3], 3, 5, "page 3");
}

TEST_F(Pages, GroupementSauteLesPagesInactives) {
  creeGrandeurs();
  Tpage* p1 = remplitPage(1, 10);
  Tpage* p2 = remplitPage(2, 7);
  remplitPage(3, 5);
  p2->Active = false;
  GroupePages();
  ASSERT_EQ(NbrePages, 2);
  EXPECT_EQ(pages[1], p1);
  EXPECT_EQ(pages[2], p2);
  EXPECT_EQ(p1->nmes(), 15);
  EXPECT_EQ(p2->nmes(), 7);
  EXPECT_TRUE(p2->Active);
  EXPECT_EQ(pageCourante, 1);
  EXPECT_EQ(p1->ValeurVar[IndexNom("y")][10], 300);
  EXPECT_EQ(p1->IncertVar[IndexNom("y")][14], 3);
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::maj), 1u);
  EXPECT_EQ(derniereMaj(), MajCalculPage);
}

TEST_F(Pages, GroupementEnColonnes) {
  creeGrandeurs();
  remplitPage(1, 10);
  remplitPage(2, 8);
  GroupePagesColonnes();
  ASSERT_EQ(NbrePages, 1);
  const int y2 = IndexNom("y2");
  ASSERT_LT(y2, NbreGrandeurs);
  EXPECT_NE(IndexNom("t2"), GrandeurInconnue);
  Tpage* p = pages[1];
  for (int r = 0; r < 8; ++r) EXPECT_EQ(p->ValeurVar[y2][r], 200 + r);
  EXPECT_TRUE(std::isnan(p->ValeurVar[y2][8]));
  EXPECT_TRUE(std::isnan(p->ValeurVar[y2][9]));
  EXPECT_EQ(pageCourante, 1);
  EXPECT_EQ(pileSauvegarde.back()->undo, Ugrouper);
}

TEST_F(Pages, TriDesPagesStableNaNImmobile) {
  AjouteExperimentale("c", Constante);
  const double valeurs[] = {3, 1, 2, 1};
  std::vector<Tpage*> avant;
  for (double v : valeurs) {
    ASSERT_TRUE(NouvellePage());
    pages[NbrePages]->ValeurConst[0] = v;
    avant.push_back(pages[NbrePages]);
  }
  TriPagesConst(0);
  EXPECT_EQ(pages[1], avant[1]);
  EXPECT_EQ(pages[2], avant[3]);  // equal values keep their order
  EXPECT_EQ(pages[3], avant[2]);
  EXPECT_EQ(pages[4], avant[0]);
  pages[1]->ValeurParam[ParamNormal][2] = NaNd;
  pages[2]->ValeurParam[ParamNormal][2] = 5;
  pages[3]->ValeurParam[ParamNormal][2] = 4;
  pages[4]->ValeurParam[ParamNormal][2] = 6;
  TriPagesParam(2);
  EXPECT_EQ(pages[1], avant[1]);  // NaN does not move
  EXPECT_EQ(pages[2], avant[2]);
  EXPECT_EQ(pages[3], avant[3]);
  EXPECT_EQ(pages[4], avant[0]);
}

TEST_F(Pages, CapaciteDuSnapshot) {
  Tsauvegarde S;
  EXPECT_EQ(S.NbreMax, 2048);
  S.NbreGrandeursSauvees = 2;
  S.setNbre(100);
  EXPECT_EQ(S.nbre(), 100);
  EXPECT_EQ(S.NbreMax, 2048);
  S.setNbre(3000);
  EXPECT_EQ(S.NbreMax, 4096);
  EXPECT_EQ(S.ValeurVect[2].size(), 4098u);
  EXPECT_EQ(S.nbre(), 3000);
  S.setNbre(MaxPoints + 1);
  EXPECT_EQ(S.nbre(), 3000);
  EXPECT_EQ(S.NbreMax, 4096);
}

TEST_F(Pages, RazDocumentVideToutEtResteUtilisable) {
  creeGrandeurs();
  remplitPage(1, 3);
  remplitPage(2, 3);
  remplitPage(3, 3);
  SupprimeGrandeur(IndexNom("y"));
  SupprimePage(1, true);
  pages[1]->SupprimeLignes(0, 1);
  // A tree kept outside the document that reads a model parameter.
  NbreParametres[ParamNormal] = 1;
  Tgrandeur* a = parametres[rangParam(ParamNormal)][1];
  a->nom = "a";
  Tfonction f;
  f.calcul = ElementOperateur(u'*', ElementGrandeur(a), ElementNombre(2));
  Tfonction g;
  g.calcul = ElementOperateur(u'*', elementPi, ElementNombre(3));
  // A model of the parameters graph, kept by the reset.
  NbreModeleGlb = 1;
  Tmodele* mg = modelesGlb[1];
  ASSERT_NE(mg, nullptr);
  mg->calcul = ElementOperateur(u'+', ElementGrandeur(parametres[rangParam(ParamGlb)][1]),
                                ElementNombre(1));
  mg->fchi2 = ElementGrandeur(a);
  mg->indexY = 0;
  RazDocument();
  RazDocument();
  EXPECT_EQ(NbreModeleGlb, 1);
  EXPECT_EQ(mg->calcul, nullptr);
  EXPECT_EQ(mg->fchi2, nullptr);
  EXPECT_EQ(mg->indexY, GrandeurInconnue);
  EXPECT_EQ(f.calcul, nullptr);
  EXPECT_NE(g.calcul, nullptr);
  EXPECT_TRUE(pileSauvegarde.empty());
  EXPECT_EQ(NbrePages, 0);
  EXPECT_EQ(pageCourante, 0);
  EXPECT_NE(pages[0], nullptr);
  EXPECT_EQ(IndexNom("f"), GrandeurInconnue);
  EXPECT_EQ(IndexNom("Npoints"), IndexNpoints);
  EXPECT_TRUE(a->nom.empty());
  EXPECT_EQ(TexteModele.Count(), 0);
  ASSERT_TRUE(AjoutePage());
  EXPECT_EQ(NbrePages, 1);
}

}  // namespace
