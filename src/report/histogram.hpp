#pragma once
#include <vector>

#include "shared/run_result.hpp"
#include "shared/vectors.hpp"

struct RunContext;

namespace report {
// Histogram of the deviations ECART(1..N) ranked by IORD.
// Returns the classes it printed.
std::vector<HistogramClass> HISTO(RunContext& run, const DataInts& IORD, const DataReals& ECART, int N, int NCLASS);

}  // namespace report
