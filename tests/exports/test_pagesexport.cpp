// The page loops of the LaTeX export and the printout: a page chosen is the
// current page with its columns bound; a loop goes through the active pages,
// then puts the page the user had back, marks the data grid for update and
// repaints the graphs.
#include <stdexcept>

#include "datawindow/aide_valeurs.h"
#include "exports/sourcesexport.h"

namespace {

class PagesExportTest : public aide::ValeursTest {};

TEST_F(PagesExportTest, PageChoisieLieeEtActive) {
  // Column x of page p holds p * (i + 1).
  document({{"x", "m"}}, 3, 4, [](int, int i, int p) { return p * (i + 1.0); });
  pages[2]->Active = false;
  const Tgrandeur& x = *grandeurs[IndexNom("x")];
  ChoisitPageExport(3);
  EXPECT_EQ(pageCourante, 3);
  ASSERT_GE(x.valeur.size(), 4u);
  EXPECT_EQ(x.valeur[1], 6.0);
  ChoisitPageExport(2);
  EXPECT_EQ(pageCourante, 2);
  EXPECT_EQ(x.valeur[1], 4.0);
  std::vector<int> actives;
  for (int p = 1; p <= MaxPages; ++p)
    if (PageExportActive(p)) actives.push_back(p);
  EXPECT_EQ(actives, (std::vector<int>{1, 3}));
}

TEST_F(PagesExportTest, BouclePuisPageRemise) {
  document({{"x", "m"}}, 3, 4, [](int, int i, int p) { return p * (i + 1.0); });
  pages[2]->Active = false;
  const Tgrandeur& x = *grandeurs[IndexNom("x")];
  int repeints = 0;
  TsourcesExport s;
  s.valeurs = coeur.get();
  s.repeint = [&repeints] { ++repeints; };
  std::vector<int> vues;
  std::vector<double> lues;
  PourChaquePageExport(s, [&](int p) {
    vues.push_back(p);
    EXPECT_EQ(pageCourante, p);
    lues.push_back(x.valeur[1]);
    coeur->tableau.MajGridVariab = false;
  });
  EXPECT_EQ(vues, (std::vector<int>{1, 3}));
  EXPECT_EQ(lues, (std::vector<double>{2, 6}));
  EXPECT_EQ(pageCourante, 1);
  EXPECT_EQ(x.valeur[3], 4.0);
  EXPECT_TRUE(coeur->tableau.MajGridVariab);
  EXPECT_EQ(repeints, 1);
  // A loop cut short (a printout stopped) puts the page back too.
  ChoisitPageExport(3);
  EXPECT_THROW(PourChaquePageExport(s, [](int) { throw std::runtime_error("arrêt"); }), std::runtime_error);
  EXPECT_EQ(pageCourante, 3);
  EXPECT_EQ(x.valeur[0], 3.0);
  EXPECT_EQ(repeints, 2);
}

}  // namespace
