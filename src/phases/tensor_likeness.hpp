#pragma once
// How alike two phases are: the angle between their deviatoric tensors, each
// scaled to unit norm, taken as vectors of the five-dimensional space of
// deviatoric tensors:
//
//   angle = acos( D1 : D2 / (|D1| |D2|) )     degrees, 0 (the same) to 180
//
// Two tensors of random orientation lie about 90 degrees apart; a tensor and
// its opposite (sigma1 and sigma3 exchanged, R and 1 - R) 180 degrees.
#include "verify/stress_state.hpp"

namespace phases {

double deviatoricAngleDeg(const verify::StressState& a, const verify::StressState& b);

}  // namespace phases
