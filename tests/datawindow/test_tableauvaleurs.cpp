// The value table of the data window as texts, and its copy by GET|GRID.
#include "docfiles/aide_echange.h"
#include "datawindow/tableauvaleurs.h"
#include "docfiles/macros.h"
#include "docfiles/rtf.h"

namespace {

using aide::EchangeTest;

TEST_F(EchangeTest, TableauDesValeurs) {
  ASSERT_TRUE(importe({"t|x", "s|m", "0|1,5", "0,1|2"}));
  pages[1]->IncertVar[1][0] = 0.05;
  separateurDecimal = ',';
  const TgrilleTexte g = TableauValeurs();
  ASSERT_EQ(g.ColCount(), 3);
  ASSERT_EQ(g.RowCount(), 4);
  EXPECT_EQ(g.Cells(0, 0), "i");
  EXPECT_EQ(g.Cells(1, 0), "t");
  EXPECT_EQ(g.Cells(2, 1), "m");
  EXPECT_EQ(g.Cells(0, 3), "1");
  EXPECT_EQ(g.Cells(2, 2), "1,500");
  const TgrilleTexte d = TableauValeurs({true, false});
  EXPECT_EQ(d.ColCount(), 5);
  EXPECT_EQ(d.Cells(4, 0), "u(x)");
  EXPECT_EQ(d.Cells(4, 2), "0,050");
}

TEST_F(EchangeTest, GetGridCopieLeTableau) {
  RazEtatRTF();
  InstalleTableauValeurs();
  EXPECT_EQ(ExecuteMacro("GET|GRID"), messageGrilleAbsente);  // no page yet
  ASSERT_TRUE(importe({"t|x", "s|m", "0|1", "1|2"}));
  separateurDecimal = '.';
  EXPECT_EQ(ExecuteMacro("GET|GRID"), "OK");
  // "i" above an empty cell: the column of point numbers is left out.
  EXPECT_EQ(journalHooks().pressePapier, "\nt\tx\t\ns\tm\t\n0.000\t1.000\t\n1.000\t2.000\t\n");
  EXPECT_NE(dernierRTF.find("\\fs16 t\\tab x\\tab"), std::string::npos);
  RazMacros();
  RazEtatRTF();
}

}  // namespace
