// Lower bound of the misfit from the cosines of the deviations.
//
// The misfit computes for datum i, in single precision,
//   TAUN = sqrt(TT),  q = ST / TAUN,
//   dev = PI/2 (TAUN = 0),  0 (q >= 1),  PI (q <= -1),  acos(q) otherwise,
// and FLOC = the float sum, in ascending order, of dev*dev over the IND data
// of smallest deviation. Here the same q are computed (same operations, same
// bits), and from c = 1 - q (c = 1 for TAUN = 0, c clamped to [0, 2])
//   b = c (2 + c/3)   <=   acos(1 - c)^2,
// since acos(1 - c)^2 = 4 asin(sqrt(c/2))^2 = 2c + c^2/3 + 8c^3/45 + ...,
// a series of positive terms on [0, 2]. The bound is
//   B = (1 - 2^-10) . SUM of the IND smallest b.
//
// Why B <= FLOC in float arithmetic (u = 2^-24, terms all >= 0):
// - c: 1 - q is exact for q >= 1/2 and rounded once below, so the float c is
//   at most (1 + u) times the exact one; b then takes three more roundings:
//   b <= (2c + c^2/3)(1 + u)^5 with the exact c. For q < 1, c >= 2^-24: every
//   b and every dev*dev is a normal number (no underflow), so each rounding
//   is relative.
// - dev: acosf is within a few units in the last place; with a relative error
//   ea, dev*dev >= acos(q)^2 (1 - ea)^2 (1 - u) >= b (1 - ea)^2 (1 - u)/(1 + u)^5.
//   The special deviations are far above their b: (PI/2)^2 = 2.467 against
//   b = 2.3333335 for c = 1, PI^2 = 9.87 against 5.3333335 for c = 2, and
//   0 against b = 0 for c = 0.
// - sums: a float sum of n terms >= 0 in any order is within gamma =
//   (n - 1) u / (1 - (n - 1) u) <= 1.8e-5 (n <= 300) of the exact sum. FLOC
//   sums IND of the dev*dev, each above its b, so FLOC >= (1 - gamma) rho M,
//   with M the exact sum of the IND smallest b and rho = (1 - ea)^2 (1 - u) /
//   (1 + u)^5; the float sum of the IND smallest b is at most (1 + gamma) M,
//   and the last product rounds once more.
// - B <= (1 + gamma)(1 + u)(1 - 2^-10) M <= (1 - 9.5e-4) M, and
//   (1 - gamma) rho >= 1 - 1.9e-5 - 2 ea: B <= FLOC while acosf is within
//   4.6e-4 relative (thousands of units in the last place), whatever the
//   data.
// A NaN q (from a NaN product, or infinity over infinity) gives a NaN
// deviation, and a NaN misfit wins a draw: the bound is then -infinity.
#include "model/misfit_bound.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/ranking.hpp"

namespace model {

float misfitLowerBound(const float* ST, const float* TT, int N, int IND) {
  constexpr float NONE = -std::numeric_limits<float>::infinity();
  if (IND < 1 || IND > N || N > RANK_CAPACITY) return NONE;
  float b[RANK_CAPACITY];
  for (int i = 0; i < N; ++i) {
    const float TAUN = std::sqrt(TT[i]);
    float c = 1.0f;
    if (TAUN != 0.0f) {
      const float q = ST[i] / TAUN;
      if (q != q) return NONE;
      c = std::clamp(1.0f - q, 0.0f, 2.0f);
    }
    b[i] = c * (2.0f + c / 3.0f);
  }
  if (IND < N) std::nth_element(b, b + IND, b + N);
  float sum = 0.0f;
  for (int r = 0; r < IND; ++r) sum = sum + b[r];
  return sum * (1.0f - 0x1p-10f);
}

}  // namespace model
