// The F and E fields against an independent computation of the digit rule,
// for a broad sweep of values and every width/decimals pair of the report's
// layouts. The reference takes the exact decimal expansion from a long %e of
// the value widened to double (exact for every float), rounds with integer
// arithmetic and assembles the field as a string.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "layout/io.hpp"

namespace {

struct FieldCase {
  char kind;
  int w;
  int d;
};

const FieldCase FIELD_CASES[] = {
    {'E', 10, 2}, {'E', 11, 4}, {'E', 14, 3}, {'E', 14, 5}, {'E', 14, 6}, {'E', 15, 6},
    {'F', 10, 5}, {'F', 14, 5}, {'F', 5, 3},  {'F', 6, 1},  {'F', 6, 2},  {'F', 6, 3},
    {'F', 6, 4},  {'F', 7, 1},  {'F', 8, 3},  {'F', 8, 4},  {'F', 9, 4},  {'F', 9, 5},
    {'F', 7, 4},  {'F', 4, 1},
};

std::string rightJustified(const std::string& s, int w) {
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

std::string reference(const FieldCase& fc, float v) {
  if (std::isnan(v)) return rightJustified("NaN", fc.w);
  if (std::isinf(v)) return rightJustified(v < 0 ? "-INF" : "INF", fc.w);
  const bool neg = v < 0.0f;
  const bool zero = v == 0.0f;
  std::int64_t D = 0;  // D1..D8 as an eight-digit integer
  int X = 0;
  if (!zero) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "%.150e", std::fabs(static_cast<double>(v)));
    std::string digits;
    digits += buf[0];
    const char* p = buf + 2;
    while (*p != 'e') digits += *p++;
    X = std::atoi(p + 1) + 1;
    D = std::stoll(digits.substr(0, 8));
  }
  const int n = fc.kind == 'F' ? X + fc.d : fc.d;
  if (!zero && n + 1 > 0) {
    const int P = n + 1 <= 8 ? n + 1 : 8;
    std::int64_t unit = 1;  // the place value of DP within D
    for (int i = P; i < 8; ++i) unit *= 10;
    if ((D / unit) % 10 >= 5) {
      D = (D / (unit * 10) + 1) * unit * 10;
      if (D >= 100000000) {
        D /= 10;
        ++X;
      }
    }
  }
  const std::string S = std::to_string(D + 100000000).substr(1);
  auto dig = [&](int i) { return (i >= 1 && i <= 8) ? S[static_cast<std::size_t>(i - 1)] : '0'; };
  const int d = fc.d;
  const int w = fc.w;
  if (fc.kind == 'E') {
    if (w < d + 5 + (neg ? 1 : 0)) return std::string(static_cast<std::size_t>(w), '*');
    std::string s = neg ? "-" : "";
    if (w > d + 5 + (neg ? 1 : 0)) s += "0";
    s += ".";
    for (int i = 1; i <= d; ++i) s += dig(i);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", X < 0 ? '-' : '+', std::abs(X));
    return rightJustified(s + e, w);
  }
  const bool roomForZero = w >= d + (neg ? 3 : 2);
  if (zero || X + d <= 0) {
    return rightJustified((roomForZero ? "0." : ".") + std::string(static_cast<std::size_t>(d), '0'), w);
  }
  std::string ip;
  for (int i = 1; i <= X; ++i) ip += dig(i);
  if ((neg ? 1 : 0) + static_cast<int>(ip.size()) + 1 > w - d) {
    return std::string(static_cast<std::size_t>(w), '*');
  }
  if (ip.empty() && roomForZero) ip = "0";
  std::string fr;
  for (int j = 1; j <= d; ++j) fr += dig(X + j);
  return rightJustified((neg ? "-" : "") + ip + "." + fr, w);
}

std::vector<float> sweepValues() {
  std::vector<float> vs;
  std::mt19937 gen(20261215u);
  // Random bit patterns with decimal exponents from about 1e-12 to 1e12.
  std::uniform_int_distribution<std::uint32_t> mant(0, 0x7fffffu);
  std::uniform_int_distribution<int> expo(127 - 40, 127 + 40);
  std::uniform_int_distribution<int> sign(0, 1);
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t bits = (static_cast<std::uint32_t>(sign(gen)) << 31) |
                               (static_cast<std::uint32_t>(expo(gen)) << 23) | mant(gen);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    vs.push_back(f);
  }
  // The whole range, subnormals included, for the exponent form.
  std::uniform_int_distribution<std::uint32_t> any(0, 0x7f7fffffu);
  for (int i = 0; i < 5000; ++i) {
    const std::uint32_t bits = any(gen);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    vs.push_back(f);
  }
  // Ties, carries and near-ties: decimal values with a 5 or a run of 9s at
  // each position, their float neighbours, and exact binary halves.
  const char* patterns[] = {"5", "45", "95", "995", "9995", "99995", "999995", "9999995",
                            "99999995", "999999", "12345675", "1234565", "125", "375"};
  for (const char* pat : patterns) {
    for (int e = -8; e <= 8; ++e) {
      char t[64];
      std::snprintf(t, sizeof t, "0.%se%d", pat, e);
      const float f = std::strtof(t, nullptr);
      for (const float g : {f, std::nextafter(f, 0.0f), std::nextafter(f, 1e30f)}) {
        vs.push_back(g);
        vs.push_back(-g);
      }
    }
  }
  for (int k = -20; k <= 20; ++k) {
    vs.push_back(std::ldexp(1.0f, k));
    vs.push_back(std::ldexp(3.0f, k));
    vs.push_back(std::ldexp(-5.0f, k));
  }
  vs.push_back(0.0f);
  vs.push_back(-0.0f);
  vs.push_back(std::nanf(""));
  vs.push_back(INFINITY);
  vs.push_back(-INFINITY);
  vs.push_back(3.4028235e38f);
  vs.push_back(1e-45f);
  return vs;
}

TEST(DigitSweep, FieldsMatchTheIndependentRule) {
  const std::vector<float> vs = sweepValues();
  int failures = 0;
  for (const FieldCase& fc : FIELD_CASES) {
    char fmt[32];
    std::snprintf(fmt, sizeof fmt, "(%c%d.%d)", fc.kind, fc.w, fc.d);
    for (const float v : vs) {
      Text<20> got;
      layout::writeInternal(got, fmt, v);
      const std::string want = reference(fc, v) + std::string(static_cast<std::size_t>(20 - fc.w), ' ');
      if (std::string(got.view()) != want && ++failures <= 20) {
        ADD_FAILURE() << fmt << " of " << std::hexfloat << v << std::defaultfloat << " ("
                      << static_cast<double>(v) << "): got \"" << got.view() << "\" want \""
                      << want << "\"";
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
