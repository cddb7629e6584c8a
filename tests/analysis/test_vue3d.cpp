// The 3D view without its window: the box with zero included, the axis of
// equal values, the view matrix and the projection of the box corners
// against values computed by hand, the default coordinates, the drag limits
// and the coordinates dialog's lists.
#include "analysis/vue3d.h"

#include <cmath>

#include "document/aide_document.h"
#include "document/repertoire.h"

namespace {

class Vue3DTest : public DocumentTest {
protected:
  // Variables x and z over n pages of 4 rows, per-page constant m = 10 i.
  static void pages3D(int n) {
    const int ix = AjouteExperimentale("x", Variable);
    const int iz = AjouteExperimentale("z", Variable);
    const int im = AjouteExperimentale("m", Constante);
    for (int i = 0; i < n; ++i) {
      Tpage* p = nouvellePage(4);
      for (int k = 0; k < 4; ++k) {
        p->ValeurVar[ix][k] = 2 + k;
        p->ValeurVar[iz][k] = -4 + k + i;
      }
      p->ValeurConst[im] = 10 * (i + 1);
    }
  }
};

}  // namespace

// Both ends of one sign: stretched to zero; either side: kept; all equal
// (zero included, the box would be flat): a unit-wide box around them.
TEST(BorneAxe3D, ZeroInclusEtValeursEgales) {
  const struct {
    double mini, maxi, a, b;
  } cas[] = {
      {2, 5, 0, 5}, {-4, -1, -4, 0}, {-1, 3, -1, 3}, {0, 0, -0.5, 0.5}, {3, 3, 0, 3},
  };
  for (const auto& c : cas) {
    double a = c.mini, b = c.maxi;
    BorneAxe3D(a, b);
    EXPECT_DOUBLE_EQ(a, c.a) << c.mini;
    EXPECT_DOUBLE_EQ(b, c.b) << c.maxi;
  }
}

// The eye on the -Y side at distance 10: translation by (0, 10, 0), then
// right = X, up = Z, depth = Y.
TEST(MatriceVue, EnFaceDuPlanXZ) {
  const TMatrice4 attendue = {{{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 10, 1}}};
  const TMatrice4 m = MatriceVue(0, 0, 10);
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = 0; j < 4; ++j) EXPECT_NEAR(m[i][j], attendue[i][j], 1e-15) << i << j;
  // Seen from above (elevation π/2 less a little), the depth runs up the
  // screen; turned by a quarter turn, X comes towards the eye.
  EXPECT_GT(Transforme({0, 1, 0}, MatriceVue(0, 1.5, 10)).y, 0);
  EXPECT_LT(Transforme({1, 0, 0}, MatriceVue(M_PI / 2, 0, 10)).z, 10);
}

// The corners of the box [0, 1]³ seen from (0, -10, 0): a corner at depth
// 9.5 lands at 0.5 ± 30 × 0.5 / 9.5 / 5, one at 10.5 at 0.5 ± 15 / 52.5.
TEST(Vue3D, CoinsDeLaBoite) {
  Tvue3D v;
  v.xmin = v.ymin = v.zmin = 0;
  v.xmax = v.ymax = v.zmax = 1;
  v.Azimuth = v.Elevation = 0;
  const struct {
    TPoint3D p;
    double u, w;
  } cas[] = {
      {{1, 1, 1}, 0.5 + 15 / 52.5, 0.5 + 15 / 52.5},
      {{1, 0, 0}, 0.5 + 15 / 47.5, 0.5 - 15 / 47.5},
      {{0, 0, 0}, 0.5 - 15 / 47.5, 0.5 - 15 / 47.5},
      {{0, 1, 1}, 0.5 - 15 / 52.5, 0.5 + 15 / 52.5},
  };
  for (const auto& c : cas) {
    double u = 0, w = 0;
    ASSERT_TRUE(v.Point(c.p, u, w));
    EXPECT_NEAR(u, c.u, 1e-14);
    EXPECT_NEAR(w, c.w, 1e-14);
  }
}

// First painting: X and Z the first two variables, Y the first per-page
// constant; the box over every page with zero included; one polyline per
// page at its own depth; a global constant never a coordinate.
TEST_F(Vue3DTest, CoordonneesParDefautEtBoite) {
  pages3D(3);
  Tvue3D v;
  v.nomY = "absent";
  ASSERT_TRUE(v.VerifCoordonnees());
  EXPECT_EQ(v.nomX, "x");
  EXPECT_EQ(v.nomZ, "z");
  EXPECT_EQ(v.nomY, "m");
  EXPECT_TRUE(v.ordonneeParam);
  EXPECT_DOUBLE_EQ(v.xmin, 0);
  EXPECT_DOUBLE_EQ(v.xmax, 5);
  EXPECT_DOUBLE_EQ(v.ymin, 0);
  EXPECT_DOUBLE_EQ(v.ymax, 30);
  EXPECT_DOUBLE_EQ(v.zmin, -4);
  EXPECT_DOUBLE_EQ(v.zmax, 1);
  const auto c = v.Courbes();
  ASSERT_EQ(c.size(), 3u);
  EXPECT_DOUBLE_EQ(c[2][0].y, 30);
  EXPECT_EQ(c[0].size(), 4u);
  // A document-wide constant is replaced.
  AjouteExperimentale("G", ConstanteGlb);
  v.nomY = "G";
  v.VerifCoordonnees();
  EXPECT_EQ(v.nomY, "m");
}

// A variable whose values are all equal (zero) gets a box one unit wide:
// the matrix stays finite.
TEST_F(Vue3DTest, AxeDeValeursEgales) {
  pages3D(1);
  for (int k = 0; k < 4; ++k) pages[1]->ValeurVar[IndexNom("z")][k] = 0;
  Tvue3D v;
  v.nomY = "x";
  ASSERT_TRUE(v.VerifCoordonnees());
  EXPECT_FALSE(v.ordonneeParam);
  EXPECT_DOUBLE_EQ(v.zmin, -0.5);
  EXPECT_DOUBLE_EQ(v.zmax, 0.5);
  for (const auto& l : v.Matrice())
    for (double e : l) EXPECT_TRUE(std::isfinite(e));
}

// Dragging over the whole width adds 1.1 to the azimuth, never past 1.3;
// up over the whole height lowers the elevation by 0.6, never below -0.3.
TEST(Vue3D, LimitesDuGlissement) {
  Tvue3D v;
  v.Appui();
  v.Glisse(400, 0, 400, 300);
  EXPECT_NEAR(v.Azimuth, 1.2, 1e-12);
  v.Glisse(800, 0, 400, 300);
  EXPECT_DOUBLE_EQ(v.Azimuth, 1.3);
  v.Glisse(0, -300, 400, 300);
  EXPECT_DOUBLE_EQ(v.Elevation, -0.3);
  v.Appui();
  v.Glisse(0, 150, 400, 300);
  EXPECT_NEAR(v.Elevation, 0, 1e-12);
  EXPECT_DOUBLE_EQ(v.Azimuth, 0.1);
}

// The dialog: with three variables or fewer, "Paramètres" is forced; the
// missing names are filled in, and stay when the dialog is cancelled.
TEST_F(Vue3DTest, DialogueDesCoordonnees) {
  pages3D(2);
  Tvue3D v;
  Tcoordonnees3D d(v);
  d.Activation();
  EXPECT_TRUE(d.YParam);
  EXPECT_FALSE(d.YParamActif);
  EXPECT_EQ(d.ListeVar, (std::vector<std::string>{"x", "z"}));
  EXPECT_EQ(d.ListeConst, (std::vector<std::string>{"m"}));
  EXPECT_EQ(v.nomX, "x");
  EXPECT_EQ(v.nomY, "m");
  EXPECT_EQ(v.nomZ, "z");
  d.ClicYParam(false);
  EXPECT_EQ(v.nomY, "x");
  d.OK("z", "x", "x", 0xFF);
  EXPECT_TRUE(v.modification);
  EXPECT_EQ(v.couleur, 0xFFu);
}

namespace {

// A trajectory t, x, y on one page, without a per-page constant or a model
// parameter.
class Trajectoire3DTest : public Vue3DTest {
protected:
  void SetUp() override {
    Vue3DTest::SetUp();
    const int it = AjouteExperimentale("t", Variable);
    const int ix = AjouteExperimentale("x", Variable);
    const int iy = AjouteExperimentale("y", Variable);
    Tpage* p = nouvellePage(5);
    for (int k = 0; k < 5; ++k) {
      p->ValeurVar[it][k] = 0.1 * k;
      p->ValeurVar[ix][k] = 1 + k;
      p->ValeurVar[iy][k] = 4 - k;
    }
  }
};

}  // namespace

// Without a per-page quantity, the depth is the first variable left: the
// view draws t, x, y at once, and the dialog offers the variables for it.
TEST_F(Trajectoire3DTest, ProfondeurVariableSansParametre) {
  Tvue3D v;
  ASSERT_TRUE(v.VerifCoordonnees());
  EXPECT_EQ(v.nomX, "t");
  EXPECT_EQ(v.nomZ, "x");
  EXPECT_EQ(v.nomY, "y");
  EXPECT_FALSE(v.ordonneeParam);
  const auto c = v.Courbes();
  ASSERT_EQ(c.size(), 1u);
  ASSERT_EQ(c[0].size(), 5u);
  EXPECT_DOUBLE_EQ(c[0][4].y, 0);
  EXPECT_DOUBLE_EQ(c[0][4].z, 5);
  Tcoordonnees3D d(v);
  d.Activation();
  EXPECT_FALSE(d.YParam);
  EXPECT_EQ(d.ListeY(), (std::vector<std::string>{"t", "x", "y"}));
  EXPECT_EQ(v.nomY, "y");
}

// The wheel magnifies about the centre of the drawing, within its bounds;
// the matrix given once projects as the point-by-point call does.
TEST_F(Trajectoire3DTest, AgrandissementALaMolette) {
  Tvue3D v;
  ASSERT_TRUE(v.VerifCoordonnees());
  const TPoint3D coin{v.xmax, v.ymax, v.zmax};
  double u0 = 0, w0 = 0, u1 = 0, w1 = 0;
  ASSERT_TRUE(v.Point(coin, u0, w0));
  v.Agrandit(2);
  ASSERT_TRUE(v.Point(coin, v.Matrice(), u1, w1));
  EXPECT_NEAR(u1 - 0.5, 2 * (u0 - 0.5), 1e-12);
  EXPECT_NEAR(w1 - 0.5, 2 * (w0 - 0.5), 1e-12);
  for (int i = 0; i < 20; ++i) v.Agrandit(2);
  EXPECT_DOUBLE_EQ(v.Zoom, 20);
  for (int i = 0; i < 20; ++i) v.Agrandit(0.5);
  EXPECT_DOUBLE_EQ(v.Zoom, 0.2);
  v.Agrandit(0);
  v.Agrandit(std::nan(""));
  EXPECT_DOUBLE_EQ(v.Zoom, 0.2);
}
