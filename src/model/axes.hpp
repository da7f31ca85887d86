#pragma once
// The principal axes and the angles of the parameter vector.
#include "shared/blocks.hpp"

struct RunState;

namespace model {

// Brings R into [0, 1] by relabelling the axes; MEC.A must hold this vector's axes.
void RECTIF(RunState& run, float& PSI, float& TETA, float& PHI, float& R);

// Angles of the tensor whose SIGMA(1) axis has horizontal components (e1x,
// e1y) and whose SIGMA(3) axis is e3 (row 3 of A = -e3). Returns false, the
// angles untouched, when the SIGMA(3) axis is within D0 of vertical
// (horizontal length of e3 at most D0): the caller chooses the angles then.
//   d = |(e3x, e3y)|,  f2 = e3y/d,  f3 = -e3x/d
//   PHI = pi - acos(e1.(f2, f3)),  TETA = acos(-e3z),
//   PSI = asin f3 (pi - PSI when f2 < 0; plus 2 pi when negative)
bool anglesFromAxes(float e1x, float e1y, float e3x, float e3y, float e3z, float D0, float& PSI,
                    float& TETA, float& PHI);

}  // namespace model
