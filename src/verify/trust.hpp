#pragma once
// How far the answer of a run can be trusted: the verification search and
// the recommended tensor, the other minima as good within the tolerance, the
// bootstrap, and the warnings when the data cannot decide. Reads and fills
// the run's result value only; writes nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "analysis/instability.hpp"
#include "shared/run_result.hpp"

namespace verify {

struct TrustOptions {
  std::int32_t bootstrap = 0;  // resamples; 0: none
  std::uint64_t seed = 1;
  unsigned threads = 0;  // bootstrap threads; 0: one per core
  std::function<void(std::int64_t done, std::int64_t total)> progress;  // of the bootstrap
  double friction = analysis::kDefaultFriction;  // of the data's instability in the findings (--friction)
};

// Tolerances (documented in docs/json.md):
// - the misfit's variance factor s^2 = F / (IND - 4), F the best misfit: the
//   variance of one deviation (rad^2) with four parameters fitted;
// - the verification search replaces the four-stage answer when its misfit
//   is lower by more than 0.01 s^2 (a tensor about 0.1 standard error away:
//   below that the two are the same answer and the report's is kept);
// - another minimum is an alternative when its misfit exceeds the best by at
//   most 9.49 s^2, the 95 % point of chi-square with four degrees of
//   freedom: by the misfit's statistics the data cannot reject it.
inline constexpr double kSameAnswer = 0.01;
inline constexpr double kAlternative = 9.49;
// Axes further apart than this are a different answer (degrees), and R.
inline constexpr double kDifferentAxisDeg = 2.0;
inline constexpr double kDifferentR = 0.02;
// An alternative this far from the recommended tensor on an axis: the data
// do not decide between them.
inline constexpr double kUndecidedAxisDeg = 20.0;
inline constexpr std::int32_t kFewData = 8;
// A 95 % cone wider than kWideConeDeg leaves the axis poorly determined;
// one wider than kImpreciseConeDeg leaves it free to be off by more than that
// angle, the error by which an answer is said to miss an axis.
inline constexpr double kWideConeDeg = 30.0;
inline constexpr double kImpreciseConeDeg = 10.0;
// Kept outliers that pull an axis further than this (degrees) leave it
// undecided by the data.
inline constexpr double kPulledAxisDeg = 10.0;
// R closer than this to 0 or 1 at the end of a bootstrap 68 % interval
// counts as reaching it (the resampled R never equals 0 or 1 exactly).
inline constexpr double kRatioEnd = 0.02;

// After a whole run (r.completed()): fills r.recommended, r.alternatives,
// r.bootstrap (when asked) and r.findings, and appends the warnings (file:
// the data file, line 0). Does nothing for a run that did not complete.
void assessTrust(RunResult& r, const TrustOptions& o = {});

// "bootstrap of 1000 resamples (seed 1) of 27 data: sigma1 within 3.1 deg
// (68 %) and 5.9 deg (95 %), ..., R 0.26 to 0.34 (68 %), 0.21 to 0.40
// (95 %), sigma1/sigma2 exchanged in 0.0 %, sigma2/sigma3 in 1.2 %".
std::string bootstrapSummaryLine(const BootstrapSummary& b);

}  // namespace verify
