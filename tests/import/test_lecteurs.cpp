#include "docfiles/macros.h"
#include "import/aide_import.h"
#include "import/ouverture.h"

#include <set>

namespace {

using L = Tlecteur;

class LecteursTest : public ImportTest {};

// Each reader kind of the formats' table is read by one layer: the
// document readers and the table import (docfiles), the foreign readers
// (here), the video, sound and picture windows (shell).
TEST_F(LecteursTest, ChaqueLecteurDeLaTableAUneCouche) {
  const std::set<L> etrangers = {L::csv, L::csvPasco, L::cpt, L::eps, L::lab, L::cmbl,
                                 L::votable, L::fits, L::xlsx, L::hdf5};
  const std::set<L> fusionEtrangere = {L::csv, L::cpt, L::eps, L::lab, L::cmbl, L::votable, L::fits};
  for (const Tformat& f : TableFormats()) {
    for (const L l : {f.ouverture, f.ouverturePasco})
      EXPECT_EQ(LecteurImport(l), etrangers.count(l) == 1) << f.extensions.front();
    EXPECT_EQ(LecteurFusionImport(f.fusion), fusionEtrangere.count(f.fusion) == 1) << f.extensions.front();
  }
}

// The same table under every case of its extension: opened and merged by
// the reader the table gives.
TEST_F(LecteursTest, ExtensionEnMajusculesOuMinuscules) {
  const std::string table = "t;x\n0;1\n1;2\n2;3\n";
  for (const char* ext : {".csv", ".CSV", ".Csv"}) {
    ASSERT_TRUE(OuvreFichierImport(ecrit(std::string("a") + ext, table))) << ext << erreurLecture;
    EXPECT_EQ(NbrePages, 1);
    ASSERT_TRUE(FusionneFichierImport(ecrit(std::string("b") + ext, table))) << ext << erreurLecture;
    EXPECT_EQ(NbrePages, 2);
  }
  // .txt is the table import's unless read as an interface export.
  EXPECT_FALSE(OuvreFichierImport(ecrit("c.TXT", table)));
  // A .M4V merges as a video, which is not a foreign reader.
  EXPECT_FALSE(FusionneFichierImport(ecrit("d.m4v", table)));
  EXPECT_EQ(NbrePages, 2);
  // A .lab is refused by the merge whatever its case.
  EXPECT_FALSE(FusionneFichierImport(ecrit("e.Lab", table)));
  EXPECT_EQ(NbrePages, 2);
}

// The macro server's FILE|LOAD reads by the same table: an oscilloscope
// export (.csv) through the delimited-table reader, which knows its layout,
// not through the text-table import.
TEST_F(LecteursTest, MacroOuvreParLaTable) {
  std::string t = "Memory Length,200\r\nVertical Scale,0.5,\r\nSource,CH1\r\nWaveform Data,\r\n";
  for (int i = 0; i < 200; ++i) t += "1\r\n";
  EXPECT_EQ(ExecuteMacro("FILE|LOAD(" + ecrit("m.CSV", t) + ")"), "OK");
  EXPECT_EQ(noms(), (std::vector<std::string>{"t", "CH1"}));
  ASSERT_EQ(NbrePages, 1);
  EXPECT_EQ(pages[1]->nmes(), 200);
}

}  // namespace
