#pragma once
// The verification search: the global sample, then a local refinement from
// each of its best distinct points and from the four-stage search's answer;
// the distinct local minima found, best first.
#include <optional>
#include <vector>

#include "verify/global_search.hpp"
#include "verify/local_search.hpp"

namespace verify {

struct VerificationOptions {
  GlobalOptions global;
  LocalOptions fromSample;  // refinement of a sample point (step about the sample's spacing)
  LocalOptions fromStart = {0.03, 1e-5, 3000, 8};  // refinement of a given tensor
  // Two refined tensors closer than this (tensorDistance, about 2 degrees)
  // are the same minimum.
  double same = 0.04;
  // A refinement from the sample that comes within this (about 5 degrees)
  // of a minimum already found, no lower than it, is on its way down to it
  // and stops.
  double joins = 0.1;
};

struct Verification {
  std::vector<LocalMinimum> minima;  // distinct, by increasing misfit
  std::optional<LocalMinimum> fromStart;  // the refinement of the given tensor
};

// STARTS: tensors the refinement also starts from (the four-stage answer;
// in a bootstrap, the recommended tensor).
Verification verificationSearch(SlipMisfit& f, const std::vector<StressState>& starts,
                                const VerificationOptions& o = {});

}  // namespace verify
