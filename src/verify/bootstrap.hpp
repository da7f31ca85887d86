#pragma once
// Bootstrap of the kept data: the data drawn again with replacement, and the
// tensor searched afresh on each resample.
//
// Resample i (0-based) draws its data with a generator seeded by (S, i)
// alone, and its search depends on nothing else: the results are the same
// whatever the number of threads. The search on a resample is the
// verification search with a coarser sample (GlobalOptions below), started
// also from the recommended tensor; its misfit sums every resampled datum
// (the kept data hold no outliers to leave out).
//
// Summary, per axis k: the half-angles of the cones about the recommended
// axis that hold 68 % and 95 % of the resampled axes, angles between lines;
// for R, the 68 % (16 % to 84 %) and 95 % (2.5 % to 97.5 %) percentile
// intervals; the share of resamples whose sigma 1 lies nearer the
// recommended sigma 2 than sigma 1 (sigma 1 and 2 exchanged), likewise
// sigma 3 nearer sigma 2 than sigma 3. Percentiles interpolate linearly
// between order statistics: q(p) = x[floor(h)] + (h - floor(h))(x[floor(h)+1] - x[floor(h)]),
// h = p (n - 1).
#include <cstdint>
#include <functional>
#include <vector>

#include "shared/run_result.hpp"
#include "verify/verification_search.hpp"

namespace verify {

struct BootstrapOptions {
  std::int32_t resamples = 0;
  std::uint64_t seed = 1;
  unsigned threads = 0;  // 0: one per core
  // Told of resamples done (from any thread); may be empty.
  std::function<void(std::int64_t done, std::int64_t total)> progress;
  VerificationOptions search = coarseSearch();
  static VerificationOptions coarseSearch();
};

// The resampled tensor of resample INDEX (canonical form).
StressState resampledTensor(const std::vector<SlipDatum>& kept, const StressState& recommended,
                            std::uint64_t seed, std::int32_t index, const VerificationOptions& search);

// The data of resample INDEX: each kept datum weighted by the times it was drawn.
std::vector<SlipDatum> resample(const std::vector<SlipDatum>& kept, std::uint64_t seed, std::int32_t index);

BootstrapSummary bootstrap(const std::vector<SlipDatum>& kept, const StressState& recommended,
                           const BootstrapOptions& o);

// Linear-interpolation percentile of sorted values, p in [0, 1].
double percentile(const std::vector<double>& sorted, double p);

}  // namespace verify
