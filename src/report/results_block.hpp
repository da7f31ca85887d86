#pragma once
#include "shared/run_result.hpp"
#include "shared/vectors.hpp"

struct RunContext;

namespace report {

// Results block of (R, PSI, TETA, PHI), normalised in place
// (model::resultsBlock computes it), written on the report; PEN and DIRE
// receive the plunge and azimuth of the three axes. Returns the block's numbers.
TensorBlock SORTIE(RunContext& run, float& R, float& PSI, float& TETA, float& PHI, Vec3& PEN,
                   Vec3& DIRE);

}  // namespace report
