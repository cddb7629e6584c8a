#include <gtest/gtest.h>

#include "video/loupe.h"

TEST(Loupe, AuMilieu) {
  // r = 54, k = 4: a 26 x 26 neighbourhood (X - 13 .. X + 13).
  const TgeometrieLoupe g = AfficheLoupe(200, 150, 1.0, 640, 480, 4, 54, 384);
  ASSERT_TRUE(g.visible);
  EXPECT_EQ(g.largeur, 108);
  EXPECT_EQ(g.sourceAffichee, (TrectEntier{187, 137, 213, 163}));
  EXPECT_EQ(g.destination, (TrectEntier{0, 0, 104, 104}));
  EXPECT_FALSE(g.bandeHorizontale);
  EXPECT_FALSE(g.bandeVerticale);
  EXPECT_EQ(g.decalageX, -54);
  EXPECT_EQ(g.reticule[0], (TpointEntier{0, 54}));
  EXPECT_EQ(g.reticule[1], (TpointEntier{36, 54}));
  EXPECT_EQ(g.reticule[2], (TpointEntier{72, 54}));
}

struct CasBord {
  int x, y;
  TrectEntier source, destination;
  bool horizontale, verticale;
  int y1, y2, x1, x2;
};

class LoupeBords : public ::testing::TestWithParam<CasBord> {};

TEST_P(LoupeBords, Rectangles) {
  const CasBord c = GetParam();
  // 100 x 100 magnifier, k = 5: 20 x 20 display pixels; picture 300 x 200.
  const TgeometrieLoupe g = AfficheLoupe(c.x, c.y, 1.0, 300, 200, 5, 50);
  ASSERT_TRUE(g.visible);
  EXPECT_EQ(g.sourceAffichee, c.source);
  EXPECT_EQ(g.destination, c.destination);
  EXPECT_EQ(g.bandeHorizontale, c.horizontale);
  EXPECT_EQ(g.bandeVerticale, c.verticale);
  if (c.horizontale) {
    EXPECT_EQ(g.bandeY1, c.y1);
    EXPECT_EQ(g.bandeY2, c.y2);
  }
  if (c.verticale) {
    EXPECT_EQ(g.bandeX1, c.x1);
    EXPECT_EQ(g.bandeX2, c.x2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Coins, LoupeBords,
    ::testing::Values(
        CasBord{3, 4, {0, 0, 13, 14}, {35, 30, 100, 100}, true, true, 0, 30, 0, 35},          // top left
        CasBord{295, 196, {285, 186, 300, 200}, {0, 0, 75, 70}, true, true, 70, 100, 75, 100},  // bottom right
        CasBord{150, 2, {140, 0, 160, 12}, {0, 40, 100, 100}, true, false, 0, 40, 0, 0},      // top edge
        CasBord{299, 100, {289, 90, 300, 110}, {0, 0, 55, 100}, false, true, 0, 0, 55, 100}));  // right edge

TEST(Loupe, ZoomEtCas) {
  // Display twice the picture: the picture rectangle is halved (halves to even).
  const TgeometrieLoupe g = AfficheLoupe(101, 101, 2.0, 600, 400, 4, 40);
  EXPECT_EQ(g.sourceAffichee, (TrectEntier{91, 91, 111, 111}));
  EXPECT_EQ(g.sourceImage, (TrectEntier{46, 46, 56, 56}));  // 45.5 -> 46, 55.5 -> 56
  EXPECT_FALSE(AfficheLoupe(10, 10, 1.0, 100, 100, 1, 40).visible);  // k = 1: never shown
  EXPECT_FALSE(AfficheLoupe(10, 10, 0.0, 100, 100, 3, 40).visible);
  EXPECT_FALSE(AfficheLoupe(5000, 10, 1.0, 100, 100, 3, 40).visible);
  EXPECT_EQ(AfficheLoupe(10, 10, 1.0, 100, 100, 3, 400).largeur, TailleMaxiLoupe);
}

TEST(Loupe, CarreeDeLaVideo) {
  // Screen 800 pixels high: h = 800 div 10 div k div 2.
  struct Cas {
    int k, h;
  };
  for (const Cas c : {Cas{1, 40}, Cas{2, 20}, Cas{3, 13}, Cas{5, 8}}) {
    const TgeometrieLoupe g = AfficheLoupeVideo(200, 150, 1.0, 640, 480, c.k, 800, false);
    ASSERT_TRUE(g.visible) << c.k;
    EXPECT_TRUE(g.carree);
    const int w = (2 * c.h + 1) * c.k;
    EXPECT_EQ(g.largeur, w) << c.k;
    EXPECT_EQ(g.hauteur, w) << c.k;
    EXPECT_EQ(g.centre, c.h * c.k) << c.k;
    EXPECT_EQ(g.decalageX, -c.h * c.k) << c.k;
    EXPECT_EQ(g.sourceAffichee, (TrectEntier{200 - c.h, 150 - c.h, 201 + c.h, 151 + c.h})) << c.k;
    EXPECT_EQ(g.destination, (TrectEntier{0, 0, w, w})) << c.k;
    EXPECT_EQ(g.rayonCercle, w / 16) << c.k;
    // Arms leave w div 32 free on each side of the centre.
    EXPECT_EQ(g.reticule[1], (TpointEntier{g.centre - w / 32, g.centre})) << c.k;
    EXPECT_EQ(g.reticule[3], (TpointEntier{w, g.centre})) << c.k;
  }
  // Near the right edge, k = 2: X + h + 1 = 650 lies 10 display pixels
  // beyond 640, a see-through band of 20 pixels on the right.
  const TgeometrieLoupe g = AfficheLoupeVideo(629, 150, 1.0, 640, 480, 2, 800, true);
  ASSERT_TRUE(g.visible);
  EXPECT_TRUE(g.bandeVerticale);
  EXPECT_EQ(g.bandeX1, 82 - 20);
  EXPECT_EQ(g.bandeX2, 82);
  EXPECT_EQ(g.sourceAffichee, (TrectEntier{609, 130, 640, 171}));
  EXPECT_TRUE(g.flechesAxes);
  EXPECT_EQ(g.fleches[1], (TpointEntier{80, 40}));
  EXPECT_EQ(g.fleches[4], (TpointEntier{40, 2}));
  EXPECT_FALSE(AfficheLoupeVideo(10, 10, 1.0, 0, 100, 1, 800, false).visible);
  EXPECT_FALSE(AfficheLoupeVideo(5000, 10, 1.0, 100, 100, 1, 800, false).visible);
}
