// Sums of the squared deviations in ascending order, from the values alone.
//
//   FLOC = SUM_{r <= IND} E(r)^2,  FTOT = SUM_{r <= N} E(r)^2
//
// summed one term at a time in ascending order of E, as over the ranked
// values. Values without NaN are sorted as values: -0 and +0, equal, give
// the same term +0. With a NaN the exchange sort's ranking is used, since it
// leaves the NaN at its own place among the sorted values.
#include "model/ranked_sum.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "model/ranking.hpp"

namespace model {
namespace {

// VALUES[0..N) copied into E, in the order of their sum when at most the
// first 'needed' are read: ascending without NaN (only the first 'needed' in
// order), the exchange sort's order otherwise.
void ascending(const float* VALUES, int N, int needed, float* E) {
  std::memcpy(E, VALUES, sizeof(float) * static_cast<std::size_t>(N));
  bool nan = false;
  for (int i = 0; i < N; ++i) nan = nan || VALUES[i] != VALUES[i];
  if (nan) {
    std::int32_t perm[RANK_CAPACITY];
    rankLikeExchangeSort(E, perm, N);
    return;
  }
  if (needed < N) std::nth_element(E, E + needed, E + N);
  std::sort(E, E + needed);
}

}  // namespace

void rankedSquareSums(const float* VALUES, int N, int IND, float& FLOC, float& FTOT) {
  float E[RANK_CAPACITY];
  ascending(VALUES, N, N, E);
  float total = 0.0f;
  for (int r = 0; r < N; ++r) {
    total = total + E[r] * E[r];
    if (r + 1 == IND) FLOC = total;
  }
  FTOT = total;
}

float smallestSquareSum(const float* VALUES, int N, int IND) {
  const int KEEP = std::clamp(IND, 0, N);
  float E[RANK_CAPACITY];
  ascending(VALUES, N, KEEP, E);
  float total = 0.0f;
  for (int r = 0; r < KEEP; ++r) total = total + E[r] * E[r];
  return total;
}

}  // namespace model
