#include "verify/local_search.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "verify/simplex.hpp"

namespace verify {

namespace {

// Whether s, of misfit fs, lies within 'near' of a known minimum no higher.
bool nearKnown(const StressState& s, double fs, const std::vector<LocalMinimum>& known, double near) {
  return std::any_of(known.begin(), known.end(),
                     [&](const LocalMinimum& k) { return k.misfit <= fs && tensorDistance(k.state, s) < near; });
}

}  // namespace

LocalMinimum refine(SlipMisfit& f, const StressState& start, const LocalOptions& o,
                    const std::vector<LocalMinimum>& known, double near) {
  LocalMinimum m;
  StressState base = canonical(start);
  double fb = f(base);
  std::int32_t budget = o.maxEvaluations - 1;
  m.known = nearKnown(base, fb, known, near);
  for (std::int32_t round = 0; round < o.maxRounds && budget > 0 && !m.known; ++round) {
    const SimplexDescent d = simplexDescent(
        [&](const ChartPoint& x) { return f(chartState(base, x)); }, fb, o.step, o.tolerance, budget,
        [&](const ChartPoint& x, double fx) { return !known.empty() && nearKnown(chartState(base, x), fx, known, near); });
    m.known = d.stopped;
    const bool lower = d.misfit < fb;
    // A round that no longer lowers the misfit by more than rounding ends the search.
    const bool settled = !(d.misfit < fb - 1e-12 * (1.0 + fb));
    if (lower) {
      base = canonical(chartState(base, d.best));
      fb = d.misfit;
    }
    if (settled || m.known) break;
  }
  m.state = base;
  m.misfit = fb;
  m.evaluations = o.maxEvaluations - budget;
  return m;
}

}  // namespace verify
