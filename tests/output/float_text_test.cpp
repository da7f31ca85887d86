// Floats as text: the shortest decimal, and the double nearest it, both of
// which read back to the same float.
#include "output/float_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>
#include <string>

using output::floatDecimal;
using output::shortestDecimal;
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

// The digits of std::to_chars's scientific form, as significand and exponent.
std::string toCharsDigits(float x) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
  std::string digits;
  const char* p = buf;
  for (; p != r.ptr && *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const std::string power(p + 1, static_cast<const char*>(r.ptr));  // not ended by a null
  const int exponent = std::stoi(power) - static_cast<int>(digits.size() - 1);
  return digits + "e" + std::to_string(exponent);
}

std::string ourDigits(float x) {
  const output::ShortestDecimal d = shortestDecimal(x);
  return std::to_string(d.significand) + "e" + std::to_string(d.exponent);
}

// The digits std::to_chars gives: the powers of ten and of two and the
// floats beside them (where the gap below is half the gap above, and where
// the scale changes), the ends of the range computed from the float's
// scaled midpoints and beyond them, and floats drawn evenly by the logarithm.
TEST(FloatText, ShortestDigitsAsToChars) {
  std::vector<float> xs = {0x1p-149f, 0x1p-126f, 0x1.fffffcp-127f, 9.99999e-4f, 1e-3f, 1.00001e-3f, 0.3f,
                           5.3f, 359.9f, 123456.79f, 16777215.0f, 0x1p24f, 16777218.0f, 90282311680.0f, 1e10f,
                           std::numeric_limits<float>::max()};
  for (int e = -45; e <= 38; ++e) xs.push_back(std::strtof(("1e" + std::to_string(e)).c_str(), nullptr));
  for (int e = -149; e <= 127; ++e) xs.push_back(std::ldexp(1.0f, e));
  const std::size_t marks = xs.size();
  for (std::size_t i = 0; i < marks; ++i) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(xs[i]);
    for (std::uint32_t d = 1; d <= 40; ++d) {
      if (bits > d) xs.push_back(std::bit_cast<float>(bits - d));
      if (bits + d < 0x7F800000u) xs.push_back(std::bit_cast<float>(bits + d));
    }
  }
  std::mt19937 random(11);
  std::uniform_real_distribution<float> exponent(-12.0f, 26.0f);
  for (int i = 0; i < 200000; ++i) xs.push_back(std::exp2(exponent(random)));
  for (const float x : xs) {
    ASSERT_EQ(ourDigits(x), toCharsDigits(x)) << x;
    ASSERT_EQ(ourDigits(-x), toCharsDigits(x)) << -x;
  }
}

// Whole binades at a stride: one inside the range the digits are found
// inline for (1 to 2), its two ends (2^-23 and 2^24 to 2^25), one above it
// (by division), one of subnormals and one near the largest floats.
TEST(FloatText, ShortestDigitsAsToCharsOverBinades) {
  const float starts[] = {1.0f, 0x1p-23f, 0x1p24f, 0x1p30f, 0x1p-140f, 0x1p126f};
  for (const float start : starts) {
    const std::uint32_t first = std::bit_cast<std::uint32_t>(start);
    for (std::uint32_t bits = first; bits < first + 0x800000u; bits += 101) {
      const float x = std::bit_cast<float>(bits);
      ASSERT_EQ(ourDigits(x), toCharsDigits(x)) << x;
    }
  }
}

}  // namespace
