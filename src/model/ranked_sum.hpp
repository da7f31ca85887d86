#pragma once
// The misfit sums read from the deviations alone, without the ranking of the
// data: what every misfit evaluation needs but those whose order is read
// afterwards (histogram, Mohr plot, nearest tensors, least squares).

namespace model {

// The sums of the misfit over VALUES[0..N), N at most the capacity:
//   total = total + E*E over the values E in ascending order, r = 1..N;
//   FLOC = total after r = IND,  FTOT = total after r = N,
// bit for bit the sums over the ranked values (model/ranking.hpp): equal
// values give equal terms, so their order does not matter, and a NaN is met
// at the rank the ranking leaves it. FLOC is written only when 1 <= IND <= N,
// as the ranked sum writes it.
void rankedSquareSums(const float* VALUES, int N, int IND, float& FLOC, float& FTOT);

// FLOC alone, over the min(IND, N) smallest values (0 when IND < 1, FTOT
// when IND >= N): the objective of the minimiser. Only the IND smallest
// values are put in order.
float smallestSquareSum(const float* VALUES, int N, int IND);

}  // namespace model
