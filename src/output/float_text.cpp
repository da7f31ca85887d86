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

namespace {

// The digits and exponent std::to_chars writes in scientific form.
ShortestDecimal scientificDigits(float x) {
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

constexpr double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11};
constexpr std::uint64_t kTenToThe[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

}  // namespace

// From 0.001 to 2^24 the float, the midpoints to its neighbours and their
// products by 10^k (k <= 11, 5^11 < 2^26) are all exact doubles: with x
// scaled to nine digits before the decimal point, the decimals that read
// back to x are the whole numbers between the scaled midpoints (the midpoints
// themselves when x's last bit is even, as reading rounds ties to even),
// where the multiple of the highest power of ten gives the fewest digits.
// Elsewhere, and when x lies halfway between two such multiples, the digits
// are std::to_chars's own.
ShortestDecimal shortestDecimal(float x) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x) & 0x7FFFFFFFu;
  const double v = std::bit_cast<float>(bits);
  if (!(v >= 1e-3 && v < 0x1p24)) return scientificDigits(x);
  const double below = std::bit_cast<float>(bits - 1);
  const double above = std::bit_cast<float>(bits + 1);
  // 10^E <= v < 10^(E+1), first from the binary exponent (log10 2 below
  // 78913 / 2^18), then corrected.
  const int binary = static_cast<int>(bits >> 23) - 127;
  int k = 8 - ((binary * 78913) >> 18);
  if (k > 11) k = 11;
  double w = v * kScale[k];
  while (w >= 1e9) w = v * kScale[--k];
  if (w < 1e8) return scientificDigits(x);
  const double low = (v + below) / 2 * kScale[k];
  const double high = (v + above) / 2 * kScale[k];
  const bool closed = (bits & 1u) == 0;
  const double lowUp = std::ceil(low), highDown = std::floor(high);
  const std::uint64_t first = static_cast<std::uint64_t>(closed || lowUp != low ? lowUp : lowUp + 1);
  const std::uint64_t last = static_cast<std::uint64_t>(closed || highDown != high ? highDown : highDown - 1);
  int j = 0;
  while (j < 9 && last / kTenToThe[j + 1] * kTenToThe[j + 1] >= first) ++j;
  const std::uint64_t step = kTenToThe[j];
  const std::uint64_t whole = static_cast<std::uint64_t>(w);
  std::uint64_t q = whole / step;
  const double rest = static_cast<double>(whole - q * step) + (w - static_cast<double>(whole));
  const double half = static_cast<double>(step) / 2;
  if (rest == half) return scientificDigits(x);
  if (rest > half) ++q;
  const std::uint64_t least = (first + step - 1) / step, most = last / step;
  if (q < least) q = least;
  if (q > most) q = most;
  ShortestDecimal d{static_cast<std::uint32_t>(q), j - k};
  while (d.significand % 10 == 0) {
    d.significand /= 10;
    ++d.exponent;
  }
  return d;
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
