#pragma once
// A polyphase site separated into stress phases: a mixture of K tensors and
// an outlier class fitted by expectation-maximisation (mixture.hpp) for each K
// from 1 to maxPhases, started from the sequential consensus (consensus.hpp)
// and from the best fit with one phase fewer and a further tensor; K chosen
// by the Bayesian information criterion
//
//   BIC(K) = -2 log L + 6 K ln N
//
// (per phase: three angles of the axes, R, the concentration and a share; N
// the number of data). A K whose fit leaves a phase with fewer than
// minMembers data is not a candidate: four striae are fitted by any tensor.
//
// The result depends on the data as a set: the rows are merged and sorted
// first (distinct_data.hpp), so that their order, or a duplication of every
// row, changes nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "phases/consensus.hpp"
#include "phases/mixture.hpp"

namespace phases {

struct PhaseOptions {
  int maxPhases = 4;
  std::optional<int> fixedK;   // the number of phases given, instead of chosen
  int minMembers = 6;          // expected members below which a fit is no candidate
  int fewMembers = 8;          // a phase with fewer members is warned of
  double alikeDeg = 40.0;      // two phases closer than this (deviatoricAngleDeg) are warned of
  double weakMargin = 6.0;     // a BIC margin below this is weak evidence for K
  int starts = 2;              // further starts for each K, besides the consensus
  double startKappa = 20.0;    // concentration of a new phase (about 13 degrees)
  ConsensusOptions consensus;
  MixtureOptions mixture;
};

struct Phase {
  verify::StressState state;  // canonical form
  double kappa = 0.0;         // concentration of its deviations
  double spreadDeg = 0.0;     // circular standard deviation, sqrt(-2 ln A(kappa)), degrees
  double misfit = 0.0;        // SUM over members of weight x deviation^2, radians^2
  int members = 0;            // rows assigned, a row of weight w counting w times
  double share = 0.0;         // members / all the rows' weight
  std::vector<int> memberIndex;  // rows assigned, increasing
};

struct PhasePair {
  int a = 0, b = 0;        // indices into Separation::phases
  double angleDeg = 0.0;   // deviatoricAngleDeg
};

struct Separation {
  std::vector<Phase> phases;  // by decreasing members: phase id = index + 1
  std::vector<int> phaseOf;   // per row: index into phases, -1 for the outlier class
  // Per row: its membership of each phase (phases' order), then of the outlier class.
  std::vector<std::vector<double>> membership;
  std::vector<double> criterionByK;   // BIC for K = 1, 2, ...
  std::vector<bool> candidateByK;     // whether that K could be chosen (every phase large enough)
  int chosenK = 0;
  // BIC of the next best candidate K less that of the chosen one (infinite
  // when no other K is a candidate).
  double margin = 0.0;
  double outlierShare = 0.0;          // rows' weight in the outlier class / all
  double logLikelihood = 0.0;         // of the chosen fit, on the distinct data
  std::vector<PhasePair> pairs;       // every pair of phases
  std::vector<std::string> warnings;
};

Separation separate(const std::vector<verify::SlipDatum>& data, const PhaseOptions& o = {});

}  // namespace phases
