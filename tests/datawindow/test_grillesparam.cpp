// The parameter grids of the data window: page constants and model
// parameters per page, document-wide constants, typed constants.
#include "datawindow/aide_valeurs.h"
#include "docfiles/rtf.h"
#include "numeric/hooks.h"
#include "numeric/grilletexte.h"

namespace {

using aide::NaNv;
using aide::ValeursTest;

// Adds an experimental constant to the document already made by document() and returns its index,
// which the tests use to reach the constant in a page's ValeurConst. The lists are rebuilt last,
// once the unit and kind are set.
int constante(const char* nom, const char* unite) {
  const int k = AjouteExperimentale(nom, Constante);
  grandeurs[k]->setNomUnite(unite);
  grandeurs[k]->fonct.genreC = g_experimentale;
  ConstruitListes();
  return k;
}

TEST_F(ValeursTest, TrierAPartirDeTroisPages) {
  // Two pages and three pages sit on either side of the threshold for sorting. The row count is
  // the two header rows plus one row per page, so 4 and then 5.
  for (int n : {2, 3}) {
    // document() adds to whatever is open, so without a restart the second pass would add t and
    // its pages on top of the first.
    redemarre();
    document({{"t", "s"}}, n, 3);
    constante("k", "kg");
    TgrillesParam g(coeur->tableau);
    g.TraceGridParam();
    EXPECT_EQ(g.TrierVisible, n == 3);
    EXPECT_TRUE(g.SupprimerVisible);
    EXPECT_EQ(g.lignes, n + 2);
    EXPECT_EQ(g.TexteCelluleParam(0, 0), "Page");
    EXPECT_EQ(g.TexteCelluleParam(0, 1), "n°");
    EXPECT_EQ(g.TexteCelluleParam(1, 0), "k");
    EXPECT_EQ(g.TexteCelluleParam(1, 1), "kg");
  }
}

TEST_F(ValeursTest, TrenteDeuxiemePageSimulee) {
  ModeAcquisition = acqSimulation;
  document({{"t", "s"}}, 31, 20);
  const int k = constante("k", "kg");
  // The bounds are set on page 1 only, so finding the upper one on page 32 later shows that the
  // new page took it over.
  pages[1]->miniSimulation = 0;
  pages[1]->maxiSimulation = 2;
  coeur->grilles.TraceGridParam();
  EXPECT_EQ(coeur->grilles.lignes, 34);  // 31 pages, headers, the extra row
  EXPECT_EQ(coeur->grilles.TexteCelluleParam(0, 33), "32");
  videJournal();
  // Row 33 is the extra row: rows 0 and 1 are headers and row 2 is page 1. A value typed there
  // creates page 32, and "2,5" is read with the decimal comma chosen in SetUp.
  const TvalidationParam v = coeur->ValideCelluleParam(1, 33, "2,5");
  EXPECT_TRUE(v.pageAjoutee);
  ASSERT_EQ(NbrePages, 32);
  EXPECT_EQ(pages[32]->nmes(), 20);
  EXPECT_DOUBLE_EQ(pages[32]->maxiSimulation, 2);
  EXPECT_DOUBLE_EQ(pages[32]->ValeurConst[k], 2.5);
  // Same total as before, made up differently: 2 headers and 32 pages, where it was 2 headers, 31
  // pages and the extra row.
  EXPECT_EQ(coeur->grilles.lignes, 34);  // no further extra row
  coeur->grilles.TraceGridParam();
  EXPECT_EQ(coeur->grilles.lignes, 34);
  EXPECT_EQ(codesSeuls(), std::vector<int>{MajAjoutPage});
  // A 33rd page is refused: the edit does nothing.
  EXPECT_FALSE(coeur->ValideCelluleParam(1, 34, "3").stocke);
  EXPECT_EQ(NbrePages, 32);
}

TEST_F(ValeursTest, ConstanteManquanteRecompile) {
  document({{"t", "s"}, {"x", "m"}}, 1, 3);
  const int k = constante("k", "");
  // NaN is how a constant without a value is stored; the compile reports it as valeurManquante
  // instead of computing y.
  pages[1]->ValeurConst[k] = NaNv;
  const TcompilationFeuille& r = compile({"y = k*x"});
  ASSERT_TRUE(r.valeurManquante);
  ASSERT_TRUE(erreurCompileAffichee);
  coeur->grilles.TraceGridParam();
  videJournal();
  // Column 1 is k and row 2 is page 1. Filling the missing value compiles the sheet again, which
  // is why the quantity code comes before the constant's own code.
  const TvalidationParam v = coeur->ValideCelluleParam(1, 2, "3");
  EXPECT_TRUE(v.recompile);
  EXPECT_EQ(codesSeuls(), (std::vector<int>{MajGrandeur, MajValeurConst}));
  ASSERT_NE(Q("y"), nullptr);
  // Column x holds 2*(i+1), so 6 at index 2, and y is 3*6 = 18 there.
  EXPECT_DOUBLE_EQ(pages[1]->ValeurVar[IndexNom("y")][2], 3 * 6.0);
  // Clearing the cell makes the constant missing again.
  coeur->grilles.TraceGridParam();
  coeur->ValideCelluleParam(1, 2, "");
  EXPECT_TRUE(std::isnan(pages[1]->ValeurConst[k]));
  // Letters are refused by the key filter.
  char32_t a = U'a';
  EXPECT_FALSE(coeur->grilles.ToucheAcceptee(a, 1, 2));
}

TEST_F(ValeursTest, ConstantesDuDocument) {
  document({{"t", "s"}}, 1, 3);
  // The unit follows the underscore. Zero and infinity are the two values with no usable order of
  // magnitude, and the division by zero still compiles.
  const TcompilationFeuille& r = compile({"g = 9.81_m/s^2", "z = 0_m", "E = 1/0_J"});
  ASSERT_TRUE(r.succes) << r.message;
  ASSERT_EQ(NbreConstGlb, 3);
  TgrillesParam g(coeur->tableau);
  g.TraceGridParam();
  ASSERT_TRUE(g.visibleGlb);
  EXPECT_EQ(g.TexteCelluleParamGlb(0, 0), "g");
  EXPECT_EQ(g.TexteCelluleParamGlb(1, 1), "m");  // 0: no prefix
  EXPECT_EQ(Q("z")->PuissAff, 0);
  EXPECT_EQ(Q("E")->PuissAff, 0);  // infinite: no prefix
  // The panel runs parallel to the sheet, so entry 0 belongs to the line defining g.
  EXPECT_EQ(r.panneau[0], Q("g")->formatNomEtUnite(9.81, false));
}

}  // namespace

// "Copier" of the Paramètres tab: the page grid, then the document-wide
// grid after two empty lines when it shows; the same grid is printed.
TEST_F(ValeursTest, CopieDesGrilles) {
  // Both passes use the same page grid; only the second compiles a document-wide constant, so the
  // second grid must appear there and nowhere else.
  for (const bool avecGlb : {false, true}) {
    SCOPED_TRACE(avecGlb);
    redemarre();
    document({{"t", "s"}}, 2, 3);
    constante("k", "kg");
    if (avecGlb) {
      ASSERT_TRUE(compile({"g = 9.81_m/s^2"}).succes);
    }
    TgrillesParam g(coeur->tableau);
    const TgrilleTexte grille = g.GrilleParam();
    ASSERT_EQ(grille.RowCount(), 4);
    EXPECT_EQ(grille.Cells(1, 0), "k");
    EXPECT_EQ(grille.Cells(1, 1), "kg");
    // When the document has no such constant the second grid comes back with no column at all, not
    // with empty cells.
    EXPECT_EQ(g.GrilleParamGlb().ColCount(), avecGlb ? g.colonnesGlb : 0);
    g.CopieGrilles();
    const std::string texte = TexteEditeur();
    EXPECT_EQ(texte, LitPressePapier());
    const std::size_t page = texte.find("Page\tk");
    ASSERT_NE(page, std::string::npos) << texte;
    const std::size_t glb = texte.find("\n\n\n\ng");
    EXPECT_EQ(glb != std::string::npos && glb > page, avecGlb) << texte;
  }
}
