#pragma once
// The numbers of a results block: a tensor brought to its canonical form,
// its principal values and axes, its ratio and misfits.
#include "shared/run_result.hpp"
#include "shared/vectors.hpp"

struct RunState;

namespace model {

// Canonical form: RECTIF, then CHANG for the corrected (R, PSI, TETA, PHI),
// normalised in place. Axis k = row k of A, turned downward (z >= 0
// negated), then with
//   XI = x/(1 - z), ETA = y/(1 - z)     (lower-hemisphere stereographic point)
//   PEND(k) = 90 - 360 atan(sqrt(XI^2 + ETA^2))/3.1415929
//   DIR(k)  = 90 - 180 atan2(ETA, XI)/3.1415929, plus 360 when negative.
// A vertical axis (XI = ETA = 0) has no azimuth: its DIRECTION is 0.0 (north).
// Ratio (SIGMA(2) - SIGMA(3))/(SIGMA(1) - SIGMA(3)); misfits from a ranked
// SOMME. PEN and DIRE receive the plunge and azimuth of the three axes.
TensorBlock resultsBlock(RunState& run, float& R, float& PSI, float& TETA, float& PHI, Vec3& PEN, Vec3& DIRE);

}  // namespace model
