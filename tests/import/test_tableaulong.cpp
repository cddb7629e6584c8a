// A delimited table longer than a page holds (1,048,576 rows), opened or
// merged, in each layout of the reader (semicolons; commas as decimal
// separators): the user is asked whether to keep the first rows and told how
// many are left out, never cut without a word; "Non" leaves the open
// document as it was, "Oui" keeps exactly the rows a page holds.
#include "import/aide_import.h"
#include "import/contrat.h"
#include "import/csv.h"
#include "import/ouverture.h"
#include "docfiles/echange.h"
#include "docfiles/ecritkw3.h"
#include "docfiles/litkw3.h"

namespace {

class TableauLongTest : public ImportTest {
protected:
  // A table of `lignes` rows: t = k, x = 2k + 1, as the layout writes them.
  std::string table(const std::string& nom, int lignes, bool virgules) {
    std::string t = virgules ? "t,x\n" : "t;x\n";
    t.reserve(static_cast<std::size_t>(lignes) * 20);
    for (int k = 0; k < lignes; ++k) {
      const std::string a = std::to_string(k), b = std::to_string(2 * k + 1);
      // With commas between the cells, each number carries a decimal comma.
      t += virgules ? a + ",0," + b + ",5\n" : a + ";" + b + "\n";
    }
    return ecrit(nom, t);
  }
  static std::string question(int lignes) {
    return FormateMessage(questionLignesIgnorees, {std::to_string(lignes), std::to_string(MaxPoints),
                                                   std::to_string(lignes - MaxPoints), std::to_string(MaxPoints)});
  }
};

TEST_F(TableauLongTest, OuvertureDemandeEtDitLesLignesIgnorees) {
  const int lignes = MaxPoints + 151424;
  for (const bool virgules : {false, true}) {
    SCOPED_TRACE(virgules ? "virgules décimales" : "points-virgules");
    const std::string nom = table("long.csv", lignes, virgules);
    for (const bool oui : {false, true}) {
      journalHooks().entrees.clear();
      journalHooks().reponseConfirmation = oui;
      lectureAbandonnee = false;
      const bool ok = OuvreFichierImport(nom);
      ASSERT_EQ(journalHooks().compte(TJournalHooks::Genre::confirmation), 1u);
      EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::confirmation), question(lignes));
      if (!oui) {
        EXPECT_FALSE(ok);
        EXPECT_TRUE(lectureAbandonnee);
        EXPECT_EQ(erreurLecture, "");
        // The document opened before (the fixture's empty one) is back.
        EXPECT_EQ(NbrePages, 0);
        continue;
      }
      ASSERT_TRUE(ok) << erreurLecture;
      ASSERT_EQ(N(1), MaxPoints);
      EXPECT_DOUBLE_EQ(V("x", MaxPoints - 1, 1), 2.0 * (MaxPoints - 1) + 1 + (virgules ? 0.5 : 0));
      EXPECT_DOUBLE_EQ(V("t", MaxPoints - 1, 1), MaxPoints - 1);
    }
    RazCoeur();
    DemarreCoeur();
    InstalleFenetresSansFenetre();
  }
  journalHooks().reponseConfirmation = true;
}

// A table that fits asks nothing.
TEST_F(TableauLongTest, TableauQuiTientNeDemandeRien) {
  journalHooks().entrees.clear();
  ASSERT_TRUE(OuvreFichierImport(table("juste.csv", MaxPoints, false))) << erreurLecture;
  EXPECT_EQ(N(1), MaxPoints);
  EXPECT_EQ(journalHooks().compte(TJournalHooks::Genre::confirmation), 0u);
}

// Merged into an open document: the same question; "Non" leaves the
// document as it was.
TEST_F(TableauLongTest, FusionDemandeEtDitLesLignesIgnorees) {
  ASSERT_TRUE(OuvreFichierImport(ecrit("base.csv", "t;x\n0;1\n1;3\n")));
  const int lignes = MaxPoints + 10;
  const std::string nom = table("long.csv", lignes, false);
  journalHooks().entrees.clear();
  journalHooks().reponseConfirmation = false;
  EXPECT_FALSE(FusionneFichierImport(nom));
  EXPECT_EQ(journalHooks().dernier(TJournalHooks::Genre::confirmation), question(lignes));
  EXPECT_EQ(erreurLecture, "");
  EXPECT_EQ(NbrePages, 1);
  EXPECT_EQ(N(1), 2);
  journalHooks().reponseConfirmation = true;
  ASSERT_TRUE(FusionneFichierImport(nom)) << erreurLecture;
  EXPECT_EQ(NbrePages, 2);
  EXPECT_EQ(N(2), MaxPoints);
}

}  // namespace
