/*
 * Checks two sets of free functions: double-to-integer conversions that give a defined result even
 * for NaN, infinity and overflow, and UTF-8 helpers that index by code point rather than byte.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numeric/entier.h"
#include "numeric/utf8.h"

TEST(Entier, ConversionsDefiniesPourToutDouble) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(arrondiEntier(2.5), 2);
  EXPECT_EQ(arrondiEntier(3.5), 4);
  EXPECT_EQ(arrondiEntier(-2.5), -2);
  EXPECT_EQ(arrondiEntier(nan), 0);
  EXPECT_EQ(arrondiEntier(nan, -1), -1);
  EXPECT_EQ(arrondiEntier(inf), std::numeric_limits<int>::max());
  EXPECT_EQ(arrondiEntier(-inf), std::numeric_limits<int>::min());
  EXPECT_EQ(arrondiEntier(1e300), std::numeric_limits<int>::max());
  EXPECT_EQ(tronqueEntier(-2.7), -2);
  EXPECT_EQ(tronqueEntier(2147483647.9), 2147483647);
  EXPECT_EQ(tronqueEntier64(9.3e18), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(plancherEntier(-2.5), -3);
  EXPECT_EQ(arrondiLoinDeZero64(2.5), 3);
}

TEST(Utf8, ComptePointsDeCode) {
  const std::string s = "µs²≤π";
  EXPECT_EQ(utf8::longueur(s), 5u);
  EXPECT_EQ(utf8::sousChaine(s, 1, 2), "s²");
  // Indices start at 0: µ fills bytes 0-1 and s byte 2, so character 2 (²) starts at byte 3; byte
  // 4, inside ², maps back to 2.
  EXPECT_EQ(utf8::octetDe(s, 2), 3u);
  EXPECT_EQ(utf8::carDe(s, 4), 2u);
  EXPECT_EQ(utf8::encode(utf8::decode(s)), s);
  EXPECT_EQ(utf8::caracteres(s).size(), 5u);
  // Split literal: "\xFFb" would read as one hex escape. The invalid byte counts as one character.
  std::string bad = "a\xFF" "b";
  EXPECT_EQ(utf8::longueur(bad), 3u);
}
