#include "verify/verification_search.hpp"

#include <algorithm>

namespace verify {

Verification verificationSearch(SlipMisfit& f, const std::vector<StressState>& starts,
                                const VerificationOptions& o) {
  Verification v;
  std::vector<LocalMinimum> found;
  for (const StressState& s : starts) {
    found.push_back(refine(f, s, o.fromStart));
    if (!v.fromStart) v.fromStart = found.back();
  }
  // A refinement from the sample that comes down to within o.joins of a
  // minimum already found stops there: it would end in that minimum.
  for (const Candidate& c : globalCandidates(f, o.global)) {
    const LocalMinimum m = refine(f, c.state, o.fromSample, found, o.joins);
    if (!m.known) found.push_back(m);
  }
  // Best first (ties: the order found), then each minimum kept when it is
  // not the same as a better one.
  std::stable_sort(found.begin(), found.end(),
                   [](const LocalMinimum& a, const LocalMinimum& b) { return a.misfit < b.misfit; });
  for (const LocalMinimum& m : found) {
    const bool seen = std::any_of(v.minima.begin(), v.minima.end(), [&](const LocalMinimum& k) {
      return tensorDistance(k.state, m.state) < o.same;
    });
    if (!seen) v.minima.push_back(m);
  }
  return v;
}

}  // namespace verify
