/*
 * Finds the mixture's starting tensors one phase at a time. Each pass runs the verification search
 * on a trimmed misfit of the remaining data and picks the local minimum that explains the most
 * mass within cosLimit. It refines that minimum on those data, sets them aside and repeats on the
 * rest. Every minimum met also goes into the pool, deduplicated by tensorDistance, as a further
 * start.
 */
#include "phases/consensus.hpp"

#include <algorithm>
#include <cmath>

#include "phases/slip_cosines.hpp"

namespace phases {

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Two tensors closer than this (tensorDistance, about 5 degrees) are one start.
constexpr double kSameStart = 0.1;

// Mass, not count, of the data whose slip cosine under s reaches cosLimit; a limit of 20 degrees
// gives cosLimit about 0.94.
double inlierWeight(const verify::StressState& s, const std::vector<verify::SlipDatum>& data, double cosLimit) {
  double w = 0.0;
  for (const verify::SlipDatum& d : data)
    if (slipCosine(s, d) >= cosLimit) w += verify::massOf(d);
  return w;
}

// keep true returns the data within the limit and false those outside, so the two calls split data
// between them.
std::vector<verify::SlipDatum> inliersOf(const verify::StressState& s, const std::vector<verify::SlipDatum>& data,
                                         double cosLimit, bool keep) {
  std::vector<verify::SlipDatum> out;
  for (const verify::SlipDatum& d : data)
    if ((slipCosine(s, d) >= cosLimit) == keep) out.push_back(d);
  return out;
}

// The first of two near starts met stays; a later one within kSameStart of any pooled start is
// dropped.
void addStart(std::vector<verify::StressState>& pool, const verify::StressState& s) {
  for (const verify::StressState& p : pool)
    if (verify::tensorDistance(p, s) < kSameStart) return;
  pool.push_back(s);
}

}  // namespace

Consensus sequentialConsensus(const std::vector<verify::SlipDatum>& data, const ConsensusOptions& o) {
  Consensus c;
  const double cosLimit = std::cos(o.inlierDeg * kDegree);
  std::vector<verify::SlipDatum> rest;
  // Data of mass 0 or less take no part in the search or in the totals.
  for (const verify::SlipDatum& d : data)
    if (verify::massOf(d) > 0) rest.push_back(d);
  for (int p = 0; p < o.maxPhases; ++p) {
    double total = 0.0;
    for (const verify::SlipDatum& d : rest) total += verify::massOf(d);
    if (total < o.minMembers) break;
    // A remaining mass of 30 with a share of 0.35 gives lround(10.5) = 11 kept deviations; never
    // fewer than minMembers.
    const auto IND = std::max<std::int32_t>(o.minMembers, static_cast<std::int32_t>(std::lround(o.trimmedShare * total)));
    verify::SlipMisfit trimmed(rest, IND);
    const verify::Verification v = verify::verificationSearch(trimmed, {}, o.search);
    if (v.minima.empty()) break;
    // The minimum that explains the most data (ties: the lower misfit, which comes first).
    verify::StressState best = v.minima.front().state;
    double bestWeight = -1.0;
    for (const verify::LocalMinimum& m : v.minima) {
      addStart(c.pool, m.state);
      const double w = inlierWeight(m.state, rest, cosLimit);
      // Strict comparison, so on equal weight the earlier, lower-misfit minimum stays.
      if (w > bestWeight) {
        bestWeight = w;
        best = m.state;
      }
    }
    // Refined on its own data, twice: the data within the limit change as it moves.
    for (int round = 0; round < 2; ++round) {
      std::vector<verify::SlipDatum> in = inliersOf(best, rest, cosLimit, true);
      double w = 0.0;
      for (const verify::SlipDatum& d : in) w += verify::massOf(d);
      // When the moved tensor holds too little mass, refining stops and best keeps its last value.
      if (w < o.minMembers) break;
      verify::SlipMisfit own(std::move(in), 0);
      best = verify::refine(own, best, o.search.fromStart).state;
    }
    std::vector<verify::SlipDatum> outside = inliersOf(best, rest, cosLimit, false);
    double taken = total;
    for (const verify::SlipDatum& d : outside) taken -= verify::massOf(d);
    // A phase must take at least minMembers of mass, or the search ends and the remaining data
    // form no phase.
    if (taken < o.minMembers) break;
    c.seeds.push_back(best);
    addStart(c.pool, best);
    rest = std::move(outside);
  }
  return c;
}

}  // namespace phases
