// The arrangements of the child windows for one to five windows.
#include <gtest/gtest.h>

#include "shell/disposition.h"

using R = TrectangleFenetre;

// Widths are whole pixels and the last window takes the remainder: 1000 / 3 gives 333, so the
// third starts at 666 and is 334 wide.
TEST(Disposition, CoteACote) {
  EXPECT_EQ(GeometrieDisposition(dispositionVerticale, 1, 1000, 600), (std::vector<R>{{0, 0, 1000, 600}}));
  EXPECT_EQ(GeometrieDisposition(dispositionVerticale, 2, 1000, 600),
            (std::vector<R>{{0, 0, 500, 600}, {500, 0, 500, 600}}));
  EXPECT_EQ(GeometrieDisposition(dispositionVerticale, 3, 1000, 600),
            (std::vector<R>{{0, 0, 333, 600}, {333, 0, 333, 600}, {666, 0, 334, 600}}));
}

// The same rule applied to heights: 601 gives 300, then 301.
TEST(Disposition, LUneSousLAutre) {
  EXPECT_EQ(GeometrieDisposition(dispositionHorizontale, 2, 1000, 601),
            (std::vector<R>{{0, 0, 1000, 300}, {0, 300, 1000, 301}}));
}

TEST(Disposition, DeUnACinqFenetres) {
  // Columns or rows, never a grid: every window spans the whole other side
  // and together they cover the area without overlap.
  for (int n = 1; n <= 5; ++n) {
    // 1001 is not divisible by 2, 3, 4 or 5, so each count above one leaves a remainder to place.
    const auto v = GeometrieDisposition(dispositionVerticale, n, 1001, 700);
    const auto h = GeometrieDisposition(dispositionHorizontale, n, 1001, 700);
    ASSERT_EQ(v.size(), static_cast<std::size_t>(n));
    ASSERT_EQ(h.size(), static_cast<std::size_t>(n));
    // Running sums of the sizes seen so far. Each window must start exactly where the previous
    // ones end, and the totals must reach the full area, which rules out gaps and overlaps.
    int x = 0, y = 0;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(v[i].x, x);
      EXPECT_EQ(v[i].hauteur, 700);
      x += v[i].largeur;
      EXPECT_EQ(h[i].y, y);
      EXPECT_EQ(h[i].largeur, 1001);
      y += h[i].hauteur;
    }
    EXPECT_EQ(x, 1001);
    EXPECT_EQ(y, 700);
    // No step is passed here, so the default of 24 pixels applies; the fifth window starts at 96,
    // 96.
    const auto c = GeometrieDisposition(dispositionCascade, n, 1001, 700);
    ASSERT_EQ(c.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(c[i].x, 24 * i);
      EXPECT_EQ(c[i].y, 24 * i);
      EXPECT_LE(c[i].x + c[i].largeur, 1001);
      EXPECT_LE(c[i].y + c[i].hauteur, 700);
    }
  }
}

TEST(Disposition, CascadeRepartDuCoin) {
  const auto c = GeometrieDisposition(dispositionCascade, 4, 100, 100, 10);
  // 75 x 75: the fourth would leave the area and starts again at the corner.
  EXPECT_EQ(c[2], (R{20, 20, 75, 75}));
  // At 30 it would end at 30 + 75 = 105, past 100, while the third ends at 95.
  EXPECT_EQ(c[3], (R{0, 0, 75, 75}));
}

TEST(Disposition, MaximiseeEtManuelleNeDonnentRien) {
  EXPECT_TRUE(GeometrieDisposition(dispositionMaximisee, 3, 1000, 600).empty());
  EXPECT_TRUE(GeometrieDisposition(dispositionManuelle, 3, 1000, 600).empty());
  // No windows, or an area without width, also gives an empty list rather than rectangles of no
  // size.
  EXPECT_TRUE(GeometrieDisposition(dispositionVerticale, 0, 1000, 600).empty());
  EXPECT_TRUE(GeometrieDisposition(dispositionVerticale, 2, 0, 600).empty());
  EXPECT_TRUE(RestaureMaximisee(0));
  EXPECT_FALSE(RestaureMaximisee(2));
}
