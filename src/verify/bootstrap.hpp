#pragma once
// Bootstrap of the selected data: every selected datum drawn again with
// replacement, the run's trimming applied to each resample (IND = POURC x N
// / 100 of its N data, at least 5 where N allows), and the tensor searched
// afresh on each, so that the trimming's own variability is in the spread.
//
// Resample i (0-based) draws its data with a generator seeded by (S, i)
// alone, and its search depends on nothing else: the results are the same
// whatever the number of threads. The search on a resample does not sample
// all tensors again: it refines, from the recommended tensor, a local
// minimum of the resample's misfit, and also from each start (the other
// minima of the full data, found once per run) whose misfit on the resample
// comes within reach of it; the lowest minimum is the resample's tensor.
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
#include <thread>
#include <vector>

#include "shared/run_result.hpp"
#include "verify/verification_search.hpp"

namespace verify {

struct BootstrapOptions {
  std::int32_t resamples = 0;
  std::uint64_t seed = 1;
  unsigned threads = 0;  // 0: one per core
  // POURC, 1..100: each resample's misfit sums its IND = keepPercent x N / 100
  // smallest deviations (at least 5 where N allows).
  std::int32_t keepPercent = 100;
  // Other minima of the full data that a resample may fall into. Empty: the
  // bootstrap finds them once, by search.global on the full data.
  std::vector<StressState> starts;
  // Told of resamples done (from any thread); may be empty.
  std::function<void(std::int64_t done, std::int64_t total)> progress;
  // Starts one more thread of resamples (empty: std::thread). A thread the
  // system cannot give (std::system_error) leaves its resamples to the others.
  std::function<std::thread(std::function<void()>)> startThread;
  VerificationOptions search = coarseSearch();
  static VerificationOptions coarseSearch();
};

// IND of N data at POURC (the run's rounding: POURC x N / 100, integer
// division), at least 5 where N allows.
std::int32_t trimmedCount(std::int32_t N, std::int32_t keepPercent);

// The other minima of the full data (the starts of every resample): the
// coarse sample of O.search, each candidate refined, the recommended tensor's
// own minimum left out.
std::vector<StressState> bootstrapStarts(const std::vector<SlipDatum>& selected, const StressState& recommended,
                                         const BootstrapOptions& o);

// The resampled tensor of resample INDEX (canonical form).
StressState resampledTensor(const std::vector<SlipDatum>& selected, const StressState& recommended,
                            const std::vector<StressState>& starts, std::int32_t index, const BootstrapOptions& o);

// The data of resample INDEX: each selected datum weighted by the times it
// was drawn in N draws (N the selected data), each draw taking a datum with
// a chance proportional to its weight (massOf: equal chances without weights).
std::vector<SlipDatum> resample(const std::vector<SlipDatum>& selected, std::uint64_t seed, std::int32_t index);

BootstrapSummary bootstrap(const std::vector<SlipDatum>& selected, const StressState& recommended,
                           const BootstrapOptions& o);

// Linear-interpolation percentile of sorted values, p in [0, 1].
double percentile(const std::vector<double>& sorted, double p);

}  // namespace verify
