#pragma once
// Ranking of the deviations in the order of the exchange sort, found in
// O(N log N) whatever the number of equal values.
#include <cstdint>

#include "shared/constants.hpp"

namespace model {

// Most values one ranking takes (the capacity of the data arrays).
inline constexpr int RANK_CAPACITY = capacity::DATA;

// VALUES[0..N) rearranged into the order the exchange sort leaves
//   for i = 1..N, for j = i+1..N: VALUES(i) > VALUES(j) exchanges both
// (1-based positions), and PERM[r] = the 1-based position, before the sort,
// of the value now at r + 1. Equal values (-0 = +0 included) end in the
// exchange sort's own order, NaN where it leaves them (at its own position,
// the other values sorted around it). Bits of the values are kept (a -0
// stays -0). N at most RANK_CAPACITY.
void rankLikeExchangeSort(float* VALUES, std::int32_t* PERM, int N);

}  // namespace model
