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
// a series of positive terms on [0, 2]. With M the sum of the IND smallest b
// and K = N - IND, the bounds are
//   fine:    (1 - 2^-10) . M
//   coarse:  (1 - 2^-10) . SUM of all b  -  K . max b     (M >= SUM - K max b)
// the coarse one, found without selecting, returned when it already exceeds
// what the caller needs.
//
// Why both are at most FLOC in float arithmetic (u = 2^-24, terms >= 0):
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
// - sums: a float sum of n terms >= 0, in any order and grouping (here four
//   partial sums, then the rest), is within gamma = (n - 1) u / (1 - (n - 1) u)
//   <= 1.8e-5 (n <= 300) of the exact sum. FLOC sums IND of the dev*dev, each
//   above its b: FLOC >= lambda M with lambda = (1 - gamma)(1 - ea)^2 (1 - u)
//   / (1 + u)^5 >= 1 - 1.9e-5 - 2 ea.
// - fine: the float sum of the IND smallest b is at most (1 + gamma) M, and
//   the product by the margin rounds once: the result is at most alpha M,
//   alpha = (1 + gamma)(1 + u)^2 (1 - 2^-10) <= 1 - 9.5e-4.
// - coarse: A = fl(fl(SUM) (1 - 2^-10)) has (1 + u) A <= alpha SUM, and
//   P = fl(K max b) >= (1 - u) K max b (K is exact). If A <= P the result is
//   <= 0 <= FLOC; otherwise fl(A - P) <= (1 + u)(A - P) <= alpha SUM -
//   (1 - u^2) K max b.
// - alpha <= lambda and 1 - u^2 >= lambda while ea <= 4.6e-4 (acosf off by
//   thousands of units in the last place): then either bound is at most
//   lambda (SUM - K max b) or lambda M, both at most lambda M <= FLOC.
// A NaN q (from a NaN product, or infinity over infinity) gives a NaN
// deviation, and a NaN misfit wins a draw: the bound is then -infinity.
#include "model/misfit_bound.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "model/ranking.hpp"

namespace model {
namespace {

// b of one datum; false when its cosine is not a number.
bool scalarTerm(float st, float tt, float& b) {
  const float TAUN = std::sqrt(tt);
  float c = 1.0f;
  if (TAUN != 0.0f) {
    const float q = st / TAUN;
    if (q != q) return false;
    c = std::clamp(1.0f - q, 0.0f, 2.0f);
  }
  b = c * (2.0f + c / 3.0f);
  return true;
}

}  // namespace

float misfitLowerBound(const float* ST, const float* TT, int N, int IND, float ENOUGH) {
  constexpr float NONE = -std::numeric_limits<float>::infinity();
  if (IND < 1 || IND > N || N > RANK_CAPACITY) return NONE;

  // b four data at a time, each lane doing the scalar operations; the lanes
  // also keep the sum, the largest b and whether a cosine was NaN.
  using Lanes = float __attribute__((vector_size(16)));
  using Mask = int __attribute__((vector_size(16)));
  const auto load = [](const float* first) {
    Lanes v;
    std::memcpy(&v, first, sizeof v);
    return v;
  };
  const Lanes ZERO = {0.0f, 0.0f, 0.0f, 0.0f};
  const Lanes ONE = ZERO + 1.0f, TWO = ZERO + 2.0f, THREE = ZERO + 3.0f;
  float b[RANK_CAPACITY];
  Lanes sum = ZERO, largest = ZERO;
  Mask nan = {0, 0, 0, 0};
  const int GROUPS = N / 4 * 4;
  for (int i = 0; i < GROUPS; i += 4) {
    const Lanes tt = load(TT + i);
    const Lanes TAUN = {std::sqrt(tt[0]), std::sqrt(tt[1]), std::sqrt(tt[2]), std::sqrt(tt[3])};
    const Lanes q = load(ST + i) / TAUN;
    const Mask shear = TAUN != ZERO;
    nan |= shear & (q != q);
    Lanes c = ONE - q;
    c = c < ZERO ? ZERO : c;
    c = c > TWO ? TWO : c;
    c = shear ? c : ONE;
    const Lanes term = c * (TWO + c / THREE);
    std::memcpy(&b[i], &term, sizeof term);
    sum = sum + term;
    largest = largest < term ? term : largest;
  }
  if ((nan[0] | nan[1] | nan[2] | nan[3]) != 0) return NONE;
  float total = (sum[0] + sum[1]) + (sum[2] + sum[3]);
  float bmax = std::max(std::max(largest[0], largest[1]), std::max(largest[2], largest[3]));
  for (int i = GROUPS; i < N; ++i) {
    if (!scalarTerm(ST[i], TT[i], b[i])) return NONE;
    total = total + b[i];
    bmax = std::max(bmax, b[i]);
  }

  // Without selection: the N - IND largest b are at most bmax each.
  const float MARGIN = 1.0f - 0x1p-10f;
  const float coarse = total * MARGIN - static_cast<float>(N - IND) * bmax;
  if (coarse > ENOUGH || IND == N) return IND == N ? total * MARGIN : coarse;

  std::nth_element(b, b + IND, b + N);
  float least = 0.0f;
  for (int r = 0; r < IND; ++r) least = least + b[r];
  return least * MARGIN;
}

}  // namespace model
