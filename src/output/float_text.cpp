// Shortest round-trip decimal of a float (std::to_chars without a precision),
// and the double nearest it. Reading that decimal as a double and then
// rounding to float rounds twice; should that ever land on the other float,
// the exact widening of x is used instead, so that the round trip holds for
// every x.
#include "output/float_text.hpp"

#include <bit>
#include <charconv>
#include <cmath>

namespace output {

// The digits and exponent std::to_chars writes in scientific form.
ShortestDecimal float_digits::toCharsDigits(float x) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
  ShortestDecimal d;
  int digits = 0;
  const char* p = buf;
  for (; p != r.ptr && *p != 'e'; ++p) {
    if (*p == '.') continue;
    d.significand = 10 * d.significand + static_cast<std::uint32_t>(*p - '0');
    ++digits;
  }
  int e = 0;
  const bool down = p[1] == '-';
  for (p += 2; p != r.ptr; ++p) e = 10 * e + (*p - '0');
  d.exponent = (down ? -e : e) - (digits - 1);
  while (d.significand % 10 == 0) {
    d.significand /= 10;
    ++d.exponent;
  }
  return d;
}

namespace {

using float_digits::Scaled;

using Wide = unsigned __int128;

// 5^k for k <= 43 (5^43 < 2^100).
constexpr auto kFiveToThe = [] {
  struct Table {
    Wide at[44];
  } t{};
  t.at[0] = 1;
  for (int k = 1; k < 44; ++k) t.at[k] = t.at[k - 1] * 5;
  return t;
}();

// A product P = N x 5^K (K >= 0) times 2^S, as Scaled (below 2^64).
template <class U>
Scaled shifted(U p, int s) {
  if (s >= 0) return {static_cast<std::uint64_t>(p << s), true};
  if (s <= -static_cast<int>(8 * sizeof(U))) return {0, p == 0};
  return {static_cast<std::uint64_t>(p >> -s), (p & ((U{1} << -s) - 1)) == 0};
}

// Twice x 10^K and the midpoints below and above x times 10^K, for
// x = m 2^e with the midpoints (8m - BELOW) 2^(e-3) and (8m + 4) 2^(e-3).
struct Bounds {
  Scaled twice, low, high;
};
template <class U>
Bounds scaledBounds(U five, std::uint32_t m, std::uint32_t below, int s) {
  const U mid = static_cast<U>(8 * m) * five, gap = 4 * five;
  return {shifted(mid + mid, s), shifted(mid - (below == 4 ? gap : gap / 2), s), shifted(mid + gap, s)};
}

// The same for floats of 10^9 and more (K < 0), by division.
Bounds dividedBounds(std::uint32_t m, std::uint32_t below, int e, int k) {
  // 2^(e - 3 + k) is whole here (and far below 2^100).
  const int s = e - 3 + k;
  const Wide den = kFiveToThe.at[-k] << (s < 0 ? -s : 0);
  auto part = [&](std::uint32_t n) {
    const Wide num = static_cast<Wide>(n) << (s > 0 ? s : 0);
    return Scaled{static_cast<std::uint64_t>(num / den), num % den == 0};
  };
  return {part(16 * m), part(8 * m - below), part(8 * m + 4)};
}

Bounds bounds(std::uint32_t m, std::uint32_t below, int e, int k) {
  if (k >= 0 && k <= 15) return scaledBounds(static_cast<std::uint64_t>(kFiveToThe.at[k]), m, below, e - 3 + k);
  if (k >= 0) return scaledBounds(kFiveToThe.at[k], m, below, e - 3 + k);
  return dividedBounds(m, below, e, k);
}

}  // namespace

// The float x = m 2^e, its neighbours' midpoints and their products by 10^K
// are computed exactly in integers, with K such that x 10^K has nine digits
// before the decimal point: the decimals that read back to x are then the
// whole numbers between the scaled midpoints (the midpoints themselves when
// m is even, as reading rounds ties to even), where the multiple of the
// highest power of ten gives the fewest digits, and of its multiples the
// nearest x. When x lies halfway between two such multiples, and below
// 10^-35, the digits are std::to_chars's own.
ShortestDecimal float_digits::anyRange(float x) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x) & 0x7FFFFFFFu;
  const std::uint32_t field = bits >> 23, fraction = bits & 0x7FFFFFu;
  // x = m 2^e; the midpoints are (8m -+ 4) 2^(e-3), the one below 8m - 2
  // when x is a power of two whose float below is half as far.
  const std::uint32_t m = field == 0 ? fraction : fraction | 0x800000u;
  const int e = field == 0 ? -149 : static_cast<int>(field) - 150;
  if (m == 0) return {};
  const int binary = e + (31 - std::countl_zero(m));  // 2^binary <= x < 2^(binary+1)
  // 10^E <= x < 10^(E+2) for E = floor(binary log10 2) (log10 2 just above
  // 78913 / 2^18).
  int k = 8 - ((binary * 78913) >> 18);
  if (k > 43) return toCharsDigits(x);
  const std::uint32_t below = fraction == 0 && field > 1 ? 2 : 4;
  Bounds b = bounds(m, below, e, k);
  if (b.twice.whole >= 2 * float_digits::kTenToThe[9]) b = bounds(m, below, e, --k);
  return float_digits::fewestDigits(x, b.twice, b.low, b.high, (m & 1u) == 0, k);
}

std::string floatText(float x) {
  if (std::isnan(x)) return "nan";
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

double floatDecimal(float x) {
  if (!std::isfinite(x)) return static_cast<double>(x);
  char buf[32];
  const auto w = std::to_chars(buf, buf + sizeof buf, x);
  double d = 0.0;
  const auto r = std::from_chars(buf, w.ptr, d);
  if (r.ec != std::errc() || static_cast<float>(d) != x) return static_cast<double>(x);
  return d;
}

}  // namespace output
