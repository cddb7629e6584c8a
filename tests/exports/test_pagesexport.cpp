// The page loops of the LaTeX export and the printout: a page chosen is the
// current page with its columns bound; the end of a loop puts the page the
// user had back, marks the data grid for update and repaints the graphs.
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
  ASSERT_EQ(x.valeur.size(), 4u);
  EXPECT_EQ(x.valeur[1], 6.0);
  ChoisitPageExport(2);
  EXPECT_EQ(pageCourante, 2);
  EXPECT_EQ(x.valeur[1], 4.0);
  std::vector<int> actives;
  for (int p = 1; p <= MaxPages; ++p)
    if (PageExportActive(p)) actives.push_back(p);
  EXPECT_EQ(actives, (std::vector<int>{1, 3}));
}

TEST_F(PagesExportTest, FinDeBouclePageRemise) {
  document({{"x", "m"}}, 3, 4, [](int, int i, int p) { return p * (i + 1.0); });
  const Tgrandeur& x = *grandeurs[IndexNom("x")];
  int repeints = 0;
  TsourcesExport s;
  s.valeurs = coeur.get();
  s.repeint = [&repeints] { ++repeints; };
  {
    TpageRetablie r{pageCourante, s};
    for (int p = 1; p <= NbrePages; ++p) ChoisitPageExport(p);
    coeur->tableau.MajGridVariab = false;
    EXPECT_EQ(pageCourante, 3);
  }
  EXPECT_EQ(pageCourante, 1);
  EXPECT_EQ(x.valeur[3], 4.0);
  EXPECT_TRUE(coeur->tableau.MajGridVariab);
  EXPECT_EQ(repeints, 1);
  // A page number no longer in the document is not bound again.
  const TsourcesExport aucune;
  {
    TpageRetablie r{7, aucune};
    ChoisitPageExport(2);
  }
  EXPECT_EQ(pageCourante, 2);
}

}  // namespace
