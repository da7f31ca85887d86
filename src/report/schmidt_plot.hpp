#pragma once
#include "shared/vectors.hpp"

struct RunContext;

namespace report {
// Lower-hemisphere Schmidt-net plot of the final axes and of each datum's nearest tensor.
void GRAP(RunContext& run, const AxisTable& PENST, const AxisTable& DIRST, int NDATA, const Vec3& PEN,
          const Vec3& DIRE);

}  // namespace report
