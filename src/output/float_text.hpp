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

// The decimals that read back to x, times 10^K, are the whole numbers from
// FIRST to LAST, and TWICE the whole part of 2 x 10^K (at most 2 x 10^9),
// TWICEEXACT() whether that is all of it. Their multiples of the highest
// power of ten 10^J among them give the fewest digits, and of those the one
// nearest x, Q x 10^J, is taken; HALFWAY when two are as near.
struct Fewest {
  std::uint64_t q;
  int j;
  bool halfway;
};
// FIRST to LAST, COUNT whole numbers, hold a multiple of 10^j for the j of
// COUNT's digits less one (1233 / 2^12 just above log10 2).
inline int countPower(std::uint64_t count) {
  int j = ((64 - std::countl_zero(count)) * 1233) >> 12;
  if (count < kTenToThe[j]) --j;
  return j;
}

// The same for a count below 1000, as in the usual range of the floats (the
// gap between two floats there times 10^K is at most 10^9 2^-23, about 119);
// for a larger one, fewest() raises it.
inline int usualCountPower(std::uint64_t count) { return (count >= 10 ? 1 : 0) + (count >= 100 ? 1 : 0); }

// The multiple of 10^J nearest x, from J = COUNTPOWER(LAST - FIRST + 1).
template <class Exact, class Power>
[[gnu::always_inline]] inline Fewest fewest(std::uint64_t first, std::uint64_t last, std::uint64_t twice,
                                            Exact twiceExact, Power countPower) {
  // FIRST to LAST may hold a multiple of a higher power of ten than their
  // count gives.
  int j = countPower(last - first + 1);  // at least 8 at this scale
  while (j < 9 && last / kTenToThe[j + 1] * kTenToThe[j + 1] >= first) ++j;
  const std::uint64_t step = kTenToThe[j];
  std::uint64_t q = twice / (2 * step);
  const std::uint64_t rest = twice - q * 2 * step;
  if (rest == step && twiceExact()) return {q, j, true};
  if (rest >= step) ++q;
  // The multiple nearest x lies at most one step beyond the ends.
  if (q * step < first) ++q;
  if (q * step > last) --q;
  return {q, j, false};
}

// The digits of x from TWICE = 2 x 10^K and the midpoints LOW and HIGH to
// its neighbours times 10^K, CLOSED when reading the midpoints gives x.
inline ShortestDecimal fewestDigits(float x, Scaled twice, Scaled low, Scaled high, bool closed, int k) {
  const std::uint64_t first = low.whole + (low.exact && closed ? 0 : 1);
  const std::uint64_t last = high.whole - (high.exact && !closed ? 1 : 0);
  const Fewest f = fewest(first, last, twice.whole, [&] { return twice.exact; }, countPower);
  if (f.halfway) return toCharsDigits(x);
  ShortestDecimal d{static_cast<std::uint32_t>(f.q), f.j - k};
  // Below the highest power of ten tried, a multiple of ten times 10^J would
  // have been found.
  if (f.j == 9) {
    while (d.significand % 10 == 0) {
      d.significand /= 10;
      ++d.exponent;
    }
  }
  return d;
}

// For a float of the usual range, 2^-23 <= |x| < 2^25 (BITS its bits): the
// decimals that read back to it and twice it, as fewest() takes them, times
// 10^K (x 10^K has nine digits before the decimal point, K from 0 to 15);
// TWICEREST the bits of 2 x 10^K after the point, at the top of the word.
struct UsualBounds {
  std::uint64_t first, last, twice, twiceRest;
  int k;
};
[[gnu::always_inline]] inline UsualBounds usualBounds(std::uint32_t bits) {
  const std::uint32_t field = (bits >> 23) & 0xFFu, fraction = bits & 0x7FFFFFu;
  // 2^binary <= x < 2^(binary+1), binary from -23 to 24.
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
  // Reading rounds ties to even: the midpoints read back to x when m is
  // even. From LOW the first whole number above it, or from it; to HIGH the
  // last below it, or up to it.
  const bool closed = (m & 1u) == 0;
  const std::uint64_t unit = std::uint64_t{1} << r;
  const std::uint64_t first = (low + (closed ? unit - 1 : unit)) >> r;
  const std::uint64_t last = (high - (closed ? 0 : 1)) >> r;
  return {first, last, (2 * mid) >> r, (2 * mid) << (64 - r), k};
}

}  // namespace float_digits

inline ShortestDecimal shortestDecimal(float x) {
  using namespace float_digits;
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
  if (((bits >> 23) & 0xFFu) - 104u >= 48u) return anyRange(x);
  const UsualBounds b = usualBounds(bits);
  const Fewest f = fewest(b.first, b.last, b.twice, [&] { return b.twiceRest == 0; }, usualCountPower);
  if (f.halfway) return toCharsDigits(x);
  ShortestDecimal d{static_cast<std::uint32_t>(f.q), f.j - b.k};
  if (f.j == 9) {
    while (d.significand % 10 == 0) {
      d.significand /= 10;
      ++d.exponent;
    }
  }
  return d;
}

}  // namespace output
