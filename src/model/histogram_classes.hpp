#pragma once
// The classes of the histogram of the deviations, as the report lists them.
#include <vector>

#include "shared/run_result.hpp"
#include "shared/vectors.hpp"

struct RunState;

namespace model {

// For class k = 1..NCLASS (21 at most), with p running over the ranked
// deviations ECART(1..N):
//   the class holds ECART(p) for BOUND(k-1) <= ECART(p) < BOUND(k);
//   cumulative = running total of the data below BOUND(k);
//   numbers = NUM(IORD(p)) of the data of the class, by rank.
// The list stops at the first class that starts once every datum is listed.
std::vector<HistogramClass> histogramClasses(const RunState& run, const DataInts& IORD, const DataReals& ECART, int N,
                                             int NCLASS);

}  // namespace model
