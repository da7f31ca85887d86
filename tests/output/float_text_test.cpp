// Floats as text: the shortest decimal, and the double nearest it, both of
// which read back to the same float.
#include "output/float_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

using output::floatDecimal;
using output::floatText;

namespace {

TEST(FloatText, ShortestDecimal) {
  struct Case {
    float x;
    const char* text;
    double decimal;
  };
  const Case cases[] = {
      {35.0f, "35", 35.0},
      {5.3f, "5.3", 5.3},
      {0.1f, "0.1", 0.1},
      {-0.07221f, "-0.07221", -0.07221},
      {0.0077f, "0.0077", 0.0077},
      {359.9f, "359.9", 359.9},
      {1e-05f, "1e-05", 1e-05},
      {0.33333334f, "0.33333334", 0.33333334},
      {16777217.0f, "16777216", 16777216.0},  // not a float: rounds to 2^24
      {-0.0f, "-0", -0.0},
      {0x1p-149f, "1e-45", 1e-45},  // smallest subnormal
      {std::numeric_limits<float>::max(), "3.4028235e+38", 3.4028235e+38},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(floatText(c.x), c.text);
    EXPECT_EQ(floatDecimal(c.x), c.decimal) << c.text;
  }
  EXPECT_EQ(floatText(std::nanf("")), "nan");
  EXPECT_EQ(floatText(-std::numeric_limits<float>::infinity()), "-inf");
  EXPECT_TRUE(std::isinf(floatDecimal(std::numeric_limits<float>::infinity())));
}

// Every 9973rd bit pattern of the finite floats: the text and the double both
// read back to the float, the double through a float conversion.
TEST(FloatText, RoundTripOverTheFloats) {
  for (std::uint32_t bits = 0; bits < 0x7F800000u; bits += 9973) {
    for (const std::uint32_t sign : {0u, 0x80000000u}) {
      const float x = std::bit_cast<float>(bits | sign);
      ASSERT_EQ(std::strtof(floatText(x).c_str(), nullptr), x) << floatText(x);
      ASSERT_EQ(static_cast<float>(floatDecimal(x)), x) << floatText(x);
    }
  }
}

}  // namespace
