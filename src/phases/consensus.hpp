#pragma once
// Sequential consensus, the mixture's starting tensors: the verification
// search on a trimmed misfit of the data (the sum of the smallest squared
// deviations of about a third of them), whose best local minimum for the
// number of data within 'inlierDeg' is refined on those data alone and taken
// as a phase; its data are set aside and the search is run again on the rest.
// Every distinct local minimum met on the way is kept as a further start.
#include <vector>

#include "verify/verification_search.hpp"

namespace phases {

struct ConsensusOptions {
  int maxPhases = 4;
  double inlierDeg = 20.0;
  double trimmedShare = 0.35;  // share of the remaining data the trimmed misfit keeps
  int minMembers = 6;          // fewer data make no phase
  // A sample of 2000 orientations times 10 R: the starts must reach the
  // basin of every phase, not only of the best minimum.
  verify::VerificationOptions search = denseSearch();
  static verify::VerificationOptions denseSearch() {
    verify::VerificationOptions o;
    o.global.orientations = 2000;
    o.global.ratios = 10;
    return o;
  }
};

struct Consensus {
  std::vector<verify::StressState> seeds;  // one per phase found, in the order found
  std::vector<verify::StressState> pool;   // the seeds and every distinct local minimum met
};

Consensus sequentialConsensus(const std::vector<verify::SlipDatum>& data, const ConsensusOptions& o = {});

}  // namespace phases
