// The page selection: the items shown, the buttons, what OK leaves active
// and announces, and the dialog's height.
#include <gtest/gtest.h>

#include "document/aide_document.h"
#include "document/compilateur.h"
#include "graph/selectionpages.h"
#include "numeric/enumerations.h"

namespace {

// Calls the page selection dialog's handlers directly: pages are built in the document core,
// FormActivate fills the list from them, and the effects are read back from the page flags, the
// current page and the hook log. Pages are numbered from 1 but items and coches from 0, so page p
// sits at index p - 1. The tests create pages before FormActivate and change coches only after it.
class SelectionPagesTest : public DocumentTest {
protected:
  void SetUp() override {
    DocumentTest::SetUp();
    AjouteExperimentale("t", Variable);
    G(AjouteExperimentale("m", Constante))->setNomUnite("kg");
  }
  static void pagesDe(int n) {
    for (int p = 1; p <= n; ++p) {
      nouvellePage(2)->ValeurConst[1] = p;
      pages[p]->CommentaireP = "essai " + std::to_string(p);
    }
    lie(1);
  }
  // Scans the log to its end so that the latest announcement wins; -1 means none was made.
  static std::intptr_t dernierSelectPage() {
    std::intptr_t a = -1;
    for (const auto& e : journalHooks().entrees)
      if (e.genre == TJournalHooks::Genre::maj && e.contexte == MajSelectPage) a = e.argument;
    return a;
  }
};

}  // namespace

TEST_F(SelectionPagesTest, ItemsEtHauteur) {
  pagesDe(5);
  ParamAffiches = {"m", "disparu"};
  TselectPage s;
  s.FormActivate();
  ASSERT_EQ(s.items.size(), 5u);
  EXPECT_EQ(s.items[1].rfind("2 : m", 0), 0u) << s.items[1];
  EXPECT_NE(s.items[1].find("kg;essai 2"), std::string::npos) << s.items[1];
  EXPECT_EQ(s.items[1].find("disparu"), std::string::npos);
  EXPECT_EQ(s.hauteurDialogue(20, 22), 500);
  s.statusVisible = true;
  EXPECT_EQ(s.hauteurDialogue(20, 22), 550);
  // No new FormActivate here: the height must follow the live page count, 32 * 20 + 60 = 700. Five
  // pages need only 160 and get the floor of 500.
  for (int p = 6; p <= 32; ++p) nouvellePage(2);
  s.statusVisible = false;
  EXPECT_EQ(s.hauteurDialogue(20, 22), 32 * 20 + 60);
}

TEST_F(SelectionPagesTest, OK) {
  // With nothing ticked, current page 1 stays the only active one; with 2 and 3 ticked, the first
  // ticked page becomes current; a print call announces 0 although three pages are active.
  const struct {
    const char* nom;
    std::vector<bool> coches;
    bool appelPrint;
    int courante;
    std::intptr_t annonce;
    std::vector<bool> actives;
  } cas[] = {
      {"aucune", {false, false, false}, false, 1, 1, {true, false, false}},
      {"2 et 3", {false, true, true}, false, 2, 2, {false, true, true}},
      {"impression", {true, true, true}, true, 1, 0, {true, true, true}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // pagesDe assumes its first page is number 1, so the previous case's pages must be gone.
    RazCoeur();
    DemarreCoeur();
    AjouteExperimentale("t", Variable);
    pagesDe(3);
    TselectPage s;
    s.appelPrint = c.appelPrint;
    s.FormActivate();
    s.coches = c.coches;
    s.OKBtnClick();
    EXPECT_EQ(pageCourante, c.courante);
    EXPECT_EQ(dernierSelectPage(), c.annonce);
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(pages[p]->Active, c.actives[p - 1]) << p;
  }
}

TEST_F(SelectionPagesTest, BoutonsToutesEtUne) {
  pagesDe(3);
  lie(2);
  TselectPage s;
  s.FormActivate();
  s.OneBtnClick();
  EXPECT_EQ(s.coches, (std::vector<bool>{false, true, false}));
  s.AllBtnClick();
  EXPECT_EQ(s.coches, (std::vector<bool>{true, true, true}));
  pages[1]->Active = false;
  s.AllOKBtnClick();
  EXPECT_TRUE(pages[1]->Active);
  EXPECT_EQ(dernierSelectPage(), 3);
  int arrets = 0;
  arretSuperpositionPages = [&arrets] { ++arrets; };
  pages[3]->Active = false;
  s.OneOKBtnClick();
  EXPECT_EQ(arrets, 1);
  EXPECT_FALSE(pages[3]->Active);  // the flags stay
  EXPECT_EQ(dernierSelectPage(), 1);
}
