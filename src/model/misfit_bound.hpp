#pragma once
#include <limits>

// A lower bound of the misfit of a tensor found without any arc cosine: a
// draw whose bound is above the best misfit so far cannot win and need not
// be evaluated.

namespace model {

// A lower bound of FLOC (the float sum of the IND smallest squared
// deviations, in ascending order) from the products the misfit computes for
// every datum, ST[i] = s.tau and TT[i] = tau.tau, 0 <= i < N:
//   misfitLowerBound(...) <= FLOC,  FLOC as computed in single precision;
// the proof is in misfit_bound.cpp. -infinity when a deviation would be NaN
// (a cosine ST/sqrt(TT) that is not a number), when IND is outside 1..N, or
// N above the capacity: a draw is then never skipped. The deviation of a plane without
// shear is taken as PI/2 and of an opposed slip as PI, PI the float nearest
// pi or one unit above.
//
// A coarser bound, found without selecting the IND smallest, is returned
// when it is already above ENOUGH (the best misfit so far).
//
// Use: skip a draw only when misfitLowerBound(...) > BEST, strictly, so that
// a later draw of equal misfit still wins as it would.
float misfitLowerBound(const float* ST, const float* TT, int N, int IND,
                       float ENOUGH = std::numeric_limits<float>::infinity());

}  // namespace model
