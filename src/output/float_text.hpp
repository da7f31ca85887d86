#pragma once
// Single-precision values written as text for the machine-readable outputs.
#include <cstdint>
#include <string>

namespace output {

// A decimal significand x 10^exponent, the significand with no trailing zero.
struct ShortestDecimal {
  std::uint32_t significand = 0;
  int exponent = 0;
};

// The digits std::to_chars gives the finite, nonzero x (its sign left
// aside): the fewest that read back to x, and of those the nearest to x.
// 5.3f gives 53 x 10^-1, 1e-5f 1 x 10^-5, 0.33333334f 33333334 x 10^-8.
ShortestDecimal shortestDecimal(float x);

// The shortest decimal that reads back to x (to nearest, as a float):
// 35.0f gives "35", 5.3f "5.3", 1e-5f "1e-05". Not a number gives "nan",
// the infinities "inf" and "-inf".
std::string floatText(float x);

// The double nearest floatText(x), so that a double-precision writer prints
// it in the same few digits: 5.3f gives 5.3, not 5.300000190734863. Converting
// the result to float gives x back exactly. Non-finite x is returned widened.
double floatDecimal(float x);

}  // namespace output
