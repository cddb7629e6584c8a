// File names of saved graphs, the adaptation of the axes menu, the places
// of the identification labels.
#include "graphwindow/aide_graphevariab.h"
#include "graphwindow/menusgraphe.h"

namespace {

// Checks what surrounds a drawn graph: the file names it is saved under, the captions and
// visibility of its menu items, and the labels naming curves and pages. The first tests call
// functions on plain values. The fixture tests draw a page, then call IdentifieCourbes or
// IdentifiePages repeatedly on the same graph, whose Dessins list keeps the labels from one call
// to the next, so the order of the calls matters.
struct CasSuffixe {
  const char* nom;
  const char* suffixe;
  const char* attendu;
};
class SuffixeTest : public ::testing::TestWithParam<CasSuffixe> {};

TEST_P(SuffixeTest, Nom) {
  EXPECT_EQ(NomAvecSuffixe(GetParam().nom, GetParam().suffixe), GetParam().attendu);
}

// The suffix goes before the last dot of the file name proper. A dot in a folder, after either
// kind of separator, does not count, nor does the one opening a name: .cache becomes .cacheR.
INSTANTIATE_TEST_SUITE_P(Table, SuffixeTest,
                         ::testing::Values(CasSuffixe{"courbe.png", "R", "courbeR.png"},
                                           CasSuffixe{"/tmp/a.b/courbe.jpg", "2", "/tmp/a.b/courbe2.jpg"},
                                           CasSuffixe{"/tmp/a.b/courbe", "3", "/tmp/a.b/courbe3"},
                                           CasSuffixe{"C:\\x.y\\g.bmp", "R", "C:\\x.y\\gR.bmp"},
                                           CasSuffixe{"/tmp/.cache", "R", "/tmp/.cacheR"},
                                           CasSuffixe{"g.tar.png", "R", "g.tarR.png"}));

TEST(Enregistrement, FichiersSelonLaDisposition) {
  using V = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(FichiersEnregistrement("c.png", UnGr, false), (V{{1, "c.png"}}));
  // The flag adds graph 3 under the suffix R in the single layout; the two-graph layouts name
  // their second file by the graph's number, 2 or 3.
  EXPECT_EQ(FichiersEnregistrement("c.png", UnGr, true), (V{{1, "c.png"}, {3, "cR.png"}}));
  EXPECT_EQ(FichiersEnregistrement("c.png", DeuxGrVert, true), (V{{1, "c.png"}, {2, "c2.png"}}));
  EXPECT_EQ(FichiersEnregistrement("c.png", DeuxGrHoriz, false), (V{{1, "c.png"}, {3, "c3.png"}}));
}

TEST(Etiquettes, PointsEtOrdonnees) {
  // Three ordinates on a 90-point page: points 20, 40 and 60 (2n/9...).
  EXPECT_EQ(PointEtiquette(90, 3, 1), 20);
  EXPECT_EQ(PointEtiquette(90, 3, 2), 40);
  EXPECT_EQ(PointEtiquette(90, 3, 3), 60);
  // 2 * 10 * 2 / 9 is 4.44, and the point is a whole index: 4.
  EXPECT_EQ(PointEtiquette(10, 3, 2), 4);
  // Kept a tenth away from the edges; above the middle the label goes down.
  EXPECT_DOUBLE_EQ(OrdonneeEtiquette(100, 0, 100), 80);
  EXPECT_DOUBLE_EQ(OrdonneeEtiquette(-5, 0, 100), 20);
  EXPECT_DOUBLE_EQ(OrdonneeEtiquette(40, 0, 100), 50);
  // Four pages on 800 pixels.
  for (int b = 1; b <= 4; ++b) EXPECT_EQ(AbscisseEtiquettePage(800, 4, b), 100 + 200 * (b - 1));
}

TEST(MenuReticule, Textes) {
  EXPECT_EQ(TexteFinReticule(curReticule, -1), "Terminez réticule libre (ESC)");
  // The second argument changes the wording for this cursor: -1 gives smoothing, 0 gives the
  // model.
  EXPECT_EQ(TexteFinReticule(curReticuleDataNew, -1), "Terminez réticule lissage (ESC)");
  EXPECT_EQ(TexteFinReticule(curReticuleDataNew, 0), "Terminez réticule modèle (ESC)");
  // A cursor without a wording of its own leaves its place empty, hence the two spaces.
  EXPECT_EQ(TexteFinReticule(curSelect, -1), "Terminez  (ESC)");
  TCoordonnee c;
  c.nomX = "t";
  c.nomY = "y";
  EXPECT_EQ(TexteProprieteCourbe(c), "Caractéristiques de  y=f(t)");
}

class MenusGrapheTest : public GrapheVariabTest {};

TEST_F(MenusGrapheTest, MenuAxesSuitLesMarques) {
  pageDessinee(10);
  TgrapheKor& g = f->G(1);
  TetatMenuAxes e = EtatMenuAxes(g, g, curSelect);
  EXPECT_FALSE(e.tableauVisible);
  EXPECT_FALSE(e.savePosVisible);
  Tequivalence r;
  r.ligneRappel = lrReticule;
  g.Equivalences[1].push_back(r);
  e = EtatMenuAxes(g, g, curReticule);
  EXPECT_TRUE(e.tableauVisible);
  EXPECT_EQ(e.tableauTexte, "&Tableau valeurs");
  EXPECT_EQ(e.viderTexte, "Rà&Z des valeurs");
  EXPECT_TRUE(e.savePosVisible);
  EXPECT_FALSE(e.viderTangenteVisible);
  // The default mark goes in front, so the list holds both kinds when the tangent captions are
  // expected.
  g.Equivalences[1].insert(g.Equivalences[1].begin(), Tequivalence{});
  e = EtatMenuAxes(g, g, curSelect);
  EXPECT_EQ(e.tableauTexte, "&Tableau tangentes");
  EXPECT_TRUE(e.viderTangenteVisible);
}

TEST_F(MenusGrapheTest, EtiquettesAjouteesUneFoisPuisRetirees) {
  pageDessinee(9);
  TgrapheKor& g = f->G(1);
  g.coordonnee[1].nomX = "t";
  g.coordonnee[1].nomY = "y";
  IdentifieCourbes(g, true);
  ASSERT_EQ(g.Dessins.size(), 1u);
  const Tdessin& d = *g.Dessins[0];
  EXPECT_EQ(d.Identification, identCoord);
  EXPECT_EQ(d.NumPoint, 6);  // (9 * 2 / 1) / 3
  EXPECT_EQ(d.x1, 60);
  EXPECT_EQ(d.y1, 30);
  EXPECT_EQ(d.y2, 40);
  EXPECT_EQ(d.Texte, std::vector<std::string>{"y"});
  // Asking again while the label is there must not double it.
  IdentifieCourbes(g, true);
  EXPECT_EQ(g.Dessins.size(), 1u);
  IdentifieCourbes(g, false);
  EXPECT_TRUE(g.Dessins.empty());
}

}  // namespace

namespace {

TEST(IdentificationPages, Texte) {
  TidentificationPages c;
  c.commentaire = true;
  c.constantes = {true, false, true};
  c.parametres = {false, true};
  // Numbers start at 1 and skip what is unticked, so the first and third constants give %C1 and
  // %C3. Parameters get their line only when the second argument is true.
  EXPECT_EQ(TexteIdentificationPage(c, true), (std::vector<std::string>{"%S", "%C1 ; %C3", "%P2"}));
  EXPECT_EQ(TexteIdentificationPage(c, false), (std::vector<std::string>{"%S", "%C1 ; %C3"}));
  c.commentaire = false;
  c.constantes = {false};
  // With nothing ticked the result has no line at all, rather than blank ones; the parameter still
  // ticked is ignored because the argument is false.
  EXPECT_TRUE(TexteIdentificationPage(c, false).empty());
}

class IdentificationPagesTest : public GrapheVariabTest {};

TEST_F(IdentificationPagesTest, QuatrePagesSur800Pixels) {
  pageDessinee(5);
  for (int b = 2; b <= 4; ++b) nouvellePage(5);
  ASSERT_EQ(NbrePages, 4);
  TgrapheKor& g = f->G(1);
  // Pixel = (100 + x, 300 - y) on worlds 0 and 1.
  TidentificationPages c;
  c.commentaire = true;
  IdentifiePages(g, 800, true, c, false);
  ASSERT_EQ(g.Dessins.size(), 4u);
  for (int b = 1; b <= 4; ++b) {
    const Tdessin& d = *g.Dessins[static_cast<std::size_t>(b - 1)];
    EXPECT_EQ(d.NumPage, b);
    // Each page has a 200 pixel column with its label at the centre, 100, 300, 500 and 700. Taking
    // off the 100 pixel origin gives the stored world values 0, 200, 400 and 600.
    EXPECT_NEAR(d.x1, 100 + 200 * (b - 1) - 100, 1e-9);
    // World ordinates grow upwards, so 268 stands for pixel 32 from the top.
    EXPECT_NEAR(d.y1, 300 - 32, 1e-9);
    EXPECT_EQ(d.Texte, std::vector<std::string>{"%S"});
  }
  // An inactive page loses its label; unticking removes them all.
  pages[3]->Active = false;
  IdentifiePages(g, 800, true, c, false);
  EXPECT_EQ(g.Dessins.size(), 3u);
  IdentifiePages(g, 800, false, c, false);
  EXPECT_TRUE(g.Dessins.empty());
  c.panneau = true;
  IdentifiePages(g, 800, true, c, false);
  EXPECT_TRUE(g.identificationPages);
}

}  // namespace
