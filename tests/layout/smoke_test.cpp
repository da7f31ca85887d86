#include <gtest/gtest.h>

#include "shared/blocks.hpp"

TEST(Blocks, ArraysAreOneBasedFirstIndexFastest) {
  FArray<int, 2, 3> a{};
  for (int i = 1; i <= 6; ++i) a(i) = i;
  EXPECT_EQ(a(2, 1), 2);
  EXPECT_EQ(a(1, 2), 3);
  FArray<int, 3, 3, 4> b{};
  b(2, 3, 4) = 7;
  EXPECT_EQ(b.v[1 + 3 * (2 + 3 * 3)], 7);
  EXPECT_EQ(BLOCK.PI, 3.1415929f);
}
