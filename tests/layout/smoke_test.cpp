#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "context/run_context.hpp"

TEST(Blocks, ArraysAreOneBasedFirstIndexFastest) {
  FArray<int, 2, 3> a{};
  for (int i = 1; i <= 6; ++i) a(i) = i;
  EXPECT_EQ(a(2, 1), 2);
  EXPECT_EQ(a(1, 2), 3);
  FArray<int, 3, 3, 4> b{};
  b(2, 3, 4) = 7;
  EXPECT_EQ(b.v[1 + 3 * (2 + 3 * 3)], 7);
}

// A fresh run reads pi as one unit in the last place above the float nearest
// to pi, not the library's value: the report's digits depend on it.
TEST(Blocks, FreshRunReadsItsOwnPi) {
  const RunContext run;
  const float nearest = std::numbers::pi_v<float>;
  EXPECT_EQ(run.BLOCK.PI, std::nextafter(nearest, 4.0f));
}
