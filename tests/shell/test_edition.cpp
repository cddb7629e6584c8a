// The "&Edition" menu: comma text both ways, grid blocks, the paste zone
// and its cuts, the menu's items and the undo caption.
#include <gtest/gtest.h>

#include "datawindow/aide_valeurs.h"
#include "datawindow/tableauvaleurs.h"
#include "document/page.h"
#include "document/tables.h"
#include "shell/edition.h"

TEST(TexteVirgules, AllerRetour) {
  struct Cas {
    std::vector<std::string> cellules;
    std::string texte;
  };
  const Cas cas[] = {
      {{"1", "2", "3"}, "1,2,3"},
      {{"1,5", "2"}, "\"1,5\",2"},                // decimal comma
      {{"a b", "c"}, "\"a b\",c"},                // blank
      {{"dit \"oui\"", "x"}, "\"dit \"\"oui\"\"\",x"},  // quotes doubled
      {{"a", "", "b"}, "a,,b"},                   // empty cell
      {{"a", ""}, "a,"},                          // empty last cell
      {{"tab\there"}, "\"tab\there\""},           // control character
      {{"é", "µs"}, "é,µs"},                      // UTF-8 stays as it is
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(TexteVirgules(c.cellules), c.texte);
    EXPECT_EQ(CellulesVirgules(c.texte), c.cellules) << c.texte;
  }
}

TEST(TexteVirgules, BlancsNonQuotesSeparent) {
  EXPECT_EQ(CellulesVirgules("1 2\t3"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(CellulesVirgules("  1 , 2 "), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(CellulesVirgules(""), std::vector<std::string>{""});
}

// A pasted line gives the cells a reader sees: a block of our own copy
// reads back as the same cells under either mark; under the comma, a
// spreadsheet's cell or row (tabs between cells, blanks between groups of
// thousands) gives one number per cell.
TEST(TexteVirgules, CellulesCollees) {
  const std::vector<std::vector<std::string>> copies = {
      {"1,5", "2"}, {"0,002"}, {"1.5", "-2e-3"}, {"1", "2"}, {"1", "2", "3"}, {"12", "000,5"}, {"a \"b\"", "c"}};
  for (const char sep : {'.', ','})
    for (const auto& c : copies) {
      const std::string t = TexteBloc([&c](int i, int) { return c[static_cast<std::size_t>(i)]; }, 0, 0,
                                      static_cast<int>(c.size()) - 1, 0, sep);
      const std::vector<std::string> lignes = LignesTexte(t);
      ASSERT_EQ(lignes.size(), 1u) << t;
      EXPECT_EQ(CellulesCollees(lignes[0], sep), c) << sep << " " << t;
    }
  struct Cas {
    std::string ligne;
    std::vector<std::string> virgule, point;
  };
  const Cas cas[] = {
      {"0,002", {"0,002"}, {"0", "002"}},
      {" -1,5e-3 ", {"-1,5e-3"}, {"-1", "5e-3"}},
      {"12 000,5", {"12000,5"}, {"12", "000", "5"}},
      {"1\xC2\xA0" "234\xE2\x80\xAF" "567,25", {"1234567,25"}, {"1\xC2\xA0" "234\xE2\x80\xAF" "567", "25"}},
      {"0,5\t\"1 200,25\"\t", {"0,5", "1200,25", ""}, {"0", "5", "1 200,25"}},
      {"1 2", {"1", "2"}, {"1", "2"}},
      {"1,2,3", {"1", "2", "3"}, {"1", "2", "3"}},
      {"12 00,5", {"12", "00", "5"}, {"12", "00", "5"}},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(CellulesCollees(c.ligne, ','), c.virgule) << c.ligne;
    EXPECT_EQ(CellulesCollees(c.ligne, '.'), c.point) << c.ligne;
  }
}

TEST(TexteVirgules, Lignes) {
  EXPECT_EQ(LignesTexte("a\r\nb\nc\rd\r\n"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(LignesTexte("a\r\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(LignesTexte("").empty());
}

TEST(TexteBloc, DeuxLignesDontUneVirguleDecimale) {
  const std::vector<std::vector<std::string>> grille = {{"1,5", "2"}, {"3", "4"}, {"5", "6"}};
  auto cellule = [&](int c, int r) { return grille[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; };
  EXPECT_EQ(TexteBloc(cellule, 0, 0, 1, 1, '.'), "\"1,5\",2\r\n3,4\r\n");
  // Under the decimal comma, tabs between cells.
  EXPECT_EQ(TexteBloc(cellule, 0, 0, 1, 1, ','), "1,5\t2\r\n3\t4\r\n");
  // A selection with no cell copies nothing.
  EXPECT_EQ(TexteBloc(cellule, -1, 0, 1, 1), "");
  EXPECT_EQ(TexteBloc(cellule, 1, 0, 0, 1), "");
  EXPECT_EQ(TexteBloc(cellule, 0, 2, 1, 1), "");
}

TEST(ZoneCollage, Coupures) {
  struct Cas {
    int lignesTexte, largeur, c0, r0, colonnes, lignes;
    bool vide;
    int derniereColonne, derniereLigne;
    bool coupee;
  };
  const Cas cas[] = {
      {3, 4, 1, 9, 5, 10, false, 4, 9, false},  // three lines at the last row: the first only
      {2, 5, 4, 2, 5, 10, false, 4, 3, false},  // five cells in the last column: the first of each
      {2, 2, 1, 2, 5, 10, false, 2, 3, false},
      {1, 1, -1, 2, 5, 10, true, -1, -1, false},  // no current cell
      {0, 1, 1, 2, 5, 10, true, -1, -1, false},   // nothing to paste
      {10, 1, 1, MaxPoints, 3, MaxPoints + 100, false, 1, MaxPoints + 1, true},  // the page's last point
  };
  for (const Cas& c : cas) {
    const TzoneCollage z = ZoneCollage(c.lignesTexte, c.largeur, c.c0, c.r0, c.colonnes, c.lignes);
    EXPECT_EQ(z.vide, c.vide);
    if (z.vide) continue;
    EXPECT_EQ(z.derniereColonne, c.derniereColonne);
    EXPECT_EQ(z.derniereLigne, c.derniereLigne);
    EXPECT_EQ(z.coupeeAuMaximum, c.coupee);
  }
}

namespace {

using Collage = aide::ValeursTest;

}  // namespace

TEST_F(Collage, ColleUnBlocEtDitCeQuiEstRefuse) {
  // Comma text under the decimal point ("5,6" is the number 5,6 under the
  // comma).
  separateurDecimal = '.';
  document({{"x", "m"}, {"y", "m"}}, 1, 3);
  ASSERT_TRUE(compile({"z=2*x"}).succes);
  TtableauVariab tableau;
  tableau.TraceGridVariab();
  ASSERT_EQ(tableau.colonnes, 4);
  const auto x = static_cast<std::size_t>(IndexNom("x")), y = static_cast<std::size_t>(IndexNom("y"));
  const TresultatCollage r = ColleDansTableau(tableau, "5,6\r\n7,8\r\n", 1, 2);
  EXPECT_EQ(r.stockees, 4);
  EXPECT_EQ(r.refusees, 0);
  EXPECT_TRUE(r.message.empty());
  EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[x][0], 5);
  EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[y][1], 8);
  // The computed column z and a cell that does not read as a value are
  // refused, counted and told.
  const TresultatCollage r2 = ColleDansTableau(tableau, "abc,9,4\r\n", 1, 2);
  EXPECT_EQ(r2.refusees, 2);
  EXPECT_EQ(r2.stockees, 1);
  EXPECT_EQ(r2.message, "2" + std::string(messageCollageRefuse));
  EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[x][0], 5);
  // A shorter line leaves the cells past its end.
  ColleDansTableau(tableau, "1,2\r\n3\r\n", 1, 2);
  EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[y][1], 8);
  EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[x][1], 3);
}

namespace {
class MenuEdition : public ::testing::Test {
protected:
  void SetUp() override { RazCoeur(); }
  void TearDown() override { RazCoeur(); }
};
}  // namespace

TEST_F(MenuEdition, ElementsSelonLeFocus) {
  struct Cas {
    TfocusEdition focus;
    bool texte, graphe;
    bool couper, copier, coller, supprimer;
  };
  const Cas cas[] = {
      {TfocusEdition::edition, true, false, true, true, true, true},
      {TfocusEdition::grille, false, false, true, true, false, true},
      {TfocusEdition::aucun, true, true, false, true, false, false},
      {TfocusEdition::aucun, true, false, false, false, false, false},
  };
  for (const Cas& c : cas) {
    const TetatMenuEdition e = EtatMenuEdition(c.focus, c.texte, c.graphe, libelleAnnulerSuppression);
    EXPECT_EQ(e.couper, c.couper);
    EXPECT_EQ(e.copier, c.copier);
    EXPECT_EQ(e.coller, c.coller);
    EXPECT_EQ(e.supprimer, c.supprimer);
    EXPECT_FALSE(e.annulerSuppressionVisible);
    EXPECT_FALSE(e.collerPage);
  }
}

TEST_F(MenuEdition, LibelleDAnnulation) {
  struct Cas {
    Tundo undo;
    std::string attendu;
  };
  const Cas cas[] = {
      {UsupprPage, "&Annuler suppression de Page"},
      {uSupprPoint, "&Annuler suppression de points"},
      {Ugrouper, "&Annuler grouper"},
      {UsupprVariabTexte, "avant"},
      {UsupprConstTexte, "avant"},
      {UsupprVariab, "&Annuler suppression de "},
  };
  for (const Cas& c : cas) {
    Tsauvegarde s;
    s.undo = c.undo;
    EXPECT_EQ(LibelleAnnulation(s, "avant"), c.attendu);
  }
}
