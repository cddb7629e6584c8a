/*
 * Checks the picture's row-by-row layout, its bounds and its empty sizes.
 */
#include <gtest/gtest.h>

#include "video/imagergb.h"

TEST(ImageRGB, TailleEtPixels) {
  TimageRGB im(4, 3);
  ASSERT_EQ(im.octets.size(), 36u);
  EXPECT_FALSE(im.vide());
  im.pixel(3, 2)[0] = 200;
  // Two rows of 4 pixels plus 3, times 3 bytes: octet 33.
  EXPECT_EQ(im.octets[(2 * 4 + 3) * 3], 200);
  EXPECT_TRUE(im.dedans(3, 2));
  EXPECT_FALSE(im.dedans(4, 2));
  EXPECT_FALSE(im.dedans(-1, 0));
  EXPECT_TRUE(TimageRGB(0, 5).vide());
  EXPECT_TRUE(TimageRGB(-2, 5).octets.empty());
}
