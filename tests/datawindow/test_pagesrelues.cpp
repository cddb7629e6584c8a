// Pages made by the page dialogs (computed, copied, resampled, distributed)
// survive a save and a reopen in both of the program's formats.
#include "datawindow/aide_relecture.h"
#include "datawindow/aide_valeurs.h"
#include "editing/pagescalculees.h"

namespace {

using aide::ValeursTest;

TEST_F(ValeursTest, PagesFaitesRelues) {
  document({{"t", "s"}, {"y", "m"}, {"z", "V"}}, 2, 8, [](int c, int i, int p) { return c == 0 ? i : 10.0 * p + c + i; });
  ASSERT_EQ(CalculePage(TcalculPage::somme, "").etat, TresultatCalculPage::cree);
  TcopiePage c;
  c.expressionX = "t";
  c.expressionY = "3*y";
  c.nouveauNmes = 16;
  ASSERT_EQ(CopiePage(c).pagesCreees, 1);
  ReechantillonnePage(*pages[1], 32);
  ASSERT_TRUE(DistribuePages({true, true, false}));
  // Pages 1..4 with t, y and XXX (z's values).
  ASSERT_EQ(NbrePages, 4);
  struct Attendu {
    int nmes;
    std::string commentaire;
    double y1;
  };
  std::vector<Attendu> attendus;
  const int y = IndexNom("y");
  for (int p = 1; p <= NbrePages; ++p)
    attendus.push_back({pages[p]->nmes(), pages[p]->CommentaireP, pages[p]->ValeurVar[y][1]});
  EXPECT_EQ(attendus[2].commentaire, "&Somme(1..2) grandeur=z");
  for (const char* ext : {".kw3", ".kxml"}) {
    ASSERT_TRUE(aide::EnregistreEtRelit(ext));
    ASSERT_EQ(NbrePages, 4) << ext;
    ASSERT_NE(Q("XXX"), nullptr) << ext;
    EXPECT_EQ(Q("z"), nullptr) << ext;
    for (int p = 1; p <= 4; ++p) {
      EXPECT_EQ(pages[p]->nmes(), attendus[p - 1].nmes) << ext << p;
      if (std::string(ext) == ".kw3") {
        EXPECT_EQ(pages[p]->CommentaireP, attendus[p - 1].commentaire) << p;  // .kxml has no page comment
      }
      EXPECT_NEAR(pages[p]->ValeurVar[IndexNom("y")][1], attendus[p - 1].y1, 1e-9) << ext << p;
    }
  }
}

}  // namespace
