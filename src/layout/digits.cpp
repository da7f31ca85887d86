#include "layout/digits.hpp"

#include <cstdint>
#include <cstring>

namespace layout {

namespace {

// A non-negative integer in base 10^9 limbs, least significant first; large
// enough for 2^24 * 5^149 (about 112 decimal digits) and for 2^24 * 2^104.
constexpr std::uint32_t BASE = 1000000000u;
constexpr int LIMBS = 16;

struct Big {
  std::uint32_t limb[LIMBS];
  int n;

  void mul(std::uint32_t m) {
    std::uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
      const std::uint64_t t = static_cast<std::uint64_t>(limb[i]) * m + carry;
      limb[i] = static_cast<std::uint32_t>(t % BASE);
      carry = t / BASE;
    }
    while (carry != 0) {
      limb[n++] = static_cast<std::uint32_t>(carry % BASE);
      carry /= BASE;
    }
  }
};

}  // namespace

// |v| = M * 2^E with M an integer below 2^24. For E >= 0 the digits are those
// of the integer M * 2^E; for E < 0, |v| = (M * 5^-E) / 10^-E, so the digits
// are those of M * 5^-E and X is shifted down by -E.
Digits exactDigits(float v) {
  Digits g;
  std::memset(g.D, '0', sizeof g.D);
  g.X = 0;
  g.zero = (v == 0.0f);
  if (g.zero) return g;

  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  const int biased = static_cast<int>((bits >> 23) & 0xffu);
  std::uint32_t M = bits & 0x7fffffu;
  int E;
  if (biased == 0) {
    E = -149;  // subnormal
  } else {
    M |= 0x800000u;
    E = biased - 150;
  }

  Big b;
  b.limb[0] = M % BASE;
  b.n = 1;
  int shift = 0;  // value = b * 10^shift
  if (E >= 0) {
    for (int e = E; e > 0; e -= 29) b.mul(1u << (e < 29 ? e : 29));
  } else {
    for (int k = -E; k > 0; k -= 12) {
      std::uint32_t p = 1;
      for (int i = 0; i < (k < 12 ? k : 12); ++i) p *= 5u;
      b.mul(p);
    }
    shift = E;
  }

  // Decimal digits of b, most significant first.
  char buf[LIMBS * 9 + 1];
  int len = 0;
  for (int i = b.n - 1; i >= 0; --i) {
    std::uint32_t l = b.limb[i];
    char part[9];
    for (int j = 8; j >= 0; --j) {
      part[j] = static_cast<char>('0' + l % 10u);
      l /= 10u;
    }
    int start = 0;
    if (i == b.n - 1) {
      while (start < 8 && part[start] == '0') ++start;
    }
    for (int j = start; j < 9; ++j) buf[len++] = part[j];
  }
  for (int i = 0; i < 8 && i < len; ++i) g.D[i] = buf[i];
  g.X = len + shift;
  return g;
}

void roundDigits(Digits& g, int N) {
  if (g.zero || N + 1 <= 0) return;
  const int P = (N + 1 <= 8) ? N + 1 : 8;
  if (g.D[P - 1] < '5') return;
  g.D[P - 1] = '0';
  int i = P - 2;  // index of D(P-1)
  while (i >= 0 && g.D[i] == '9') {
    g.D[i] = '0';
    --i;
  }
  if (i >= 0) {
    ++g.D[i];
  } else {
    // Carry out of D1.
    std::memset(g.D, '0', sizeof g.D);
    g.D[0] = '1';
    ++g.X;
  }
}

}  // namespace layout
