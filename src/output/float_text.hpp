#pragma once
// Single-precision values written as text for the machine-readable outputs.
#include <bit>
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
// Written inline for the floats from 2^-23 to 2^25, the usual values of
// the outputs (see float_text.cpp for the method).
inline ShortestDecimal shortestDecimal(float x);

// The shortest decimal that reads back to x (to nearest, as a float):
// 35.0f gives "35", 5.3f "5.3", 1e-5f "1e-05". Not a number gives "nan",
// the infinities "inf" and "-inf".
std::string floatText(float x);

// The double nearest floatText(x), so that a double-precision writer prints
// it in the same few digits: 5.3f gives 5.3, not 5.300000190734863. Converting
// the result to float gives x back exactly. Non-finite x is returned widened.
double floatDecimal(float x);

namespace float_digits {

constexpr std::uint64_t kTenToThe[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
constexpr std::uint64_t kFiveToThe[] = {1,          5,           25,           125,           625,
                                        3125,       15625,       78125,        390625,        1953125,
                                        9765625,    48828125,    244140625,    1220703125,    6103515625,
                                        30517578125};

// A product by a power of ten, exactly: its whole part and whether that is
// all of it.
struct Scaled {
  std::uint64_t whole;
  bool exact;
};

// The digits of any finite, nonzero float (out of line).
ShortestDecimal anyRange(float x);
// std::to_chars's digits of x.
ShortestDecimal toCharsDigits(float x);

// The digits of x from TWICE = 2 x 10^K (its whole part at most 2 x 10^9)
// and the midpoints LOW and HIGH to its neighbours times 10^K, CLOSED when
// reading the midpoints gives x: the whole numbers from FIRST to LAST read
// back to x, the multiples of the highest power of ten among them give the
// fewest digits, and of those the one nearest x is taken.
inline ShortestDecimal fewestDigits(float x, Scaled twice, Scaled low, Scaled high, bool closed, int k) {
  const std::uint64_t first = low.whole + (low.exact && closed ? 0 : 1);
  const std::uint64_t last = high.whole - (high.exact && !closed ? 1 : 0);
  // FIRST to LAST hold a multiple of 10^j for the j of their count's digits
  // (1233 / 2^12 just above log10 2), and may hold one of a higher power.
  const std::uint64_t count = last - first + 1;  // at least 8 at this scale
  int j = ((64 - std::countl_zero(count)) * 1233) >> 12;
  if (count < kTenToThe[j]) --j;
  while (j < 9 && last / kTenToThe[j + 1] * kTenToThe[j + 1] >= first) ++j;
  const std::uint64_t step = kTenToThe[j];
  std::uint64_t q = twice.whole / (2 * step);
  const std::uint64_t rest = twice.whole - q * 2 * step;
  if (rest == step && twice.exact) return toCharsDigits(x);  // halfway
  if (rest >= step) ++q;
  // The multiple nearest x lies at most one step beyond the ends.
  if (q * step < first) ++q;
  if (q * step > last) --q;
  ShortestDecimal d{static_cast<std::uint32_t>(q), j - k};
  // Below the highest power of ten tried, a multiple of ten times STEP would
  // have been found.
  if (j == 9) {
    while (d.significand % 10 == 0) {
      d.significand /= 10;
      ++d.exponent;
    }
  }
  return d;
}

}  // namespace float_digits

inline ShortestDecimal shortestDecimal(float x) {
  using namespace float_digits;
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
  const std::uint32_t field = (bits >> 23) & 0xFFu, fraction = bits & 0x7FFFFFu;
  // 2^binary <= x < 2^(binary+1), binary from -23 to 24.
  if (field - 104u >= 48u) return anyRange(x);
  const int binary = static_cast<int>(field) - 127;
  // x = m 2^(binary-23), its midpoints (8m -+ 4) 2^(binary-26) (8m - 2 below
  // a power of two); x 10^K has nine digits before the decimal point for
  // K = 8 - floor(binary log10 2) or one less (log10 2 just above
  // 78913 / 2^18). K stays from 0 to 15 and 2^(binary-26) 10^K a fraction
  // 5^K / 2^r: 16m 5^K is below 2^64.
  const std::uint64_t m = fraction | 0x800000u;
  int k = 8 - ((binary * 78913) >> 18);
  int r = 26 - binary - k;
  std::uint64_t mid = 8 * m * kFiveToThe[k];
  if ((2 * mid) >> r >= 2 * kTenToThe[9]) {  // ten digits: one less
    --k;
    ++r;
    mid = 8 * m * kFiveToThe[k];
  }
  const std::uint64_t five = kFiveToThe[k];
  const std::uint64_t low = mid - (fraction == 0 ? 2 : 4) * five, high = mid + 4 * five;
  auto scaled = [r](std::uint64_t p) { return Scaled{p >> r, (p << (64 - r)) == 0}; };
  return fewestDigits(x, scaled(2 * mid), scaled(low), scaled(high), (m & 1u) == 0, k);
}

}  // namespace output
