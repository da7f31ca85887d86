#pragma once
// Local refinement of a tensor: Nelder-Mead in a chart without the valleys of
// Euler angles. Around a base tensor (axes A0, ratio R0) the point
// x = (w1, w2, w3, r) stands for the axes A0 turned by the rotation vector w
// (radians) and the ratio R0 + r; one radian of turn weighs as one unit of R.
// The chart is centred afresh on the best point after every round, so that w
// stays small and the turn of the axes is as even in every direction as the
// misfit allows.
//
// A round stops when every vertex of the simplex lies within 'tolerance' of
// the best one in every coordinate (a stop on step size, not on a small
// decrease); rounds are repeated from a fresh simplex until one no longer
// lowers the misfit, or the evaluations run out.
#include <cstdint>
#include <vector>

#include "verify/slip_misfit.hpp"

namespace verify {

struct LocalOptions {
  double step = 0.1;          // first simplex: turns of 'step' radians, R changed by 'step'
  double tolerance = 1e-5;    // radians and units of R
  std::int32_t maxEvaluations = 3000;
  std::int32_t maxRounds = 8;
};

struct LocalMinimum {
  StressState state;  // canonical form
  double misfit = 0.0;
  std::int32_t evaluations = 0;
  bool known = false;  // stopped on the way down to a minimum already known
};

// KNOWN: minima already found. A search whose best point comes within
// 'near' (tensorDistance) of one of them, with a misfit no lower than its,
// stops there: it is on its way down to that minimum. It returns with
// 'known' set and the point it had reached.
LocalMinimum refine(SlipMisfit& f, const StressState& start, const LocalOptions& o = {},
                    const std::vector<LocalMinimum>& known = {}, double near = 0.0);



}  // namespace verify
