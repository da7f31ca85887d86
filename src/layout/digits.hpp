#pragma once
// Decimal digits of a real, as the F and E fields show them.
//
//   |v| = 0.D1 D2 D3 ... x 10^X        (D1 /= 0; X = 1 for 1 <= |v| < 10)
//
// D1..D8 are the first eight digits of the exact decimal expansion of the
// single-precision value, truncated; every later digit counts as 0. With N the
// number of significant digits the field shows, the rounding digit is
// DP, P = min(N + 1, 8): DP >= 5 sets DP to 0 and adds 1 to D(P-1), carrying
// leftwards (a carry out of D1 gives 1000... and X + 1). N + 1 <= 0 rounds
// nothing. Zero (either sign) has all digits 0 and X = 0.

namespace layout {

struct Digits {
  char D[8];  // D[0] is D1; each '0'..'9'
  int X;      // decimal exponent
  bool zero;  // the value is zero (digits all '0', X = 0)

  // Digit I (1-based); positions outside 1..8 read as '0'.
  char at(int i) const { return (i >= 1 && i <= 8) ? D[i - 1] : '0'; }
};

// The truncated digits of |v| (v finite), before any rounding.
Digits exactDigits(float v);

// Rounds the digits for a field showing N significant digits.
void roundDigits(Digits& g, int N);

}  // namespace layout
